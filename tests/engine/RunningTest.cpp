// Running dimensions: every value the distance of its point from the base in
// every format, crowded values moved apart along the line, what is drawn the
// same as what the shapes and the reach tell, and no overlap anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ChainCheck.h"
#include "Collisions.h"
#include "DimOptions.h"
#include "Engine.h"
#include "JwwGaibu.h"
#include "Layout.h"
#include "MyFunc.h"
#include "Points.h"
#include "Running.h"
#include "Selections.h"
#include "TestSupport.h"

namespace {

void Num(std::u16string& s, double v) { AppendField(s, v); }

// An exchange file of points (x, y) of a frame turned by axis degrees, at
// scale S, the height point at (0, hy) of that frame.
std::u16string PointsFile(const std::vector<double>& xs, const std::vector<double>& ys, double axis,
                          double S, double hy) {
  std::u16string in = u"hk";
  Num(in, axis);
  in += u"\nhs";
  for (int g = 0; g < 16; ++g) Num(in, S);
  in += u"\ncn3\nhp1";
  double px = 0, py = 0;
  MyFunc::RotateDeg(px, py, 0, hy, 0, 0, axis);
  Num(in, px);
  Num(in, py);
  for (size_t i = 0; i < xs.size(); ++i) {
    MyFunc::RotateDeg(px, py, xs[i], ys[i], 0, 0, axis);
    in += u"\npt";
    Num(in, px);
    Num(in, py);
  }
  return in;
}

// A chain of n points: spacings that end on a half of the last digit of
// every precision now and then (where the roundings differ), long and short
// ones, and runs of one spacing; all above a line 20 below them.
std::u16string GeneratedChain(size_t n, std::mt19937_64& random, double axis) {
  auto uniform = [&](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(random);
  };
  std::vector<double> xs = {std::round(uniform(-1e5, 1e5) * 2000) / 2000};
  double spacing = 0;
  for (size_t i = 1; i < n; ++i) {
    const double r = uniform(0, 1);
    if (r < 0.3) {
      spacing = std::round(uniform(0.5, 3000) * 2000) / 2000;  // ends on 5 in its 4th decimal
    } else if (r < 0.6) {
      spacing = std::pow(10.0, uniform(-3, 5.5));
    } else if (r < 0.7) {
      spacing = 0.5 * std::pow(10.0, -static_cast<int>(uniform(0, 9)));
    }  // else the same spacing again
    xs.push_back(xs.back() + spacing);
  }
  const std::vector<double> ys(xs.size(), 0.0);
  return PointsFile(xs, ys, axis, 1, -20);
}

TEST(RunningTest, ValuesAreTheDistancesFromTheBaseInEveryFormat) {
  std::mt19937_64 random(29);
  const size_t sizes[] = {2, 3, 17, 400, 10000};
  const double axes[] = {0, 90, 33.3, 211};
  for (size_t k = 0; k < std::size(sizes); ++k) {
    const std::u16string input = GeneratedChain(sizes[k], random, axes[k % std::size(axes)]);
    const std::vector<ValueFormat>& formats = ValueFormats();
    for (size_t f = 0; f < formats.size(); ++f) {
      SCOPED_TRACE(std::to_string(sizes[k]) + " points, " + formats[f].name);
      DimOptions o;
      o.PickPoints = true;
      o.TextKind = 3;
      formats[f].set(o);
      o.RunningZeroAtBase = f % 2 == 1;
      o.AsDimensionEntity = f % 3 == 2;
      o.MinimumSpan = f % 4 == 3 ? 2 : 0;  // the points the rule keeps are measured from the base
      const RunningValues r = RunningValuesOf(input, o);
      ASSERT_TRUE(r.queued);
      ASSERT_EQ(r.drawn.size(), r.expected.size());
      for (size_t i = 0; i < r.drawn.size(); ++i) {
        if (r.drawn[i] != r.expected[i]) {
          ADD_FAILURE() << "value " << i << ": " << MyFunc::Utf16ToUtf8(r.drawn[i]) << ", not "
                        << MyFunc::Utf16ToUtf8(r.expected[i]);
          break;
        }
      }
    }
  }
}

TEST(RunningTest, OriginMarkIsAsLargeAsTheEndMarks) {
  struct Case {
    const char* name;
    int32_t endMark;
    double arrowLength, markerScale, diameter;
  };
  const Case cases[] = {
      {"line arrow: its length", 0, 3, 1, 3},
      {"short line arrow: 1 mm at least", 0, 0.4, 1, 1},
      {"line arrow of negative length: as drawn", 0, -4, 1, 4},
      {"triangle: its width at its scale", 1, 3, 2, 5},
      {"circle marker of scale 0, drawn at 1", 4, 3, 0, 2.5},
      {"tiny marker: 1 mm at least", 5, 3, 0.1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DimOptions o;
    o.EndMark = c.endMark;
    o.ArrowLength = c.arrowLength;
    o.MarkerScale = c.markerScale;
    EXPECT_DOUBLE_EQ(OriginMarkDiameter(o), c.diameter);
  }
}

// What a painter is told, kept as shapes: the circle as the circle marker's
// outline, so that it compares with what the check is handed.
class ShapePainter final : public ChainPainter {
 public:
  ChainShapes shapes;
  std::vector<ShapePoint> circles;
  std::vector<double> radii;
  size_t dimensions = 0;
  void Begin(const ChainPen&, bool, size_t) override {}
  void Line(ChainLineKind kind, ShapePoint a, ShapePoint b) override {
    shapes.lines.push_back({kind, a, b, -1});
  }
  void Text(const ChainText& t) override { Take(t); }
  void Dimension(ShapePoint a, ShapePoint b, const ChainText& t) override {
    shapes.lines.push_back({ChainLineKind::Dimension, a, b, -1});
    ++dimensions;
    Take(t);
  }
  void Mark(const ChainMarker& m, bool narrow) override {
    EXPECT_FALSE(narrow);
    shapes.markers.push_back(m);
  }
  void Circle(ShapePoint centre, double radius) override {
    circles.push_back(centre);
    radii.push_back(radius);
  }

 private:
  void Take(const ChainText& t) {
    const double len = std::hypot(t.direction.x, t.direction.y);
    shapes.texts.push_back(
        {t.base, {t.direction.x / len, t.direction.y / len}, t.width, t.charHeight});
    EXPECT_EQ(t.row, 0);  // running values never need rows
  }
};

struct RunningRun {
  WorkFrame frame;
  PointList points;
  ChainShapes shapes;
  ShapePainter painter;
  ChainReach reach;
  std::vector<std::u16string> queue;
};

void RunRunning(const std::u16string& input, DimOptions o, RunningRun& run) {
  o.DimensionForm = 1;
  TJGdata JG;
  JG.ParseTempText(input);
  JG.S_Init();
  ASSERT_EQ(QueueChain(o, JG, u"", run.points, EngineUi{}, {}), ChainResult::Queued);
  TJGdata again;
  again.ParseTempText(input);
  again.S_Init();
  run.frame = MakeWorkFrame(again, o.Direction);
  ChainSurroundings around;
  around.reach = &run.reach;
  QueueDimensionChain(PrepareOptions(o, run.frame.S), again, run.frame, run.points, EngineUi{},
                      &run.shapes, std::nullopt, &run.painter, &around);
  run.queue.assign(again.t_Mem.begin(), again.t_Mem.begin() + again.t_MemN);
}

TEST(RunningTest, CrowdedValuesMoveApartWithLeadersOthersStayBesideTheirLines) {
  // Points at 0, 100, 200, 201, 202 and 300 above a line 20 below them, text
  // kind 3 (3 high), gap 0.5: a value and the gap take 3.5 along the line, so
  // the three values at 200 .. 202 move apart about their middle, each with
  // a leader; the others sit the gap beside their extension lines.
  const std::vector<double> xs = {0, 100, 200, 201, 202, 300};
  const std::u16string input = PointsFile(xs, std::vector<double>(xs.size(), 0.0), 0, 1, -20);
  DimOptions o;
  o.PickPoints = true;
  o.TextKind = 3;
  RunningRun run;
  RunRunning(input, o, run);
  const std::vector<TextBox>& texts = run.shapes.texts;
  ASSERT_EQ(texts.size(), 5u);
  // Read from the right, the values run upwards and sit left of their lines.
  const double slots[] = {100, 201 - 3.5, 201, 201 + 3.5, 300};
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(texts[i].dir.x, 0, 1e-12);
    EXPECT_NEAR(texts[i].dir.y, 1, 1e-12);
    EXPECT_NEAR(texts[i].base.x + 0.5, slots[i], 1e-9);
    EXPECT_LT(texts[i].base.y + texts[i].width, -20);  // below the line, away from the points
  }
  // Each moved value's leader leaves its extension line's end (2 past the
  // line) and bends to the line its value sits beside.
  std::vector<ChainLine> leaders;
  for (const ChainLine& l : run.shapes.lines) {
    if (l.kind == ChainLineKind::Leader) leaders.push_back(l);
  }
  ASSERT_EQ(leaders.size(), 6u);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const ChainLine &up = leaders[2 * k], &jog = leaders[2 * k + 1];
    EXPECT_EQ(up.text, static_cast<int32_t>(k + 1));
    EXPECT_DOUBLE_EQ(up.a.x, xs[k + 2]);
    EXPECT_DOUBLE_EQ(up.a.y, -22);
    EXPECT_DOUBLE_EQ(jog.a.x, xs[k + 2]);
    EXPECT_NEAR(jog.b.x, slots[k + 1], 1e-9);
  }
  // One line from the base to the last point, the origin circle at the base.
  const auto has = [&run](std::u16string_view line) {
    return std::find(run.queue.begin(), run.queue.end(), line) != run.queue.end();
  };
  EXPECT_TRUE(has(u"0 -20 300 -20"));
  EXPECT_TRUE(has(u"ci 0 -20 1.5"));
  EXPECT_EQ(CountCollidingTexts(run.shapes), 0);
  EXPECT_EQ(ClearanceFaults(run.shapes, 0.5), 0);
}

TEST(RunningTest, DimensionEntitiesMeasureFromTheBase) {
  // The host updates an entity's value from its own line when the drawing
  // is stretched: each runs from the base; the base's "0" is a plain text.
  const std::vector<double> xs = {0, 910, 1820, 3640};
  const std::u16string input = PointsFile(xs, std::vector<double>(xs.size(), 0.0), 0, 1, -20);
  DimOptions o;
  o.PickPoints = true;
  o.AsDimensionEntity = true;
  o.RunningZeroAtBase = true;
  RunningRun run;
  RunRunning(input, o, run);
  EXPECT_EQ(run.painter.dimensions, 3u);
  size_t fromBase = 0, lines = 0;
  for (const ChainLine& l : run.painter.shapes.lines) {
    if (l.kind != ChainLineKind::Dimension) continue;
    ++lines;
    fromBase += l.a.x == 0 && l.a.y == -20;
  }
  EXPECT_EQ(lines, 3u);  // no plain dimension line besides them
  EXPECT_EQ(fromBase, 3u);
  EXPECT_EQ(run.painter.shapes.texts.size(), 4u);
}

// The extent across the line of a shape's points, in the working frame.
void Across(const WorkFrame& f, ShapePoint p, double& above, double& below) {
  double x = 0, y = 0;
  MyFunc::RotateDeg(x, y, p.x, p.y, 0, 0, -f.Jikukaku);
  above = std::max(above, y - f.hy);
  below = std::max(below, f.hy - y);
}

// What the painter is told is what the shapes hold, and the reach covers
// everything drawn but the extension lines, tight on the values' side.
void ExpectTruthful(RunningRun& run) {
  const ChainShapes &s = run.shapes, &p = run.painter.shapes;
  ASSERT_EQ(s.texts.size(), p.texts.size());
  for (size_t i = 0; i < s.texts.size(); ++i) {
    EXPECT_EQ(s.texts[i].base.x, p.texts[i].base.x);
    EXPECT_EQ(s.texts[i].base.y, p.texts[i].base.y);
    EXPECT_NEAR(s.texts[i].dir.x, p.texts[i].dir.x, 1e-12);
    EXPECT_NEAR(s.texts[i].dir.y, p.texts[i].dir.y, 1e-12);
    EXPECT_EQ(s.texts[i].width, p.texts[i].width);
    EXPECT_EQ(s.texts[i].height, p.texts[i].height);
  }
  ASSERT_EQ(s.lines.size(), p.lines.size());
  size_t told = 0;
  for (const ChainLineKind kind : {ChainLineKind::Extension, ChainLineKind::Dimension,
                                   ChainLineKind::Leader, ChainLineKind::Barb}) {
    std::vector<std::pair<double, double>> a, b;
    for (const ChainLine& l : s.lines) {
      if (l.kind == kind) a.push_back({l.a.x + l.b.x, l.a.y + l.b.y});
    }
    for (const ChainLine& l : p.lines) {
      if (l.kind == kind) b.push_back({l.a.x + l.b.x, l.a.y + l.b.y});
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    told += b.size();
  }
  EXPECT_EQ(told, p.lines.size());
  // The shapes' markers are the painter's and, last before the end marks, the circle.
  ASSERT_EQ(run.painter.circles.size(), 1u);
  ASSERT_EQ(s.markers.size(), p.markers.size() + 1);
  const ChainMarker& circle = s.markers.front();
  EXPECT_EQ(circle.at.x, run.painter.circles[0].x);
  EXPECT_EQ(circle.at.y, run.painter.circles[0].y);
  EXPECT_DOUBLE_EQ(circle.unit * kMarkerHalfWidth, run.painter.radii[0]);
  for (size_t i = 0; i < p.markers.size(); ++i) {
    EXPECT_EQ(s.markers[i + 1].at.x, p.markers[i].at.x);
    EXPECT_EQ(s.markers[i + 1].code, p.markers[i].code);
  }

  const WorkFrame& f = run.frame;
  double above = 0, below = 0, textsAbove = 0, textsBelow = 0;
  for (const TextBox& t : s.texts) {
    const ShapePoint up{-t.dir.y, t.dir.x};
    for (const double u : {0.0, t.width}) {
      for (const double v : {0.0, t.height}) {
        Across(f, {t.base.x + u * t.dir.x + v * up.x, t.base.y + u * t.dir.y + v * up.y},
               textsAbove, textsBelow);
      }
    }
  }
  above = textsAbove;
  below = textsBelow;
  for (const ChainLine& l : s.lines) {
    if (l.kind == ChainLineKind::Extension) continue;
    Across(f, l.a, above, below);
    Across(f, l.b, above, below);
  }
  std::vector<ShapePoint> points;
  std::vector<uint32_t> sizes;
  for (const ChainMarker& m : s.markers) MarkerPieces(m, points, sizes);
  for (const ShapePoint& q : points) Across(f, q, above, below);
  const double tol = 1e-9 * std::max(1.0, std::abs(f.hy) + 1e4 * f.S);
  EXPECT_GE(run.reach.above.all + tol, above);
  EXPECT_GE(run.reach.below.all + tol, below);
  // The values' side: exactly as far as the values, which count as rows.
  const bool up = textsAbove > textsBelow;
  const SideReach& values = up ? run.reach.above : run.reach.below;
  EXPECT_NEAR(values.all, std::max(up ? above : below, 0.0), tol);
  EXPECT_NEAR(values.rows, up ? textsAbove : textsBelow, tol);
}

TEST(RunningTest, ShapesAndReachAreWhatIsDrawn) {
  for (int seed = 0; seed < 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 random(static_cast<uint64_t>(seed) + 500);
    RandomChain c = MakeRandomChain(random);
    c.options.RunningZeroAtBase = seed % 2 == 0;
    c.options.DimensionForm = 1;
    TJGdata probe;
    probe.ParseTempText(c.input);
    probe.S_Init();
    PointList points;
    if (QueueChain(c.options, probe, u"", points, EngineUi{}, {}) != ChainResult::Queued) continue;
    RunningRun run;
    RunRunning(c.input, c.options, run);
    if (run.shapes.texts.empty()) continue;
    ExpectTruthful(run);
    if (HasFailure()) break;
  }
}

// A chain of clusters: up to 60 points within a fraction of a value's
// height, far apart or close, some on the far side of the line, the rest of
// the settings as a random chain draws them.
RandomChain ClusteredChain(std::mt19937_64& random) {
  auto uniform = [&](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(random);
  };
  RandomChain c = MakeRandomChain(random);
  // The random chain's header up to its points: axis, scale, kinds, height point.
  const size_t cut = c.input.find(u"\npt");
  const std::u16string head = c.input.substr(0, cut);
  const auto numberAfter = [&head](std::u16string_view key, int index) {
    size_t at = head.find(key);
    std::string text;
    for (size_t i = at + key.size(); i < head.size() && head[i] != u'\n'; ++i)
      text += static_cast<char>(head[i]);
    double v = 0;
    const char* p = text.data();
    for (int k = 0; k <= index; ++k) {
      while (*p == ' ') ++p;
      p = std::from_chars(p, text.data() + text.size(), v).ptr;
    }
    return v;
  };
  const double axis = numberAfter(u"hk", 0), S = numberAfter(u"hs", 0);
  double hx = 0, hy = 0;
  MyFunc::RotateDeg(hx, hy, numberAfter(u"hp1", 0), numberAfter(u"hp1", 1), 0, 0, -axis);
  std::u16string in = head;
  double x = uniform(-100, 100) * S;
  const int clusters = std::uniform_int_distribution<int>(1, 6)(random);
  for (int k = 0; k < clusters; ++k) {
    const int n = std::uniform_int_distribution<int>(1, 60)(random);
    const double width = uniform(0.001, 4) * S;
    for (int i = 0; i < n; ++i) {
      const double y = hy + (uniform(0, 1) < 0.85 ? 1 : -1) * uniform(0.5, 40) * S;
      double px = 0, py = 0;
      MyFunc::RotateDeg(px, py, x + width * i / n, y, 0, 0, axis);
      in += u"\npt";
      Num(in, px);
      Num(in, py);
    }
    x += width + uniform(0.1, 60) * S;
  }
  c.input = in;
  return c;
}

// No value overlaps anything, nor comes nearer than the gap to a mark or
// another value: the sample turned every 15 degrees, the generated
// selections and random chains, dense clusters among them.
// KZ47_RANDOM_CHAINS sets how many random chains (20000 for the full round).
TEST(RunningTest, NothingOverlapsInAnyDirection) {
  const auto running = [](DimOptions& o, int seed) {
    o.DimensionForm = 1;
    o.RunningZeroAtBase = seed % 3 == 0;
    o.OverallDimension = seed % 2 == 0;  // left out, whatever it says
  };
  const std::filesystem::path sample = std::filesystem::path(KZ47_SAMPLES_DIR) / "JWC_TEMP.TXT";
  for (int degrees = 0; degrees < 360; degrees += 15) {
    SCOPED_TRACE("sample at " + std::to_string(degrees));
    TJGdata JG;
    JG.OpenTempFile(testsupport::PathText(sample));
    JG.S_Init();
    DimOptions o;
    o.TextKind = 0;
    o.PickNearEnds = o.PickFarEnds = true;
    o.Direction = degrees;
    running(o, degrees / 15);
    const ChainOutcome out = RunChain(JG, o);
    ASSERT_TRUE(out.queued);
    EXPECT_EQ(out.collisions, 0);
    EXPECT_EQ(out.clearanceFaults, 0);
  }
  for (const SelectionShape& shape : SelectionShapes()) {
    SCOPED_TRACE(shape.name);
    std::mt19937_64 random(7);
    const std::u16string input = MyFunc::Utf8ToUtf16(shape.make(300, random));
    DimOptions o;
    shape.options(o);
    running(o, 0);
    const ChainOutcome out = RunChain(input, o);
    ASSERT_TRUE(out.queued);
    EXPECT_EQ(out.collisions, 0);
    EXPECT_EQ(out.clearanceFaults, 0);
  }
  const char* wanted = std::getenv("KZ47_RANDOM_CHAINS");
  const int count = wanted != nullptr ? std::atoi(wanted) : 1000;
  int chains = 0, faulty = 0;
  for (int seed = 0; seed < count; ++seed) {
    std::mt19937_64 random(static_cast<uint64_t>(seed) + 300000);
    RandomChain c = seed % 2 == 0 ? MakeRandomChain(random) : ClusteredChain(random);
    running(c.options, seed);
    const ChainOutcome out = RunChain(c.input, c.options);
    if (!out.queued) continue;
    ++chains;
    EXPECT_EQ(out.collisions, 0) << "seed " << seed;
    EXPECT_EQ(out.clearanceFaults, 0) << "seed " << seed;
    faulty += out.collisions != 0 || out.clearanceFaults != 0;
  }
  EXPECT_GT(chains, count * 8 / 10);
  RecordProperty("chains", chains);
  RecordProperty("faulty", faulty);
}

}  // namespace
