// The overall dimension: where its line goes, and what it draws, checked on
// the entities drawn against the chain a two-point selection gives today.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "DimOptions.h"
#include "Engine.h"
#include "EngineRuns.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Overall.h"
#include "Points.h"
#include "TestSupport.h"

namespace {

using enginetest::ShortestText;

PointList ListOf(const std::vector<std::pair<double, double>>& ps, std::vector<int> modes = {}) {
  PointList l;
  for (size_t i = 0; i < ps.size(); ++i) {
    ++l.pnn;
    l.pnt.push_back(T1pField{ps[i].first, ps[i].second, modes.empty() ? 1 : modes[i]});
  }
  return l;
}

TEST(OverallTest, ItsLineGoesAwayFromMostPoints) {
  struct Case {
    const char* name;
    PointList points;
    double expected;  // for a chain at height 0 and a gap of 10
  };
  const Case cases[] = {
      {"all below", ListOf({{0, -5}, {10, -1}, {20, -30}}), 10},
      {"all above", ListOf({{0, 5}, {10, 1}, {20, 30}}), -10},
      {"most above", ListOf({{0, -5}, {10, 1}, {20, 30}}), -10},
      {"most below", ListOf({{0, 5}, {10, -1}, {20, -30}, {30, 0}}), 10},
      {"tie, the first above", ListOf({{0, 5}, {10, -1}, {20, -3}, {30, 2}}), -10},
      {"tie, the first below", ListOf({{0, -5}, {10, 1}, {20, 3}, {30, -2}}), 10},
      {"every point on the line", ListOf({{0, 0}, {10, 0}, {20, 0}}), -10},
      {"tie, the first on the line", ListOf({{0, 0}, {10, 1}, {20, -1}}), -10},
      {"within the tolerance counts as on the line", ListOf({{0, 1e-11}, {10, -1e-11}, {20, 0}}),
       -10},
      {"dropped points do not count", ListOf({{0, 5}, {0, -5}, {10, -1}, {10, -9}}, {0, 1, 1, 0}),
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OverallHeight(c.points, 0, 10), c.expected);
  }
  EXPECT_EQ(OverallHeight(ListOf({{0, 5}, {1, 6}, {2, 7}}), 100, 2.5), 102.5);
}

// ---- What it draws ---------------------------------------------------------

struct Pt {
  double x = 0, y = 0;
};

bool Near(double a, double b) { return std::abs(a - b) <= 1e-7 * (1 + std::abs(a)); }
bool Near(Pt a, Pt b) { return Near(a.x, b.x) && Near(a.y, b.y); }

// The entities a queue draws, as the host reads them back.
struct Drawn {
  struct Line {
    Pt a, b;
  };
  struct Text {
    Pt at, dir;
    std::u16string text;
    int32_t kind = 0;
  };
  struct Mark {
    Pt at;
    double scale = 0, angle = 0;
    int32_t code = 0;
  };
  std::vector<Line> lines;
  std::vector<Text> texts;  // plain texts and those of dimension entities
  std::vector<Line> dimensionLines;
  std::vector<Mark> marks;
  std::vector<Pt> dots;
};

// The entities of lines, from the first entity of each kind that `skip`
// already holds on.
Drawn Read(const std::vector<std::u16string>& queue, const Drawn* skip = nullptr) {
  TJGdata JG;
  std::u16string text;
  for (const std::u16string& line : queue) text += line + u"\r\n";
  JG.ParseTempText(text);
  Drawn d;
  for (int32_t i = skip ? int32_t(skip->lines.size()) : 0; i < JG.EntLineN; ++i) {
    const TJwwEntLine& e = JG.EntLine[size_t(i)];
    d.lines.push_back({{e.x1, e.y1}, {e.x2, e.y2}});
  }
  const auto text_of = [](const TJwwEntText& t) {
    return Drawn::Text{{t.x1, t.y1}, {t.x2, t.y2}, t.st, t.cn};
  };
  for (int32_t i = skip ? int32_t(skip->texts.size() - skip->dimensionLines.size()) : 0;
       i < JG.EntTextN; ++i) {
    d.texts.push_back(text_of(JG.EntText[size_t(i)]));
  }
  for (int32_t i = skip ? int32_t(skip->dimensionLines.size()) : 0; i < JG.EntDimN; ++i) {
    const TJwwEntDim& e = JG.EntDim[size_t(i)];
    d.dimensionLines.push_back({{e.lin.x1, e.lin.y1}, {e.lin.x2, e.lin.y2}});
    d.texts.push_back(text_of(e.txt));
  }
  for (int32_t i = skip ? int32_t(skip->marks.size()) : 0; i < JG.EntMarkN; ++i) {
    const TJwwEntMark& e = JG.EntMark[size_t(i)];
    d.marks.push_back({{e.px, e.py}, e.bai, e.ang, e.cod});
  }
  for (int32_t i = skip ? int32_t(skip->dots.size()) : 0; i < JG.EntPntN; ++i) {
    d.dots.push_back({JG.EntPnt[size_t(i)].px, JG.EntPnt[size_t(i)].py});
  }
  return d;
}

template <class T>
std::string Unmatched(const std::vector<T>& expected, const std::vector<T>& actual,
                      const std::function<bool(const T&, const T&)>& same, const char* what) {
  std::vector<bool> used(actual.size(), false);
  std::ostringstream out;
  for (size_t i = 0; i < expected.size(); ++i) {
    bool found = false;
    for (size_t j = 0; j < actual.size() && !found; ++j) {
      if (!used[j] && same(expected[i], actual[j])) used[j] = found = true;
    }
    if (!found) out << what << " " << i << " of the expected is not drawn\n";
  }
  for (size_t j = 0; j < actual.size(); ++j) {
    if (!used[j]) out << what << " " << j << " is drawn but not expected\n";
  }
  return out.str();
}

std::string Compare(const Drawn& expected, const Drawn& actual) {
  const std::function<bool(const Drawn::Line&, const Drawn::Line&)> line =
      [](const Drawn::Line& a, const Drawn::Line& b) { return Near(a.a, b.a) && Near(a.b, b.b); };
  return Unmatched(expected.lines, actual.lines, line, "line") +
         Unmatched(expected.dimensionLines, actual.dimensionLines, line, "dimension line") +
         Unmatched<Drawn::Text>(
             expected.texts, actual.texts,
             [](const Drawn::Text& a, const Drawn::Text& b) {
               return Near(a.at, b.at) && Near(a.dir, b.dir) && a.text == b.text &&
                      a.kind == b.kind;
             },
             "text") +
         Unmatched<Drawn::Mark>(
             expected.marks, actual.marks,
             [](const Drawn::Mark& a, const Drawn::Mark& b) {
               return Near(a.at, b.at) && Near(a.scale, b.scale) && Near(a.angle, b.angle) &&
                      a.code == b.code;
             },
             "mark") +
         Unmatched<Pt>(
             expected.dots, actual.dots, [](Pt a, Pt b) { return Near(a, b); }, "dot");
}

std::string PointLine(int number, Pt p) {
  return "hp" + std::to_string(number) + " " + ShortestText(p.x) + " " + ShortestText(p.y) + "\r\n";
}

struct Run {
  std::vector<std::u16string> queue;
  WorkFrame frame;
  PointList points;
};

Run Queue(const std::string& input, const DimOptions& o) {
  TJGdata JG;
  JG.ParseTempText(testsupport::U16(input));
  JG.S_Init();
  Run r;
  r.frame = MakeWorkFrame(JG, o.Direction);
  EXPECT_EQ(QueueChain(o, JG, u"1", r.points, EngineUi{}), ChainResult::Queued);
  r.queue.assign(JG.t_Mem.begin(), JG.t_Mem.begin() + JG.t_MemN);
  return r;
}

struct OverallCase {
  const char* name;
  std::string header;  // "hk" and "hs" lines
  Pt height;           // indicated point 1
  std::vector<Pt> points;
  std::function<void(DimOptions&)> options;
  // The directions to draw in, each with the side the overall line goes to
  // in the working frame: +1 above the chain's line, -1 below.
  std::vector<std::pair<double, int>> runs;
};

// The overall dimension is what the chain of the first and the last measured
// point draws with the height point moved the gap further out, except for
// its extension lines: each goes on from where the chain's line at that
// point ends, or is not drawn when the chain's reaches as far.
void CheckOverall(const OverallCase& c, double direction, int away) {
  std::string input = c.header + PointLine(1, c.height);
  for (size_t i = 0; i < c.points.size(); ++i) input += PointLine(int(i) + 2, c.points[i]);
  DimOptions o;
  o.TextKind = 1;
  o.Direction = direction;
  if (c.options) c.options(o);
  DimOptions on = o;
  on.OverallDimension = true;

  const Run chain = Queue(input, o);
  const Run both = Queue(input, on);
  ASSERT_GE(both.queue.size(), chain.queue.size());
  // The chain itself is drawn as without the option, and comes first.
  ASSERT_TRUE(std::equal(chain.queue.begin(), chain.queue.end(), both.queue.begin()));
  const Drawn chainDrawn = Read(chain.queue);
  const Drawn overall = Read(both.queue, &chainDrawn);

  // The chain of the first and the last measured point, its line moved the
  // gap beyond the chain's furthest value in a row (or its leader) on that
  // side, or the gap beyond the chain's line when it has none there.
  const WorkFrame& f = chain.frame;
  const double textHeight = 3 * f.S;  // text kind 1 as the model starts
  const auto across = [&](Pt p) {     // distance towards the overall's side
    double x = 0, y = 0;
    MyFunc::RotateDeg(x, y, p.x, p.y, 0, 0, -f.Jikukaku);
    return away * (y - f.hy);
  };
  double rows = 0;
  for (const Drawn::Text& t : chainDrawn.texts) {
    const double len = std::hypot(t.dir.x, t.dir.y);
    const Pt top{t.at.x - t.dir.y / len * textHeight, t.at.y + t.dir.x / len * textHeight};
    const double near = std::min(across(t.at), across(top)),
                 far = std::max(across(t.at), across(top));
    // A value on the line stands the text gap off it.
    if (near > o.TextGap * f.S + 1e-7) rows = std::max(rows, far);
  }
  const double movedHy = f.hy + away * (on.OverallGap * f.S + rows);
  Pt h, first, last;
  ToDrawing(f, f.hx, movedHy, h.x, h.y);
  const T1pField* q0 = nullptr;
  const T1pField* qm = nullptr;
  for (int32_t i = 0; i < chain.points.pnn; ++i) {
    const T1pField& p = chain.points.pnt[size_t(i)];
    if (p.mode == 0) continue;
    if (!q0) q0 = &p;
    qm = &p;
  }
  ToDrawing(f, q0->x, q0->y, first.x, first.y);
  ToDrawing(f, qm->x, qm->y, last.x, last.y);
  const Drawn pair =
      Read(Queue(c.header + PointLine(1, h) + PointLine(2, first) + PointLine(3, last), o).queue);

  // Its extension lines: those that start just off one of the two points.
  Drawn expected = pair;
  expected.lines.clear();
  const double offset = o.ExtensionOffset * f.S;
  for (const Drawn::Line& l : pair.lines) {
    const Pt* at = nullptr;
    for (const Pt* p : {&first, &last}) {
      if (Near(std::hypot(l.a.x - p->x, l.a.y - p->y), offset) &&
          std::hypot(l.b.x - p->x, l.b.y - p->y) > offset) {
        at = p;
      }
    }
    if (!at) {
      expected.lines.push_back(l);
      continue;
    }
    // The chain's extension line from the same start, if it has one.
    const Drawn::Line* own = nullptr;
    for (const Drawn::Line& k : chainDrawn.lines) {
      if (Near(k.a, l.a)) own = &k;
    }
    const auto reach = [at](Pt p) { return std::hypot(p.x - at->x, p.y - at->y); };
    if (!own) {
      expected.lines.push_back(l);
    } else if (reach(l.b) > reach(own->b) + 1e-7) {
      expected.lines.push_back({own->b, l.b});
    }
  }
  EXPECT_EQ(Compare(expected, overall), "");
}

TEST(OverallTest, DrawsTheChainOfItsEndsBeyondTheChain) {
  const auto none = [](DimOptions&) {};
  std::string scale100 = "hs";
  for (int g = 0; g < 16; ++g) scale100 += " 100";
  const std::vector<Pt> below = {{0, 0}, {30, 10}, {100, -20}, {160, 5}};
  const OverallCase cases[] = {
      {"points below, line above", "", {0, 100}, below, none, {{0, +1}, {90, +1}}},
      {"points above, line below",
       "",
       {0, -50},
       {{0, 0}, {40, 20}, {90, 5}},
       none,
       {{0, -1}, {90, +1}}},
      {"tie: away from the first point",
       "",
       {0, 0},
       {{0, 10}, {50, -10}, {100, 12}, {150, -14}},
       none,
       {{0, -1}, {90, +1}}},
      {"every point on the line: below it, its lines drawn whole",
       "",
       {0, 0},
       {{0, 0}, {50, 0}, {120, 0}},
       none,
       {{0, -1}}},
      {"every point on the line across", "", {0, 0}, {{0, 0}, {0, 50}, {0, 120}}, none, {{90, -1}}},
      // The last point lies beyond the overall line: the chain's extension
      // line there already crosses it.
      {"a point beyond the overall line",
       "",
       {0, 0},
       {{0, 10}, {50, 10}, {100, -30}},
       none,
       {{0, -1}}},
      // The last point lies between the two lines: its extension line goes
      // the other way and is drawn whole.
      {"a point between the lines", "", {0, 0}, {{0, 10}, {50, 10}, {100, -5}}, none, {{0, -1}}},
      // Some points lie within the extension offset of the chain's line.
      {"turned axis, scale 1:100",
       "hk 30\r\n" + scale100 + "\r\n",
       {0, 500},
       below,
       none,
       {{0, +1}, {90, -1}}},
      {"dimension entities, dots and a gap of 3",
       "",
       {0, 100},
       below,
       [](DimOptions& o) {
         o.AsDimensionEntity = true;
         o.NarrowMark = 1;
         o.OverallGap = 3;
       },
       {{0, +1}, {90, +1}}},
      {"point markers, a value that needs a row",
       "",
       {0, 20},
       {{0, 0}, {1, 2}, {3, 1}},
       [](DimOptions& o) {
         o.StartMark = 4;
         o.EndMark = 7;
         o.Prefix = u"全長";
       },
       {{0, +1}, {90, +1}}},
  };
  for (const OverallCase& c : cases) {
    for (const auto& [direction, away] : c.runs) {
      SCOPED_TRACE(std::string(c.name) + ", direction " + ShortestText(direction));
      CheckOverall(c, direction, away);
    }
  }
}

TEST(OverallTest, NothingMoreForTwoPointsOrWithTheOptionOff) {
  const struct {
    const char* name;
    std::vector<Pt> points;
    bool on;
  } cases[] = {
      {"two points", {{0, 0}, {100, 0}}, true},
      {"three points, two at one position", {{0, 0}, {100, 0}, {100, 5}}, true},
      {"option off", {{0, 0}, {50, 0}, {100, 0}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string input = PointLine(1, {0, 50});
    for (size_t i = 0; i < c.points.size(); ++i) input += PointLine(int(i) + 2, c.points[i]);
    DimOptions o;
    o.TextKind = 1;
    DimOptions on = o;
    on.OverallDimension = c.on;
    on.OverallGap = 7;
    EXPECT_EQ(Queue(input, on).queue, Queue(input, o).queue);
  }
}

}  // namespace
