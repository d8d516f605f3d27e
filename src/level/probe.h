// The level probe, for developers and tests: plays a level headless from the
// level selection's entry with a given meter value (and a second one for the
// second drive of a two-stage level) and prints the outcome: pass or fail,
// where the car stopped (also as a hex float, to compare runs to the bit),
// the stars and the score. It always plays on a fresh temporary data folder
// with the levels up to the probed one unlocked, so the player's saved state
// is never touched and the same input gives the same run.
//
//   tarvello --headless --probe LEVEL METER [METER2]
//   tarvello --headless --probe LEVEL FROM-TO      (one line per meter value)
//   tarvello --headless --probe LEVEL METER FROM-TO (a two-stage level: the
//                                                    second drive's values)
// A two-stage level probed with one value drives the second time with the
// meter left as it is, as a player who only presses Go again. Level 1 is the
// tutorial: the probe taps its pictures in turn as a player does and sets the
// speed while the fifth picture shows, which takes only the meter values 119
// to 127; other values are refused at once.
//
//   --go-after MS[,MS2]  press Go MS milliseconds after it shows (default 0:
//                        the moment it shows); a second value is the second
//                        drive's, else every drive waits MS. For levels whose
//                        outcome depends on the moment of Go (a turning
//                        windmill, a crossing's cycle, timed bridges).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/app.h"

namespace lvl {

struct ProbeResult {
  bool ended = false;   // the run reached its pole test
  bool passed = false;
  double x = 0, y = 0;  // the car at the pole test
  int stars = 0, score = 0;
  std::string error;    // bad input or a level that cannot be played
};

// Plays one probe run (starts and shuts down the engine).
// goAfterMs: how long after Go shows it is pressed, per drive (the last
// value serves the drives after it; empty: at once).
ProbeResult probeLevel(int level, const std::vector<int>& meters, const std::string& assetDir = "",
                       std::uint64_t seed = 1, const std::vector<int>& goAfterMs = {});
std::string describe(int level, const std::vector<int>& meters, const ProbeResult& r,
                     const std::vector<int>& goAfterMs = {});
// Level 1 is the tutorial, whose fifth picture takes one meter value of its
// speed window only: why the values cannot be probed there, or empty.
std::string tutorialMeterError(const std::vector<int>& meters);

// The probe's options, for the command line (parseOptions' gameOptions).
inline const std::vector<std::string> kProbeOptions{"--probe", "--go-after"};

// When the options ask for the probe (an extra "--probe"), runs it and
// returns the exit status (0 all passed, 1 a run failed, 2 bad input);
// --go-after without --probe is bad input too. Otherwise nothing, and the
// application starts as usual.
std::optional<int> probeMain(const eng::AppOptions& opt, std::ostream& out, std::ostream& err);

}  // namespace lvl
