// The tiers' points on plans drawn as architects draw them, side by side, as
// the spans a drafter writes; the layer filter; the wall pairing against a
// plain pairing of every two lines; one finder for a run against a finder for
// each call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Plans.h"
#include "Points.h"
#include "TierPoints.h"

namespace {

// The frame of side s (0 below, 1 right, 2 above, 3 left): the chain turned
// by 90 s degrees, its height point 1000 beyond everything drawn on that
// side, which in every such frame is below.
WorkFrame SideFrame(const TJGdata& JG, int side) {
  WorkFrame f = MakeWorkFrame(JG, 90.0 * side);
  double lowest = std::numeric_limits<double>::infinity(), left = lowest;
  for (int32_t i = 0; i < JG.EntLineN; ++i) {
    const TJwwEntLine& e = JG.EntLine[static_cast<size_t>(i)];
    for (const auto& [x, y] : {std::pair{e.x1, e.y1}, std::pair{e.x2, e.y2}}) {
      double fx = 0, fy = 0;
      ToWorkFrame(f, x, y, fx, fy);
      lowest = std::min(lowest, fy);
      left = std::min(left, fx);
    }
  }
  f.hx = left;
  f.hy = lowest - 1000;
  return f;
}

// The points as the tier lays them out: sorted, one per position.
PointList Laid(PointList points, double hy) {
  SortPoints(points);
  KeepOnePointPerPosition(points, hy);
  PointList kept;
  for (int32_t i = 0; i < points.pnn; ++i) {
    if (points.pnt[static_cast<size_t>(i)].mode != 0)
      kept.pnt.push_back(points.pnt[static_cast<size_t>(i)]);
  }
  kept.pnn = static_cast<int32_t>(kept.pnt.size());
  return kept;
}

// The spans a drafter writes: the differences of the sorted x, to 1e-6.
std::vector<double> Spans(const TJGdata& JG, TierKind kind, std::u16string_view layers, int side,
                          double wallThicknessMax = 350) {
  const WorkFrame f = SideFrame(JG, side);
  PointList points;
  CollectTierPoints(kind, layers, wallThicknessMax, JG, f, points);
  const PointList laid = Laid(points, f.hy);
  std::vector<double> spans;
  for (size_t i = 1; i < laid.pnt.size(); ++i) {
    spans.push_back(std::round((laid.pnt[i].x - laid.pnt[i - 1].x) * 1e6) / 1e6);
  }
  return spans;
}

struct SideCase {
  const char* name;
  TierKind kind;
  const char16_t* layers;
  int side;
  std::vector<double> spans;
};

void ExpectSpans(const TJGdata& JG, const std::vector<SideCase>& cases) {
  for (const SideCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Spans(JG, c.kind, c.layers, c.side), c.spans);
  }
}

using K = TierKind;

// The office plan's tiers as its drafter writes them (Plans.h), each side
// in the order its frame runs (above and on the left, right to left and top
// to bottom as the drawing lies). The walls are asked for by their layer's
// name or code, as a drafter names them; with every layer, the door leaves,
// the columns, the stair, the windows and the fixtures must not change the
// wall centres or the openings.
const std::vector<SideCase>& OfficeCases() {
  static const std::vector<SideCase> cases = {
      {"grid below", K::Centres, u"", 0, {4000, 4000, 4000}},
      {"grid right", K::Centres, u"", 1, {7400}},
      {"grid above", K::Centres, u"", 2, {4000, 4000, 4000}},
      {"grid left", K::Centres, u"", 3, {7400}},
      {"grid by name", K::Centres, u"通り芯", 0, {4000, 4000, 4000}},
      {"walls below", K::WallCentres, u"壁", 0, {2000, 2000, 1400, 1150, 1450, 4000}},
      {"walls right", K::WallCentres, u"0-2", 1, {1300, 3100, 1100, 1900}},
      {"walls above", K::WallCentres, u"壁", 2, {4000, 1450, 1150, 1400, 2000, 2000}},
      {"walls left", K::WallCentres, u"0-2", 3, {1900, 1100, 3100, 1300}},
      {"walls below, every layer", K::WallCentres, u"", 0, {2000, 2000, 1400, 1150, 1450, 4000}},
      {"walls right, every layer", K::WallCentres, u"", 1, {1300, 3100, 1100, 1900}},
      {"walls above, every layer", K::WallCentres, u"", 2, {4000, 1450, 1150, 1400, 2000, 2000}},
      {"walls left, every layer", K::WallCentres, u"", 3, {1900, 1100, 3100, 1300}},
      {"openings below", K::Openings, u"壁", 0, {500, 1000, 1000, 1000, 5500, 1000, 2000}},
      {"openings right", K::Openings, u"壁", 1, {2500, 2000, 1300, 900, 700}},
      {"openings above", K::Openings, u"壁", 2, {5000, 2000, 2000, 2000, 1000}},
      {"openings left", K::Openings, u"壁", 3, {3900, 1500, 2000}},
      {"openings below, every layer",
       K::Openings,
       u"",
       0,
       {500, 1000, 1000, 1000, 5500, 1000, 2000}},
      {"openings right, every layer", K::Openings, u"", 1, {2500, 2000, 1300, 900, 700}},
      {"openings above, every layer", K::Openings, u"", 2, {5000, 2000, 2000, 2000, 1000}},
      {"openings left, every layer", K::Openings, u"", 3, {3900, 1500, 2000}},
  };
  return cases;
}

TEST(TierPointsTest, OfficePlanGivesTheDrafterSpansOnEverySide) {
  TJGdata JG;
  OfficePlan(JG);
  ExpectSpans(JG, OfficeCases());
}

// The walls at 30 degrees with the axis angle set: every frame follows them.
TEST(TierPointsTest, TurnedOfficePlanGivesTheSameSpans) {
  TJGdata JG;
  OfficePlan(JG, 30);
  ExpectSpans(JG, OfficeCases());
}

// Bare double lines: no centre lines, no wall ends, the lines crossing
// where the walls meet; the openings' edges are left open.
TEST(TierPointsTest, DoubleLinePlanGivesTheDrafterSpansOnEverySide) {
  TJGdata JG;
  DoubleLinePlan(JG);
  ExpectSpans(JG, {
                      {"no centre lines below", K::Centres, u"", 0, {}},
                      {"no centre lines left", K::Centres, u"", 3, {}},
                      {"walls below", K::WallCentres, u"", 0, {3640, 5460}},
                      {"walls right", K::WallCentres, u"", 1, {2730, 3640}},
                      {"walls above", K::WallCentres, u"", 2, {5460, 3640}},
                      {"walls left", K::WallCentres, u"", 3, {3640, 2730}},
                      {"openings below", K::Openings, u"", 0, {910, 1820, 2730, 910, 2730}},
                      {"no openings right", K::Openings, u"", 1, {6370}},
                      {"openings above", K::Openings, u"", 2, {910, 3640, 4550}},
                      {"openings left", K::Openings, u"", 3, {910, 1820, 3640}},
                  });
}

// Walls on every grid line: the wall centres repeat the centre lines, and a
// wall without openings gives its two ends, the overall.
TEST(TierPointsTest, RepeatPlanTiersRepeatOneAnother) {
  TJGdata JG;
  RepeatPlan(JG);
  for (int side = 0; side < 4; ++side) {
    SCOPED_TRACE(side);
    const std::vector<double> centres = Spans(JG, K::Centres, u"", side);
    const std::vector<double> grid =
        side % 2 == 0 ? std::vector<double>{6000, 6000} : std::vector<double>{5000};
    EXPECT_EQ(centres, grid);
    EXPECT_EQ(Spans(JG, K::WallCentres, u"", side), centres);
  }
  EXPECT_EQ(Spans(JG, K::Openings, u"", 0), std::vector<double>{12000});
  EXPECT_EQ(Spans(JG, K::Openings, u"", 1), std::vector<double>{5000});
  EXPECT_EQ(Spans(JG, K::Openings, u"", 2), (std::vector<double>{8000, 2000, 2000}));
}

// Where the extension lines start: centre lines at their ends nearer the
// dimension line, openings on the wall's face towards it, wall centres where
// the faces' common stretch is nearer it (the column faces at X1-X4 and the
// inner face of the wall Y1 at the partitions).
TEST(TierPointsTest, PointsStartWhereTheDrafterStartsThem) {
  TJGdata JG;
  OfficePlan(JG);
  const WorkFrame f = SideFrame(JG, 0);
  struct Row {
    const char* name;
    TierKind kind;
    const char16_t* layers;
    std::vector<double> ys;
  } rows[] = {
      {"grid", K::Centres, u"", {-1500, -1500, -1500, -1500}},
      {"walls", K::WallCentres, u"壁", {200, 75, 200, 75, 75, 200, 200}},
      {"openings", K::Openings, u"壁", {-75, -75, -75, -75, -75, -75, -75, -75}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PointList points;
    CollectTierPoints(r.kind, r.layers, 350, JG, f, points);
    const PointList laid = Laid(points, f.hy);
    std::vector<double> ys;
    for (const T1pField& p : laid.pnt) ys.push_back(std::round(p.y * 1e6) / 1e6);
    EXPECT_EQ(ys, r.ys);
  }
}

// A tier of lines drawn by a chain (the chain's attribute bit) is empty, as
// the range picks skip them; the same lines without the bit count. Kinds
// other than the three give nothing.
TEST(TierPointsTest, ChainLinesAndOtherKindsGiveNothing) {
  TJGdata JG;
  OfficePlan(JG);
  const WorkFrame f = SideFrame(JG, 0);
  PointList points;
  CollectTierPoints(K::Centres, u"寸法", 350, JG, f, points);
  EXPECT_EQ(points.pnn, 0);
  for (int32_t i = 0; i < JG.EntLineN; ++i)
    JG.EntLine[static_cast<size_t>(i)].att.Attr &= ~kChainAttr;
  CollectTierPoints(K::Centres, u"寸法", 350, JG, f, points);
  EXPECT_EQ(points.pnn, 4);
  for (TierKind kind : {K::None, K::Picked}) {
    points.pnt.push_back({1, 2, 1});
    points.pnn = 1;
    CollectTierPoints(kind, u"", 350, JG, f, points);
    EXPECT_EQ(points.pnn, 0);
    EXPECT_TRUE(points.pnt.empty());
  }
}

// The thickest wall bounds the pairing: at 120 the 150 walls are no walls,
// only the 100 partitions are; without a sane thickness nothing is a wall.
TEST(TierPointsTest, WallThicknessMaxBoundsThePairs) {
  TJGdata JG;
  OfficePlan(JG);
  EXPECT_EQ(Spans(JG, K::WallCentres, u"壁", 0, 120), (std::vector<double>{3400, 1150}));
  for (double w : {0.0, -350.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(w);
    for (TierKind kind : {K::WallCentres, K::Openings}) {
      PointList points;
      CollectTierPoints(kind, u"", w, JG, SideFrame(JG, 0), points);
      EXPECT_EQ(points.pnn, 0);
    }
  }
}

// ---- Layer filter ----------------------------------------------------------------

TEST(TierPointsTest, LayerFilterTakesCodesAndNames) {
  TJGdata JG;
  JG.LayName[2] = u"壁";
  JG.LayName[3] = u"建具";
  JG.LayName[16 * 10 + 15] = u"A-F";  // a name that reads as another layer's code
  JG.LayName[16 * 1 + 4] = u"設備 ";
  struct Row {
    const char* name;
    const char16_t* text;
    bool all;
    std::vector<int> layers;  // group * 16 + layer
  } rows[] = {
      {"empty", u"", true, {}},
      {"only blanks and commas", u" , 、　", true, {}},
      {"code", u"0-2", false, {2}},
      {"hex codes, either case", u"a-F,F-a", false, {16 * 10 + 15, 16 * 15 + 10}},
      {"name", u"建具", false, {3}},
      {"mixed, blanks around items", u" 0-2 ,建具　, 1-0", false, {2, 3, 16}},
      {"full-width commas", u"壁、建具，0-5", false, {2, 3, 5}},
      {"name matches without its blanks", u"設備", false, {16 + 4}},
      {"code and name alike", u"A-F", false, {16 * 10 + 15}},
      {"unknown items match nothing", u"屋根,0-G,00-1,0-", false, {}},
      {"unknown beside known", u"屋根, 0-3", false, {3}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const LayerFilter filter = ParseLayerFilter(r.text, JG);
    EXPECT_EQ(filter.all, r.all);
    std::vector<int> named;
    for (int i = 0; i < 256; ++i) {
      if (filter.layers[static_cast<size_t>(i)]) named.push_back(i);
    }
    EXPECT_EQ(named, r.layers);
  }
  LayerFilter filter = ParseLayerFilter(u"F-F", JG);
  TJwwEntAttr att;
  att.LGrp = 15;
  att.Lay = 15;
  EXPECT_TRUE(filter.Has(att));
  att.LGrp = 16;  // no such group
  EXPECT_FALSE(filter.Has(att));
  EXPECT_TRUE(ParseLayerFilter(u"", JG).Has(att));
}

// ---- The wall pairing against every two lines ------------------------------------

// Every two lines, as the rules say, with nothing left out.
std::vector<WallPair> PlainPairWalls(const std::vector<TierLine>& lines, double w) {
  struct Dir {
    double x1, y1, x2, y2, ux, uy;
  };
  std::vector<Dir> d;
  for (const TierLine& l : lines) {
    Dir e{l.x1, l.y1, l.x2, l.y2, 0, 0};
    if (e.y2 < e.y1) {
      std::swap(e.x1, e.x2);
      std::swap(e.y1, e.y2);
    }
    const double len = std::hypot(e.x2 - e.x1, e.y2 - e.y1);
    e.ux = (e.x2 - e.x1) / len;
    e.uy = (e.y2 - e.y1) / len;
    d.push_back(e);
  }
  auto off = [](const Dir& l, double x, double y) {
    return l.ux * (y - l.y1) - l.uy * (x - l.x1);  // > 0 left of l
  };
  const size_t n = d.size();
  std::vector<double> left(n, 0), right(n, 0);
  struct Cand {
    size_t l, r;
    double beside;
  };
  std::vector<Cand> cands;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      const Dir &a = d[i], &b = d[j];
      if (std::abs(a.ux * b.uy - a.uy * b.ux) > kTierParallel) continue;
      const double amx = (a.x1 + a.x2) / 2, amy = (a.y1 + a.y2) / 2;
      const double bmx = (b.x1 + b.x2) / 2, bmy = (b.y1 + b.y2) / 2;
      const double dist = (std::abs(off(a, bmx, bmy)) + std::abs(off(b, amx, amy))) / 2;
      if (!(dist > kTierSame) || dist > w) continue;
      const double beside = (std::min(a.y2, b.y2) - std::max(a.y1, b.y1)) / ((a.uy + b.uy) / 2);
      if (!(beside > dist)) continue;
      const bool jRight = a.ux * (bmy - amy) - a.uy * (bmx - amx) < 0;
      cands.push_back({jRight ? i : j, jRight ? j : i, beside});
    }
  }
  // No line may lie between the two faces where they run beside each other.
  auto hidden = [&](const Cand& c) {
    const Dir &l = d[c.l], &r = d[c.r];
    const double lo = std::max(l.y1, r.y1), hi = std::min(l.y2, r.y2);
    const double sr = off(l, (r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
    for (size_t k = 0; k < n; ++k) {
      const Dir& m = d[k];
      if (k == c.l || k == c.r || std::abs(l.ux * m.uy - l.uy * m.ux) > kTierParallel) continue;
      if (std::min(m.y2, hi) - std::max(m.y1, lo) <= kTierSame) continue;
      const double sm = off(l, (m.x1 + m.x2) / 2, (m.y1 + m.y2) / 2);
      if ((sm < 0) == (sr < 0) && std::abs(sm) > kTierSame &&
          std::abs(sm) < std::abs(sr) - kTierSame) {
        return true;
      }
    }
    return false;
  };
  std::erase_if(cands, hidden);
  for (const Cand& c : cands) {
    right[c.l] += c.beside;
    left[c.r] += c.beside;
  }
  auto facesRight = [&](size_t i) {
    return right[i] > left[i] + 1e-9 * std::max(left[i], right[i]);
  };
  auto facesLeft = [&](size_t i) {
    return left[i] > right[i] + 1e-9 * std::max(left[i], right[i]);
  };
  std::vector<WallPair> walls;
  for (const Cand& c : cands) {
    if (facesRight(c.l) && facesLeft(c.r)) {
      walls.push_back({static_cast<int32_t>(c.l), static_cast<int32_t>(c.r)});
    }
  }
  std::sort(walls.begin(), walls.end(), [](const WallPair& x, const WallPair& y) {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
  });
  return walls;
}

// Random walls, ladders, stacks of pieces on one line, repeats and slanted
// lines of a few directions, then the whole set turned by a random angle so
// that nothing is exactly upright any more.
std::vector<TierLine> RandomLines(std::mt19937_64& r) {
  std::uniform_int_distribution<int> count(2, 160), pos(0, 60), low(0, 100), len(1, 60),
      slope(0, 4), kind(0, 9);
  const double slopes[] = {0, 0, 0.25, -0.5, 0.9};
  std::vector<TierLine> lines;
  const int n = count(r);
  for (int i = 0; i < n; ++i) {
    const double s = slopes[slope(r)];
    const double x = 25.0 * pos(r), y = 50.0 * low(r), h = 50.0 * len(r);
    const int k = kind(r);
    if (k == 0 && !lines.empty()) {
      lines.push_back(lines[static_cast<size_t>(r() % lines.size())]);  // a repeat
    } else if (k == 1) {
      for (int p = 0; p < 4; ++p) {  // a stack of pieces on one line
        lines.push_back(
            {x + s * (y + 600 * p), y + 600 * p, x + s * (y + 600 * p + 500), y + 600 * p + 500});
      }
    } else {
      lines.push_back({x + s * y, y, x + s * (y + h), y + h});
    }
  }
  if (r() % 2 == 0) {
    const MyFunc::Turn t = MyFunc::TurnDeg(std::uniform_real_distribution<double>(-30, 30)(r));
    for (TierLine& l : lines) {
      t.Apply(l.x1, l.y1, l.x1, l.y1, 0, 0);
      t.Apply(l.x2, l.y2, l.x2, l.y2, 0, 0);
    }
  }
  // The pairing takes lines across the x axis only.
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](const TierLine& l) {
                               return !(std::abs(l.y2 - l.y1) > std::abs(l.x2 - l.x1));
                             }),
              lines.end());
  return lines;
}

TEST(TierPointsTest, WallPairingMatchesEveryTwoLines) {
  std::mt19937_64 r(2826);
  size_t walls = 0, sets = 0;
  for (int k = 0; k < 400; ++k) {
    const std::vector<TierLine> lines = RandomLines(r);
    const double w = std::vector<double>{100, 350, 700, 5000}[static_cast<size_t>(k % 4)];
    SCOPED_TRACE(k);
    const std::vector<WallPair> plain = PlainPairWalls(lines, w);
    ASSERT_EQ(PairWalls(lines, w), plain);
    walls += plain.size();
    sets += plain.empty() ? 0 : 1;
  }
  // The sets are not all without walls, nor all walls.
  EXPECT_GT(sets, 100u);
  EXPECT_GT(walls, 1000u);
  // Large sets (thousands of lines, many heights shared) go through the
  // sweep's own sort of many events.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    std::vector<TierLine> lines;
    for (int j = 0; lines.size() < 2500; ++j) {
      for (TierLine l : RandomLines(r)) {
        l.x1 += 2000.0 * j;
        l.x2 += 2000.0 * j;
        lines.push_back(l);
      }
    }
    const std::vector<WallPair> plain = PlainPairWalls(lines, 350);
    EXPECT_GT(plain.size(), 100u);
    ASSERT_EQ(PairWalls(lines, 350), plain);
  }
}

// A ladder of equal lines (a stair's treads) faces no side, and where the
// thickest wall spans two steps the lines between rule out the wider pairs
// too. A door leaf beside a partition pairs with neither face: the near face
// faces the other one, and the far face has the near one between.
TEST(TierPointsTest, WallPairingDropsLaddersAndLinesFacingAway) {
  std::vector<TierLine> ladder;
  for (int k = 0; k < 5; ++k) ladder.push_back({250.0 * k, 0, 250.0 * k, 1100});
  EXPECT_TRUE(PairWalls(ladder, 350).empty());
  EXPECT_TRUE(PairWalls(ladder, 700).empty());
  // A partition (0, 100) and a door leaf 180 to its right, shorter.
  const std::vector<TierLine> partition = {
      {0, 0, 0, 4000}, {100, 0, 100, 4000}, {280, 3000, 280, 3800}};
  EXPECT_EQ(PairWalls(partition, 350), (std::vector<WallPair>{{0, 1}}));
}

// ---- One finder for a run -------------------------------------------------------

// The frame of side s of a run in `direction`: as SideFrame, turned from it.
WorkFrame RunSideFrame(const TJGdata& JG, double direction, int side) {
  WorkFrame f = MakeWorkFrame(JG, direction + 90.0 * side);
  double lowest = std::numeric_limits<double>::infinity();
  for (int32_t i = 0; i < JG.EntLineN; ++i) {
    const TJwwEntLine& e = JG.EntLine[static_cast<size_t>(i)];
    for (const auto& [x, y] : {std::pair{e.x1, e.y1}, std::pair{e.x2, e.y2}}) {
      double fx = 0, fy = 0;
      ToWorkFrame(f, x, y, fx, fy);
      lowest = std::min(lowest, fy);
    }
  }
  f.hy = lowest - 1000;
  return f;
}

// Every side of a run asks one finder for every kind and filter, side after
// side, as a run does (a filter's lines in the other sides' frames are made
// again and again); each answer is the exact list, in its order, of a finder
// for that one call.
void ExpectOneFinderAsEachCall(const TJGdata& JG, double direction, double w,
                               const std::vector<std::u16string>& filters, size_t& points) {
  TierLines lines(JG, w, MakeWorkFrame(JG, direction));
  for (int side = 0; side < 4; ++side) {
    const WorkFrame f = RunSideFrame(JG, direction, side);
    for (const std::u16string& layers : filters) {
      for (TierKind kind : {K::Openings, K::WallCentres, K::Centres}) {
        SCOPED_TRACE(testing::Message() << "side " << side << ", kind " << static_cast<int>(kind)
                                        << ", filter " << MyFunc::Utf16ToUtf8(layers));
        PointList shared, own;
        lines.Collect(kind, layers, f, shared);
        CollectTierPoints(kind, layers, w, JG, f, own);
        ASSERT_EQ(shared.pnn, own.pnn);
        ASSERT_EQ(shared.pnt.size(), own.pnt.size());
        for (size_t i = 0; i < own.pnt.size(); ++i) {
          ASSERT_EQ(shared.pnt[i].x, own.pnt[i].x) << i;
          ASSERT_EQ(shared.pnt[i].y, own.pnt[i].y) << i;
          ASSERT_EQ(shared.pnt[i].mode, own.pnt[i].mode) << i;
        }
        points += own.pnt.size();
      }
    }
  }
}

TEST(TierPointsTest, OneFinderForTheRunGivesEverySideWhatItsOwnCallGives) {
  struct Row {
    const char* name;
    std::function<void(TJGdata&)> draw;
    double direction;
  } rows[] = {
      {"office", [](TJGdata& JG) { OfficePlan(JG); }, 0},
      {"office, run upwards", [](TJGdata& JG) { OfficePlan(JG); }, 90},
      {"office, run leftwards", [](TJGdata& JG) { OfficePlan(JG); }, 180},
      {"office turned 30 degrees", [](TJGdata& JG) { OfficePlan(JG, 30); }, 0},
      {"office turned -17 degrees, run at 250", [](TJGdata& JG) { OfficePlan(JG, -17); }, 250},
      {"office, run across its walls at 45", [](TJGdata& JG) { OfficePlan(JG); }, 45},
      {"double lines", [](TJGdata& JG) { DoubleLinePlan(JG); }, 0},
      {"repeat", [](TJGdata& JG) { RepeatPlan(JG); }, 0},
      {"tiles", [](TJGdata& JG) { FloorPlanTiles(JG, 20000); }, 0},
  };
  const std::vector<std::u16string> filters = {u"", u"壁", u"0-2,建具", u"通り芯"};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TJGdata JG;
    r.draw(JG);
    size_t points = 0;
    ExpectOneFinderAsEachCall(JG, r.direction, 350, filters, points);
    EXPECT_GT(points, 0u);
  }
}

// The random sets of the pairing's test drawn as lines, with each line's
// copy turned a quarter (walls of both orientations), some of them centre
// lines: every side's walls and openings come out as a call's for that side.
// Those sets are made to meet the pairing's limits exactly (a distance equal
// to the thickest wall, a wall exactly as long as thick), where the last bit
// of a frame's turn decides and two frames need not agree: here no limit is
// met exactly, as in a drawing, with the heights stretched a little and the
// thicknesses off the sets' grid.
TEST(TierPointsTest, OneFinderForTheRunMatchesEachCallOnRandomLines) {
  std::mt19937_64 r(4711);
  size_t points = 0;
  for (int k = 0; k < 120; ++k) {
    SCOPED_TRACE(k);
    TJGdata JG;
    for (double& scale : JG.LGrpScale) scale = 1;
    const std::vector<TierLine> set = RandomLines(r);
    for (size_t i = 0; i < set.size(); ++i) {
      const TierLine& l = set[i];
      TJwwEntAttr att;
      att.Ltp = i % 7 == 3 ? 5 : 1;
      const double stretch = 1.0137;
      JG.A_Line(att, l.x1, l.y1 * stretch, l.x2, l.y2 * stretch);
      JG.A_Line(att, -l.y1 * stretch, l.x1, -l.y2 * stretch, l.x2);
    }
    const double w = std::vector<double>{90, 340, 690, 4990}[static_cast<size_t>(k % 4)];
    ExpectOneFinderAsEachCall(JG, k % 3 == 0 ? 0 : 90.0 * (k % 5), w, {u""}, points);
  }
  EXPECT_GT(points, 1000u);
}

// The order of lines is the order of (x1, y1, x2, y2) as doubles compare
// them, lines of one key by index: on many ties, -0 beside 0, tiny and huge
// values and negative ones, as a plain stable sort by comparison gives it.
TEST(TierPointsTest, LineOrderIsTheOrderOfTheCoordinatesThenTheIndex) {
  std::mt19937_64 r(815);
  const std::vector<double> values{-1e300, -7.5, -1, -1e-300, -0.0, 0.0, 1e-300, 1, 2, 7.5, 1e300};
  std::uniform_int_distribution<size_t> pick(0, values.size() - 1);
  std::uniform_real_distribution<double> any(-1e4, 1e4);
  for (int k = 0; k < 44; ++k) {
    SCOPED_TRACE(k);
    // Small sets, and large ones that a radix sort takes.
    std::vector<TierLine> lines(static_cast<size_t>(k < 40 ? k * 37 : 5000 * (k - 39)));
    for (TierLine& l : lines) {
      auto value = [&] { return k % 4 == 3 ? std::round(any(r)) : values[pick(r)]; };
      l = {value(), value(), value(), value()};
    }
    std::vector<int32_t> plain(lines.size());
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<int32_t>(i);
    std::stable_sort(plain.begin(), plain.end(), [&](int32_t a, int32_t b) {
      const TierLine &la = lines[static_cast<size_t>(a)], &lb = lines[static_cast<size_t>(b)];
      return std::tie(la.x1, la.y1, la.x2, la.y2) < std::tie(lb.x1, lb.y1, lb.x2, lb.y2);
    });
    ASSERT_EQ(TierLineOrder(lines), plain);
  }
}

// A line drawn twice is one line, the one drawn first: a centre line drawn
// over a wall's face leaves the face, and a face drawn over a centre line
// leaves the centre line, on every side alike.
TEST(TierPointsTest, OfALineDrawnTwiceTheFirstIsKept) {
  for (int32_t firstLtp : {1, 5}) {
    SCOPED_TRACE(firstLtp);
    TJGdata JG;
    for (double& scale : JG.LGrpScale) scale = 1;
    TJwwEntAttr face, centre;
    face.Ltp = 1;
    centre.Ltp = 5;
    // A wall 150 thick across the chain on every side's view: x = 0 and 150.
    JG.A_Line(firstLtp == 1 ? face : centre, 0, 0, 0, 3000);
    JG.A_Line(firstLtp == 1 ? centre : face, 0, 3000, 0, 0);
    JG.A_Line(face, 150, 0, 150, 3000);
    for (int side : {0, 2}) {
      SCOPED_TRACE(side);
      const WorkFrame f = SideFrame(JG, side);
      PointList points;
      CollectTierPoints(K::Centres, u"", 350, JG, f, points);
      EXPECT_EQ(points.pnn, firstLtp == 5 ? 1 : 0);
      CollectTierPoints(K::WallCentres, u"", 350, JG, f, points);
      EXPECT_EQ(points.pnn, firstLtp == 1 ? 1 : 0);
    }
  }
}

}  // namespace
