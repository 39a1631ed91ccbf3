// Collection, sorting and thinning of the measurement points.
#include "Points.h"

#include <cmath>
#include <cstddef>

#include "MyFunc.h"

namespace {

using MyFunc::kTol;

// Takes one entity point, already scaled into the current group, into the frame.
void AddScaled(PointList& points, const WorkFrame& f, double k, double x, double y) {
  double wx = 0, wy = 0;
  ToWorkFrame(f, x * k, y * k, wx, wy);
  AddPoint(points, wx, wy);
}

bool Skipped(const TJwwEntAttr& att) { return (att.Attr & 4) != 0; }

double GroupFactor(const TJGdata& JG, const WorkFrame& f, const TJwwEntAttr& att) {
  return f.S / LayerGroupScale(JG, att.LGrp);
}

void AddLineEnds(const DimOptions& o, const WorkFrame& f, double k, const TJwwEntLine& e,
                 PointList& points) {
  double p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  ToWorkFrame(f, e.x1 * k, e.y1 * k, p1x, p1y);
  ToWorkFrame(f, e.x2 * k, e.y2 * k, p2x, p2y);
  if (std::abs(p1y - p2y) <= kTol) {
    // Along the dimension direction neither end is nearer: both count.
    AddPoint(points, p1x, p1y);
    AddPoint(points, p2x, p2y);
    return;
  }
  const double d1 = std::abs(p1y - f.hy);
  const double d2 = std::abs(p2y - f.hy);
  const bool firstIsNear = d1 < d2;
  const double nx = firstIsNear ? p1x : p2x, ny = firstIsNear ? p1y : p2y;
  const double fx = firstIsNear ? p2x : p1x, fy = firstIsNear ? p2y : p1y;
  if (o.PickNearEnds) AddPoint(points, nx, ny);
  if (o.PickFarEnds) AddPoint(points, fx, fy);
}

void AddArcEnds(const WorkFrame& f, double k, const TJwwEntArc& e, PointList& points) {
  if (MyFunc::NormDeg(e.sa - e.ea) == 0) return;  // closed: a circle or ellipse
  double x = 0, y = 0;
  MyFunc::EllipsePointDeg(x, y, e.cx, e.cy, e.cr, e.he, e.ka, e.sa);
  AddScaled(points, f, k, x, y);
  MyFunc::EllipsePointDeg(x, y, e.cx, e.cy, e.cr, e.he, e.ka, e.ea);
  AddScaled(points, f, k, x, y);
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
    const T1pField& p = points.pnt[static_cast<size_t>(i)];
    if (std::abs(p.x - x) <= kTol && std::abs(p.y - y) <= kTol) return;
  }
  ++points.pnn;
  if (points.pnn % 100 == 1) points.pnt.resize(static_cast<size_t>(points.pnn) + 99);
  points.pnt[static_cast<size_t>(points.pnn) - 1] = T1pField{x, y, 1};
}

void CollectIndicatedPoints(const TJGdata& JG, const WorkFrame& f, PointList& points) {
  for (size_t n = 2; n <= 99 && n < JG.IPoints.size(); ++n) {
    const TJwwIndPoint& p = JG.IPoints[n];
    if (!p.flg) break;
    double x = 0, y = 0;
    ToWorkFrame(f, p.x, p.y, x, y);
    AddPoint(points, x, y);
  }
}

void CollectSelectedPoints(const DimOptions& o, const TJGdata& JG, const WorkFrame& f,
                           PointList& points) {
  if (o.PickNearEnds || o.PickFarEnds) {
    for (int32_t i = 0; i < JG.EntLineN; ++i) {
      const TJwwEntLine& e = JG.EntLine[static_cast<size_t>(i)];
      if (Skipped(e.att)) continue;
      AddLineEnds(o, f, GroupFactor(JG, f, e.att), e, points);
    }
  }
  if (o.PickPoints) {
    for (int32_t i = 0; i < JG.EntPntN; ++i) {
      const TJwwEntPnt& e = JG.EntPnt[static_cast<size_t>(i)];
      if (Skipped(e.att)) continue;
      AddScaled(points, f, GroupFactor(JG, f, e.att), e.px, e.py);
    }
    for (int32_t i = 0; i < JG.EntMarkN; ++i) {
      const TJwwEntMark& e = JG.EntMark[static_cast<size_t>(i)];
      if (Skipped(e.att)) continue;
      AddScaled(points, f, GroupFactor(JG, f, e.att), e.px, e.py);
    }
  }
  if (o.PickArcCenters) {
    for (int32_t i = 0; i < JG.EntCircN; ++i) {
      const TJwwEntCircle& e = JG.EntCirc[static_cast<size_t>(i)];
      if (Skipped(e.att)) continue;
      AddScaled(points, f, GroupFactor(JG, f, e.att), e.cx, e.cy);
    }
  }
  if (o.PickArcCenters || o.PickArcEnds) {
    for (int32_t i = 0; i < JG.EntArcN; ++i) {
      const TJwwEntArc& e = JG.EntArc[static_cast<size_t>(i)];
      if (Skipped(e.att)) continue;
      const double k = GroupFactor(JG, f, e.att);
      if (o.PickArcCenters) AddScaled(points, f, k, e.cx, e.cy);
      if (o.PickArcEnds) AddArcEnds(f, k, e, points);
    }
  }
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

void SortPoints(PointList& points) {
  for (int32_t i = 0; i + 1 < points.pnn; ++i) {
    T1pField& a = points.pnt[static_cast<size_t>(i)];
    double bx = a.x, by = a.y;
    int32_t chosen = -1;
    for (int32_t j = i + 1; j < points.pnn; ++j) {
      const T1pField& b = points.pnt[static_cast<size_t>(j)];
      // Compared with the running minimum, not with entry i.
      const bool take = std::abs(bx - b.x) <= kTol ? by > b.y : bx > b.x;
      if (take) {
        bx = b.x;
        by = b.y;
        chosen = j;
      }
    }
    if (chosen >= 0) {
      T1pField& c = points.pnt[static_cast<size_t>(chosen)];
      MyFunc::SwapReal(a.x, c.x);
      MyFunc::SwapReal(a.y, c.y);
    }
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
