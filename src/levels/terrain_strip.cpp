// Terrain strip builder and the catalogue item "terrain_strip" that lays one
// strip from a sheet's parameters.
#include "levels/terrain_strip.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"

namespace lvl::terrain {

namespace {
double cosDeg(double deg) { return std::cos(deg * std::numbers::pi / 180.0); }
}  // namespace

// The start equals A cos 0, so the strip begins at y B. With A 6 and B 228, step 175 gives offset
// -5.98 and y 216.02; a smaller y is higher.
Profile cosine(double A) {
  return {A, [A](double i, double) { return A * cosDeg(i); }};
}

Profile cosineThenRising(double A, double turnAt, double rise) {
  // With A 35, turnAt 150 and rise 7, step 150 gives -30.31 and step 175 continues from there to
  // -37.31.
  return {A, [A, turnAt, rise](double i, double previous) { return i <= turnAt ? A * cosDeg(i) : previous - rise; }};
}

Profile invertedCosine(double A) {
  return {-A, [A](double i, double) { return -A * cosDeg(i); }};
}

Profile straightRising(double rise) {
  return {0, [rise](double, double previous) { return previous - rise; }};
}

Profile heldCosine(double A, double below, double hold) {
  // The exact comparison works because hold itself was returned the step before. With A 35, below
  // -28 and hold -33, step 125 gives -20.08, step 150 would give -30.31 and so becomes -33, and
  // later steps stay there.
  return {A, [A, below, hold](double i, double previous) {
            double o = A * cosDeg(i);
            return (previous == hold || o < below) ? hold : o;
          }};
}

Profile rippled(double A, double trend, double sign, double start) {
  // Since i grows by 25, trend counts once per step: A 6 and trend 1.5 give 5.44 - 1.5 = 3.94 at
  // step 25. The sign does not touch start, so the caller must pass a start that suits it.
  return {start, [A, trend, sign](double i, double) { return sign * (A * cosDeg(i) - trend * i / 25); }};
}

Profile flatThenFalling(double A, double flat, double turnAt) {
  // With A 35, flat -36 and turnAt 170, step 150 is still -36 and step 175 gives -34.87, so the
  // curve takes over almost level.
  return {-A, [A, flat, turnAt](double i, double) { return i < turnAt ? flat : -A * cosDeg(i - 180); }};
}

std::vector<Point> stripPoints(const StripParams& p, const Profile& profile) {
  std::vector<Point> pts;
  double offset = profile.start;
  pts.push_back({p.X0, p.B - p.A + offset});
  if (!(p.D > 0) && !(p.D < 0)) return pts;  // a zero divisor lays nothing
  // Steps must run in order, each once, because a running profile builds on the offset before. E
  // 360 ends at k 14 (i 350); an E below 25 leaves the start point alone, hence no segment.
  for (int k = 1; 25.0 * k <= p.E; ++k) {
    double i = 25.0 * k;
    offset = profile.offset(i, offset);
    pts.push_back({p.X0 + i / p.D, p.B - p.A + offset});
  }
  return pts;
}

std::string segmentName(double previousX) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14g", previousX);
  return std::string("col_") + buf;
}

std::vector<Segment> buildStrip(eng::Group* world, const StripParams& p, const Profile& profile,
                                const std::function<void(double i, const Point& top)>& beforeSegment) {
  std::vector<Segment> out;
  auto pts = stripPoints(p, profile);
  eng::BodyPart part;
  part.density = 1;  // static: no mass
  part.friction = p.friction;
  part.bounce = p.bounce;
  // Point 0 is the start, so point k belongs to counter 25 k and n points make n - 1 segments. The
  // one part serves them all, with only its shape replaced.
  for (size_t k = 1; k < pts.size(); ++k) {
    const Point& prev = pts[k - 1];
    const Point& cur = pts[k];
    if (beforeSegment) beforeSegment(25.0 * k, cur);
    auto carrier = eng::newRect(world, 0, 0, 1, 1);
    carrier->xScale = 0.5;
    carrier->yScale = 0.5;
    // Corners around the carrier's centre (0.5, 0.5), in the strip's order:
    // current bottom, previous bottom, previous top, current top.
    part.shape = {cur.x, cur.y + p.T, prev.x, prev.y + p.T, prev.x, prev.y, cur.x, cur.y};
    eng::physics::addGround(carrier, {part});
    // The name takes the left x, while xPos in the returned record holds the right one.
    carrier->name = segmentName(prev.x);
    out.push_back({carrier, cur.x, prev, cur});
  }
  return out;
}

}  // namespace lvl::terrain

namespace lvl {

namespace {
// One strip laid from a sheet: x0, b, a, t, d, e, friction, bounce and the
// profile by name ("cosine", "cosineThenRising" with turnAt and rise,
// "invertedCosine", "straightRising" with rise, "startHill" with flat and
// turnAt).
class TerrainStripItem : public Item {
 public:
  // The amplitude is read before the profile is chosen, because the cosine shapes and the start
  // hill take it from s_.A; for straightRising it only shifts the strip's level.
  explicit TerrainStripItem(Params& p) {
    s_.X0 = p.num("x0");
    s_.B = p.num("b");
    s_.A = p.num("a");
    s_.T = p.numIn("t", 0.01, 1000);
    s_.D = p.num("d");
    // With a zero divisor stripPoints would return the start point alone and no ground would be
    // laid. A negative one is accepted and runs the strip to the left.
    if (s_.D == 0) p.fail("parameter 'd' must not be 0");
    s_.E = p.numIn("e", 0, 100000);
    s_.friction = p.numIn("friction", 0, 100);
    s_.bounce = p.numIn("bounce", 0, 10);
    std::string name = p.str("profile");
    if (name == "cosine") {
      profile_ = terrain::cosine(s_.A);
    } else if (name == "cosineThenRising") {
      profile_ = terrain::cosineThenRising(s_.A, p.num("turnAt", 150), p.num("rise", 7));
    } else if (name == "invertedCosine") {
      profile_ = terrain::invertedCosine(s_.A);
    } else if (name == "straightRising") {
      profile_ = terrain::straightRising(p.num("rise", 5));
    } else if (name == "startHill") {
      // The default flat lies one point higher than the start offset -A: for a 35 it is -36.
      profile_ = terrain::flatThenFalling(s_.A, p.num("flat", -(s_.A + 1)), p.num("turnAt", 170));
    } else {
      // Without a match profile_ would keep an empty offset function, which throws when called.
      p.fail("unknown profile \"" + name + "\"");
    }
  }
  Place defaultPlace() const override { return Place::BeforeGround; }
  void build(Visit& v) override { terrain::buildStrip(v.world.get(), s_, profile_); }

 private:
  terrain::StripParams s_;
  terrain::Profile profile_;
};
}  // namespace

void registerTerrainStrip() {
  registerItem("terrain_strip", [](Params& p) { return std::make_unique<TerrainStripItem>(p); });
}

}  // namespace lvl
