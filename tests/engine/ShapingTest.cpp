// Shaping the point set: the minimum span rule, drops and adds, the offered
// points, and the edits that record them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DimOptions.h"
#include "Engine.h"
#include "JwwGaibu.h"
#include "Layout.h"
#include "MyFunc.h"
#include "Points.h"
#include "Shaping.h"

namespace {

// A position in drawing units that compares exactly. std::find and std::replace need the equality,
// and the order by x and then y lets Fates sort its pairs into the order in which the tables are
// written. Wherever turning may leave rounding behind, the tests compare the coordinates with
// EXPECT_NEAR instead.
struct P {
  double x;
  double y;
  bool operator==(const P&) const = default;
  bool operator<(const P& o) const { return x < o.x || (x == o.x && y < o.y); }
};

// GoogleTest finds this by argument-dependent lookup when an expectation fails, so it has to stay
// in the same namespace as P. Without it a failure would print raw bytes instead of coordinates.
void PrintTo(const P& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

// At scale 1:100 with the height point below: the near ends of five upright
// lines and a slanted one are measured at y 0; a level line adds (0, 3000) and
// (7280, 3000), merged away at positions already measured; the far ends and a
// point at (9100, 0) are offered.
constexpr char16_t kSelection[] =
    u"hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100\n"
    u"hp1 0 -1200\n"
    u"0 0 0 3000\n"
    u"1820 0 1820 3000\n"
    u"3640 0 3640 3000\n"
    u"4550 0 5460 2000\n"
    u"5460 0 5460 3000\n"
    u"7280 3000 7280 0\n"
    u"0 3000 7280 3000\n"
    u"pt 9100 0\n";

// The settings the runs start from; a test that needs others changes its own copy. Only near ends
// are taken, which leaves the far ends and the separate point on offer, so that adds have
// something to act on.
DimOptions NearEnds() {
  DimOptions o;
  o.TextKind = 3;
  o.PickNearEnds = true;
  return o;
}

// Turns about the origin. Load uses it on the selection and the tests use it on their expected
// places, so both go through the same arithmetic.
P Turned(P p, double axis) {
  P t{};
  MyFunc::RotateDeg(t.x, t.y, p.x, p.y, 0, 0, axis);
  return t;
}

// Takes the list by value and turns that copy, so the untouched table entry can still be used by
// the caller.
std::vector<P> Turned(std::vector<P> ps, double axis) {
  for (P& p : ps) p = Turned(p, axis);
  return ps;
}

// The selection drawn turned by the axis angle, so that its working frame is
// the same whatever the angle.
void Load(TJGdata& JG, double axis = 0) {
  JG.ParseTempText(kSelection);
  JG.Jikukaku = axis;
  const auto turn = [axis](double& x, double& y) {
    const P t = Turned({x, y}, axis);
    x = t.x;
    y = t.y;
  };
  for (TJwwEntLine& e : JG.EntLine) turn(e.x1, e.y1), turn(e.x2, e.y2);
  for (TJwwEntPnt& e : JG.EntPnt) turn(e.px, e.py);
  // The height point has to turn with the lines, because it decides which end of a line is the
  // near one. Left in place, it would make a turned selection measure other points.
  turn(JG.IPoints[1].x, JG.IPoints[1].y);
  JG.S_Init();
}

std::vector<std::u16string> Queue(const TJGdata& JG) {
  // Only the first t_MemN entries are compared; whatever t_Mem holds beyond that count is not part
  // of the queue.
  return {JG.t_Mem.begin(), JG.t_Mem.begin() + JG.t_MemN};
}

// The measured points of a list, in the drawing.
std::vector<P> InDrawing(const WorkFrame& f, const PointList& l) {
  std::vector<P> out;
  for (int32_t i = 0; i < l.pnn; ++i) {
    const T1pField& p = l.pnt[static_cast<size_t>(i)];
    // An entry with mode 0 is still in the list but is not measured. Merged points are kept this
    // way, so pnn may be larger than the number of points returned.
    if (p.mode == 0) continue;
    P d{};
    ToDrawing(f, p.x, p.y, d.x, d.y);
    out.push_back(d);
  }
  return out;
}

// Keeps the records in the order given. That order matters to the history tests, which tell two
// shapings apart by it alone.
Shaping ShapingOf(const std::vector<P>& drops, const std::vector<P>& adds) {
  Shaping s;
  for (const P& p : drops) s.drops.push_back({p.x, p.y});
  for (const P& p : adds) s.adds.push_back({p.x, p.y});
  return s;
}

// A shaped run queues, byte for byte, what the layout queues for the list of
// its measured points built directly.
TEST(ShapingTest, ShapedRunQueuesWhatTheLayoutQueuesForTheShapedList) {
  struct Case {
    const char* name;
    double axis;
    double minimumSpan;  // paper mm
    std::vector<P> drops, adds;
    std::vector<P> measured;  // drawing coordinates, along the chain
    int32_t dropped, ruleDropped, added;
  };
  // The spans are 1820, 1820, 910, 910 and 1820, which at 1:100 are 18.2 and 9.1 mm on paper. The
  // minimum spans in the table are chosen around these two lengths.
  const std::vector<P> all = {{0, 0}, {1820, 0}, {3640, 0}, {4550, 0}, {5460, 0}, {7280, 0}};
  // The measured points without some, with others after the last.
  const auto without = [&](const std::vector<P>& gone, const std::vector<P>& after = {}) {
    // Points are left out by exact comparison, so the argument must name a point as it stands in
    // the list above. That is why the case dropping at (1820, 1e-10) passes (1820, 0) here.
    std::vector<P> l;
    for (const P& p : all) {
      if (std::find(gone.begin(), gone.end(), p) == gone.end()) l.push_back(p);
    }
    l.insert(l.end(), after.begin(), after.end());
    return l;
  };
  const auto replaced = [&](P from, P to) {
    std::vector<P> l = all;
    // The new point takes the old one's place in the chain, since both have the same x and the
    // order along the chain does not change.
    std::replace(l.begin(), l.end(), from, to);
    return l;
  };
  // A span of 20 mm is 2000 units: 1820 is too close to 0, 3640 stays, 4550 and 5460 are only 910
  // and 1820 beyond it, and 7280 stays as the last point, so three are left out. At 9.1 mm the
  // spans of 910 equal the bound and stay. An add counts only if it changes the outcome: (4550, 0)
  // counts as added where the rule would have taken it, while (3640, 0), measured anyway, counts
  // as nothing.
  const Case cases[] = {
      {"drop an inner point", 0, 0, {{1820, 0}}, {}, without({{1820, 0}}), 1, 0, 0},
      {"drop the first point: its position stays empty",
       0,
       0,
       {{0, 0}},
       {},
       without({{0, 0}}),
       1,
       0,
       0},
      {"drop near, not at, a point", 0, 0, {{1820, 1e-10}}, {}, without({{1820, 0}}), 1, 0, 0},
      {"a drop where no point stands rests", 0, 0, {{1000, 0}}, {}, all, 0, 0, 0},
      {"add a point beyond the chain", 0, 0, {}, {{9100, 0}}, without({}, {{9100, 0}}), 0, 0, 1},
      {"add a far end: it takes its position from the near end",
       0,
       0,
       {},
       {{1820, 3000}},
       replaced({1820, 0}, {1820, 3000}),
       0,
       0,
       1},
      {"add a point merged away",
       0,
       0,
       {},
       {{7280, 3000}},
       replaced({7280, 0}, {7280, 3000}),
       0,
       0,
       1},
      {"add a point already measured", 0, 0, {}, {{3640, 0}}, all, 0, 0, 0},
      {"two adds at one position: the one nearer the height",
       0,
       0,
       {},
       {{5460, 3000}, {5460, 2000}},
       replaced({5460, 0}, {5460, 2000}),
       0,
       0,
       1},
      {"an add where the selection offers nothing rests", 0, 0, {}, {{1000, 0}}, all, 0, 0, 0},
      {"drop and add together",
       0,
       0,
       {{0, 0}},
       {{9100, 0}},
       without({{0, 0}}, {{9100, 0}}),
       1,
       0,
       1},
      {"minimum span", 0, 10, {}, {}, without({{4550, 0}}), 0, 1, 0},
      {"minimum span from the previous point kept",
       0,
       20,
       {},
       {},
       {{0, 0}, {3640, 0}, {7280, 0}},
       0,
       3,
       0},
      {"minimum span at its bound keeps the point", 0, 9.1, {}, {}, all, 0, 0, 0},
      {"the first and the last point always stay", 0, 100, {}, {}, {{0, 0}, {7280, 0}}, 0, 4, 0},
      {"the rule never takes an added point",
       0,
       20,
       {},
       {{4550, 0}},
       {{0, 0}, {3640, 0}, {4550, 0}, {7280, 0}},
       0,
       2,
       1},
      {"the rule first, then the drops",
       0,
       10,
       {{7280, 0}},
       {},
       without({{4550, 0}, {7280, 0}}),
       1,
       1,
       0},
      {"turned by the axis angle",
       30.5,
       0,
       {{1820, 0}},
       {{9100, 0}},
       without({{1820, 0}}, {{9100, 0}}),
       1,
       0,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DimOptions options = NearEnds();
    options.MinimumSpan = c.minimumSpan;
    // The table is written for axis 0. Expected points, drops and adds are all turned like the
    // selection, so one set of numbers serves every angle.
    const std::vector<P> measured = Turned(c.measured, c.axis);

    TJGdata shaped;
    Load(shaped, c.axis);
    PointList points;
    ShapeReport report;
    const Shaping shaping = ShapingOf(Turned(c.drops, c.axis), Turned(c.adds, c.axis));
    ASSERT_EQ(QueueChain(options, shaped, u"", points, EngineUi{}, shaping, &report),
              ChainResult::Queued);
    // One frame serves both directions: it brings the measured points back to the drawing, and
    // below it carries the expected points into the directly built list. Both queues therefore
    // rest on the same frame.
    const WorkFrame frame = MakeWorkFrame(shaped);
    std::vector<P> got = InDrawing(frame, points);
    EXPECT_EQ(got.size(), measured.size());
    // Stops at the shorter list, so that a wrong count is reported by the expectation above and
    // does not lead to a read past the end.
    for (size_t i = 0; i < std::min(got.size(), measured.size()); ++i) {
      EXPECT_NEAR(got[i].x, measured[i].x, 1e-9) << i;
      EXPECT_NEAR(got[i].y, measured[i].y, 1e-9) << i;
    }
    EXPECT_EQ(report.dropped, c.dropped);
    EXPECT_EQ(report.ruleDropped, c.ruleDropped);
    EXPECT_EQ(report.added, c.added);
    // These two are the same in every case because shaping starts after collecting and merging.
    // Six near ends at y 0 and the two ends of the level line make eight; the level line's ends
    // share x 0 and x 7280 with points nearer the height and are merged away.
    EXPECT_EQ(report.found, 8);
    EXPECT_EQ(report.merged, 2);

    // The same list, built directly from the drawing positions.
    TJGdata direct;
    Load(direct, c.axis);
    PointList list;
    for (const P& p : measured) {
      // Mode 1 marks the entry as measured. The list holds no entries with mode 0, so equal queues
      // also show that merged and dropped entries leave no trace in the output.
      T1pField e{0, 0, 1};
      ToWorkFrame(frame, p.x, p.y, e.x, e.y);
      list.pnt.push_back(e);
    }
    list.pnn = static_cast<int32_t>(list.pnt.size());
    // No shaping is passed here: the list already lacks the points that the rule and the drops
    // remove, and already holds the added ones.
    QueueDimensionChain(PrepareOptions(options, frame.S), direct, frame, list, EngineUi{});
    EXPECT_EQ(Queue(shaped), Queue(direct));
  }
}

// Shaping that changes no measured point leaves the list as the point stage
// made it, merged entries and all, so that its run is today's run.
TEST(ShapingTest, ShapingThatChangesNothingLeavesTheList) {
  // Each case gives the shaping something to look at but nothing to change. The shortest span is
  // 9.1 mm, so neither a minimum of 9.1 nor one of 5 leaves a point out.
  const struct {
    const char* name;
    double minimumSpan;
    Shaping shaping;
  } cases[] = {
      {"a rule that leaves out nothing", 9.1, {}},
      {"a drop where no point stands", 0, ShapingOf({{1000, 0}}, {})},
      {"an add of a point already measured", 0, ShapingOf({}, {{3640, 0}})},
      {"an add where nothing is offered", 5, ShapingOf({}, {{1000, 1}})},
  };
  TJGdata JG;
  Load(JG);
  const WorkFrame f = MakeWorkFrame(JG);
  PointList before;
  CollectPoints(PrepareOptions(NearEnds(), f.S), JG, u"", f, before);
  SortPoints(before);
  KeepOnePointPerPosition(before, f.hy);
  // Eight and not six, because merging keeps the two merged points in the list. The comparison
  // below covers them as well.
  ASSERT_EQ(before.pnn, 8);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DimOptions o = NearEnds();
    o.MinimumSpan = c.minimumSpan;
    PointList points = before;
    ShapeReport report;
    ShapePointList(PrepareOptions(o, f.S), JG, u"", f, c.shaping, points, &report);
    ASSERT_EQ(points.pnn, before.pnn);
    for (int32_t i = 0; i < points.pnn; ++i) {
      const T1pField &a = points.pnt[static_cast<size_t>(i)],
                     &b = before.pnt[static_cast<size_t>(i)];
      // Compared exactly and not within a tolerance: an entry that went to the drawing and back
      // could differ in its last bits, and that would already be a change.
      EXPECT_EQ(a.x, b.x);
      EXPECT_EQ(a.y, b.y);
      EXPECT_EQ(a.mode, b.mode);
    }
    EXPECT_EQ(report.dropped + report.ruleDropped + report.added, 0);
  }
}

// The points a user sees, each with what the point stage made of it.
std::vector<std::pair<P, PointFate>> Fates(const ShapeReport& r) {
  std::vector<std::pair<P, PointFate>> out;
  // The report's own order is not under test, so the points are sorted by place, and by fate where
  // two share a place.
  for (const FatedPoint& p : r.points) out.push_back({{p.at.x, p.at.y}, p.fate});
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ShapingTest, ReportTellsWhatBecameOfEveryPointOnOffer) {
  using F = PointFate;
  // Every point on offer appears once in the expected list, even if several entities share it: (0,
  // 3000) is the far end of the first line and also an end of the level line.
  struct Case {
    const char* name;
    std::u16string firstArg;
    Shaping shaping;
    std::vector<std::pair<P, PointFate>> fates;  // by x, then y
  };
  const Case cases[] = {
      {"unshaped",
       u"",
       {},
       {{{0, 0}, F::Measured},
        {{0, 3000}, F::Offered},
        {{1820, 0}, F::Measured},
        {{1820, 3000}, F::Offered},
        {{3640, 0}, F::Measured},
        {{3640, 3000}, F::Offered},
        {{4550, 0}, F::Measured},
        {{5460, 0}, F::Measured},
        {{5460, 2000}, F::Offered},
        {{5460, 3000}, F::Offered},
        {{7280, 0}, F::Measured},
        {{7280, 3000}, F::Offered},
        {{9100, 0}, F::Offered}}},
      {"a dropped point is no longer offered; the displaced one is",
       u"",
       ShapingOf({{0, 0}}, {{1820, 3000}}),
       {{{0, 0}, F::Dropped},
        {{0, 3000}, F::Offered},
        {{1820, 0}, F::Offered},
        {{1820, 3000}, F::Added},
        {{3640, 0}, F::Measured},
        {{3640, 3000}, F::Offered},
        {{4550, 0}, F::Measured},
        {{5460, 0}, F::Measured},
        {{5460, 2000}, F::Offered},
        {{5460, 3000}, F::Offered},
        {{7280, 0}, F::Measured},
        {{7280, 3000}, F::Offered},
        {{9100, 0}, F::Offered}}},
      // The selection's entities offer nothing in this mode.
      {"indicated points: only those merged away are offered",
       u"1",
       ShapingOf({}, {{9100, 0}}),
       {{{100, 0}, F::Measured}, {{100, 5}, F::Offered}, {{200, 0}, F::Measured}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata JG;
    Load(JG);
    // The first two points share x 100. The height point at y -1200 is nearer to (100, 0), so
    // (100, 5) is merged away and becomes the only one offered. The add at (9100, 0) finds nothing
    // there and rests.
    if (c.firstArg == u"1") JG.ParseTempText(u"hp2 100 0\nhp3 100 5\nhp4 200 0\n");
    const ShapeReport r = ReportPoints(NearEnds(), JG, c.firstArg, c.shaping, true);
    EXPECT_EQ(Fates(r), c.fates);
    // The expected count is taken from the table, so a new case needs only its list of fates.
    EXPECT_EQ(r.offered, std::count_if(c.fates.begin(), c.fates.end(),
                                       [](const auto& f) { return f.second == F::Offered; }));
    // Without asking for them, the offered points are not listed.
    const ShapeReport chainOnly = ReportPoints(NearEnds(), JG, c.firstArg, c.shaping, false);
    EXPECT_EQ(chainOnly.offered, 0);
    for (const FatedPoint& p : chainOnly.points) EXPECT_NE(p.fate, F::Offered);
  }
}

// Changes are kept by position: they rest while no point stands there and act
// again when one does.
TEST(ShapingTest, ChangesFollowTheSettings) {
  TJGdata JG;
  Load(JG);
  // The same two records go through all the runs below; only the settings differ, so each
  // difference in the counts comes from what the settings take.
  const Shaping shaping = ShapingOf({{1820, 0}}, {{9100, 0}});
  const auto run = [&](const DimOptions& o) { return ReportPoints(o, JG, u"", shaping, false); };
  DimOptions farEnds = NearEnds();
  farEnds.PickNearEnds = false;
  farEnds.PickFarEnds = true;
  DimOptions withPoints = NearEnds();
  withPoints.PickPoints = true;

  const ShapeReport near = run(NearEnds());
  EXPECT_EQ(near.dropped, 1);
  EXPECT_EQ(near.added, 1);
  // (1820, 0) is not taken: its drop rests; the add still measures (9100, 0).
  const ShapeReport far = run(farEnds);
  EXPECT_EQ(far.dropped, 0);
  EXPECT_EQ(far.added, 1);
  // The settings take (9100, 0) themselves: the add changes nothing.
  const ShapeReport both = run(withPoints);
  EXPECT_EQ(both.dropped, 1);
  EXPECT_EQ(both.added, 0);
  // Exactly one entry: the point must be listed as measured and must not appear a second time
  // because of the resting add.
  EXPECT_EQ(std::count_if(both.points.begin(), both.points.end(),
                          [](const FatedPoint& p) {
                            return p.at.x == 9100 && p.fate == PointFate::Measured;
                          }),
            1);
  // Repeats the first run after the others, which shows that reporting under other settings leaves
  // nothing behind in JG that changes a later result.
  EXPECT_EQ(Fates(run(NearEnds())), Fates(near));
}

TEST(ShapingTest, EditsPickTheNearestPointOfTheirKind) {
  using F = PointFate;
  // One point of each fate, 10 apart.
  const std::vector<FatedPoint> points = {{{0, 0}, F::Measured}, {{10, 0}, F::Added},
                                          {{20, 0}, F::Dropped}, {{30, 0}, F::RuleDropped},
                                          {{40, 0}, F::Offered}, {{44, 0}, F::Offered}};
  struct Case {
    const char* name;
    Shaping before;
    ShapeEdit edit;
    P at;
    double reach;
    bool done;
    Shaping after;
  };
  // Agrees with the fates above: the drop at (20, 0) belongs to the dropped point and the add at
  // (10, 0) to the added one. Taking a change back can therefore be seen as a record that
  // disappears.
  const Shaping start = ShapingOf({{20, 0}}, {{10, 0}});
  // The place (3, 4) is exactly 5 from the origin, so a reach of 5 finds the point and 4.99 does
  // not. At x 41.9 the offered points are 1.9 and 2.1 away, and 40 wins. Undoing an added or
  // dropped point only removes its record, while a record resting at a point of another fate is
  // removed and the opposite one is put in.
  const Case cases[] = {
      {"drop a measured point",
       start,
       ShapeEdit::Drop,
       {1, 0},
       2,
       true,
       ShapingOf({{20, 0}, {0, 0}}, {{10, 0}})},
      {"drop at the reach",
       start,
       ShapeEdit::Drop,
       {3, 4},
       5,
       true,
       ShapingOf({{20, 0}, {0, 0}}, {{10, 0}})},
      {"drop beyond the reach", start, ShapeEdit::Drop, {3, 4}, 4.99, false, start},
      {"dropping an added point takes its add back",
       start,
       ShapeEdit::Drop,
       {9, 0},
       2,
       true,
       ShapingOf({{20, 0}}, {})},
      {"a dropped point cannot be dropped", start, ShapeEdit::Drop, {20, 0}, 2, false, start},
      {"adding a dropped point takes its drop back",
       start,
       ShapeEdit::Add,
       {21, 0},
       2,
       true,
       ShapingOf({}, {{10, 0}})},
      {"add a point the rule left out",
       start,
       ShapeEdit::Add,
       {30, 0},
       2,
       true,
       ShapingOf({{20, 0}}, {{10, 0}, {30, 0}})},
      {"add the nearest offered point",
       start,
       ShapeEdit::Add,
       {41.9, 0},
       5,
       true,
       ShapingOf({{20, 0}}, {{10, 0}, {40, 0}})},
      {"a measured point cannot be added", start, ShapeEdit::Add, {0, 0}, 5, false, start},
      {"adding clears a drop resting at the place",
       ShapingOf({{40, 0}}, {}),
       ShapeEdit::Add,
       {40, 0},
       0,
       true,
       ShapingOf({}, {{40, 0}})},
      {"dropping clears an add resting at the place",
       ShapingOf({}, {{0, 0}}),
       ShapeEdit::Drop,
       {0, 0},
       0,
       true,
       ShapingOf({{0, 0}}, {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Edits a copy. For the cases that are refused, the expected result equals the start, so a
    // failed edit must leave the shaping as it was.
    Shaping s = c.before;
    EXPECT_EQ(EditShaping(s, points, c.edit, {c.at.x, c.at.y}, c.reach), c.done);
    EXPECT_EQ(s, c.after);
  }
}

// A place picked from the report acts on its point in the next run, whatever
// the axis angle and however far from the origin the drawing lies.
TEST(ShapingTest, PickedPlacesFindTheirPointsAgain) {
  // Near 8.1e7 neighbouring doubles are about 1.5e-8 apart, so a place carried out of the working
  // frame and back cannot be expected to return bit for bit. The far cases show that records still
  // find their points despite that.
  const struct {
    const char* name;
    double axis;
    double offset;
  } cases[] = {
      {"axis 0", 0, 0},
      {"axis 30", 30, 0},
      {"axis 90", 90, 0},
      {"axis 135.7, far from the origin", 135.7, 3.7e6},
      {"axis 271, far from the origin", 271, -8.1e7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata JG;
    Load(JG, c.axis);
    // Adds the same offset to x and y of all entities and of the height point, so the selection
    // keeps its shape and the same ends stay near.
    const auto move = [&](double& v) { v += c.offset; };
    for (TJwwEntLine& e : JG.EntLine) {
      move(e.x1), move(e.y1), move(e.x2), move(e.y2);
    }
    for (TJwwEntPnt& e : JG.EntPnt) move(e.px), move(e.py);
    move(JG.IPoints[1].x), move(JG.IPoints[1].y);
    const ShapeReport start = ReportPoints(NearEnds(), JG, u"", {}, true);
    // Six measured points and seven offered ones. The count is asserted first, since the loop
    // below would pass without checking anything on an empty report.
    ASSERT_EQ(start.points.size(), 13u);
    for (const FatedPoint& p : start.points) {
      const bool measured = p.fate == PointFate::Measured;
      Shaping s;
      // A reach of 0 is enough because the place is the reported one itself, at distance 0. Each
      // point gets a fresh shaping, so the next run must count exactly one change.
      ASSERT_TRUE(
          EditShaping(s, start.points, measured ? ShapeEdit::Drop : ShapeEdit::Add, p.at, 0));
      const ShapeReport after = ReportPoints(NearEnds(), JG, u"", s, false);
      EXPECT_EQ(after.dropped, measured ? 1 : 0);
      EXPECT_EQ(after.added, measured ? 0 : 1);
    }
  }
}

}  // namespace

// A step back gives exactly the shaping before the step, the order of its
// records included, whatever the step changed.
TEST(ShapingHistoryTest, StepBackGivesTheShapingBeforeIt) {
  const P a{1, 0}, b{2, 0}, c{3, 0}, d{4, 0};
  // No case starts from an empty shaping, because recording one in a new history would be no step
  // and the second step back would fail. In the case that only reorders its records, the two
  // shapings must count as different, or the second one would not be recorded.
  const struct {
    const char* name;
    Shaping before;
    Shaping after;
  } cases[] = {
      {"a record put at the end", ShapingOf({a}, {b}), ShapingOf({a, c}, {b})},
      {"one taken from the middle", ShapingOf({a, b, c}, {d}), ShapingOf({a, c}, {d})},
      {"one taken from each list, one put at the end", ShapingOf({a, b}, {c, d}),
       ShapingOf({a}, {d, b})},
      {"taken out and put at the end again", ShapingOf({a, b, c}, {}), ShapingOf({b, c, a}, {})},
      {"repeated records", ShapingOf({a, a, b, a}, {}), ShapingOf({a, b, a, a}, {})},
      {"all taken out", ShapingOf({a, b}, {c, d}), Shaping{}},
      {"all replaced", ShapingOf({a, b}, {}), ShapingOf({d, c}, {b, a})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShapingHistory h;
    h.Record(c.before);
    h.Record(c.after);
    EXPECT_EQ(h.Current(), c.after);
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(h.Current(), c.before);
    ASSERT_TRUE(h.Undo());
    // A new history stands at the empty shaping, and the steps end there. A further step back
    // reports false and leaves the current shaping alone.
    EXPECT_EQ(h.Current(), Shaping{});
    EXPECT_FALSE(h.Undo());
    EXPECT_EQ(h.Current(), Shaping{});
  }
  // A shaping that changes nothing is no step.
  ShapingHistory h;
  h.Record(ShapingOf({a}, {}));
  h.Record(ShapingOf({a}, {}));
  // The second record equals the current shaping, so a single step back already reaches the start.
  ASSERT_TRUE(h.Undo());
  EXPECT_FALSE(h.CanUndo());
}

// Edits on a real run, taken back one at a time: each step back gives the
// shaping the edit started from, also where an edit took back an earlier one,
// and after every change was taken back at once.
TEST(ShapingHistoryTest, EditsAreTakenBackOneAtATime) {
  struct Edit {
    ShapeEdit edit;
    P at;
  };
  const auto drop = [](P at) { return Edit{ShapeEdit::Drop, at}; };
  const auto add = [](P at) { return Edit{ShapeEdit::Add, at}; };
  // In the second case the last drop removes (9100, 0) from the front of the adds and leaves
  // (1820, 3000). Stepping back must put it in front again; appending it would give the same
  // points in the wrong order. The third case does the same with the drops.
  const struct {
    const char* name;
    std::vector<Edit> edits;
  } cases[] = {
      {"drops and adds", {drop({1820, 0}), add({9100, 0}), drop({3640, 0})}},
      {"a drop that takes back the first of two adds",
       {add({9100, 0}), add({1820, 3000}), drop({5460, 0}), drop({9100, 0})}},
      {"an add that takes back the first of two drops",
       {drop({1820, 0}), drop({3640, 0}), add({9100, 0}), add({1820, 0})}},
  };
  TJGdata JG;
  Load(JG);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShapingHistory h;
    // Holds the state before the first edit as well, so seen[i] is the shaping after i edits.
    std::vector<Shaping> seen = {h.Current()};
    for (const Edit& e : c.edits) {
      // The edit changes the shaping it is given, so it works on a copy and the history learns of
      // the result only through Record.
      Shaping next = h.Current();
      ASSERT_TRUE(ShapeAt(next, NearEnds(), JG, u"", e.edit, {e.at.x, e.at.y}));
      h.Record(next);
      seen.push_back(next);
    }
    // Every change at once, then that step back.
    h.Record({});
    EXPECT_TRUE(h.Current().Empty());
    ASSERT_TRUE(h.Undo());
    // Runs from the last state down to the first. With three edits there are four states: the
    // steps back at i 3, 2 and 1 succeed, and the one at i 0 must fail because nothing lies before
    // the start.
    for (size_t i = seen.size(); i-- > 0;) {
      SCOPED_TRACE(i);
      EXPECT_EQ(h.Current(), seen[i]);
      EXPECT_EQ(h.Undo(), i > 0);
    }
  }
}
