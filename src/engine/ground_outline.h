// The outline of a set of ground pieces: convex polygons that may touch,
// overlap or share faces. Other bodies meet the ground along this outline
// alone, so a body sliding over the join of two flush pieces never catches on
// a corner inside the ground.
//
// A face, or the part of a face, that lies inside another piece or against an
// opposite face of another piece is dropped. Where two pieces' faces lie on
// one another facing the same way (a patch laid over the road with its top
// flush with the road's), the later piece's face is kept. What is left is
// linked end to start into chains; each edge knows the vertices before and
// after it (the ghost vertices of a one-sided Box2D edge). A straight run over
// pieces of one material is one edge: even with ghost vertices, Box2D lets a
// polygon's slightly tilted face catch on a vertex between two edges.
#pragma once

#include <memory>
#include <vector>

namespace eng::ground {

struct Vec {
  double x, y;
};

// One convex piece, its vertices in the order of positive signed area
// (sum of x1 y2 - x2 y1 > 0), so the right-hand normal of each edge points out.
struct Piece {
  std::vector<Vec> points;
  int tag;       // the caller's, carried by every edge that comes from this piece
  int material;  // straight runs of one material become one edge (no corner between them)
};

// The edge v1 -> v2 (solid on its left, with the formula above), v0 the
// vertex before it and v3 the one after it on its chain.
struct Edge {
  Vec v0, v1, v2, v3;
  int tag;
};

// Pieces later in the list win faces shared facing the same way.
std::vector<Edge> outline(const std::vector<Piece>& pieces);

// The outline of a set of pieces that changes a little at a time (a bridge
// losing its planks one by one): update() gives what outline() gives for the
// pieces, but only cuts anew the faces near the pieces that came or went
// since the last update. A piece stays when its material and points are the
// same to the bit; its tag may change.
class Outline {
 public:
  Outline();
  ~Outline();
  Outline(Outline&&) noexcept;
  Outline& operator=(Outline&&) noexcept;
  std::vector<Edge> update(const std::vector<Piece>& pieces);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace eng::ground
