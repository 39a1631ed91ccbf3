// Tiers and the four sides of a plan: where each side's chain stands, what
// it measures and how its values read; nothing overlaps across sides and
// tiers; a tier that adds nothing leaves the single chain as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ChainCheck.h"
#include "DimOptions.h"
#include "Engine.h"
#include "EngineRuns.h"
#include "JwwGaibu.h"
#include "Layout.h"
#include "MyFunc.h"
#include "Plans.h"
#include "PointStage.h"
#include "TestSupport.h"
#include "Tiers.h"

namespace {

using enginetest::ShortestText;

// What a run draws, as a painter is told: each chain's dimension lines and
// value texts.
class Recorder : public ChainPainter {
 public:
  struct Written {
    ShapePoint base, direction;
    std::u16string text;
  };
  struct Chain {
    std::vector<ChainLine> lines;  // its dimension lines
    std::vector<ChainLine> extensions;
    std::vector<Written> texts;
  };
  std::vector<Chain> chains;

  void Begin(const ChainPen&, bool, size_t) override { chains.emplace_back(); }
  void Line(ChainLineKind kind, ShapePoint a, ShapePoint b) override {
    if (kind == ChainLineKind::Dimension) chains.back().lines.push_back({kind, a, b, -1});
    if (kind == ChainLineKind::Extension) chains.back().extensions.push_back({kind, a, b, -1});
  }
  void Text(const ChainText& t) override {
    chains.back().texts.push_back({t.base, t.direction, std::u16string(t.text)});
  }
  void Dimension(ShapePoint a, ShapePoint b, const ChainText& t) override {
    chains.back().lines.push_back({ChainLineKind::Dimension, a, b, -1});
    Text(t);
  }
  void Mark(const ChainMarker&, bool) override {}
  void Circle(ShapePoint, double) override {}
};

struct TierRun {
  ChainResult result = ChainResult::Queued;
  Recorder drawn;
  std::vector<TierAccount> accounts;
};

TierRun Queue(const std::string& input, const DimOptions& o, const std::u16string& firstArg = u"") {
  TJGdata JG;
  JG.ParseTempText(MyFunc::Utf8ToUtf16(input));
  JG.S_Init();
  PointList points;
  RunPointStage(PointStageKeyOf(o, firstArg, Shaping{}, false), JG, points, EngineUi{});
  TierRun run;
  run.result =
      QueueChainOfPoints(o, JG, points, EngineUi{}, nullptr, &run.drawn, firstArg, &run.accounts);
  return run;
}

std::vector<std::u16string> Values(const Recorder::Chain& c) {
  std::vector<std::u16string> v;
  for (const Recorder::Written& t : c.texts) v.push_back(t.text);
  return v;
}

// A plan's corners and a few points on its edges, 6000 by 4000 at scale 1,
// the height point 1000 below it.
constexpr const char* kPlan =
    "hp1 0 -1000\n"
    "pt 0 0\npt 2000 0\npt 6000 0\npt 6000 1500\npt 6000 4000\npt 3500 4000\npt 0 4000\n"
    "pt 0 2500\n";

DimOptions PlanOptions() {
  DimOptions o;
  o.TextKind = 1;
  o.PickPoints = true;
  o.AllSides = true;
  return o;
}

// Each side stands as far outside the plan as the height point does below
// it, measures its own positions and reads as a drafter writes: upright
// below and above, from the right on the left and right.
TEST(TiersTest, FourSidesStandAroundThePlan) {
  const TierRun run = Queue(kPlan, PlanOptions());
  ASSERT_EQ(run.result, ChainResult::Queued);
  ASSERT_EQ(run.drawn.chains.size(), 4u);
  struct Want {
    const char* name;
    int32_t facing;
    bool vertical;  // the line runs along y
    double at;      // its x (vertical) or y
    std::vector<std::u16string> values;
  };
  const Want kWant[] = {
      {"below", 0, false, -1000, {u"2000", u"1500", u"2500"}},
      {"right", 1, true, 7000, {u"1500", u"1000", u"1500"}},
      {"above", 2, false, 5000, {u"2000", u"1500", u"2500"}},
      {"left", 3, true, -1000, {u"1500", u"1000", u"1500"}},
  };
  for (size_t s = 0; s < 4; ++s) {
    const Want& w = kWant[s];
    SCOPED_TRACE(w.name);
    const Recorder::Chain& c = run.drawn.chains[s];
    EXPECT_EQ(run.accounts[s].facing, w.facing);
    EXPECT_EQ(run.accounts[s].fate, TierFate::Drawn);
    std::vector<std::u16string> values = Values(c);
    // Along the drawing's axes, left to right and bottom to top, whatever way the side runs.
    std::vector<double> along;
    for (const ChainLine& l : c.lines) {
      EXPECT_NEAR(w.vertical ? l.a.x : l.a.y, w.at, 1e-9);
      EXPECT_NEAR(w.vertical ? l.b.x : l.b.y, w.at, 1e-9);
      along.push_back(w.vertical ? std::min(l.a.y, l.b.y) : std::min(l.a.x, l.b.x));
    }
    if (along.size() > 1 && along.front() > along.back())
      std::reverse(values.begin(), values.end());
    EXPECT_EQ(values, w.values);
    for (const Recorder::Written& t : c.texts) {
      const double angle = std::atan2(t.direction.y, t.direction.x) * 180 / 3.14159265358979;
      EXPECT_NEAR(angle, w.vertical ? 90 : 0, 1e-9) << MyFunc::Utf16ToUtf8(t.text);
    }
  }
}

// The office plan below its building: openings, wall centres, the grid and
// the overall, each a tier beyond the one before.
TierRun QueueOffice(const DimOptions& o) {
  TJGdata JG;
  OfficePlan(JG);
  JG.IPoints[1] = {true, 0, -3000, 0};
  JG.S_Init();
  PointList points;
  RunPointStage(PointStageKeyOf(o, u"", Shaping{}, false), JG, points, EngineUi{});
  TierRun run;
  run.result =
      QueueChainOfPoints(o, JG, points, EngineUi{}, nullptr, &run.drawn, u"", &run.accounts);
  return run;
}

DimOptions OfficeTiers() {
  DimOptions o;
  o.TextKind = 1;
  o.Tier1Kind = 4;
  o.Tier2Kind = 3;
  o.Tier3Kind = 2;
  o.OverallDimension = true;
  return o;
}

// Each tier stands the tier gap beyond the one before (at 1:100, 8 mm is 800),
// the overall its own gap beyond the last; each writes what a drafter writes.
TEST(TiersTest, TiersStandBeyondEachOther) {
  const TierRun run = QueueOffice(OfficeTiers());
  ASSERT_EQ(run.result, ChainResult::Queued);
  ASSERT_EQ(run.drawn.chains.size(), 4u);
  struct Want {
    double y;
    std::vector<std::u16string> values;
  };
  const Want kWant[] = {
      {-3000, {u"500", u"1000", u"1000", u"1000", u"5500", u"1000", u"2000"}},
      {-3800, {u"2000", u"2000", u"1400", u"1150", u"1450", u"4000"}},
      {-4600, {u"4000", u"4000", u"4000"}},
      {-5600, {u"12000"}},
  };
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const Recorder::Chain& c = run.drawn.chains[k];
    for (const ChainLine& l : c.lines) EXPECT_NEAR(l.a.y, kWant[k].y, 1e-9);
    EXPECT_EQ(Values(c), kWant[k].values);
  }
  for (const TierAccount& a : run.accounts) EXPECT_EQ(a.fate, TierFate::Drawn);
}

// A further tier's extension line at a position drawn already goes on from
// where the tier before ends it (its line 3000 below, overshoot 200), and
// one that passes a value of the tier before is broken around it: the wall
// centre at x 2000 passes the middle of the opening tier's 1000 (1500-2500).
TEST(TiersTest, FurtherExtensionLinesGoOnAndBreakAtValues) {
  const TierRun run = QueueOffice(OfficeTiers());
  ASSERT_EQ(run.drawn.chains.size(), 4u);
  const auto at = [](const Recorder::Chain& c, double x) {
    std::vector<std::pair<double, double>> runs;
    for (const ChainLine& l : c.extensions) {
      if (std::abs(l.a.x - x) < 1e-6)
        runs.emplace_back(std::max(l.a.y, l.b.y), std::min(l.a.y, l.b.y));
    }
    std::sort(runs.begin(), runs.end(), std::greater<>());
    return runs;
  };
  // The grid line X4 (x 12000) is a position of both tiers before: the grid
  // tier's line starts where the wall centres' ends (their line at -3800).
  const auto grid = at(run.drawn.chains[2], 12000);
  ASSERT_EQ(grid.size(), 1u);
  EXPECT_NEAR(grid[0].first, -4000, 1e-9);
  EXPECT_NEAR(grid[0].second, -4600 - 200, 1e-9);
  const auto wall = at(run.drawn.chains[1], 2000);
  ASSERT_EQ(wall.size(), 2u) << "broken once around the value";
  // The value stands 50 (the text gap) to 350 above tier 1's line; the
  // break keeps the gap on both sides.
  EXPECT_NEAR(wall[0].second, -2600, 1e-9);
  EXPECT_NEAR(wall[1].first, -3000, 1e-9);
  EXPECT_NEAR(wall[1].second, -3800 - 200, 1e-9);
}

// A tier at the positions of the tier before is left out and the next moves
// in; so is one with fewer than two points. With the overlaps avoided no
// value of any tier or the overall overlaps anything.
TEST(TiersTest, TiersThatRepeatAreLeftOut) {
  DimOptions o = OfficeTiers();
  o.Tier2Kind = 2;  // the grid
  o.Tier3Kind = 2;  // the grid again
  o.Tier4Kind = 1;  // picked points: none are picked
  const TierRun run = QueueOffice(o);
  ASSERT_EQ(run.drawn.chains.size(), 3u);
  EXPECT_NEAR(run.drawn.chains[1].lines.front().a.y, -3800, 1e-9);
  const TierFate kFates[] = {TierFate::Drawn, TierFate::Drawn, TierFate::Repeats,
                             TierFate::TooFewPoints};
  ASSERT_EQ(run.accounts.size(), 4u);
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(run.accounts[k].fate, kFates[k]) << k;
}

// A plan like the sample's, drawn turned by theta degrees about the origin,
// with the drawing's axis angle following it; the height point below it.
std::string TurnedPlan(double theta) {
  const double lines[][4] = {
      {0, 0, 7280, 0},       {7280, 0, 7280, 3000},    {7280, 3000, 0, 3000},
      {0, 3000, 0, 0},       {1820, 0, 1820, 3000},    {3640, 0, 3640, 3000},
      {5460, 0, 5460, 3000}, {5460, 2000, 7280, 2000}, {4550, 0, 5460, 2000}};
  const double t = theta / 180 * 3.14159265358979323846;
  const auto turn = [t](double x, double y) {
    return ShortestText(x * std::cos(t) - y * std::sin(t)) + " " +
           ShortestText(x * std::sin(t) + y * std::cos(t));
  };
  std::string text = "hk " + ShortestText(theta) + "\nhp1 " + turn(1000, -1500) + "\n";
  for (const auto& l : lines) text += turn(l[0], l[1]) + " " + turn(l[2], l[3]) + "\n";
  return text;
}

// With the overall dimension and overlaps avoided, the four sides of a plan
// drawn at any angle (the axis angle following it) draw nothing over anything,
// across sides and with the overall, with one tier and with a repeated one.
TEST(TiersTest, FourSidesWithTheOverallNothingOverlaps) {
  for (int degrees = 0; degrees < 360; degrees += 15) {
    SCOPED_TRACE("plan at " + std::to_string(degrees));
    const std::u16string input = MyFunc::Utf8ToUtf16(TurnedPlan(degrees));
    DimOptions o;
    o.TextKind = 1;
    o.PickNearEnds = o.PickFarEnds = true;
    o.AllSides = true;
    o.OverallDimension = true;
    o.AvoidCollisions = true;
    for (const double gap : {8.0, 1.0}) {
      o.TierGap = gap;
      const ChainOutcome out = RunChain(input, o);
      ASSERT_TRUE(out.queued);
      EXPECT_EQ(out.collisions, 0);
      EXPECT_EQ(out.clearanceFaults, 0);
    }
  }
}

// Random chains: a tier repeating the one before is left out, so the lines
// are the single chain's, with the overall dimension or without.
TEST(TiersTest, ARepeatedTierLeavesRandomChainsAsTheyAre) {
  for (int seed = 0; seed < 300; ++seed) {
    std::mt19937_64 random(static_cast<uint64_t>(seed) + 500000);
    RandomChain c = MakeRandomChain(random);
    c.options.OverallDimension = seed % 2 == 0;
    const ChainOutcome single = RunChain(c.input, c.options);
    DimOptions repeated = c.options;
    repeated.Tier2Kind = 1;
    const ChainOutcome twice = RunChain(c.input, repeated);
    EXPECT_EQ(twice.lines, single.lines) << "seed " << seed;
  }
}

// Random chains with a tier of centre lines beyond them (chain line type,
// crossing the chain at random places, starting beyond its points) and the
// overall beyond both: with the overlaps avoided nothing of either tier or
// the overall overlaps anything, nor comes nearer than the gap to a mark.
TEST(TiersTest, RandomChainsWithATierBeyondNothingOverlaps) {
  int chains = 0;
  for (int seed = 0; seed < 300; ++seed) {
    std::mt19937_64 random(static_cast<uint64_t>(seed) + 700000);
    RandomChain c = MakeRandomChain(random);
    TJGdata JG;
    JG.ParseTempText(c.input);
    JG.S_Init();
    PointList points;
    RunPointStage(PointStageKeyOf(c.options, u"", Shaping{}, false), JG, points, EngineUi{});
    if (CountMeasured(points) < 2) continue;
    const WorkFrame f = MakeWorkFrame(JG, c.options.Direction);
    double low = points.pnt[0].x, high = low, far = f.hy;
    for (int32_t i = 0; i < points.pnn; ++i) {
      const T1pField& p = points.pnt[static_cast<size_t>(i)];
      low = std::min(low, p.x);
      high = std::max(high, p.x);
      far = std::abs(p.y - f.hy) > std::abs(far - f.hy) ? p.y : far;
    }
    // In the current layer group, whose scale is the frame's.
    JG.w_LGrp = JG.CurLGrp;
    JG.w_Ltp = 5;
    std::uniform_real_distribution<double> along(low, high);
    const double away = far >= f.hy ? 1 : -1, length = std::max(high - low, 1.0);
    for (int k = 0; k < 6; ++k) {
      const double x = along(random), y0 = far + away * 0.1 * length;
      double ax = 0, ay = 0, bx = 0, by = 0;
      ToDrawing(f, x, y0, ax, ay);
      ToDrawing(f, x, y0 + away * length, bx, by);
      JG.A_Line(ax, ay, bx, by);
    }
    DimOptions o = c.options;
    o.Tier2Kind = 2;
    o.OverallDimension = seed % 2 == 0;
    o.AvoidCollisions = true;
    const ChainOutcome out = RunChain(JG, o);
    if (!out.queued) continue;
    ++chains;
    EXPECT_EQ(out.collisions, 0) << "seed " << seed;
    EXPECT_EQ(out.clearanceFaults, 0) << "seed " << seed;
  }
  EXPECT_GT(chains, 200);
}

}  // namespace
