// The points of a tier (段) that measures what a plan's drafter measures:
// centre lines, wall centres and the edges of openings, found among the
// selection's lines by their layers and their places.
//
// Only lines take part (arcs, circles and the drawing's dimension entities
// never do), and only lines of the filter's layers without the chain's
// attribute bit, as the range picks skip them. The other attribute bits
// (hatch, figure, dimension, fitting) are not used: most drawings carry none.
// All lengths are the frame's, which are the drawing's own millimetres.
// A line drawn twice (the same ends) is one line, the one drawn first.
//
// A line runs across the chain when it is more than 45 degrees from the
// frame's x axis, along it when it is less.
//
// 芯: every line across the chain gives the end nearer the dimension line
// (height hy). With an empty filter only the chain line types count (line
// type numbers 5 to 8, 一点鎖線 and 二点鎖線): grid lines and centre lines.
//
// 壁芯: walls are found as pairs of lines across the chain (PairWalls):
//  - parallel, no further apart than wallThicknessMax (and not on one line);
//  - longer than thick: the stretch over which they run beside each other
//    is longer than their distance;
//  - neither line is the end of a wall (a cap): a line no longer than
//    wallThicknessMax whose two ends meet two parallel lines leaving it on
//    the same side, as a wall piece's short end at an opening does;
//  - no line parallel to them lies between them where they run beside each
//    other (a door leaf beside a partition does not pair with its far face);
//  - each line is the face of a wall on one side only: of the lines it
//    could pair with, those on one side run beside it longer in total than
//    those on the other, and the pair is kept only when both lines face each
//    other. A column's face beside a wall's face, or a door leaf beside a
//    partition, faces away from the wall it stands beside; the treads of a
//    stair, with as much beside them on both sides, face no side at all.
// Each pair gives the point midway between its lines where their common
// stretch is nearer the dimension line. Lines of the chain line types are
// centre lines, never faces. A closed rectangle that is longer than thick (a
// cistern, a counter), or a fixture's edge beside a window's sashes in the
// opening above it, looks like a short wall to every rule above: name the
// walls' layers in the filter to leave fixtures out.
//
// 開口: the walls along the chain are paired as above; the one whose face is
// nearest the dimension line is the wall seen from it, and every pair on the
// same two face lines belongs to it. Where neither face runs on, the wall is
// broken; the break is an opening when each of its edges is closed by a line
// from face to face (a drawn wall end) or is left open (faces drawn as bare
// double lines); where the faces meet other lines that do not close the wall
// (a column's outline, a crossing wall's), the wall runs on. Lines between
// the faces (a window's sashes) are neither faces nor ends, so they never
// close an opening. Each opening gives its two edges; the wall's two ends are
// given at the centre of a wall across the chain that meets them (within
// wallThicknessMax; the walls paired among the lines that come within three
// times that of the end), or where the wall stops when none does. All on the
// wall's face nearer the dimension line.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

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
// Each kind's name as the dialog lists it and the counts name it, by its number.
inline constexpr std::u16string_view kTierKindNames[kTierKindCount] = {u"なし", u"取得点", u"芯",
                                                                       u"壁芯", u"開口"};

// The points of a tier of kind Centres, WallCentres or Openings in the frame
// f (its height point gives the dimension line), from the lines of the
// layers the filter text names (empty: every layer). A point's y is where
// its extension line starts. points is emptied first; the points come in no
// particular order and may repeat a position (the caller sorts and keeps
// one per position). Nothing for any other kind.
void CollectTierPoints(TierKind kind, std::u16string_view layers, double wallThicknessMax,
                       const TJGdata& JG, const WorkFrame& f, PointList& points);

// The tier points of one run, for any side and kind, as CollectTierPoints
// gives them. Walls are the drawing's, not a side's: for each layer filter
// the lines are filtered, their caps found and the walls of both
// orientations paired once, in the run's frame; a frame turned from it by
// quarter turns takes its walls from those (its walls across the chain are
// the run's along it when the turns are odd), and only turns its lines and
// works out its points. The lines of the last other frame asked for are kept
// until another is. JG must not change while it lives.
class TierLines {
 public:
  TierLines(const TJGdata& JG, double wallThicknessMax, const WorkFrame& runFrame);
  ~TierLines();
  TierLines(const TierLines&) = delete;
  TierLines& operator=(const TierLines&) = delete;
  // As CollectTierPoints(kind, layers, wallThicknessMax, JG, f, points).
  void Collect(TierKind kind, std::u16string_view layers, const WorkFrame& f, PointList& points);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The layers a tier's filter text names. Items are separated by commas (",",
// "、" or "，"); blanks around an item do not count. An item is a layer's
// code as the host shows it, group and layer in hexadecimal digits of either
// case ("0-1", "a-F"), or a layer's name as the drawing names it; an item
// that is neither matches nothing. A text without any item means every layer.
struct LayerFilter {
  bool all = true;
  std::array<bool, 256> layers{};  // group * 16 + layer
  bool Has(const TJwwEntAttr& att) const;
};
LayerFilter ParseLayerFilter(std::u16string_view text, const TJGdata& JG);

// Two positions closer than this (drawing units) are one: line ends that
// meet, lines on one line.
inline constexpr double kTierSame = 1e-6;
// Two lines are parallel when the sine of the angle between them is no more.
inline constexpr double kTierParallel = 1e-9;

// A line for the wall pairing, in a frame where it runs across the x axis
// (|y2 - y1| > |x2 - x1|).
struct TierLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// A wall: the indices of its two faces, a left (smaller x) of b.
struct WallPair {
  int32_t a = 0;
  int32_t b = 0;
  bool operator==(const WallPair&) const = default;
};
// The walls among lines that are not caps, by the rules above, ordered by
// (a, b). A sweep along y keeps the lines it crosses ordered by position; a
// line that starts is compared with the lines beside it, outwards on each
// side up to the first parallel one (any further one has that one between),
// and never beyond the thickness. So the time is n log n and, for each line,
// the lines of other directions (or on its own line) that it passes on the
// way: a few in a plan, however many pieces share one position or however
// thick the walls may be.
std::vector<WallPair> PairWalls(const std::vector<TierLine>& lines, double wallThicknessMax);
// The lines' order by (x1, y1, x2, y2), as doubles compare them (-0 is 0),
// and lines of one key by index: the order in which a tier keeps the first
// of a line's repeats, the same on every side.
std::vector<int32_t> TierLineOrder(const std::vector<TierLine>& lines);
