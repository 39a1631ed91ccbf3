// The collision check: the overlaps the plain layout draws on real chains,
// and its geometry on hand-made shapes, turned and moved.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Collisions.h"
#include "DimOptions.h"
#include "Engine.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "TestSupport.h"

namespace {

// 1:200, the drawing's text kind 3 (W 3, H 3, D 0.5); points 0, 910 and 1820
// measured from the lines' near ends, the height point below them.
constexpr char16_t kTwoNarrowSpans[] =
    u"hs 200 200 200 200 200 200 200 200 200 200 200 200 200 200 200 200\n"
    u"hcw 2 2.5 3 4 5 6 7 8 9 10\nhch 2 2.5 3 4 5 6 7 8 9 10\n"
    u"hcd 0 0 0.5 0.5 0.5 1 1 1 1 1\ncn3\nhp1 0 -1000\n"
    u"0 0 0 1000\n910 0 910 1000\n1820 0 1820 1000\n";

std::u16string SampleFile() {
  return testsupport::PathText(std::filesystem::path(KZ47_SAMPLES_DIR) / "JWC_TEMP.TXT");
}

ChainShapes ShapesOf(TJGdata& JG, const DimOptions& o) {
  PointList points;
  ChainShapes shapes;
  EXPECT_EQ(QueueChain(o, JG, u"", points, EngineUi{}, {}, nullptr, &shapes), ChainResult::Queued);
  return shapes;
}

// What a value text overlaps, told by the kind of line and where it starts.
struct Hit {
  int32_t text;
  ChainLineKind kind;
  double fromX;
};

TEST(CollisionsTest, FindsWhatThePlainLayoutOverlaps) {
  struct Case {
    const char* name;
    bool sample;  // the bundled sample, else kTwoNarrowSpans
    std::u16string prefix;
    int32_t unit;
    std::vector<Hit> hits;
  };
  // The sample as tools/run-sample runs it: "910" (525 wide) fits its span of
  // 910 but not between the 3 mm barbs at 15 degrees, which rise 0.78 mm into
  // a text 0.5 mm above the line. With "W=" and metres at 1:200 both values
  // (2100 wide) go to rows, and the leader of the second, in row 2, runs up
  // through the end of the first.
  const Case cases[] = {
      {"bundled sample: barbs cut into both 910",
       true,
       u"",
       0,
       {{2, ChainLineKind::Barb, 3640},
        {2, ChainLineKind::Barb, 4550},
        {3, ChainLineKind::Barb, 4550},
        {3, ChainLineKind::Barb, 5460}}},
      {"stacked rows: a leader crosses the text below its row",
       false,
       u"W=",
       1,
       {{0, ChainLineKind::Leader, 1365}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata JG;
    if (c.sample) {
      JG.OpenTempFile(SampleFile());
    } else {
      JG.ParseTempText(kTwoNarrowSpans);
    }
    JG.S_Init();
    DimOptions o;
    o.TextKind = 0;
    o.PickNearEnds = true;
    o.Prefix = c.prefix;
    o.ValueUnit = c.unit;
    const ChainShapes shapes = ShapesOf(JG, o);
    const std::vector<Collision> found = FindCollisions(shapes);
    ASSERT_EQ(found.size(), c.hits.size());
    for (size_t i = 0; i < found.size(); ++i) {
      ASSERT_EQ(found[i].with, CollisionWith::Line);
      const ChainLine& line = shapes.lines[static_cast<size_t>(found[i].other)];
      EXPECT_EQ(found[i].text, c.hits[i].text);
      EXPECT_EQ(line.kind, c.hits[i].kind);
      EXPECT_NEAR(line.a.x, c.hits[i].fromX, 1e-6);
      // A barb rises into the text from its end of the span.
      if (line.kind == ChainLineKind::Barb) {
        EXPECT_GT(line.b.y, line.a.y);
      }
    }
    EXPECT_EQ(CountCollidingTexts(shapes, found), c.sample ? 2 : 1);
    EXPECT_EQ(CountCollidingTexts(shapes), c.sample ? 2 : 1);
  }
}

// A text 10 wide and 3 high at the origin, and one more shape beside it.
struct GeometryCase {
  const char* name;
  void (*add)(ChainShapes&);
  bool overlaps;
};

constexpr double kTol = kTouchTolerance;  // at unit 1

void AddText(ChainShapes& s, double x, double y, double w = 10, double h = 3) {
  s.texts.push_back({{x, y}, {1, 0}, w, h});
}
void AddLine(ChainShapes& s, ChainLineKind kind, double x1, double y1, double x2, double y2,
             int32_t text = -1) {
  s.lines.push_back({kind, {x1, y1}, {x2, y2}, text});
}
void AddMarker(ChainShapes& s, double x, double y, int32_t code, double angle = 0) {
  s.markers.push_back({{x, y}, 1, angle, code});
}

// clang-format off
const GeometryCase kGeometry[] = {
    {"text beside, edges touching", [](ChainShapes& s) { AddText(s, 10, 0); }, false},
    {"text above, edges touching", [](ChainShapes& s) { AddText(s, 3, 3); }, false},
    {"text overlapping twice the tolerance", [](ChainShapes& s) { AddText(s, 10 - 2 * kTol, 0); }, true},
    {"text overlapping half the tolerance", [](ChainShapes& s) { AddText(s, 10 - kTol / 2, 0); }, false},
    {"extension line through the middle", [](ChainShapes& s) { AddLine(s, ChainLineKind::Extension, 5, -2, 5, 8); }, true},
    {"extension line along the left edge", [](ChainShapes& s) { AddLine(s, ChainLineKind::Extension, 0, -2, 0, 8); }, false},
    {"extension line ending at the bottom edge", [](ChainShapes& s) { AddLine(s, ChainLineKind::Extension, 5, -5, 5, 0); }, false},
    {"extension line reaching just inside", [](ChainShapes& s) { AddLine(s, ChainLineKind::Extension, 5, -5, 5, 2 * kTol); }, true},
    {"dimension line under the text", [](ChainShapes& s) { AddLine(s, ChainLineKind::Dimension, -20, 0, 20, 0); }, false},
    {"dimension line through the text", [](ChainShapes& s) { AddLine(s, ChainLineKind::Dimension, -20, 1, 20, 1); }, true},
    {"its own leader through it", [](ChainShapes& s) { AddLine(s, ChainLineKind::Leader, 5, -3, 5, 6, 0); }, false},
    {"another text's leader through it",
     [](ChainShapes& s) { AddText(s, 0, 10); AddLine(s, ChainLineKind::Leader, 5, -3, 5, 10, 1); }, true},
    {"a barb cutting a corner", [](ChainShapes& s) { AddLine(s, ChainLineKind::Barb, -1, -1, 1, 1); }, true},
    {"a barb passing a corner", [](ChainShapes& s) { AddLine(s, ChainLineKind::Barb, -2, 0, 0, -2); }, false},
    {"a dot inside", [](ChainShapes& s) { AddMarker(s, 5, 1, 0); }, true},
    {"a dot on the edge", [](ChainShapes& s) { AddMarker(s, 5, 0, 0); }, false},
    {"a square reaching in", [](ChainShapes& s) { AddMarker(s, 11, 1.5, 2); }, true},
    {"a square touching", [](ChainShapes& s) { AddMarker(s, 11.25, 1.5, 2); }, false},
    {"a circle reaching in", [](ChainShapes& s) { AddMarker(s, 11, 1.5, 4); }, true},
    {"a slash through the corner", [](ChainShapes& s) { AddMarker(s, 0, 0, 10); }, true},
    {"a slash beside", [](ChainShapes& s) { AddMarker(s, 12, 1.5, 10); }, false},
    // Its inside counts: the whole text lies within the outline, no stroke crosses it.
    {"a hollow triangle around the text", [](ChainShapes& s) { s.markers.push_back({{-20, 1.5}, 10, 180, 1}); }, true},
    {"a triangle reaching in", [](ChainShapes& s) { AddMarker(s, 11, 1.5, 6); }, true},
    {"a triangle pointing away", [](ChainShapes& s) { AddMarker(s, 11, 1.5, 6, 180); }, false},
};
// clang-format on

// Every point turned by angle about the origin and then moved.
ChainShapes Turned(ChainShapes s, double angle, double dx, double dy) {
  auto move = [&](ShapePoint& p) {
    double x = 0, y = 0;
    MyFunc::RotateDeg(x, y, p.x, p.y, 0, 0, angle);
    p = {x + dx, y + dy};
  };
  for (TextBox& t : s.texts) {
    move(t.base);
    double x = 0, y = 0;
    MyFunc::RotateDeg(x, y, t.dir.x, t.dir.y, 0, 0, angle);
    t.dir = {x, y};
  }
  for (ChainLine& l : s.lines) {
    move(l.a);
    move(l.b);
  }
  for (ChainMarker& m : s.markers) {
    move(m.at);
    m.angleDeg += angle;
  }
  return s;
}

TEST(CollisionsTest, TouchingIsNoOverlapTurnedOrNot) {
  for (const GeometryCase& c : kGeometry) {
    SCOPED_TRACE(c.name);
    ChainShapes s;
    AddText(s, 0, 0);
    c.add(s);
    // Moved far out and turned, as texts of a chain at an axis angle are.
    for (const double angle : {0.0, 30.0, 90.0, 197.5}) {
      SCOPED_TRACE(angle);
      const ChainShapes t = Turned(s, angle, angle == 0 ? 0 : 1000, angle == 0 ? 0 : -250);
      const std::vector<Collision> found = FindCollisions(t);
      EXPECT_EQ(!found.empty(), c.overlaps);
      for (const Collision& f : found) EXPECT_EQ(f.text, 0);
    }
  }
}

TEST(CollisionsTest, OverlappingTextsAreOnePairAndTwoTexts) {
  ChainShapes s;
  AddText(s, 100, 0);
  AddText(s, 0, 0);
  AddText(s, 5, 1);  // overlaps the second
  AddLine(s, ChainLineKind::Extension, 103, -1, 103, 9);
  const std::vector<Collision> found = FindCollisions(s);
  const std::vector<Collision> want = {{0, CollisionWith::Line, 0}, {1, CollisionWith::Text, 2}};
  EXPECT_EQ(found, want);
  EXPECT_EQ(CountCollidingTexts(s, found), 3);
  EXPECT_EQ(CountCollidingTexts(s), 3);
}

// The overall dimension is drawn beside the chain, so its line, markers and
// value are shapes of the run too: values stacked up to its line are counted.
TEST(CollisionsTest, TheOverallDimensionIsPartOfTheShapes) {
  const std::u16string input =
      u"hp1 0 10\npt 0 0\npt 1.5 0\npt 3 0\npt 7.5 0\npt 9 0\npt 30 0\npt 31.5 0\npt 50 0\n";
  DimOptions o;
  o.StartMark = o.EndMark = 4;
  o.TextKind = 1;
  o.PickPoints = true;
  const auto shapesOf = [&](bool overall) {
    TJGdata JG;
    JG.ParseTempText(input);
    JG.S_Init();
    DimOptions with = o;
    with.OverallDimension = overall;
    return ShapesOf(JG, with);
  };
  const ChainShapes chain = shapesOf(false);
  const ChainShapes both = shapesOf(true);
  ASSERT_EQ(both.texts.size(), chain.texts.size() + 1);
  for (size_t i = 0; i < chain.lines.size(); ++i)
    EXPECT_EQ(both.lines[i].text, chain.lines[i].text);
  EXPECT_GT(both.lines.size(), chain.lines.size());
  EXPECT_GT(CountCollidingTexts(both), CountCollidingTexts(chain));
}

}  // namespace
