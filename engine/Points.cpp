// Collection, sorting and thinning of the measurement points.
#include "Points.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "MyFunc.h"

namespace {

using MyFunc::kTol;

bool Skipped(const TJwwEntAttr& att) { return (att.Attr & 4) != 0; }

double GroupFactor(const TJGdata& JG, const WorkFrame& f, const TJwwEntAttr& att) {
  return f.S / LayerGroupScale(JG, att.LGrp);
}

// The working frame with its turn worked out once for all points of a run;
// To gives exactly what ToWorkFrame gives.
struct Framing {
  explicit Framing(const WorkFrame& f) : work(f), turn(MyFunc::TurnDeg(-f.Jikukaku)) {}
  void To(double x, double y, double& ox, double& oy) const { turn.Apply(ox, oy, x, y, 0, 0); }
  const WorkFrame& work;
  MyFunc::Turn turn;
};

// Takes one entity point, already scaled into the current group, into the frame.
template <class Add>
void AddScaled(Add& add, const Framing& f, double k, double x, double y) {
  double wx = 0, wy = 0;
  f.To(x * k, y * k, wx, wy);
  add(wx, wy);
}

template <class Add>
void AddLineEnds(const DimOptions& o, const Framing& f, double k, const TJwwEntLine& e, Add& add) {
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
void VisitSelectedPoints(const DimOptions& o, const TJGdata& JG, const Framing& f, Add& add) {
  if (o.PickNearEnds || o.PickFarEnds) {
    for (int32_t i = 0; i < JG.EntLineN; ++i) {
      const TJwwEntLine& e = JG.EntLine[static_cast<size_t>(i)];
      if (Skipped(e.att)) continue;
      AddLineEnds(o, f, GroupFactor(JG, f.work, e.att), e, add);
    }
  }
  if (o.PickPoints) {
    for (int32_t i = 0; i < JG.EntPntN; ++i) {
      const TJwwEntPnt& e = JG.EntPnt[static_cast<size_t>(i)];
      if (Skipped(e.att)) continue;
      AddScaled(add, f, GroupFactor(JG, f.work, e.att), e.px, e.py);
    }
    for (int32_t i = 0; i < JG.EntMarkN; ++i) {
      const TJwwEntMark& e = JG.EntMark[static_cast<size_t>(i)];
      if (Skipped(e.att)) continue;
      AddScaled(add, f, GroupFactor(JG, f.work, e.att), e.px, e.py);
    }
  }
  if (o.PickArcCenters) {
    for (int32_t i = 0; i < JG.EntCircN; ++i) {
      const TJwwEntCircle& e = JG.EntCirc[static_cast<size_t>(i)];
      if (Skipped(e.att)) continue;
      AddScaled(add, f, GroupFactor(JG, f.work, e.att), e.cx, e.cy);
    }
  }
  if (o.PickArcCenters || o.PickArcEnds) {
    for (int32_t i = 0; i < JG.EntArcN; ++i) {
      const TJwwEntArc& e = JG.EntArc[static_cast<size_t>(i)];
      if (Skipped(e.att)) continue;
      const double k = GroupFactor(JG, f.work, e.att);
      if (o.PickArcCenters) AddScaled(add, f, k, e.cx, e.cy);
      if (o.PickArcEnds) AddArcEnds(f, k, e, add);
    }
  }
}

// Cells are 2^-28 (about 3.7e-9) wide. Scaling by a power of two is exact, so
// a value within 1e-10 of v (0.027 cells) lies in v's cell, or in the one
// below or above when v is that close to the edge. From 2^30 up neighbouring
// doubles lie further apart than 1e-10, so only equal values can match; from
// 2^34 up, where the cell number would no longer fit, the bit pattern serves.
constexpr double kCellScale = 0x1p28;
constexpr double kReach = 0.03;  // 1e-10 in cells, with room for rounding

struct CellRange {
  int64_t lo = 0, hi = 0;
};

CellRange CellsNear(double v) {
  const double s = v * kCellScale;
  if (!(std::fabs(s) < 0x1p62)) {
    int64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return {bits, bits};
  }
  const double whole = std::floor(s);
  const auto c = static_cast<int64_t>(whole);
  const double frac = s - whole;  // exact
  return {frac <= kReach ? c - 1 : c, 1 - frac <= kReach ? c + 1 : c};
}

int64_t CellOf(double v) {
  const double s = v * kCellScale;
  if (!(std::fabs(s) < 0x1p62)) {
    int64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
  }
  return static_cast<int64_t>(std::floor(s));
}

bool Near(const T1pField& p, double x, double y) {
  return std::abs(p.x - x) <= kTol && std::abs(p.y - y) <= kTol;
}

}  // namespace

double LayerGroupScale(const TJGdata& JG, int32_t group) {
  if (group < 0 || group > 15) return 1;
  const double s = JG.LGrpScale[group];
  if (s == 0 || !std::isfinite(s)) return 1;
  return s;
}

WorkFrame MakeWorkFrame(const TJGdata& JG) {
  WorkFrame f;
  f.S = LayerGroupScale(JG, JG.CurLGrp);
  f.Jikukaku = JG.Jikukaku;
  // Point 1 is used even when it was not given: its stored (0, 0) then applies.
  const TJwwIndPoint& h = JG.IPoints.size() > 1 ? JG.IPoints[1] : TJwwIndPoint{};
  ToWorkFrame(f, h.x, h.y, f.hx, f.hy);
  return f;
}

DimOptions PrepareOptions(const DimOptions& options, double S) {
  DimOptions o = options;
  if (MyFunc::StripSpaces(o.Prefix).empty()) o.Prefix.clear();
  if (MyFunc::StripSpaces(o.Suffix).empty()) o.Suffix.clear();
  o.TextGap = o.TextGap * S;
  o.ExtensionOffset = o.ExtensionOffset * S;
  o.ExtensionOvershoot = o.ExtensionOvershoot * S;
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

PointAdder::PointAdder(PointList& points) : points_(points) {
  slots_.resize(1024);
  for (int32_t i = 0; i < points_.pnn; ++i) Index(i);
}

void PointAdder::Add(double x, double y) {
  // A coordinate that is not finite is never within 1e-10 of anything.
  const bool finite = std::isfinite(x) && std::isfinite(y);
  if (finite && HasEntryNear(x, y)) return;
  ++points_.pnn;
  if (points_.pnn % 100 == 1) points_.pnt.resize(static_cast<size_t>(points_.pnn) + 99);
  points_.pnt[static_cast<size_t>(points_.pnn) - 1] = T1pField{x, y, 1};
  if (finite) Index(points_.pnn - 1);
}

size_t PointAdder::SlotOf(int64_t cx, int64_t cy) const {
  // Cells of whole numbers have many zero low bits; the mix spreads all bits
  // of both cells into the high ones, which pick the slot.
  uint64_t h = static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15u;
  h = (h ^ (h >> 31) ^ static_cast<uint64_t>(cy)) * 0xBF58476D1CE4E5B9u;
  h ^= h >> 29;
  const size_t mask = slots_.size() - 1;
  size_t i = static_cast<size_t>(h * 0x94D049BB133111EBu >> 32) & mask;
  while (slots_[i].last >= 0 && (slots_[i].cx != cx || slots_[i].cy != cy)) i = (i + 1) & mask;
  return i;
}

bool PointAdder::HasEntryNear(double x, double y) const {
  const CellRange cx = CellsNear(x), cy = CellsNear(y);
  for (int64_t i = cx.lo; i <= cx.hi; ++i) {
    for (int64_t j = cy.lo; j <= cy.hi; ++j) {
      for (int32_t e = slots_[SlotOf(i, j)].last; e >= 0; e = older_[static_cast<size_t>(e)]) {
        if (Near(points_.pnt[static_cast<size_t>(e)], x, y)) return true;
      }
    }
  }
  return false;
}

void PointAdder::Index(int32_t entry) {
  const T1pField& p = points_.pnt[static_cast<size_t>(entry)];
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  if (2 * (used_ + 1) > slots_.size()) {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& s : old) {
      if (s.last >= 0) slots_[SlotOf(s.cx, s.cy)] = s;
    }
  }
  if (older_.size() <= static_cast<size_t>(entry)) older_.resize(static_cast<size_t>(entry) + 1);
  Slot& s = slots_[SlotOf(CellOf(p.x), CellOf(p.y))];
  if (s.last < 0) {
    s.cx = CellOf(p.x);
    s.cy = CellOf(p.y);
    ++used_;
  }
  older_[static_cast<size_t>(entry)] = s.last;
  s.last = entry;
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

void ForEachSelectedPoint(const DimOptions& options, const TJGdata& JG, const WorkFrame& f,
                          const std::function<void(double, double)>& add) {
  VisitSelectedPoints(options, JG, Framing(f), add);
}

void CollectSelectedPoints(const DimOptions& o, const TJGdata& JG, const WorkFrame& f,
                           PointList& points) {
  PointAdder adder(points);
  auto add = [&adder](double x, double y) { adder.Add(x, y); };
  VisitSelectedPoints(o, JG, Framing(f), add);
}

void CollectPoints(const DimOptions& options, const TJGdata& JG, const std::u16string& firstArg,
                   const WorkFrame& f, PointList& points) {
  points.pnn = 0;
  points.pnt.clear();
  if (firstArg == u"1") {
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
// steps are taken literally, comparing only the group's own entries.
struct XGroup {
  size_t first = 0;  // members are byX[first .. first + count)
  size_t count = 0;
  bool plain = true;
};

struct Coords {
  double x = 0, y = 0;
};

// Groups of the entries with a number as x; byX is sorted by x on return and
// plain groups are sorted by y within.
std::vector<XGroup> GroupByX(const std::vector<Coords>& c, std::vector<int32_t>& byX) {
  std::sort(byX.begin(), byX.end(), [&](int32_t a, int32_t b) { return c[a].x < c[b].x; });
  std::vector<XGroup> groups;
  for (size_t k = 0; k < byX.size(); ++k) {
    const double x = c[static_cast<size_t>(byX[k])].x;
    const double prev = k > 0 ? c[static_cast<size_t>(byX[k - 1])].x : 0;
    if (k == 0 || !(x == prev || std::abs(x - prev) <= kTol)) groups.push_back({k, 0, true});
    ++groups.back().count;
  }
  for (XGroup& g : groups) {
    if (g.count == 1) continue;
    const auto begin = byX.begin() + static_cast<std::ptrdiff_t>(g.first);
    const auto end = begin + static_cast<std::ptrdiff_t>(g.count);
    const double lo = c[static_cast<size_t>(*begin)].x, hi = c[static_cast<size_t>(end[-1])].x;
    g.plain = std::isfinite(lo) && std::isfinite(hi) && std::abs(hi - lo) <= kTol &&
              std::none_of(begin, end, [&](int32_t e) { return std::isnan(c[e].y); });
    if (!g.plain) continue;
    std::sort(begin, end, [&](int32_t a, int32_t b) { return c[a].y < c[b].y; });
    g.plain = std::adjacent_find(begin, end,
                                 [&](int32_t a, int32_t b) { return !(c[a].y < c[b].y); }) == end;
  }
  return groups;
}

}  // namespace

// The selection sort, step for step: at step i the running minimum always ends
// in the lowest group that still has entries past i (entries with a NaN x are
// never taken and, standing at i, take nothing), so each step only has to know
// that group's next entry. Entries are moved exactly as the sort moves them.
void SortPoints(PointList& points) {
  const size_t n = points.pnn > 0 ? static_cast<size_t>(points.pnn) : 0;
  if (n < 2) return;
  std::vector<Coords> c(n);
  std::vector<int32_t> byX;
  byX.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    c[i] = {points.pnt[i].x, points.pnt[i].y};
    if (!std::isnan(c[i].x)) byX.push_back(static_cast<int32_t>(i));
  }
  const std::vector<XGroup> groups = GroupByX(c, byX);
  std::vector<int32_t> groupOf(n, -1);
  for (size_t g = 0; g < groups.size(); ++g) {
    for (size_t k = 0; k < groups[g].count; ++k) {
      groupOf[static_cast<size_t>(byX[groups[g].first + k])] = static_cast<int32_t>(g);
    }
  }
  std::vector<int32_t> at(n), where(n);  // entry at a position, position of an entry
  for (size_t i = 0; i < n; ++i) at[i] = where[i] = static_cast<int32_t>(i);
  size_t g = 0, taken = 0;    // current group, entries of it placed
  std::vector<int32_t> live;  // a literal group's entries still to place, by position
  bool liveFilled = false;
  for (size_t i = 0; i + 1 < n; ++i) {
    const int32_t front = at[i];
    if (groupOf[static_cast<size_t>(front)] < 0) continue;
    while (taken == groups[g].count) {
      ++g;
      taken = 0;
      liveFilled = false;
    }
    int32_t chosen = 0;
    if (groups[g].plain) {
      chosen = byX[groups[g].first + taken];
    } else {
      if (!liveFilled) {
        const auto begin = byX.begin() + static_cast<std::ptrdiff_t>(groups[g].first);
        live.assign(begin, begin + static_cast<std::ptrdiff_t>(groups[g].count));
        std::sort(live.begin(), live.end(),
                  [&](int32_t a, int32_t b) { return where[a] < where[b]; });
        liveFilled = true;
      }
      size_t best = 0;
      for (size_t k = 1; k < live.size(); ++k) {
        const Coords& b = c[static_cast<size_t>(live[best])];
        const Coords& e = c[static_cast<size_t>(live[k])];
        if (TakesOver(b.x, b.y, e.x, e.y)) best = k;
      }
      chosen = live[best];
      if (front != chosen && groupOf[static_cast<size_t>(front)] == static_cast<int32_t>(g)) {
        // The entry at i (the group's first by position) moves to where the chosen stood.
        live[best] = front;
        live.erase(live.begin());
      } else {
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(best));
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
