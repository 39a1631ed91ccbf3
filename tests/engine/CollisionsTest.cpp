// The collision check: the overlaps the plain layout draws on real chains,
// its geometry on hand-made shapes, turned and moved, and the search against
// a plain test of every pair on chains where the search has much to skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "ChainCheck.h"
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
// value are shapes of the run too: its extension lines, which run on past
// the chain's through the values stacked above the first span, are counted.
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
  bool overallLineHit = false;
  for (const Collision& c : FindCollisions(both)) {
    overallLineHit |= c.with == CollisionWith::Line && size_t(c.other) >= chain.lines.size() &&
                      both.lines[size_t(c.other)].kind == ChainLineKind::Extension;
  }
  EXPECT_TRUE(overallLineHit);
}

// ---- Every pair, plainly ---------------------------------------------------

// A shape as the points of convex pieces: a text's box, a line's two ends, a
// marker's strokes and closed outlines, a plain point.
struct PlainPiece {
  CollisionWith kind;
  int32_t index;
  std::vector<ShapePoint> points;
};

std::vector<PlainPiece> PlainPieces(const ChainShapes& s) {
  std::vector<PlainPiece> out;
  for (size_t i = 0; i < s.texts.size(); ++i) {
    const TextBox& t = s.texts[i];
    // Up the text is its direction turned a quarter left.
    auto at = [&](double along, double up) {
      return ShapePoint{t.base.x + along * t.dir.x - up * t.dir.y,
                        t.base.y + along * t.dir.y + up * t.dir.x};
    };
    out.push_back({CollisionWith::Text,
                   static_cast<int32_t>(i),
                   {at(0, 0), at(t.width, 0), at(t.width, t.height), at(0, t.height)}});
  }
  for (size_t i = 0; i < s.lines.size(); ++i) {
    out.push_back({CollisionWith::Line, static_cast<int32_t>(i), {s.lines[i].a, s.lines[i].b}});
  }
  for (size_t i = 0; i < s.markers.size(); ++i) {
    std::vector<ShapePoint> points;
    std::vector<uint32_t> sizes;
    MarkerPieces(s.markers[i], points, sizes);
    auto from = points.begin();
    for (const uint32_t n : sizes) {
      out.push_back({CollisionWith::Marker, static_cast<int32_t>(i), {from, from + n}});
      from += n;
    }
  }
  return out;
}

// Two convex pieces overlap when their projections overlap deeper than tol
// on x, on y and on every axis either piece has: a box its sides, a stroke
// its direction and its normal, an outline its edges' normals.
bool PlainOverlap(const PlainPiece& a, const PlainPiece& b, double tol, const ChainShapes& shapes) {
  std::vector<ShapePoint> axes = {{1, 0}, {0, 1}};
  auto axis = [&](double x, double y) {
    const double len = std::hypot(x, y);
    if (len > 0 && std::isfinite(len)) axes.push_back({x / len, y / len});
  };
  for (const PlainPiece* p : {&a, &b}) {
    const std::vector<ShapePoint>& q = p->points;
    if (p->kind == CollisionWith::Text) {
      const ShapePoint d = shapes.texts[static_cast<size_t>(p->index)].dir;
      axis(d.x, d.y);
      axis(-d.y, d.x);
    } else if (q.size() == 2) {
      axis(q[1].x - q[0].x, q[1].y - q[0].y);
      axis(q[0].y - q[1].y, q[1].x - q[0].x);
    } else if (q.size() > 2) {
      for (size_t i = 0; i < q.size(); ++i) {
        const ShapePoint& e = q[(i + 1) % q.size()];
        axis(q[i].y - e.y, e.x - q[i].x);
      }
    }
  }
  for (const ShapePoint& d : axes) {
    auto range = [&](const PlainPiece& p) {
      std::pair<double, double> r{INFINITY, -INFINITY};
      for (const ShapePoint& q : p.points) {
        r.first = std::min(r.first, q.x * d.x + q.y * d.y);
        r.second = std::max(r.second, q.x * d.x + q.y * d.y);
      }
      return r;
    };
    const auto [loA, hiA] = range(a);
    const auto [loB, hiB] = range(b);
    if (!(hiA - loB > tol && hiB - loA > tol)) return false;
  }
  return true;
}

// Every text against every piece drawn, but itself and its own leader.
std::vector<Collision> PlainCollisions(const ChainShapes& s) {
  const double tol = kTouchTolerance * std::fabs(s.unit);
  const std::vector<PlainPiece> pieces = PlainPieces(s);
  std::vector<Collision> found;
  for (const PlainPiece& text : pieces) {
    if (text.kind != CollisionWith::Text) continue;
    for (const PlainPiece& other : pieces) {
      if (other.kind == CollisionWith::Text && other.index <= text.index) continue;
      if (other.kind == CollisionWith::Line) {
        const ChainLine& l = s.lines[static_cast<size_t>(other.index)];
        if (l.kind == ChainLineKind::Leader && l.text == text.index) continue;
      }
      if (PlainOverlap(text, other, tol, s)) found.push_back({text.index, other.kind, other.index});
    }
  }
  std::sort(found.begin(), found.end(), [](const Collision& a, const Collision& b) {
    return std::tie(a.text, a.with, a.other) < std::tie(b.text, b.with, b.other);
  });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

// What a chain draws on a selection read from input.
ChainShapes ChainOf(const std::u16string& input, const DimOptions& o) {
  TJGdata JG;
  JG.ParseTempText(input);
  JG.S_Init();
  PointList points;
  ChainShapes shapes;
  QueueChain(o, JG, u"", points, EngineUi{}, {}, nullptr, &shapes);
  return shapes;
}

// n points spacing apart at 1:1 along an axis at angle degrees, the height
// point 10 beside them.
std::u16string PointRun(int n, double spacing, double angle) {
  std::string s = "hk " + std::to_string(angle) +
                  "\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nhcw 2 2.5 3 3.5 4 5 6 7 8 10\n"
                  "hch 2 2.5 3 3.5 4 5 6 7 8 10\nhcd 0 0 0 0 0 0 0 0 0 0\ncn3\n";
  const double c = std::cos(angle * std::numbers::pi / 180),
               d = std::sin(angle * std::numbers::pi / 180);
  s += "hp1 " + std::to_string(-10 * d) + " " + std::to_string(10 * c) + "\n";
  for (int i = 0; i < n; ++i) {
    char buf[64];
    s += "pt ";
    s.append(buf, std::to_chars(buf, buf + sizeof buf, i * spacing * c).ptr);
    s += ' ';
    s.append(buf, std::to_chars(buf, buf + sizeof buf, i * spacing * d).ptr);
    s += '\n';
  }
  return MyFunc::Utf8ToUtf16(s);
}

DimOptions LongTexts(bool avoid) {
  DimOptions o;
  o.PickPoints = true;
  o.TextKind = 0;
  o.Prefix = u"全角の前置き文字列全角の前置き文字列全角の前置き文字列全角の前置";
  o.Suffix = u"全角の後置き文字列全角の後置き文字列全角の後置き文字列全角の後置";
  o.AvoidCollisions = avoid;
  return o;
}

// Boxes, strokes and markers strewn over a small square, the boxes along a
// few directions each (more than get a sweep of their own) and one along
// none: most meet many, and many more nearly.
ChainShapes Strewn(uint64_t seed) {
  std::mt19937_64 random(seed);
  auto uniform = [&](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(random);
  };
  const double angles[] = {0, 90, 30, 45, 197.5, 12.25, 300, 71};
  ChainShapes s;
  for (int i = 0; i < 120; ++i) {
    const double a = angles[i % 8] * std::numbers::pi / 180;
    const ShapePoint dir = i == 7 ? ShapePoint{0, 0} : ShapePoint{std::cos(a), std::sin(a)};
    s.texts.push_back({{uniform(0, 60), uniform(0, 60)}, dir, uniform(0, 25), uniform(1, 4)});
  }
  const ChainLineKind kinds[] = {ChainLineKind::Extension, ChainLineKind::Dimension,
                                 ChainLineKind::Leader, ChainLineKind::Barb};
  for (int i = 0; i < 150; ++i) {
    const ShapePoint a{uniform(0, 60), uniform(0, 60)};
    // Half of them along the axes, as a chain's lines are.
    const ShapePoint b = i % 2 == 0   ? ShapePoint{a.x + uniform(-20, 20), a.y + uniform(-20, 20)}
                         : i % 4 == 1 ? ShapePoint{a.x, a.y + uniform(-20, 20)}
                                      : ShapePoint{a.x + uniform(-20, 20), a.y};
    s.lines.push_back({kinds[i % 4], a, b, i % 4 == 2 ? i % 120 : -1});
  }
  for (int i = 0; i < 60; ++i) {
    s.markers.push_back(
        {{uniform(0, 60), uniform(0, 60)}, uniform(0.2, 2), uniform(0, 360), i % 12});
  }
  return s;
}

// n texts along one line that all cover one another, each a step on.
ChainShapes AllOverAll(int n, double step) {
  ChainShapes s;
  for (int i = 0; i < n; ++i) s.texts.push_back({{i * step, 0.01 * i}, {1, 0}, 50, 3});
  s.lines.push_back({ChainLineKind::Dimension, {-10, -0.5}, {200, -0.5}, -1});
  return s;
}

// Pieces that all start at x 0 or -0, which order alike: texts (some of no
// width), lines across them and along them, points and markers, so that the
// search meets ties of every kind and pieces no wider than a point.
ChainShapes StartingAtZero() {
  ChainShapes s;
  for (int i = 0; i < 60; ++i) {
    const double zero = i % 2 == 0 ? 0.0 : -0.0;
    const double y = 0.5 * i;
    s.texts.push_back({{zero, y}, {1, 0}, i % 3 == 0 ? 0.0 : 4.0, 1});
    s.lines.push_back({ChainLineKind::Extension, {zero, y - 1}, {zero, y + 1}, -1});
    s.lines.push_back({ChainLineKind::Dimension, {-zero, y + 0.25}, {3, y + 0.25}, -1});
    s.markers.push_back({{zero, y + 0.5}, 1, 90.0 * i, i % 12});
  }
  return s;
}

TEST(CollisionsTest, TheSearchFindsWhatEveryPairShows) {
  struct Case {
    std::string name;
    ChainShapes shapes;
  };
  std::vector<Case> cases;
  // Points 0.001 apart with texts 200 wide: every box covers the whole
  // cluster, and the plain layout stacks them up to where rows run out.
  for (const double angle : {0.0, 30.0, 90.0, 197.5}) {
    for (const bool avoid : {false, true}) {
      cases.push_back({"dense cluster at " + std::to_string(angle) + (avoid ? ", avoided" : ""),
                       ChainOf(PointRun(400, 0.001, angle), LongTexts(avoid))});
    }
    cases.push_back({"long texts 1 apart at " + std::to_string(angle),
                     ChainOf(PointRun(200, 1, angle), LongTexts(false))});
  }
  cases.push_back({"every text over every other", AllOverAll(150, 0.1)});
  cases.push_back({"texts just touching, end to end", AllOverAll(150, 50)});
  cases.push_back({"every piece starting at 0 or -0", StartingAtZero()});
  for (uint64_t seed = 0; seed < 4; ++seed) {
    cases.push_back({"strewn shapes, seed " + std::to_string(seed), Strewn(seed)});
  }
  // Real chains over the whole range of settings, turned any way.
  for (uint64_t seed = 0; seed < 300; ++seed) {
    std::mt19937_64 random(seed);
    RandomChain c = MakeRandomChain(random);
    c.options.AvoidCollisions = seed % 3 == 0;
    cases.push_back({"random chain, seed " + std::to_string(seed), ChainOf(c.input, c.options)});
  }
  int32_t colliding = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Collision> want = PlainCollisions(c.shapes);
    const std::vector<Collision> found = FindCollisions(c.shapes);
    ASSERT_EQ(found, want);
    const int32_t count = CountCollidingTexts(c.shapes, want);
    EXPECT_EQ(CountCollidingTexts(c.shapes), count);
    colliding += count;
  }
  // The cases hold collisions to find, not only clear chains.
  EXPECT_GT(colliding, 1000);
}

}  // namespace
