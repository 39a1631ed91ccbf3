// Measurement points: the working frame of a run, collection from the
// exchange model, and the plain list operations (add, sort, one point per
// position, count). Each step is callable on its own so that faster versions
// can be checked against these.
#pragma once

#include <cstdint>
#include <string>

#include "DimOptions.h"
#include "Engine.h"
#include "JwwGaibu.h"

// The drawing turned clockwise by the axis angle, so that the dimension
// direction is +x; lengths in drawing units of the current layer group.
struct WorkFrame {
  double S = 1;         // scale of the current layer group
  double Jikukaku = 0;  // axis angle, degrees
  double hx = 0;        // height point (indicated point 1) in the frame
  double hy = 0;
};

// Scale of a layer group. A scale of 0 (an unreadable "hs" value), one that is
// not finite, or a group outside 0..15 counts as 1, so no later division can
// produce an infinity or NaN.
double LayerGroupScale(const TJGdata& JG, int32_t group);

// S, the axis angle and the height point of JG.
WorkFrame MakeWorkFrame(const TJGdata& JG);

// The options as the layout uses them: blank prefix and suffix emptied and the
// three paper distances turned into drawing units with S.
DimOptions PrepareOptions(const DimOptions& options, double S);

// A drawing point turned into the working frame, and back.
void ToWorkFrame(const WorkFrame& f, double x, double y, double& ox, double& oy);
void ToDrawing(const WorkFrame& f, double x, double y, double& ox, double& oy);

// Appends (x, y) with mode 1 unless an entry lies within 1e-10 in both
// coordinates; the capacity grows in steps of 100.
void AddPoint(PointList& points, double x, double y);

// Indicated-point mode: points 2, 3, ... up to the first one not given.
void CollectIndicatedPoints(const TJGdata& JG, const WorkFrame& f, PointList& points);
// Range-selection mode: ends, points, markers, centres and arc ends as the
// pick options say; entities with attribute bit 4 are skipped.
void CollectSelectedPoints(const DimOptions& options, const TJGdata& JG, const WorkFrame& f,
                           PointList& points);
// Empties the list and collects in the mode the first argument chooses
// (exactly "1": indicated points).
void CollectPoints(const DimOptions& options, const TJGdata& JG, const std::u16string& firstArg,
                   const WorkFrame& f, PointList& points);

// Selection sort by ascending x; within 1e-10 of the running minimum's x, by
// ascending y. Exchanges coordinates only; modes stay in place.
void SortPoints(PointList& points);

// In each run of entries whose x lies within 1e-10 of the run's first entry,
// only the one nearest to height hy keeps mode 1 (the first on a tie).
void KeepOnePointPerPosition(PointList& points, double hy);

// Number of entries with mode != 0.
int32_t CountMeasured(const PointList& points);
