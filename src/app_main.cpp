// The tarvello executable.
#include <iostream>

#include "engine/app.h"
#include "level/probe.h"
#include "services/db.h"
#include "shell/main.h"
#include "services/run_state.h"
#include "shell/scenes.h"

int main(int argc, char** argv) {
  eng::AppOptions opt = eng::parseOptions(argc, argv, "tarvello", lvl::kProbeOptions);
  if (opt.help) {
    std::cout << eng::optionsHelp("tarvello")
              << "\nFor developers:\n"
              << "  --probe LEVEL METER [METER2]  play one run of a level headless and print the outcome\n"
              << "  --probe LEVEL FROM-TO         the same for every meter value from FROM to TO\n"
              << "  --go-after MS[,MS2]           with --probe: press Go MS milliseconds after it shows\n"
              << "                                (a second value for a two-stage level's second drive)\n"
              << "  (level 1 is the tutorial: the probe taps its pictures as a player does, and it\n"
              << "   takes one meter value from 119 to 127, the speeds its fifth picture accepts)\n";
    return 0;
  }
  // A bad command line, or --version, is answered before anything runs.
  if (!opt.error.empty() || opt.version) return eng::runApp(opt, nullptr);
  // The developers' level probe (--probe LEVEL METER [METER2]).
  if (auto probe = lvl::probeMain(opt, std::cout, std::cerr)) return *probe;
  int rc = eng::runApp(opt, [] {
    resetRunState();
    registerAllScenes();
    gameStartUp();
  });
  // The last connection to close folds data.db's log back into it.
  Db::closeAll();
  return rc;
}
