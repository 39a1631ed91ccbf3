// What of a display list a painter draws on a screen of given size and zoom:
// every item turned into pixels, what lies outside left out, what lands on
// the same pixels drawn once, and what is too small to see or read replaced
// by a quiet stand-in. The result is bounded by the picture's pixels rather
// than by the size of the selection, so the window and the SVG painter stay
// fast and small on any selection; detail comes back as the user zooms in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Preview.h"

// Drawing to pixels: px = ox + x k, py = oy - y k, on a picture of width x
// height pixels. scale is the screen's pixels per design pixel (dpi / 96); it
// sizes what keeps a fixed screen size, such as the rings of measured points.
struct ViewTransform {
  double k = 1, ox = 0, oy = 0;
  double width = 0, height = 0;
  double scale = 1;
};

// The view that shows all of list centred in width x height with margin
// pixels around it; a list without bounds is centred on the origin at k = 1.
ViewTransform FitView(const DisplayList& list, double width, double height, double margin,
                      double scale = 1);
// The same for a picture's whole list.
ViewTransform FitView(const PreviewPicture& picture, double width, double height, double margin,
                      double scale = 1);

// Quiet items stand in for detail too small or too dense to show: painters
// draw them in a paler tint of their colour.
enum class Tone : uint8_t { Plain, Quiet };

// How an item is drawn: painters pick pens by it. colour is the host's
// colour number (painters map it with HostColour; the selection is muted).
struct PaintStyle {
  PreviewRole role = PreviewRole::Selection;
  int32_t colour = 0;
  Tone tone = Tone::Plain;
  float width = 1;  // stroke width in pixels
  bool operator==(const PaintStyle&) const = default;
};

struct PaintPoint {
  float x = 0, y = 0;
  bool operator==(const PaintPoint&) const = default;
};

// A stroke; one whose ends coincide is a dot of the stroke's width.
struct PaintLine {
  uint32_t style = 0;
  PaintPoint a, b;
  bool operator==(const PaintLine&) const = default;
};

// A filled outline: points[first .. first + count) of its layer.
struct PaintShape {
  uint32_t style = 0;
  uint32_t first = 0, count = 0;
  bool operator==(const PaintShape&) const = default;
};

// A point ring (hollow) or dot (filled) of radius r pixels.
struct PaintRing {
  uint32_t style = 0;
  PaintPoint at;
  float r = 0;
  bool filled = false;
  bool operator==(const PaintRing&) const = default;
};

// A readable text: base point at its lower left, height and the whole width
// of the box the program writes, in pixels; painters fit the text to width.
struct PaintText {
  uint32_t style = 0;
  PaintPoint base;
  float angleDeg = 0;
  float height = 0, charWidth = 0, spacing = 0, width = 0;
  std::u16string font, text;
  bool operator==(const PaintText&) const = default;
};

struct PaintLayer {
  std::vector<PaintShape> shapes;
  std::vector<PaintPoint> points;
  std::vector<PaintLine> lines;
  std::vector<PaintRing> rings;
  std::vector<PaintText> texts;
  size_t Items() const { return shapes.size() + lines.size() + rings.size() + texts.size(); }
  bool operator==(const PaintLayer&) const = default;
};

// Painted in this order: the selection beneath, the chain over it; within a
// layer shapes, lines, rings, texts.
struct PaintList {
  std::vector<PaintStyle> styles;
  PaintLayer selection, chain;
  bool operator==(const PaintList&) const = default;
};

// The colour (0xRRGGBB) items of a style are painted in on a white sheet: the
// selection muted, measured points and those the user changed or may change
// in colours of their own, the chain in the host's colours; quiet items paler.
uint32_t PaintColour(const PaintStyle& style);

// Texts lower than this many design pixels are not read but shown as a bar.
inline constexpr double kReadableTextPx = 6;
// The largest ring of a measured point, in design pixels.
inline constexpr double kRingRadiusPx = 3.5;

// The list as seen through view.
PaintList Decimate(const DisplayList& list, const ViewTransform& view);
// A picture's whole list as seen through view: Decimate(WholeList(picture),
// view), item for item, made from its selection's part and its chain's.
PaintList Decimate(const PreviewPicture& picture, const ViewTransform& view);

struct SelectionPaint;

// Decimates the pictures of one run, which share their selection: the
// selection's part is kept while the selection and the view stay the same,
// so that a change of the settings decimates only the new chain.
class DecimationCache {
 public:
  // Exactly Decimate(picture, view).
  PaintList Decimate(const PreviewPicture& picture, const ViewTransform& view);

 private:
  std::shared_ptr<const SelectionPaint> kept_;
};
