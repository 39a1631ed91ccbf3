// Lays out one chain of horizontal dimensions in the working frame and queues
// its commands, turned back into the drawing by the axis angle.
#include "Layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "ClearPlacement.h"
#include "Collisions.h"
#include "Degenerate.h"
#include "LayoutParts.h"
#include "MyFunc.h"
#include "Running.h"
#include "ValueText.h"

using namespace layout;

namespace layout {

// Degrees to radians for the engine's own trigonometry (full pi).
double Rad(double deg) { return deg / 180 * std::numbers::pi; }

Pt Rot(double x, double y, const MyFunc::Turn& turn) {
  Pt p;
  turn.Apply(p.x, p.y, x, y, 0, 0);
  return p;
}

TextKindValues ChooseTextKind(int32_t textKind, const TJGdata& JG) {
  TextKindValues t;
  int32_t mjs = 0;
  if (textKind >= 1 && textKind <= 10) {
    mjs = textKind;
  } else if (JG.CurMjs == 0) {
    // The drawing's current kind is a free size.
    t.mjs = 0;
    t.W = JG.CurMjsW;
    t.Ht = JG.CurMjsH;
    t.D = JG.CurMjsD;
    t.C = JG.CurMjsC;
    return t;
  } else {
    mjs = JG.CurMjs < 1 || JG.CurMjs > 10 ? 1 : JG.CurMjs;
  }
  t.mjs = mjs;
  t.W = JG.Mojisyu[mjs].W;
  t.Ht = JG.Mojisyu[mjs].H;
  t.D = JG.Mojisyu[mjs].D;
  t.C = JG.Mojisyu[mjs].C;
  return t;
}

std::u16string BareText(const DrawingOptions& o, double length) {
  return DimValueText(u"", u"", length, o.Precision, o.Rounding, 0, o.ValueUnit, false, false,
                      false);
}

std::u16string FullText(const DrawingOptions& o, double length) {
  return DimValueText(o.Prefix, o.Suffix, length, o.Precision, o.Rounding, o.ShowTrailingZeros,
                      o.ValueUnit, o.ThousandsComma, o.AppendUnit, o.FullWidth);
}

}  // namespace layout

namespace {

using MyFunc::kTol;

// Cosine and sine of the barb angles. Along a straight chain the same few
// angles come back span after span, so the last ones are kept (by their bits,
// which tell -0 from 0).
class BarbTrig {
 public:
  Pt Of(double phi) {
    uint64_t bits = 0;
    std::memcpy(&bits, &phi, sizeof bits);
    for (const Entry& e : kept_) {
      if (e.filled && e.bits == bits) return e.cs;
    }
    Entry& e = kept_[next_];
    next_ = (next_ + 1) % kept_.size();
    e = {true, bits, {MyFunc::Cos(Rad(phi)), MyFunc::Sin(Rad(phi))}};
    return e.cs;
  }

 private:
  struct Entry {
    bool filled = false;
    uint64_t bits = 0;
    Pt cs;
  };
  std::array<Entry, 8> kept_{};
  size_t next_ = 0;
};

// One end of a wide span: a line arrow's two barbs, or a point marker. The
// sink takes Barb(at, end), Marker(at, scale, direction, code, narrow) and
// Dot(at); narrow tells the mark of a point whose spans are all narrow.
}  // namespace

namespace layout {

// Triangles, arrowheads and a line arrow's barbs reach into the span from
// their point; the other marks are centred on it.
MarkRoom RoomOf(int32_t kind, double arrowLength, double arrowAngle, double unit) {
  const MarkerExtent e = MarkerExtentOf(kind, arrowLength, arrowAngle);
  const double along = e.along * unit, across = std::abs(e.across * unit);
  if (kind == 0 || kind == 1 || kind == 6 || kind == 9 || kind == 11) {
    return {std::min(-along, 0.0), std::max(-along, 0.0), across};
  }
  return {-std::abs(along), std::abs(along), across};
}

// The drawn size of a marker: the writer sends a scale of about 0 as 1.
double MarkerUnit(double scale, double S) { return (jwwgaibu::NearZero(scale) ? 1 : scale) * S; }

}  // namespace layout

namespace {

template <class Sink>
void EndMark(Sink& sink, const DrawingOptions& o, double S, int32_t kind, Pt at, double dir,
             BarbTrig& trig) {
  sink.Room(
      at, dir,
      RoomOf(kind, o.ArrowLength, o.ArrowAngle, kind == 0 ? S : MarkerUnit(o.MarkerScale, S)));
  if (kind == 0) {
    for (const double phi : {dir + 180 + o.ArrowAngle, dir + 180 - o.ArrowAngle}) {
      const double len = o.ArrowLength * S;
      const Pt cs = trig.Of(phi);
      const double bx = at.x + len * cs.x;
      const double by = at.y + len * cs.y;
      sink.Barb(at, {bx, by});
    }
  } else {
    sink.Marker(at, o.MarkerScale, dir, kind, false);
  }
}

template <class Sink>
void NarrowMark(Sink& sink, const DrawingOptions& o, double S, double slashScale, Pt at,
                double dir) {
  if (o.NarrowMark == 0) {
    sink.Room(at, dir, RoomOf(kSlashMarker, 0, 0, MarkerUnit(slashScale, S)));
    sink.Marker(at, slashScale, dir, kSlashMarker, true);
  } else {
    sink.Dot(at);
  }
}

MarkerExtent ScaledExtent(const DrawingOptions& o, double S, int32_t kind) {
  MarkerExtent e = MarkerExtentOf(kind, o.ArrowLength, o.ArrowAngle);
  if (kind > 0) {
    e.along = e.along * o.MarkerScale;
    e.across = e.across * o.MarkerScale;
  }
  e.along = e.along * S;
  e.across = e.across * S;
  return e;
}

}  // namespace

ChainMarks MarksOf(const DrawingOptions& o, double S) {
  const MarkerExtent start = ScaledExtent(o, S, o.StartMark);
  const MarkerExtent end = ScaledExtent(o, S, o.EndMark);
  const double across = start.across > end.across ? end.across : start.across;
  ChainMarks m;
  m.slashScale = across / (kMarkerDiagonal * S);
  m.room = start.along + end.along;
  return m;
}

MarkerExtent MarkerExtentOf(int32_t kind, double arrowLength, double arrowAngle) {
  switch (kind) {
    case 0:
      return {arrowLength * MyFunc::Cos(Rad(arrowAngle)),
              arrowLength * MyFunc::Sin(Rad(arrowAngle))};
    case 1:
    case 6:
    case 9:
    case 11: return {kMarkerLength, kMarkerHalfWidth};
    case 8:
    case kSlashMarker: return {kMarkerDiagonal, kMarkerDiagonal};
    default: return {kMarkerHalfWidth, kMarkerHalfWidth};
  }
}

double TextAngle(double jikukaku) {
  double t = MyFunc::NormDeg(jikukaku);
  if (t >= 180) t = t - 180;
  // Vertical but for rounding (270 read as 270.00000000001) still reads upwards, as 90 does.
  if (t > 90.0000000001) t = t + 180;
  return t;
}

namespace {

// One span of the chain: from a measured point to the next one.
struct ChainSpan {
  double startX = 0;  // the span's first point, in the working frame
  double startY = 0;
  double length = 0;
  bool hasText = false;  // false when the value rounds to "0"
  uint32_t text = 0;     // the value text as written, in ChainPlan::texts
  double textWidth = 0;  // drawing units
  int32_t row = 0;       // 0: on the dimension line; r >= 1: moved to row r
  // Set when texts are placed clear of everything: the box's lower left corner
  // relative to the span's middle, in the texts' frame, and the leader's
  // signed length across the line.
  bool placed = false;
  double textU = 0, textV = 0, leader = 0;
};

struct ChainPlan {
  std::vector<ChainSpan> spans;
  std::vector<std::u16string> texts;  // the value texts the spans name
  double lastX = 0, lastY = 0;        // the chain's last point
};

// A span's value text depends on its length alone, and a chain's lengths
// repeat (a grid's spacing, a module): each length's text and width are worked
// out once while it stays in a small table keyed by the length's bits.
class ValueTexts {
 public:
  ValueTexts(const DrawingOptions& o, const TextKindValues& tk, double S,
             std::vector<std::u16string>& texts)
      : o_(o), tk_(tk), S_(S), texts_(texts), slots_(kSlots) {}

  void Fill(ChainSpan& s) {
    uint64_t bits = 0;
    std::memcpy(&bits, &s.length, sizeof bits);
    Slot& slot = slots_[(bits * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits)];
    if (!slot.filled || slot.bits != bits) {
      slot = {true, bits, BareText(o_, s.length) != u"0", 0, 0};
      if (slot.hasText) {
        slot.text = static_cast<uint32_t>(texts_.size());
        texts_.push_back(FullText(o_, s.length));
        slot.width = MyFunc::TextWidthUnits(texts_.back(), tk_.W, tk_.D) * S_;
      }
    }
    s.hasText = slot.hasText;
    s.text = slot.text;
    s.textWidth = slot.width;
  }

 private:
  static constexpr unsigned kSlotBits = 12;
  static constexpr size_t kSlots = size_t{1} << kSlotBits;
  struct Slot {
    bool filled = false;
    uint64_t bits = 0;
    bool hasText = false;
    uint32_t text = 0;
    double width = 0;
  };
  const DrawingOptions& o_;
  const TextKindValues& tk_;
  double S_;
  std::vector<std::u16string>& texts_;
  std::vector<Slot> slots_;
};

ChainPlan PlanSpans(const DrawingOptions& o, const PointList& points, const TextKindValues& tk,
                    double S) {
  ChainPlan plan;
  // Sized once: a chain of a million spans must not be copied as it grows.
  size_t measured = 0;
  for (int32_t i = 0; i < points.pnn; ++i) measured += points.pnt[static_cast<size_t>(i)].mode != 0;
  if (measured > 1) {
    plan.spans.reserve(measured - 1);
    MyFunc::ExpectLargeFill(plan.spans.data(), plan.spans.capacity() * sizeof(ChainSpan));
    MyFunc::MapForFill(plan.spans.data(), plan.spans.capacity() * sizeof(ChainSpan));
  }
  ValueTexts texts(o, tk, S, plan.texts);
  const T1pField* previous = nullptr;
  for (int32_t i = 0; i < points.pnn; ++i) {
    const T1pField& p = points.pnt[static_cast<size_t>(i)];
    if (p.mode == 0) continue;
    if (previous != nullptr) {
      ChainSpan s;
      s.startX = previous->x;
      s.startY = previous->y;
      s.length = std::abs(p.x - previous->x);
      texts.Fill(s);
      plan.spans.push_back(s);
    }
    previous = &p;
  }
  if (previous != nullptr) {
    plan.lastX = previous->x;
    plan.lastY = previous->y;
  }
  return plan;
}

// The ends of rows 1 .. n with the least end over each range of rows, so that
// the first row ending strictly left of a text is found in log n steps. A NaN
// end is never left of anything and counts as +infinity.
class RowEnds {
 public:
  RowEnds(size_t rows, double start) : leaves_(1) {
    while (leaves_ < rows) leaves_ *= 2;
    least_.assign(2 * leaves_, kNever);
    for (size_t r = 0; r < rows; ++r) least_[leaves_ + r] = Key(start);
    for (size_t k = leaves_; k-- > 1;) least_[k] = std::min(least_[2 * k], least_[2 * k + 1]);
  }
  // 0-based index of the first row whose end is < left, or -1.
  ptrdiff_t FirstLeftOf(double left) const {
    if (!(least_[1] < left)) return -1;
    size_t k = 1;
    while (k < leaves_) k = least_[2 * k] < left ? 2 * k : 2 * k + 1;
    return static_cast<ptrdiff_t>(k - leaves_);
  }
  void Set(size_t row, double end) {
    size_t k = leaves_ + row;
    least_[k] = Key(end);
    for (k /= 2; k >= 1; k /= 2) least_[k] = std::min(least_[2 * k], least_[2 * k + 1]);
  }

 private:
  static constexpr double kNever = std::numeric_limits<double>::infinity();
  static double Key(double end) { return std::isnan(end) ? kNever : end; }
  size_t leaves_;
  std::vector<double> least_;
};

// Rows for texts wider than their span: the first row whose last text ends
// (gap included) strictly left of this text; row 1 when there is none.
void AssignTextRows(std::vector<ChainSpan>& spans, const TextKindValues& tk, double S,
                    double farLeft) {
  // A text can only reach row k + 1 when k texts went to rows before it, so
  // rows beyond the number of texts that do not fit all keep farLeft.
  size_t overflowing = 0;
  for (const ChainSpan& s : spans) {
    if (s.hasText && !(s.length >= s.textWidth)) ++overflowing;
  }
  if (overflowing == 0) return;
  RowEnds rows(std::min(spans.size(), overflowing), farLeft);
  for (ChainSpan& s : spans) {
    if (!s.hasText || s.length >= s.textWidth) continue;
    const double left = 0.5 * s.length + s.startX - 0.5 * s.textWidth;
    s.row = 1;
    const ptrdiff_t r = rows.FirstLeftOf(left);
    if (r < 0) continue;
    rows.Set(static_cast<size_t>(r), left + s.textWidth + (tk.W + tk.D) * S);
    s.row = static_cast<int32_t>(r) + 1;
  }
}

}  // namespace

namespace layout {

// The chain is drawn in the drawing's current layer, colour, line type,
// width and font; returns the pen that states.
ChainPen QueueHeader(TJGdata& JG) {
  JG.S_LGrp(JG.CurLGrp);
  JG.S_Lay(JG.CurLay);
  JG.S_Col(JG.CurCol, 0);
  JG.S_PCol(JG.CurCol, 0);
  JG.S_Ltp(JG.CurLtp, 0);
  JG.S_Wid(JG.CurWid);
  JG.S_Font(JG.CurFont);
  return {JG.CurCol, JG.CurCol, JG.CurFont};
}

ChainFrame MakeChainFrame(const WorkFrame& f, std::optional<double> inner,
                          const DrawnExtensions* extensions, const TextCuts* cuts) {
  const double theta = TextAngle(f.Jikukaku);
  ChainFrame c{f,
               MyFunc::TurnDeg(f.Jikukaku),
               MyFunc::TurnDeg(theta),
               MyFunc::TurnDeg(-theta),
               {},
               {},
               {},
               1,
               inner,
               extensions,
               cuts};
  const Pt h = Rot(f.hx, f.hy, c.toDrawing);
  c.heightInText = Rot(h.x, h.y, c.fromText);
  c.unit = {MyFunc::Cos(Rad(theta)), MyFunc::Sin(Rad(theta))};
  c.direction = {10 * c.unit.x, 10 * c.unit.y};
  // The two frames differ by half a turn or none.
  const Pt up = Rot(0, 1, c.alongText), workUp = Rot(0, 1, c.toDrawing);
  c.textUp = up.x * workUp.x + up.y * workUp.y < 0 ? -1 : 1;
  return c;
}

// An extension line across the working frame at a point of height y: from
// just off the point to just past a dimension line at height hy; none for a
// point on or next to the line.
struct Reach {
  double from = 0, to = 0;
};

std::optional<Reach> ExtensionReach(const DrawingOptions& o, double hy, double y) {
  if (std::abs(hy - y) - o.ExtensionOffset <= MyFunc::kTol) return std::nullopt;
  if (hy >= y) return Reach{y + o.ExtensionOffset, hy + o.ExtensionOvershoot};
  return Reach{y - o.ExtensionOffset, hy - o.ExtensionOvershoot};
}

// The extension line at a point, from a to b in the drawing. A chain beyond
// another one at the same points (c.inner) draws only what the other's
// extension line does not: from where that one ends on, or nothing when it
// reaches as far; a line going the other way from the point is drawn whole.
bool ExtensionLineOf(const DrawingOptions& o, const ChainFrame& c, double x, double y, Pt& a,
                     Pt& b) {
  const WorkFrame& f = c.work;
  std::optional<Reach> r = ExtensionReach(o, f.hy, y);
  if (!r) return false;
  if (c.extensions != nullptr) {
    // Drawn already from nearer the point to at least where this one starts,
    // the same way: only what goes on beyond it.
    if (const std::optional<DrawnExtensions::Run> d = c.extensions->At(x)) {
      const bool sameWay = (d->to >= d->from) == (r->to >= r->from);
      const auto within = [](double v, double a, double b) {
        return std::min(a, b) - MyFunc::kTol <= v && v <= std::max(a, b) + MyFunc::kTol;
      };
      if (sameWay && within(r->from, d->from, d->to)) {
        if (std::abs(r->to - r->from) <= std::abs(d->to - r->from)) return false;
        r->from = d->to;
      }
    }
  } else if (const std::optional<Reach> drawn =
                 c.inner ? ExtensionReach(o, *c.inner, y) : std::nullopt;
             drawn && (*c.inner >= y) == (f.hy >= y)) {
    if (std::abs(r->to - y) <= std::abs(drawn->to - y)) return false;
    r->from = drawn->to;
  }
  a = Rot(x, r->from, c.toDrawing);
  b = Rot(x, r->to, c.toDrawing);
  return true;
}

ShapePoint SP(Pt p) { return {p.x, p.y}; }

}  // namespace layout

namespace {

template <class F>
void ForEachExtensionLine(const DrawingOptions& o, const ChainFrame& c, const ChainPlan& plan,
                          F f) {
  for (const ChainSpan& s : plan.spans) ForEachExtensionPiece(o, c, s.startX, s.startY, f);
  ForEachExtensionPiece(o, c, plan.lastX, plan.lastY, f);
}

void QueueExtensionLines(TJGdata& JG, const DrawingOptions& o, const ChainFrame& c,
                         const ChainPlan& plan, ChainPainter* painter) {
  ForEachExtensionLine(o, c, plan, [&JG, painter](Pt a, Pt b) {
    JG.S_Attr(kChainAttr);
    JG.S_Line(a.x, a.y, b.x, b.y);
    if (painter != nullptr) painter->Line(ChainLineKind::Extension, SP(a), SP(b));
  });
}

// Ends of a span's dimension line in the drawing.
struct SpanLine {
  Pt L1, L2;
};

SpanLine LineOf(const ChainSpan& s, const ChainFrame& c) {
  return {Rot(s.startX, c.work.hy, c.toDrawing), Rot(s.startX + s.length, c.work.hy, c.toDrawing)};
}

// A text in a row goes to the side of the span's first point where the height
// point lies, judged in the text's own frame.
bool RowsGoUp(const ChainSpan& s, const ChainFrame& c) {
  const Pt q = Rot(s.startX, s.startY, c.toDrawing);
  const Pt qText = Rot(q.x, q.y, c.fromText);
  return c.heightInText.y >= qText.y;
}

// Where a span's line, text and leader are drawn.
struct SpanDrawing {
  SpanLine line;
  Pt middle;    // of the line, where a leader starts
  Pt textBase;  // the text's base point
  bool leader = false;
  Pt leaderEnd;  // the leader's far end, by the text
};

SpanDrawing DrawSpan(const DrawingOptions& o, const ChainFrame& c, const TextKindValues& tk,
                     const ChainSpan& s) {
  SpanDrawing d;
  d.line = LineOf(s, c);
  d.middle = {(d.line.L1.x + d.line.L2.x) / 2, (d.line.L1.y + d.line.L2.y) / 2};
  if (!s.hasText) return d;
  const double tw = s.textWidth;
  const int32_t r = s.row;
  const double g = o.TextGap;
  Pt off;
  double leader = 0;
  if (s.placed) {
    off = Rot(s.textU, s.textV, c.alongText);
    leader = s.leader;
  } else if (r == 0) {
    off = Rot(-tw / 2, g, c.alongText);
  } else {
    const double step = tk.Ht * c.work.S + g;
    if (RowsGoUp(s, c)) {
      off = Rot(-tw / 2, step * r + g, c.alongText);
      leader = step * r;
    } else {
      off = Rot(-tw / 2, -step * (r + 1), c.alongText);
      leader = -step * r;
    }
  }
  d.textBase = {d.middle.x + off.x, d.middle.y + off.y};
  if (r >= 1) {
    const Pt e = Rot(0, leader, c.alongText);
    d.leader = true;
    d.leaderEnd = {d.middle.x + e.x, d.middle.y + e.y};
  }
  return d;
}

// A span's line with its text, and a leader to a text moved to a row.
void QueueSpan(TJGdata& JG, const DrawingOptions& o, const ChainFrame& c, const TextKindValues& tk,
               const ChainSpan& s, const std::vector<std::u16string>& texts, const SpanDrawing& d,
               ChainPainter* painter) {
  const Pt &L1 = d.line.L1, &L2 = d.line.L2;
  if (!s.hasText) {
    JG.S_Attr(kChainAttr);
    JG.S_Line(L1.x, L1.y, L2.x, L2.y);
    if (painter != nullptr) painter->Line(ChainLineKind::Dimension, SP(L1), SP(L2));
    return;
  }
  const std::u16string& text = texts[s.text];
  const Pt& T = d.textBase;
  const Pt& V = c.direction;
  const double S = c.work.S;
  const ChainText painted{SP(T),    SP(V),       text, tk.W * S, tk.Ht * S,
                          tk.D * S, s.textWidth, tk.C, s.row};
  if (!o.AsDimensionEntity) {
    JG.S_Attr(kChainAttr);
    JG.S_Line(L1.x, L1.y, L2.x, L2.y);
    JG.S_Mjs(tk.mjs, tk.W, tk.Ht, tk.D, tk.C, 0);
    JG.S_Mbs(0);
    JG.S_Attr(kChainAttr);
    JG.S_Text(2, T.x, T.y, V.x, V.y, text);
    if (painter != nullptr) {
      painter->Line(ChainLineKind::Dimension, SP(L1), SP(L2));
      painter->Text(painted);
    }
  } else {
    JG.S_Mjs(tk.mjs, tk.W, tk.Ht, tk.D, tk.C, 0);
    JG.S_Dim(L1.x, L1.y, L2.x, L2.y, T.x, T.y, V.x, V.y, text);
    if (painter != nullptr) painter->Dimension(SP(L1), SP(L2), painted);
  }
  if (d.leader) {
    JG.S_Attr(kChainAttr);
    JG.S_Line(d.middle.x, d.middle.y, d.leaderEnd.x, d.leaderEnd.y);
    if (painter != nullptr) painter->Line(ChainLineKind::Leader, SP(d.middle), SP(d.leaderEnd));
  }
}

// Each wide span carries both its own markers, so an inner point between two
// wide spans gets two; a point whose spans are all narrow gets one slash or dot.
template <class Sink>
void ForEachEndMark(Sink& sink, const DrawingOptions& o, const ChainFrame& c,
                    const ChainMarks& marks, const std::vector<ChainSpan>& spans) {
  const double S = c.work.S;
  BarbTrig trig;
  const auto wide = [&](size_t i) { return SpanIsWide(marks, spans[i].length); };
  for (size_t i = 0; i < spans.size(); ++i) {
    const SpanLine l = LineOf(spans[i], c);
    const Pt &L1 = l.L1, &L2 = l.L2;
    if (wide(i)) {
      EndMark(sink, o, S, o.StartMark, L1, MyFunc::AngleDeg(L1.x - L2.x, L1.y - L2.y), trig);
      EndMark(sink, o, S, o.EndMark, L2, MyFunc::AngleDeg(L2.x - L1.x, L2.y - L1.y), trig);
      continue;
    }
    const double a = MyFunc::AngleDeg(L2.x - L1.x, L2.y - L1.y);
    // A point next to a wide span has that span's marker already.
    if (!(i > 0 && wide(i - 1))) NarrowMark(sink, o, S, marks.slashScale, L1, a);
    if (i + 1 == spans.size()) NarrowMark(sink, o, S, marks.slashScale, L2, a);
  }
}

}  // namespace

namespace layout {

// A marker as the host draws it: the writer sends a scale of about 0 as 1.
ChainMarker MarkerAt(Pt at, double scale, double dir, int32_t code, double S) {
  return {SP(at), MarkerUnit(scale, S), dir, code};
}

}  // namespace layout

namespace {

struct QueueSink {
  TJGdata& JG;
  ChainPainter* painter;
  double S;
  void Room(Pt, double, const MarkRoom&) {}
  void Barb(Pt at, Pt end) {
    JG.S_Attr(kChainAttr);
    JG.S_Line(at.x, at.y, end.x, end.y);
    if (painter != nullptr) painter->Line(ChainLineKind::Barb, SP(at), SP(end));
  }
  void Marker(Pt at, double scale, double dir, int32_t code, bool narrow) {
    JG.S_Attr(kChainAttr);
    JG.S_Mark(at.x, at.y, scale, dir, code);
    if (painter != nullptr) painter->Mark(MarkerAt(at, scale, dir, code, S), narrow);
  }
  void Dot(Pt at) {
    JG.S_Attr(kChainAttr);
    JG.S_Ten(at.x, at.y);
    if (painter != nullptr) painter->Mark({SP(at), S, 0, 0}, true);
  }
};

struct ShapeSink {
  ChainShapes& out;
  double S;
  void Room(Pt, double, const MarkRoom&) {}
  void Barb(Pt at, Pt end) { out.lines.push_back({ChainLineKind::Barb, SP(at), SP(end), -1}); }
  void Marker(Pt at, double scale, double dir, int32_t code, bool) {
    out.markers.push_back(MarkerAt(at, scale, dir, code, S));
  }
  void Dot(Pt at) { out.markers.push_back({SP(at), S, 0, 0}); }
};

// What texts must keep clear of, as pieces in the texts' frame with the
// dimension line at height 0. A mark is the room it takes and a dot its
// point, each widened by the margin a value keeps from them.
class ClearSink {
 public:
  ClearSink(ClearDrawn& out, const ChainFrame& c, double line, double margin)
      : out_(out), c_(c), line_(line), margin_(margin) {}
  void Line(Pt a, Pt b) {
    const ClearPoint ends[2] = {InText(a), InText(b)};
    out_.Add(ends, 2);
  }
  // The room covers what the mark draws.
  void Barb(Pt, Pt) {}
  void Marker(Pt, double, double, int32_t, bool) {}
  void Room(Pt at, double dir, const MarkRoom& room) {
    // Along a chain the same few mark angles come back.
    if (!(turned_ && dir == angle_)) {
      turn_ = MyFunc::TurnDeg(dir);
      angle_ = dir;
      turned_ = true;
    }
    const double m = margin_;
    const double a0 = room.low - m, a1 = room.high + m, c = room.across + m;
    const double corners[4][2] = {{a0, -c}, {a1, -c}, {a1, c}, {a0, c}};
    ClearPoint piece[4];
    for (int k = 0; k < 4; ++k) {
      Pt p;
      turn_.Apply(p.x, p.y, corners[k][0], corners[k][1], 0, 0);
      piece[k] = InText({at.x + p.x, at.y + p.y});
    }
    out_.Add(piece, 4);
  }
  void Dot(Pt at) {
    const ClearPoint p = InText(at);
    if (!(margin_ > 0)) {
      out_.Add(&p, 1);
      return;
    }
    const double m = margin_;
    const ClearPoint square[4] = {
        {p.u - m, p.v - m}, {p.u + m, p.v - m}, {p.u + m, p.v + m}, {p.u - m, p.v + m}};
    out_.Add(square, 4);
  }
  // What another chain drew: its values widened by the margin, its lines and
  // its markers as drawn.
  void Drawn(const ChainShapes& shapes) {
    const double m = margin_;
    for (const TextBox& t : shapes.texts) {
      const double along[4] = {-m, t.width + m, t.width + m, -m};
      const double up[4] = {-m, -m, t.height + m, t.height + m};
      ClearPoint box[4];
      for (int k = 0; k < 4; ++k) {
        box[k] = InText({t.base.x + along[k] * t.dir.x - up[k] * t.dir.y,
                         t.base.y + along[k] * t.dir.y + up[k] * t.dir.x});
      }
      out_.Add(box, 4);
    }
    for (const ChainLine& l : shapes.lines) Line({l.a.x, l.a.y}, {l.b.x, l.b.y});
    for (const ChainMarker& mark : shapes.markers) {
      points_.clear();
      sizes_.clear();
      MarkerPieces(mark, points_, sizes_);
      size_t first = 0;
      for (const uint32_t n : sizes_) {
        piece_.clear();
        for (size_t i = first; i < first + n; ++i)
          piece_.push_back(InText({points_[i].x, points_[i].y}));
        out_.Add(piece_.data(), n);
        first += n;
      }
    }
  }

 private:
  ClearPoint InText(Pt p) const {
    const Pt q = Rot(p.x, p.y, c_.fromText);
    return {q.x, q.y - line_};
  }
  ClearDrawn& out_;
  const ChainFrame& c_;
  double line_;
  double margin_;
  MyFunc::Turn turn_;
  double angle_ = 0;
  bool turned_ = false;
  std::vector<ShapePoint> points_;
  std::vector<uint32_t> sizes_;
  std::vector<ClearPoint> piece_;
};

// The lines and marks of the chain: where they go does not depend on the texts.
void AddFixedShapes(ChainShapes& out, const DrawingOptions& o, const ChainFrame& c,
                    const ChainMarks& marks, const ChainPlan& plan) {
  out.unit = c.work.S;
  // Room for every item at once, and for an overall dimension's few appended
  // after them: a huge chain's lists are never moved as they grow.
  const size_t spans = plan.spans.size() + 1;  // the overall dimension spans once
  out.lines.reserve(kChainLinesPerSpan * spans + 2);
  out.texts.reserve(spans);
  out.markers.reserve(kChainMarksPerSpan * spans + 2);
  ForEachExtensionLine(o, c, plan, [&out](Pt a, Pt b) {
    out.lines.push_back({ChainLineKind::Extension, SP(a), SP(b), -1});
  });
  for (const ChainSpan& s : plan.spans) {
    const SpanLine l = LineOf(s, c);
    out.lines.push_back({ChainLineKind::Dimension, SP(l.L1), SP(l.L2), -1});
  }
  ShapeSink sink{out, c.work.S};
  ForEachEndMark(sink, o, c, marks, plan.spans);
}

void AddTextShapes(ChainShapes& out, const ChainFrame& c, const TextKindValues& tk,
                   const ChainSpan& s, const SpanDrawing& d) {
  if (!s.hasText) return;
  const auto text = static_cast<int32_t>(out.texts.size());
  out.texts.push_back({SP(d.textBase), SP(c.unit), s.textWidth, tk.Ht * c.work.S});
  if (d.leader) out.lines.push_back({ChainLineKind::Leader, SP(d.middle), SP(d.leaderEnd), text});
}

// Texts placed clear of the lines and marks, taken into the texts' frame.
// Texts keep off the dimension line by the way they are placed.
void PlaceTextsClear(ChainPlan& plan, const DrawingOptions& o, const ChainFrame& c,
                     const TextKindValues& tk, const ChainMarks& marks,
                     const ChainSurroundings& around) {
  std::vector<ChainSpan>& spans = plan.spans;
  const double S = c.work.S;
  const double gap = std::max(o.TextGap, 0.0);
  auto inText = [&c](double x, double y) { return Rot(x, y, c.fromText); };
  const SpanLine first = LineOf(spans.front(), c);
  ClearDrawn drawn;
  ClearSink sink(drawn, c, inText(first.L1.x, first.L1.y).y, gap);
  ForEachExtensionLine(o, c, plan, [&sink](Pt a, Pt b) { sink.Line(a, b); });
  ForEachEndMark(sink, o, c, marks, spans);
  if (around.outerPoints != nullptr && around.outerSide != 0) {
    // The extension lines of the chain beyond run on from this one's at its
    // ends, out past every row it can use on that side.
    drawn.wallsUp = around.outerSide * c.textUp > 0;
    for (int32_t i = 0; i < around.outerPoints->pnn; ++i) {
      const T1pField& p = around.outerPoints->pnt[static_cast<size_t>(i)];
      if (p.mode == 0) continue;
      const Pt q = Rot(p.x, p.y, c.toDrawing);
      drawn.walls.push_back(inText(q.x, q.y).x);
    }
  }
  if (c.inner) {
    // No row towards the chain this one stands beyond.
    drawn.wallsUp = (*c.inner - c.work.hy) * c.textUp > 0;
    drawn.closed = true;
  }
  if (around.drawn != nullptr) sink.Drawn(*around.drawn);
  std::vector<ClearText> texts;
  std::vector<size_t> spanOf;
  for (size_t i = 0; i < spans.size(); ++i) {
    const ChainSpan& s = spans[i];
    if (!s.hasText) continue;
    const SpanLine l = LineOf(s, c);
    const double u1 = inText(l.L1.x, l.L1.y).x, u2 = inText(l.L2.x, l.L2.y).x;
    const Pt M{(l.L1.x + l.L2.x) / 2, (l.L1.y + l.L2.y) / 2};
    texts.push_back({inText(M.x, M.y).x, std::min(u1, u2), std::max(u1, u2), s.textWidth,
                     s.length >= s.textWidth, RowsGoUp(s, c), s.row});
    spanOf.push_back(i);
  }
  // A text drawn through its own line counts as one sitting on it.
  // Values side by side keep the gap too; where that is more than the plain
  // layout keeps, none of its places can be kept.
  const double rowGap = (tk.W + tk.D) * S;
  const ClearMetrics m{tk.Ht * S, gap, std::max(rowGap, gap), kTouchTolerance * std::abs(S) / 4,
                       o.TextGap >= 0 && rowGap >= gap};
  const std::vector<ClearSpot> spots = PlaceClear(texts, drawn, m);
  for (size_t k = 0; k < spots.size(); ++k) {
    ChainSpan& s = spans[spanOf[k]];
    s.row = spots[k].row;
    // Where the plain layout puts it, it is drawn exactly as there.
    if (spots[k].plain) continue;
    s.placed = true;
    s.textU = spots[k].u;
    s.textV = spots[k].v;
    s.leader = spots[k].leader;
  }
}

// Takes in what reaches from low to high across the line, in the texts'
// frame (the line at 0).
void Extend(ChainReach& r, const ChainFrame& c, double low, double high, bool row) {
  for (const double v : {low, high}) {
    const double y = c.textUp * v;
    SideReach& side = y > 0 ? r.above : r.below;
    const double far = std::abs(y);
    side.all = std::max(side.all, far);
    if (row) side.rows = std::max(side.rows, far);
  }
}

// The widest room across of the chain's marks, on both sides.
double MarksAcross(const DrawingOptions& o, double S, const ChainMarks& marks) {
  double across = 0;
  for (const int32_t kind : {o.StartMark, o.EndMark}) {
    across = std::max(across, RoomOf(kind, o.ArrowLength, o.ArrowAngle,
                                     kind == 0 ? S : MarkerUnit(o.MarkerScale, S))
                                  .across);
  }
  if (o.NarrowMark == 0)
    across = std::max(across, RoomOf(kSlashMarker, 0, 0, MarkerUnit(marks.slashScale, S)).across);
  return across;
}

void AddMarkReach(ChainReach& r, const DrawingOptions& o, double S, const ChainMarks& marks) {
  const double across = MarksAcross(o, S, marks);
  r.above.all = std::max(r.above.all, across);
  r.below.all = std::max(r.below.all, across);
}

void AddTextReach(ChainReach& r, const ChainFrame& c, const TextKindValues& tk, const ChainSpan& s,
                  const SpanDrawing& d, double line) {
  if (!s.hasText) return;
  const double base = Rot(d.textBase.x, d.textBase.y, c.fromText).y - line;
  const bool row = s.row >= 1;
  Extend(r, c, base, base + tk.Ht * c.work.S, row);
  if (d.leader) Extend(r, c, 0, Rot(d.leaderEnd.x, d.leaderEnd.y, c.fromText).y - line, row);
}

}  // namespace

void DrawnExtensions::Add(const DrawingOptions& o, const PointList& points, double height) {
  std::vector<Entry> added;
  for (int32_t i = 0; i < points.pnn; ++i) {
    const T1pField& p = points.pnt[static_cast<size_t>(i)];
    if (p.mode == 0) continue;
    if (const std::optional<Reach> r = ExtensionReach(o, height, p.y)) {
      added.push_back({p.x, {r->from, r->to}});
    }
  }
  // The points come sorted by x; a later chain's line at a position replaces
  // the earlier one there (it reaches further out).
  std::vector<Entry> merged;
  merged.reserve(entries_.size() + added.size());
  size_t a = 0, b = 0;
  while (a < entries_.size() || b < added.size()) {
    if (b == added.size() || (a < entries_.size() && entries_[a].x < added[b].x - kTol)) {
      merged.push_back(entries_[a++]);
    } else if (a == entries_.size() || added[b].x < entries_[a].x - kTol) {
      merged.push_back(added[b++]);
    } else {
      merged.push_back({entries_[a].x, added[b].run});
      ++a;
      ++b;
    }
  }
  entries_ = std::move(merged);
}

std::optional<DrawnExtensions::Run> DrawnExtensions::At(double x) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), x - kTol,
                                   [](const Entry& e, double v) { return e.x < v; });
  if (it == entries_.end() || it->x > x + kTol) return std::nullopt;
  return it->run;
}

TextCuts::TextCuts(const ChainShapes& drawn, const WorkFrame& f, double margin) {
  const MyFunc::Turn toWork = MyFunc::TurnDeg(-f.Jikukaku);
  boxes_.reserve(drawn.texts.size());
  for (const TextBox& t : drawn.texts) {
    const double along[4] = {0, t.width, t.width, 0}, up[4] = {0, 0, t.height, t.height};
    Box b{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (int k = 0; k < 4; ++k) {
      const Pt p = Rot(t.base.x + along[k] * t.dir.x - up[k] * t.dir.y,
                       t.base.y + along[k] * t.dir.y + up[k] * t.dir.x, toWork);
      b = {std::min(b.u0, p.x), std::max(b.u1, p.x), std::min(b.v0, p.y), std::max(b.v1, p.y)};
    }
    boxes_.push_back({b.u0 - margin, b.u1 + margin, b.v0 - margin, b.v1 + margin});
  }
  std::sort(boxes_.begin(), boxes_.end(), [](const Box& a, const Box& b) { return a.u0 < b.u0; });
  reach_.resize(boxes_.size());
  double far = -std::numeric_limits<double>::infinity();
  for (size_t k = 0; k < boxes_.size(); ++k) reach_[k] = far = std::max(far, boxes_[k].u1);
}

void TextCuts::Split(double x, double from, double to,
                     std::vector<std::pair<double, double>>& out) const {
  out.clear();
  // The boxes the line passes through (strictly: a line along a box's edge
  // only touches it), found from the last box that starts left of x back
  // while some box before reaches past x.
  std::vector<std::pair<double, double>> cut;
  size_t k = static_cast<size_t>(std::lower_bound(boxes_.begin(), boxes_.end(), x,
                                                  [](const Box& b, double v) { return b.u0 < v; }) -
                                 boxes_.begin());
  while (k > 0 && reach_[k - 1] > x) {
    --k;
    if (boxes_[k].u0 < x && x < boxes_[k].u1) cut.emplace_back(boxes_[k].v0, boxes_[k].v1);
  }
  const double low = std::min(from, to), high = std::max(from, to);
  std::sort(cut.begin(), cut.end());
  std::vector<std::pair<double, double>> free;
  double at = low;
  for (const auto& [v0, v1] : cut) {
    if (v1 <= at) continue;
    if (v0 >= high) break;
    if (v0 > at) free.emplace_back(at, v0);
    at = std::max(at, v1);
  }
  if (at < high) free.emplace_back(at, high);
  if (free.size() == 1 && free.front().first == low && free.front().second == high) {
    out.emplace_back(from, to);
    return;
  }
  // Pieces of no length are left out; the order follows the line's.
  for (const auto& piece : free) {
    if (piece.second - piece.first > MyFunc::kTol) out.push_back(piece);
  }
  if (from > to) {
    std::reverse(out.begin(), out.end());
    for (auto& [a, b] : out) std::swap(a, b);
  }
}

double OneSpanReach(const DrawingOptions& o, const TJGdata& JG, const WorkFrame& f, int32_t side) {
  const TextKindValues tk = ChooseTextKind(o.TextKind, JG);
  const ChainFrame frame = MakeChainFrame(f, std::nullopt);
  const double across = MarksAcross(o, f.S, MarksOf(o, f.S));
  if (frame.textUp != side) return across;
  // A value on the line may be lifted by up to its own height.
  const double gap = std::max(o.TextGap, 0.0);
  return std::max(across, gap + 2 * tk.Ht * f.S);
}

void QueueDimensionChain(const DrawingOptions& o, TJGdata& JG, const WorkFrame& f,
                         const PointList& points, const EngineUi& ui, ChainShapes* shapes,
                         std::optional<double> beyondHeight, ChainPainter* painter,
                         const ChainSurroundings* around) {
  if (o.Running()) {
    QueueRunningChain(o, JG, f, points, ui, shapes, beyondHeight, painter, around);
    return;
  }
  const TextKindValues tk = ChooseTextKind(o.TextKind, JG);
  ChainPlan plan = PlanSpans(o, points, tk, f.S);
  if (plan.spans.empty()) return;  // fewer than two measured points: no chain
  const ChainMarks marks = MarksOf(o, f.S);
  const ChainSurroundings none;
  const ChainSurroundings& near = around != nullptr ? *around : none;
  const std::optional<TextCuts> cuts =
      near.cutBy != nullptr
          ? std::optional<TextCuts>(std::in_place, *near.cutBy, f, std::max(o.TextGap, 0.0))
          : std::nullopt;
  const ChainFrame frame =
      MakeChainFrame(f, beyondHeight, near.extensions, cuts ? &*cuts : nullptr);
  // Far left of every text, so the first text always finds row 1 free.
  AssignTextRows(plan.spans, tk, f.S, points.pnt[0].x - 1000000 * f.S);
  if (o.AvoidCollisions) PlaceTextsClear(plan, o, frame, tk, marks, near);
  ChainReach reach;
  const SpanLine firstLine = LineOf(plan.spans.front(), frame);
  const double line = Rot(firstLine.L1.x, firstLine.L1.y, frame.fromText).y;
  if (near.reach != nullptr) AddMarkReach(reach, o, f.S, marks);
  if (shapes != nullptr) {
    *shapes = ChainShapes{};
    AddFixedShapes(*shapes, o, frame, marks, plan);
  }

  Status(ui, u"処理中です");
  const ChainPen pen = QueueHeader(JG);
  if (painter != nullptr) painter->Begin(pen, beyondHeight.has_value(), plan.spans.size());
  QueueExtensionLines(JG, o, frame, plan, painter);
  for (const ChainSpan& s : plan.spans) {
    const SpanDrawing d = DrawSpan(o, frame, tk, s);
    QueueSpan(JG, o, frame, tk, s, plan.texts, d, painter);
    if (shapes != nullptr) AddTextShapes(*shapes, frame, tk, s, d);
    if (near.reach != nullptr) AddTextReach(reach, frame, tk, s, d, line);
  }
  if (near.reach != nullptr) *near.reach = reach;
  QueueSink sink{JG, painter, f.S};
  ForEachEndMark(sink, o, frame, marks, plan.spans);
  JG.S_Mjs(JG.CurMjs, JG.CurMjsW, JG.CurMjsH, JG.CurMjsD, JG.CurMjsC, 0);
}
