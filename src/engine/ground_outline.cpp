// Each piece's faces are cut where other pieces' outlines cross them; every
// cut part is then judged by its midpoint against the other pieces (inside
// one: dropped; on an opposite face: dropped; on a face turned the same way:
// the later piece keeps it). The parts left join end to start into chains.
#include "ground_outline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::ground {
namespace {

constexpr double kTouch = 0.01;      // points: closer than this touches
constexpr double kMinEdge = 0.01;    // points: shorter edges are welded away
constexpr double kLink = 0.05;       // points: an end this close to a start links to it
constexpr double kParallel = 1e-6;   // 1 - cos of the largest angle between faces taken as parallel

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(double s, Vec a) { return {s * a.x, s * a.y}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double length(Vec a) { return std::hypot(a.x, a.y); }

struct Poly {
  std::vector<Vec> p;
  int material;
  std::vector<Vec> n;  // unit outward normal of the edge p[i] -> p[i + 1]
  std::vector<Vec> e;  // unit direction of that edge
  double xMin, xMax, yMin, yMax;
  int tag;
};

struct Seg {
  Vec a, b;
  int tag, material;
};

Poly prepare(const Piece& piece) {
  Poly q;
  q.tag = piece.tag;
  q.material = piece.material;
  q.xMin = q.yMin = std::numeric_limits<double>::infinity();
  q.xMax = q.yMax = -std::numeric_limits<double>::infinity();
  for (Vec v : piece.points) {
    q.xMin = std::min(q.xMin, v.x);
    q.xMax = std::max(q.xMax, v.x);
    q.yMin = std::min(q.yMin, v.y);
    q.yMax = std::max(q.yMax, v.y);
  }
  for (size_t i = 0; i < piece.points.size(); ++i) {
    Vec a = piece.points[i], b = piece.points[(i + 1) % piece.points.size()];
    double len = length(b - a);
    if (len <= 0) continue;
    Vec d = (1 / len) * (b - a);
    q.p.push_back(a);
    q.e.push_back(d);
    q.n.push_back({d.y, -d.x});
  }
  return q;
}

bool near(const Poly& q, Vec a, Vec b) {
  return std::min(a.x, b.x) <= q.xMax + kTouch && std::max(a.x, b.x) >= q.xMin - kTouch &&
         std::min(a.y, b.y) <= q.yMax + kTouch && std::max(a.y, b.y) >= q.yMin - kTouch;
}

// The parameters where the segment a -> b enters and leaves the convex q.
bool clip(const Poly& q, Vec a, Vec b, double& t0, double& t1) {
  t0 = 0;
  t1 = 1;
  Vec d = b - a;
  double len = length(d);
  for (size_t i = 0; i < q.p.size(); ++i) {
    double num = dot(q.n[i], a - q.p[i]);
    double den = dot(q.n[i], d);
    if (std::fabs(den) <= 1e-9 * len) {
      if (num > kTouch) return false;
      continue;
    }
    double t = -num / den;
    if (den < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

// Whether the part of piece `self` with midpoint m and direction s is left
// out because of piece `other` (index `o`).
bool hiddenBy(const Poly& other, size_t o, size_t self, Vec m, Vec s) {
  double best = -std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < other.p.size(); ++i) best = std::max(best, dot(other.n[i], m - other.p[i]));
  if (best > kTouch) return false;
  if (best < -kTouch) return true;
  for (size_t i = 0; i < other.p.size(); ++i) {
    if (std::fabs(dot(other.n[i], m - other.p[i])) > kTouch) continue;
    double c = dot(other.e[i], s);
    if (c < -1 + kParallel) return true;           // two faces against each other
    if (c > 1 - kParallel && o > self) return true;  // the later piece's face
  }
  return false;
}

std::vector<Seg> visibleParts(const std::vector<Poly>& polys) {
  std::vector<Seg> out;
  std::vector<double> ts;
  for (size_t k = 0; k < polys.size(); ++k) {
    const Poly& q = polys[k];
    for (size_t i = 0; i < q.p.size(); ++i) {
      Vec a = q.p[i], b = q.p[(i + 1) % q.p.size()];
      double len = length(b - a);
      ts.assign({0.0, 1.0});
      for (size_t j = 0; j < polys.size(); ++j) {
        if (j == k || !near(polys[j], a, b)) continue;
        double t0, t1;
        if (!clip(polys[j], a, b, t0, t1)) continue;
        ts.push_back(std::clamp(t0, 0.0, 1.0));
        ts.push_back(std::clamp(t1, 0.0, 1.0));
      }
      std::sort(ts.begin(), ts.end());
      std::vector<double> cuts{0.0};
      for (double t : ts) {
        if ((t - cuts.back()) * len >= kMinEdge && (1 - t) * len >= kMinEdge) cuts.push_back(t);
      }
      cuts.push_back(1.0);
      for (size_t c = 0; c + 1 < cuts.size(); ++c) {
        Vec u = c == 0 ? a : a + cuts[c] * (b - a);
        Vec v = c + 2 == cuts.size() ? b : a + cuts[c + 1] * (b - a);
        Vec m = 0.5 * (u + v);
        bool hidden = false;
        for (size_t j = 0; j < polys.size() && !hidden; ++j) {
          if (j != k && near(polys[j], m, m)) hidden = hiddenBy(polys[j], j, k, m, q.e[i]);
        }
        if (!hidden) out.push_back({u, v, q.tag, q.material});
      }
    }
  }
  return out;
}

// A chain of vertices; edge j runs from v[j] to v[j + 1] (wrapping round when closed).
struct Chain {
  std::vector<Vec> v;
  std::vector<int> tag, material;
  bool closed = false;
};

std::vector<Chain> link(const std::vector<Seg>& segs) {
  const size_t n = segs.size();
  std::vector<size_t> byStart(n);
  for (size_t i = 0; i < n; ++i) byStart[i] = i;
  std::sort(byStart.begin(), byStart.end(), [&](size_t i, size_t j) { return segs[i].a.x < segs[j].a.x; });
  const size_t none = n;
  std::vector<size_t> next(n, none), prev(n, none);
  for (size_t i = 0; i < n; ++i) {
    Vec end = segs[i].b;
    auto it = std::lower_bound(byStart.begin(), byStart.end(), end.x - kLink,
                               [&](size_t j, double x) { return segs[j].a.x < x; });
    double bestD = kLink;
    size_t best = none;
    for (; it != byStart.end() && segs[*it].a.x <= end.x + kLink; ++it) {
      size_t j = *it;
      if (j == i || prev[j] != none) continue;
      double d = length(segs[j].a - end);
      if (d <= bestD) {
        bestD = d;
        best = j;
      }
    }
    if (best != none) {
      next[i] = best;
      prev[best] = i;
    }
  }
  std::vector<Chain> chains;
  std::vector<bool> used(n, false);
  for (size_t i = 0; i < n; ++i) {
    if (used[i]) continue;
    size_t first = i;
    while (prev[first] != none && prev[first] != i) first = prev[first];
    Chain c;
    c.closed = prev[first] != none;
    size_t j = first;
    do {
      used[j] = true;
      c.v.push_back(segs[j].a);
      c.tag.push_back(segs[j].tag);
      c.material.push_back(segs[j].material);
      if (next[j] == none) c.v.push_back(segs[j].b);
      j = next[j];
    } while (j != none && j != first);
    chains.push_back(std::move(c));
  }
  return chains;
}

// Welds away edges too short to hold and joins straight runs of one material.
void tidy(Chain& c) {
  bool changed = true;
  while (changed) {
    changed = false;
    size_t edges = c.tag.size();
    if (edges < 2) return;
    for (size_t j = 0; j < edges && !changed; ++j) {
      // Vertex k lies between edge j and edge j + 1.
      size_t k = j + 1;
      if (!c.closed && k >= edges) break;
      size_t jn = (j + 1) % edges;
      Vec a = c.v[j], b = c.v[k % c.v.size()], d = c.v[(k + 1) % c.v.size()];
      double l1 = length(b - a), l2 = length(d - b);
      bool straight = c.material[j] == c.material[jn] && l1 > 0 && l2 > 0 &&
                      std::fabs(cross(b - a, d - b)) <= 1e-9 * l1 * l2 && dot(b - a, d - b) > 0;
      if (l1 < kMinEdge || l2 < kMinEdge || straight) {
        // The longer neighbour's piece keeps the joined edge.
        size_t keep = l1 >= l2 ? j : jn;
        c.tag[j] = c.tag[keep];
        c.material[j] = c.material[keep];
        c.v.erase(c.v.begin() + static_cast<long>(k % c.v.size()));
        c.tag.erase(c.tag.begin() + static_cast<long>(jn));
        c.material.erase(c.material.begin() + static_cast<long>(jn));
        changed = true;
      }
    }
  }
}

}  // namespace

std::vector<Edge> outline(const std::vector<Piece>& pieces) {
  std::vector<Poly> polys;
  for (const Piece& p : pieces) {
    if (p.points.size() >= 3) polys.push_back(prepare(p));
  }
  std::vector<Edge> out;
  for (Chain& c : link(visibleParts(polys))) {
    tidy(c);
    const size_t edges = c.tag.size(), nv = c.v.size();
    for (size_t j = 0; j < edges; ++j) {
      Vec v1 = c.v[j], v2 = c.v[(j + 1) % nv];
      if (length(v2 - v1) <= 0) continue;
      Vec v0 = c.closed || j > 0 ? c.v[(j + nv - 1) % nv] : v1 - (v2 - v1);
      Vec v3 = c.closed || j + 2 < nv ? c.v[(j + 2) % nv] : v2 + (v2 - v1);
      out.push_back({v0, v1, v2, v3, c.tag[j]});
    }
  }
  return out;
}

}  // namespace eng::ground
