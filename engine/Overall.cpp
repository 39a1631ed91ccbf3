#include "Overall.h"

#include "Collisions.h"
#include "Layout.h"
#include "MyFunc.h"

double OverallHeight(const PointList& points, double hy, double gap) {
  // +1 above the line, -1 below, 0 on it.
  const auto side = [hy](double y) {
    return y - hy > MyFunc::kTol ? 1 : hy - y > MyFunc::kTol ? -1 : 0;
  };
  int balance = 0;
  int first = 0;
  bool seenFirst = false;
  for (int32_t i = 0; i < points.pnn; ++i) {
    const T1pField& p = points.pnt[static_cast<size_t>(i)];
    if (p.mode == 0) continue;
    const int s = side(p.y);
    balance += s;
    if (!seenFirst) first = s;
    seenFirst = true;
  }
  int from = balance > 0 ? 1 : balance < 0 ? -1 : first;
  if (from == 0) from = 1;
  return from > 0 ? hy - gap : hy + gap;
}

std::optional<OverallChain> OverallChainOf(const DrawingOptions& prepared, const WorkFrame& f,
                                           const PointList& points) {
  if (!prepared.OverallDimension || CountMeasured(points) < 3) return std::nullopt;
  OverallChain chain;
  chain.frame = f;
  chain.frame.hy = OverallHeight(points, f.hy, prepared.OverallGap);
  const T1pField* last = nullptr;
  for (int32_t i = 0; i < points.pnn; ++i) {
    const T1pField& p = points.pnt[static_cast<size_t>(i)];
    if (p.mode == 0) continue;
    if (chain.points.pnn == 0) AddPoint(chain.points, p.x, p.y);
    last = &p;
  }
  AddPoint(chain.points, last->x, last->y);
  return chain;
}

void QueueOverallDimension(const DrawingOptions& prepared, TJGdata& JG, const WorkFrame& f,
                           const PointList& points, ChainShapes* shapes, ChainPainter* painter) {
  const std::optional<OverallChain> overall = OverallChainOf(prepared, f, points);
  if (!overall) return;
  ChainShapes own;
  QueueDimensionChain(prepared, JG, overall->frame, overall->points, EngineUi{},
                      shapes != nullptr ? &own : nullptr, f.hy, painter);
  if (shapes != nullptr) AppendShapes(*shapes, own);
}
