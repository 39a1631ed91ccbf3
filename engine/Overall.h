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

// The height of the overall dimension's line for a chain at height hy: gap
// further away from the side on which most measured points lie; on a tie
// away from the first measured point's side; otherwise (every point on the
// line) below it. Heights and gap in the working frame's units.
double OverallHeight(const PointList& points, double hy, double gap);

// The chain the overall dimension is drawn as: the first and the last
// measured point, and the frame with the moved height. None when the option
// is off or fewer than three points are measured (two would repeat the chain).
struct OverallChain {
  WorkFrame frame;
  PointList points;
};
std::optional<OverallChain> OverallChainOf(const DrawingOptions& prepared, const WorkFrame& f,
                                           const PointList& points);

// Queues the overall dimension after the chain of points, when there is one;
// its extension lines go on from where the chain's end. When shapes is given,
// what it draws is added to it; a painter is told what it queues.
void QueueOverallDimension(const DrawingOptions& prepared, TJGdata& JG, const WorkFrame& f,
                           const PointList& points, ChainShapes* shapes = nullptr,
                           ChainPainter* painter = nullptr);
