// The engine's point and layout steps as plain loops, exactly as they are
// described: a linear duplicate scan, the selection sort against the running
// minimum, and a row search that tries every row. The faster procedures of the
// engine must give the same results; the tests and the benchmark compare them.
#pragma once

#include "DimOptions.h"
#include "Engine.h"
#include "JwwGaibu.h"
#include "Points.h"

namespace plain {

void AddPoint(PointList& points, double x, double y);
void SortPoints(PointList& points);
void KeepOnePointPerPosition(PointList& points, double hy);
// Queues the chain for sorted, thinned points with at least two measured.
void QueueDimensionChain(const DimOptions& prepared, TJGdata& JG, const WorkFrame& f,
                         const PointList& points);

}  // namespace plain
