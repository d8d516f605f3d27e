// The bench executable: Google Benchmark's run of the figures, then one table
// of every figure with its goal and the ratio it is judged by.
//
//   bench [benchmark options]   e.g. --benchmark_filter=Render
//
// The game's console messages go to bench-console.log next to the executable
// (thousands of starts would bury the figures). The executable also runs
// itself for the figures that need a process of their own:
//   bench --start-once DIR          one start to the menu, prints its ms
//   bench --memory-session LEVEL N  plays the level N times, prints the RSS
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "report.h"

namespace {

void consoleToLog() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path log = ec ? std::filesystem::path("bench-console.log") : exe.parent_path() / "bench-console.log";
  int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::fflush(stderr);
  dup2(fd, 2);
  close(fd);
  std::printf("(the game's console messages: %s)\n", log.c_str());
}

bool wholeNumber(const char* s, int& out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (end == s || *end || v < 0 || v > 100000) return false;
  out = static_cast<int>(v);
  return true;
}

void printTable() {
  const auto& figs = bench::recorded();
  std::printf("\nThe figures (ratio: what the goal judges)\n\n");
  std::printf("%-20s %-40s %-22s %10s  %-30s %s\n", "figure", "measured", "goal", "ratio", "ratio is", "");
  std::printf("%s\n", std::string(132, '-').c_str());
  int missed = 0;
  for (const auto& f : figs) {
    std::printf("%-20s %-40s %-22s %10.3f  %-30s %s\n", f.id.c_str(), f.measured.c_str(), f.goal.c_str(), f.ratio,
                f.ratioText.c_str(), f.met ? "met" : "MISSED");
    std::printf("%-20s %s\n", "", f.what.c_str());
    if (!f.note.empty()) std::printf("%-20s %s\n", "", f.note.c_str());
    if (!f.met) ++missed;
  }
  if (figs.empty()) std::printf("no figures (see the benchmark errors above)\n");
  else std::printf("\n%zu figures, %d missed their goal\n", figs.size(), missed);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--start-once") == 0) return bench::startOnce(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "--memory-session") == 0) {
    int level = 0, plays = 0;
    if (!wholeNumber(argv[2], level) || !wholeNumber(argv[3], plays)) return 2;
    return bench::memorySession(level, plays);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  consoleToLog();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printTable();
  return 0;
}
