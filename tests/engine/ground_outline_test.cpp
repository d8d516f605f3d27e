// The outline of ground pieces: shared faces dropped, straight runs of one
// material joined, flush faces kept by the later piece, steps kept, and each
// edge's ghost vertices its neighbours on the chain.
#include "engine/ground_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using eng::ground::Edge;
using eng::ground::Piece;
using eng::ground::Vec;

namespace {

Piece rect(double x0, double y0, double x1, double y1, int tag, int material) {
  return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, tag, material};
}

bool same(Vec a, Vec b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-6; }

const Edge* find(const std::vector<Edge>& edges, Vec a, Vec b) {
  for (const Edge& e : edges)
    if (same(e.v1, a) && same(e.v2, b)) return &e;
  return nullptr;
}

// Every edge's ghosts are the vertices of the edges before and after it.
void expectClosedChains(const std::vector<Edge>& edges) {
  for (const Edge& e : edges) {
    int next = 0, prev = 0;
    for (const Edge& f : edges) {
      if (same(f.v1, e.v2) && same(f.v2, e.v3)) ++next;
      if (same(f.v2, e.v1) && same(f.v1, e.v0)) ++prev;
    }
    EXPECT_EQ(next, 1) << "after (" << e.v1.x << ", " << e.v1.y << ")";
    EXPECT_EQ(prev, 1) << "before (" << e.v1.x << ", " << e.v1.y << ")";
  }
}

TEST(GroundOutline, FlushPiecesLoseTheirSharedFaces) {
  // Two materials: the top and bottom stay two edges each.
  auto two = eng::ground::outline({rect(0, 0, 10, 10, 0, 0), rect(10, 0, 20, 10, 1, 1)});
  EXPECT_EQ(two.size(), 6u);
  for (const Edge& e : two) EXPECT_FALSE(same(e.v1, {10, 0}) && same(e.v2, {10, 10})) << "shared face kept";
  ASSERT_NE(find(two, {0, 0}, {10, 0}), nullptr);
  EXPECT_EQ(find(two, {0, 0}, {10, 0})->tag, 0);
  ASSERT_NE(find(two, {10, 0}, {20, 0}), nullptr);
  EXPECT_EQ(find(two, {10, 0}, {20, 0})->tag, 1);
  expectClosedChains(two);

  // One material: a plain box.
  auto one = eng::ground::outline({rect(0, 0, 10, 10, 0, 0), rect(10, 0, 20, 10, 1, 0)});
  EXPECT_EQ(one.size(), 4u);
  EXPECT_NE(find(one, {0, 0}, {20, 0}), nullptr);
  expectClosedChains(one);
}

TEST(GroundOutline, PatchOverTheRoadKeepsItsTopAndStepsStay) {
  // A patch 18 deep laid over a road 10 deep, tops flush: its whole top is
  // the patch's, the road keeps the rest of its own.
  auto patch = eng::ground::outline({rect(0, 0, 100, 10, 0, 0), rect(40, 0, 60, 18, 1, 1)});
  ASSERT_NE(find(patch, {40, 0}, {60, 0}), nullptr);
  EXPECT_EQ(find(patch, {40, 0}, {60, 0})->tag, 1);
  EXPECT_EQ(find(patch, {0, 0}, {40, 0})->tag, 0);
  EXPECT_EQ(find(patch, {60, 0}, {100, 0})->tag, 0);
  EXPECT_EQ(find(patch, {60, 10}, {60, 18})->tag, 1);  // its face below the road
  EXPECT_EQ(patch.size(), 10u);
  expectClosedChains(patch);

  // A strip starting 1.5 above the road keeps its face: a step, not a slope.
  auto step = eng::ground::outline({rect(0, 10, 100, 20, 0, 0), rect(50, 8.5, 70, 18.5, 1, 0)});
  const Edge* face = find(step, {50, 10}, {50, 8.5});
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->tag, 1);
  EXPECT_TRUE(same(face->v0, {0, 10}));
  EXPECT_TRUE(same(face->v3, {70, 8.5}));
  expectClosedChains(step);
}

// A bridge losing its planks, a piece coming back, one moved, the tags
// renumbered: at every step the kept outline is exactly the one laid afresh.
TEST(GroundOutline, KeptOutlineFollowsChangesExactlyAsOneLaidAfresh) {
  std::vector<Piece> pieces = {rect(-200, 230, 700, 240, 0, 0), rect(1000, 230, 2000, 240, 0, 0),
                               rect(650, 200, 700, 230, 0, 1)};
  for (int k = 0; k < 30; ++k) pieces.push_back(rect(700 + 10 * k, 230, 710 + 10 * k, 235, 0, 0));
  pieces.push_back(rect(980, 226, 1020, 232, 0, 1));  // a patch over the join
  auto renumber = [](std::vector<Piece>& ps) {
    for (size_t i = 0; i < ps.size(); ++i) ps[i].tag = static_cast<int>(i);
  };
  auto expectSame = [](const std::vector<Edge>& kept, const std::vector<Edge>& fresh, const char* when) {
    ASSERT_EQ(kept.size(), fresh.size()) << when;
    for (size_t i = 0; i < kept.size(); ++i) {
      EXPECT_TRUE(std::memcmp(&kept[i].v0, &fresh[i].v0, 4 * sizeof(Vec)) == 0 && kept[i].tag == fresh[i].tag)
          << when << ", edge " << i;
    }
  };
  renumber(pieces);
  eng::ground::Outline kept;
  expectSame(kept.update(pieces), eng::ground::outline(pieces), "at first");
  expectSame(kept.update(pieces), eng::ground::outline(pieces), "nothing changed");
  Piece back = pieces[10];
  for (int k = 0; k < 12; ++k) {  // planks go from the left
    pieces.erase(pieces.begin() + 3);
    renumber(pieces);
    expectSame(kept.update(pieces), eng::ground::outline(pieces), "a plank gone");
  }
  pieces.insert(pieces.begin() + 3, back);  // one comes back
  renumber(pieces);
  expectSame(kept.update(pieces), eng::ground::outline(pieces), "a plank back");
  for (Vec& v : pieces.back().points) v.x += 15;  // the patch moved
  expectSame(kept.update(pieces), eng::ground::outline(pieces), "the patch moved");
  std::swap(pieces[0], pieces[1]);  // the order changed
  expectSame(kept.update(pieces), eng::ground::outline(pieces), "order changed");
  pieces.push_back(pieces[5]);  // the same piece twice
  expectSame(kept.update(pieces), eng::ground::outline(pieces), "a piece twice");
  expectSame(kept.update({}), {}, "all gone");
  expectSame(kept.update(pieces), eng::ground::outline(pieces), "all back");
  pieces.push_back(rect(1e12, 0, 1e12 + 10, 10, 99, 0));  // far off in a very wide world
  expectSame(kept.update(pieces), eng::ground::outline(pieces), "one far off");
  EXPECT_NE(find(kept.update(pieces), {1e12, 0}, {1e12 + 10, 0}), nullptr);
}

}  // namespace
