#include "Preview.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>

#include "Collisions.h"
#include "Degenerate.h"
#include "Engine.h"
#include "Layout.h"
#include "MyFunc.h"
#include "PointStage.h"
#include "Points.h"
#include "Running.h"
#include "WriteState.h"

namespace {

PreviewPoint P(double x, double y) { return PreviewPoint{x, y}; }

// Moves from's items to the end of to; the lists of a huge chain are moved whole
// rather than copied.
template <class T>
void Append(std::vector<T>& to, std::vector<T>&& from) {
  if (to.empty()) {
    to = std::move(from);
    return;
  }
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// ---- The selection ------------------------------------------------------------

PreviewArc MakeArc(int32_t col, double cx, double cy, double r) {
  PreviewArc a;
  a.colour = col;
  a.centre = P(cx, cy);
  a.r = r;
  return a;
}

// Paper mm to drawing units for an entity of layer group g.
double GroupScale(const TJGdata& JG, int32_t g) { return LayerGroupScale(JG, g); }

void AddText(DisplayList& out, PreviewRole role, const TJGdata& JG, const TJwwEntText& t) {
  const double s = GroupScale(JG, t.att.LGrp);
  PreviewText p;
  p.role = role;
  p.colour = t.att.Col;
  p.base = P(t.x1, t.y1);
  p.angleDeg = MyFunc::AngleDeg(t.x2, t.y2);
  p.charWidth = t.mw * s;
  p.charHeight = t.mh * s;
  p.spacing = t.md * s;
  p.width = MyFunc::TextWidthUnits(t.st, t.mw, t.md) * s;
  p.font = t.fo;
  p.text = t.st;
  out.texts.push_back(std::move(p));
}

void AddCircularSolid(DisplayList& out, int32_t col, double cx, double cy, double r, double he,
                      double ka) {
  PreviewArc arc = MakeArc(col, cx, cy, r);
  arc.flatness = he;
  arc.tilt = ka;
  out.fills.push_back({PreviewRole::Selection, col, ArcOutline(arc, 48)});
}

void AddSelection(const TJGdata& JG, DisplayList& out) {
  constexpr PreviewRole kSel = PreviewRole::Selection;
  for (int32_t i = 0; i < JG.EntLineN; ++i) {
    const TJwwEntLine& e = JG.EntLine[static_cast<size_t>(i)];
    out.segments.push_back({kSel, e.att.Col, P(e.x1, e.y1), P(e.x2, e.y2)});
  }
  for (int32_t i = 0; i < JG.EntCircN; ++i) {
    const TJwwEntCircle& e = JG.EntCirc[static_cast<size_t>(i)];
    PreviewArc a = MakeArc(e.att.Col, e.cx, e.cy, e.cr);
    out.arcs.push_back(a);
  }
  for (int32_t i = 0; i < JG.EntArcN; ++i) {
    const TJwwEntArc& e = JG.EntArc[static_cast<size_t>(i)];
    PreviewArc a = MakeArc(e.att.Col, e.cx, e.cy, e.cr);
    a.flatness = e.he;
    a.tilt = e.ka;
    a.startDeg = e.sa;
    a.endDeg = e.ea;
    a.full = std::fabs(MyFunc::NormDeg(e.ea - e.sa)) <= MyFunc::kTol ||
             std::fabs(MyFunc::NormDeg(e.ea - e.sa) - 360) <= MyFunc::kTol;
    out.arcs.push_back(a);
  }
  for (int32_t i = 0; i < JG.EntTextN; ++i)
    AddText(out, kSel, JG, JG.EntText[static_cast<size_t>(i)]);
  for (int32_t i = 0; i < JG.EntPntN; ++i) {
    const TJwwEntPnt& e = JG.EntPnt[static_cast<size_t>(i)];
    out.dots.push_back({kSel, e.att.Col, P(e.px, e.py)});
  }
  for (int32_t i = 0; i < JG.EntMarkN; ++i) {
    const TJwwEntMark& e = JG.EntMark[static_cast<size_t>(i)];
    out.markers.push_back(
        {kSel, e.att.Col, P(e.px, e.py), e.bai * GroupScale(JG, e.att.LGrp), e.ang, e.cod});
  }
  for (int32_t i = 0; i < JG.EntDimN; ++i) {
    const TJwwEntDim& e = JG.EntDim[static_cast<size_t>(i)];
    out.segments.push_back({kSel, e.lin.att.Col, P(e.lin.x1, e.lin.y1), P(e.lin.x2, e.lin.y2)});
    AddText(out, kSel, JG, e.txt);
  }
  for (int32_t i = 0; i < JG.EntBlkN; ++i) {
    const TJwwEntBlk& e = JG.EntBlk[static_cast<size_t>(i)];
    out.dots.push_back({kSel, e.att.Col, P(e.px, e.py)});
  }
  for (int32_t i = 0; i < JG.EntSld2N; ++i) {
    const TJwwEntSld2& e = JG.EntSld2[static_cast<size_t>(i)];
    out.segments.push_back({kSel, e.att.Col, P(e.x1, e.y1), P(e.x2, e.y2)});
  }
  for (int32_t i = 0; i < JG.EntSld3N; ++i) {
    const TJwwEntSld3& e = JG.EntSld3[static_cast<size_t>(i)];
    out.fills.push_back({kSel, e.att.Col, {P(e.x1, e.y1), P(e.x2, e.y2), P(e.x3, e.y3)}});
  }
  for (int32_t i = 0; i < JG.EntSld4N; ++i) {
    const TJwwEntSld4& e = JG.EntSld4[static_cast<size_t>(i)];
    out.fills.push_back(
        {kSel, e.att.Col, {P(e.x1, e.y1), P(e.x2, e.y2), P(e.x3, e.y3), P(e.x4, e.y4)}});
  }
  for (int32_t i = 0; i < JG.EntSldCN; ++i) {
    const TJwwEntSldC& e = JG.EntSldC[static_cast<size_t>(i)];
    AddCircularSolid(out, e.att.Col, e.cx, e.cy, e.cr, e.he, e.ka);
  }
  for (int32_t i = 0; i < JG.EntSldEN; ++i) {
    const TJwwEntSldC& e = JG.EntSldE[static_cast<size_t>(i)];
    AddCircularSolid(out, e.att.Col, e.cx, e.cy, e.cr, e.he, e.ka);
  }
  for (int32_t i = 0; i < JG.EntSldON; ++i) {
    const TJwwEntSldD& e = JG.EntSldO[static_cast<size_t>(i)];
    AddCircularSolid(out, e.att.Col, e.cx, e.cy, e.cr, e.he, e.ka);
  }
  for (int32_t i = 0; i < JG.EntSldGN; ++i) {
    const TJwwEntSldD& e = JG.EntSldG[static_cast<size_t>(i)];
    AddCircularSolid(out, e.att.Col, e.cx, e.cy, e.cr, e.he, e.ka);
  }
}

// ---- The chain ----------------------------------------------------------------

PreviewPoint P(ShapePoint p) { return PreviewPoint{p.x, p.y}; }

PreviewRole RoleOf(ChainLineKind kind) {
  switch (kind) {
    case ChainLineKind::Extension: return PreviewRole::ExtensionLine;
    case ChainLineKind::Dimension: return PreviewRole::DimensionLine;
    case ChainLineKind::Leader: return PreviewRole::Leader;
    case ChainLineKind::Barb: return PreviewRole::EndMark;
  }
  return PreviewRole::EndMark;
}

// The chain as the host draws it, told item by item as it is queued: in the
// order the host reads it back, where dimension entities follow the lines and
// texts, and without what the writer drops. Counts the rows the chain's own
// texts take (the overall dimension's are not among them).
class ListPainter final : public ChainPainter {
 public:
  explicit ListPainter(DisplayList& out) : out_(out) {}

  void Begin(const ChainPen& pen, bool beyond, size_t spans) override {
    pen_ = pen;
    beyond_ = beyond;
    // Room for the chain and an overall dimension after it, made once: a huge
    // chain's lists are never moved as they grow.
    room_ = spans + 1;
    MakeRoom(out_.segments, kChainLinesPerSpan * room_ + 2);
    MakeRoom(out_.texts, room_);
    MakeRoom(out_.markers, kChainMarksPerSpan * room_ + 2);
    MakeRoom(out_.dots, kChainMarksPerSpan * room_ + 2);
  }
  void Line(ChainLineKind kind, ShapePoint a, ShapePoint b) override {
    if (jwwgaibu::Coincide(a.x, a.y, b.x, b.y)) return;
    out_.segments.push_back({RoleOf(kind), pen_.lineColour, P(a), P(b)});
  }
  void Text(const ChainText& t) override {
    CountRow(t);
    Take(t, out_.texts);
  }
  void Dimension(ShapePoint a, ShapePoint b, const ChainText& t) override {
    CountRow(t);
    if (jwwgaibu::Coincide(a.x, a.y, b.x, b.y) || NoDirection(t)) return;
    if (dimensionLines_.empty()) {
      MakeRoom(dimensionLines_, room_);
      MakeRoom(dimensionTexts_, room_);
    }
    dimensionLines_.push_back({PreviewRole::DimensionLine, pen_.lineColour, P(a), P(b)});
    Take(t, dimensionTexts_);
  }
  void Mark(const ChainMarker& m, bool narrow) override {
    const PreviewRole role = narrow ? PreviewRole::NarrowMark : PreviewRole::EndMark;
    if (m.code == 0) {
      out_.dots.push_back({role, pen_.pointColour, P(m.at)});
    } else {
      out_.markers.push_back({role, pen_.pointColour, P(m.at), m.unit, m.angleDeg, m.code});
    }
  }
  void Circle(ShapePoint centre, double radius) override {
    out_.arcs.push_back({PreviewRole::EndMark, pen_.pointColour, P(centre), radius});
  }

  // Puts the dimension entities after the lines and texts.
  void Finish() {
    Append(out_.segments, std::move(dimensionLines_));
    Append(out_.texts, std::move(dimensionTexts_));
  }
  int32_t Rows() const { return rows_; }

 private:
  // Room for more items after those list holds.
  template <class T>
  static void MakeRoom(std::vector<T>& list, size_t more) {
    if (list.capacity() - list.size() >= more) return;
    list.reserve(list.size() + more);
    MyFunc::ExpectLargeFill(list.data(), list.capacity() * sizeof(T));
  }
  static bool NoDirection(const ChainText& t) {
    return jwwgaibu::NearZero(t.direction.x) && jwwgaibu::NearZero(t.direction.y);
  }
  void CountRow(const ChainText& t) {
    if (beyond_ || t.row < 1) return;
    const auto r = static_cast<size_t>(t.row);
    if (r >= rowTaken_.size()) rowTaken_.resize(r + 1);
    if (!rowTaken_[r]) ++rows_;
    rowTaken_[r] = true;
  }
  void Take(const ChainText& t, std::vector<PreviewText>& to) {
    if (NoDirection(t) || MyFunc::IsBlank(t.text)) return;
    // Every text of a chain runs the same way.
    if (!angled_ || t.direction.x != direction_.x || t.direction.y != direction_.y) {
      direction_ = t.direction;
      angle_ = MyFunc::AngleDeg(t.direction.x, t.direction.y);
      angled_ = true;
    }
    PreviewText& p = to.emplace_back();
    p.role = PreviewRole::ValueText;
    p.colour = t.colour;
    p.base = P(t.base);
    p.angleDeg = angle_;
    p.charWidth = t.charWidth;
    p.charHeight = t.charHeight;
    p.spacing = t.spacing;
    p.width = t.width;
    p.font = pen_.font;
    p.text = std::u16string(t.text);
  }

  DisplayList& out_;
  ChainPen pen_;
  bool beyond_ = false;
  size_t room_ = 0;
  std::vector<PreviewSegment> dimensionLines_;
  std::vector<PreviewText> dimensionTexts_;
  std::vector<bool> rowTaken_;
  int32_t rows_ = 0;
  bool angled_ = false;
  ShapePoint direction_;
  double angle_ = 0;
};

// Spans of the measured points, and those too short for both end marks; in
// running form, those too short for their values side by side (whose values
// are moved apart).
void CountSpans(const DrawingOptions& prepared, const TJGdata& JG, double S,
                const PointList& points, PreviewCounts& c) {
  const ChainMarks marks = MarksOf(prepared, S);
  const bool running = prepared.Running();
  const double pitch = running ? RunningPitch(prepared, JG, S) : 0;
  const T1pField* previous = nullptr;
  for (int32_t i = 0; i < points.pnn; ++i) {
    const T1pField& p = points.pnt[static_cast<size_t>(i)];
    if (p.mode == 0) continue;
    if (previous != nullptr) {
      ++c.spans;
      const double length = std::fabs(p.x - previous->x);
      c.narrowSpans += running ? !(length >= pitch) : !SpanIsWide(marks, length);
    }
    previous = &p;
  }
}

// What the point stage tells of the points, in a picture's counts.
void CountPoints(const ShapeReport& report, const PointList& points, PreviewCounts& c) {
  c.pointsFound = report.found;
  c.merged = report.merged;
  c.measured = CountMeasured(points);
  c.dropped = report.dropped;
  c.ruleDropped = report.ruleDropped;
  c.added = report.added;
  c.offered = report.listOffered ? report.offered : -1;
}

PreviewRole RoleOf(PointFate fate) {
  switch (fate) {
    case PointFate::Measured: return PreviewRole::MeasuredPoint;
    case PointFate::Added: return PreviewRole::AddedPoint;
    case PointFate::Dropped:
    case PointFate::RuleDropped: return PreviewRole::DroppedPoint;
    case PointFate::Offered: return PreviewRole::OfferedPoint;
  }
  return PreviewRole::OfferedPoint;
}

void AddPointDots(const ShapeReport& report, int32_t colour, DisplayList& out) {
  for (const FatedPoint& p : report.points) {
    out.dots.push_back({RoleOf(p.fate), colour, PreviewPoint{p.at.x, p.at.y}});
  }
}

}  // namespace

void PreviewCache::Serve(const TJGdata& JG) {
  if (drawing_ != &JG) {
    *this = PreviewCache{};
    drawing_ = &JG;
  }
}

std::shared_ptr<const PreviewSelection> PreviewCache::SelectionOf(const TJGdata& JG) {
  Serve(JG);
  if (!selection_) {
    auto selection = std::make_shared<PreviewSelection>();
    AddSelection(JG, selection->list);
    selection->bounded = Bounds(selection->list, selection->low, selection->high);
    selection_ = std::move(selection);
  }
  return selection_;
}

PreviewPicture PreviewCache::Build(const DimOptions& options, TJGdata& JG,
                                   const std::u16string& firstArg, const Shaping& shaping,
                                   PreviewShow show) {
  PreviewPicture pic;
  pic.selection = SelectionOf(JG);

  // The point stage depends on its key alone; the layout on every setting.
  RunPointStageFor(
      PointStageKeyOf(options, firstArg, shaping, show == PreviewShow::ChainAndOffered), JG);
  const PointList& points = points_;
  const ShapeReport& report = report_;

  // The chain is queued as a confirmed run queues it, for the same check that
  // every number written is finite; its lines are let go as they come. The
  // picture is what the layout tells of each item queued, after the points.
  DisplayList& chain = pic.chain;
  AddPointDots(report, JG.CurCol, chain);
  const size_t pointDots = chain.dots.size();
  ChainResult result;
  ChainShapes shapes;
  ListPainter painter(chain);
  {
    WriteStateAside aside(JG);
    JG.t_Mem.DrainWhenFull([](std::string_view, bool) { return true; });
    result = QueueChainOfPoints(options, JG, points, EngineUi{}, &shapes, &painter, firstArg,
                                &pic.counts.tiers);
  }

  const WorkFrame frame = MakeWorkFrame(JG, options.Direction);
  PreviewCounts& c = pic.counts;
  CountPoints(report, points, c);
  if (result != ChainResult::Queued) {
    // Nothing of a chain that is not drawn is shown, its points are.
    std::vector<PreviewDot> dots(chain.dots.begin(),
                                 chain.dots.begin() + static_cast<std::ptrdiff_t>(pointDots));
    chain = DisplayList{};
    chain.dots = std::move(dots);
  }
  if (result == ChainResult::TooFewPoints) {
    pic.notice = std::u16string(kTooFewPointsMessage);
    return pic;
  }
  pic.hasChain = true;
  CountSpans(PrepareOptions(options, frame.S), JG, frame.S, points, c);
  // A chain that is not drawn shows no items and takes no rows, and says why
  // as OK would.
  if (result != ChainResult::Queued) {
    pic.notice = std::u16string(kNotFiniteMessage);
    return pic;
  }

  c.rowsUsed = painter.Rows();
  c.overlapping = CountCollidingTexts(shapes);
  shapes = ChainShapes{};
  painter.Finish();
  return pic;
}

void PreviewCache::RunPointStageFor(const PointStageKey& key, const TJGdata& JG) {
  Serve(JG);
  if (key_ == key) return;
  key_.reset();
  report_ = ShapeReport{};
  RunPointStage(key, JG, points_, EngineUi{}, &report_);
  key_ = key;
}

PreviewCounts PreviewCache::PointCounts(const DimOptions& options, const TJGdata& JG,
                                        const std::u16string& firstArg, const Shaping& shaping) {
  // Listing the offered points changes no count but the offered one: the kept
  // stage serves whichever way it was asked, and the next picture keeps it.
  Serve(JG);
  const bool listOffered = key_ && key_->listOffered;
  RunPointStageFor(PointStageKeyOf(options, firstArg, shaping, listOffered), JG);
  PreviewCounts c;
  CountPoints(report_, points_, c);
  c.offered = -1;
  return c;
}

PreviewPicture PreviewCache::Selection(const TJGdata& JG, std::u16string message) {
  PreviewPicture pic = MessagePicture(std::move(message));
  pic.selection = SelectionOf(JG);
  return pic;
}

PreviewPicture BuildPreview(const DimOptions& options, TJGdata& JG, const std::u16string& firstArg,
                            const Shaping& shaping, PreviewShow show) {
  return PreviewCache{}.Build(options, JG, firstArg, shaping, show);
}

PreviewPicture MessagePicture(std::u16string message) {
  PreviewPicture pic;
  pic.message = std::move(message);
  return pic;
}

PreviewPicture SelectionPicture(const TJGdata& JG, std::u16string message) {
  return PreviewCache{}.Selection(JG, std::move(message));
}

DisplayList WholeList(const PreviewPicture& picture) {
  DisplayList whole;
  if (picture.selection) whole = picture.selection->list;
  const DisplayList& c = picture.chain;
  whole.segments.insert(whole.segments.end(), c.segments.begin(), c.segments.end());
  whole.arcs.insert(whole.arcs.end(), c.arcs.begin(), c.arcs.end());
  whole.fills.insert(whole.fills.end(), c.fills.begin(), c.fills.end());
  whole.texts.insert(whole.texts.end(), c.texts.begin(), c.texts.end());
  whole.markers.insert(whole.markers.end(), c.markers.begin(), c.markers.end());
  whole.dots.insert(whole.dots.end(), c.dots.begin(), c.dots.end());
  return whole;
}

std::u16string FontFace(std::u16string_view font) {
  if (font.size() >= 2 && font.front() == u'<' && font.back() == u'>') {
    font = font.substr(1, font.size() - 2);
  }
  return std::u16string(font.empty() ? u"ＭＳ ゴシック" : font);
}

namespace {

// One tier's item: "下 2段目 芯 5点", and why it is left out when it is.
std::u16string TierItem(const TierAccount& t, bool sides) {
  static constexpr std::u16string_view kFacing[4] = {u"下", u"右", u"上", u"左"};
  std::u16string item;
  if (sides) item = std::u16string(kFacing[static_cast<size_t>(t.facing & 3)]) + u" ";
  item += MyFunc::IntToText(t.tier) + u"段目 " +
          std::u16string(kTierKindNames[static_cast<size_t>(t.kind)]) + u" " +
          MyFunc::IntToText(t.measured) + u"点";
  if (t.fate == TierFate::TooFewPoints) item += u"（省略：点が２つ未満）";
  if (t.fate == TierFate::Repeats) item += u"（省略：前の段と同じ）";
  return item;
}

}  // namespace

std::vector<std::u16string> CountsItems(const PreviewCounts& c) {
  using MyFunc::IntToText;
  if (!c.tiers.empty()) {
    // With tiers the chain's own counts tell of the picked points alone:
    // each tier tells its own, the overlaps are of everything drawn.
    std::vector<std::u16string> items = {u"重なり " + IntToText(c.overlapping)};
    for (const TierAccount& t : c.tiers) items.push_back(TierItem(t, c.tiers.back().side > 0));
    return items;
  }
  std::vector<std::u16string> items = {
      u"取得点 " + IntToText(c.pointsFound) + u"（重複 " + IntToText(c.merged) + u"）",
      u"計測点 " + IntToText(c.measured),
      u"寸法 " + IntToText(c.spans) + u"（狭い " + IntToText(c.narrowSpans) + u"）",
      u"段 " + IntToText(c.rowsUsed),
      u"重なり " + IntToText(c.overlapping),
  };
  if (c.dropped + c.ruleDropped > 0) {
    std::u16string dropped = u"除外 " + IntToText(c.dropped + c.ruleDropped);
    if (c.ruleDropped > 0) dropped += u"（最小寸法 " + IntToText(c.ruleDropped) + u"）";
    items.push_back(std::move(dropped));
  }
  if (c.added > 0) items.push_back(u"追加 " + IntToText(c.added));
  if (c.offered >= 0) items.push_back(u"候補 " + IntToText(c.offered));
  return items;
}

std::u16string JoinCountsItems(const std::vector<std::u16string>& items) {
  std::u16string line;
  for (const std::u16string& item : items) {
    if (!line.empty()) line += kCountsSeparator;
    line += item;
  }
  return line;
}

std::u16string CountsLine(const PreviewCounts& c) { return JoinCountsItems(CountsItems(c)); }

uint32_t HostColour(int32_t colour) {
  // The host's nine line colours as they show on a white sheet.
  // clang-format off
  static constexpr uint32_t kColours[10] = {
      0x000000,
      0x00A0A0,  // 1 light blue
      0x000000,  // 2 black (white on a dark sheet)
      0x00A000,  // 3 green
      0xC8A000,  // 4 yellow, darkened to be seen on white
      0xE000E0,  // 5 magenta
      0x0000FF,  // 6 blue
      0x006060,  // 7 dark cyan
      0xFF0000,  // 8 red
      0x909090,  // 9 grey (auxiliary)
  };
  // clang-format on
  return colour >= 1 && colour <= 9 ? kColours[colour] : 0x000000;
}

namespace {

// Where an arc starts and how far it turns, in degrees; angles that are no
// number draw the whole outline rather than nothing.
void ArcSweep(const PreviewArc& arc, double& start, double& sweep) {
  start = arc.startDeg;
  sweep = 360;
  if (!arc.full) {
    sweep = MyFunc::NormDeg(arc.endDeg - arc.startDeg);
    if (sweep <= 0) sweep += 360;
  } else {
    start = 0;
  }
  if (!std::isfinite(start) || !std::isfinite(sweep)) {
    start = 0;
    sweep = 360;
  }
}

// The arc's point at angle deg; a picture needs no more than the plain
// trigonometry of doubles, which is many times faster on huge selections.
PreviewPoint ArcPoint(const PreviewArc& arc, double cosTilt, double sinTilt, double deg) {
  const double t = deg / 180 * std::numbers::pi;
  const double lx = arc.r * std::cos(t), ly = arc.r * arc.flatness * std::sin(t);
  return P(arc.centre.x + lx * cosTilt - ly * sinTilt, arc.centre.y + lx * sinTilt + ly * cosTilt);
}

// The arc's ends and, where the arc passes them, the points where it turns
// back in x or in y: its bounding box, without tracing it.
template <class Take>
void ArcExtremes(const PreviewArc& arc, Take take) {
  double start = 0, sweep = 0;
  ArcSweep(arc, start, sweep);
  const double tilt = arc.tilt / 180 * std::numbers::pi;
  const double c = std::cos(tilt), s = std::sin(tilt), f = arc.flatness;
  take(ArcPoint(arc, c, s, start));
  take(ArcPoint(arc, c, s, start + sweep));
  const double toDeg = 180 / std::numbers::pi;
  for (const double turn : {std::atan2(-f * s, c) * toDeg, std::atan2(f * c, s) * toDeg}) {
    for (const double deg : {turn, turn + 180}) {
      const double from = std::fmod(std::fmod(deg - start, 360) + 360, 360);
      if (from <= sweep) take(ArcPoint(arc, c, s, deg));
    }
  }
}

}  // namespace

bool Bounds(const DisplayList& l, PreviewPoint& low, PreviewPoint& high) {
  bool any = false;
  auto take = [&](PreviewPoint p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (!any) {
      low = high = p;
      any = true;
      return;
    }
    low.x = std::min(low.x, p.x);
    low.y = std::min(low.y, p.y);
    high.x = std::max(high.x, p.x);
    high.y = std::max(high.y, p.y);
  };
  for (const auto& s : l.segments) {
    take(s.a);
    take(s.b);
  }
  for (const auto& a : l.arcs) ArcExtremes(a, take);
  for (const auto& f : l.fills) {
    for (const PreviewPoint& p : f.outline) take(p);
  }
  for (const auto& t : l.texts) {
    take(t.base);
    double x = 0, y = 0;
    MyFunc::RotateDeg(x, y, t.width, t.charHeight, 0, 0, t.angleDeg);
    take(P(t.base.x + x, t.base.y + y));
  }
  for (const auto& m : l.markers) take(m.at);
  for (const auto& d : l.dots) take(d.at);
  return any;
}

bool Bounds(const PreviewPicture& picture, PreviewPoint& low, PreviewPoint& high) {
  // Extremes kept in the order the whole list meets them: a later point only
  // replaces one it lies strictly beyond, so the selection's go first.
  const PreviewSelection* s = picture.selection.get();
  if (!s || !s->bounded) return Bounds(picture.chain, low, high);
  low = s->low;
  high = s->high;
  PreviewPoint l{}, h{};
  if (Bounds(picture.chain, l, h)) {
    low = PreviewPoint{std::min(low.x, l.x), std::min(low.y, l.y)};
    high = PreviewPoint{std::max(high.x, h.x), std::max(high.y, h.y)};
  }
  return true;
}

std::vector<PreviewPoint> ArcOutline(const PreviewArc& arc, int segments) {
  double start = 0, sweep = 0;
  ArcSweep(arc, start, sweep);
  const int n = std::max(2, static_cast<int>(std::ceil(std::max(segments, 2) * sweep / 360)));
  const double tilt = arc.tilt / 180 * std::numbers::pi;
  const double c = std::cos(tilt), s = std::sin(tilt);
  std::vector<PreviewPoint> out;
  out.reserve(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) out.push_back(ArcPoint(arc, c, s, start + sweep * i / n));
  return out;
}

MarkerShape ShapeOfMarker(const PreviewMarker& m) {
  const MarkerOutline placed =
      PlaceOutline(OutlineOfMarker(m.code), {m.at.x, m.at.y}, m.unit, m.angleDeg);
  auto convert = [](const std::vector<std::vector<ShapePoint>>& from) {
    std::vector<std::vector<PreviewPoint>> to;
    for (const std::vector<ShapePoint>& o : from) {
      std::vector<PreviewPoint>& line = to.emplace_back();
      for (const ShapePoint& p : o) line.push_back(P(p.x, p.y));
    }
    return to;
  };
  return {convert(placed.lines), convert(placed.hollow), convert(placed.filled)};
}
