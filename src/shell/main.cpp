// Start-up: runs once when the application starts.
#include "shell/main.h"

#include "engine/audio.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "services/common_functions.h"
#include "services/saved_state.h"
#include "services/run_state.h"

void gameStartUp() {
  // A desktop window has no status bar; the physics layer works at 60 points
  // per metre throughout.
  RunState& rs = runState();
  rs.GameStart = 1;
  rs.GameComplete = 50;
  rs.internet = 0;
  rs.PlayFlag = 0;

  anim::resetSavedStateCache();
  anim::prepareSavedFiles();
  loadCommonFunctions();  // and anim with it
  checkInternet();

  eng::addSystemListener([](eng::SystemEventType t) {
    switch (t) {
      case eng::SystemEventType::Exit:
        eng::stopChannel(0);
        break;
      case eng::SystemEventType::Suspend:
        eng::pauseAll();
        break;
      case eng::SystemEventType::Resume:
        eng::resumeAll();
        checkInternet();
        break;
      default:
        break;
    }
  });

  eng::ads::init("admob", settings::interstitialUnit(),
                 [](const std::string& event) { eng::logLine("ads: " + event); });

  // A released Back leaves the app only from the menu; everywhere else it is
  // swallowed.
  eng::addKeyListener([](const eng::KeyEvent& e) {
    if (e.keyName != "back" || e.phase != eng::Phase::Ended) return false;
    return runState().CurrentScreen != "menu";
  });

  eng::gotoScene("loadmenu", eng::Effect::None);
}
