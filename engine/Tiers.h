// Tiers (段): up to four chains in one run, each beyond the one before,
// measuring what its kind takes (the picked points, centre lines, wall
// centres, openings); and the same on all four sides of a plan.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Collisions.h"
#include "DimOptions.h"
#include "Engine.h"
#include "EngineTypes.h"
#include "JwwGaibu.h"
#include "TierPoints.h"

class ChainPainter;  // Layout.h

inline constexpr int32_t kTierCount = 4;

// One row of the tier table: what the tier measures and on which layers.
struct TierSpec {
  TierKind kind = TierKind::None;
  std::u16string layers;
};
std::array<TierSpec, kTierCount> TierSpecsOf(const DimOptions& options);

// Whether the options ask for more than the single chain of the picked
// points: another kind or a further tier, or all four sides. When they do
// not, a run is that chain and its overall dimension, exactly as ever.
bool UsesTiers(const DimOptions& options);
// Whether a run needs the picked points (the point stage): without tiers, or
// with a tier of the kind 取得点.
bool NeedsPickedPoints(const DimOptions& options);

// What became of one tier on one side.
enum class TierFate : uint8_t {
  Drawn,
  TooFewPoints,  // fewer than two measured points: left out
  Repeats,       // the same positions as the tier drawn before it: left out
};
struct TierAccount {
  int32_t side = 0;  // 0 the run's own side, then 1..3 a quarter turn each (+90° of direction)
  int32_t tier = 1;  // 1..4, the row of the table
  TierKind kind = TierKind::None;
  int32_t measured = 0;  // measured points
  TierFate fate = TierFate::Drawn;
  // Where the side's chains stand in the drawing, to the nearest quarter:
  // 0 below the plan, 1 right of it, 2 above, 3 left.
  int32_t facing = 0;
  bool operator==(const TierAccount&) const = default;
};

// Queues every tier of every side the options ask for: picked is the run's
// own side's picked points (its point stage, shaped by the user); the other
// sides' picked points and every other kind's points are collected here.
// TooFewPoints when no tier of any side has two measured points; NotFinite,
// with everything queued taken back, as a single chain. A painter is told
// every item, shapes (when given) receives everything drawn, accounts (when
// given) what became of each tier, side by side and tier by tier.
ChainResult QueueTiers(const DimOptions& options, TJGdata& JG, const std::u16string& firstArg,
                       const PointList& picked, const EngineUi& ui, ChainShapes* shapes = nullptr,
                       ChainPainter* painter = nullptr,
                       std::vector<TierAccount>* accounts = nullptr);
