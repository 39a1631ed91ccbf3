// The points of a tier (段) that measures what a plan's drafter measures:
// centre lines, wall centres and the edges of openings, found among the
// selection's lines by their layers and their places.
#pragma once

#include <cstdint>
#include <string_view>

#include "EngineTypes.h"
#include "JwwGaibu.h"
#include "Points.h"

// What a tier measures (DimOptions::Tier1Kind .. Tier4Kind).
enum class TierKind : int32_t {
  None = 0,         // no tier
  Picked = 1,       // the points the range picks take, as a single chain does
  Centres = 2,      // 芯: lines across the chain, at their ends nearer the dimension line
  WallCentres = 3,  // 壁芯: midway between the two faces of a wall across the chain
  Openings = 4,     // 開口: the edges of the breaks in the wall nearest the dimension line
};
inline constexpr int32_t kTierKindCount = 5;

// The points of a tier of kind Centres, WallCentres or Openings in the frame
// f (its height point gives the dimension line), from the lines of the
// layers the filter text names (empty: every layer). A point's y is where
// its extension line starts. points is emptied first; the points come in no
// particular order and may repeat a position (the caller sorts and keeps
// one per position). Nothing for any other kind.
void CollectTierPoints(TierKind kind, std::u16string_view layers, double wallThicknessMax,
                       const TJGdata& JG, const WorkFrame& f, PointList& points);
