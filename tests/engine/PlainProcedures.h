// The engine's point and layout steps as plain loops, exactly as they are
// described and written apart from the engine's code: a linear duplicate
// scan, the selection sort against the running minimum, runs of one position
// cut before the nearest point of each is chosen, and a row search that tries
// every row. The engine's procedures must give the same results; the tests
// and the benchmark compare them.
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
