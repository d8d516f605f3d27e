// Level 2's road and its sand patch are separate ground pieces: the car
// crosses the join from the road onto the sand level, without being thrown
// up by the patch's corner, and at meter 92 it then stops in the zone.
#include <algorithm>

#include "engine/physics.h"
#include "level_drive.h"

namespace {

class SmoothGroundTest : public LevelDrive {};

TEST_F(SmoothGroundTest, Level2CarRunsLevelOntoTheSand) {
  enterLevel(2);
  waitForGo();
  goAt(92);
  // The sand's left edge is at x 320; the car's front is 57 right of its centre.
  double maxUp = 0, maxDown = 0;
  bool crossed = false;
  ASSERT_TRUE(runUntil(
      [&] {
        eng::Body* b = eng::physics::bodyOf(v()->car.get());
        if (!b || !v()->runFlag) return false;
        double front = v()->car->x + 57;
        if (front > 290 && front < 380) {
          double vx, vy;
          b->linearVelocity(vx, vy);
          maxUp = std::max(maxUp, -vy);
          maxDown = std::max(maxDown, vy);
        }
        crossed = crossed || front >= 380;
        return front >= 380;
      },
      5000));
  EXPECT_TRUE(crossed);
  EXPECT_LT(maxUp, 5) << "thrown up at the sand's edge (points per second)";
  EXPECT_LT(maxDown, 5);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed) << "stopped at " << v()->outcome.x;
}

}  // namespace
