// The overall dimension: one more dimension from the first to the last
// measured point, beyond the chain, drawn as the chain of those two points
// with its dimension line moved further out.
#pragma once

#include <optional>

#include "Collisions.h"
#include "DimOptions.h"
#include "EngineTypes.h"
#include "JwwGaibu.h"
#include "Layout.h"
#include "Points.h"

// The side of a chain at height hy the overall dimension stands on: away
// from the side on which most measured points lie; on a tie away from the
// first measured point's side; otherwise (every point on the line) below it.
// +1: +y of the working frame, -1: -y.
int32_t OverallSide(const PointList& points, double hy);

// The height of the overall dimension's line for a chain at height hy whose
// far side is clear at distance gap. Heights and gap in the working frame's units.
double OverallHeight(const PointList& points, double hy, double gap);

// The chain the overall dimension is drawn as: the first and the last
// measured point, its side, and the frame with the moved height. None when
// the option is off or fewer than three points are measured (two would
// repeat the chain).
struct OverallChain {
  WorkFrame frame;
  PointList points;
  int32_t side = 0;
};
// Its points and side; the frame keeps the chain's height.
std::optional<OverallChain> OverallChainOf(const DrawingOptions& prepared, const WorkFrame& f,
                                           const PointList& points);

// How far beyond the chain's dimension line the overall's stands: the gap
// beyond the chain's rows of values and their leaders on its side (the gap
// itself where there are none). With overlaps avoided, also clear by the
// text gap of everything the chain draws there, what the overall draws
// towards the chain counted.
double OverallDistance(const DrawingOptions& prepared, const TJGdata& JG, const WorkFrame& f,
                       int32_t side, const ChainReach& chain);
// The same rule for any chain standing beyond another one (a further tier)
// at gap (drawing units) instead of the overall dimension's.
double DistanceBeyond(const DrawingOptions& prepared, const TJGdata& JG, const WorkFrame& f,
                      int32_t side, const ChainReach& chain, double gap);

// Queues the overall dimension after the chain of points, when there is one,
// at its distance from the chain's reach; its extension lines go on from
// where the chain's end. With overlaps avoided its value keeps clear of what
// the chain drew (chainDrawn). When shapes is given, what it draws is added
// to it; a painter is told what it queues.
void QueueOverallDimension(const DrawingOptions& prepared, TJGdata& JG, const OverallChain& overall,
                           double chainHeight, const ChainReach& chain,
                           const ChainShapes* chainDrawn, ChainShapes* shapes = nullptr,
                           ChainPainter* painter = nullptr);
