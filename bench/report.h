// The figures the benchmarks found, printed as one table after the run:
// what was measured, its goal, and the ratio it is judged by.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Figure {
  std::string id;        // "1 level 2": figure number and level, one row each
  std::string what;      // what was measured
  std::string measured;  // the value with its unit
  std::string goal;      // e.g. "<= 2x the bare step"
  double ratio = 0;      // what the goal judges
  std::string ratioText; // how the ratio reads, e.g. "frame / bare step"
  bool met = false;
  std::string note;      // details: the values behind the ratio
};

// Keeps the figure (a later one with the same id replaces it).
void record(const Figure& f);
const std::vector<Figure>& recorded();
std::string fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Child-process modes of the bench executable (for figures that need a
// process of their own). Return the exit status.
int memorySession(int level, int plays);
int startOnce(const std::string& dataDir);

}  // namespace bench
