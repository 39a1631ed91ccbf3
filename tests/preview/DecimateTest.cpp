// What a painter draws of a display list at a zoom: strokes on the same
// pixels drawn once, texts too small to read and points too close for rings
// turned into quiet stand-ins, all of it bounded by the picture's pixels; and
// the counts line wrapped without losing a character.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Decimate.h"
#include "LineWrap.h"
#include "Preview.h"

namespace {

// A view of 200 x 100 pixels at one pixel per drawing unit, y pointing up
// from the bottom edge.
ViewTransform View(double k = 1) {
  ViewTransform v;
  v.k = k;
  v.ox = 0;
  v.oy = 100;
  v.width = 200;
  v.height = 100;
  return v;
}

PreviewSegment Seg(PreviewRole role, double x1, double y1, double x2, double y2) {
  return {role, 5, {x1, y1}, {x2, y2}};
}

size_t Quiet(const PaintList& p, const std::vector<PaintLine>& lines) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const PaintLine& l) {
    return p.styles[l.style].tone == Tone::Quiet;
  }));
}

TEST(DecimateTest, StrokesOnTheSamePixelsArePaintedOnce) {
  constexpr PreviewRole kSel = PreviewRole::Selection;
  const struct {
    const char* name;
    std::vector<PreviewSegment> segments;
    size_t lines;
  } cases[] = {
      {"one stroke", {Seg(kSel, 10, 10, 90, 10)}, 1},
      {"the same stroke three times, once reversed",
       {Seg(kSel, 10, 10, 90, 10), Seg(kSel, 10, 10, 90, 10), Seg(kSel, 90, 10, 10, 10)},
       1},
      {"overlapping pieces of one line", {Seg(kSel, 10, 10, 50, 10), Seg(kSel, 40, 10, 90, 10)}, 1},
      {"pieces with a gap between them", {Seg(kSel, 10, 10, 40, 10), Seg(kSel, 50, 10, 90, 10)}, 2},
      {"parallel a tenth of a pixel apart",
       {Seg(kSel, 10, 10, 10, 90), Seg(kSel, 10.1, 10, 10.1, 90)},
       1},
      {"parallel five pixels apart", {Seg(kSel, 10, 10, 10, 90), Seg(kSel, 15, 10, 15, 90)}, 2},
      {"slanted, twice", {Seg(kSel, 10, 10, 80, 60), Seg(kSel, 80, 60, 10, 10)}, 1},
      {"crossing", {Seg(kSel, 10, 10, 80, 60), Seg(kSel, 10, 60, 80, 10)}, 2},
      {"beyond the picture", {Seg(kSel, 300, 10, 400, 10), Seg(kSel, 10, -50, 90, -60)}, 0},
      {"no number", {Seg(kSel, NAN, 10, 90, 10), Seg(kSel, 10, 10, INFINITY, 10)}, 0},
      // A stroke within a pixel is that pixel: a run of one, its ends together.
      {"shorter than a pixel", {Seg(kSel, 10.2, 10.2, 10.6, 10.4)}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayList list;
    list.segments = c.segments;
    const PaintList p = Decimate(list, View());
    EXPECT_EQ(p.selection.lines.size(), c.lines);
    EXPECT_TRUE(p.chain.lines.empty());
  }

  // The merged stroke reaches as far as the pieces did, on their line.
  DisplayList list;
  list.segments = {Seg(kSel, 10, 10, 50, 10), Seg(kSel, 40, 10, 90, 10)};
  const PaintLine l = Decimate(list, View()).selection.lines.at(0);
  EXPECT_NEAR(std::min(l.a.x, l.b.x), 10, 1e-3);
  EXPECT_NEAR(std::max(l.a.x, l.b.x), 90, 1e-3);
  EXPECT_NEAR(l.a.y, 90, 0.25);
  EXPECT_NEAR(l.b.y, 90, 0.25);
}

TEST(DecimateTest, AHugeSelectionPaintsNoMoreThanItsPixelsHold) {
  // 100,000 random short strokes and points in a 200 x 100 picture, and
  // 50,000 long strokes on one column.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(0, 200), y(0, 100), d(-0.4, 0.4);
  DisplayList list;
  for (int i = 0; i < 50000; ++i) {
    const double ax = x(random), ay = y(random);
    list.segments.push_back(Seg(PreviewRole::Selection, ax, ay, ax + d(random), ay + d(random)));
    list.dots.push_back({PreviewRole::Selection, 1, {x(random), y(random)}});
    list.segments.push_back(Seg(PreviewRole::Selection, 100, 5 + y(random) / 10, 100, 95));
  }
  const PaintList p = Decimate(list, View());
  // At most one run per two pixels of each row, and the column's one stroke.
  EXPECT_LE(p.selection.lines.size(), 100u * 100u + 1);
  EXPECT_GT(p.selection.lines.size(), 100u);
  for (const PaintLine& l : p.selection.lines) {
    for (const PaintPoint& e : {l.a, l.b}) {
      EXPECT_TRUE(e.x >= 0 && e.x <= 200 && e.y >= 0 && e.y <= 100) << e.x << ", " << e.y;
    }
  }
}

TEST(DecimateTest, TextsTooSmallToReadAreQuietBars) {
  // A value text "1820", 4 half-width characters of width 2 and spacing 0.5:
  // its box is 4 x (1 + 0.25) = 5 units wide, 3 high.
  PreviewText t;
  t.role = PreviewRole::ValueText;
  t.colour = 2;
  t.base = {10, 10};
  t.charWidth = 2;
  t.charHeight = 3;
  t.spacing = 0.5;
  t.width = 5;
  t.text = u"1820";
  DisplayList list;
  list.texts = {t};

  const struct {
    const char* name;
    double k;  // pixels per unit: the text's height is 3 k pixels
    bool readable;
    size_t bars;
    float barWidth;
  } cases[] = {
      {"readable at 2 pixels a unit", 2, true, 0, 0},
      {"just readable", kReadableTextPx / 3, true, 0, 0},
      {"a bar just below", kReadableTextPx / 3 * 0.99, false, 1, 3.5f},
      {"a thin bar", 0.5, false, 1, 1},
      {"a pixel", 0.1, false, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PaintList p = Decimate(list, View(c.k));
    ASSERT_EQ(p.chain.texts.size(), c.readable ? 1u : 0u);
    EXPECT_EQ(p.chain.lines.size(), c.bars);
    EXPECT_EQ(Quiet(p, p.chain.lines), c.bars);
    if (c.readable) {
      // Exactly the box the program writes, scaled.
      const PaintText& got = p.chain.texts[0];
      EXPECT_FLOAT_EQ(got.width, static_cast<float>(5 * c.k));
      EXPECT_FLOAT_EQ(got.height, static_cast<float>(3 * c.k));
      EXPECT_EQ(got.text, u"1820");
      EXPECT_EQ(got.font, FontFace(u""));
    } else {
      EXPECT_EQ(p.styles[p.chain.lines[0].style].width, c.barWidth);
    }
  }
}

TEST(DecimateTest, RingsShrinkAndMergeWhereTheyWouldOverlap) {
  const struct {
    const char* name;
    std::vector<double> xs;  // measured points on y = 50, in pixels
    size_t rings;
    float radius;
    size_t quietPixels;
  } cases[] = {
      {"far apart", {20, 60, 100, 140}, 4, static_cast<float>(kRingRadiusPx), 0},
      {"five pixels apart", {20, 25, 30, 35}, 4, 2, 0},
      {"two close among far ones", {20, 60, 61, 100, 140}, 4, static_cast<float>(kRingRadiusPx), 0},
      {"packed closer than the smallest ring", {20, 20.5, 21, 21.5, 22, 22.5}, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayList list;
    for (double x : c.xs) list.dots.push_back({PreviewRole::MeasuredPoint, 1, {x, 50}});
    const PaintList p = Decimate(list, View());
    ASSERT_EQ(p.chain.rings.size(), c.rings);
    for (const PaintRing& r : p.chain.rings) {
      EXPECT_FLOAT_EQ(r.r, c.radius);
      EXPECT_FALSE(r.filled);
    }
    EXPECT_EQ(Quiet(p, p.chain.lines), c.quietPixels);
  }
}

TEST(DecimateTest, DenseExtensionLinesThinToAQuietHatch) {
  const struct {
    const char* name;
    double gap;  // pixels between neighbours
    size_t most, quiet;
  } cases[] = {
      {"ten pixels apart", 10, 15, 0},
      {"a pixel apart", 1, 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayList list;
    // Lines of staggered lengths: the hatch reaches as far as the longest.
    for (int i = 0; i < 15; ++i) {
      list.segments.push_back(
          Seg(PreviewRole::ExtensionLine, 20 + c.gap * i, 10 + i, 20 + c.gap * i, 80));
    }
    const PaintList p = Decimate(list, View());
    EXPECT_LE(p.chain.lines.size(), c.most);
    EXPECT_EQ(Quiet(p, p.chain.lines), c.quiet);
    float low = 100;
    for (const PaintLine& l : p.chain.lines) low = std::min({low, l.a.y, l.b.y});
    EXPECT_NEAR(low, 100 - 80, 0.25);
  }
}

TEST(DecimateTest, FittedViewsHoldTheWholeList) {
  const struct {
    const char* name;
    PreviewSegment segment;
  } cases[] = {
      {"wide", Seg(PreviewRole::Selection, -1000, 5, 3000, 25)},
      {"tall", Seg(PreviewRole::Selection, 0, 0, 3, 7000)},
      {"a point", Seg(PreviewRole::Selection, 4, 4, 4, 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayList list;
    list.segments = {c.segment};
    const ViewTransform v = FitView(list, 640, 480, 16);
    for (const PreviewPoint& e : {c.segment.a, c.segment.b}) {
      const double x = v.ox + e.x * v.k, y = v.oy - e.y * v.k;
      EXPECT_GE(x, 16 - 1e-9);
      EXPECT_LE(x, 640 - 16 + 1e-9);
      EXPECT_GE(y, 16 - 1e-9);
      EXPECT_LE(y, 480 - 16 + 1e-9);
    }
  }
  // Nothing to show: the origin in the middle.
  const ViewTransform empty = FitView(DisplayList{}, 640, 480, 16);
  EXPECT_EQ(empty.ox, 320);
  EXPECT_EQ(empty.oy, 240);
}

TEST(LineWrapTest, LinesFitAndKeepEveryCharacter) {
  // Each code unit one unit wide.
  auto width = [](std::u16string_view s) { return static_cast<double>(s.size()); };
  const struct {
    const char* name;
    std::u16string text;
    double max;
    std::vector<std::u16string> lines;
  } cases[] = {
      {"fits", u"計測点 6　寸法 5", 20, {u"計測点 6　寸法 5"}},
      {"after the last space that fits",
       u"計測点 6　寸法 5（狭い 0）",
       9,
       {u"計測点 6　寸法 ", u"5（狭い 0）"}},
      {"no space: between characters", u"取得点重複計測点", 3, {u"取得点", u"重複計", u"測点"}},
      {"a surrogate pair stays whole", u"ab\U0002000Bc", 3, {u"ab", u"\U0002000Bc"}},
      {"narrower than a character", u"寸法", 0.5, {u"寸", u"法"}},
      {"empty", u"", 10, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::u16string> lines = WrapLine(c.text, c.max, width);
    EXPECT_EQ(lines, c.lines);
    std::u16string joined;
    for (const std::u16string& l : lines) joined += l;
    EXPECT_EQ(joined, c.text);
  }
}

// The counts line breaks between its items only; an item is broken only when
// it is wider than a line on its own.
TEST(LineWrapTest, ItemsStayWhole) {
  auto width = [](std::u16string_view s) { return static_cast<double>(s.size()); };
  const std::vector<std::u16string> counts = {u"取得点 22（重複 0）", u"寸法 22（狭い 15）",
                                              u"段 3", u"重なり 779427"};
  const struct {
    const char* name;
    std::vector<std::u16string> items;
    double max;
    std::vector<std::u16string> lines;
  } cases[] = {
      {"all on one line",
       counts,
       100,
       {u"取得点 22（重複 0）　寸法 22（狭い 15）　段 3　重なり 779427"}},
      // The plain break after the last space would split "寸法 22（狭い" from "15）".
      {"an item that would not fit goes to the next line",
       counts,
       20,
       {u"取得点 22（重複 0）　", u"寸法 22（狭い 15）　段 3　", u"重なり 779427"}},
      {"exactly the width", {u"ab", u"cd"}, 5, {u"ab　cd"}},
      {"one unit short", {u"ab", u"cd"}, 4, {u"ab　", u"cd"}},
      {"an item wider than a line is broken, its end takes the next",
       {u"abcdef", u"g", u"hi"},
       4,
       {u"abcd", u"ef　g　", u"hi"}},
      {"one item a line",
       counts,
       12,
       {u"取得点 22（重複 0）　", u"寸法 22（狭い 15）　", u"段 3　", u"重なり 779427"}},
      {"empty items", {u"", u"a", u""}, 3, {u"　a　"}},
      {"no items", {}, 10, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::u16string> lines = WrapItems(c.items, u"　", c.max, width);
    EXPECT_EQ(lines, c.lines);
    std::u16string joined, whole;
    for (const std::u16string& l : lines) joined += l;
    for (size_t i = 0; i < c.items.size(); ++i) whole += (i ? u"　" : u"") + c.items[i];
    EXPECT_EQ(joined, whole);
  }
}

}  // namespace
