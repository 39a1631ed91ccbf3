// Collection, sorting and thinning of the measurement points.
#include "Points.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "MyFunc.h"

namespace {

using MyFunc::kTol;

// Takes one entity point, already scaled into the current group, into the frame.
template <class Add>
void AddScaled(Add& add, const Framing& f, double k, double x, double y) {
  double wx = 0, wy = 0;
  f.To(x * k, y * k, wx, wy);
  add(wx, wy);
}

template <class Add>
void AddLineEnds(const PointOptions& o, const Framing& f, double k, const TJwwEntLine& e,
                 Add& add) {
  double p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  f.To(e.x1 * k, e.y1 * k, p1x, p1y);
  f.To(e.x2 * k, e.y2 * k, p2x, p2y);
  if (std::abs(p1y - p2y) <= kTol) {
    // Along the dimension direction neither end is nearer: both count.
    add(p1x, p1y);
    add(p2x, p2y);
    return;
  }
  const double d1 = std::abs(p1y - f.work.hy);
  const double d2 = std::abs(p2y - f.work.hy);
  const bool firstIsNear = d1 < d2;
  const double nx = firstIsNear ? p1x : p2x, ny = firstIsNear ? p1y : p2y;
  const double fx = firstIsNear ? p2x : p1x, fy = firstIsNear ? p2y : p1y;
  if (o.PickNearEnds) add(nx, ny);
  if (o.PickFarEnds) add(fx, fy);
}

template <class Add>
void AddArcEnds(const Framing& f, double k, const TJwwEntArc& e, Add& add) {
  if (MyFunc::NormDeg(e.sa - e.ea) == 0) return;  // closed: a circle or ellipse
  double x = 0, y = 0;
  MyFunc::EllipsePointDeg(x, y, e.cx, e.cy, e.cr, e.he, e.ka, e.sa);
  AddScaled(add, f, k, x, y);
  MyFunc::EllipsePointDeg(x, y, e.cx, e.cy, e.cr, e.he, e.ka, e.ea);
  AddScaled(add, f, k, x, y);
}

template <class Add>
void VisitSelectedPoints(const PointOptions& o, const TJGdata& JG, const Framing& f, Add& add) {
  if (o.PickNearEnds || o.PickFarEnds) {
    for (int32_t i = 0; i < JG.EntLineN; ++i) {
      const TJwwEntLine& e = JG.EntLine[static_cast<size_t>(i)];
      if (SkippedEntity(e.att)) continue;
      AddLineEnds(o, f, GroupFactor(JG, f.work, e.att), e, add);
    }
  }
  if (o.PickPoints) {
    for (int32_t i = 0; i < JG.EntPntN; ++i) {
      const TJwwEntPnt& e = JG.EntPnt[static_cast<size_t>(i)];
      if (SkippedEntity(e.att)) continue;
      AddScaled(add, f, GroupFactor(JG, f.work, e.att), e.px, e.py);
    }
    for (int32_t i = 0; i < JG.EntMarkN; ++i) {
      const TJwwEntMark& e = JG.EntMark[static_cast<size_t>(i)];
      if (SkippedEntity(e.att)) continue;
      AddScaled(add, f, GroupFactor(JG, f.work, e.att), e.px, e.py);
    }
  }
  if (o.PickArcCenters) {
    for (int32_t i = 0; i < JG.EntCircN; ++i) {
      const TJwwEntCircle& e = JG.EntCirc[static_cast<size_t>(i)];
      if (SkippedEntity(e.att)) continue;
      AddScaled(add, f, GroupFactor(JG, f.work, e.att), e.cx, e.cy);
    }
  }
  if (o.PickArcCenters || o.PickArcEnds) {
    for (int32_t i = 0; i < JG.EntArcN; ++i) {
      const TJwwEntArc& e = JG.EntArc[static_cast<size_t>(i)];
      if (SkippedEntity(e.att)) continue;
      const double k = GroupFactor(JG, f.work, e.att);
      if (o.PickArcCenters) AddScaled(add, f, k, e.cx, e.cy);
      if (o.PickArcEnds) AddArcEnds(f, k, e, add);
    }
  }
}

// Cells are 2^-28 (about 3.7e-9) wide, centred on the multiples of 2^-28 so
// that round coordinates lie well inside theirs. Scaling by a power of two and
// adding the half are exact below 2^22, so a value within 1e-10 of v (0.027
// cells) lies in v's cell, or in the one below or above when v is that close
// to an edge. From 2^21 up neighbouring doubles lie further apart than 1e-10,
// so only equal values can match: from 2^22 up the bit pattern is the cell.
constexpr double kCellScale = 0x1p28;
constexpr double kBitCells = 0x1p22;
constexpr double kReach = 0.03;  // 1e-10 in cells, with room for rounding

struct CellRange {
  int64_t lo = 0, hi = 0;
};

int64_t Bits(double v) {
  int64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

CellRange CellsNear(double v) {
  if (!(std::fabs(v) < kBitCells)) return {Bits(v), Bits(v)};
  const double t = v * kCellScale + 0.5;
  const double whole = std::floor(t);
  const auto c = static_cast<int64_t>(whole);
  const double frac = t - whole;  // exact
  return {frac <= kReach ? c - 1 : c, 1 - frac <= kReach ? c + 1 : c};
}

int64_t CellOf(double v) {
  if (!(std::fabs(v) < kBitCells)) return Bits(v);
  return static_cast<int64_t>(std::floor(v * kCellScale + 0.5));
}

bool Near(const T1pField& p, double x, double y) {
  return std::abs(p.x - x) <= kTol && std::abs(p.y - y) <= kTol;
}

}  // namespace

bool SkippedEntity(const TJwwEntAttr& att) { return (att.Attr & kChainAttr) != 0; }

double GroupFactor(const TJGdata& JG, const WorkFrame& f, const TJwwEntAttr& att) {
  return f.S / LayerGroupScale(JG, att.LGrp);
}

double LayerGroupScale(const TJGdata& JG, int32_t group) {
  if (group < 0 || group > 15) return 1;
  const double s = JG.LGrpScale[group];
  if (s == 0 || !std::isfinite(s)) return 1;
  return s;
}

WorkFrame MakeWorkFrame(const TJGdata& JG, double direction) {
  WorkFrame f;
  f.S = LayerGroupScale(JG, JG.CurLGrp);
  f.Jikukaku = JG.Jikukaku;
  // A huge direction is reduced to one turn before the axis angle, which it
  // would swallow, is added. Not even 0 is added: an axis angle of -0 would
  // come out as +0.
  direction = MyFunc::OneTurnDeg(direction);
  if (direction != 0) f.Jikukaku = JG.Jikukaku + direction;
  // Point 1 is used even when it was not given: its stored (0, 0) then applies.
  const TJwwIndPoint& h = JG.IPoints.size() > 1 ? JG.IPoints[1] : TJwwIndPoint{};
  ToWorkFrame(f, h.x, h.y, f.hx, f.hy);
  return f;
}

DrawingOptions PrepareOptions(const DimOptions& options, double S) {
  DrawingOptions o(options);
  if (MyFunc::StripSpaces(o.Prefix).empty()) o.Prefix.clear();
  if (MyFunc::StripSpaces(o.Suffix).empty()) o.Suffix.clear();
  o.TextGap = o.TextGap * S;
  o.ExtensionOffset = o.ExtensionOffset * S;
  o.ExtensionOvershoot = o.ExtensionOvershoot * S;
  o.OverallGap = o.OverallGap * S;
  o.TierGap = o.TierGap * S;
  o.MinimumSpan = o.MinimumSpan * S;
  return o;
}

void ToWorkFrame(const WorkFrame& f, double x, double y, double& ox, double& oy) {
  MyFunc::RotateDeg(ox, oy, x, y, 0, 0, -f.Jikukaku);
}

void ToDrawing(const WorkFrame& f, double x, double y, double& ox, double& oy) {
  MyFunc::RotateDeg(ox, oy, x, y, 0, 0, f.Jikukaku);
}

void AddPoint(PointList& points, double x, double y) {
  for (int32_t i = 0; i < points.pnn; ++i) {
    if (Near(points.pnt[static_cast<size_t>(i)], x, y)) return;
  }
  ++points.pnn;
  if (points.pnn % 100 == 1) points.pnt.resize(static_cast<size_t>(points.pnn) + 99);
  points.pnt[static_cast<size_t>(points.pnn) - 1] = T1pField{x, y, 1};
}

namespace {

uint64_t CellHash(int64_t cx, int64_t cy) {
  // Cells of whole numbers have many zero low bits; the mix spreads all bits
  // of both cells into the high ones, which pick the slot.
  uint64_t h = static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15u;
  h = (h ^ (h >> 31) ^ static_cast<uint64_t>(cy)) * 0xBF58476D1CE4E5B9u;
  return (h ^ (h >> 29)) * 0x94D049BB133111EBu;
}

uint64_t HashOf(const T1pField& p) { return CellHash(CellOf(p.x), CellOf(p.y)); }

// Points of the list mapped at a time as it grows (a multiple of its steps of 100).
constexpr size_t kMappedStep = 4000;

}  // namespace

PointAdder::PointAdder(PointList& points, size_t expected) : points_(points) {
  Resize(static_cast<size_t>(points_.pnn > 0 ? points_.pnn : 0) + expected);
  for (int32_t i = 0; i < points_.pnn; ++i) Index(i);
}

void PointAdder::Append(double x, double y) {
  ++points_.pnn;
  if (points_.pnn % 100 == 1) {
    const size_t at = static_cast<size_t>(points_.pnn) - 1;
    std::vector<T1pField>& pnt = points_.pnt;
    // The room reserved is only a bound; the next stretch of it is mapped
    // at a time.
    if (at % kMappedStep == 0 && at < pnt.capacity()) {
      MyFunc::MapForFill(pnt.data() + at,
                         std::min(kMappedStep, pnt.capacity() - at) * sizeof(T1pField));
    }
    pnt.resize(at + 100);
  }
  points_.pnt[static_cast<size_t>(points_.pnn) - 1] = T1pField{x, y, 1};
}

void PointAdder::Add(double x, double y) {
  if (unindexed_) Reindex();
  // A coordinate that is not finite is never within 1e-10 of anything.
  const bool finite = std::isfinite(x) && std::isfinite(y);
  if (finite && HasEntryNear(x, y)) return;
  Append(x, y);
  if (finite) Index(points_.pnn - 1);
}

namespace {

// A stable radix sort of items[0, n) by the bits of key(item) from lowBit up
// (a multiple of 8), a byte a pass from the lowest, between items and spare,
// which has room for n; a byte that every key shares takes no pass. items and
// spare are swapped after each pass, so items holds the result.
template <class Items, class Key>
void RadixSort(Items& items, Items& spare, size_t n, int lowBit, Key key) {
  for (int shift = lowBit; shift < 64; shift += 8) {
    std::array<size_t, 257> start{};
    for (size_t i = 0; i < n; ++i) ++start[((key(items[i]) >> shift) & 0xFF) + 1];
    if (std::find(start.begin(), start.end(), n) != start.end()) continue;
    for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    for (size_t i = 0; i < n; ++i) spare[start[(key(items[i]) >> shift) & 0xFF]++] = items[i];
    std::swap(items, spare);
  }
}

// Sorts by the upper 32 bits.
void SortByHigh32(std::vector<uint64_t>& v) {
  const size_t n = v.size();
  auto other = std::make_unique_for_overwrite<uint64_t[]>(n);
  MyFunc::MapForFill(other.get(), n * sizeof(uint64_t));
  uint64_t* items = v.data();
  uint64_t* spare = other.get();
  RadixSort(items, spare, n, 32, [](uint64_t k) { return k; });
  if (items != v.data()) std::copy(items, items + n, v.data());
}

}  // namespace

void PointAdder::AddAll(const std::vector<PointXY>& all) {
  Reserve(all.size());
  const int32_t start = points_.pnn;
  for (const PointXY& p : all) Append(p.x, p.y);
  KeepAppended(start);
}

void PointAdder::Reserve(size_t more) {
  const size_t pnn = static_cast<size_t>(points_.pnn > 0 ? points_.pnn : 0);
  // Room for the list's own steps of 100 too, so that it never moves.
  points_.pnt.reserve(pnn + more + 100);
  MyFunc::ExpectLargeFill(points_.pnt.data(), points_.pnt.capacity() * sizeof(T1pField));
}

void PointAdder::Appended(double x, double y) { Append(x, y); }

// A point is alone when no other point lies in its cell and it is not near
// the edge of its cell. Then no point at all lies within 1e-10 of it: one in
// another cell would be nearer than 1e-10 to the edge between them, and so
// would this one. Cells are told apart by their tags; two cells sharing a tag
// only make their points look less alone. Entries are moved down over the
// ones dropped, in order, so the list is what Add one by one leaves.
void PointAdder::KeepAppended(int32_t start) {
  const int32_t end = points_.pnn;
  std::vector<T1pField>& pnt = points_.pnt;
  // The index covers the entries before start only.
  points_.pnn = start;
  if (unindexed_) Reindex();
  const size_t n = static_cast<size_t>(end - start);
  std::vector<bool> alone(n, false);
  if (used_ == 0 && n < (size_t{1} << 31)) {
    std::vector<uint64_t> cells;  // tag << 32 | point
    cells.reserve(n);
    MyFunc::MapForFill(cells.data(), n * sizeof(uint64_t));
    for (size_t i = 0; i < n; ++i) {
      const T1pField& p = pnt[static_cast<size_t>(start) + i];
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      cells.push_back(CellHash(CellOf(p.x), CellOf(p.y)) >> 32 << 32 | i);
      const CellRange cx = CellsNear(p.x), cy = CellsNear(p.y);
      alone[i] = cx.lo == cx.hi && cy.lo == cy.hi;
    }
    SortByHigh32(cells);
    for (size_t k = 0; k < cells.size();) {
      size_t next = k + 1;
      while (next < cells.size() && cells[next] >> 32 == cells[k] >> 32) ++next;
      if (next - k > 1) {
        for (size_t j = k; j < next; ++j) alone[cells[j] & 0xFFFFFFFFu] = false;
      }
      k = next;
    }
    size_t notAlone = 0;
    for (size_t i = 0; i < n; ++i) notAlone += alone[i] ? 0 : 1;
    Resize(static_cast<size_t>(start) + notAlone);
  }
  int32_t kept = start;
  for (size_t i = 0; i < n; ++i) {
    const T1pField p = pnt[static_cast<size_t>(start) + i];
    // Alone points (and points that are not finite) are never near anything.
    const bool finite = std::isfinite(p.x) && std::isfinite(p.y);
    if (!alone[i] && finite && HasEntryNear(p.x, p.y)) continue;
    pnt[static_cast<size_t>(kept)] = T1pField{p.x, p.y, 1};
    if (alone[i]) {
      unindexed_ = true;
    } else if (finite) {
      Index(kept);
    }
    ++kept;
  }
  points_.pnn = kept;
  // The length the steps of 100 give.
  pnt.resize((static_cast<size_t>(kept) + 99) / 100 * 100);
}

void PointAdder::Resize(size_t entries) {
  bits_ = 10;
  while ((size_t{1} << bits_) < 2 * entries && bits_ < 32) ++bits_;
  slots_.assign(size_t{1} << bits_, Slot{});
  nodes_.reserve(entries);
}

// Puts every entry into the index, after AddAll left some out.
void PointAdder::Reindex() {
  unindexed_ = false;
  Resize(static_cast<size_t>(points_.pnn));
  used_ = 0;
  nodes_.clear();
  for (int32_t i = 0; i < points_.pnn; ++i) Index(i);
}

const PointAdder::Slot& PointAdder::SlotOf(uint64_t hash) const {
  const size_t mask = slots_.size() - 1;
  const auto tag = static_cast<uint32_t>(hash >> 32);
  size_t i = static_cast<size_t>(hash >> (64 - bits_));
  while (slots_[i].last >= 0 && slots_[i].tag != tag) i = (i + 1) & mask;
  return slots_[i];
}

PointAdder::Slot& PointAdder::SlotOf(uint64_t hash) {
  return const_cast<Slot&>(static_cast<const PointAdder&>(*this).SlotOf(hash));
}

bool PointAdder::HasEntryNear(double x, double y) const {
  const CellRange cx = CellsNear(x), cy = CellsNear(y);
  for (int64_t i = cx.lo; i <= cx.hi; ++i) {
    for (int64_t j = cy.lo; j <= cy.hi; ++j) {
      for (int32_t k = SlotOf(CellHash(i, j)).last; k >= 0;
           k = nodes_[static_cast<size_t>(k)].older) {
        if (Near(points_.pnt[static_cast<size_t>(nodes_[static_cast<size_t>(k)].entry)], x, y)) {
          return true;
        }
      }
    }
  }
  return false;
}

void PointAdder::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  ++bits_;
  // The slot is picked by the leading bits of the tag, and a slot's entries
  // share their tag, so its newest entry tells where it goes.
  for (const Slot& s : old) {
    if (s.last < 0) continue;
    const int32_t entry = nodes_[static_cast<size_t>(s.last)].entry;
    SlotOf(HashOf(points_.pnt[static_cast<size_t>(entry)])) = s;
  }
}

void PointAdder::Index(int32_t entry) {
  const T1pField& p = points_.pnt[static_cast<size_t>(entry)];
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  if (2 * (used_ + 1) > slots_.size()) Grow();
  const uint64_t hash = HashOf(p);
  Slot& s = SlotOf(hash);
  if (s.last < 0) {
    s.tag = static_cast<uint32_t>(hash >> 32);
    ++used_;
  }
  nodes_.push_back({entry, s.last});
  s.last = static_cast<int32_t>(nodes_.size() - 1);
}

void CollectIndicatedPoints(const TJGdata& JG, const WorkFrame& f, PointList& points) {
  PointAdder adder(points);
  for (size_t n = 2; n <= 99 && n < JG.IPoints.size(); ++n) {
    const TJwwIndPoint& p = JG.IPoints[n];
    if (!p.flg) break;
    double x = 0, y = 0;
    ToWorkFrame(f, p.x, p.y, x, y);
    adder.Add(x, y);
  }
}

namespace {

// At most how many points range selection picks.
size_t CandidateCount(const PointOptions& o, const TJGdata& JG) {
  const auto n = [](int32_t count) { return count > 0 ? static_cast<size_t>(count) : 0; };
  size_t c = 0;
  if (o.PickNearEnds || o.PickFarEnds) c += 2 * n(JG.EntLineN);
  if (o.PickPoints) c += n(JG.EntPntN) + n(JG.EntMarkN);
  if (o.PickArcCenters) c += n(JG.EntCircN);
  if (o.PickArcCenters || o.PickArcEnds) c += 3 * n(JG.EntArcN);
  return c;
}

}  // namespace

void ForEachSelectedPoint(const PointOptions& options, const TJGdata& JG, const WorkFrame& f,
                          const std::function<void(double, double)>& add) {
  VisitSelectedPoints(options, JG, Framing(f), add);
}

void CollectSelectedPoints(const PointOptions& o, const TJGdata& JG, const WorkFrame& f,
                           PointList& points) {
  PointAdder adder(points);
  adder.Reserve(CandidateCount(o, JG));
  const int32_t start = points.pnn;
  auto add = [&adder](double x, double y) { adder.Appended(x, y); };
  VisitSelectedPoints(o, JG, Framing(f), add);
  adder.KeepAppended(start);
}

bool IsIndicatedPointMode(std::u16string_view firstArg) { return firstArg == u"1"; }

void CollectPoints(const PointOptions& options, const TJGdata& JG, const std::u16string& firstArg,
                   const WorkFrame& f, PointList& points) {
  points.pnn = 0;
  points.pnt.clear();
  if (IsIndicatedPointMode(firstArg)) {
    CollectIndicatedPoints(JG, f, points);
  } else {
    CollectSelectedPoints(options, JG, f, points);
  }
}

namespace {

// The selection sort's step: whether entry (x, y) replaces the running minimum.
bool TakesOver(double bx, double by, double x, double y) {
  return std::abs(bx - x) <= kTol ? by > y : bx > x;
}

// Entries whose x values chain together within 1e-10 (or are equal). Distinct
// groups lie more than 1e-10 apart, so between groups the sort compares x
// alone and a lower group always wins. A group is plain when every pair in it
// is within 1e-10 and its y values are distinct numbers: then y alone orders
// it strictly and its next entry is simply the one with the least y, wherever
// it stands. In any other group (a chain longer than 1e-10, equal or NaN y,
// infinite x) the outcome depends on where the entries stand, so there the
// steps are taken as the sort takes them, comparing only the group's own
// entries (LiteralGroup).
struct XGroup {
  size_t first = 0;  // members are byX[first .. first + count)
  size_t count = 0;
  bool plain = true;
};

struct Coords {
  double x = 0, y = 0;
};

// A coordinate with its entry, sorted on directly for memory order.
struct Keyed {
  double key = 0;
  int32_t entry = 0;
};

// The bit pattern of x turned so that its order is that of the values (-0
// before 0, which the grouping treats alike), and back.
uint64_t OrderedBits(double x) {
  uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits >> 63 != 0 ? ~bits : bits | (uint64_t{1} << 63);
}

double FromOrderedBits(uint64_t key) {
  const uint64_t bits = key >> 63 != 0 ? key & ~(uint64_t{1} << 63) : ~key;
  double x = 0;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// The entries with a number as x, by ascending x: their turned x patterns in
// keys, themselves in entries.
void SortByX(const PointList& points, size_t n, std::vector<uint64_t>& keys,
             std::vector<int32_t>& entries) {
  struct KeyedEntry {
    uint64_t key;
    int32_t entry;
  };
  std::vector<KeyedEntry> sorted;
  sorted.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const double x = points.pnt[i].x;
    if (std::isnan(x)) continue;
    sorted.push_back({OrderedBits(x), static_cast<int32_t>(i)});
  }
  {
    std::vector<KeyedEntry> spare(sorted.size());
    RadixSort(sorted, spare, sorted.size(), 0, [](const KeyedEntry& e) { return e.key; });
  }
  keys.reserve(sorted.size());
  entries.reserve(sorted.size());
  for (const KeyedEntry& e : sorted) {
    keys.push_back(e.key);
    entries.push_back(e.entry);
  }
}

// Groups of the entries with a number as x; order receives their entries by
// x, and within a plain group by y.
std::vector<XGroup> GroupByX(const PointList& points, size_t n, std::vector<int32_t>& order) {
  std::vector<uint64_t> keys;
  SortByX(points, n, keys, order);
  std::vector<XGroup> groups;
  double previous = 0;
  for (size_t k = 0; k < keys.size(); ++k) {
    const double x = FromOrderedBits(keys[k]);
    if (k == 0 || !(x == previous || std::abs(x - previous) <= kTol)) {
      groups.push_back({k, 0, true});
    }
    ++groups.back().count;
    previous = x;
  }
  std::vector<Keyed> byY;
  for (XGroup& g : groups) {
    if (g.count == 1) continue;
    const double lo = FromOrderedBits(keys[g.first]);
    const double hi = FromOrderedBits(keys[g.first + g.count - 1]);
    g.plain = std::isfinite(lo) && std::isfinite(hi) && std::abs(hi - lo) <= kTol;
    byY.clear();
    for (size_t k = g.first; k < g.first + g.count && g.plain; ++k) {
      const double y = points.pnt[static_cast<size_t>(order[k])].y;
      g.plain = !std::isnan(y);
      byY.push_back({y, order[k]});
    }
    if (!g.plain) continue;
    std::sort(byY.begin(), byY.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    for (size_t k = 0; k < g.count; ++k) {
      if (k > 0 && !(byY[k - 1].key < byY[k].key)) g.plain = false;
      order[g.first + k] = byY[k].entry;
    }
  }
  return groups;
}

// With every entry in a plain group each step places the next entry of the
// lowest group, wherever the steps before have moved it: the order is known,
// by x and within a group by y. Tried first, on the coordinates alone moved
// through two buffers of their own (a radix sort on x, then each group by y),
// so that nothing is looked up out of order. False, with the list untouched,
// when an x is NaN or a group is not plain.
bool SortAllPlain(PointList& points, size_t n) {
  struct XY {  // left uninitialised until written
    double x, y;
  };
  auto a = std::make_unique_for_overwrite<XY[]>(n);
  auto b = std::make_unique_for_overwrite<XY[]>(n);
  for (XY* buffer : {a.get(), b.get()}) {
    MyFunc::ExpectLargeFill(buffer, n * sizeof(XY));
    MyFunc::MapForFill(buffer, n * sizeof(XY));
  }
  for (size_t i = 0; i < n; ++i) {
    const T1pField& p = points.pnt[i];
    if (std::isnan(p.x)) return false;
    a[i] = {p.x, p.y};
  }
  RadixSort(a, b, n, 0, [](const XY& p) { return OrderedBits(p.x); });
  b.reset();
  for (size_t first = 0; first < n;) {
    size_t end = first + 1;
    while (end < n && (a[end].x == a[end - 1].x || std::abs(a[end].x - a[end - 1].x) <= kTol)) {
      ++end;
    }
    if (end - first > 1) {
      const double lo = a[first].x, hi = a[end - 1].x;
      if (!std::isfinite(lo) || !std::isfinite(hi) || !(std::abs(hi - lo) <= kTol)) return false;
      for (size_t k = first; k < end; ++k) {
        if (std::isnan(a[k].y)) return false;
      }
      std::sort(a.get() + first, a.get() + end, [](const XY& p, const XY& q) { return p.y < q.y; });
      for (size_t k = first + 1; k < end; ++k) {
        if (!(a[k - 1].y < a[k].y)) return false;
      }
    }
    first = end;
  }
  for (size_t i = 0; i < n; ++i) {
    points.pnt[i].x = a[i].x;
    points.pnt[i].y = a[i].y;
  }
  return true;
}

// Slots of a fixed count, some flagged: the first flagged slot at or after a
// given one in a few word scans (a bit per slot, and above each level a bit
// per word that is not empty).
class FlagSet {
 public:
  static constexpr size_t kNone = SIZE_MAX;
  explicit FlagSet(size_t n) {
    size_t words = n;
    do {
      words = (words + 63) / 64;
      levels_.emplace_back(words, 0);
    } while (words > 1);
  }
  void Set(size_t i, bool on) {
    for (std::vector<uint64_t>& level : levels_) {
      uint64_t& w = level[i / 64];
      const bool wasEmpty = w == 0;
      const uint64_t bit = uint64_t{1} << (i % 64);
      w = on ? w | bit : w & ~bit;
      if (wasEmpty == (w == 0)) return;  // the levels above stay as they are
      on = w != 0;
      i /= 64;
    }
  }
  size_t Next(size_t i) const {
    size_t level = 0;
    for (;; ++level, i = i / 64 + 1) {
      if (level == levels_.size() || i / 64 >= levels_[level].size()) return kNone;
      const uint64_t w = levels_[level][i / 64] & (~uint64_t{0} << (i % 64));
      if (w != 0) {
        i = i / 64 * 64 + static_cast<size_t>(std::countr_zero(w));
        break;
      }
    }
    while (level > 0) {
      --level;
      i = i * 64 + static_cast<size_t>(std::countr_zero(levels_[level][i]));
    }
    return i;
  }

 private:
  std::vector<std::vector<uint64_t>> levels_;
};

// The least x and the least y (a NaN y counts as +infinity, which takes over
// from nothing either) of the entries under a node; an empty slot is all
// +infinity and never takes over.
struct Least {
  double x = std::numeric_limits<double>::infinity();
  double y = std::numeric_limits<double>::infinity();
};

// Whether some entry under a node with these least values may take over from
// (bx, by); on a single entry exactly TakesOver. An entry takes over when
// bx - x (rounded) exceeds 1e-10, or when |bx - x| <= 1e-10 and y < by.
// Rounding keeps the order of differences, so the least x gives the largest
// bx - x, which decides the first case for the whole node, and the least
// x - bx, a bound the second case needs; the least y bounds the rest.
bool MayTakeOver(const Least& l, double bx, double by) {
  return bx - l.x > kTol || (l.y < by && l.x - bx <= kTol);
}

// The least values over slots, for the first slot from a given one whose
// entry takes over from a point. A node is entered only when MayTakeOver
// holds for it, and that holds for every node above an entry that takes over.
class SlotTree {
 public:
  explicit SlotTree(size_t n) {
    while (size_ < n) size_ *= 2;
    nodes_.assign(2 * size_, Least{});
  }
  void Set(size_t s, double x, double y) {
    size_t i = size_ + s;
    nodes_[i] = {x, std::isnan(y) ? std::numeric_limits<double>::infinity() : y};
    for (i /= 2; i > 0; i /= 2) {
      const Least& a = nodes_[2 * i];
      const Least& b = nodes_[2 * i + 1];
      nodes_[i] = {std::min(a.x, b.x), std::min(a.y, b.y)};
    }
  }
  void Clear(size_t s) {
    const double inf = std::numeric_limits<double>::infinity();
    Set(s, inf, inf);
  }
  // The first slot from `from` on whose entry takes over from (bx, by); kNone
  // for none, kGaveUp when more than `budget` nodes would have to be looked at.
  static constexpr size_t kGaveUp = SIZE_MAX - 1;
  size_t FirstTaker(size_t from, double bx, double by, size_t& budget) const {
    return Find(1, 0, size_, from, bx, by, budget);
  }

 private:
  size_t Find(size_t node, size_t lo, size_t hi, size_t from, double bx, double by,
              size_t& budget) const {
    if (hi <= from || !MayTakeOver(nodes_[node], bx, by)) return FlagSet::kNone;
    if (budget == 0) return kGaveUp;
    --budget;
    if (hi - lo == 1) return lo;
    const size_t mid = lo + (hi - lo) / 2;
    const size_t left = Find(2 * node, lo, mid, from, bx, by, budget);
    return left != FlagSet::kNone ? left : Find(2 * node + 1, mid, hi, from, bx, by, budget);
  }
  size_t size_ = 1;
  std::vector<Least> nodes_;
};

// The steps of a group that is not plain, taken as the selection sort takes
// them but without looking at every entry. The group's entries stand in
// slots, in the order of their positions; a slot only ever loses its entry
// or receives the one from the front. A step's running minimum enters the
// group at its first slot and then runs through the slots in order, taken
// over by an entry exactly when TakesOver says so. Where each entry takes
// over from the one in the slot before it (a link), the minimum, once on the
// first of them, runs to the last: the flagged slots are those whose link
// does not hold (and the last slot). So a step follows links to the first
// flagged slot q, where the minimum is q's entry; asks the tree for the first
// later slot whose entry takes over from it; and goes on from there, or ends
// at q when there is none. Every entry between is one the literal scan looks
// at and passes over, so the step ends where the literal scan ends.
class LiteralGroup {
 public:
  // entries: the group's entries in the order of their positions.
  LiteralGroup(const std::vector<Coords>& c, std::vector<int32_t> entries)
      : c_(c),
        entry_(std::move(entries)),
        next_(entry_.size()),
        prev_(entry_.size()),
        broken_(entry_.size()),
        tree_(entry_.size()) {
    const size_t m = entry_.size();
    for (size_t s = 0; s < m; ++s) {
      next_[s] = s + 1 < m ? s + 1 : FlagSet::kNone;
      prev_[s] = s > 0 ? s - 1 : FlagSet::kNone;
      tree_.Set(s, At(s).x, At(s).y);
    }
    for (size_t s = 0; s < m; ++s) Relink(s);
  }
  // The slot the running minimum of the step ends on.
  size_t Choose() {
    if (plainSteps_ > 0) {
      --plainSteps_;
      return Scan();
    }
    const size_t budget = live_ + 64;
    size_t left = budget;
    const size_t found = Follow(left);
    // Far more nodes than the few jumps of a well served step take.
    if (budget - left > slowSteps_) slow_ = true;
    if (found != SlotTree::kGaveUp) {
      backOff_ = std::max<size_t>(1, backOff_ / 2);
      return found;
    }
    // The minimum changes too often for the links and the tree to save
    // anything: scan plainly for a while, longer each time this happens.
    plainSteps_ = backOff_;
    backOff_ = std::min<size_t>(2 * backOff_, size_t{1} << 20);
    return Scan();
  }
  int32_t Entry(size_t slot) const { return entry_[slot]; }
  // Whether a step has looked at far more tree nodes than a few jumps take.
  bool Slow() const { return slow_; }
  // The entries still to place, in the order of their slots.
  std::vector<int32_t> Live() const {
    std::vector<int32_t> v;
    for (size_t s = first_; s != FlagSet::kNone; s = next_[s]) v.push_back(entry_[s]);
    return v;
  }
  // The step placed the entry of `slot`. When the entry at the front was the
  // group's (in its first slot), it moved into `slot`; otherwise `slot` now
  // holds an entry of another group.
  void Placed(size_t slot, bool frontInGroup) {
    if (!frontInGroup) {
      Remove(slot);
      return;
    }
    const size_t front = first_;
    if (slot == front) {
      Remove(front);
      return;
    }
    entry_[slot] = entry_[front];
    tree_.Set(slot, At(slot).x, At(slot).y);
    Remove(front);
    // The chosen entry's link never held (else the minimum would have gone
    // on); the front's may, which lets later steps follow it.
    Relink(slot);
    if (prev_[slot] != FlagSet::kNone) Relink(prev_[slot]);
  }

 private:
  const Coords& At(size_t s) const { return c_[static_cast<size_t>(entry_[s])]; }
  // Along the links and through the tree, looking at no more tree nodes than
  // the budget, which it lowers by those it looked at; kGaveUp when that is
  // not enough.
  size_t Follow(size_t& budget) const {
    size_t p = first_;
    for (;;) {
      const size_t q = broken_.Next(p);  // the last slot is always flagged
      const size_t t = tree_.FirstTaker(q + 1, At(q).x, At(q).y, budget);
      if (t == FlagSet::kNone) return q;
      if (t == SlotTree::kGaveUp) return t;
      p = t;
    }
  }
  // The literal scan over the slots that hold an entry.
  size_t Scan() const {
    size_t best = first_;
    for (size_t s = next_[first_]; s != FlagSet::kNone; s = next_[s]) {
      if (TakesOver(At(best).x, At(best).y, At(s).x, At(s).y)) best = s;
    }
    return best;
  }
  void Relink(size_t s) {
    const size_t n = next_[s];
    broken_.Set(s, n == FlagSet::kNone || !TakesOver(At(s).x, At(s).y, At(n).x, At(n).y));
  }
  void Remove(size_t s) {
    const size_t p = prev_[s], n = next_[s];
    if (p != FlagSet::kNone) {
      next_[p] = n;
    } else {
      first_ = n;
    }
    if (n != FlagSet::kNone) prev_[n] = p;
    --live_;
    broken_.Set(s, false);
    tree_.Clear(s);
    if (p != FlagSet::kNone) Relink(p);
  }

  const std::vector<Coords>& c_;
  std::vector<int32_t> entry_;
  std::vector<size_t> next_, prev_;  // neighbouring slots that still hold an entry
  size_t first_ = 0;
  size_t live_ = entry_.size();  // slots that hold an entry
  size_t plainSteps_ = 0, backOff_ = 1;
  bool slow_ = false;
  size_t slowSteps_ = 4096 + 16 * std::bit_width(live_) * std::bit_width(live_);
  FlagSet broken_;
  SlotTree tree_;
};

// A group whose y values are distinct numbers and whose x values, finite,
// never fall as y falls (the near ends of a vertical run of upright lines,
// say). Rank the entries by falling y, so that x never falls with the rank.
// For two entries whose x lie within 1e-10 (near), the one of higher rank has
// the lower y and takes over; for two that are not near, x decides, and the
// lower x has the lower rank. So whether one entry takes over from another is
// a question of their ranks alone: s takes over from r exactly when s > r and
// near, or s < r and not near. The entries near r are the ranks lo[r]..hi[r]
// (rounding keeps the order of differences).
//
// Scanning one entry s turns a running minimum of rank r into s when s takes
// over from r, and leaves it otherwise: as a map of ranks, constant s on
// lo[s]..s and above hi[s], the identity elsewhere. Scanning slots one after
// another composes their maps, and a composition of maps that are constant or
// the identity on each of a few stretches of ranks is again such a map. A tree
// over the slots keeps each node's composed map; a step evaluates the maps of
// the nodes that cover the slots after the first, in order, starting from the
// first slot's rank: exactly the literal scan. A slot that changes rebuilds
// the maps above it.
class RankGroup {
 public:
  // Empty when the group is not of this kind. entries: in slot order.
  static std::optional<RankGroup> Make(const std::vector<Coords>& c,
                                       const std::vector<int32_t>& entries,
                                       const ChainLimits& limits) {
    const size_t m = entries.size();
    const auto at = [&](int32_t slot) -> const Coords& {
      return c[static_cast<size_t>(entries[static_cast<size_t>(slot)])];
    };
    std::vector<int32_t> slotOf(m);  // by rank
    for (size_t s = 0; s < m; ++s) {
      const Coords& p = at(static_cast<int32_t>(s));
      if (std::isnan(p.y) || !std::isfinite(p.x)) return std::nullopt;
      slotOf[s] = static_cast<int32_t>(s);
    }
    std::sort(slotOf.begin(), slotOf.end(),
              [&](int32_t a, int32_t b) { return at(a).y > at(b).y; });
    RankGroup g;
    g.x_.resize(m);
    for (size_t r = 0; r < m; ++r) {
      const Coords& p = at(slotOf[r]);
      g.x_[r] = p.x;
      if (r > 0 && !(at(slotOf[r - 1]).y > p.y && g.x_[r - 1] <= p.x)) return std::nullopt;
    }
    g.budget_ = limits.piecesPerEntry * m + limits.extraPieces;
    if (!g.Build(entries, std::move(slotOf))) return std::nullopt;
    return g;
  }

  size_t Choose() const {
    int32_t r = rankAt_[first_];
    // The nodes covering first_ + 1 .. end, left to right.
    size_t l = first_ + 1 + size_, h = 2 * size_;
    std::vector<size_t>& right = scratch_;
    right.clear();
    while (l < h) {
      if (l & 1) r = Eval(maps_[l++], r);
      if (h & 1) right.push_back(--h);
      l /= 2;
      h /= 2;
    }
    for (size_t k = right.size(); k-- > 0;) r = Eval(maps_[right[k]], r);
    return static_cast<size_t>(slotOf_[static_cast<size_t>(r)]);
  }
  int32_t Entry(size_t slot) const { return entryOfRank_[static_cast<size_t>(rankAt_[slot])]; }
  // Whether the maps have grown past a few pieces per entry: in some orders
  // they do, and then the steps are better taken as LiteralGroup takes them.
  bool Overgrown() const { return pieces_ > budget_; }
  std::vector<int32_t> Live() const {
    std::vector<int32_t> v;
    for (size_t s = first_; s < rankAt_.size(); ++s) {
      if (rankAt_[s] >= 0) v.push_back(Entry(s));
    }
    return v;
  }
  // As LiteralGroup::Placed.
  void Placed(size_t slot, bool frontInGroup) {
    if (frontInGroup && slot != first_) {
      rankAt_[slot] = rankAt_[first_];
      slotOf_[static_cast<size_t>(rankAt_[slot])] = static_cast<int32_t>(slot);
      SetLeaf(slot);
    } else if (slot != first_) {
      rankAt_[slot] = -1;
      SetLeaf(slot);
    }
    // The first slot is never scanned again: its map may stay as it is.
    if (frontInGroup || slot == first_) {
      rankAt_[first_] = -1;
      while (first_ + 1 < rankAt_.size() && rankAt_[first_] < 0) ++first_;
    }
  }

 private:
  struct Piece {
    int32_t start;  // first rank of the stretch
    int32_t value;  // the rank it maps to; -1: the identity
    bool operator==(const Piece&) const = default;
  };
  using Map = std::vector<Piece>;

  static int32_t Eval(const Map& m, int32_t r) {
    const auto it = std::upper_bound(m.begin(), m.end(), r,
                                     [](int32_t v, const Piece& p) { return v < p.start; });
    const int32_t v = std::prev(it)->value;
    return v < 0 ? r : v;
  }
  static void Append(Map& m, int32_t start, int32_t value) {
    if (!m.empty() && m.back().value == value) return;
    if (!m.empty() && m.back().start == start) {
      m.back().value = value;
      if (m.size() > 1 && m[m.size() - 2].value == value) m.pop_back();
      return;
    }
    m.push_back({start, value});
  }
  // first, then second.
  static void Compose(const Map& first, const Map& second, Map& out) {
    out.clear();
    size_t j = 0;
    for (size_t i = 0; i < first.size(); ++i) {
      const int32_t a = first[i].start;
      const int32_t b = i + 1 < first.size() ? first[i + 1].start : INT32_MAX;
      if (first[i].value >= 0) {
        Append(out, a, Eval(second, first[i].value));
        continue;
      }
      while (j + 1 < second.size() && second[j + 1].start <= a) ++j;
      Append(out, a, second[j].value);
      for (size_t k = j + 1; k < second.size() && second[k].start < b; ++k) {
        Append(out, second[k].start, second[k].value);
      }
    }
  }
  void LeafMap(size_t slot, Map& m) const {
    m.clear();
    const int32_t s = slot < rankAt_.size() ? rankAt_[slot] : -1;
    m.push_back({0, -1});
    if (s < 0) return;
    const auto u = static_cast<size_t>(s);
    Append(m, lo_[u], s);
    if (s + 1 <= hi_[u]) Append(m, s + 1, -1);
    if (hi_[u] + 1 < static_cast<int32_t>(x_.size())) Append(m, hi_[u] + 1, s);
  }
  // Rebuilds the maps above a slot, up to the first that comes out as it was
  // or that covers the first slot (which no later step scans from).
  void SetLeaf(size_t slot) {
    size_t i = size_ + slot;
    LeafMap(slot, maps_[i]);
    for (size_t span = 2; i > 1; span *= 2) {
      i /= 2;
      if (i * span - size_ <= first_) return;
      Compose(maps_[2 * i], maps_[2 * i + 1], scratchMap_);
      if (scratchMap_ == maps_[i]) return;
      pieces_ += scratchMap_.size();
      pieces_ -= maps_[i].size();
      maps_[i].swap(scratchMap_);
    }
  }
  // False when the maps grow past the budget already.
  bool Build(const std::vector<int32_t>& entries, std::vector<int32_t> slotOf) {
    const size_t m = entries.size();
    const auto near = [&](size_t a, size_t b) { return std::abs(x_[a] - x_[b]) <= kTol; };
    lo_.resize(m);
    hi_.resize(m);
    for (size_t r = 0, a = 0, b = 0; r < m; ++r) {
      while (!near(a, r)) ++a;
      b = std::max(b, r);
      while (b + 1 < m && near(b + 1, r)) ++b;
      lo_[r] = static_cast<int32_t>(a);
      hi_[r] = static_cast<int32_t>(b);
    }
    slotOf_ = std::move(slotOf);
    entryOfRank_.resize(m);
    rankAt_.resize(m);
    for (size_t r = 0; r < m; ++r) {
      const auto s = static_cast<size_t>(slotOf_[r]);
      entryOfRank_[r] = entries[s];
      rankAt_[s] = static_cast<int32_t>(r);
    }
    while (size_ < m) size_ *= 2;
    maps_.resize(2 * size_);
    for (size_t s = 0; s < size_; ++s) LeafMap(s, maps_[size_ + s]);
    pieces_ = 0;
    for (size_t s = 0; s < size_; ++s) pieces_ += maps_[size_ + s].size();
    for (size_t i = size_ - 1; i > 0; --i) {
      Compose(maps_[2 * i], maps_[2 * i + 1], maps_[i]);
      pieces_ += maps_[i].size();
      if (Overgrown()) return false;
    }
    return true;
  }

  std::vector<double> x_;         // by rank
  std::vector<int32_t> lo_, hi_;  // the ranks near each rank
  std::vector<int32_t> entryOfRank_;
  std::vector<int32_t> rankAt_;  // by slot; -1: empty
  std::vector<int32_t> slotOf_;  // by rank
  size_t first_ = 0;
  size_t size_ = 1;
  std::vector<Map> maps_;
  mutable std::vector<size_t> scratch_;
  Map scratchMap_;
  size_t pieces_ = 0, budget_ = 0;  // pieces in all maps, and how many may be
};

}  // namespace

// The selection sort, step for step: at step i the running minimum always ends
// in the lowest group that still has entries past i (entries with a NaN x are
// never taken and, standing at i, take nothing), so each step only has to know
// that group's next entry. Entries are moved exactly as the sort moves them.
void SortPoints(PointList& points) { SortPoints(points, ChainLimits{}); }

void SortPoints(PointList& points, const ChainLimits& limits) {
  const size_t n = points.pnn > 0 ? static_cast<size_t>(points.pnn) : 0;
  if (n < 2) return;
  if (SortAllPlain(points, n)) return;
  std::vector<int32_t> byX;
  const std::vector<XGroup> groups = GroupByX(points, n, byX);
  std::vector<Coords> c(n);
  for (size_t i = 0; i < n; ++i) c[i] = {points.pnt[i].x, points.pnt[i].y};
  std::vector<int32_t> groupOf(n, -1);
  for (size_t g = 0; g < groups.size(); ++g) {
    for (size_t k = 0; k < groups[g].count; ++k) {
      groupOf[static_cast<size_t>(byX[groups[g].first + k])] = static_cast<int32_t>(g);
    }
  }
  std::vector<int32_t> at(n), where(n);  // entry at a position, position of an entry
  for (size_t i = 0; i < n; ++i) at[i] = where[i] = static_cast<int32_t>(i);
  size_t g = 0, taken = 0;              // current group, entries of it placed
  std::optional<LiteralGroup> literal;  // the current group, when it is not plain
  std::optional<RankGroup> ranked;      // or so
  bool mayRank = false;
  for (size_t i = 0; i + 1 < n; ++i) {
    const int32_t front = at[i];
    if (groupOf[static_cast<size_t>(front)] < 0) continue;
    while (taken == groups[g].count) {
      ++g;
      taken = 0;
      ranked.reset();
      literal.reset();
    }
    int32_t chosen = 0;
    const bool frontInGroup = groupOf[static_cast<size_t>(front)] == static_cast<int32_t>(g);
    if (groups[g].plain) {
      chosen = byX[groups[g].first + taken];
    } else {
      if (taken == 0) {
        const auto begin = byX.begin() + static_cast<std::ptrdiff_t>(groups[g].first);
        std::vector<int32_t> live(begin, begin + static_cast<std::ptrdiff_t>(groups[g].count));
        std::sort(live.begin(), live.end(),
                  [&](int32_t a, int32_t b) { return where[a] < where[b]; });
        literal.emplace(c, std::move(live));
        mayRank = true;
      }
      // A group the links and the tree do not serve goes over to maps of
      // ranks when it can, and back, for good, when those grow too large.
      if (literal && mayRank && literal->Slow()) {
        mayRank = false;
        ranked = RankGroup::Make(c, literal->Live(), limits);
        if (ranked) literal.reset();
      }
      if (ranked && ranked->Overgrown()) {
        literal.emplace(c, ranked->Live());
        ranked.reset();
      }
      if (ranked) {
        const size_t slot = ranked->Choose();
        chosen = ranked->Entry(slot);
        ranked->Placed(slot, frontInGroup);
      } else {
        const size_t slot = literal->Choose();
        chosen = literal->Entry(slot);
        literal->Placed(slot, frontInGroup);
      }
    }
    ++taken;
    if (chosen != front) {
      const size_t p = static_cast<size_t>(where[static_cast<size_t>(chosen)]);
      std::swap(at[i], at[p]);
      where[static_cast<size_t>(at[i])] = static_cast<int32_t>(i);
      where[static_cast<size_t>(at[p])] = static_cast<int32_t>(p);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    points.pnt[i].x = c[static_cast<size_t>(at[i])].x;
    points.pnt[i].y = c[static_cast<size_t>(at[i])].y;
  }
}

void KeepOnePointPerPosition(PointList& points, double hy) {
  int32_t i = 0;
  while (i < points.pnn) {
    const double x0 = points.pnt[static_cast<size_t>(i)].x;
    int32_t end = i + 1;
    while (end < points.pnn && std::abs(points.pnt[static_cast<size_t>(end)].x - x0) <= kTol) {
      ++end;
    }
    int32_t best = i;
    double bestDist = std::abs(points.pnt[static_cast<size_t>(i)].y - hy);
    for (int32_t j = i; j < end; ++j) {
      T1pField& p = points.pnt[static_cast<size_t>(j)];
      p.mode = 0;
      const double d = std::abs(p.y - hy);
      if (d < bestDist) {
        bestDist = d;
        best = j;
      }
    }
    points.pnt[static_cast<size_t>(best)].mode = 1;
    i = end;
  }
}

int32_t CountMeasured(const PointList& points) {
  int32_t n = 0;
  for (int32_t i = 0; i < points.pnn; ++i) {
    if (points.pnt[static_cast<size_t>(i)].mode != 0) ++n;
  }
  return n;
}
