// Measurement points: adding, sorting, thinning and collecting from a model.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DimOptions.h"
#include "Engine.h"
#include "JwwGaibu.h"
#include "Points.h"

namespace {

// Equality is exact, with no tolerance, so expected lists in the tables must hold the very doubles
// the code yields; tests whose results carry rounding compare with EXPECT_NEAR instead.
struct P {
  double x;
  double y;
  bool operator==(const P&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as P. Without it a failed comparison would print the raw bytes of the struct.
void PrintTo(const P& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

// Fills the list directly instead of through AddPoint, which would drop points that nearly
// coincide; the sorting and thinning tests need just such stacks. The storage here is exactly as
// long as the count, and each mode starts at 1, which means measured.
PointList ListOf(const std::vector<P>& ps) {
  PointList l;
  for (const P& p : ps) {
    ++l.pnn;
    l.pnt.push_back(T1pField{p.x, p.y, 1});
  }
  return l;
}

// Reads up to the count pnn and not to the end of pnt, because AddPoint allocates ahead: after one
// point the storage already holds 100 entries.
std::vector<P> Coords(const PointList& l) {
  std::vector<P> out;
  for (int32_t i = 0; i < l.pnn; ++i) out.push_back({l.pnt[i].x, l.pnt[i].y});
  return out;
}

std::vector<int32_t> Modes(const PointList& l) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < l.pnn; ++i) out.push_back(l.pnt[i].mode);
  return out;
}

// The tolerance is tested for each axis by itself and includes its bound. The case (1e-10, -1e-10)
// shows this: its straight distance from the origin is about 1.41e-10, yet it still counts as the
// same point. A dropped point leaves the count and the first entry as they were.
TEST(AddPointTest, KeepsOnePointWithinTolerance) {
  struct Case {
    const char* name;
    P added;
    bool kept;
  } const cases[] = {
      {"same point", {0, 0}, false},
      {"x off by 5e-11", {5e-11, 0}, false},
      {"y off by -5e-11", {0, -5e-11}, false},
      {"both off by 1e-10, at the bound", {1e-10, -1e-10}, false},
      {"x off by 2e-10", {2e-10, 0}, true},
      {"y off by 2e-10", {0, 2e-10}, true},
      {"same x, other y", {0, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PointList l;
    AddPoint(l, 0, 0);
    AddPoint(l, c.added.x, c.added.y);
    ASSERT_EQ(l.pnn, c.kept ? 2 : 1);
    EXPECT_EQ(l.pnt[0].x, 0);
    EXPECT_EQ(l.pnt[0].mode, 1);
    if (c.kept) {
      EXPECT_EQ(l.pnt[1].x, c.added.x);
      EXPECT_EQ(l.pnt[1].y, c.added.y);
      EXPECT_EQ(l.pnt[1].mode, 1);
    }
  }
}

// The first point allocates 100 entries, the 100th still fits, and the 101st extends the storage
// to 200. The last two checks look at both sides of that step, so that growing neither loses old
// points nor misplaces the new one.
TEST(AddPointTest, GrowsInStepsOfHundred) {
  PointList l;
  AddPoint(l, 0, 0);
  EXPECT_EQ(l.pnt.size(), 100u);
  for (int i = 1; i < 100; ++i) AddPoint(l, i, 0);
  EXPECT_EQ(l.pnt.size(), 100u);
  AddPoint(l, 100, 0);
  EXPECT_EQ(l.pnn, 101);
  EXPECT_EQ(l.pnt.size(), 200u);
  EXPECT_EQ(l.pnt[99].x, 99);
  EXPECT_EQ(l.pnt[100].x, 100);
}

TEST(SortPointsTest, OrdersByXThenY) {
  struct Case {
    const char* name;
    std::vector<P> in;
    std::vector<P> out;
  } const cases[] = {
      {"empty", {}, {}},
      {"one point", {{5, 5}}, {{5, 5}}},
      {"ascending x", {{3, 0}, {1, 0}, {2, 0}}, {{1, 0}, {2, 0}, {3, 0}}},
      {"negative x first", {{0, 0}, {-7, 1}}, {{-7, 1}, {0, 0}}},
      {"stacked x by ascending y",
       {{1, 5}, {1, -2}, {0, 0}, {1, 3}},
       {{0, 0}, {1, -2}, {1, 3}, {1, 5}}},
      // Within the tolerance y decides, even against a slightly smaller x.
      {"x within 1e-10 counts as equal", {{1 + 5e-11, 0}, {1, 1}}, {{1 + 5e-11, 0}, {1, 1}}},
      // The running minimum (0, 5) is compared with (5e-11, 3), not entry 0.
      {"compared with the running minimum",
       {{1, 0}, {0, 5}, {5e-11, 3}},
       {{5e-11, 3}, {0, 5}, {1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PointList l = ListOf(c.in);
    // In the last case the minimum moves from (1, 0) to (0, 5), then to (5e-11, 3), whose x is
    // equal within the tolerance and whose y is lower. Comparing with entry 0 alone would not show
    // that (5e-11, 3) has to beat (0, 5).
    SortPoints(l);
    EXPECT_EQ(Coords(l), c.out);
  }
}

// Modes stay in their slots while the coordinates change places: 7 was set beside x = 2 and ends
// beside x = 1. Marks set before sorting would therefore belong to other points afterwards, so
// thinning has to come after the sort.
TEST(SortPointsTest, MovesCoordinatesOnly) {
  PointList l = ListOf({{2, 0}, {1, 0}});
  l.pnt[0].mode = 7;
  l.pnt[1].mode = 0;
  SortPoints(l);
  EXPECT_EQ(Coords(l), (std::vector<P>{{1, 0}, {2, 0}}));
  EXPECT_EQ(Modes(l), (std::vector<int32_t>{7, 0}));
}

// Thinning expects a sorted list, since it only looks at runs of neighbouring entries with the
// same x. It removes nothing: in each run the entry nearest to the height keeps mode 1 and the
// others get 0. With y = 0, 4, 9 and height 5 the distances are 5, 1, 4, so the middle one is
// measured.
TEST(KeepOnePointPerPositionTest, MeasuresTheNearestOfEachStack) {
  struct Case {
    const char* name;
    std::vector<P> sorted;
    double hy;
    std::vector<int32_t> modes;
  } const cases[] = {
      {"separate positions all measured", {{0, 0}, {1, 9}, {2, -9}}, 5, {1, 1, 1}},
      {"nearest to the height wins", {{1, 0}, {1, 4}, {1, 9}}, 5, {0, 1, 0}},
      {"tie goes to the first, the lower one", {{1, 2}, {1, 8}}, 5, {1, 0}},
      {"tie across the height", {{2, -1}, {2, 3}}, 1, {1, 0}},
      {"point on the height", {{3, -2}, {3, 0}, {3, 2}}, 0, {0, 1, 0}},
      // A run is measured from its first entry: 1.2e-10 is too far from 0.
      {"run ends beyond 1e-10 from its first entry",
       {{0, 0}, {6e-11, 1}, {1.2e-10, 2}},
       10,
       {0, 1, 1}},
      {"stacks on both sides of a single point",
       {{0, 0}, {0, 1}, {5, 0}, {9, 1}, {9, 3}},
       2,
       {0, 1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PointList l = ListOf(c.sorted);
    KeepOnePointPerPosition(l, c.hy);
    EXPECT_EQ(Modes(l), c.modes);
    EXPECT_EQ(Coords(l), c.sorted);
  }
}

TEST(CountMeasuredTest, CountsNonZeroModes) {
  PointList l = ListOf({{0, 0}, {1, 0}, {2, 0}});
  l.pnt[1].mode = 0;
  EXPECT_EQ(CountMeasured(l), 2);
  l.pnn = 1;  // entries past the count do not count
  EXPECT_EQ(CountMeasured(l), 1);
}

// A model with helpers to add entities the way the reader stores them.
class CollectTest : public ::testing::Test {
 protected:
  // The layer group decides the scale factor a point gets, and attribute bit 4 keeps an entity
  // from being collected; the defaults are group 0 and no bits.
  static TJwwEntAttr Att(int32_t lgrp = 0, int32_t attr = 0) {
    TJwwEntAttr a;
    a.LGrp = lgrp;
    a.Attr = attr;
    return a;
  }
  void Line(double x1, double y1, double x2, double y2, TJwwEntAttr a = {}) {
    TJwwEntLine& e = GrowAppend(JG.EntLine, JG.EntLineN);
    e.att = a;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
  }
  void Pnt(double x, double y, TJwwEntAttr a = {}) {
    TJwwEntPnt& e = GrowAppend(JG.EntPnt, JG.EntPntN);
    e.att = a;
    e.px = x;
    e.py = y;
  }
  void Mark(double x, double y, TJwwEntAttr a = {}) {
    TJwwEntMark& e = GrowAppend(JG.EntMark, JG.EntMarkN);
    e.att = a;
    e.px = x;
    e.py = y;
    e.bai = 1;
    e.cod = 3;
  }
  void Circle(double x, double y, double r, TJwwEntAttr a = {}) {
    TJwwEntCircle& e = GrowAppend(JG.EntCirc, JG.EntCircN);
    e.att = a;
    e.cx = x;
    e.cy = y;
    e.cr = r;
  }
  // Angles are in degrees. The ratio he = 1 makes the second radius equal to the first, a plain
  // circular arc; tests of ellipses fill the entity themselves.
  void Arc(double x, double y, double r, double sa, double ea, TJwwEntAttr a = {}) {
    TJwwEntArc& e = GrowAppend(JG.EntArc, JG.EntArcN);
    e.att = a;
    e.cx = x;
    e.cy = y;
    e.cr = r;
    e.sa = sa;
    e.ea = ea;
    e.he = 1;
  }
  // Entry 1 of the indicated points is the height point. The points to be measured begin at entry
  // 2.
  void HeightPoint(double x, double y) { Indicated(1, x, y); }
  void Indicated(int n, double x, double y) {
    JG.IPoints[n].flg = true;
    JG.IPoints[n].x = x;
    JG.IPoints[n].y = y;
  }
  // Returns the points in the order they were collected, unsorted, so expected lists depend on
  // that order. The working frame is built here on each call, so scales, axis angle and height
  // point must be set in JG beforehand.
  std::vector<P> Collect(const DimOptions& o, const std::u16string& firstArg = u"") {
    PointList l;
    // The three stale entries would show up in front of the result if collecting appended to the
    // list instead of resetting its count.
    l.pnn = 3;  // collecting starts from an empty list
    l.pnt.resize(3);
    CollectPoints(o, JG, firstArg, MakeWorkFrame(JG), l);
    return Coords(l);
  }

  // GoogleTest builds a new fixture for each TEST_F, so nothing carries over between tests. Within
  // one test the model persists, and loops that add entities for each case have to call DataInit
  // first.
  TJGdata JG;
};

// The flags are positional, in the order near ends, far ends, points, arc centres, arc ends.
// Setting all five explicitly keeps the tests independent of the defaults in DimOptions.
DimOptions Picks(bool nearEnds, bool farEnds, bool points = false, bool centres = false,
                 bool arcEnds = false) {
  DimOptions o;
  o.PickNearEnds = nearEnds;
  o.PickFarEnds = farEnds;
  o.PickPoints = points;
  o.PickArcCenters = centres;
  o.PickArcEnds = arcEnds;
  return o;
}

// Near and far compare how far each end lies from the height, here 0, across the dimension
// direction. A level line has no nearer end, so either option alone yields both ends in drawn
// order. On a tie such as y = -4 and 4 the second end is near and the first far, so the two
// options never pick the same end.
TEST_F(CollectTest, LineEndsByDistanceFromTheHeight) {
  struct Case {
    const char* name;
    P a, b;
    bool nearEnds, farEnds;
    std::vector<P> expected;
  } const cases[] = {
      {"level line gives both ends for near only", {0, 0}, {10, 0}, true, false, {{0, 0}, {10, 0}}},
      {"level line gives both ends for far only", {10, 0}, {0, 0}, false, true, {{10, 0}, {0, 0}}},
      {"ends 1e-10 apart in height count as level",
       {0, 0},
       {10, 1e-10},
       true,
       false,
       {{0, 0}, {10, 1e-10}}},
      {"first end nearer: near", {0, 1}, {3, 9}, true, false, {{0, 1}}},
      {"first end nearer: far", {0, 1}, {3, 9}, false, true, {{3, 9}}},
      {"first end nearer: near before far", {0, 1}, {3, 9}, true, true, {{0, 1}, {3, 9}}},
      {"second end nearer: near before far", {0, 9}, {3, 1}, true, true, {{3, 1}, {0, 9}}},
      {"equal distance: second end is near", {0, -4}, {3, 4}, true, false, {{3, 4}}},
      {"equal distance: first end is far", {0, -4}, {3, 4}, false, true, {{0, -4}}},
      {"no end option picks no line", {0, 1}, {3, 9}, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JG.DataInit();
    Line(c.a.x, c.a.y, c.b.x, c.b.y);
    EXPECT_EQ(Collect(Picks(c.nearEnds, c.farEnds)), c.expected);
  }
}

// Seen from height 10 the ends at y = 1 and y = 9 are 9 and 1 away, so the second is near.
// Measured from 0 the answer would be the first end.
TEST_F(CollectTest, NearAndFarAreJudgedAgainstTheHeightPoint) {
  HeightPoint(0, 10);
  Line(0, 1, 3, 9);  // the end at 9 is now the near one
  EXPECT_EQ(Collect(Picks(true, false)), (std::vector<P>{{3, 9}}));
}

// One entity of every kind that gives points, plus kinds that never do.
class PickTest : public CollectTest {
 protected:
  // Yields eight points with every option on: two line ends, the point, the marker, two centres
  // and two arc ends. The text, dimension, block and solid are placed at x = 100 and beyond, so a
  // point wrongly taken from one of them is easy to recognise in a failure.
  void AddOneOfEach(TJwwEntAttr a) {
    Line(0, 5, 1, 9, a);  // height 0: (0, 5) is the near end
    Pnt(2, 0, a);
    Mark(3, 0, a);
    Circle(4, 0, 1, a);
    Arc(5, 0, 1, 0, 90, a);  // ends (6, 0) and (5, 1)
    TJwwEntText& t = GrowAppend(JG.EntText, JG.EntTextN);
    t.att = a;
    t.x1 = 100;
    t.y1 = 100;
    t.x2 = 10;
    t.st = std::u16string(1, u'x');
    TJwwEntDim& d = GrowAppend(JG.EntDim, JG.EntDimN);
    d.att = a;
    d.lin.x1 = 110;
    d.lin.x2 = 120;
    TJwwEntBlk& b = GrowAppend(JG.EntBlk, JG.EntBlkN);
    b.att = a;
    b.px = 130;
    TJwwEntSld2& s = GrowAppend(JG.EntSld2, JG.EntSld2N);
    s.att = a;
    s.x1 = 140;
    s.x2 = 150;
  }
};

TEST_F(PickTest, OptionsChooseTheKinds) {
  struct Case {
    const char* name;
    DimOptions options;
    std::vector<P> expected;
  } const cases[] = {
      {"nothing picked", Picks(false, false), {}},
      {"near ends", Picks(true, false), {{0, 5}}},
      {"far ends", Picks(false, true), {{1, 9}}},
      {"points and markers", Picks(false, false, true), {{2, 0}, {3, 0}}},
      {"circle and arc centres", Picks(false, false, false, true), {{4, 0}, {5, 0}}},
      {"arc ends", Picks(false, false, false, false, true), {{6, 0}, {5, 1}}},
      {"everything, list by list",
       Picks(true, true, true, true, true),
       {{0, 5}, {1, 9}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {5, 1}}},
  };
  // The model is filled once and collected from in every case, which also requires that collecting
  // leaves the entities unchanged.
  AddOneOfEach(Att());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Collect(c.options), c.expected);
  }
}

// Only the bit of value 4 matters, whatever else is set: 5 is 1 + 4 and 12 is 8 + 4, so both are
// skipped, while 8 and 16 alone are taken. The count is all eight points or none, which proves the
// rule for each kind of entity.
TEST_F(PickTest, SkipsEntitiesWithAttributeBit4) {
  struct Case {
    const char* name;
    int32_t attr;
    bool taken;
  } const cases[] = {
      {"no bits", 0, true},       {"bit 1", 1, true},         {"bit 2", 2, true},
      {"bit 4", 4, false},        {"bits 1 and 4", 5, false}, {"bits 2 and 4", 6, false},
      {"bits 1, 2, 4", 7, false}, {"bit 8", 8, true},         {"bits 4 and 8", 12, false},
      {"bit 16", 16, true},       {"all five", 31, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JG.DataInit();
    AddOneOfEach(Att(0, c.attr));
    EXPECT_EQ(Collect(Picks(true, true, true, true, true)).size(), c.taken ? 8u : 0u);
  }
}

// An arc is closed when its angles are equal or a full turn apart within a tolerance, as with -90
// to 270. The arc from 350 to 10 differs by 340 and stays open, though its end angle is the
// smaller one.
TEST_F(CollectTest, ClosedArcsGiveNoEnds) {
  struct Case {
    const char* name;
    double sa, ea;
    bool ends;
  } const cases[] = {
      {"quarter arc", 0, 90, true},
      {"arc across 0 degrees", 350, 10, true},
      {"full turn 0 to 360", 0, 360, false},
      {"full turn 30 to 390", 30, 390, false},
      {"equal angles", 45, 45, false},
      {"full turn from a negative start", -90, 270, false},
      {"angles 5e-11 apart", 10, 10 + 5e-11, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JG.DataInit();
    Arc(0, 0, 10, c.sa, c.ea);
    EXPECT_EQ(Collect(Picks(false, false, false, false, true)).size(), c.ends ? 2u : 0u);
    // The centre is still given for a closed arc, so only the two ends drop out: three points for
    // an open arc, one for a closed one.
    EXPECT_EQ(Collect(Picks(false, false, false, true, true)).size(), c.ends ? 3u : 1u);
  }
}

TEST_F(CollectTest, ArcEndsFollowTheEllipse) {
  TJwwEntArc& e = GrowAppend(JG.EntArc, JG.EntArcN);
  e.cx = 100;
  e.cy = 50;
  e.cr = 10;
  e.he = 0.5;  // second radius 5
  e.ka = 90;   // turned a quarter: the local (10, 0) points up
  e.sa = 0;
  e.ea = 90;
  // At angle 0 the local point (10, 0) turns to (0, 10) and lands on (100, 60). At angle 90 the
  // local point is (0, 5), on the second radius; it turns to (-5, 0) and lands on (95, 50).
  const std::vector<P> got = Collect(Picks(false, false, false, false, true));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[0].x, 100, 1e-12);
  EXPECT_NEAR(got[0].y, 60, 1e-12);
  EXPECT_NEAR(got[1].x, 95, 1e-12);
  EXPECT_NEAR(got[1].y, 50, 1e-12);
}

// The factor is the current group's scale divided by the entity's group scale, so 100 over 50
// gives 2. A scale of zero, infinity or NaN is replaced by 1 before the division: group scale 0
// under 100 gives 100, and an infinite current scale over 4 gives 0.25. The results therefore stay
// finite.
TEST_F(CollectTest, BringsEachGroupOntoTheCurrentScale) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double currentScale;
    int32_t group;
    double groupScale;
    double k;
  } const cases[] = {
      {"same group", 100, 0, 100, 1},
      {"1:50 under 1:100 doubles", 100, 3, 50, 2},
      {"1:200 under 1:100 halves", 100, 4, 200, 0.5},
      {"current scale 0 counts as 1", 0, 1, 50, 1.0 / 50},
      {"group scale 0 counts as 1", 100, 2, 0, 100},
      {"both scales 0", 0, 2, 0, 1},
      {"infinite group scale counts as 1", 100, 2, inf, 100},
      {"NaN group scale counts as 1", 100, 2, nan, 100},
      {"infinite current scale counts as 1", inf, 2, 4, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JG.DataInit();
    // Group 0 is the current group here, so its scale is the numerator. In the first case the next
    // line writes the same entry again with the same value.
    JG.LGrpScale[0] = c.currentScale;
    JG.LGrpScale[c.group] = c.groupScale;
    // The line is level, so the near option alone yields both its ends, and the result has six
    // points.
    Line(1, 2, 3, 2, Att(c.group));
    Pnt(10, 20, Att(c.group));
    Arc(0, 0, 4, 0, 90, Att(c.group));
    const std::vector<P> got = Collect(Picks(true, false, true, true, true));
    const std::vector<P> unscaled = {{1, 2}, {3, 2}, {10, 20}, {0, 0}, {4, 0}, {0, 4}};
    ASSERT_EQ(got.size(), unscaled.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(std::isfinite(got[i].x) && std::isfinite(got[i].y));
      // The tolerance grows and shrinks with the factor, so the check is equally strict relative
      // to the coordinates at 1/50 and at 100.
      EXPECT_NEAR(got[i].x, unscaled[i].x * c.k, 1e-12 * c.k);
      EXPECT_NEAR(got[i].y, unscaled[i].y * c.k, 1e-12 * c.k);
    }
  }
}

// Only the exact text "1" switches to the indicated points; anything else, even " 1" or "01",
// collects from the model. There the point (7, 1) of group 1 is doubled to (14, 2) by 100 over 50,
// and (7, 0) is skipped for its bit 4.
TEST_F(CollectTest, FirstArgumentOneTakesIndicatedPoints) {
  JG.LGrpScale[0] = 100;
  JG.LGrpScale[1] = 50;
  HeightPoint(0, 50);
  Indicated(2, 10, 0);
  Indicated(3, 20, 0);
  Indicated(5, 50, 0);  // after the gap at 4: not used
  Pnt(7, 0, Att(1, 4));
  Pnt(7, 1, Att(1));
  struct Case {
    const char* name;
    const char16_t* arg;
    std::vector<P> expected;
  } const cases[] = {
      // Indicated points are used as given: no group factor, no attribute test.
      {"exactly 1", u"1", {{10, 0}, {20, 0}}}, {"no argument", u"", {{14, 2}}},
      {"leading zero", u"01", {{14, 2}}},      {"leading space", u" 1", {{14, 2}}},
      {"trailing space", u"1 ", {{14, 2}}},    {"other number", u"2", {{14, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Collect(Picks(false, false, true), c.arg), c.expected);
  }
}

// With the height point alone the result is empty, although every pick option is on. The pick
// options play no part in this mode, which is why default options suffice for the other checks.
// Entries 2 to 99 without a gap make 98 points.
TEST_F(CollectTest, IndicatedPointsStopAtTheFirstMissing) {
  HeightPoint(0, 50);
  EXPECT_EQ(Collect(Picks(true, true, true, true, true), u"1"), (std::vector<P>{}));
  Indicated(2, 10, 0);
  EXPECT_EQ(Collect(DimOptions{}, u"1"), (std::vector<P>{{10, 0}}));
  for (int n = 3; n <= 99; ++n) Indicated(n, n * 100, 0);
  EXPECT_EQ(Collect(DimOptions{}, u"1").size(), 98u);
}

// An axis angle of 90 maps a drawing point (x, y) to (y, -x) in the frame, so the height point
// (-10, 50) becomes (50, 10). The first line becomes (0, -5) to (10, -5), level in the frame, and
// therefore gives both ends.
TEST_F(CollectTest, WorkingFrameFollowsTheAxisAngle) {
  JG.Jikukaku = 90;
  HeightPoint(-10, 50);  // in the frame about (50, 10)
  Line(5, 0, 5, 10);     // vertical in the drawing: along the dimension direction
  Line(0, 30, 10, 30);   // horizontal in the drawing: across the dimension direction
  PointList l;
  const WorkFrame f = MakeWorkFrame(JG);
  EXPECT_NEAR(f.hx, 50, 1e-9);
  EXPECT_NEAR(f.hy, 10, 1e-9);
  // Called directly rather than through Collect, because the list itself is needed for sorting and
  // the frame has already been checked above.
  CollectPoints(Picks(true, false), JG, u"", f, l);
  SortPoints(l);
  const std::vector<P> got = Coords(l);
  ASSERT_EQ(got.size(), 3u);
  // Ordered by ascending drawing y. The second line runs from (30, 0) to (30, -10)
  // in the frame; (30, 0) is the end nearer to height 10.
  EXPECT_NEAR(got[0].x, 0, 1e-9);
  EXPECT_NEAR(got[0].y, -5, 1e-9);
  EXPECT_NEAR(got[1].x, 10, 1e-9);
  EXPECT_NEAR(got[1].y, -5, 1e-9);
  EXPECT_NEAR(got[2].x, 30, 1e-9);
  EXPECT_NEAR(got[2].y, 0, 1e-9);
}

// The scale is taken from the current layer group, here 2, and the height point from entry 1 of
// the indicated points.
TEST(WorkFrameTest, ScaleAndHeightPoint) {
  TJGdata JG;
  JG.CurLGrp = 2;
  JG.LGrpScale[2] = 100;
  JG.IPoints[1].x = 3;  // not flagged as given: the stored values still count
  JG.IPoints[1].y = 4;
  const WorkFrame f = MakeWorkFrame(JG);
  EXPECT_EQ(f.S, 100);
  EXPECT_EQ(f.Jikukaku, 0);
  EXPECT_EQ(f.hx, 3);
  EXPECT_EQ(f.hy, 4);
}

// A usable scale is returned as it is, so 0.5 is not raised to 1. Group numbers outside 0 to 15
// give 1 as well, even though they have no entry to read.
TEST(WorkFrameTest, UnusableScalesCountAsOne) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    int32_t group;
    double scale;
    double expected;
  } const cases[] = {
      {"1:100", 0, 100, 100},
      {"enlargement", 1, 0.5, 0.5},
      {"zero", 2, 0, 1},
      {"negative zero", 3, -0.0, 1},
      {"infinity", 4, inf, 1},
      {"negative infinity", 5, -inf, 1},
      {"NaN", 6, std::numeric_limits<double>::quiet_NaN(), 1},
      {"group below 0", -1, 100, 1},
      {"group above 15", 16, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata JG;
    // Keeps the test itself from writing outside the array in the two cases whose group has no
    // entry.
    if (c.group >= 0 && c.group <= 15) JG.LGrpScale[c.group] = c.scale;
    EXPECT_EQ(LayerGroupScale(JG, c.group), c.expected);
  }
}

}  // namespace
