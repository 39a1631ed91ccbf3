// Value texts placed clear of everything drawn: the placement's choices on
// small cases, and no overlap on real fixtures, generated selections and
// random chains, with rows compared to the plain layout's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ChainCheck.h"
#include "ClearPlacement.h"
#include "Collisions.h"
#include "DimOptions.h"
#include "Engine.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Selections.h"
#include "TestSupport.h"

namespace {

// ---- The placement on its own ---------------------------------------------------

// Texts 10 high, 2 from the line and from each other across, 4 apart along.
constexpr ClearMetrics kMetrics{10, 2, 4, 1e-9, true};

ClearDrawn Pieces(const std::vector<std::vector<ClearPoint>>& pieces) {
  ClearDrawn d;
  for (const auto& p : pieces) d.Add(p.data(), p.size());
  return d;
}

TEST(ClearPlacementTest, TextThatFitsItsSpan) {
  // Span 0..100, the text 60 wide centred at 50.
  const ClearText text{50, 0, 100, 60, true, true, 0};
  struct Case {
    const char* name;
    std::vector<std::vector<ClearPoint>> drawn;
    ClearSpot want;
  };
  const Case cases[] = {
      {"nothing in the way: centred, as the plain layout", {}, {-30, 2, 0, 0, true}},
      // What is drawn comes widened by the room a value keeps from it: the
      // text sits on what reaches under it, centred, at most its height higher.
      {"low barbs at both ends: lifted onto them",
       {{{0, 0}, {25, 3}}, {{100, 0}, {75, 3}}},
       {-30, 3, 0, 0, false}},
      {"a tall marker at one end: moved along",
       {{{0, -8}, {30, -8}, {30, 8}, {0, 8}}},
       {-20, 2, 0, 0, false}},
      {"markers at both ends up to 8: lifted onto them",
       {{{0, -8}, {30, -8}, {30, 8}, {0, 8}}, {{70, -8}, {100, -8}, {100, 8}, {70, 8}}},
       {-30, 8, 0, 0, false}},
      {"markers at both ends higher than a text: a row with a leader",
       {{{0, -13}, {30, -13}, {30, 13}, {0, 13}}, {{70, -13}, {100, -13}, {100, 13}, {70, 13}}},
       {-30, 14, 1, 12, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ClearSpot> spots = PlaceClear({text}, Pieces(c.drawn), kMetrics);
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_NEAR(spots[0].u, c.want.u, 1e-6);  // a box may stop within touching distance
    EXPECT_DOUBLE_EQ(spots[0].v, c.want.v);
    EXPECT_EQ(spots[0].row, c.want.row);
    EXPECT_DOUBLE_EQ(spots[0].leader, c.want.leader);
    EXPECT_EQ(spots[0].plain, c.want.plain);
  }
}

TEST(ClearPlacementTest, TheLinesValuesShareOneHeight) {
  // Three spans 0..100, 100..200, 200..210 above the line: the first value
  // must be lifted onto barbs reaching 3, so the second, clear where it is,
  // is lifted the same; the third needs a row, which rises with them.
  const std::vector<ClearText> texts = {{50, 0, 100, 60, true, true, 0},
                                        {150, 100, 200, 60, true, true, 0},
                                        {205, 200, 210, 30, false, true, 1}};
  const ClearDrawn drawn = Pieces({{{0, 0}, {25, 3}}, {{100, 0}, {75, 3}}});
  const std::vector<ClearSpot> spots = PlaceClear(texts, drawn, kMetrics);
  ASSERT_EQ(spots.size(), 3u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(spots[i].u, -30);
    EXPECT_DOUBLE_EQ(spots[i].v, 3);
    EXPECT_EQ(spots[i].row, 0);
    EXPECT_FALSE(spots[i].plain);
  }
  EXPECT_EQ(spots[2].row, 1);
  EXPECT_DOUBLE_EQ(spots[2].v, 15);  // 14, risen by the lift of 1
  EXPECT_DOUBLE_EQ(spots[2].leader, 13);
}

TEST(ClearPlacementTest, ValuesOnTheLineKeepTheGapBetweenThem) {
  // Two values that fill their spans 0..50 and 50..100 would meet at 50: the
  // second moves the gap away, or goes to a row when its span has no room.
  struct Case {
    const char* name;
    double secondWidth;
    ClearSpot want;
  };
  const Case cases[] = {{"room to move along", 48, {-23, 2, 0, 0, false}},
                        {"no room: a row", 50, {-25, 14, 1, 12, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ClearText> texts = {{25, 0, 50, 50, true, true, 0},
                                          {75, 50, 100, c.secondWidth, true, true, 0}};
    const std::vector<ClearSpot> spots = PlaceClear(texts, {}, kMetrics);
    ASSERT_EQ(spots.size(), 2u);
    EXPECT_DOUBLE_EQ(spots[0].u, -25);
    EXPECT_TRUE(spots[0].plain);
    EXPECT_NEAR(spots[1].u, c.want.u, 1e-9);
    EXPECT_DOUBLE_EQ(spots[1].v, c.want.v);
    EXPECT_EQ(spots[1].row, c.want.row);
    EXPECT_DOUBLE_EQ(spots[1].leader, c.want.leader);
  }
}

TEST(ClearPlacementTest, BarredSideSendsRowsToTheOther) {
  // A text 60 wide over the span 40..60 needs a row above; the lines of a
  // chain beyond run across every row at the span's ends, or a chain lies
  // beyond that side. Rising never clears them: the box keeps the gap from
  // them with its leader under it, or goes below the line.
  struct Case {
    const char* name;
    std::vector<double> walls;
    bool wallsUp, closed;
    ClearSpot want;
  };
  const Case cases[] = {
      {"a wall at the span's low end: moved along past it", {40}, true, false, {-8, 14, 1, 12}},
      {"walls at both ends: below the line", {40, 60}, true, false, {-30, -24, 1, -12}},
      {"walls on the other side: as the plain layout", {40, 60}, false, false, {-30, 14, 1, 12}},
      {"a chain beyond the side: below the line", {}, true, true, {-30, -24, 1, -12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawn drawn;
    drawn.walls = c.walls;
    drawn.wallsUp = c.wallsUp;
    drawn.closed = c.closed;
    const std::vector<ClearSpot> spots =
        PlaceClear({{50, 40, 60, 60, false, true, 1}}, drawn, kMetrics);
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_NEAR(spots[0].u, c.want.u, 1e-9);
    EXPECT_DOUBLE_EQ(spots[0].v, c.want.v);
    EXPECT_EQ(spots[0].row, c.want.row);
    EXPECT_DOUBLE_EQ(spots[0].leader, c.want.leader);
  }
}

TEST(ClearPlacementTest, DenseClusterRisesFromBothEnds) {
  // Nine texts 20 wide over spans 1 wide, all above the line, half a unit
  // apart in a row: each must stand above every leader its box covers, so
  // they rise from both ends and peak in the middle, in ceil(9 / 2) rows.
  std::vector<ClearText> texts;
  for (int i = 0; i < 9; ++i)
    texts.push_back({i + 0.5, double(i), i + 1.0, 20, false, true, i + 1});
  ClearMetrics m = kMetrics;
  m.rowGap = 0.5;
  m.plainGap = false;
  const std::vector<ClearSpot> spots = PlaceClear(texts, {}, m);
  int32_t highest = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    const double a = texts[i].middle + spots[i].u, b = a + texts[i].width;
    EXPECT_LE(a, texts[i].middle);  // its own leader stays under it
    EXPECT_GE(b, texts[i].middle);
    EXPECT_DOUBLE_EQ(spots[i].v, spots[i].row * 12 + 2);
    highest = std::max(highest, spots[i].row);
    for (size_t j = 0; j < texts.size(); ++j) {
      if (j == i) continue;
      const double aj = texts[j].middle + spots[j].u;
      if (texts[j].middle > a && texts[j].middle < b) {
        EXPECT_LT(spots[j].row, spots[i].row) << j;
      }
      if (spots[j].row == spots[i].row) {
        EXPECT_TRUE(aj >= b + 0.5 || aj + 20 <= a - 0.5) << j;
      }
    }
  }
  EXPECT_EQ(highest, 5);
}

// ---- Whole chains ------------------------------------------------------------------

ChainShapes ShapesOf(TJGdata& JG, const DimOptions& o, const std::u16string& firstArg = u"") {
  PointList points;
  ChainShapes shapes;
  EXPECT_EQ(QueueChain(o, JG, firstArg, points, EngineUi{}, {}, nullptr, &shapes),
            ChainResult::Queued);
  return shapes;
}

TEST(ClearLayoutTest, TheSampleKeepsItsValuesOnTheLine) {
  // The two "910" must be lifted to keep the text gap from the barbs' room;
  // every value on the line is lifted with them, all still centred, in no row.
  TJGdata JG;
  JG.OpenTempFile(testsupport::PathText(std::filesystem::path(KZ47_SAMPLES_DIR) / "JWC_TEMP.TXT"));
  JG.S_Init();
  DimOptions o;
  o.TextKind = 0;
  o.PickNearEnds = true;
  o.AvoidCollisions = true;
  const ChainShapes shapes = ShapesOf(JG, o);
  EXPECT_TRUE(FindCollisions(shapes).empty());
  EXPECT_EQ(ClearanceFaults(shapes, 0.5 * 100), 0);
  const double plainX[] = {560, 2380, 3832.5, 4742.5, 6020};
  ASSERT_EQ(shapes.texts.size(), 5u);
  // The line is at -1200; the barbs' room reaches 3 sin 15 deg mm across,
  // and the gap of 0.5 mm comes on top, at 1:100.
  const double base = -1200 + (3 * std::sin(15 * std::acos(-1.0) / 180) + 0.5) * 100;
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(shapes.texts[i].base.x, plainX[i], 1e-9);
    EXPECT_NEAR(shapes.texts[i].base.y, base, 1e-6);
  }
  for (const ChainLine& l : shapes.lines) EXPECT_NE(l.kind, ChainLineKind::Leader);
}

TEST(ClearLayoutTest, StackedTextsMoveAlongInsteadOfAcrossALeader) {
  // As in the checker's stacked-rows case: the first value moves left until
  // it ends before the second one's leader; both keep their rows.
  TJGdata JG;
  JG.ParseTempText(
      u"hs 200 200 200 200 200 200 200 200 200 200 200 200 200 200 200 200\n"
      u"hcw 2 2.5 3 4 5 6 7 8 9 10\nhch 2 2.5 3 4 5 6 7 8 9 10\n"
      u"hcd 0 0 0.5 0.5 0.5 1 1 1 1 1\ncn3\nhp1 0 -1000\n"
      u"0 0 0 1000\n910 0 910 1000\n1820 0 1820 1000\n");
  JG.S_Init();
  DimOptions o;
  o.TextKind = 0;
  o.PickNearEnds = true;
  o.Prefix = u"W=";
  o.ValueUnit = 1;
  o.AvoidCollisions = true;
  const ChainShapes shapes = ShapesOf(JG, o);
  EXPECT_TRUE(FindCollisions(shapes).empty());
  std::vector<double> leaderEnds;
  for (const ChainLine& l : shapes.lines) {
    if (l.kind == ChainLineKind::Leader) leaderEnds.push_back(l.b.y);
  }
  // Rows 1 and 2 below the line at -1000: steps of (3 + 0.5) x 200.
  EXPECT_EQ(leaderEnds, (std::vector<double>{-1700, -2400}));
  ASSERT_EQ(shapes.texts.size(), 2u);
  EXPECT_LT(shapes.texts[0].base.x + shapes.texts[0].width, 1365);
  EXPECT_NEAR(shapes.texts[1].base.x, 1365 - 1050, 1e-9);  // centred, as before
}

TEST(ClearLayoutTest, FixtureFilesDrawNoOverlap) {
  const std::filesystem::path data(KZ47_TEST_DATA_DIR);
  const std::filesystem::path files[] = {std::filesystem::path(KZ47_SAMPLES_DIR) / "JWC_TEMP.TXT",
                                         data / "reader" / "host_sample.txt",
                                         data / "reader" / "host_sample_utf8.txt"};
  struct Setting {
    const char* name;
    void (*set)(DimOptions&);
  };
  // clang-format off
  const Setting settings[] = {
      {"near ends", [](DimOptions& o) { o.PickNearEnds = true; }},
      {"every pick", [](DimOptions& o) { o.PickNearEnds = o.PickFarEnds = o.PickPoints = o.PickArcCenters = o.PickArcEnds = true; }},
      {"triangles and squares, scale 2", [](DimOptions& o) { o.StartMark = 1; o.EndMark = 2; o.MarkerScale = 2; o.PickNearEnds = o.PickFarEnds = true; }},
      {"dots, a long prefix, full width, metres", [](DimOptions& o) { o.NarrowMark = 1; o.Prefix = u"有効幅W="; o.FullWidth = true; o.ValueUnit = 1; o.AppendUnit = true; o.PickNearEnds = o.PickPoints = true; }},
      {"dimension entities, wide gap and overshoot", [](DimOptions& o) { o.AsDimensionEntity = true; o.TextGap = 2; o.ExtensionOvershoot = 8; o.PickFarEnds = o.PickArcEnds = true; }},
      {"wave and slash marks, no gap", [](DimOptions& o) { o.StartMark = 8; o.EndMark = 10; o.TextGap = 0; o.PickNearEnds = o.PickArcCenters = true; }},
  };
  // clang-format on
  for (const std::filesystem::path& file : files) {
    for (const Setting& s : settings) {
      for (const std::u16string firstArg : {u"", u"1"}) {
        for (const bool overall : {false, true}) {
          SCOPED_TRACE(file.filename().string() + ": " + s.name +
                       (firstArg.empty() ? "" : ", points") + (overall ? ", overall" : ""));
          TJGdata JG;
          JG.OpenTempFile(testsupport::PathText(file));
          JG.S_Init();
          DimOptions o;
          o.TextKind = 0;
          s.set(o);
          o.AvoidCollisions = true;
          o.OverallDimension = overall;
          const ChainOutcome out = RunChain(JG, o, firstArg);
          if (!out.queued) continue;  // fewer than two points
          EXPECT_EQ(out.collisions, 0);
          EXPECT_EQ(out.clearanceFaults, 0);
        }
      }
    }
  }
}

TEST(ClearLayoutTest, GeneratedSelectionsDrawNoOverlap) {
  for (const SelectionShape& shape : SelectionShapes()) {
    SCOPED_TRACE(shape.name);
    std::mt19937_64 random(42);
    const std::u16string input = MyFunc::Utf8ToUtf16(shape.make(10000, random));
    DimOptions o;
    shape.options(o);
    const ChainOutcome plain = RunChain(input, o);
    o.AvoidCollisions = true;
    const ChainOutcome clear = RunChain(input, o);
    ASSERT_TRUE(clear.queued);
    EXPECT_GT(plain.collidingTexts, 0);
    EXPECT_EQ(clear.collisions, 0);
  }
}

TEST(ClearLayoutTest, RandomChainsDrawNoOverlap) {
  // Every chain is clear with overlaps avoided; where the plain layout is
  // clear already, nothing changes; over all chains no more rows are used.
  int chains = 0, plainHit = 0, unchanged = 0;
  long plainRows = 0, clearRows = 0;
  for (int seed = 0; seed < 400; ++seed) {
    std::mt19937_64 random(static_cast<uint64_t>(seed));
    RandomChain c = MakeRandomChain(random);
    const ChainOutcome plain = RunChain(c.input, c.options);
    c.options.AvoidCollisions = true;
    const ChainOutcome clear = RunChain(c.input, c.options);
    ASSERT_EQ(clear.queued, plain.queued) << seed;
    if (!plain.queued) continue;
    ++chains;
    EXPECT_EQ(clear.collisions, 0) << "seed " << seed;
    EXPECT_EQ(plain.countedTexts, plain.collidingTexts) << "seed " << seed;
    plainHit += plain.collisions > 0;
    plainRows += plain.rows;
    clearRows += clear.rows;
    EXPECT_EQ(clear.clearanceFaults, 0) << "seed " << seed;
    if (plain.collisions == 0 && plain.clearanceFaults == 0 && c.options.TextGap >= 0) {
      EXPECT_EQ(clear.lines, plain.lines) << "seed " << seed;
      ++unchanged;
    }
  }
  // The chains reach the faults the placement exists for, and some are clear.
  EXPECT_GT(chains, 350);
  EXPECT_GT(plainHit, chains / 2);
  EXPECT_GT(unchanged, 10);
  EXPECT_LE(clearRows, plainRows);
}

// With the overall dimension on as well, nothing of the chain and the overall
// together overlaps, nor comes nearer than the text gap to a mark or a value:
// the sample turned every 15 degrees, the fixtures and random chains with
// overall gaps from well below a text's height to well above it.
// KZ47_RANDOM_CHAINS sets how many random chains (20000 for the full round).
TEST(ClearLayoutTest, WithTheOverallDimensionNothingOverlaps) {
  const auto both = [](DimOptions& o, double gap) {
    o.OverallDimension = true;
    o.OverallGap = gap;
    o.AvoidCollisions = true;
  };
  const std::filesystem::path sample = std::filesystem::path(KZ47_SAMPLES_DIR) / "JWC_TEMP.TXT";
  for (int degrees = 0; degrees < 360; degrees += 15) {
    for (const double gap : {10.0, 1.0}) {
      SCOPED_TRACE("sample at " + std::to_string(degrees) + ", gap " + std::to_string(gap));
      TJGdata JG;
      JG.OpenTempFile(testsupport::PathText(sample));
      JG.S_Init();
      DimOptions o;
      o.TextKind = 0;
      o.PickNearEnds = o.PickFarEnds = true;
      o.Direction = degrees;
      both(o, gap);
      const ChainOutcome out = RunChain(JG, o);
      ASSERT_TRUE(out.queued);
      EXPECT_EQ(out.collisions, 0);
      EXPECT_EQ(out.clearanceFaults, 0);
    }
  }
  for (const SelectionShape& shape : SelectionShapes()) {
    SCOPED_TRACE(shape.name);
    std::mt19937_64 random(7);
    const std::u16string input = MyFunc::Utf8ToUtf16(shape.make(300, random));
    DimOptions o;
    shape.options(o);
    both(o, 10);
    const ChainOutcome out = RunChain(input, o);
    ASSERT_TRUE(out.queued);
    EXPECT_EQ(out.collisions, 0);
    EXPECT_EQ(out.clearanceFaults, 0);
  }
  const char* wanted = std::getenv("KZ47_RANDOM_CHAINS");
  const int count = wanted != nullptr ? std::atoi(wanted) : 1000;
  const double gaps[] = {10, 3, 1, 0.2, 25};
  int chains = 0, moved = 0;
  for (int seed = 0; seed < count; ++seed) {
    std::mt19937_64 random(static_cast<uint64_t>(seed) + 100000);
    RandomChain c = MakeRandomChain(random);
    both(c.options, gaps[seed % 5]);
    const ChainOutcome out = RunChain(c.input, c.options);
    if (!out.queued) continue;
    ++chains;
    EXPECT_EQ(out.collisions, 0) << "seed " << seed;
    EXPECT_EQ(out.clearanceFaults, 0) << "seed " << seed;
    if (out.collisions != 0 || out.clearanceFaults != 0) ++moved;
  }
  EXPECT_GT(chains, count * 8 / 10);
  RecordProperty("chains", chains);
  RecordProperty("faulty", moved);
}

}  // namespace
