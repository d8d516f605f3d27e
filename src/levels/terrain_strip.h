// Terrain strip: the builder of every shaped piece of ground (bumps, humps,
// hills, ramps, dips). A strip is a chain of thin static polygon segments
// whose top edges trace a profile curve; it never moves and goes with the
// world group when the scene is left.
//
// Parameters (one set per strip):
//   X0        x of the strip's start (the first segment's left edge)
//   B, A      the top point of step i lies at y B - A + o(i)
//   T         each segment reaches T below its top edge
//   D         x of step i is X0 + i / D (each step 25 / D wide)
//   E         the counter i runs 25, 50, 75 ... while i <= E: floor(E / 25)
//             segments
//   friction, bounce   the material of every segment (static: no density)
//   profile   the offset o(i) of step i (running profiles also see the
//             previous offset) and the start offset o(0)
//
// Segment k is one static body with the corners (current x, current top +
// T), (previous x, previous top + T), (previous x, previous top), (current x,
// current top): a band T high under the straight edge from the previous top
// point to the current one, with vertical faces shared by its neighbours. Each
// body sits on a carrier of its own, a 1 x 1 rectangle made at the world
// origin and drawn at half size; the corners are given around the carrier's
// centre (0.5, 0.5), so the whole strip lies half a point right of and below
// the computed points. Nothing is rounded.
//
// Use from C++ (a shape item of any level):
//   terrain::buildStrip(v.world.get(), {X0, B, A, T, D, E, friction, bounce},
//                       terrain::cosine(A));
// or from a sheet, the catalogue item "terrain_strip" (levels/catalogue.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"

namespace lvl::terrain {

struct StripParams {
  double X0 = 0;
  double B = 0;
  double A = 0;
  double T = 10;
  double D = 1;
  double E = 0;
  double friction = 0.3;
  double bounce = 0;
};

// The offset of each step: o(i) from the counter i and the previous offset.
struct Profile {
  double start = 0;  // o(0), the first segment's left top point
  std::function<double(double i, double previous)> offset;
};

// A · cos(i°), starting at A: speed bump, big hump.
Profile cosine(double A);
// A · cos(i°) while i <= turnAt, then the previous offset - rise per step:
// the two-part hill's rising strip (turnAt 150, rise 7).
Profile cosineThenRising(double A, double turnAt = 150, double rise = 7);
// -A · cos(i°), starting at -A: the two-part hill's falling strip.
Profile invertedCosine(double A);
// The previous offset - rise per step, starting at 0: the up ramp (rise 5).
Profile straightRising(double rise = 5);
// A · cos(i°), but `hold` from the first step whose cosine is below `below`
// to the end (a step whose previous offset is `hold` stays held): the half
// curve's rising half (-28, -33) and the plateau climb (-33, -33).
Profile heldCosine(double A, double below, double hold);
// sign · (A · cos(i°) − trend · i / 25), starting at `start`: the rough
// slope's ripple over a steady rise (sign 1) or fall (sign −1).
Profile rippled(double A, double trend, double sign, double start);

// `flat` while i < turnAt, then -A · cos(i° - 180°), starting at -A: the
// start hill (A 35, flat -36, turnAt 170), a flat top that falls smoothly to
// the road.
Profile flatThenFalling(double A, double flat, double turnAt);

struct Point {
  double x = 0, y = 0;
};

// The strip's points as computed (before the half-point carrier offset):
// the first point, then one top point per step.
std::vector<Point> stripPoints(const StripParams& p, const Profile& profile);

// One built segment: its carrier, its left and right x and its labels.
struct Segment {
  std::shared_ptr<eng::Rect> carrier;
  double xPos = 0;  // the current x: the segment's right end
  Point previous, current;  // top points, as computed
};

// Builds the strip's segments into the group (the world group). The level
// keeps nothing of them; the returned list is for callers that look.
// `beforeSegment` (if given) runs for each step right before its segment is
// made, with the step's counter i and its top point (a decoration drawn
// under the segment: the rough slope's earth fill).
std::vector<Segment> buildStrip(eng::Group* world, const StripParams& p, const Profile& profile,
                                const std::function<void(double i, const Point& top)>& beforeSegment = {});

// "col_" followed by the x with at most 14 significant digits and no
// trailing zeros (a whole number without a decimal point).
std::string segmentName(double previousX);

}  // namespace lvl::terrain
