#include "Tiers.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Layout.h"
#include "MyFunc.h"
#include "Overall.h"
#include "PointStage.h"
#include "Points.h"
#include "Shaping.h"

std::array<TierSpec, kTierCount> TierSpecsOf(const DimOptions& o) {
  const auto kind = [](int32_t k) {
    return k >= 0 && k < kTierKindCount ? static_cast<TierKind>(k) : TierKind::None;
  };
  return {TierSpec{kind(o.Tier1Kind), o.Tier1Layers}, TierSpec{kind(o.Tier2Kind), o.Tier2Layers},
          TierSpec{kind(o.Tier3Kind), o.Tier3Layers}, TierSpec{kind(o.Tier4Kind), o.Tier4Layers}};
}

bool UsesTiers(const DimOptions& o) {
  return o.Tier1Kind != static_cast<int32_t>(TierKind::Picked) || o.Tier2Kind != 0 ||
         o.Tier3Kind != 0 || o.Tier4Kind != 0 || o.AllSides;
}

bool NeedsPickedPoints(const DimOptions& o) {
  if (!UsesTiers(o)) return true;
  const std::array<TierSpec, kTierCount> specs = TierSpecsOf(o);
  return std::any_of(specs.begin(), specs.end(),
                     [](const TierSpec& t) { return t.kind == TierKind::Picked; });
}

namespace {

using MyFunc::kTol;

// A tier as it is drawn: its row of the table and its points.
struct Tier {
  int32_t row = 1;
  PointList points;
};

// One side of the plan: its frame (the height point gives tier 1's line)
// and the tiers it draws, in order outward.
struct Side {
  WorkFrame frame;
  std::vector<Tier> tiers;
};

std::vector<double> MeasuredX(const PointList& points) {
  std::vector<double> xs;
  for (int32_t i = 0; i < points.pnn; ++i) {
    const T1pField& p = points.pnt[static_cast<size_t>(i)];
    if (p.mode != 0) xs.push_back(p.x);
  }
  return xs;
}

// Whether two tiers measure the same positions along the chain.
bool SamePositions(const PointList& a, const PointList& b) {
  const std::vector<double> xa = MeasuredX(a), xb = MeasuredX(b);
  if (xa.size() != xb.size()) return false;
  for (size_t i = 0; i < xa.size(); ++i) {
    if (std::abs(xa[i] - xb[i]) > kTol) return false;
  }
  return true;
}

// The points of one tier in frame f: the picked points through the run's
// point stage, any other kind from its lines, sorted, one per position and
// thinned by the minimum span as the picked points are.
void TierPoints(const TierSpec& spec, const DimOptions& o, const DrawingOptions& prepared,
                const TJGdata& JG, const std::u16string& firstArg, const WorkFrame& f,
                const std::optional<PointXY>& height, TierLines& lines, PointList& points) {
  if (spec.kind == TierKind::Picked) {
    PointStageKey key = PointStageKeyOf(o, firstArg, Shaping{}, false);
    key.height = height;
    RunPointStage(key, JG, points, EngineUi{});
    return;
  }
  lines.Collect(spec.kind, spec.layers, f, points);
  SortPoints(points);
  KeepOnePointPerPosition(points, f.hy);
  ShapePointList(prepared, JG, firstArg, f, Shaping{}, points);
}

// The tiers of one side that are drawn: two measured points at least, and
// not the positions of the tier before; accounts tells what became of each.
std::vector<Tier> KeptTiers(std::vector<Tier> found, const std::array<TierSpec, kTierCount>& specs,
                            int32_t side, std::vector<TierAccount>* accounts) {
  std::vector<Tier> kept;
  for (Tier& t : found) {
    TierAccount a{side, t.row, specs[static_cast<size_t>(t.row - 1)].kind, CountMeasured(t.points),
                  TierFate::Drawn};
    if (a.measured < 2) {
      a.fate = TierFate::TooFewPoints;
    } else if (!kept.empty() && SamePositions(kept.back().points, t.points)) {
      a.fate = TierFate::Repeats;
    } else {
      kept.push_back(std::move(t));
    }
    if (accounts != nullptr) accounts->push_back(a);
  }
  return kept;
}

struct Outline {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  bool any = false;
  void Take(double x, double y) {
    if (!any) {
      xmin = xmax = x;
      ymin = ymax = y;
      any = true;
      return;
    }
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
  }
};

// The plan's outline in frame f: around every point the selection offers
// (and the run's own side's tiers), whatever the picks take, so that a side
// whose points are all at one edge still stands outside the whole plan.
Outline OutlineOf(const TJGdata& JG, const std::u16string& firstArg, const WorkFrame& f,
                  const std::vector<Tier>& tiers) {
  Outline box;
  const auto take = [&box](double x, double y) {
    if (std::isfinite(x) && std::isfinite(y)) box.Take(x, y);
  };
  if (IsIndicatedPointMode(firstArg)) {
    PointList indicated;
    CollectIndicatedPoints(JG, f, indicated);
    for (int32_t i = 0; i < indicated.pnn; ++i) {
      take(indicated.pnt[static_cast<size_t>(i)].x, indicated.pnt[static_cast<size_t>(i)].y);
    }
  } else {
    PointOptions every;
    every.PickNearEnds = every.PickFarEnds = every.PickPoints = true;
    every.PickArcCenters = every.PickArcEnds = true;
    ForEachSelectedPoint(every, JG, f, take);
  }
  for (const Tier& t : tiers) {
    for (int32_t i = 0; i < t.points.pnn; ++i) {
      const T1pField& p = t.points.pnt[static_cast<size_t>(i)];
      if (p.mode != 0) box.Take(p.x, p.y);
    }
  }
  return box;
}

// The height points of the other three sides, in the drawing: as far outside
// the outline (in the run's own frame f) as the run's height point is on its
// side (the tier gap, least, when it is not outside). Side s is the run's direction turned by s
// quarter turns; in its frame the line stands below the plan when the run's does, else above.
std::array<PointXY, 3> OtherHeights(const WorkFrame& f, const Outline& box, double least) {
  const bool below = f.hy <= (box.ymin + box.ymax) / 2;
  // A height point on or inside the outline would put the other sides on
  // the plan's edges, through its lines: they stand the tier gap outside.
  double d = below ? box.ymin - f.hy : f.hy - box.ymax;
  if (!(d > 0)) d = least;
  const double midX = (box.xmin + box.xmax) / 2, midY = (box.ymin + box.ymax) / 2;
  const double right = box.xmax + d, left = box.xmin - d, top = box.ymax + d, bottom = box.ymin - d;
  const PointXY inFrame[3] = {below ? PointXY{right, midY} : PointXY{left, midY},
                              below ? PointXY{midX, top} : PointXY{midX, bottom},
                              below ? PointXY{left, midY} : PointXY{right, midY}};
  std::array<PointXY, 3> drawing;
  for (size_t s = 0; s < 3; ++s)
    ToDrawing(f, inFrame[s].x, inFrame[s].y, drawing[s].x, drawing[s].y);
  return drawing;
}

// Where a side's chains stand in the drawing (TierAccount::facing): outward
// from its points, turned into the drawing.
int32_t FacingOf(const Side& s) {
  const int32_t outward = s.tiers.empty() ? -1 : OverallSide(s.tiers.front().points, s.frame.hy);
  double x = 0, y = 0;
  ToDrawing(s.frame, 0, outward, x, y);
  if (std::abs(x) > std::abs(y)) return x > 0 ? 1 : 3;
  return y > 0 ? 2 : 0;
}

Side CollectSide(const std::array<TierSpec, kTierCount>& specs, const DimOptions& o,
                 const DrawingOptions& prepared, const TJGdata& JG, const std::u16string& firstArg,
                 int32_t side, const PointList* picked, const std::optional<PointXY>& height,
                 TierLines& lines, std::vector<TierAccount>* accounts) {
  // Running dimensions of every side start at the same corner of the plan:
  // the sides above and to the left run as those below and to the right do,
  // their lines on the other side of the plan.
  DimOptions turned = o;
  const int32_t turns = o.Running() && side >= 2 ? side - 2 : side;
  turned.Direction = o.Direction + 90.0 * turns;
  Side s;
  s.frame = MakeWorkFrame(JG, turned.Direction);
  if (height) ToWorkFrame(s.frame, height->x, height->y, s.frame.hx, s.frame.hy);
  std::vector<Tier> found;
  for (int32_t row = 1; row <= kTierCount; ++row) {
    const TierSpec& spec = specs[static_cast<size_t>(row - 1)];
    if (spec.kind == TierKind::None) continue;
    Tier t{row, {}};
    if (spec.kind == TierKind::Picked && picked != nullptr) {
      t.points = *picked;
    } else {
      TierPoints(spec, turned, prepared, JG, firstArg, s.frame, height, lines, t.points);
    }
    found.push_back(std::move(t));
  }
  const size_t first = accounts != nullptr ? accounts->size() : 0;
  s.tiers = KeptTiers(std::move(found), specs, side, accounts);
  if (accounts != nullptr) {
    const int32_t facing = FacingOf(s);
    for (size_t k = first; k < accounts->size(); ++k) (*accounts)[k].facing = facing;
  }
  return s;
}

// The overall dimension of a side's tiers: from the first to the last
// position any tier measures; none when off, or when the outermost tier
// is it already (two points at those positions).
std::optional<PointList> OverallOf(const DrawingOptions& o, const std::vector<Tier>& tiers) {
  // In running form the last value is the overall.
  if (!o.OverallDimension || o.Running() || tiers.empty()) return std::nullopt;
  const T1pField* first = nullptr;
  const T1pField* last = nullptr;
  for (const Tier& t : tiers) {
    for (int32_t i = 0; i < t.points.pnn; ++i) {
      const T1pField& p = t.points.pnt[static_cast<size_t>(i)];
      if (p.mode == 0) continue;
      if (first == nullptr || p.x < first->x - kTol) first = &p;
      if (last == nullptr || p.x > last->x + kTol) last = &p;
    }
  }
  PointList overall;
  AddPoint(overall, first->x, first->y);
  AddPoint(overall, last->x, last->y);
  if (CountMeasured(overall) < 2) return std::nullopt;
  if (SamePositions(tiers.back().points, overall)) return std::nullopt;
  return overall;
}

// Queues one side's tiers outward from its frame's height, then its overall
// dimension, its values clear of what the sides before drew (sidesDrawn)
// when overlaps are avoided. What it draws is added to sidesDrawn.
void QueueSide(const DrawingOptions& o, TJGdata& JG, const Side& s, const EngineUi& ui,
               ChainShapes& sidesDrawn, ChainPainter* painter) {
  const int32_t outward = OverallSide(s.tiers.front().points, s.frame.hy);
  const std::optional<PointList> overall = OverallOf(o, s.tiers);
  std::vector<const PointList*> chains;
  for (const Tier& t : s.tiers) chains.push_back(&t.points);
  if (overall) chains.push_back(&*overall);

  const ChainShapes& drawnSoFar = sidesDrawn;
  DrawnExtensions extensions;
  WorkFrame frame = s.frame;
  std::optional<double> inner;
  for (size_t j = 0; j < chains.size(); ++j) {
    // A tier's extension lines are broken around the values drawn before it
    // (cutBy), so that those stay where they are; the overall dimension's,
    // the outermost, are kept clear of too, as beside a single chain.
    ChainReach reach;
    ChainSurroundings near;
    near.reach = &reach;
    if (overall && j + 1 < chains.size()) {
      near.outerSide = outward;
      near.outerPoints = &*overall;
    }
    if (o.AvoidCollisions) near.drawn = &drawnSoFar;
    if (j > 0) near.extensions = &extensions;
    // Beyond more than one tier the overall's lines are broken as well.
    const bool isOverall = overall && j + 1 == chains.size();
    if (!isOverall || s.tiers.size() > 1) near.cutBy = &drawnSoFar;
    ChainShapes own;
    QueueDimensionChain(o, JG, frame, *chains[j], j == 0 ? ui : EngineUi{}, &own, inner, painter,
                        &near);
    AppendShapes(sidesDrawn, own);
    extensions.Add(o, *chains[j], frame.hy);
    if (j + 1 < chains.size()) {
      const bool nextIsOverall = overall && j + 2 == chains.size();
      const double distance = nextIsOverall
                                  ? OverallDistance(o, JG, frame, outward, reach)
                                  : DistanceBeyond(o, JG, frame, outward, reach, o.TierGap);
      inner = frame.hy;
      frame.hy = outward < 0 ? frame.hy - distance : frame.hy + distance;
    }
  }
}

}  // namespace

ChainResult QueueTiers(const DimOptions& options, TJGdata& JG, const std::u16string& firstArg,
                       const PointList& picked, const EngineUi& ui, ChainShapes* shapes,
                       ChainPainter* painter, std::vector<TierAccount>* accounts) {
  if (shapes != nullptr) *shapes = ChainShapes{};
  const WorkFrame own = MakeWorkFrame(JG, options.Direction);
  const DrawingOptions prepared = PrepareOptions(options, own.S);
  const std::array<TierSpec, kTierCount> specs = TierSpecsOf(options);
  Status(ui, u"取得した点の数のチェック中です");
  // The walls are the drawing's: found once, in the run's frame, for every side.
  TierLines lines(JG, options.WallThicknessMax, own);
  std::vector<Side> sides;
  sides.push_back(CollectSide(specs, options, prepared, JG, firstArg, 0, &picked, std::nullopt,
                              lines, accounts));
  if (options.AllSides) {
    const Outline box = OutlineOf(JG, firstArg, own, sides.front().tiers);
    if (box.any) {
      const std::array<PointXY, 3> heights = OtherHeights(own, box, prepared.TierGap);
      for (int32_t s = 1; s <= 3; ++s) {
        sides.push_back(CollectSide(specs, options, prepared, JG, firstArg, s, nullptr,
                                    heights[static_cast<size_t>(s - 1)], lines, accounts));
      }
    }
  }
  if (std::none_of(sides.begin(), sides.end(), [](const Side& s) { return !s.tiers.empty(); })) {
    return ChainResult::TooFewPoints;
  }

  const TJGdata::WriterMark mark = JG.MarkWriter();
  const MyFunc::NonFiniteWatch watch;
  ChainShapes drawn;
  drawn.unit = own.S;
  for (const Side& s : sides) {
    if (!s.tiers.empty()) QueueSide(prepared, JG, s, ui, drawn, painter);
  }
  if (shapes != nullptr) *shapes = std::move(drawn);
  if (watch.Count() > 0) {
    JG.RewindWriter(mark);
    if (shapes != nullptr) *shapes = ChainShapes{};
    return ChainResult::NotFinite;
  }
  return ChainResult::Queued;
}
