// Shapes of a chain and the search for value texts that overlap them: every
// shape becomes convex pieces; a sweep along the texts' own axes keeps the
// pieces it is inside in trees over their ranges across, so that a piece
// meets only those whose ranges overlap its own, and each such pair is
// tested with separating axes. Counting stops at a text's first collision.
#include "Collisions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <numbers>
#include <queue>
#include <utility>

#include "MyFunc.h"

namespace {

ShapePoint P(double x, double y) { return ShapePoint{x, y}; }

}  // namespace

namespace {

MarkerOutline MakeOutline(int32_t code) {
  using Outline = std::vector<ShapePoint>;
  auto circle = [](double r) {
    Outline c;
    for (int i = 0; i <= 24; ++i) {
      const double t = 2 * std::numbers::pi * i / 24;
      c.push_back(P(r * std::cos(t), r * std::sin(t)));
    }
    return c;
  };
  // The room each takes is what the layout reserves for it along and across.
  const double l = kMarkerLength, h = kMarkerHalfWidth, d = kMarkerDiagonal;
  const Outline triangle = {P(0, 0), P(-l, h), P(-l, -h), P(0, 0)};
  const Outline square = {P(-h, -h), P(h, -h), P(h, h), P(-h, h), P(-h, -h)};
  MarkerOutline s;
  switch (code) {
    case 1:
    case 11: s.hollow.push_back(triangle); break;
    case 6: s.filled.push_back(triangle); break;
    case 9: s.lines.push_back({P(-l, h), P(0, 0), P(-l, -h)}); break;
    case 2: s.hollow.push_back(square); break;
    case 5: s.filled.push_back(square); break;
    case 3:
    case 4: s.hollow.push_back(circle(h)); break;
    case 7: s.filled.push_back(circle(h)); break;
    case 8: {
      // From corner to corner of the slash's room.
      Outline wave;
      for (int i = 0; i <= 16; ++i) {
        const double t = -1 + 2.0 * i / 16;
        const double u = 2 * h * t, v = 0.5 * std::sin(std::numbers::pi * t);
        wave.push_back(P((u - v) / std::numbers::sqrt2, (u + v) / std::numbers::sqrt2));
      }
      s.lines.push_back(std::move(wave));
      break;
    }
    case kSlashMarker: s.lines.push_back({P(-d, -d), P(d, d)}); break;
    default:
      s.lines.push_back({P(-0.75, 0), P(0.75, 0)});
      s.lines.push_back({P(0, -0.75), P(0, 0.75)});
      break;
  }
  return s;
}

// The outlines of codes 1..11, and at 0 the cross of every other code.
const MarkerOutline& LocalOutline(int32_t code) {
  static const std::vector<MarkerOutline> outlines = [] {
    std::vector<MarkerOutline> all;
    for (int32_t c = 0; c <= 11; ++c) all.push_back(MakeOutline(c));
    return all;
  }();
  return outlines[code >= 1 && code <= 11 ? static_cast<size_t>(code) : 0];
}

}  // namespace

MarkerOutline OutlineOfMarker(int32_t code) { return LocalOutline(code); }

MarkerOutline PlaceOutline(const MarkerOutline& local, ShapePoint at, double unit,
                           double angleDeg) {
  const MyFunc::Turn turn = MyFunc::TurnDeg(angleDeg);
  auto place = [&](std::vector<std::vector<ShapePoint>> outlines) {
    for (std::vector<ShapePoint>& o : outlines) {
      for (ShapePoint& p : o) {
        double x = 0, y = 0;
        turn.Apply(x, y, p.x * unit, p.y * unit, 0, 0);
        p = P(at.x + x, at.y + y);
      }
    }
    return outlines;
  };
  return {place(local.lines), place(local.hollow), place(local.filled)};
}

void MarkerPieces(const ChainMarker& m, std::vector<ShapePoint>& points,
                  std::vector<uint32_t>& sizes) {
  MarkerPieces(m, MyFunc::TurnDeg(m.angleDeg), points, sizes);
}

void MarkerPieces(const ChainMarker& m, const MyFunc::Turn& turn, std::vector<ShapePoint>& points,
                  std::vector<uint32_t>& sizes) {
  if (m.code == 0) {
    points.push_back(m.at);
    sizes.push_back(1);
    return;
  }
  auto place = [&](const ShapePoint& p) {
    double x = 0, y = 0;
    turn.Apply(x, y, p.x * m.unit, p.y * m.unit, 0, 0);
    return P(m.at.x + x, m.at.y + y);
  };
  const MarkerOutline& local = LocalOutline(m.code);
  for (const std::vector<ShapePoint>& line : local.lines) {
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      points.push_back(place(line[i]));
      points.push_back(place(line[i + 1]));
      sizes.push_back(2);
    }
  }
  for (const auto* group : {&local.hollow, &local.filled}) {
    for (const std::vector<ShapePoint>& o : *group) {
      // A closed outline repeats its first point at the end; the piece needs it once.
      size_t n = o.size();
      if (n >= 2 && o.front().x == o.back().x && o.front().y == o.back().y) --n;
      for (size_t i = 0; i < n; ++i) points.push_back(place(o[i]));
      sizes.push_back(static_cast<uint32_t>(n));
    }
  }
}

namespace {

// A convex piece: one point, a stroke (two points) or a closed outline.
struct Piece {
  CollisionWith kind = CollisionWith::Line;
  int32_t index = 0;
  uint32_t first = 0, count = 0;  // a marker's points in Pieces::points
};

// The range a piece's points take along x and y.
struct Extent {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

ShapePoint Corner(const TextBox& t, double along, double across) {
  return P(t.base.x + along * t.dir.x - across * t.dir.y,
           t.base.y + along * t.dir.y + across * t.dir.x);
}

// A text's box, corner by corner.
void BoxOf(const TextBox& t, ShapePoint* box) {
  box[0] = Corner(t, 0, 0);
  box[1] = Corner(t, t.width, 0);
  box[2] = Corner(t, t.width, t.height);
  box[3] = Corner(t, 0, t.height);
}

// The pieces of a chain's shapes. Only the markers' points are kept: a text's
// box and a line's ends, and every piece's extent, are worked out from the
// shapes when a piece is tested, so that a huge chain's pieces take little
// room beside its shapes.
struct Pieces {
  const ChainShapes* shapes = nullptr;
  std::vector<ShapePoint> points;
  std::vector<Piece> list;

  void Add(CollisionWith kind, int32_t index, const ShapePoint* p, size_t n) {
    Piece piece;
    piece.kind = kind;
    piece.index = index;
    piece.count = static_cast<uint32_t>(n);
    if (kind == CollisionWith::Marker) {
      piece.first = static_cast<uint32_t>(points.size());
      points.insert(points.end(), p, p + n);
    }
    list.push_back(piece);
  }

  Extent ExtentOf(const Piece& piece) const {
    ShapePoint room[4];
    const ShapePoint* p = PointsOf(piece, room);
    Extent e{p[0].x, p[0].x, p[0].y, p[0].y};
    for (uint32_t i = 0; i < piece.count; ++i) {
      e.minX = std::min(e.minX, p[i].x);
      e.maxX = std::max(e.maxX, p[i].x);
      e.minY = std::min(e.minY, p[i].y);
      e.maxY = std::max(e.maxY, p[i].y);
    }
    return e;
  }

  // The piece's points: in room (which holds four) for a text or line.
  const ShapePoint* PointsOf(const Piece& piece, ShapePoint* room) const {
    switch (piece.kind) {
      case CollisionWith::Text: BoxOf(shapes->texts[static_cast<size_t>(piece.index)], room); break;
      case CollisionWith::Line: {
        const ChainLine& l = shapes->lines[static_cast<size_t>(piece.index)];
        room[0] = l.a;
        room[1] = l.b;
        break;
      }
      case CollisionWith::Marker: return &points[piece.first];
    }
    return room;
  }
};

void AddMarker(Pieces& out, int32_t index, const ChainMarker& m, std::vector<ShapePoint>& points,
               std::vector<uint32_t>& sizes) {
  points.clear();
  sizes.clear();
  MarkerPieces(m, points, sizes);
  size_t first = 0;
  for (const uint32_t n : sizes) {
    out.Add(CollisionWith::Marker, index, &points[first], n);
    first += n;
  }
}

// The unit vector of (x, y); false when it has no length or no finite one.
bool UnitAxis(double x, double y, ShapePoint& axis) {
  const double len = std::hypot(x, y);
  if (!(len > 0 && std::isfinite(len))) return false;
  axis = P(x / len, y / len);
  return true;
}

// A value text's axes: along it and across it.
bool TextAxes(const TextBox& t, ShapePoint& along, ShapePoint& across) {
  return UnitAxis(t.dir.x, t.dir.y, along) && UnitAxis(-t.dir.y, t.dir.x, across);
}

// The axes that can separate a piece from another: its edges' normals, and
// for a point or stroke also its direction (a box's sides are both).
void AxesOf(const Piece& piece, const Pieces& all, const ChainShapes& shapes,
            std::vector<ShapePoint>& axes) {
  auto add = [&](double x, double y) {
    ShapePoint axis;
    if (UnitAxis(x, y, axis)) axes.push_back(axis);
  };
  if (piece.kind == CollisionWith::Text) {
    const ShapePoint d = shapes.texts[static_cast<size_t>(piece.index)].dir;
    add(d.x, d.y);
    add(-d.y, d.x);
    return;
  }
  ShapePoint room[4];
  const ShapePoint* p = all.PointsOf(piece, room);
  if (piece.count == 2) {
    add(p[1].x - p[0].x, p[1].y - p[0].y);
    add(p[0].y - p[1].y, p[1].x - p[0].x);
    return;
  }
  for (uint32_t i = 0; i < piece.count && piece.count > 2; ++i) {
    const ShapePoint& a = p[i];
    const ShapePoint& b = p[(i + 1) % piece.count];
    add(a.y - b.y, b.x - a.x);
  }
}

// The range of a piece's points projected on axis; points with no number in
// them drop out.
void Project(const Piece& piece, const Pieces& all, ShapePoint axis, double& lo, double& hi) {
  lo = INFINITY;
  hi = -INFINITY;
  ShapePoint room[4];
  const ShapePoint* points = all.PointsOf(piece, room);
  for (uint32_t i = 0; i < piece.count; ++i) {
    const ShapePoint& p = points[i];
    const double v = p.x * axis.x + p.y * axis.y;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
}

bool Overlap(const Piece& a, const Piece& b, const Pieces& all, const ChainShapes& shapes,
             double tol, std::vector<ShapePoint>& axes) {
  axes.clear();
  AxesOf(a, all, shapes, axes);
  AxesOf(b, all, shapes, axes);
  for (const ShapePoint& axis : axes) {
    double loA = 0, hiA = 0, loB = 0, hiB = 0;
    Project(a, all, axis, loA, hiA);
    Project(b, all, axis, loB, hiB);
    // How far one must move along the axis to part them: a stroke through a
    // box is as deep in it as its distance from the nearer side.
    if (!(std::min(hiA - loB, hiB - loA) > tol)) return false;
  }
  return true;
}

Pieces PiecesOf(const ChainShapes& shapes) {
  Pieces out;
  out.shapes = &shapes;
  // Most markers are a stroke or two, or a point; a circle takes more.
  out.points.reserve(2 * shapes.markers.size());
  out.list.reserve(shapes.texts.size() + shapes.lines.size() + shapes.markers.size());
  // Text i is piece i.
  for (size_t i = 0; i < shapes.texts.size(); ++i) {
    ShapePoint box[4];
    BoxOf(shapes.texts[i], box);
    out.Add(CollisionWith::Text, static_cast<int32_t>(i), box, 4);
  }
  for (size_t i = 0; i < shapes.lines.size(); ++i) {
    const ChainLine& l = shapes.lines[i];
    const ShapePoint ends[2] = {l.a, l.b};
    out.Add(CollisionWith::Line, static_cast<int32_t>(i), ends, 2);
  }
  std::vector<ShapePoint> points;
  std::vector<uint32_t> sizes;
  for (size_t i = 0; i < shapes.markers.size(); ++i) {
    AddMarker(out, static_cast<int32_t>(i), shapes.markers[i], points, sizes);
  }
  return out;
}

// Pieces with no number in them are nowhere; they take no part.
std::vector<uint32_t> LivePieces(const Pieces& all) {
  std::vector<uint32_t> live;
  live.reserve(all.list.size());
  for (uint32_t i = 0; i < all.list.size(); ++i) {
    const Piece& p = all.list[i];
    const Extent e = all.ExtentOf(p);
    if (std::isfinite(e.minX) && std::isfinite(e.maxX) && std::isfinite(e.minY) &&
        std::isfinite(e.maxY)) {
      live.push_back(i);
    }
  }
  return live;
}

}  // namespace

namespace {

// When two pieces, at least one of them a value text's box, collide. Of two
// pieces the earlier is the one whose x range starts first (the lower index
// on a tie); the later must start inside the earlier's x range, deeper than
// the tolerance. Their y ranges must overlap deeper than it, and on every
// axis of either their projections (Overlap). A text never meets itself nor
// its own leader.
class PairRule {
 public:
  // alongX: the live pieces, earlier ones first.
  PairRule(const ChainShapes& shapes, const Pieces& all, const std::vector<uint32_t>& alongX,
           double tol)
      : shapes_(shapes), all_(all), tol_(tol), rank_(all.list.size(), 0) {
    for (uint32_t k = 0; k < alongX.size(); ++k) rank_[alongX[k]] = k;
  }

  bool Collide(uint32_t a, uint32_t b) {
    if (rank_[a] > rank_[b]) std::swap(a, b);
    const Piece& first = all_.list[a];
    const Piece& second = all_.list[b];
    // Of two texts the earlier one is tested as the text.
    const bool firstIsText = first.kind == CollisionWith::Text;
    const Piece& text = firstIsText ? first : second;
    const Piece& other = firstIsText ? second : first;
    if (text.kind != CollisionWith::Text) return false;
    const Extent firstAt = all_.ExtentOf(first), secondAt = all_.ExtentOf(second);
    if (!(firstAt.maxX - secondAt.minX > tol_)) return false;
    const Extent& textAt = firstIsText ? firstAt : secondAt;
    const Extent& otherAt = firstIsText ? secondAt : firstAt;
    if (!(std::min(textAt.maxY - otherAt.minY, otherAt.maxY - textAt.minY) > tol_)) return false;
    if (other.kind == CollisionWith::Text && other.index == text.index) return false;
    if (other.kind == CollisionWith::Line) {
      const ChainLine& l = shapes_.lines[static_cast<size_t>(other.index)];
      if (l.kind == ChainLineKind::Leader && l.text == text.index) return false;
    }
    return Overlap(text, other, all_, shapes_, tol_, axes_);
  }

  const Piece& PieceAt(uint32_t i) const { return all_.list[i]; }

 private:
  const ChainShapes& shapes_;
  const Pieces& all_;
  double tol_;
  std::vector<uint32_t> rank_;
  std::vector<ShapePoint> axes_;
};

// Two axes the pieces are seen along: the world's x and y, where a piece's
// range is its box, or the axes shared by a group of value texts, where its
// range is its projection as Overlap takes it. Along texts' own axes the
// boxes of a turned chain lie as apart as they are drawn; along x and y they
// would all meet.
struct Frame {
  bool world = true;
  ShapePoint u{1, 0}, w{0, 1};
};

// The highest value over each range of leaves; a leaf without one holds -inf.
class ReachTree {
 public:
  explicit ReachTree(size_t n) {
    while (leaves_ < n) leaves_ *= 2;
    high_.assign(2 * leaves_, -INFINITY);
  }
  void Set(size_t leaf, double value) {
    size_t k = leaves_ + leaf;
    const double was = high_[k];
    high_[k] = value;
    if (value >= was) {
      // Raised: up to the first node that holds as much already.
      for (k /= 2; k >= 1 && high_[k] < value; k /= 2) high_[k] = value;
      return;
    }
    // Lowered: up to the first node whose highest stays what it was.
    for (k /= 2; k >= 1; k /= 2) {
      const double high = std::max(high_[2 * k], high_[2 * k + 1]);
      if (high == high_[k]) break;
      high_[k] = high;
    }
  }
  void Clear(size_t leaf) {
    if (high_[leaves_ + leaf] != -INFINITY) Set(leaf, -INFINITY);
  }
  // Calls visit(leaf) for each leaf below end whose value passes (a test
  // that a higher value passes too) until visit returns true; true then.
  template <class Pass, class Visit>
  bool Find(size_t end, const Pass& pass, Visit& visit) const {
    return Find(1, 0, leaves_, end, pass, visit);
  }

 private:
  template <class Pass, class Visit>
  bool Find(size_t node, size_t low, size_t high, size_t end, const Pass& pass,
            Visit& visit) const {
    if (low >= end || !pass(high_[node])) return false;
    if (high - low == 1) return visit(low);
    const size_t middle = (low + high) / 2;
    return Find(2 * node, low, middle, end, pass, visit) ||
           Find(2 * node + 1, middle, high, end, pass, visit);
  }

  size_t leaves_ = 1;
  std::vector<double> high_;
};

constexpr uint32_t kNoSlot = UINT32_MAX;

// A number of a piece or slot with a key to order it by, in 12 bytes: the
// sort of millions of them holds two lists of them at once.
struct KeyedIndex {
  KeyedIndex() = default;
  KeyedIndex(uint64_t key, uint32_t i)
      : low(static_cast<uint32_t>(key)), high(static_cast<uint32_t>(key >> 32)), index(i) {}
  uint32_t Byte(size_t b) const { return ((b < 4 ? low : high) >> (8 * (b % 4))) & 0xFF; }
  uint32_t low = 0, high = 0;
  uint32_t index = 0;
};

// The bits of a finite x turned so that they order as the values do, -0 as 0.
uint64_t OrderKey(double x) {
  if (x == 0) x = 0;
  uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits >> 63 != 0 ? ~bits : bits | (uint64_t{1} << 63);
}

// Sorts by key, items of the same key kept in their order: a radix sort, a
// byte a pass from the lowest, skipping the bytes every key shares. Millions
// of pieces are sorted several times over, which a comparison sort makes
// the slowest part of the search.
void SortByKey(std::vector<KeyedIndex>& items) {
  const size_t n = items.size();
  std::array<std::array<size_t, 256>, 8> counts{};
  for (const KeyedIndex& item : items) {
    for (size_t b = 0; b < 8; ++b) ++counts[b][item.Byte(b)];
  }
  std::vector<KeyedIndex> spare;
  for (size_t b = 0; b < 8; ++b) {
    std::array<size_t, 256>& start = counts[b];
    if (std::find(start.begin(), start.end(), n) != start.end()) continue;
    size_t sum = 0;
    for (size_t& c : start) sum += std::exchange(c, sum);
    if (spare.empty()) spare.resize(n);
    for (const KeyedIndex& item : items) spare[start[item.Byte(b)]++] = item;
    items.swap(spare);
  }
}

// The live pieces swept along u of a frame. A piece is a slot, slots ordered
// by their low w; a tree over the slots holds some of the pieces whose u
// range the sweep is still inside, so that a piece finds those whose w range
// overlaps its own in time proportional to the log of their number.
class FrameSweep {
 public:
  // The pieces of alongX (ordered as PairRule takes them); false when some
  // piece has no finite range in the frame.
  bool Build(const Pieces& all, const std::vector<uint32_t>& alongX, const Frame& frame,
             double tol) {
    tol_ = tol;
    const size_t n = alongX.size();
    auto range = [&](const Piece& p, ShapePoint axis, bool across, double& lo, double& hi) {
      if (frame.world) {
        const Extent e = all.ExtentOf(p);
        lo = across ? e.minY : e.minX;
        hi = across ? e.maxY : e.maxX;
      } else {
        Project(p, all, axis, lo, hi);
      }
    };
    // Slots by low w, pieces of the same low w by number.
    std::vector<uint32_t> slotOf(all.list.size(), kNoSlot);
    for (const uint32_t i : alongX) slotOf[i] = 0;
    {
      std::vector<KeyedIndex> keyed;
      keyed.reserve(n);
      for (uint32_t i = 0; i < all.list.size(); ++i) {
        if (slotOf[i] == kNoSlot) continue;
        double lo = 0, hi = 0;
        range(all.list[i], frame.w, true, lo, hi);
        if (!(std::isfinite(lo) && std::isfinite(hi))) return false;
        keyed.push_back({OrderKey(lo), i});
      }
      SortByKey(keyed);
      piece_.resize(n);
      for (size_t s = 0; s < n; ++s) piece_[s] = keyed[s].index;
    }
    // Along x and y the ranges are the pieces' own boxes, read where they are.
    all_ = &all;
    world_ = frame.world;
    extentSlot_ = SIZE_MAX;
    wLow_.resize(n);
    if (!world_) {
      uLow_.resize(n);
      uHigh_.resize(n);
      wHigh_.resize(n);
    }
    for (uint32_t s = 0; s < n; ++s) {
      const Piece& p = all.list[piece_[s]];
      double uLow = 0, uHigh = 0, wHigh = 0;
      range(p, frame.u, false, uLow, uHigh);
      range(p, frame.w, true, wLow_[s], wHigh);
      if (!(std::isfinite(uLow) && std::isfinite(uHigh))) return false;
      if (!world_) {
        uLow_[s] = uLow;
        uHigh_[s] = uHigh;
        wHigh_[s] = wHigh;
      }
      slotOf[piece_[s]] = s;
    }
    byLow_.resize(n);
    if (frame.world) {
      // Along x the order is PairRule's.
      for (size_t k = 0; k < n; ++k) byLow_[k] = slotOf[alongX[k]];
    } else {
      // By low u, pieces of the same low u by number.
      std::vector<KeyedIndex> keyed;
      keyed.reserve(n);
      for (uint32_t i = 0; i < all.list.size(); ++i) {
        if (slotOf[i] != kNoSlot) keyed.push_back({OrderKey(ULow(slotOf[i])), slotOf[i]});
      }
      SortByKey(keyed);
      for (size_t k = 0; k < n; ++k) byLow_[k] = keyed[k].index;
    }
    return true;
  }

  size_t Size() const { return piece_.size(); }
  uint32_t PieceOf(size_t slot) const { return piece_[slot]; }
  double WHigh(size_t slot) const { return world_ ? WorldExtent(slot).maxY : wHigh_[slot]; }

  // Takes the pieces by their low u: leave(slot) for each piece whose u
  // range the sweep has passed (one that entered), then arrive(slot), then
  // enter(slot) unless its own range is passed already. A piece can meet
  // only pieces that entered before it arrives and have not left.
  template <class Arrive, class Enter, class Leave>
  void Run(Arrive&& arrive, Enter&& enter, Leave&& leave) const {
    // The pieces in, by their high u: the low u only grows as the sweep
    // goes, so a piece whose range it has passed stays passed, and one is
    // passed by its own arrival exactly when its range is no wider than the
    // tolerance.
    using In = std::pair<double, uint32_t>;
    std::priority_queue<In, std::vector<In>, std::greater<In>> in;
    for (const uint32_t s : byLow_) {
      double at = 0, high = 0;
      URange(s, at, high);
      for (; !in.empty() && !(in.top().first - at > tol_); in.pop()) leave(in.top().second);
      arrive(s);
      if (high - at > tol_) {
        in.push({high, s});
        enter(s);
      }
    }
  }

  // Calls visit(slot) for each slot held in tree whose w range overlaps that
  // of slot s deeper than the tolerance, until visit returns true. Those
  // that start low enough are a run of the first slots; of them, those that
  // reach high enough are found by their highest w in the tree.
  template <class Visit>
  bool Near(const ReachTree& tree, size_t s, Visit&& visit) const {
    return tree.Find(
        LowEnough(s), [&](double high) { return high - wLow_[s] > tol_; }, visit);
  }
  // The same for a tree whose leaves are some of the slots, leaf i holding
  // slot slots[i] (ascending), so that the tree is only as big as they are.
  template <class Visit>
  bool Near(const ReachTree& tree, const std::vector<uint32_t>& slots, size_t s,
            Visit&& visit) const {
    const auto end = std::lower_bound(slots.begin(), slots.end(), LowEnough(s));
    auto visitSlot = [&](size_t leaf) { return visit(slots[leaf]); };
    return tree.Find(
        static_cast<size_t>(end - slots.begin()),
        [&](double high) { return high - wLow_[s] > tol_; }, visitSlot);
  }

 private:
  // The slots that start low enough to meet slot s: [0, LowEnough(s)).
  size_t LowEnough(size_t s) const {
    const double top = WHigh(s), tol = tol_;
    return static_cast<size_t>(std::partition_point(wLow_.begin(), wLow_.end(),
                                                    [&](double low) { return top - low > tol; }) -
                               wLow_.begin());
  }

  // A slot's extent is asked for several times as it arrives: the last one
  // is kept.
  Extent WorldExtent(size_t slot) const {
    if (slot != extentSlot_) {
      extent_ = all_->ExtentOf(all_->list[piece_[slot]]);
      extentSlot_ = slot;
    }
    return extent_;
  }
  double ULow(size_t slot) const { return world_ ? WorldExtent(slot).minX : uLow_[slot]; }
  void URange(size_t slot, double& low, double& high) const {
    if (world_) {
      const Extent e = WorldExtent(slot);
      low = e.minX;
      high = e.maxX;
      return;
    }
    low = uLow_[slot];
    high = uHigh_[slot];
  }

  double tol_ = 0;
  const Pieces* all_ = nullptr;
  bool world_ = true;
  mutable size_t extentSlot_ = SIZE_MAX;
  mutable Extent extent_;
  std::vector<uint32_t> piece_;
  std::vector<double> uLow_, uHigh_, wLow_, wHigh_;
  std::vector<uint32_t> byLow_;
};

// At most this many groups of texts along turned axes get a sweep of their
// own; the texts of any further ones are swept along x.
constexpr size_t kMostFrames = 4;

// Calls check(sweep, rule, mine) once per frame, mine(piece) telling the
// texts checked in that frame: every live text in exactly one. A pair of
// pieces that collides is in a frame of its text (of each, for two texts)
// one whose ranges overlap there as the sweep asks.
template <class Check>
void CheckInFrames(const ChainShapes& shapes, double tol, Check&& check) {
  const Pieces all = PiecesOf(shapes);
  std::vector<uint32_t> live = LivePieces(all);
  {
    // By low x, pieces of the same low x by number.
    std::vector<KeyedIndex> keyed(live.size());
    for (size_t k = 0; k < live.size(); ++k)
      keyed[k] = {OrderKey(all.ExtentOf(all.list[live[k]]).minX), live[k]};
    SortByKey(keyed);
    for (size_t k = 0; k < live.size(); ++k) live[k] = keyed[k].index;
  }
  PairRule rule(shapes, all, live, tol);
  // Texts by the axes they share; a text with none, or along x, is swept along x.
  std::map<std::array<double, 4>, std::vector<uint32_t>> groups;
  std::vector<uint32_t> world;
  for (const uint32_t i : live) {
    const Piece& p = all.list[i];
    if (p.kind != CollisionWith::Text) continue;
    ShapePoint u, w;
    if (!TextAxes(shapes.texts[i], u, w) || (u.x == 1 && u.y == 0 && w.x == 0 && w.y == 1)) {
      world.push_back(i);
    } else {
      groups[{u.x, u.y, w.x, w.y}].push_back(i);
    }
  }
  std::vector<std::pair<Frame, std::vector<uint32_t>>> frames;
  for (auto& [axes, texts] : groups) {
    frames.push_back({Frame{false, P(axes[0], axes[1]), P(axes[2], axes[3])}, std::move(texts)});
  }
  std::stable_sort(frames.begin(), frames.end(),
                   [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
  std::vector<uint8_t> isMine(shapes.texts.size(), 0);
  FrameSweep sweep;
  auto run = [&](const std::vector<uint32_t>& texts) {
    for (const uint32_t i : texts) isMine[i] = 1;
    check(sweep, rule, [&](uint32_t piece) { return piece < isMine.size() && isMine[piece] != 0; });
    for (const uint32_t i : texts) isMine[i] = 0;
  };
  for (size_t f = 0; f < frames.size(); ++f) {
    std::vector<uint32_t>& texts = frames[f].second;
    if (f < kMostFrames && sweep.Build(all, live, frames[f].first, tol)) {
      run(texts);
    } else {
      world.insert(world.end(), texts.begin(), texts.end());
    }
  }
  if (!world.empty() && sweep.Build(all, live, Frame{}, tol)) run(world);
}

}  // namespace

void AppendShapes(ChainShapes& to, const ChainShapes& from) {
  const auto offset = static_cast<int32_t>(to.texts.size());
  to.texts.insert(to.texts.end(), from.texts.begin(), from.texts.end());
  for (ChainLine line : from.lines) {
    if (line.text >= 0) line.text += offset;
    to.lines.push_back(line);
  }
  to.markers.insert(to.markers.end(), from.markers.begin(), from.markers.end());
}

std::vector<Collision> FindCollisions(const ChainShapes& shapes) {
  std::vector<Collision> found;
  auto add = [&](const Piece& a, const Piece& b) {
    if (a.kind == CollisionWith::Text && b.kind == CollisionWith::Text) {
      found.push_back(
          {std::min(a.index, b.index), CollisionWith::Text, std::max(a.index, b.index)});
    } else if (a.kind == CollisionWith::Text) {
      found.push_back({a.index, b.kind, b.index});
    } else {
      found.push_back({b.index, a.kind, a.index});
    }
  };
  CheckInFrames(
      shapes, kTouchTolerance * std::fabs(shapes.unit),
      [&](const FrameSweep& sweep, PairRule& rule, const auto& mine) {
        // The frame's texts, and every other piece.
        ReachTree texts(sweep.Size()), rest(sweep.Size());
        sweep.Run(
            [&](size_t s) {
              const uint32_t p = sweep.PieceOf(s);
              auto test = [&](size_t q) {
                const uint32_t o = sweep.PieceOf(q);
                if (rule.Collide(o, p)) add(rule.PieceAt(o), rule.PieceAt(p));
                return false;
              };
              sweep.Near(texts, s, test);
              if (mine(p)) sweep.Near(rest, s, test);
            },
            [&](size_t s) { (mine(sweep.PieceOf(s)) ? texts : rest).Set(s, sweep.WHigh(s)); },
            [&](size_t s) {
              texts.Clear(s);
              rest.Clear(s);
            });
      });
  std::sort(found.begin(), found.end(), [](const Collision& a, const Collision& b) {
    if (a.text != b.text) return a.text < b.text;
    if (a.with != b.with) return a.with < b.with;
    return a.other < b.other;
  });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

int32_t CountCollidingTexts(const ChainShapes& shapes) {
  std::vector<bool> hit(shapes.texts.size(), false);
  auto mark = [&](const Piece& p) {
    if (p.kind == CollisionWith::Text) hit[static_cast<size_t>(p.index)] = true;
  };
  CheckInFrames(shapes, kTouchTolerance * std::fabs(shapes.unit),
                [&](const FrameSweep& sweep, PairRule& rule, const auto& mine) {
                  // The frame's texts not found yet, and every piece. A text found
                  // leaves the first tree, so each is found at most once there.
                  // That tree holds only the frame's texts' slots.
                  std::vector<uint32_t> texts;
                  for (uint32_t s = 0; s < sweep.Size(); ++s) {
                    if (mine(sweep.PieceOf(s))) texts.push_back(s);
                  }
                  // The leaf of a text's slot.
                  auto leafOf = [&](size_t s) {
                    return static_cast<size_t>(std::lower_bound(texts.begin(), texts.end(), s) -
                                               texts.begin());
                  };
                  ReachTree open(texts.size()), any(sweep.Size());
                  sweep.Run(
                      [&](size_t s) {
                        const uint32_t p = sweep.PieceOf(s);
                        sweep.Near(open, texts, s, [&](size_t q) {
                          const uint32_t o = sweep.PieceOf(q);
                          if (rule.Collide(o, p)) {
                            mark(rule.PieceAt(o));
                            mark(rule.PieceAt(p));
                            open.Clear(leafOf(q));
                          }
                          return false;
                        });
                        // A text not found yet needs only one collision with anything.
                        if (!mine(p) || hit[p]) return;
                        sweep.Near(any, s, [&](size_t q) {
                          const uint32_t o = sweep.PieceOf(q);
                          if (!rule.Collide(o, p)) return false;
                          mark(rule.PieceAt(o));
                          mark(rule.PieceAt(p));
                          return true;
                        });
                      },
                      [&](size_t s) {
                        const uint32_t p = sweep.PieceOf(s);
                        any.Set(s, sweep.WHigh(s));
                        if (mine(p) && !hit[p]) open.Set(leafOf(s), sweep.WHigh(s));
                      },
                      [&](size_t s) {
                        if (mine(sweep.PieceOf(s))) open.Clear(leafOf(s));
                        any.Clear(s);
                      });
                });
  return static_cast<int32_t>(std::count(hit.begin(), hit.end(), true));
}

int32_t CountCollidingTexts(const ChainShapes& shapes, const std::vector<Collision>& collisions) {
  std::vector<bool> hit(shapes.texts.size(), false);
  for (const Collision& c : collisions) {
    hit[static_cast<size_t>(c.text)] = true;
    if (c.with == CollisionWith::Text) hit[static_cast<size_t>(c.other)] = true;
  }
  return static_cast<int32_t>(std::count(hit.begin(), hit.end(), true));
}
