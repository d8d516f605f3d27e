// Raised start: the car is created at the sheet's start point above the road
// instead of (150, 203). What it stands on there (a start platform, the start
// hill, or the bare road far below) is the sheet's own ground. Physics runs
// from the start of the build, so the car settles on its support during the
// opening camera move, before Go shows; before Go no stop detector, camera
// follow or proximity sound reacts to the fall. A retry creates the car there
// again. The car's lowest points lie 27 below its centre, so a start 27 above
// a flat top rests on it from the first frame.
#include "level/item.h"
#include "level/visit.h"

namespace lvl {

namespace {

class RaisedStart : public Item {
 public:
  explicit RaisedStart(Params& p) : x_(p.numIn("x", 0, 100000, 150)), y_(p.numIn("y", -1000, 203)) {}

  void carStart(Visit&, double& x, double& y) override {
    x = x_;
    y = y_;
  }

 private:
  double x_, y_;
};

}  // namespace

void registerRaisedStart() {
  registerItem("raised_start", [](Params& p) { return std::make_unique<RaisedStart>(p); });
}

}  // namespace lvl
