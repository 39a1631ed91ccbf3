// Placement of value texts clear of each other, of the chain's lines and of
// its markers.
#include "ClearPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <utility>

namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();
// Rows a side may reach; only a point absurdly far from the line, whose
// extension line would have to be cleared, comes near it.
constexpr int32_t kMaxRows = 1 << 20;

// How deep two ranges overlap: how far one must move to part them. A range
// of no length inside another is as deep as its distance from the nearer end.
double Depth(double lowA, double highA, double lowB, double highB) {
  return std::min(highA - lowB, highB - lowA);
}

// A convex piece of what is drawn, with its extent.
struct Piece {
  const ClearPoint* p = nullptr;
  uint32_t n = 0;
  double uLow = 0, uHigh = 0, vLow = 0, vHigh = 0;
};

// The range of one coordinate over the part of a piece inside the strip
// low <= other coordinate <= high (acrossV: the strip runs along u, bounded
// in v). False when no part of it is inside.
bool Clip(const Piece& piece, bool acrossV, double low, double high, double& from, double& to) {
  auto strip = [&](const ClearPoint& q) { return acrossV ? q.v : q.u; };
  auto other = [&](const ClearPoint& q) { return acrossV ? q.u : q.v; };
  from = INFINITY;
  to = -INFINITY;
  auto take = [&](double x) {
    from = std::min(from, x);
    to = std::max(to, x);
  };
  const uint32_t n = piece.n;
  for (uint32_t i = 0; i < n; ++i) {
    const ClearPoint& a = piece.p[i];
    if (strip(a) >= low && strip(a) <= high) take(other(a));
    if (n < 2 || (n == 2 && i == 1)) continue;
    const ClearPoint& b = piece.p[(i + 1) % n];
    for (const double edge : {low, high}) {
      if ((strip(a) - edge) * (strip(b) - edge) < 0) {
        const double t = (edge - strip(a)) / (strip(b) - strip(a));
        take(other(a) + t * (other(b) - other(a)));
      }
    }
  }
  return from <= to;
}

// The pieces ordered by their low u, with the furthest extent across the
// line over each range of them, so that a search skips the many that stay
// near the line.
class PieceIndex {
 public:
  explicit PieceIndex(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {
    std::sort(pieces_.begin(), pieces_.end(),
              [](const Piece& a, const Piece& b) { return a.uLow < b.uLow; });
    while (leaves_ < pieces_.size()) leaves_ *= 2;
    high_.assign(2 * leaves_, kNone);
    low_.assign(2 * leaves_, -kNone);
    for (size_t i = 0; i < pieces_.size(); ++i) {
      widest_ = std::max(widest_, pieces_[i].uHigh - pieces_[i].uLow);
      high_[leaves_ + i] = pieces_[i].vHigh;
      low_[leaves_ + i] = pieces_[i].vLow;
    }
    for (size_t k = leaves_; k-- > 1;) {
      high_[k] = std::max(high_[2 * k], high_[2 * k + 1]);
      low_[k] = std::min(low_[2 * k], low_[2 * k + 1]);
    }
  }

  // Calls f for every piece whose extent overlaps the rectangle deeper than touch.
  template <class F>
  void ForEach(double uLow, double uHigh, double vLow, double vHigh, double touch, F& f) const {
    const auto from = std::upper_bound(pieces_.begin(), pieces_.end(), uLow + touch - widest_,
                                       [](double u, const Piece& b) { return u < b.uLow; });
    const auto to = std::lower_bound(pieces_.begin(), pieces_.end(), uHigh - touch,
                                     [](const Piece& b, double u) { return b.uLow < u; });
    if (from >= to) return;
    const Query q{uLow, uHigh, vLow, vHigh, touch};
    Visit(1, 0, leaves_, static_cast<size_t>(from - pieces_.begin()),
          static_cast<size_t>(to - pieces_.begin()), q, f);
  }

 private:
  struct Query {
    double uLow, uHigh, vLow, vHigh, touch;
  };

  template <class F>
  void Visit(size_t node, size_t nodeLow, size_t nodeHigh, size_t from, size_t to, const Query& q,
             F& f) const {
    if (nodeHigh <= from || to <= nodeLow) return;
    if (!(Depth(q.vLow, q.vHigh, low_[node], high_[node]) > q.touch)) return;
    if (nodeHigh - nodeLow == 1) {
      const Piece& b = pieces_[nodeLow];
      if (Depth(q.uLow, q.uHigh, b.uLow, b.uHigh) > q.touch &&
          Depth(q.vLow, q.vHigh, b.vLow, b.vHigh) > q.touch) {
        f(b);
      }
      return;
    }
    const size_t middle = (nodeLow + nodeHigh) / 2;
    Visit(2 * node, nodeLow, middle, from, to, q, f);
    Visit(2 * node + 1, middle, nodeHigh, from, to, q, f);
  }

  std::vector<Piece> pieces_;
  double widest_ = 0;
  size_t leaves_ = 1;
  std::vector<double> high_, low_;  // per tree node: highest vHigh, lowest vLow
};

// Extension lines are thin and many; markers are few and wider. Kept apart,
// a search near a text looks only as far as the widest of each kind.
class Obstacles {
 public:
  Obstacles(const ClearDrawn& drawn, double touch) : touch_(touch) {
    std::vector<Piece> thin, wide;
    size_t first = 0;
    for (const uint32_t n : drawn.sizes) {
      Piece piece{&drawn.points[first], n, INFINITY, -INFINITY, INFINITY, -INFINITY};
      first += n;
      for (uint32_t i = 0; i < n; ++i) {
        piece.uLow = std::min(piece.uLow, piece.p[i].u);
        piece.uHigh = std::max(piece.uHigh, piece.p[i].u);
        piece.vLow = std::min(piece.vLow, piece.p[i].v);
        piece.vHigh = std::max(piece.vHigh, piece.p[i].v);
      }
      if (n > 0) (piece.uHigh - piece.uLow <= touch ? thin : wide).push_back(piece);
    }
    thin_ = PieceIndex(std::move(thin));
    wide_ = PieceIndex(std::move(wide));
  }

  template <class F>
  void ForEach(double uLow, double uHigh, double vLow, double vHigh, F&& f) const {
    thin_.ForEach(uLow, uHigh, vLow, vHigh, touch_, f);
    wide_.ForEach(uLow, uHigh, vLow, vHigh, touch_, f);
  }

 private:
  PieceIndex thin_{{}}, wide_{{}};
  double touch_;
};

struct Band {
  double low = 0, high = 0;
};

// Left ends of a box, some of them blocked by what is in the way: finds the
// allowed one nearest a wanted place.
class Spots {
 public:
  void Clear() { blocked_.clear(); }
  // Left ends strictly between from and to are blocked.
  void Block(double from, double to) {
    if (from < to) blocked_.push_back({from, to});
  }
  bool Nearest(double low, double high, double want, double& at) {
    want = std::clamp(want, low, high);
    std::sort(blocked_.begin(), blocked_.end());
    // Merged blocked ranges; the one holding want, if any.
    double from = 0, to = 0;
    bool inside = false;
    for (size_t i = 0; i < blocked_.size() && !inside;) {
      from = blocked_[i].first;
      to = blocked_[i].second;
      for (++i; i < blocked_.size() && blocked_[i].first < to; ++i) {
        to = std::max(to, blocked_[i].second);
      }
      if (from >= want) break;
      inside = want < to;
    }
    if (!inside) {
      at = want;
      return true;
    }
    const bool left = from >= low, right = to <= high;
    if (!left && !right) return false;
    at = left && (!right || want - from <= to - want) ? from : to;
    return true;
  }

 private:
  std::vector<std::pair<double, double>> blocked_;
};

// The row of each placed leader of one side, the texts in order along u (0
// for a text not placed yet), with the highest over each range of them.
class LeaderRows {
 public:
  explicit LeaderRows(size_t n) {
    while (leaves_ < n) leaves_ *= 2;
    row_.assign(2 * leaves_, 0);
  }
  void Set(size_t i, int32_t r) {
    size_t k = leaves_ + i;
    row_[k] = r;
    for (k /= 2; k >= 1; k /= 2) row_[k] = std::max(row_[2 * k], row_[2 * k + 1]);
  }
  int32_t Highest(size_t from, size_t to) const {
    int32_t best = 0;
    for (size_t lo = leaves_ + from, hi = leaves_ + to; lo < hi; lo /= 2, hi /= 2) {
      if (lo & 1) best = std::max(best, row_[lo++]);
      if (hi & 1) best = std::max(best, row_[--hi]);
    }
    return best;
  }
  // Calls f(i) for each text in [from, to) whose leader stands in a row above r.
  template <class F>
  void ForEachAbove(size_t from, size_t to, int32_t r, F& f) const {
    Visit(1, 0, leaves_, from, to, r, f);
  }

 private:
  template <class F>
  void Visit(size_t node, size_t low, size_t high, size_t from, size_t to, int32_t r, F& f) const {
    if (high <= from || to <= low || row_[node] <= r) return;
    if (high - low == 1) {
      f(low);
      return;
    }
    const size_t middle = (low + high) / 2;
    Visit(2 * node, low, middle, from, to, r, f);
    Visit(2 * node + 1, middle, high, from, to, r, f);
  }
  size_t leaves_ = 1;
  std::vector<int32_t> row_;
};

// The boxes placed in each row of one side, by their left ends. Boxes of a
// row never overlap.
class RowBoxes {
 public:
  int32_t Used() const { return static_cast<int32_t>(rows_.size()); }
  template <class F>
  void ForEachIn(int32_t r, double low, double high, F& f) const {
    if (r > Used()) return;
    const std::map<double, double>& row = rows_[static_cast<size_t>(r) - 1];
    auto it = row.upper_bound(low);
    // The box starting at or before low may reach into the range.
    if (it != row.begin()) --it;
    for (; it != row.end() && it->first < high; ++it) {
      if (it->second > low) f(it->first, it->second);
    }
  }
  void Add(int32_t r, double left, double right) {
    if (r > Used()) rows_.resize(static_cast<size_t>(r));
    rows_[static_cast<size_t>(r) - 1].emplace(left, right);
  }

 private:
  std::vector<std::map<double, double>> rows_;
};

class Placer {
 public:
  Placer(const ClearDrawn& drawn, const ClearMetrics& m)
      : m_(m),
        step_(m.height + m.gap),
        obstacles_(drawn, m.touch),
        walls_(drawn.walls),
        wallsUp_(drawn.wallsUp) {}

  // The lowest base at which the text can sit on the line: the gap when it
  // is clear there, centred or moved along its span; else just above what is
  // drawn under it centred, at most a text's height higher. None (+inf) when
  // it needs a row.
  double LowestOnLine(const ClearText& t) {
    const double centred = t.middle - t.width / 2;
    if (OnLineAt(t, m_.gap, nullptr, nullptr)) return m_.gap;
    const double highest = m_.gap + m_.height;
    double top = kNone;
    obstacles_.ForEach(
        centred, centred + t.width, m_.gap, highest + m_.height, [&](const Piece& b) {
          double from = 0, to = 0;
          if (Clip(b, false, centred + m_.touch, centred + t.width - m_.touch, from, to)) {
            top = std::max(top, to);
          }
        });
    const double base = std::max(top, m_.gap);
    if (!(base <= highest)) return std::numeric_limits<double>::infinity();
    return base;
  }

  // The line's values share one base; the rows above them rise with it.
  void ShareBase(double base) { lift_ = base - m_.gap; }

  // On the line at the shared base: centred, else along the span, at least
  // the gap from the value placed before it (previous, if any).
  bool OnLineAt(const ClearText& t, double base, const Band* previous, ClearSpot* spot) {
    const double centred = t.middle - t.width / 2;
    const Band band{base, base + m_.height};
    // A text that just fills its span may come out a hair wider in this frame.
    const double last = std::max(t.spanLow, t.spanHigh - t.width);
    double at = 0;
    spots_.Clear();
    BlockDrawn(t.spanLow, last, t.width, band);
    BlockWalls(t.width, band);
    if (previous != nullptr)
      spots_.Block(previous->low - t.width - m_.gap, previous->high + m_.gap);
    if (!spots_.Nearest(t.spanLow, last, centred, at)) return false;
    if (spot != nullptr) {
      *spot = {at - t.middle, base, 0, 0, m_.plainGap && base == m_.gap && at == centred};
    }
    return true;
  }

  // In rows of one side: the texts of that side in order along u. Returns
  // those that no row of the side has room for, kept out by its walls.
  std::vector<size_t> InRows(const std::vector<ClearText>& texts, const std::vector<size_t>& order,
                             std::vector<ClearSpot>& out) {
    Side side{texts, order, {}, LeaderRows(order.size()), {}};
    for (const size_t i : order) side.middles.push_back(texts[i].middle);
    const auto n = static_cast<ptrdiff_t>(order.size());
    // Clusters: a box, which holds its own leader, reaches no further than
    // its width from it. Between two clusters no box of either side reaches
    // a leader of the other, so they are placed each on its own. Those the
    // plain layout draws cleanly keep its places; the others are placed
    // around them.
    std::vector<double> reachLeft(order.size());
    double least = INFINITY;
    for (ptrdiff_t k = n; k-- > 0;) {
      least = std::min(least, side.Text(k).middle - side.Text(k).width);
      reachLeft[static_cast<size_t>(k)] = least;
    }
    std::vector<std::pair<ptrdiff_t, ptrdiff_t>> redo;
    for (ptrdiff_t begin = 0, end = 0; begin < n; begin = end) {
      double reachRight = -INFINITY;
      for (end = begin + 1; end < n; ++end) {
        const ClearText& last = side.Text(end - 1);
        reachRight = std::max(reachRight, last.middle + last.width);
        if (reachRight + m_.rowGap <= side.Text(end).middle &&
            reachLeft[static_cast<size_t>(end)] - m_.rowGap >= last.middle) {
          break;
        }
      }
      if (!KeepPlain(side, begin, end, out)) redo.push_back({begin, end});
    }
    std::vector<size_t> walledOut;
    for (const auto& [begin, end] : redo) {
      // Placed from both ends towards the middle, each box keeps clear of the
      // leaders still to come: its own is never crossed, and a box covers
      // only leaders already placed, in rows below it.
      const ptrdiff_t next = end < n ? end : -1;
      bool fromLeft = true;
      for (ptrdiff_t lo = begin, hi = end - 1; lo <= hi; fromLeft = !fromLeft) {
        const ptrdiff_t t = fromLeft ? lo++ : hi--;
        const ptrdiff_t leftOpen = !fromLeft && lo <= hi ? hi : -1;
        const ptrdiff_t rightOpen = fromLeft && lo <= hi ? lo : next;
        const size_t i = order[static_cast<size_t>(t)];
        if (!InRow(side, static_cast<size_t>(t), leftOpen, rightOpen, out[i]))
          walledOut.push_back(i);
      }
    }
    return walledOut;
  }

 private:
  struct Side {
    const std::vector<ClearText>& texts;
    const std::vector<size_t>& order;
    std::vector<double> middles;  // ascending
    LeaderRows leaders;
    RowBoxes boxes;
    const ClearText& Text(ptrdiff_t k) const { return texts[order[static_cast<size_t>(k)]]; }
    // Texts whose middles lie strictly inside (low, high).
    std::pair<size_t, size_t> Between(double low, double high) const {
      const auto from = std::upper_bound(middles.begin(), middles.end(), low);
      const auto to = std::lower_bound(from, middles.end(), high);
      return {static_cast<size_t>(from - middles.begin()),
              static_cast<size_t>(to - middles.begin())};
    }
  };

  Band BandOf(int32_t r, bool up) const {
    const double near = r * step_ + m_.gap, far = (r + 1) * step_;
    return up ? Band{near + lift_, far + lift_} : Band{-far, -near};
  }
  double LeaderOf(int32_t r, bool up) const { return up ? r * step_ + lift_ : -r * step_; }
  // The first row of a side whose texts begin at least this far from the line.
  int32_t RowClearing(double reach, bool up) const {
    if (!(step_ > 0)) return kMaxRows;
    const double r = std::ceil((reach - m_.gap - (up ? lift_ : 0) - m_.touch) / step_);
    return r < 1 ? 1 : r > kMaxRows ? kMaxRows : static_cast<int32_t>(r);
  }
  // Room kept between a text and a leader not its own, at most half the way
  // to its own leader.
  double Clearance(double leader, double own) const {
    return std::min(m_.rowGap / 2, std::abs(own - leader) / 2);
  }

  // Blocks left ends in [low, high] where a box in the band would overlap
  // something drawn; returns how far from the line the nearest of it ends.
  double BlockDrawn(double low, double high, double width, Band band) {
    double reach = std::numeric_limits<double>::infinity();
    const bool up = band.low >= 0;
    obstacles_.ForEach(low, high + width, band.low, band.high, [&](const Piece& b) {
      double from = 0, to = 0;
      if (!Clip(b, true, band.low + m_.touch, band.high - m_.touch, from, to)) return;
      spots_.Block(from - width + m_.touch, to - m_.touch);
      reach = std::min(reach, up ? b.vHigh : -b.vLow);
    });
    return reach;
  }

  // The lowest row above every placed leader that a box with its left end
  // somewhere in [low, high] covers, for the place where that is least.
  int32_t LowestAboveLeaders(const Side& side, std::pair<size_t, size_t> near, double mu, double tw,
                             double low, double high) {
    // Each leader covers the left ends in (from, to) at its row.
    struct Cover {
      double from, to;
      int32_t row;
    };
    std::vector<Cover> covers;
    for (size_t i = near.first; i < near.second; ++i) {
      const int32_t row = side.leaders.Highest(i, i + 1);
      const double x = side.middles[i], c = Clearance(x, mu);
      if (row > 0) covers.push_back({x - tw - c, x + c, row});
    }
    // The least of the highest covering row is taken at low or where a cover ends.
    std::vector<double> places = {low};
    for (const Cover& c : covers) {
      if (c.to >= low && c.to <= high) places.push_back(c.to);
    }
    std::sort(covers.begin(), covers.end(),
              [](const Cover& a, const Cover& b) { return a.from < b.from; });
    std::sort(places.begin(), places.end());
    // Covers started so far, the highest row first; ended ones drop out lazily.
    std::vector<std::pair<int32_t, double>> active;
    int32_t least = std::numeric_limits<int32_t>::max();
    size_t next = 0;
    for (const double a : places) {
      for (; next < covers.size() && covers[next].from < a; ++next) {
        active.push_back({covers[next].row, covers[next].to});
        std::push_heap(active.begin(), active.end());
      }
      while (!active.empty() && !(active.front().second > a)) {
        std::pop_heap(active.begin(), active.end());
        active.pop_back();
      }
      least = std::min(least, active.empty() ? 0 : active.front().first);
    }
    return least + 1;
  }

  // Keeps the plain layout's places of a cluster when none of its texts
  // overlaps a leader in a higher row or anything drawn: centred on their
  // leaders in the rows it gives them. False (and nothing kept) otherwise.
  bool KeepPlain(Side& side, ptrdiff_t begin, ptrdiff_t end, std::vector<ClearSpot>& out) {
    if (!m_.plainGap) return false;
    for (ptrdiff_t k = begin; k < end; ++k) {
      if (side.Text(k).plainRow < 1) return false;
    }
    for (ptrdiff_t k = begin; k < end; ++k) {
      const ClearText& t = side.Text(k);
      const double a = t.middle - t.width / 2, b = a + t.width;
      // The leaders under the box: a dense cluster fails at its first text.
      for (ptrdiff_t j = k - 1; j >= begin && side.middles[static_cast<size_t>(j)] > a + m_.touch;
           --j) {
        if (side.Text(j).plainRow > t.plainRow) return false;
      }
      for (ptrdiff_t j = k + 1; j < end && side.middles[static_cast<size_t>(j)] < b - m_.touch;
           ++j) {
        if (side.Text(j).plainRow > t.plainRow) return false;
      }
      spots_.Clear();
      BlockDrawn(a, a, t.width, BandOf(t.plainRow, t.up));
      BlockWalls(t.width, BandOf(t.plainRow, t.up));
      double at = 0;
      if (!spots_.Nearest(a, a, a, at)) return false;
    }
    for (ptrdiff_t k = begin; k < end; ++k) {
      const ClearText& t = side.Text(k);
      const int32_t r = t.plainRow;
      const double a = t.middle - t.width / 2;
      side.leaders.Set(static_cast<size_t>(k), r);
      side.boxes.Add(r, a, a + t.width);
      // Rows that rose with the line's values are no longer the plain layout's.
      out[side.order[static_cast<size_t>(k)]] = {-t.width / 2, BandOf(r, t.up).low, r,
                                                 LeaderOf(r, t.up), !(t.up && lift_ > 0)};
    }
    return true;
  }

  // The lowest row with room for text k, given leaders not yet placed at
  // leftOpen and rightOpen (-1: none) that its box must keep clear of. False
  // when the side's walls leave its box no place in any row.
  bool InRow(Side& side, size_t k, ptrdiff_t leftOpen, ptrdiff_t rightOpen, ClearSpot& spot) {
    const ClearText& t = side.Text(static_cast<ptrdiff_t>(k));
    const double mu = t.middle, tw = t.width, G = m_.rowGap;
    double low = mu - tw, high = mu;  // left ends that keep the leader under the box
    if (leftOpen >= 0) {
      const double x = side.middles[static_cast<size_t>(leftOpen)];
      low = std::max(low, x + Clearance(x, mu));
    }
    if (rightOpen >= 0) {
      const double x = side.middles[static_cast<size_t>(rightOpen)];
      high = std::min(high, x - Clearance(x, mu) - tw);
    }
    high = std::max(high, low);
    // Every such box covers the leaders between high and low + tw: it must
    // stand above them.
    const auto covered = side.Between(high, low + tw);
    int32_t r = side.leaders.Highest(covered.first, covered.second) + 1;
    const double want = mu - tw / 2;
    double at = std::clamp(want, low, high);
    // The walls run through every row: rising never gets past them.
    spots_.Clear();
    BlockWalls(tw, BandOf(1, t.up));
    if (!spots_.Nearest(low, high, want, at)) return false;
    const auto near = side.Between(low - G, high + tw + G);
    bool bounded = false;
    for (; r < kMaxRows; ++r) {
      spots_.Clear();
      auto box = [&](double left, double right) { spots_.Block(left - G - tw, right + G); };
      side.boxes.ForEachIn(r, low - G, high + tw + G, box);
      auto leader = [&](size_t i) {
        const double x = side.middles[i], c = Clearance(x, mu);
        spots_.Block(x - tw - c, x + c);
      };
      side.leaders.ForEachAbove(near.first, near.second, r, leader);
      const double reach = BlockDrawn(low, high, tw, BandOf(r, t.up));
      BlockWalls(tw, BandOf(r, t.up));
      if (spots_.Nearest(low, high, want, at)) break;
      if (!bounded) {
        // No row below the leaders every place of the box covers has room.
        bounded = true;
        r = std::max(r, LowestAboveLeaders(side, near, mu, tw, low, high) - 1);
      } else if (r > side.boxes.Used()) {
        // Above every row in use only what is drawn is in the way: skip to
        // the first row clear of the nearest of it.
        r = std::max(r, RowClearing(reach, t.up) - 1);
      }
    }
    r = std::min(r, kMaxRows);
    side.boxes.Add(r, at, at + tw);
    side.leaders.Set(k, r);
    const Band band = BandOf(r, t.up);
    spot = {at - mu, band.low, r, LeaderOf(r, t.up)};
    return true;
  }

  // Blocks left ends where a box in the band would come nearer than the gap
  // to a wall of its side.
  void BlockWalls(double width, Band band) {
    if ((band.low >= 0) != wallsUp_) return;
    for (const double u : walls_) {
      spots_.Block(u - m_.gap - width + m_.touch, u + m_.gap - m_.touch);
    }
  }

  ClearMetrics m_;
  double step_;
  double lift_ = 0;  // of the line's values above the gap, and of the rows above them
  Obstacles obstacles_;
  std::vector<double> walls_;
  bool wallsUp_;
  Spots spots_;
};

bool Finite(const ClearText& t) {
  return std::isfinite(t.middle) && std::isfinite(t.spanLow) && std::isfinite(t.spanHigh) &&
         std::isfinite(t.width);
}

}  // namespace

std::vector<ClearSpot> PlaceClear(const std::vector<ClearText>& texts, const ClearDrawn& drawn,
                                  const ClearMetrics& m) {
  std::vector<ClearSpot> out(texts.size());
  // A chain with a number that is not finite cannot be drawn; it keeps its
  // texts centred on the line.
  if (!(std::isfinite(m.height) && std::isfinite(m.gap) && std::isfinite(m.rowGap) &&
        std::isfinite(m.touch))) {
    return out;
  }
  Placer placer(drawn, m);
  // The values that fit their spans stay on the line at one height: the
  // lowest at which every one of them that can stay there clears its marks.
  std::vector<double> base(texts.size(), std::numeric_limits<double>::infinity());
  double shared = m.gap;
  for (size_t i = 0; i < texts.size(); ++i) {
    const ClearText& t = texts[i];
    out[i] = {-t.width / 2, m.gap, 0, 0};
    if (!Finite(t) || !t.fits) continue;
    base[i] = placer.LowestOnLine(t);
    if (base[i] <= m.height + m.gap) shared = std::max(shared, base[i]);
  }
  placer.ShareBase(shared);
  std::vector<ClearText> sided = texts;
  std::vector<size_t> up, down;
  // Spans follow each other along the line, so the value placed last is the
  // nearest one on that side.
  Band previous;
  bool placedBefore = false;
  for (size_t i = 0; i < texts.size(); ++i) {
    const ClearText& t = texts[i];
    if (!Finite(t)) continue;
    if (base[i] <= shared &&
        placer.OnLineAt(t, shared, placedBefore ? &previous : nullptr, &out[i])) {
      const double left = t.middle + out[i].u;
      previous = {left, left + t.width};
      placedBefore = true;
      continue;
    }
    out[i] = {-t.width / 2, m.gap, 0, 0};
    if (drawn.closed && t.up == drawn.wallsUp) {
      sided[i].up = !t.up;
      sided[i].plainRow = 0;  // not where the plain layout has it
    }
    (sided[i].up ? up : down).push_back(i);
  }
  // The side with walls first: what they keep out goes to the other side,
  // which has none.
  std::vector<size_t>& walled = drawn.wallsUp ? up : down;
  std::vector<size_t>& open = drawn.wallsUp ? down : up;
  for (std::vector<size_t>* side : {&walled, &open}) {
    std::stable_sort(side->begin(), side->end(),
                     [&](size_t a, size_t b) { return sided[a].middle < sided[b].middle; });
    for (const size_t i : placer.InRows(sided, *side, out)) {
      sided[i].up = !sided[i].up;
      sided[i].plainRow = 0;  // no longer where the plain layout has it
      open.push_back(i);
    }
  }
  return out;
}
