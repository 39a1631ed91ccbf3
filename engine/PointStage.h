// The point stage of a run on its own (collect, sort, thin, shape), with
// exactly what it reads of the settings, so that a caller can keep its result
// while only settings it does not read change.
#pragma once

#include <optional>
#include <string>

#include "DimOptions.h"
#include "EngineTypes.h"
#include "JwwGaibu.h"
#include "Shaping.h"

// Everything of a run the point stage reads besides the drawing: the point
// options, the first command-line argument, the user's shaping and whether
// the offered points are listed.
struct PointStageKey {
  PointOptions points;
  std::u16string firstArg;
  Shaping shaping;
  bool listOffered = false;
  // The height point in drawing coordinates when it is not the indicated
  // point 1 (a side of the plan other than the run's own).
  std::optional<PointXY> height;
  // Equal keys give the same points, bit for bit (shaped places compare by their bits).
  bool operator==(const PointStageKey& other) const;
};

PointStageKey PointStageKeyOf(const DimOptions& options, const std::u16string& firstArg,
                              const Shaping& shaping, bool listOffered);

// Collects, sorts, thins and shapes the points of key's settings with the
// status texts of a run. points is emptied first; report, when given,
// receives the point stage's account (its listOffered comes from key).
void RunPointStage(const PointStageKey& key, const TJGdata& JG, PointList& points,
                   const EngineUi& ui, ShapeReport* report = nullptr);
