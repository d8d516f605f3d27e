// Two-stage run: the scene variant in which the player drives twice. The
// first drive must end inside zone 1 (its own poles part-way along the road);
// the car is then set upright and, after the zone-1 pole test, the controls
// come back for a second drive, judged against the level's own zone as any
// single drive is. A first drive that ends outside zone 1 fails the level.
//
// A level that moves the car between the drives (the crane carry) is an item
// that implements StageCarry: the two-stage run then leaves the controls to
// it and asks it whether a carry is under way. Other items hear the zone-1
// stop as the event "zone1Stop" (Visit::announce).
#pragma once

namespace lvl {

class Visit;

// An item that carries the car between the two drives.
class StageCarry {
 public:
  virtual ~StageCarry() = default;
  virtual bool carryInProgress() const = 0;
};

// The drive stage of the visit's two-stage run: 1 first drive (and up to
// the zone-1 pole test), 2 the first drive failed, 3 the second drive; 0
// when the level has no two-stage run.
int driveStage(const Visit& v);

}  // namespace lvl
