// What the chain's layout and the running form's share: the text kind, the
// value texts, the frame of a chain, its extension lines, its header and the
// room and size of its marks. For the layout's own files only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Collisions.h"
#include "DimOptions.h"
#include "JwwGaibu.h"
#include "Layout.h"
#include "MyFunc.h"

namespace layout {

struct Pt {
  double x = 0;
  double y = 0;
};

// Degrees to radians for the engine's own trigonometry (full pi).
double Rad(double deg);
Pt Rot(double x, double y, const MyFunc::Turn& turn);
ShapePoint SP(Pt p);

// The text kind the value texts are written with.
struct TextKindValues {
  int32_t mjs = 1;
  double W = 3, Ht = 3, D = 0;
  int32_t C = 2;
};
TextKindValues ChooseTextKind(int32_t textKind, const TJGdata& JG);

// A length's value as the bare number (no zeros kept, no prefix, suffix or
// unit: a value that reads "0" is not written), and as it is written.
std::u16string BareText(const DrawingOptions& o, double length);
std::u16string FullText(const DrawingOptions& o, double length);

// The room a mark takes, in drawing units, in its own frame (+along out of
// the span): along from low to high, across as far both ways.
struct MarkRoom {
  double low = 0, high = 0, across = 0;
};
MarkRoom RoomOf(int32_t kind, double arrowLength, double arrowAngle, double unit);
// The drawn size of a marker: the writer sends a scale of about 0 as 1.
double MarkerUnit(double scale, double S);
ChainMarker MarkerAt(Pt at, double scale, double dir, int32_t code, double S);

// The chain is drawn in the drawing's current layer, colour, line type,
// width and font; returns the pen that states.
ChainPen QueueHeader(TJGdata& JG);

// The working frame with its turns, each worked out once per chain: into the
// drawing, along the texts' angle and back out of it.
struct ChainFrame {
  const WorkFrame& work;
  MyFunc::Turn toDrawing, alongText, fromText;
  Pt heightInText;    // the height point in the texts' own frame
  Pt direction;       // base line vector of every text
  Pt unit;            // the same, of length 1
  double textUp = 1;  // +1 when the texts' up is the working frame's +y, else -1
  // The dimension line's height of another chain already queued at the same
  // points, which this one stands beyond; none for a chain of its own.
  std::optional<double> inner;
  // The extension lines drawn by the chains it stands beyond, when they are
  // not at its own points.
  const DrawnExtensions* extensions = nullptr;
  // Where its extension lines are broken around the values of other chains.
  const TextCuts* cuts = nullptr;
};
ChainFrame MakeChainFrame(const WorkFrame& f, std::optional<double> inner,
                          const DrawnExtensions* extensions = nullptr,
                          const TextCuts* cuts = nullptr);

// The extension line at a point (x, y) of the working frame, from a to b in
// the drawing; false when the point draws none.
bool ExtensionLineOf(const DrawingOptions& o, const ChainFrame& c, double x, double y, Pt& a,
                     Pt& b);
// The same line in the pieces it is drawn in: broken around the values of
// c.cuts, whole without; f(a, b) for each, in the drawing.
template <class F>
void ForEachExtensionPiece(const DrawingOptions& o, const ChainFrame& c, double x, double y, F f) {
  Pt a, b;
  if (!ExtensionLineOf(o, c, x, y, a, b)) return;
  if (c.cuts == nullptr) {
    f(a, b);
    return;
  }
  const MyFunc::Turn toWork = MyFunc::TurnDeg(-c.work.Jikukaku);
  const Pt wa = Rot(a.x, a.y, toWork), wb = Rot(b.x, b.y, toWork);
  std::vector<std::pair<double, double>> pieces;
  c.cuts->Split(x, wa.y, wb.y, pieces);
  if (pieces.size() == 1 && pieces.front().first == wa.y && pieces.front().second == wb.y) {
    f(a, b);  // passes no value: exactly as drawn whole
    return;
  }
  for (const auto& [from, to] : pieces) f(Rot(x, from, c.toDrawing), Rot(x, to, c.toDrawing));
}

}  // namespace layout
