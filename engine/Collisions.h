// What a dimension chain draws, as plain shapes in drawing coordinates, and
// the check that no value text overlaps anything it should stay clear of.
#pragma once

#include <cstdint>
#include <numbers>
#include <vector>

#include "MyFunc.h"

struct ShapePoint {
  double x = 0;
  double y = 0;
};

// A value text's box as the host draws it: base point at its lower left, the
// text running along the unit vector dir; width and height in drawing units.
struct TextBox {
  ShapePoint base;
  ShapePoint dir{1, 0};
  double width = 0;
  double height = 0;
};

enum class ChainLineKind : uint8_t { Extension, Dimension, Leader, Barb };

struct ChainLine {
  ChainLineKind kind = ChainLineKind::Dimension;
  ShapePoint a, b;
  int32_t text = -1;  // a leader's own value text (index into texts); -1 otherwise
};

// A point marker of the host's kinds 1..11 turned by angleDeg, its shape in
// paper mm times unit (drawing units per paper mm, its scale included), or a
// plain point (code 0).
struct ChainMarker {
  ShapePoint at;
  double unit = 1;
  double angleDeg = 0;
  int32_t code = 0;
};

// The markers' sizes in paper mm before their scale: the room the layout
// reserves, the outlines drawn and checked, and how far the preview looks for
// a marker beyond the picture. A triangle or arrowhead (codes 1, 6, 9, 11) is
// kMarkerLength long and twice kMarkerHalfWidth wide; a square's half side and
// a circle's radius are kMarkerHalfWidth too; a slash (10) or wave (8) ends
// kMarkerDiagonal along and across from its point.
inline constexpr double kMarkerLength = 7.5;
inline constexpr double kMarkerHalfWidth = 1.25;
inline constexpr double kMarkerDiagonal = std::numbers::sqrt2 * kMarkerHalfWidth;
// The marker on the points of spans too narrow for their end markers.
inline constexpr int32_t kSlashMarker = 10;

struct ChainShapes {
  double unit = 1;  // drawing units per paper mm (the scale S)
  std::vector<TextBox> texts;
  std::vector<ChainLine> lines;
  std::vector<ChainMarker> markers;
};

// Appends what another chain draws (the overall dimension beside its chain),
// its leaders still pointing at their own texts.
void AppendShapes(ChainShapes& to, const ChainShapes& from);

// Overlaps up to this depth (paper mm, times unit) count as touching: shapes
// that only meet at an edge, as a text that exactly fills its span meets the
// extension lines, are no collision.
inline constexpr double kTouchTolerance = 1e-6;

// The shape of a host point marker in paper mm, its +x pointing out of the
// span: open polylines and closed convex outlines, hollow or filled. A code
// outside 1..11 is a small cross.
struct MarkerOutline {
  std::vector<std::vector<ShapePoint>> lines;
  std::vector<std::vector<ShapePoint>> hollow;
  std::vector<std::vector<ShapePoint>> filled;
};
MarkerOutline OutlineOfMarker(int32_t code);

// The outline turned by angleDeg, scaled by unit and moved to at.
MarkerOutline PlaceOutline(const MarkerOutline& local, ShapePoint at, double unit, double angleDeg);

// A chain marker as convex pieces in drawing coordinates: each open polyline
// as its strokes, each closed outline whole (its inside counts), a plain
// point as itself. Appends the pieces' points to points and their sizes to sizes.
void MarkerPieces(const ChainMarker& m, std::vector<ShapePoint>& points,
                  std::vector<uint32_t>& sizes);
// The same with the turn by m.angleDeg worked out already.
void MarkerPieces(const ChainMarker& m, const MyFunc::Turn& turn, std::vector<ShapePoint>& points,
                  std::vector<uint32_t>& sizes);

// What a value text overlaps.
enum class CollisionWith : uint8_t { Text, Line, Marker };

struct Collision {
  int32_t text = 0;  // index into texts
  CollisionWith with = CollisionWith::Text;
  int32_t other = 0;  // index into texts (always > text), lines or markers
  bool operator==(const Collision&) const = default;
};

// Every overlap of a value text's box with another value text's box, a line
// other than its own leader, or a marker (a closed outline counts with its
// inside). Ordered by text, then kind, then other. Shapes that only touch
// (kTouchTolerance) are left out.
std::vector<Collision> FindCollisions(const ChainShapes& shapes);

// How many value texts take part in at least one of the collisions.
int32_t CountCollidingTexts(const ChainShapes& shapes, const std::vector<Collision>& collisions);
// The same without listing every collision: a text is tested only until it
// is found in one.
int32_t CountCollidingTexts(const ChainShapes& shapes);
