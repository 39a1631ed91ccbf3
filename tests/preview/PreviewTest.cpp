// The preview's display list on worked cases of the engine, its SVG picture,
// and that building it leaves the run's output alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DimOptions.h"
#include "Engine.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Points.h"
#include "Preview.h"
#include "Svg.h"
#include "TestSupport.h"
#include "XmlCheck.h"

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::U16;
using testsupport::U8;

namespace {

// Items of each role, over every kind of item.
struct RoleCounts {
  int extension = 0, dimension = 0, text = 0, leader = 0, end = 0, narrow = 0;
  bool operator==(const RoleCounts&) const = default;
};

// Lets a failed comparison print the counts by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const RoleCounts& r) {
  return os << "{ext " << r.extension << ", dim " << r.dimension << ", text " << r.text
            << ", leader " << r.leader << ", end " << r.end << ", narrow " << r.narrow << "}";
}

// Adds up one role over all six kinds of item, since a role can be drawn in several: an end mark
// is a segment, a marker or, in running form, a circle. Roles without a counter, the selection and
// the points' own dots among them, are passed over.
RoleCounts CountRoles(const DisplayList& l) {
  RoleCounts r;
  auto add = [&r](PreviewRole role) {
    switch (role) {
      case PreviewRole::ExtensionLine: ++r.extension; break;
      case PreviewRole::DimensionLine: ++r.dimension; break;
      case PreviewRole::ValueText: ++r.text; break;
      case PreviewRole::Leader: ++r.leader; break;
      case PreviewRole::EndMark: ++r.end; break;
      case PreviewRole::NarrowMark: ++r.narrow; break;
      default: break;
    }
  };
  for (const auto& i : l.segments) add(i.role);
  for (const auto& i : l.arcs) add(i.role);
  for (const auto& i : l.fills) add(i.role);
  for (const auto& i : l.texts) add(i.role);
  for (const auto& i : l.markers) add(i.role);
  for (const auto& i : l.dots) add(i.role);
  return r;
}

// A value text and its base point in drawing coordinates.
struct TextAt {
  const char* text;
  double x, y;
};
// A leader from its start on the dimension line to its other end; the direction counts, as the
// ends are compared in this order.
struct LeaderAt {
  double x1, y1, x2, y2;
};

// One input with everything its picture must show. Some tests use cases by their index in kCases,
// so a new case goes at the end of the table.
struct PreviewCase {
  const char* name;
  const char16_t* firstArg;
  // A plain function pointer: the lambdas in the table may not capture anything.
  void (*options)(DimOptions&);
  const char* input;
  RoleCounts roles;
  // The counts the case gives (PreviewCounts' first seven), kept plain so the
  // table holds no vector.
  struct {
    int32_t pointsFound = 0, merged = 0, measured = 0, spans = 0, narrowSpans = 0, rowsUsed = 0,
            overlapping = 0;
  } counts;
  std::vector<TextAt> texts;
  std::vector<LeaderAt> leaders;
};

constexpr double kNear = 1e-9;

// Worked cases of the engine's golden tests, with what the picture must show.
// clang-format off
const PreviewCase kCases[] = {
    {"range mode at axis 0 with line arrows", u"",
     [](DimOptions& o) { o.TextKind = 3; o.PickNearEnds = true; },
     "lg1\nly3\nlc5\nlt2\nlw1\ncn2\nhp1 0 10\n0 0 100 0",
     {2, 1, 1, 0, 4, 0}, {2, 0, 2, 1, 0, 0},
     {{"100", 47.75, 10.5}}, {}},
    {"indicated points with the height below", u"1",
     [](DimOptions& o) { o.StartMark = 1; o.EndMark = 2; o.TextKind = 1; o.PickNearEnds = true; },
     "hp1 0 -20\nhp2 0 0\nhp3 40 0\nhp4 41 0\nhp5 100 0\nhp7 200 0\n0 0 50 0",
     {4, 3, 3, 1, 4, 0}, {4, 0, 4, 3, 1, 1},
     {{"40", 18.5, -19.5}, {"1", 39.75, -27}, {"59", 69, -19.5}}, {{40.5, -20, 40.5, -23.5}}},
    {"axis 135 with a text in row 1", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 1; o.PickPoints = true; },
     "hk 135\nhp1 10 10\npt 0 0\npt -1 1\npt -50 50",
     {3, 2, 2, 1, 2, 1}, {3, 0, 3, 2, 1, 1},
     {{"1.414", 9.67677669529669, 15.9800775541957}, {"69.296", -18.3284271247461, 39.0355339059328}},
     {{9.50000000000002, 10.5, 11.974873734153, 12.9748737341529}}},
    {"narrow spans with dots", u"",
     [](DimOptions& o) { o.StartMark = 8; o.EndMark = 9; o.TextKind = 1; o.NarrowMark = 1; o.PickPoints = true; },
     "hp1 0 10\npt 0 0\npt 100 0\npt 103 0\npt 106 0\npt 109 0\npt 200 0\npt 202 0",
     {7, 6, 6, 0, 4, 3}, {7, 0, 7, 6, 4, 0},
     {{"100", 47.75, 10.5}, {"91", 153, 10.5}, {"2", 200.25, 10.5}}, {}},
    {"texts overflowing into rows 1, 2 and 3", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 1; o.PickPoints = true; },
     "hp1 0 10\npt 0 0\npt 1.5 0\npt 3 0\npt 7.5 0\npt 9 0\npt 30 0\npt 31.5 0\npt 50 0",
     {8, 7, 7, 4, 6, 2}, {8, 0, 8, 7, 4, 3, 2},
     {{"1.5", -1.5, 14}, {"1.5", 0, 17.5}, {"1.5", 6, 21}, {"1.5", 28.5, 14}},
     {{0.75, 10, 0.75, 13.5}, {2.25, 10, 2.25, 17}, {8.25, 10, 8.25, 20.5}, {30.75, 10, 30.75, 13.5}}},
    // The leader of "1" starts on the dimension line at a point with no extension line.
    {"points at the height of the dimension line", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 1; o.PickPoints = true; },
     "hp1 0 0\npt 0 0\npt 1 0\npt 60 2\npt 100 -3",
     {1, 3, 3, 1, 4, 1}, {4, 0, 4, 3, 1, 1},
     {{"1", -0.25, 4}}, {{0.5, 0, 0.5, 3.5}}},
    {"dimension entities", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 1; o.AsDimensionEntity = true; o.PickPoints = true; },
     "hp1 0 10\npt 0 0\npt 100 0\npt 101 0",
     {3, 2, 2, 1, 2, 1}, {3, 0, 3, 2, 1, 1},
     {{"100", 47.75, 10.5}, {"1", 99.75, 14}}, {{100.5, 10, 100.5, 13.5}}},
    // Ends shared by two lines are one point; (60, 0) and (60, 30) share a position.
    {"shared ends, a stack and skipped entities", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 1; o.PickNearEnds = true; o.PickFarEnds = true; o.PickPoints = true; },
     "hp1 0 50\n0 0 60 0\n60 0 60 30\n60 30 100 30\nz3\n30 0 30 40\nz3\npt 80 0\nz4\npt 20 0",
     {4, 3, 3, 0, 6, 0}, {5, 1, 4, 3, 0, 0},
     {{"20", 8.5, 50.5}}, {}},
    {"one point only", u"",
     [](DimOptions& o) { o.TextKind = 1; o.PickPoints = true; },
     "hp1 0 10\npt 0 0\nz3\npt 100 0",
     {0, 0, 0, 0, 0, 0}, {1, 0, 1, 0, 0, 0}, {}, {}},
    // Across the axis: the vertical line's ends, the dimension line at x 10.
    {"direction 90", u"",
     [](DimOptions& o) { o.TextKind = 3; o.PickNearEnds = true; o.Direction = 90; },
     "hp1 10 0\n0 0 0 100",
     {2, 1, 1, 0, 4, 0}, {2, 0, 2, 1, 0, 0},
     {{"100", 9.5, 47.75}}, {}},
    // The overall dimension 10 beyond the chain: its extension lines from 12
    // to 22, its line, value and markers; the counts are the chain's.
    // The extension line at (0, 7.99999995) starts 5e-8 off the dimension
    // line at y 10: an extension line still, not an end mark.
    {"an extension line starting just off the dimension line", u"",
     [](DimOptions& o) { o.TextKind = 1; o.PickPoints = true; },
     "hp1 0 10\npt 0 7.99999995\npt 100 0",
     {2, 1, 1, 0, 4, 0}, {2, 0, 2, 1, 0, 0},
     {{"100", 47.75, 10.5}}, {}},
    {"overall dimension", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 1; o.PickPoints = true; o.OverallDimension = true; },
     "hp1 0 10\npt 0 0\npt 40 0\npt 100 0",
     {5, 3, 3, 0, 6, 0}, {3, 0, 3, 2, 0, 0},
     {{"40", 18.5, 10.5}, {"60", 68.5, 10.5}, {"100", 47.75, 20.5}}, {}},
};
// clang-format on

DimOptions OptionsOf(const PreviewCase& c) {
  // Starts from the defaults each time, so a case lists only what it changes and nothing carries
  // over from another case.
  DimOptions o;
  c.options(o);
  return o;
}

// A template because the table's counts are of an unnamed struct, which a parameter cannot spell;
// any type with these seven members will do.
template <class Want>
void ExpectCounts(const PreviewCounts& got, const Want& want) {
  EXPECT_EQ(got.pointsFound, want.pointsFound);
  EXPECT_EQ(got.merged, want.merged);
  EXPECT_EQ(got.measured, want.measured);
  EXPECT_EQ(got.spans, want.spans);
  EXPECT_EQ(got.narrowSpans, want.narrowSpans);
  EXPECT_EQ(got.rowsUsed, want.rowsUsed);
  EXPECT_EQ(got.overlapping, want.overlapping);
}

// The roles are counted over selection and chain together; the selection's items fall out of the
// count by their role.
TEST(PreviewTest, DisplayListOfTheWorkedCases) {
  for (const PreviewCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TJGdata JG;
    JG.ParseTempText(U16(c.input));
    JG.S_Init();
    const PreviewPicture pic = BuildPreview(OptionsOf(c), JG, c.firstArg);
    EXPECT_EQ(CountRoles(WholeList(pic)), c.roles);
    ExpectCounts(pic.counts, c.counts);
    // Two measured points are the least that make a chain. Below that there is a notice in its
    // place, but no message: too few points is not an error.
    EXPECT_EQ(pic.hasChain, c.counts.measured >= 2);
    EXPECT_EQ(pic.notice.empty(), c.counts.measured >= 2);
    EXPECT_TRUE(pic.message.empty());

    int measured = 0;
    // The comparison adds 1 or 0, so the dots drawn for measured points are counted and must agree
    // with the number in the counts.
    for (const PreviewDot& d : WholeList(pic).dots)
      measured += d.role == PreviewRole::MeasuredPoint;
    EXPECT_EQ(measured, c.counts.measured);

    for (const TextAt& want : c.texts) {
      SCOPED_TRACE(want.text);
      // The place in the list is free: one value text with this content and base is enough. A case
      // may list only some of its texts, as the one with seven values names four; the number of
      // them all is checked through the roles.
      bool found = false;
      for (const PreviewText& t : WholeList(pic).texts) {
        found |= t.role == PreviewRole::ValueText && U8(t.text) == want.text &&
                 std::fabs(t.base.x - want.x) < kNear && std::fabs(t.base.y - want.y) < kNear;
      }
      EXPECT_TRUE(found);
    }
    // The pointers below point into this list, so it must outlive them.
    const DisplayList whole = WholeList(pic);
    std::vector<const PreviewSegment*> leaders;
    for (const PreviewSegment& s : whole.segments) {
      if (s.role == PreviewRole::Leader) leaders.push_back(&s);
    }
    // Leaders are compared one by one in list order, unlike the texts, so their number has to
    // agree before either list is indexed.
    ASSERT_EQ(leaders.size(), c.leaders.size());
    for (size_t i = 0; i < leaders.size(); ++i) {
      EXPECT_NEAR(leaders[i]->a.x, c.leaders[i].x1, kNear);
      EXPECT_NEAR(leaders[i]->a.y, c.leaders[i].y1, kNear);
      EXPECT_NEAR(leaders[i]->b.x, c.leaders[i].x2, kNear);
      EXPECT_NEAR(leaders[i]->b.y, c.leaders[i].y2, kNear);
    }
  }
}

// What the host reads back from the queue of a confirmed run is what the
// picture shows: the same items in the same order, each kind of entity with a
// part it can play, on the worked cases and with texts placed clear, as
// dimension entities, with the overall dimension and with arrows of no length.
TEST(PreviewTest, ShowsWhatTheQueueReadBackHolds) {
  const struct {
    const char* name;
    void (*options)(DimOptions&);
  } variants[] = {
      {"as given", [](DimOptions&) {}},
      {"placed clear", [](DimOptions& o) { o.AvoidCollisions = true; }},
      {"dimension entities", [](DimOptions& o) { o.AsDimensionEntity = true; }},
      {"overall dimension", [](DimOptions& o) { o.OverallDimension = true; }},
      // The writer drops the barbs.
      {"arrows of no length", [](DimOptions& o) { o.ArrowLength = 0; }},
  };
  // Queued numbers carry 15 significant digits.
  const auto near = [](double a, double b) {
    // Relative to the larger number, but never finer than 1e-14: for 200 the allowance is 2e-12,
    // for 0.001 it is 1e-14. The floor of 1 keeps numbers near zero from being held to an
    // impossible measure.
    return std::fabs(a - b) <= 1e-14 * std::max({1.0, std::fabs(a), std::fabs(b)});
  };
  const auto same = [&](PreviewPoint p, double x, double y) {
    return near(p.x, x) && near(p.y, y);
  };
  // Lines read back carry no role, so all that can be asked is that the picture gave them one a
  // line can have.
  const auto isLine = [](PreviewRole r) {
    return r == PreviewRole::ExtensionLine || r == PreviewRole::DimensionLine ||
           r == PreviewRole::Leader || r == PreviewRole::EndMark;
  };
  const auto isMark = [](PreviewRole r) {
    return r == PreviewRole::EndMark || r == PreviewRole::NarrowMark;
  };
  // Every case runs with every variant. A variant is applied after the case's own options and so
  // wins where both set the same one.
  for (const PreviewCase& c : kCases) {
    for (const auto& v : variants) {
      SCOPED_TRACE(std::string(c.name) + ", " + v.name);
      DimOptions o = OptionsOf(c);
      v.options(o);
      TJGdata JG;
      JG.ParseTempText(U16(c.input));
      JG.S_Init();
      // The picture is made before QueueChain fills the queue of the same drawing.
      const PreviewPicture pic = BuildPreview(o, JG, c.firstArg);
      PointList points;
      // A run that queues nothing, as with one measured point, has nothing to read back; the
      // picture must then say why in its notice.
      if (QueueChain(o, JG, c.firstArg, points, EngineUi{}) != ChainResult::Queued) {
        EXPECT_FALSE(pic.notice.empty());
        continue;
      }
      // Read back as the host reads it, with the drawing's text kinds and scales.
      TJGdata back;
      // The chain's lines are parsed into an empty drawing, so its text kinds, numbered from 1,
      // and the scales of its sixteen layer groups, numbered from 0, are carried over by hand
      // first.
      for (int k = 1; k <= 10; ++k) back.Mojisyu[k] = JG.Mojisyu[k];
      for (int g = 0; g < 16; ++g) back.LGrpScale[g] = JG.LGrpScale[g];
      std::u16string queue;
      // Only the first t_MemN entries belong to the queue, so the loop goes by that number and not
      // by the size of t_Mem.
      for (int32_t i = 0; i < JG.t_MemN; ++i) queue += JG.t_Mem[static_cast<size_t>(i)] + u"\r\n";
      back.ParseTempText(queue);
      // Sizes in the queue are without the scale, those of the display list are in drawing units.
      // A width of 3 at a scale of 100 is 300 in the picture, so the sizes below are multiplied by
      // S.
      const double S = LayerGroupScale(back, back.CurLGrp);

      // The chain alone: the selection comes from the host and is not queued again.
      const DisplayList& l = pic.chain;
      // A dimension entity holds a line and a text, so it counts here and once more among the
      // texts.
      ASSERT_EQ(l.segments.size(), size_t(back.EntLineN + back.EntDimN));
      for (size_t i = 0; i < l.segments.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        // The picture lists the plain lines first and the dimensions' lines after them. With 3
        // lines and 2 dimensions, segment 3 is the line of dimension 0.
        const bool dim = i >= size_t(back.EntLineN);
        const TJwwEntLine& e = dim ? back.EntDim[i - size_t(back.EntLineN)].lin : back.EntLine[i];
        const PreviewSegment& s = l.segments[i];
        EXPECT_TRUE(same(s.a, e.x1, e.y1) && same(s.b, e.x2, e.y2));
        EXPECT_EQ(s.colour, e.att.Col);
        // For a dimension entity the role is certain, as its line can only be the dimension line;
        // a plain line may play any of the four parts.
        EXPECT_TRUE(dim ? s.role == PreviewRole::DimensionLine : isLine(s.role));
      }
      ASSERT_EQ(l.texts.size(), size_t(back.EntTextN + back.EntDimN));
      for (size_t i = 0; i < l.texts.size(); ++i) {
        SCOPED_TRACE("text " + std::to_string(i));
        // The same split as for the lines: plain texts first, then those of the dimensions.
        const bool dim = i >= size_t(back.EntTextN);
        const TJwwEntText& e = dim ? back.EntDim[i - size_t(back.EntTextN)].txt : back.EntText[i];
        const PreviewText& t = l.texts[i];
        EXPECT_EQ(t.role, PreviewRole::ValueText);
        EXPECT_EQ(t.text, e.st);
        EXPECT_EQ(t.font, e.fo);
        EXPECT_EQ(t.colour, e.att.Col);
        EXPECT_TRUE(same(t.base, e.x1, e.y1));
        // The text read back gives its direction by x2 and y2, the picture as an angle in degrees,
        // so the first is turned into the second.
        EXPECT_TRUE(near(t.angleDeg, MyFunc::AngleDeg(e.x2, e.y2)));
        EXPECT_TRUE(near(t.charWidth, e.mw * S) && near(t.charHeight, e.mh * S) &&
                    near(t.spacing, e.md * S));
      }
      ASSERT_EQ(l.markers.size(), size_t(back.EntMarkN));
      for (size_t i = 0; i < l.markers.size(); ++i) {
        SCOPED_TRACE("marker " + std::to_string(i));
        const TJwwEntMark& e = back.EntMark[i];
        const PreviewMarker& m = l.markers[i];
        // A marker's size is queued as a factor, which the scale turns into the unit of the
        // picture.
        EXPECT_TRUE(same(m.at, e.px, e.py) && near(m.unit, e.bai * S) && near(m.angleDeg, e.ang));
        EXPECT_EQ(m.code, e.cod);
        EXPECT_EQ(m.colour, e.att.Col);
        EXPECT_TRUE(isMark(m.role));
      }
      // The points' own dots come first.
      std::vector<PreviewDot> dots;
      // The dots that show measured points exist in the picture only. They are left out, so that
      // the remaining ones match the queued points by index.
      for (const PreviewDot& d : l.dots) {
        if (isMark(d.role)) dots.push_back(d);
      }
      ASSERT_EQ(dots.size(), size_t(back.EntPntN));
      for (size_t i = 0; i < dots.size(); ++i) {
        const TJwwEntPnt& e = back.EntPnt[i];
        EXPECT_TRUE(same(dots[i].at, e.px, e.py));
        EXPECT_EQ(dots[i].colour, e.att.Col);
        EXPECT_EQ(dots[i].role, PreviewRole::NarrowMark);
      }
    }
  }
}

// The refusal comes only when the chain is laid out, after the points are known. The points and
// what follows from them are therefore shown, while everything that needs a placed value stays
// empty.
TEST(PreviewTest, AChainTheRunRefusesShowsOnlyItsPoints) {
  // At a scale of 1e308 the value text's width is no longer finite.
  const char* input =
      "hs 1e308 1e308 1e308 1e308 1e308 1e308 1e308 1e308 1e308 1e308 1e308 1e308 1e308 "
      "1e308 1e308 1e308\nhp1 0 10\npt 0 0\npt 100 0\npt 101 0";
  TJGdata JG;
  JG.ParseTempText(U16(input));
  JG.S_Init();
  DimOptions o;
  o.TextKind = 1;
  o.PickPoints = true;
  const PreviewPicture pic = BuildPreview(o, JG, u"");
  PointList points;
  // Makes sure that the run really refuses for this reason; otherwise the empty chain below could
  // have another cause.
  ASSERT_EQ(QueueChain(o, JG, u"", points, EngineUi{}), ChainResult::NotFinite);
  // Three points do make a chain, so hasChain holds although nothing of it is drawn. Here it goes
  // together with a notice, which it does not in the worked cases.
  EXPECT_TRUE(pic.hasChain);
  EXPECT_EQ(CountRoles(pic.chain), RoleCounts{});
  EXPECT_EQ(pic.chain.dots.size(), 3u);
  // Spans follow from the points alone, two between three points; rows and overlaps need placed
  // texts and stay at 0.
  EXPECT_EQ(pic.counts.spans, 2);
  EXPECT_EQ(pic.counts.rowsUsed, 0);
  EXPECT_EQ(pic.counts.overlapping, 0);
  // OK would refuse with the engine's message: the picture says it too.
  EXPECT_EQ(pic.notice, kNotFiniteMessage);
}

TEST(PreviewTest, CountsTheOverlapsOfWhatItShows) {
  // Two stacked values of the rows case overlap leaders; with overlaps
  // avoided the picture shows every value placed clear, in no more rows.
  const PreviewCase& c = kCases[4];
  // Each picture gets a drawing parsed afresh, so the two differ by AvoidCollisions and nothing
  // else.
  auto picture = [&](bool avoid) {
    TJGdata JG;
    JG.ParseTempText(U16(c.input));
    JG.S_Init();
    DimOptions o = OptionsOf(c);
    o.AvoidCollisions = avoid;
    return BuildPreview(o, JG, c.firstArg);
  };
  const PreviewPicture plain = picture(false), clear = picture(true);
  EXPECT_EQ(plain.counts.overlapping, 2);
  EXPECT_TRUE(CountsLine(plain.counts).ends_with(u"　段 3　重なり 2"));
  EXPECT_EQ(clear.counts.overlapping, 0);
  EXPECT_LE(clear.counts.rowsUsed, plain.counts.rowsUsed);
  // Clearing the overlaps by leaving out a value would also give 0, so the number of values must
  // stay the same.
  EXPECT_EQ(CountRoles(WholeList(clear)).text, CountRoles(WholeList(plain)).text);
  // The base points in the order of the list, to show that values really moved and that the
  // overlaps did not merely go uncounted.
  auto bases = [](const PreviewPicture& p) {
    std::vector<std::pair<double, double>> at;
    for (const PreviewText& t : WholeList(p).texts) {
      if (t.role == PreviewRole::ValueText) at.push_back({t.base.x, t.base.y});
    }
    return at;
  };
  EXPECT_NE(bases(clear), bases(plain));
}

TEST(PreviewTest, ValueTextsCarryTheirKindAndTheDrawingsColours) {
  // Text kind 3 of the drawing: W 3, H 3, D 0.5, colour 6; scale 1:100. Lines in colour 5.
  TJGdata JG;
  JG.ParseTempText(
      u"hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100\n"
      u"hcw 2 2.5 3 4 5 6 7 8 9 10\nhch 2 2.5 3 4 5 6 7 8 9 10\n"
      u"hcd 0 0 0.5 0 0 0 0 0 0 0\nhcc 1 1 6 1 1 1 1 1 1 1\nlg0\nlc5\nhp1 0 1000\n0 0 2000 0");
  JG.S_Init();
  DimOptions o;
  o.TextKind = 3;
  o.PickNearEnds = true;
  const PreviewPicture pic = BuildPreview(o, JG, u"");
  // Exactly one value text, so the checks in the loop cannot be passed by finding none.
  ASSERT_EQ(CountRoles(WholeList(pic)).text, 1);
  for (const PreviewText& t : WholeList(pic).texts) {
    if (t.role != PreviewRole::ValueText) continue;
    EXPECT_EQ(t.text, u"2000");
    EXPECT_EQ(t.colour, 6);
    EXPECT_DOUBLE_EQ(t.charWidth, 300);
    EXPECT_DOUBLE_EQ(t.charHeight, 300);
    EXPECT_DOUBLE_EQ(t.spacing, 50);
    EXPECT_DOUBLE_EQ(t.width, 700);  // 4 x (1.5 + 0.25) x 100
    EXPECT_DOUBLE_EQ(t.angleDeg, 0);
  }
  // The selection's line and the chain's lines both have to take the current line colour 5; only
  // the value text takes the colour of its kind.
  for (const PreviewSegment& s : WholeList(pic).segments) {
    EXPECT_EQ(s.colour, 5) << static_cast<int>(s.role);
  }
}

TEST(PreviewTest, RunningFormShowsItsOriginCircleAndNeedsNoRows) {
  // Points at 0, 100, 103 and 200 over a line 20 below, text kind 3 (3 high,
  // gap 0.5): the span of 3 is too short for two values side by side, so
  // the values at 100 and 103 stand apart, each with a leader of two lines.
  TJGdata JG;
  JG.ParseTempText(u"hp1 0 -20\npt 0 0\npt 100 0\npt 103 0\npt 200 0");
  JG.S_Init();
  DimOptions o;
  o.PickPoints = true;
  o.TextKind = 3;
  o.DimensionForm = 1;
  o.OverallDimension = true;  // left out: the last value is the overall
  const PreviewPicture pic = BuildPreview(o, JG, u"");
  ASSERT_TRUE(pic.hasChain);
  // Four extension lines, one dimension line and three values, as the origin has none. The two
  // values moved apart have two leader lines each, which makes 4. The 7 end marks are the origin's
  // circle and two arrow lines at each of the other three points.
  EXPECT_EQ(CountRoles(pic.chain), (RoleCounts{4, 1, 3, 4, 7, 0}));
  ASSERT_EQ(pic.chain.arcs.size(), 1u);
  EXPECT_EQ(pic.chain.arcs[0].role, PreviewRole::EndMark);
  EXPECT_DOUBLE_EQ(pic.chain.arcs[0].r, 1.5);  // half the arrows' length
  EXPECT_EQ(pic.counts.spans, 3);
  // The span from 100 to 103; it counts as narrow although no row is used for it.
  EXPECT_EQ(pic.counts.narrowSpans, 1);
  EXPECT_EQ(pic.counts.rowsUsed, 0);
  EXPECT_EQ(pic.counts.overlapping, 0);
  std::vector<std::u16string> values;
  for (const PreviewText& t : pic.chain.texts) {
    values.push_back(t.text);
    EXPECT_NEAR(t.angleDeg, 90, 1e-9);  // read from the right
  }
  // Each value runs from the origin: a chain of single spans would read 100, 3 and 97. The order
  // is that of the points.
  EXPECT_EQ(values, (std::vector<std::u16string>{u"100", u"103", u"200"}));
}

TEST(PreviewTest, LeavesTheRunsOutputAndQueueAlone) {
  const PreviewCase& c = kCases[4];  // rows, slashes, marks
  TempDir dir;
  // Both runs parse the same input into a new drawing, so the previews are the only thing that can
  // make their files differ.
  auto run = [&](bool preview) {
    TJGdata JG;
    JG.ParseTempText(U16(c.input));
    JG.S_Init();
    if (preview) {
      // Other settings first, then the ones of the run, then a failing one.
      DimOptions other = OptionsOf(c);
      other.AsDimensionEntity = true;
      other.TextKind = 0;
      BuildPreview(other, JG, u"");
      BuildPreview(OptionsOf(c), JG, u"");
      BuildPreview(DimOptions{}, JG, u"");
      // No preview may leave a line in the queue, since the run that follows would write it out.
      EXPECT_EQ(JG.t_MemN, 0);
    }
    PointList points;
    RunGaibuProc(OptionsOf(c), JG, c.firstArg, dir.File(u""), points, EngineUi{});
    // Read straight after each run, because the next one writes to the same folder.
    return ReadBytes(dir.path() / "JWC_TEMP.TXT");
  };
  const std::string plain = run(false);
  // Without this, two empty files would count as equal output.
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(run(true), plain);

  // A queue that already holds lines keeps them, and the writer its memory.
  TJGdata JG;
  JG.ParseTempText(U16(c.input));
  JG.S_Init();
  // Puts two lines in the queue and gives the writer a colour to remember, both of which a preview
  // could disturb.
  JG.S_Col(7, 0);
  JG.S_Line(1, 2, 3, 4);
  // A copy, as the queue itself is compared with it after the preview.
  const std::vector<std::u16string> before(JG.t_Mem.begin(), JG.t_Mem.begin() + JG.t_MemN);
  BuildPreview(OptionsOf(c), JG, u"");
  ASSERT_EQ(JG.t_MemN, 2);
  EXPECT_EQ(std::vector<std::u16string>(JG.t_Mem.begin(), JG.t_Mem.begin() + 2), before);
  // The writer remembers what it last set. Only a colour has been set so far, so that flag is down
  // while the layer group's still stands. A changed memory would make the lines queued next leave
  // out attributes or repeat them.
  EXPECT_EQ(JG.w_Col, 7);
  EXPECT_FALSE(JG.w_FlgCol);
  EXPECT_TRUE(JG.w_FlgLGrp);
}

// ---- SVG -----------------------------------------------------------------------

::testing::AssertionResult WellFormed(const std::string& xml) {
  // An empty fault means well-formed; otherwise the fault becomes the failure's text, so a failed
  // check says what is wrong with the picture.
  const std::string fault = xmlcheck::XmlFault(xml);
  if (fault.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fault;
}

// The check itself finds what makes a document ill-formed.
TEST(XmlCheckTest, FindsWhatIsNotWellFormed) {
  const struct {
    const char* name;
    std::string xml;
    bool wellFormed;
  } cases[] = {
      {"declaration and root", "<?xml version=\"1.0\"?>\n<a x=\"1\" y='2'>t<b/></a>\n", true},
      {"references", "<a t=\"&amp;&#x20;&#65;\">&lt;&gt;&quot;&apos;&#x1F600;</a>", true},
      {"no root", "<?xml version=\"1.0\"?>\n", false},
      {"two roots", "<a/><b/>", false},
      {"not closed", "<a><b></a>", false},
      {"stray &", "<a>&</a>", false},
      {"unknown entity", "<a>&nbsp;</a>", false},
      {"reference to U+FFFE", "<a>&#xFFFE;</a>", false},
      {"reference to U+0001", "<a>&#1;</a>", false},
      {"< in a value", "<a x=\"<\"/>", false},
      {"unquoted value", "<a x=1/>", false},
      {"attribute twice", "<a x=\"1\" x=\"2\"/>", false},
      {"]]> in text", "<a>]]></a>", false},
      {"U+FFFE", "<a>\xEF\xBF\xBE</a>", false},
      {"U+FFFF in a value", "<a x=\"\xEF\xBF\xBF\"/>", false},
      {"control character", "<a>\x01</a>", false},
      {"invalid UTF-8", "<a>\xFF</a>", false},
      {"surrogate in UTF-8", "<a>\xED\xA0\x80</a>", false},
      {"text after the root", "<a/>x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only whether a fault is found is compared, not its wording, which is printed to help when
    // the two disagree.
    EXPECT_EQ(xmlcheck::XmlFault(c.xml).empty(), c.wellFormed) << xmlcheck::XmlFault(c.xml);
  }
}

// Points measured at x 0, 10, 20 and 30; (0, 5), (40, 0) and (40, 5) offered.
TEST(PreviewTest, ShapedPictureMarksWhatChanged) {
  // The first four numbers of dots are those drawn for each role; the counts line is compared by
  // its end only, since the numbers before it are checked elsewhere.
  struct Case {
    const char* name;
    double minimumSpan;
    Shaping shaping;
    PreviewShow show;
    int measured, added, dropped, offered, spans;
    const char* countsEnd;  // the end of the counts line
  };
  // Of the points at 0, 10, 20 and 30 the one at 10 goes and (40, 5) comes: three measured dots,
  // one added and one dropped. The four points in use make three spans.
  Shaping dropAndAdd;
  dropAndAdd.drops = {{10, 0}};
  dropAndAdd.adds = {{40, 5}};
  Shaping addAtZero;
  // This point has the same x as the measured (0, 0) and takes its place. The one dropped point in
  // that case is the minimum span's, as the counts line says, so the replaced point is not counted
  // as dropped.
  addAtZero.adds = {{0, 5}};
  const Case cases[] = {
      {"unshaped, offered shown",
       0,
       {},
       PreviewShow::ChainAndOffered,
       4,
       0,
       0,
       3,
       3,
       "段 0　重なり 0　候補 3"},
      {"a drop and an add", 0, dropAndAdd, PreviewShow::Chain, 3, 1, 1, 0, 3,
       "段 0　重なり 0　除外 1　追加 1"},
      {"minimum span and an add in place of a point, offered shown", 15, addAtZero,
       PreviewShow::ChainAndOffered, 2, 1, 1, 3, 2,
       "段 0　重なり 0　除外 1（最小寸法 1）　追加 1　候補 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata JG;
    // Only points are picked, so the ends of the two lines are not measured and can be offered.
    // The end at (0, 0) lies on a measured point and is not offered, which leaves three.
    JG.ParseTempText(u"hp1 0 -10\npt 0 0\npt 10 0\npt 20 0\npt 30 0\n0 0 0 5\n40 0 40 5\n");
    JG.S_Init();
    DimOptions o;
    o.TextKind = 1;
    o.PickPoints = true;
    o.MinimumSpan = c.minimumSpan;
    const PreviewPicture pic = BuildPreview(o, JG, u"", c.shaping, c.show);
    const auto dots = [&](PreviewRole role) {
      return std::count_if(pic.chain.dots.begin(), pic.chain.dots.end(),
                           [role](const PreviewDot& d) { return d.role == role; });
    };
    EXPECT_EQ(dots(PreviewRole::MeasuredPoint), c.measured);
    EXPECT_EQ(dots(PreviewRole::AddedPoint), c.added);
    EXPECT_EQ(dots(PreviewRole::DroppedPoint), c.dropped);
    EXPECT_EQ(dots(PreviewRole::OfferedPoint), c.offered);
    EXPECT_EQ(pic.counts.spans, c.spans);
    // The count takes in the added points, whereas their dots have a role of their own.
    EXPECT_EQ(pic.counts.measured, c.measured + c.added);
    EXPECT_TRUE(CountsLine(pic.counts).ends_with(U16(c.countsEnd))) << U8(CountsLine(pic.counts));
    const std::string svg = PreviewSvg(pic);
    EXPECT_TRUE(WellFormed(svg));
    auto count = [&svg](std::string_view what) {
      long n = 0;
      for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
      return n;
    };
    // Added points filled, dropped ones crossed out, offered ones small rings.
    EXPECT_EQ(count("<circle class=\"added-point\""), c.added);
    // The cross over a dropped point is made of two lines, hence twice the number.
    EXPECT_EQ(count("<line class=\"dropped-point\""), 2 * c.dropped);
    EXPECT_EQ(count("<circle class=\"offered-point\""), c.offered);
    // The fill colour belongs to added points alone, so it must appear as often as they do and not
    // at all in a picture without them.
    EXPECT_EQ(count("fill=\"#00a040\""), c.added);
  }
}

TEST(PreviewSvgTest, IsWellFormedAndHoldsEveryValueText) {
  for (const PreviewCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TJGdata JG;
    JG.ParseTempText(U16(c.input));
    JG.S_Init();
    const PreviewPicture pic = BuildPreview(OptionsOf(c), JG, c.firstArg);
    const std::string svg = PreviewSvg(pic);
    EXPECT_TRUE(WellFormed(svg));
    // Searching backwards from position 0 can match only at the very start, so this asks that
    // nothing stands before the declaration.
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    for (const PreviewText& t : WholeList(pic).texts) {
      // The end of the opening tag and the closing tag are part of what is sought, so the value
      // must be the whole content of its element: 1 is not found inside 100.
      EXPECT_NE(svg.find("\">" + U8(t.text) + "</text>"), std::string::npos) << U8(t.text);
    }
    // The counts line is looked for in one piece, so it must fit the default width without being
    // wrapped in any of the cases.
    EXPECT_NE(svg.find(U8(CountsLine(pic.counts))), std::string::npos);
    if (!pic.notice.empty()) {
      EXPECT_NE(svg.find(U8(pic.notice)), std::string::npos);
    }
  }
}

TEST(PreviewSvgTest, HostSampleWithEveryKindOfEntity) {
  // Circles, arcs, ellipses, texts, a dimension, points, markers, a block and
  // solids of every kind, at an axis angle of 30 degrees; every point taken.
  TJGdata JG;
  JG.OpenTempFile(testsupport::PathText(std::filesystem::path(KZ47_TEST_DATA_DIR) / "reader" /
                                        "host_sample.txt"));
  JG.S_Init();
  DimOptions o;
  o.TextKind = 0;
  o.PickNearEnds = o.PickFarEnds = o.PickPoints = o.PickArcCenters = o.PickArcEnds = true;
  const PreviewPicture pic = BuildPreview(o, JG, u"");
  EXPECT_TRUE(pic.hasChain);
  // One arc for each circle and arc of the drawing. The sum leaves no room for one from the chain,
  // which with these settings draws no circle.
  EXPECT_EQ(WholeList(pic).arcs.size(), size_t(JG.EntCircN + JG.EntArcN));
  // Each solid gives one fill, whichever of the six kinds it is.
  EXPECT_EQ(WholeList(pic).fills.size(), size_t(JG.EntSld3N + JG.EntSld4N + JG.EntSldCN +
                                                JG.EntSldEN + JG.EntSldON + JG.EntSldGN));
  const std::string svg = PreviewSvg(pic);
  EXPECT_TRUE(WellFormed(svg));
  for (const PreviewText& t : WholeList(pic).texts) {
    // Values are plain numbers here and can be sought as they stand; texts of the drawing may hold
    // characters that are written as references.
    if (t.role == PreviewRole::ValueText) {
      EXPECT_NE(svg.find("\">" + U8(t.text) + "</text>"), std::string::npos) << U8(t.text);
    }
  }
}

TEST(PreviewSvgTest, MarkupInTextsIsEscaped) {
  TJGdata JG;
  // All that follows the first quote on the ch line is the text, the second quote included.
  JG.ParseTempText(u"hp1 0 10\n0 0 100 0\nch 0 20 10 0 \"a<b>&\"c");
  JG.S_Init();
  DimOptions o;
  o.TextKind = 1;
  o.PickNearEnds = true;
  o.Prefix = u"<&>";
  o.Suffix = u"\"'";
  const std::string svg = PreviewSvg(BuildPreview(o, JG, u""));
  EXPECT_TRUE(WellFormed(svg));
  // The value is 100 between prefix and suffix. The apostrophe stays as it is, which XML allows in
  // text; the other four characters become references.
  EXPECT_NE(svg.find(">&lt;&amp;&gt;100&quot;'</text>"), std::string::npos);
  EXPECT_NE(svg.find(">a&lt;b&gt;&amp;&quot;c</text>"), std::string::npos);
}

// Whatever a prefix, a drawing's text or its font name holds, the picture is
// well-formed XML: characters XML does not allow are replaced.
TEST(PreviewSvgTest, CharactersXmlDoesNotAllowAreReplaced) {
  // The three odd characters are joined on as numbers. A lone surrogate cannot be written as a
  // universal character name, and a hexadecimal escape would take the d, e or f that follows for
  // one of its digits.
  const std::u16string hostile = std::u16string(u"a\uFFFEb\uFFFFc") + char16_t(0x01) + u"d" +
                                 char16_t(0x0B) + u"e" + char16_t(0xD800) +
                                 u"f]]>&#1;<g>\u0085\u202e";
  struct Case {
    const char* name;
    std::u16string drawingText;
    std::u16string font;
    std::u16string prefix;
  };
  const Case cases[] = {
      {"prefix", u"x", u"<MS>", hostile},
      {"the drawing's text", hostile, u"<MS>", u""},
      {"a font name", u"x", u"<" + hostile + u">", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata JG;
    // The drawing's text comes last, so whatever it holds cannot change how the lines before it
    // are read.
    JG.ParseTempText(u"cn\"$" + c.font + u"\nhp1 0 10\n0 0 100 0\nch 0 20 10 0 \"" + c.drawingText);
    JG.S_Init();
    DimOptions o;
    o.TextKind = 1;
    o.PickNearEnds = true;
    o.Prefix = c.prefix;
    const PreviewPicture pic = BuildPreview(o, JG, u"");
    // The drawing's own text and the value of the single span; with the value missing, the prefix
    // would not be tried at all.
    ASSERT_EQ(WholeList(pic).texts.size(), 2u);
    const std::string svg = PreviewSvg(pic);
    EXPECT_TRUE(WellFormed(svg));
    // EF BF BD is U+FFFD, the replacement character, in UTF-8, one for each character that is not
    // allowed. The literal is split because b and c would otherwise be read as further digits of
    // the escape before them.
    EXPECT_NE(svg.find("a\xEF\xBF\xBD"
                       "b\xEF\xBF\xBD"
                       "c"),
              std::string::npos);
    // After the lone surrogate comes text that only looks like markup. It is escaped and not
    // replaced, so a reference typed as text stays text.
    EXPECT_NE(svg.find("e\xEF\xBF\xBD"
                       "f]]&gt;&amp;#1;&lt;g&gt;"),
              std::string::npos);
  }
}

TEST(PreviewSvgTest, AMessageStandsInForThePicture) {
  const std::string svg = PreviewSvg(MessagePicture(u"寸法値の文字種類を指定して下さい"));
  EXPECT_TRUE(WellFormed(svg));
  EXPECT_NE(svg.find(">寸法値の文字種類を指定して下さい</text>"), std::string::npos);
  EXPECT_EQ(svg.find("<line"), std::string::npos);
}

// A selection whose extent no double holds has no scale to fit it by: the
// picture is its message alone (a failing check's, or that it is too large),
// never a size made of an overflow.
TEST(PreviewSvgTest, AnExtentBeyondDoublesGivesOnlyTheMessage) {
  const std::string tooLarge =
      "図形の座標・大きさが数値の範囲を超えるためプレビューを表示できません。";
  const struct {
    const char* name;
    const char* input;
    // Chooses the way the picture is made: with a message it is the selection's, without one the
    // chain is built and has to find the extent too large itself.
    const char16_t* failedCheck;  // none: the chain's own picture
    std::string shows;
  } cases[] = {
      {"a circle of radius 9e307, behind a failing check", "hp1 0 -10\nci 0 0 9e307\n",
       u"寸法値の文字種類を指定して下さい", "寸法値の文字種類を指定して下さい"},
      {"the same circle beside a chain", "hp1 0 -10\npt 0 0\npt 10 0\nci 0 0 9e307\n", nullptr,
       tooLarge},
      {"a line wider than any double", "hp1 0 -10\npt 0 0\npt 10 0\n-1e308 0 1e308 0\n", nullptr,
       tooLarge},
      {"a line higher than any double", "hp1 0 -10\npt 0 0\npt 10 0\n0 -1e308 0 1e308\n", nullptr,
       tooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata JG;
    JG.ParseTempText(U16(c.input));
    JG.S_Init();
    DimOptions o;
    o.TextKind = 1;
    o.PickPoints = true;
    const PreviewPicture pic =
        c.failedCheck ? SelectionPicture(JG, c.failedCheck) : BuildPreview(o, JG, u"");
    const std::string svg = PreviewSvg(pic);
    EXPECT_TRUE(WellFormed(svg));
    // A fixed size, since none can be worked out from such an extent.
    EXPECT_NE(svg.find(" width=\"640\" height=\"80\" "), std::string::npos) << svg;
    EXPECT_NE(svg.find(">" + c.shows + "</text>"), std::string::npos) << svg;
    // Nothing may be drawn beside the message, as coordinates scaled by an overflow would be no
    // numbers.
    for (const char* item : {"<path", "<line", "<circle", "<polygon"}) {
      EXPECT_EQ(svg.find(item), std::string::npos) << item;
    }
  }
}

TEST(PreviewSvgTest, RolesTellTheChainFromTheSelection) {
  TJGdata JG;
  JG.ParseTempText(U16(kCases[0].input));
  JG.S_Init();
  const std::string svg = PreviewSvg(BuildPreview(OptionsOf(kCases[0]), JG, u""));
  auto count = [&svg](std::string_view what) {
    size_t n = 0;
    for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
    return n;
  };
  // The selection, beneath, is one path per style.
  EXPECT_EQ(count("<path class=\"selection\""), 1u);
  // The path stands in for single lines, so a line of this class would mean that the selection is
  // drawn twice.
  EXPECT_EQ(count("<line class=\"selection\""), 0u);
  EXPECT_EQ(count("<line class=\"extension-line\""), 2u);
  EXPECT_EQ(count("<line class=\"dimension-line\""), 1u);
  // Two arrow lines at each end of the one span.
  EXPECT_EQ(count("<line class=\"end-mark\""), 4u);
  EXPECT_EQ(count("<circle class=\"measured-point\""), 2u);
  EXPECT_EQ(count("<text class=\"value-text\""), 1u);
  // The selection is muted; the chain has the drawing's line colour 5.
  EXPECT_NE(svg.find("class=\"selection\" d=\"M24 "), std::string::npos);
  // The two extension lines, the dimension line and the four arrow lines make 7. The selected line
  // has colour 5 as well but is drawn muted, so it does not add to them.
  EXPECT_EQ(count("stroke=\"#e000e0\""), 7u);
}

TEST(PreviewSvgTest, MessagesNoticesAndCountsKeepEveryWordAndTheirColours) {
  TJGdata JG;
  JG.ParseTempText(U16(kCases[0].input));
  JG.S_Init();
  // Caption texts in order, with their colours.
  auto captions = [](const std::string& svg) {
    std::vector<std::pair<std::string, std::string>> found;
    const std::string open = "<text class=\"caption\"";
    for (size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
      const size_t fill = svg.find("fill=\"", at) + 6;
      const size_t text = svg.find('>', at) + 1;
      found.emplace_back(svg.substr(text, svg.find("</text>", text) - text),
                         svg.substr(fill, svg.find('"', fill) - fill));
    }
    return found;
  };
  // Puts the pieces together with nothing between them, so a character lost or added where a line
  // was wrapped shows in the comparison.
  auto joined = [](const std::vector<std::pair<std::string, std::string>>& lines) {
    std::string all;
    for (const auto& line : lines) all += line.first;
    return all;
  };

  // A failing check: its message in red over the selection, no counts.
  const std::string failing = PreviewSvg(SelectionPicture(JG, u"矢印の長さを入力して下さい"));
  EXPECT_TRUE(WellFormed(failing));
  EXPECT_NE(failing.find("<path class=\"selection\""), std::string::npos);
  EXPECT_EQ(failing.find("class=\"measured-point\""), std::string::npos);
  const auto failingLines = captions(failing);
  // The message is the only caption: with a failing check there is neither a counts line nor its
  // legend.
  ASSERT_EQ(failingLines.size(), 1u);
  EXPECT_EQ(failingLines[0].first, "矢印の長さを入力して下さい");
  EXPECT_EQ(failingLines[0].second, "#c00000");

  // Too few points is a notice, not an error; a long counts line wraps and
  // keeps every character, and the legend of the counts follows it.
  TJGdata one;
  one.ParseTempText(U16(kCases[8].input));
  one.S_Init();
  PreviewPicture notice = BuildPreview(OptionsOf(kCases[8]), one, u"");
  // Ten digits each, the longest length an int32_t can have, so that the line cannot fit in 300
  // pixels. The members after the first six keep their defaults.
  notice.counts = {1234567890, 1234567890, 1234567890, 1234567890, 1234567890, 1234567890};
  const auto noticeLines = captions(PreviewSvg(notice, 300));
  ASSERT_GE(noticeLines.size(), 3u);
  for (const auto& line : noticeLines) EXPECT_NE(line.second, "#c00000") << line.first;
  std::u16string legend;
  // The legend is put together here as one text, with the separator between its entries and none
  // at the ends, the way the captions must read once joined.
  for (const std::u16string_view line : kCountsLegend) {
    if (!legend.empty()) legend += kCountsSeparator;
    legend += line;
  }
  // The notice comes first, then the counts, then the legend; the order is checked along with the
  // characters.
  EXPECT_EQ(joined(noticeLines), U8(notice.notice) + U8(CountsLine(notice.counts)) + U8(legend));
  EXPECT_NE(legend.find(u"段："), std::u16string::npos);
}

}  // namespace
