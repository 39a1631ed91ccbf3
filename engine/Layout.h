// Dimension chain layout: spans, text rows, end markers, and the commands
// queued for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The pen a chain is drawn with, as its header states it.
struct ChainPen {
  int32_t lineColour = 0;   // of lines
  int32_t pointColour = 0;  // of markers and points
  std::u16string font;
};

// A value text as the chain writes it: base point at its lower left, the
// base line's direction vector, the text, and its kind's sizes (drawing
// units) and colour. Seen by a ChainPainter only while it is told of it.
struct ChainText {
  ShapePoint base;
  ShapePoint direction;
  std::u16string_view text;
  double charWidth = 0, charHeight = 0, spacing = 0, width = 0;
  int32_t colour = 0;
  int32_t row = 0;  // 0: by the dimension line; r >= 1: in row r, with a leader
};

// The most items a span of a chain draws: its dimension line, a leader, the
// extension line at its first point and two barbs at each end; a marker or
// dot at each end.
inline constexpr size_t kChainLinesPerSpan = 7;
inline constexpr size_t kChainMarksPerSpan = 2;

// Told what a chain queues, item by item in the order queued, each with the
// part it plays: what a picture of the run shows. The items are as the
// layout hands them to the writer, which still drops lines of no length.
class ChainPainter {
 public:
  // A chain of spans spans begins (a painter may make room for its items:
  // at most kChainLinesPerSpan lines and kChainMarksPerSpan marks a span, one
  // more of each for its last point, and one text a span); beyond: it stands
  // beyond another one (the overall dimension).
  virtual void Begin(const ChainPen& pen, bool beyond, size_t spans) = 0;
  // An extension line, a span's dimension line, a leader or an arrow's barb.
  virtual void Line(ChainLineKind kind, ShapePoint a, ShapePoint b) = 0;
  virtual void Text(const ChainText& text) = 0;
  // A dimension entity: a span's dimension line with its value text.
  virtual void Dimension(ShapePoint a, ShapePoint b, const ChainText& text) = 0;
  // A host point marker, or a plain point (code 0), at a span's end; narrow:
  // at a point whose spans are all too short for end marks.
  virtual void Mark(const ChainMarker& mark, bool narrow) = 0;
  // An open circle: the origin mark at the base point of running dimensions.
  virtual void Circle(ShapePoint centre, double radius) = 0;

 protected:
  ~ChainPainter() = default;
};

// How far a chain reaches from its dimension line on each side, in the
// working frame's units (0 where it draws nothing): its values in rows and
// their leaders; and everything it draws, its values on the line and its
// marks' room included. Whatever stands beyond a chain stands beyond this.
struct SideReach {
  double rows = 0;
  double all = 0;
};
struct ChainReach {
  SideReach above, below;  // +y and -y of the working frame
  const SideReach& On(int32_t side) const { return side > 0 ? above : below; }
};

// The extension lines the chains a chain stands beyond drew, by position
// along the chain: a further tier draws at such a position only what they do
// not. Built chain by chain, outward.
class DrawnExtensions {
 public:
  // The measured points of a chain whose dimension line is at height, each
  // with the extension line it draws there (prepared's offset and overshoot);
  // a position drawn already keeps the farther line.
  void Add(const DrawingOptions& prepared, const PointList& points, double height);
  // Where the extension line drawn at x runs, from (near the point) and to
  // (past the line), in the working frame; none when none is drawn there.
  struct Run {
    double from = 0, to = 0;
  };
  std::optional<Run> At(double x) const;

 private:
  struct Entry {
    double x = 0;
    Run run;
  };
  std::vector<Entry> entries_;  // by x
};

// The value texts of the chains a chain stands beyond (tiers), as gaps in
// its extension lines: a line that passes a value is broken around it, as
// drafters break lines at values, so that values stay where they are.
// Built once per chain in its working frame.
class TextCuts {
 public:
  // The texts' boxes widened by margin (drawing units) on every side.
  TextCuts(const ChainShapes& drawn, const WorkFrame& f, double margin);
  // The parts of the line across the frame at x from `from` to `to` that
  // pass no text, in order from `from`; the whole line when it passes none.
  void Split(double x, double from, double to, std::vector<std::pair<double, double>>& out) const;

 private:
  struct Box {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  };
  std::vector<Box> boxes_;     // by u0
  std::vector<double> reach_;  // the largest u1 of boxes_[0..k]
};

// What a chain is laid out among, when its values are placed clear of
// everything (AvoidCollisions); and what it tells of itself.
struct ChainSurroundings {
  // A chain to stand beyond this one on outerSide (+1: +y, -1: -y), at these
  // points: its extension lines run on through this chain's rows there.
  int32_t outerSide = 0;
  const PointList* outerPoints = nullptr;
  // What is drawn already (the chain this one stands beyond).
  const ChainShapes* drawn = nullptr;
  // Receives how far the chain reaches, placed clear or not.
  ChainReach* reach = nullptr;
  // The extension lines of the chains this one stands beyond, when they are
  // not all at this chain's own points (tiers); none: they are (the overall
  // dimension beside its chain).
  const DrawnExtensions* extensions = nullptr;
  // The values its extension lines are broken around; none: not broken.
  const ChainShapes* cutBy = nullptr;
};

// How far at most a chain of one span that its value fits (the overall
// dimension) reaches from its dimension line towards side (+1: +y, -1: -y of
// the frame f), its value on the line, lifted or not, and its marks' room.
double OneSpanReach(const DrawingOptions& prepared, const TJGdata& JG, const WorkFrame& f,
                    int32_t side);

// Queues the whole chain for the sorted, counted points (at least two
// measured): header, extension lines, spans with texts and leaders, end
// markers and the restore of the current text kind. Shows "処理中です" first.
// With beyondHeight, the chain stands beyond another one already queued at
// the same points with its dimension line at that height: each extension
// line is only what that chain's extension line at the point does not draw.
// With AvoidCollisions the texts are placed clear of everything drawn (see
// ClearPlacement.h). When shapes is given it receives what the chain draws;
// a painter is told each item as it is queued; around, when given, is what
// the chain is laid out among.
// With DimensionForm 1 the points get running dimensions instead (Running.h).
void QueueDimensionChain(const DrawingOptions& prepared, TJGdata& JG, const WorkFrame& f,
                         const PointList& points, const EngineUi& ui, ChainShapes* shapes = nullptr,
                         std::optional<double> beyondHeight = std::nullopt,
                         ChainPainter* painter = nullptr,
                         const ChainSurroundings* around = nullptr);
