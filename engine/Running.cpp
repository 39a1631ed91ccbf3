// Running dimensions: laid out in the working frame, the dimension line at
// its height hy, the values on the side away from the points, each turned
// to read along its extension line and sitting on it as a chain's value
// sits on its dimension line.
#include "Running.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "LayoutParts.h"
#include "MyFunc.h"
#include "Overall.h"

using namespace layout;

namespace {

// A measured point with its value: where it lies, where its value's box
// stands (slot along the line, from across), and its leader when moved.
struct RunPoint {
  double x = 0, y = 0;
  bool hasText = false;
  uint32_t text = 0;  // in RunPlan::texts
  double width = 0;   // of the value, drawing units
  double slot = 0;    // the line the value sits beside: x, or where it was moved
  double from = 0;    // across: where the value's box begins
  bool moved = false;
  size_t group = 0;                    // the values moved along together share one
  double leaderFrom = 0, jogFrom = 0;  // across: the leader's start and its bend
};

struct RunPlan {
  std::vector<RunPoint> points;  // in the order given, the base first
  std::vector<size_t> along;     // the points' indices by ascending x
  std::vector<std::u16string> texts;
  int32_t side = 1;   // the values' side: +1 the working frame's +y, -1 its -y
  double sits = -1;   // -1: a value's box lies towards -x of its line, +1 towards +x
  double reads = 1;   // +1: a value reads towards +y of the working frame
  double height = 0;  // of a value, drawing units
  double gap = 0;     // between a value and what it sits beside
  double radius = 0;  // of the origin mark
  double markAcross = 0;
};

// The end marks' room across, on either side of the line.
double EndMarkAcross(const DrawingOptions& o, double S) {
  const int32_t kind = o.EndMark;
  return RoomOf(kind, o.ArrowLength, o.ArrowAngle, kind == 0 ? S : MarkerUnit(o.MarkerScale, S))
      .across;
}

// Moves values apart along the line so that neighbours stand at least pitch
// apart, each as near its own point as the others let it: pooled adjacent
// violators over x_k - k pitch, in one pass. A group moved together gets
// leaders; a value alone stays where it is.
void SpreadAlong(RunPlan& plan, double pitch) {
  struct Pool {
    double sum = 0;
    size_t count = 0, first = 0;
    double Mean() const { return sum / static_cast<double>(count); }
  };
  std::vector<Pool> pools;
  const std::vector<size_t>& along = plan.along;
  for (size_t k = 0; k < along.size(); ++k) {
    pools.push_back({plan.points[along[k]].x - static_cast<double>(k) * pitch, 1, k});
    while (pools.size() > 1 && pools[pools.size() - 2].Mean() > pools.back().Mean()) {
      const Pool last = pools.back();
      pools.pop_back();
      pools.back().sum += last.sum;
      pools.back().count += last.count;
    }
  }
  for (size_t g = 0; g < pools.size(); ++g) {
    const Pool& pool = pools[g];
    const double mean = pool.Mean();
    for (size_t k = pool.first; k < pool.first + pool.count; ++k) {
      RunPoint& p = plan.points[along[k]];
      p.group = g;
      p.moved = pool.count > 1;
      p.slot = p.moved ? mean + static_cast<double>(k) * pitch : p.x;
    }
  }
}

// How far the extension line at a point reaches onto the values' side of
// the line (0 where it draws none there), in the working frame.
double OuterReach(const DrawingOptions& o, const ChainFrame& c, const MyFunc::Turn& toWork,
                  int32_t side, const RunPoint& p) {
  Pt a, b;
  if (!ExtensionLineOf(o, c, p.x, p.y, a, b)) return 0;
  const double hy = c.work.hy;
  const Pt wa = Rot(a.x, a.y, toWork), wb = Rot(b.x, b.y, toWork);
  return std::max({0.0, side * (wa.y - hy), side * (wb.y - hy)});
}

// Where each value stands across the line: beyond the marks and the origin
// mark by the gap. A group moved along stands beyond the extension lines
// under it by the gap and higher by its leaders' bend (a value's height)
// and the gap, so that its leaders pass under its values and no other's.
void PlaceAcross(RunPlan& plan, const DrawingOptions& o, const ChainFrame& c,
                 const MyFunc::Turn& toWork) {
  const double near = std::max(plan.markAcross, plan.radius) + plan.gap;
  const double bend = plan.height + plan.gap;  // the leader's bend and the gap above it
  const std::vector<size_t>& along = plan.along;
  for (size_t k = 0; k < along.size();) {
    RunPoint& first = plan.points[along[k]];
    if (!first.moved) {
      first.from = near;
      ++k;
      continue;
    }
    size_t end = k + 1;
    while (end < along.size() && plan.points[along[end]].group == first.group) ++end;
    double jog = near;
    for (size_t j = k; j < end; ++j) {
      jog = std::max(jog, OuterReach(o, c, toWork, plan.side, plan.points[along[j]]) + plan.gap);
    }
    for (size_t j = k; j < end; ++j) {
      RunPoint& p = plan.points[along[j]];
      p.leaderFrom = OuterReach(o, c, toWork, plan.side, p);
      p.jogFrom = jog;
      p.from = jog + bend;
    }
    k = end;
  }
}

RunPlan PlanRunning(const DrawingOptions& o, const PointList& points, const TextKindValues& tk,
                    double S) {
  RunPlan plan;
  for (int32_t i = 0; i < points.pnn; ++i) {
    const T1pField& p = points.pnt[static_cast<size_t>(i)];
    if (p.mode != 0) plan.points.push_back({p.x, p.y});
  }
  const double base = plan.points.front().x;
  for (size_t i = 0; i < plan.points.size(); ++i) {
    RunPoint& p = plan.points[i];
    const double distance = std::abs(p.x - base);
    // As in a chain, a value that reads 0 is not written; the base's "0" only when asked for.
    p.hasText = i == 0 ? o.RunningZeroAtBase : BareText(o, distance) != u"0";
    if (!p.hasText) continue;
    p.text = static_cast<uint32_t>(plan.texts.size());
    plan.texts.push_back(FullText(o, distance));
    p.width = MyFunc::TextWidthUnits(plan.texts.back(), tk.W, tk.D) * S;
  }
  plan.along.resize(plan.points.size());
  for (size_t i = 0; i < plan.along.size(); ++i) plan.along[i] = i;
  const auto byX = [&plan](size_t a, size_t b) { return plan.points[a].x < plan.points[b].x; };
  if (!std::is_sorted(plan.along.begin(), plan.along.end(), byX))
    std::stable_sort(plan.along.begin(), plan.along.end(), byX);
  return plan;
}

// The values' direction, of length 1, in the drawing: along the extension
// lines, never upside down.
Pt ValueDirection(const WorkFrame& f) {
  const double theta = TextAngle(f.Jikukaku + 90);
  return {MyFunc::Cos(Rad(theta)), MyFunc::Sin(Rad(theta))};
}

// The base point of a value's box in the working frame: its lower left as
// the text reads.
Pt ValueBase(const RunPlan& plan, const RunPoint& p, double hy) {
  const double x = p.slot + plan.sits * plan.gap;
  const double low = plan.side > 0 ? hy + p.from : hy - p.from - p.width;
  const double high = low + p.width;
  return {x, plan.reads > 0 ? low : high};
}

// A moved value's leader: on from its extension line to the bend, then
// across to the line it sits beside, ending the gap short of its value; in
// the working frame.
struct Leader {
  Pt a, bend, b;
};
Leader LeaderOf(const RunPlan& plan, const RunPoint& p, double hy) {
  const double s = plan.side;
  return {{p.x, hy + s * p.leaderFrom},
          {p.x, hy + s * p.jogFrom},
          {p.slot, hy + s * (p.from - plan.gap)}};
}

struct Drawn {
  TJGdata& JG;
  ChainPainter* painter;
  ChainShapes* shapes;
  void Line(ChainLineKind kind, Pt a, Pt b, int32_t text = -1) {
    JG.S_Attr(kChainAttr);
    JG.S_Line(a.x, a.y, b.x, b.y);
    if (painter != nullptr) painter->Line(kind, SP(a), SP(b));
    if (shapes != nullptr) shapes->lines.push_back({kind, SP(a), SP(b), text});
  }
};

// One end mark at each point but the base, pointing away from it.
void QueueEndMarks(Drawn& out, const DrawingOptions& o, const RunPlan& plan, const ChainFrame& c) {
  const WorkFrame& f = c.work;
  const double S = f.S;
  const double base = plan.points.front().x;
  for (size_t i = 1; i < plan.points.size(); ++i) {
    const RunPoint& p = plan.points[i];
    const Pt at = Rot(p.x, f.hy, c.toDrawing);
    const double dir = MyFunc::NormDeg(p.x >= base ? f.Jikukaku : f.Jikukaku + 180);
    if (o.EndMark == 0) {
      for (const double phi : {dir + 180 + o.ArrowAngle, dir + 180 - o.ArrowAngle}) {
        const double len = o.ArrowLength * S;
        out.Line(ChainLineKind::Barb, at,
                 {at.x + len * MyFunc::Cos(Rad(phi)), at.y + len * MyFunc::Sin(Rad(phi))});
      }
      continue;
    }
    out.JG.S_Attr(kChainAttr);
    out.JG.S_Mark(at.x, at.y, o.MarkerScale, dir, o.EndMark);
    const ChainMarker mark = MarkerAt(at, o.MarkerScale, dir, o.EndMark, S);
    if (out.painter != nullptr) out.painter->Mark(mark, false);
    if (out.shapes != nullptr) out.shapes->markers.push_back(mark);
  }
}

// The circle marker's outline, scaled to the origin mark: how the check
// sees the circle.
constexpr int32_t kCircleMarker = 3;

void QueueValues(Drawn& out, const DrawingOptions& o, const RunPlan& plan, const ChainFrame& c,
                 const TextKindValues& tk, const Pt& dir, bool& entities) {
  const WorkFrame& f = c.work;
  const double S = f.S;
  TJGdata& JG = out.JG;
  JG.S_Mjs(tk.mjs, tk.W, tk.Ht, tk.D, tk.C, 0);
  JG.S_Mbs(0);
  const Pt V{10 * dir.x, 10 * dir.y};
  const Pt baseOnLine = Rot(plan.points.front().x, f.hy, c.toDrawing);
  entities = false;
  for (size_t i = 0; i < plan.points.size(); ++i) {
    const RunPoint& p = plan.points[i];
    if (!p.hasText) continue;
    const Pt wb = ValueBase(plan, p, f.hy);
    const Pt T = Rot(wb.x, wb.y, c.toDrawing);
    const std::u16string& text = plan.texts[p.text];
    const ChainText painted{SP(T), SP(V), text, tk.W * S, tk.Ht * S, tk.D * S, p.width, tk.C, 0};
    // The base's "0" measures nothing the host could update: a plain text.
    if (o.AsDimensionEntity && i > 0) {
      const Pt L2 = Rot(p.x, f.hy, c.toDrawing);
      JG.S_Dim(baseOnLine.x, baseOnLine.y, L2.x, L2.y, T.x, T.y, V.x, V.y, text);
      if (out.painter != nullptr) out.painter->Dimension(SP(baseOnLine), SP(L2), painted);
      if (out.shapes != nullptr)
        out.shapes->lines.push_back({ChainLineKind::Dimension, SP(baseOnLine), SP(L2), -1});
      entities = true;
    } else {
      JG.S_Attr(kChainAttr);
      JG.S_Text(2, T.x, T.y, V.x, V.y, text);
      if (out.painter != nullptr) out.painter->Text(painted);
    }
    if (out.shapes != nullptr) out.shapes->texts.push_back({SP(T), SP(dir), p.width, tk.Ht * S});
  }
  // Leaders after the values, each naming its own value in the shapes.
  int32_t text = 0;
  for (const RunPoint& p : plan.points) {
    if (!p.hasText) continue;
    if (p.moved) {
      const Leader l = LeaderOf(plan, p, f.hy);
      const Pt a = Rot(l.a.x, l.a.y, c.toDrawing), bend = Rot(l.bend.x, l.bend.y, c.toDrawing),
               b = Rot(l.b.x, l.b.y, c.toDrawing);
      if (l.bend.y != l.a.y) out.Line(ChainLineKind::Leader, a, bend, text);
      out.Line(ChainLineKind::Leader, bend, b, text);
    }
    ++text;
  }
}

// How far the running dimensions reach on each side: the marks and the
// origin mark on both, the values and their leaders on theirs. The values
// stand out from the line as a chain's rows do, and count as them.
ChainReach ReachOf(const RunPlan& plan) {
  ChainReach r;
  const double across = std::max(plan.markAcross, plan.radius);
  r.above.all = r.below.all = across;
  double far = 0;
  for (const RunPoint& p : plan.points) {
    if (p.hasText) far = std::max(far, p.from + p.width);
  }
  SideReach& out = plan.side > 0 ? r.above : r.below;
  out.all = std::max(out.all, far);
  out.rows = far;
  return r;
}

}  // namespace

double OriginMarkDiameter(const DimOptions& o) {
  // A marker's width across, as the host draws it at its scale.
  const double size = o.EndMark == 0
                          ? std::abs(o.ArrowLength)
                          : 2 * kMarkerHalfWidth * std::abs(MarkerUnit(o.MarkerScale, 1));
  return size >= 1 ? size : 1;
}

double RunningPitch(const DrawingOptions& o, const TJGdata& JG, double S) {
  return ChooseTextKind(o.TextKind, JG).Ht * S + std::max(o.TextGap, 0.0);
}

void QueueRunningChain(const DrawingOptions& o, TJGdata& JG, const WorkFrame& f,
                       const PointList& points, const EngineUi& ui, ChainShapes* shapes,
                       std::optional<double> beyondHeight, ChainPainter* painter,
                       const ChainSurroundings* around) {
  if (CountMeasured(points) < 2) return;
  const double S = f.S;
  const TextKindValues tk = ChooseTextKind(o.TextKind, JG);
  const ChainShapes* cutBy = around != nullptr ? around->cutBy : nullptr;
  const std::optional<TextCuts> cuts =
      cutBy != nullptr ? std::optional<TextCuts>(std::in_place, *cutBy, f, std::max(o.TextGap, 0.0))
                       : std::nullopt;
  const ChainFrame c = MakeChainFrame(
      f, beyondHeight, around != nullptr ? around->extensions : nullptr, cuts ? &*cuts : nullptr);
  const MyFunc::Turn toWork = MyFunc::TurnDeg(-f.Jikukaku);
  RunPlan plan = PlanRunning(o, points, tk, S);
  // Away from the points, or from the chain this one stands beyond.
  plan.side = beyondHeight ? (f.hy >= *beyondHeight ? 1 : -1) : OverallSide(points, f.hy);
  const Pt dir = ValueDirection(f);
  const Pt dirInWork = Rot(dir.x, dir.y, toWork);
  plan.reads = dirInWork.y > 0 ? 1 : -1;
  // The text's up is its direction turned a quarter left.
  plan.sits = -plan.reads;
  plan.height = tk.Ht * S;
  plan.gap = std::max(o.TextGap, 0.0);
  plan.radius = OriginMarkDiameter(o) * S / 2;
  plan.markAcross = EndMarkAcross(o, S);
  SpreadAlong(plan, plan.height + plan.gap);
  PlaceAcross(plan, o, c, toWork);

  if (shapes != nullptr) {
    *shapes = ChainShapes{};
    shapes->unit = S;
  }
  Status(ui, u"処理中です");
  const ChainPen pen = QueueHeader(JG);
  if (painter != nullptr) painter->Begin(pen, beyondHeight.has_value(), plan.points.size() - 1);
  Drawn out{JG, painter, shapes};
  for (const RunPoint& p : plan.points) {
    ForEachExtensionPiece(o, c, p.x, p.y,
                          [&out](Pt a, Pt b) { out.Line(ChainLineKind::Extension, a, b); });
  }
  // Texts go after the line, as the chain queues them; with dimension
  // entities their lines make the dimension line.
  const double low = plan.points[plan.along.front()].x, high = plan.points[plan.along.back()].x;
  bool entities = false;
  if (!o.AsDimensionEntity) {
    out.Line(ChainLineKind::Dimension, Rot(low, f.hy, c.toDrawing), Rot(high, f.hy, c.toDrawing));
  }
  QueueValues(out, o, plan, c, tk, dir, entities);
  if (o.AsDimensionEntity && !entities) {
    out.Line(ChainLineKind::Dimension, Rot(low, f.hy, c.toDrawing), Rot(high, f.hy, c.toDrawing));
  }
  const Pt origin = Rot(plan.points.front().x, f.hy, c.toDrawing);
  JG.S_Attr(kChainAttr);
  JG.S_Circle(origin.x, origin.y, plan.radius);
  if (painter != nullptr) painter->Circle(SP(origin), plan.radius);
  if (shapes != nullptr) {
    // Turned with the line, as the end marks are: its room lies along it.
    shapes->markers.push_back(
        {SP(origin), plan.radius / kMarkerHalfWidth, f.Jikukaku, kCircleMarker});
  }
  QueueEndMarks(out, o, plan, c);
  if (around != nullptr && around->reach != nullptr) *around->reach = ReachOf(plan);
  JG.S_Mjs(JG.CurMjs, JG.CurMjsW, JG.CurMjsH, JG.CurMjsD, JG.CurMjsC, 0);
}
