// Dimension chain layout: spans, text rows, end markers, and the commands
// queued for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Collisions.h"
#include "DimOptions.h"
#include "EngineTypes.h"
#include "JwwGaibu.h"
#include "Points.h"

// Room an end marker kind takes along and across the dimension line, in
// paper mm, before MarkerScale and S are applied.
struct MarkerExtent {
  double along = 0;
  double across = 0;
};
MarkerExtent MarkerExtentOf(int32_t kind, double arrowLength, double arrowAngle);

// Marker room and the slash size of narrow spans, in drawing units.
struct ChainMarks {
  double room = 0;  // start and end marker together, along the line
  double slashScale = 0;
};
// The marks of a chain drawn with the prepared options at scale S.
ChainMarks MarksOf(const DrawingOptions& prepared, double S);
// A span gets both its end markers only when they fit strictly inside it;
// otherwise its points get one slash or dot.
inline bool SpanIsWide(const ChainMarks& marks, double length) { return marks.room < length; }

// Direction of the value texts for an axis angle: never upside down.
double TextAngle(double jikukaku);

// Queues the whole chain for the sorted, counted points (at least two
// measured): header, extension lines, spans with texts and leaders, end
// markers and the restore of the current text kind. Shows "処理中です" first.
// With beyondHeight, the chain stands beyond another one already queued at
// the same points with its dimension line at that height: each extension
// line is only what that chain's extension line at the point does not draw.
// With AvoidCollisions the texts are placed clear of everything drawn (see
// ClearPlacement.h). When shapes is given it receives what the chain draws.
void QueueDimensionChain(const DrawingOptions& prepared, TJGdata& JG, const WorkFrame& f,
                         const PointList& points, const EngineUi& ui, ChainShapes* shapes = nullptr,
                         std::optional<double> beyondHeight = std::nullopt);
