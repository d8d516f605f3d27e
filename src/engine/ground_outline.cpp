// Each piece's faces are cut where other pieces' outlines cross them; every
// cut part is then judged by its midpoint against the other pieces (inside
// one: dropped; on an opposite face: dropped; on a face turned the same way:
// the later piece keeps it). The parts left join end to start into chains.
#include "ground_outline.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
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

// The pieces by stretches of x, so that a face is only tried against the
// pieces around it. Levels are long and low: x alone sorts them well.
class Columns {
 public:
  explicit Columns(const std::vector<Poly>& polys) : seen_(polys.size(), 0) {
    if (polys.empty()) return;
    x0_ = std::numeric_limits<double>::infinity();
    double x1 = -x0_;
    for (const Poly& q : polys) {
      x0_ = std::min(x0_, q.xMin - kTouch);
      x1 = std::max(x1, q.xMax + kTouch);
    }
    // 64 points wide, or wider in a very wide world: a few thousand at most.
    // A piece without a finite place puts them all in one column.
    double span = x1 - x0_;
    if (!std::isfinite(span)) {
      x0_ = 0;
      span = 0;
    }
    width_ = std::max(kWidth, span / kMaxColumns);
    columns_ = static_cast<size_t>(span / width_) + 1;
    // Each column's pieces side by side: first counted, then laid in.
    start_.assign(columns_ + 1, 0);
    for (const Poly& q : polys)
      for (size_t c = column(q.xMin - kTouch); c <= column(q.xMax + kTouch); ++c) ++start_[c + 1];
    for (size_t c = 0; c < columns_; ++c) start_[c + 1] += start_[c];
    in_.resize(start_[columns_]);
    std::vector<size_t> fill(start_.begin(), start_.end() - 1);
    for (size_t j = 0; j < polys.size(); ++j)
      for (size_t c = column(polys[j].xMin - kTouch); c <= column(polys[j].xMax + kTouch); ++c) in_[fill[c]++] = j;
  }

  // Every piece whose box, grown by the touching distance, meets x in [lo, hi]
  // (and some more), each once, in no particular order.
  template <class F>
  void around(double lo, double hi, F&& f) {
    if (columns_ == 0) return;
    ++stamp_;
    for (size_t c = column(lo); c <= column(hi); ++c) {
      for (size_t n = start_[c]; n < start_[c + 1]; ++n) {
        size_t j = in_[n];
        if (seen_[j] == stamp_) continue;
        seen_[j] = stamp_;
        f(j);
      }
    }
  }

 private:
  static constexpr double kWidth = 64;  // points
  static constexpr double kMaxColumns = 4096;
  size_t column(double x) const {
    double c = std::floor((x - x0_) / width_);
    if (!(c > 0)) return 0;  // also a point that is not a number
    return c >= static_cast<double>(columns_ - 1) ? columns_ - 1 : static_cast<size_t>(c);
  }
  double width_ = kWidth;
  size_t columns_ = 0;
  std::vector<size_t> start_, in_;  // column c holds in_[start_[c]] .. in_[start_[c + 1] - 1]
  std::vector<unsigned> seen_;
  unsigned stamp_ = 0;
  double x0_ = 0;
};

// The parts of piece k's faces that are left, in the order of its faces.
void visibleParts(const std::vector<Poly>& polys, Columns& columns, size_t k, std::vector<Seg>& out) {
  std::vector<double> ts, cuts;
  const Poly& q = polys[k];
  for (size_t i = 0; i < q.p.size(); ++i) {
    Vec a = q.p[i], b = q.p[(i + 1) % q.p.size()];
    double len = length(b - a);
    ts.assign({0.0, 1.0});
    columns.around(std::min(a.x, b.x), std::max(a.x, b.x), [&](size_t j) {
      if (j == k || !near(polys[j], a, b)) return;
      double t0, t1;
      if (!clip(polys[j], a, b, t0, t1)) return;
      ts.push_back(std::clamp(t0, 0.0, 1.0));
      ts.push_back(std::clamp(t1, 0.0, 1.0));
    });
    std::sort(ts.begin(), ts.end());
    cuts.assign({0.0});
    for (double t : ts) {
      if ((t - cuts.back()) * len >= kMinEdge && (1 - t) * len >= kMinEdge) cuts.push_back(t);
    }
    cuts.push_back(1.0);
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
      Vec u = c == 0 ? a : a + cuts[c] * (b - a);
      Vec v = c + 2 == cuts.size() ? b : a + cuts[c + 1] * (b - a);
      Vec m = 0.5 * (u + v);
      bool hidden = false;
      columns.around(m.x, m.x, [&](size_t j) {
        if (!hidden && j != k && near(polys[j], m, m)) hidden = hiddenBy(polys[j], j, k, m, q.e[i]);
      });
      if (!hidden) out.push_back({u, v, q.tag, q.material});
    }
  }
}

// A chain of vertices; edge j runs from v[j] to v[j + 1] (wrapping round when closed).
struct Chain {
  std::vector<Vec> v;
  std::vector<int> tag, material;
  bool closed = false;
};

std::vector<Chain> link(const std::vector<Seg>& segs) {
  const size_t n = segs.size();
  // The segments by the x of their start, the x values side by side.
  std::vector<std::pair<double, size_t>> sorted(n);
  for (size_t i = 0; i < n; ++i) sorted[i] = {segs[i].a.x, i};
  std::sort(sorted.begin(), sorted.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
  std::vector<size_t> byStart(n);
  std::vector<double> xs(n);
  for (size_t r = 0; r < n; ++r) {
    xs[r] = sorted[r].first;
    byStart[r] = sorted[r].second;
  }
  // For each segment, the first rank whose start lies at least kLink left
  // of its end: the ends in order of x, swept along the starts.
  std::vector<std::pair<double, size_t>> ends(n);
  for (size_t i = 0; i < n; ++i) ends[i] = {segs[i].b.x - kLink, i};
  std::sort(ends.begin(), ends.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
  std::vector<size_t> from(n);
  for (size_t e = 0, r = 0; e < n; ++e) {
    while (r < n && xs[r] < ends[e].first) ++r;
    from[ends[e].second] = r;
  }
  const size_t none = n;
  constexpr double kFar = 2 * kLink * kLink;  // a squared distance
  std::vector<size_t> next(n, none), prev(n, none);
  for (size_t i = 0; i < n; ++i) {
    Vec end = segs[i].b;
    double bestD = kLink;
    size_t best = none;
    for (size_t r = from[i]; r < n && xs[r] <= end.x + kLink; ++r) {
      size_t j = byStart[r];
      if (j == i || prev[j] != none) continue;
      Vec gap = segs[j].a - end;
      if (gap.x * gap.x + gap.y * gap.y > kFar) continue;  // surely beyond kLink
      double d = length(gap);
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
  size_t left = n;  // segments not yet on a chain
  for (size_t i = 0; i < n; ++i) {
    if (used[i]) continue;
    size_t first = i;
    while (prev[first] != none && prev[first] != i) first = prev[first];
    Chain c;
    c.closed = prev[first] != none;
    c.v.reserve(left + 1);
    c.tag.reserve(left);
    c.material.reserve(left);
    size_t j = first;
    do {
      used[j] = true;
      --left;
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
// The edges are taken in order onto a stack; each one that joins the top
// changes only that top edge, so the vertex below it is the next to look at.
// On a closed chain the vertex where it closes is looked at last.
void tidy(Chain& c) {
  const size_t edges = c.tag.size();
  if (edges < 2) return;
  // w holds the vertices of the edges so far; on a closed chain its last
  // vertex is its first again.
  std::vector<Vec> w;
  std::vector<int> tag, material;
  std::vector<double> len;
  w.reserve(edges + 1);
  tag.reserve(edges);
  material.reserve(edges);
  len.reserve(edges);
  // Whether the vertex b between the edges a -> b (length l1) and b -> d
  // (length l2) goes, and if so which edge's piece the joined edge keeps.
  auto joins = [&](Vec a, Vec b, Vec d, double l1, double l2, size_t m1, size_t m2) {
    bool straight = material[m1] == material[m2] && l1 > 0 && l2 > 0 &&
                    std::fabs(cross(b - a, d - b)) <= 1e-9 * l1 * l2 && dot(b - a, d - b) > 0;
    return l1 < kMinEdge || l2 < kMinEdge || straight;
  };
  // Joins the two top edges while they join.
  auto joinTop = [&] {
    while (tag.size() >= 2) {
      size_t m = tag.size();
      if (!joins(w[m - 2], w[m - 1], w[m], len[m - 2], len[m - 1], m - 2, m - 1)) return;
      size_t keep = len[m - 2] >= len[m - 1] ? m - 2 : m - 1;
      tag[m - 2] = tag[keep];
      material[m - 2] = material[keep];
      w[m - 1] = w[m];
      w.pop_back();
      tag.pop_back();
      material.pop_back();
      len.pop_back();
      len[m - 2] = length(w[m - 1] - w[m - 2]);
    }
  };
  w.push_back(c.v[0]);
  for (size_t j = 0; j < edges; ++j) {
    w.push_back(c.v[(j + 1) % c.v.size()]);
    tag.push_back(c.tag[j]);
    material.push_back(c.material[j]);
    len.push_back(length(w[w.size() - 1] - w[w.size() - 2]));
    joinTop();
  }
  if (c.closed) {
    // The vertex where the chain closes, between the last edge and the first.
    while (tag.size() >= 2) {
      size_t e = tag.size();
      if (!joins(w[e - 1], w[0], w[1], len[e - 1], len[0], e - 1, 0)) break;
      size_t keep = len[e - 1] >= len[0] ? e - 1 : 0;
      tag[e - 1] = tag[keep];
      material[e - 1] = material[keep];
      w.erase(w.begin());
      w.back() = w[0];
      tag.erase(tag.begin());
      material.erase(material.begin());
      len.erase(len.begin());
      len.back() = length(w[w.size() - 1] - w[w.size() - 2]);
      joinTop();
    }
    w.pop_back();
  }
  c.v = std::move(w);
  c.tag = std::move(tag);
  c.material = std::move(material);
}

std::vector<Edge> chainsToEdges(std::vector<Chain> chains) {
  std::vector<Edge> out;
  for (Chain& c : chains) {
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

bool samePiece(const Piece& a, const Poly& b) {
  if (a.material != b.material) return false;
  size_t n = 0;
  for (size_t i = 0; i < a.points.size(); ++i) {
    const Vec& v = a.points[i];
    const Vec& w = a.points[(i + 1) % a.points.size()];
    if (v.x == w.x && v.y == w.y) continue;  // prepare() drops it too
    if (n >= b.p.size() || b.p[n].x != v.x || b.p[n].y != v.y) return false;
    ++n;
  }
  return n == b.p.size();
}

std::uint64_t keyOf(const Piece& p) {
  std::uint64_t h = static_cast<std::uint64_t>(p.material) * 0x9E3779B97F4A7C15ull;
  for (const Vec& v : p.points) {
    h = (h ^ std::bit_cast<std::uint64_t>(v.x)) * 0x100000001B3ull;
    h = (h ^ std::bit_cast<std::uint64_t>(v.y)) * 0x100000001B3ull;
  }
  return h ^ (h >> 29);
}

}  // namespace

std::vector<Edge> outline(const std::vector<Piece>& pieces) { return Outline().update(pieces); }

struct Outline::State {
  std::vector<Poly> polys;
  std::vector<std::uint64_t> keys;
  std::vector<std::vector<Seg>> parts;  // each piece's faces left, as visibleParts() gave them
};

Outline::Outline() : s_(std::make_unique<State>()) {}
Outline::~Outline() = default;
Outline::Outline(Outline&&) noexcept = default;
Outline& Outline::operator=(Outline&&) noexcept = default;

std::vector<Edge> Outline::update(const std::vector<Piece>& given) {
  State& old = *s_;
  State now;
  // The pieces that stay keep their place in the list and their faces' parts,
  // unless a piece that came or went lies near them. Each given piece is
  // looked for among the next few old ones first (pieces mostly keep their
  // order), then among all of them by key.
  std::vector<std::pair<std::uint64_t, size_t>> byKey;
  std::vector<size_t> from;  // the old index of each new piece, or none
  from.reserve(given.size());
  now.polys.reserve(given.size());
  now.keys.reserve(given.size());
  const size_t none = old.polys.size();
  std::vector<bool> kept(old.polys.size(), false);
  size_t lastKept = 0, next = 0;
  bool inOrder = true;
  for (const Piece& p : given) {
    if (p.points.size() < 3) continue;
    std::uint64_t key = keyOf(p);
    size_t was = none;
    for (size_t q = next; q < std::min(next + 4, none) && was == none; ++q) {
      if (!kept[q] && old.keys[q] == key && samePiece(p, old.polys[q])) was = q;
    }
    if (was == none && none > 0) {
      if (byKey.empty()) {
        byKey.resize(none);
        for (size_t i = 0; i < none; ++i) byKey[i] = {old.keys[i], i};
        std::sort(byKey.begin(), byKey.end());
      }
      for (auto it = std::lower_bound(byKey.begin(), byKey.end(), std::pair<std::uint64_t, size_t>{key, 0});
           it != byKey.end() && it->first == key && was == none; ++it) {
        if (!kept[it->second] && samePiece(p, old.polys[it->second])) was = it->second;
      }
    }
    if (was != none) {
      kept[was] = true;
      if (was < lastKept) inOrder = false;
      lastKept = was;
      next = was + 1;
      now.polys.push_back(std::move(old.polys[was]));
      now.polys.back().tag = p.tag;
    } else {
      now.polys.push_back(prepare(p));
    }
    now.keys.push_back(key);
    from.push_back(was);
  }
  // The boxes of the pieces that came or went: faces near them are cut anew.
  std::vector<const Poly*> changed;
  for (size_t i = 0; i < old.polys.size(); ++i)
    if (!kept[i]) changed.push_back(&old.polys[i]);
  for (size_t k = 0; k < now.polys.size(); ++k)
    if (from[k] == none) changed.push_back(&now.polys[k]);
  constexpr double kMargin = 1;  // points, well beyond any touching distance
  auto nearChange = [&](const Poly& q) {
    for (const Poly* c : changed) {
      if (q.xMin <= c->xMax + kMargin && q.xMax >= c->xMin - kMargin && q.yMin <= c->yMax + kMargin &&
          q.yMax >= c->yMin - kMargin)
        return true;
    }
    return false;
  };
  Columns columns(now.polys);
  now.parts.resize(now.polys.size());
  for (size_t k = 0; k < now.polys.size(); ++k) {
    if (inOrder && from[k] != none && !nearChange(now.polys[k])) {
      now.parts[k] = std::move(old.parts[from[k]]);
      for (Seg& g : now.parts[k]) g.tag = now.polys[k].tag;
    } else {
      visibleParts(now.polys, columns, k, now.parts[k]);
    }
  }
  std::vector<Seg> segs;
  size_t total = 0;
  for (const auto& p : now.parts) total += p.size();
  segs.reserve(total);
  for (const auto& p : now.parts) segs.insert(segs.end(), p.begin(), p.end());
  *s_ = std::move(now);
  return chainsToEdges(link(segs));
}

}  // namespace eng::ground
