// The options of one dimension chain, as the engine reads them.
#pragma once

#include <cstdint>
#include <string>

// What the point stage reads of the options: which points a range selection
// takes, the minimum span and the direction. A run that changes none of them
// measures the same points.
struct PointOptions {
  bool PickNearEnds = false;
  bool PickFarEnds = false;
  bool PickPoints = false;
  bool PickArcCenters = false;
  bool PickArcEnds = false;
  // Paper mm: a measured point nearer than this to the previous one kept is
  // left out (the first and the last always stay); 0 off.
  double MinimumSpan = 0;
  // Degrees (counter-clockwise) added to the drawing's axis angle: the chain
  // runs along the axis at 0 and across it at 90. From the command line.
  double Direction = 0;
  // Compared by value: -0 and 0 give the same points (the span rule asks for
  // more than 0, and the axis angle plus -0 is the axis angle), and a NaN,
  // never equal to itself, is only worked out again.
  bool operator==(const PointOptions&) const = default;
};

struct DimOptions : PointOptions {
  int32_t StartMark = 0;  // 0 line arrow, 1..11 point-marker code
  int32_t EndMark = 0;
  double MarkerScale = 1;
  double ArrowLength = 3;  // paper mm
  double ArrowAngle = 15;  // degrees
  int32_t TextKind = -1;   // 0 current kind, 1..10 that kind; -1 none selected
  std::u16string Prefix;
  std::u16string Suffix;
  int32_t Precision = 3;  // decimals 0..8
  int32_t Rounding = 2;   // 0 truncate, 1 round up, 2 half up
  int32_t ShowTrailingZeros = 0;
  int32_t ValueUnit = 0;  // 0 mm, 1 m
  bool ThousandsComma = false;
  bool AppendUnit = false;
  bool FullWidth = false;
  bool AsDimensionEntity = false;
  double TextGap = 0.5;           // paper mm
  double ExtensionOffset = 2;     // paper mm
  double ExtensionOvershoot = 2;  // paper mm
  int32_t NarrowMark = 0;         // 0 slash, 1 dot
  // One more dimension from the first to the last measured point, outside the chain.
  bool OverallDimension = false;
  double OverallGap = 10;  // paper mm, beyond the chain's dimension line
  // Value texts placed so that none overlaps another text, a line or a
  // marker of the chain.
  bool AvoidCollisions = false;
  // Tiers (段): up to four chains, tier 1 at the dimension line the height
  // point gives and each further one beyond the one before. A kind per tier
  // (TierKind in TierPoints.h: 0 none, 1 the picked points, 2 centre lines, 3 wall
  // centres, 4 openings) and its layer filter (empty: every layer).
  int32_t Tier1Kind = 1;
  int32_t Tier2Kind = 0;
  int32_t Tier3Kind = 0;
  int32_t Tier4Kind = 0;
  std::u16string Tier1Layers;
  std::u16string Tier2Layers;
  std::u16string Tier3Layers;
  std::u16string Tier4Layers;
  double TierGap = 8;  // paper mm, beyond everything the tier before draws
  // The thickest wall, in the drawing's own units (never scaled): two
  // parallel lines no further apart are the faces of one wall.
  double WallThicknessMax = 350;
  // The tiers on all four sides of the measured points' outline.
  bool AllSides = false;
  // 0 chain (直列), 1 running dimensions from the first point (累進).
  int32_t DimensionForm = 0;
  bool Running() const { return DimensionForm == 1; }
  bool RunningZeroAtBase = false;  // running form: "0" at the base point
};

// The options of one chain as the layout and the point stage read them: the
// paper-mm distances (text gap, extension offset and overshoot, overall and tier gaps,
// minimum span) times the drawing's scale S, so in drawing units, and a blank
// prefix or suffix emptied. The arrow length stays in paper mm: the marks are
// worked out at paper size and scaled as a whole. Made by PrepareOptions only,
// so that a function taking it cannot be handed the paper-mm options.
struct DrawingOptions : DimOptions {
 private:
  explicit DrawingOptions(const DimOptions& paper) : DimOptions(paper) {}
  friend DrawingOptions PrepareOptions(const DimOptions& options, double S);
};
