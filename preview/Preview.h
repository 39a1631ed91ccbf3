// The picture of a run before it is drawn: the selection and the chain the
// engine would queue with the current settings, as a plain display list in
// drawing coordinates that any painter can draw. Building it saves nothing
// and leaves the model's write state as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DimOptions.h"
#include "JwwGaibu.h"
#include "PointStage.h"
#include "Shaping.h"
#include "Tiers.h"

// What an item of the picture stands for; painters colour by it.
enum class PreviewRole : uint8_t {
  Selection,      // the entities handed over by the host
  MeasuredPoint,  // a point the chain measures
  ExtensionLine,
  DimensionLine,
  ValueText,
  Leader,   // from a span's middle to its value text in a higher row
  EndMark,  // arrow barb or point marker at a span's end
  NarrowMark,
  AddedPoint,    // a point measured because the user added it
  DroppedPoint,  // a point the settings take, left out by the user or the minimum span
  OfferedPoint,  // a point the selection offers that the chain does not measure
};
inline constexpr int kPreviewRoleCount = 11;

struct PreviewPoint {
  double x = 0;
  double y = 0;
  bool operator==(const PreviewPoint&) const = default;
};

// Every item carries its role and the host's colour number (1..9 line colours;
// painters map them with HostColour).
struct PreviewSegment {
  PreviewRole role = PreviewRole::Selection;
  int32_t colour = 0;
  PreviewPoint a, b;
  bool operator==(const PreviewSegment&) const = default;
};

// A circle, ellipse or arc: centre, radius, flatness (second radius / r),
// tilt and the start and end angles in degrees; closed when full is set.
struct PreviewArc {
  PreviewRole role = PreviewRole::Selection;
  int32_t colour = 0;
  PreviewPoint centre;
  double r = 0, flatness = 1, tilt = 0, startDeg = 0, endDeg = 360;
  bool full = true;
  bool operator==(const PreviewArc&) const = default;
};

struct PreviewFill {
  PreviewRole role = PreviewRole::Selection;
  int32_t colour = 0;
  std::vector<PreviewPoint> outline;
  bool operator==(const PreviewFill&) const = default;
};

// A text as the host draws it: base point at its lower left, running at
// angleDeg; character width, height and spacing and the estimated whole
// width, all in drawing units.
struct PreviewText {
  PreviewRole role = PreviewRole::Selection;
  int32_t colour = 0;
  PreviewPoint base;
  double angleDeg = 0;
  double charWidth = 0, charHeight = 0, spacing = 0, width = 0;
  std::u16string font;  // as the host names it, e.g. "ＭＳ ゴシック"
  std::u16string text;
  bool operator==(const PreviewText&) const = default;
};

// A point marker of the host's kinds 1..11 at a place, turned by angleDeg,
// its shape measured in paper mm times unit (drawing units per paper mm,
// the marker's scale included).
struct PreviewMarker {
  PreviewRole role = PreviewRole::Selection;
  int32_t colour = 0;
  PreviewPoint at;
  double unit = 1;
  double angleDeg = 0;
  int32_t code = 1;
  bool operator==(const PreviewMarker&) const = default;
};

// A point, drawn a few pixels wide whatever the zoom.
struct PreviewDot {
  PreviewRole role = PreviewRole::Selection;
  int32_t colour = 0;
  PreviewPoint at;
  bool operator==(const PreviewDot&) const = default;
};

// What a user wants to know of a chain before it is drawn.
struct PreviewCounts {
  int32_t pointsFound = 0;  // distinct points collected
  int32_t merged = 0;       // of those, dropped for another at the same position
  int32_t measured = 0;     // measured positions
  int32_t spans = 0;
  int32_t narrowSpans = 0;  // too short for both end marks
  int32_t rowsUsed = 0;     // rows above or below the line taken by texts that do not fit
  int32_t overlapping = 0;  // value texts that overlap another text, a line or a marker
  int32_t dropped = 0;      // left out by the user
  int32_t ruleDropped = 0;  // left out for the minimum span
  int32_t added = 0;        // brought in by the user
  int32_t offered = -1;     // offered points shown; -1: not asked for
  // With tiers: what became of each tier on each side (empty without).
  std::vector<TierAccount> tiers = {};
  bool operator==(const PreviewCounts&) const = default;
};

struct DisplayList {
  std::vector<PreviewSegment> segments;
  std::vector<PreviewArc> arcs;
  std::vector<PreviewFill> fills;
  std::vector<PreviewText> texts;
  std::vector<PreviewMarker> markers;
  std::vector<PreviewDot> dots;
  bool operator==(const DisplayList&) const = default;
};

// The drawing's entities as a display list (every item of the Selection
// role), with its bounds: the same for every picture of a run.
struct PreviewSelection {
  DisplayList list;
  bool bounded = false;  // Bounds(list, low, high)
  PreviewPoint low, high;
};

// A preview: the display list and counts, or a message in place of the
// picture (a failing check), or both (a notice such as too few points). The
// whole list is the selection's followed, list by list, by the chain's.
struct PreviewPicture {
  std::shared_ptr<const PreviewSelection> selection;  // none: no selection shown
  // What the settings make: the points and the chain (no item of the Selection role).
  DisplayList chain;
  PreviewCounts counts;
  bool hasChain = false;   // the chain was laid out
  std::u16string message;  // a failing check's: shown over the selection alone
  std::u16string notice;   // shown with the picture when not empty
};

// Whether a picture also shows the points the selection offers besides the
// measured ones (which costs a further pass over the selection).
enum class PreviewShow { Chain, ChainAndOffered };

// What the pictures of one run keep between changes of the settings: the
// selection's display list, built once, and the point stage of the last
// picture, which serves the next one whose pick options, minimum span,
// direction and shaping (PointStageKey) are the same. A cache serves one
// drawing, which must not change while it does; another drawing starts it anew.
class PreviewCache {
 public:
  // Runs the engine on JG with options (as the dialog derives them), the first
  // command-line argument and this run's shaping, without saving anything;
  // JG's write state and queue are the same afterwards as before. The picture
  // is the one a fresh cache gives, whatever this one kept.
  PreviewPicture Build(const DimOptions& options, TJGdata& JG, const std::u16string& firstArg,
                       const Shaping& shaping = {}, PreviewShow show = PreviewShow::Chain);
  // The selection alone behind a message, for settings that fail a check: the
  // user still sees what the run would measure.
  PreviewPicture Selection(const TJGdata& JG, std::u16string message);
  // The counts of the point stage alone (points found, merged, measured,
  // dropped and added; the chain's counts stay 0), as Build would give them.
  // The stage is kept as Build keeps it, so that either serves the other,
  // and no chain is laid out: cheap to ask on every change of the settings.
  PreviewCounts PointCounts(const DimOptions& options, const TJGdata& JG,
                            const std::u16string& firstArg, const Shaping& shaping = {});

 private:
  // Forgets everything kept when JG is another drawing than the last one.
  void Serve(const TJGdata& JG);
  std::shared_ptr<const PreviewSelection> SelectionOf(const TJGdata& JG);
  // The point stage of key, run unless it is the one kept.
  void RunPointStageFor(const PointStageKey& key, const TJGdata& JG);

  const TJGdata* drawing_ = nullptr;
  std::shared_ptr<const PreviewSelection> selection_;
  std::optional<PointStageKey> key_;
  PointList points_;
  ShapeReport report_;
};

// A picture made with a cache of its own (PreviewCache::Build).
PreviewPicture BuildPreview(const DimOptions& options, TJGdata& JG, const std::u16string& firstArg,
                            const Shaping& shaping = {}, PreviewShow show = PreviewShow::Chain);

// A picture holding only a message, for settings that fail a check.
PreviewPicture MessagePicture(std::u16string message);

// PreviewCache::Selection with a cache of its own.
PreviewPicture SelectionPicture(const TJGdata& JG, std::u16string message);

// The whole display list of a picture: the selection's items, then the chain's.
DisplayList WholeList(const PreviewPicture& picture);

// The font face a text is drawn with: the host's name without the angle
// brackets it may carry ("<ＭＳ ゴシック>"), its default font when none is given.
std::u16string FontFace(std::u16string_view font);

// The counts in the host's language, one item a count ("計測点 6", "寸法 5（狭い 1）");
// the items that tell of the shaping of the point set come only when something
// was dropped or added, or the offered points are shown.
std::vector<std::u16string> CountsItems(const PreviewCounts& counts);
// Between the items of the counts line; a line may break only there.
inline constexpr std::u16string_view kCountsSeparator = u"　";
// Items joined by kCountsSeparator.
std::u16string JoinCountsItems(const std::vector<std::u16string>& items);
// The counts as one line: CountsItems joined.
std::u16string CountsLine(const PreviewCounts& counts);
// What the counts that do not speak for themselves mean, one line each.
inline constexpr std::u16string_view kCountsLegend[] = {
    u"段：寸法線に入りきらず、引出線の先に並べた寸法値の段の数",
    u"重なり：ほかの文字・線・端部記号と重なる寸法値の数",
};

// The host's screen colour (0xRRGGBB) of a colour number on a white sheet.
uint32_t HostColour(int32_t colour);

// Bounding box of everything in the list; false when it is empty.
bool Bounds(const DisplayList& list, PreviewPoint& low, PreviewPoint& high);
// The same of a picture's whole list, from the selection's kept bounds.
bool Bounds(const PreviewPicture& picture, PreviewPoint& low, PreviewPoint& high);

// The outline of an arc as a polyline of at most segments + 1 points.
std::vector<PreviewPoint> ArcOutline(const PreviewArc& arc, int segments);

// A marker as shapes in drawing coordinates: open polylines and filled or
// hollow closed outlines.
struct MarkerShape {
  std::vector<std::vector<PreviewPoint>> lines;   // open polylines
  std::vector<std::vector<PreviewPoint>> hollow;  // closed, not filled
  std::vector<std::vector<PreviewPoint>> filled;  // closed and filled
};
MarkerShape ShapeOfMarker(const PreviewMarker& marker);
