/*
 * Places one extra dimension, from the first to the last measured point, beside a chain and queues
 * it. OverallChainOf picks the side and the two end points but leaves the frame at the chain's
 * height; QueueOverallDimension later gets the distance from DistanceBeyond and shifts its own
 * copy of the frame. Points with mode 0 count for nothing here.
 */
#include "Overall.h"

#include <algorithm>

#include "Collisions.h"
#include "Layout.h"
#include "MyFunc.h"

int32_t OverallSide(const PointList& points, double hy) {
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
    // Set by the first measured point alone, even when it lies on the line: with hy 0 and y values
    // 0, 4, -4 both balance and first are 0, so the result is -1.
    if (!seenFirst) first = s;
    seenFirst = true;
  }
  int from = balance > 0 ? 1 : balance < 0 ? -1 : first;
  if (from == 0) from = 1;
  return -from;
}

double OverallHeight(const PointList& points, double hy, double gap) {
  return OverallSide(points, hy) < 0 ? hy - gap : hy + gap;
}

std::optional<OverallChain> OverallChainOf(const DrawingOptions& prepared, const WorkFrame& f,
                                           const PointList& points) {
  // Running dimensions end with the overall length as their last value.
  if (!prepared.OverallDimension || prepared.Running() || CountMeasured(points) < 3)
    return std::nullopt;
  OverallChain chain;
  chain.frame = f;
  chain.side = OverallSide(points, f.hy);
  const T1pField* last = nullptr;
  for (int32_t i = 0; i < points.pnn; ++i) {
    const T1pField& p = points.pnt[static_cast<size_t>(i)];
    if (p.mode == 0) continue;
    if (chain.points.pnn == 0) AddPoint(chain.points, p.x, p.y);
    last = &p;
  }
  // The count of at least three checked above guarantees that last is set.
  AddPoint(chain.points, last->x, last->y);
  return chain;
}

double OverallDistance(const DrawingOptions& o, const TJGdata& JG, const WorkFrame& f, int32_t side,
                       const ChainReach& chain) {
  return DistanceBeyond(o, JG, f, side, chain, o.OverallGap);
}

double DistanceBeyond(const DrawingOptions& o, const TJGdata& JG, const WorkFrame& f, int32_t side,
                      const ChainReach& chain, double beyond) {
  const SideReach& far = chain.On(side);
  // No rows on that side: the gap alone, as it always stood.
  double distance = far.rows > 0 ? far.rows + beyond : beyond;
  if (o.AvoidCollisions) {
    const double gap = std::max(o.TextGap, 0.0);
    // With rows 6, beyond 4, all 9, gap 1 and a reach of 3 back towards the chain, 6 + 4 = 10 is
    // raised to 9 + 1 + 3 = 13.
    distance = std::max(distance, far.all + gap + OneSpanReach(o, JG, f, -side));
  }
  return distance;
}

void QueueOverallDimension(const DrawingOptions& prepared, TJGdata& JG, const OverallChain& overall,
                           double chainHeight, const ChainReach& chain,
                           const ChainShapes* chainDrawn, ChainShapes* shapes,
                           ChainPainter* painter) {
  WorkFrame frame = overall.frame;
  const double distance = OverallDistance(prepared, JG, frame, overall.side, chain);
  // Only the local copy moves; chainHeight is still passed on unchanged below.
  frame.hy = overall.side < 0 ? chainHeight - distance : chainHeight + distance;
  ChainSurroundings around;
  around.drawn = chainDrawn;
  ChainShapes own;
  QueueDimensionChain(prepared, JG, frame, overall.points, EngineUi{},
                      shapes != nullptr ? &own : nullptr, chainHeight, painter, &around);
  if (shapes != nullptr) AppendShapes(*shapes, own);
}
