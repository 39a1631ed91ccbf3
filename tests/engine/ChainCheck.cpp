// Random chains and the outcome of a run.
#include "ChainCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "Collisions.h"
#include "Engine.h"
#include "Layout.h"
#include "MyFunc.h"
#include "ValueText.h"

namespace {

// Makes random chains as exchange text plus options, runs them through QueueChain on a TJGdata,
// and boils the shapes and the queue down to counts a test can compare. A run reads the input with
// ParseTempText, then calls S_Init, and only then queues. ClearanceFaults judges the shapes by its
// own rectangle arithmetic, apart from FindCollisions, so the two can be held against each other.
// RunningValuesOf queues a chain twice, once for its points and once for the texts told to a
// painter, and works out the expected texts itself.
void Num(std::u16string& s, double v) { AppendField(s, v); }

// Distinct leader lengths: rows are taken from the first outwards, and a row
// above the line has the length of the same row below.
int32_t RowsOf(const ChainShapes& shapes) {
  std::vector<double> lengths;
  for (const ChainLine& l : shapes.lines) {
    if (l.kind == ChainLineKind::Leader)
      lengths.push_back(std::hypot(l.b.x - l.a.x, l.b.y - l.a.y));
  }
  std::sort(lengths.begin(), lengths.end());
  int32_t rows = 0;
  for (size_t i = 0; i < lengths.size(); ++i) {
    // Sorting has put equal lengths side by side, so a new row starts where the step from the
    // previous length exceeds a relative tolerance, which absorbs rounding noise. Lengths 700, 700
    // and 1400 give 2 rows; no leaders give 0.
    if (i == 0 || lengths[i] - lengths[i - 1] > 1e-9 * (1 + lengths[i])) ++rows;
  }
  return rows;
}

// A rectangle: its centre, the unit vector of its first side, and its half
// sides along that vector and across it.
struct Rect {
  ShapePoint c;
  // Must stay a unit vector: Project multiplies the half sides by it as if they were lengths along
  // it.
  ShapePoint ax{1, 0};
  double along = 0, across = 0;
};

// low and high are distances from the start point along dir, half the reach to either side. From
// -7.5 to 0 gives a centre 3.75 behind the start and a half side of 3.75. A dir of zero length
// falls back to the x axis instead of dividing by zero.
Rect RectOf(ShapePoint from, ShapePoint dir, double low, double high, double half) {
  const double len = std::hypot(dir.x, dir.y);
  const ShapePoint u = len > 0 ? ShapePoint{dir.x / len, dir.y / len} : ShapePoint{1, 0};
  const double mid = (low + high) / 2;
  return {{from.x + mid * u.x, from.y + mid * u.y}, u, (high - low) / 2, half};
}

// Returns half the rectangle's extent on axis and hands its middle back through centre. The
// absolute values let both half sides add to the extent whichever way the rectangle is turned.
// axis must be a unit vector for the result to be a length.
double Project(const Rect& r, ShapePoint axis, double& centre) {
  centre = r.c.x * axis.x + r.c.y * axis.y;
  const double a = r.ax.x * axis.x + r.ax.y * axis.y;
  const double b = -r.ax.y * axis.x + r.ax.x * axis.y;
  return r.along * std::abs(a) + r.across * std::abs(b);
}

// Deeper than tol on every side's axis of both.
bool Overlap(const Rect& p, const Rect& q, double tol) {
  // Two rectangles are apart exactly when some side direction of either one separates them.
  // Opposite sides are parallel, so two directions from each are enough.
  for (const Rect* r : {&p, &q}) {
    for (const ShapePoint axis : {r->ax, ShapePoint{-r->ax.y, r->ax.x}}) {
      double cp = 0, cq = 0;
      const double hp = Project(p, axis, cp), hq = Project(q, axis, cq);
      // The shared length is the lower of the two upper ends minus the higher of the two lower
      // ends: 0..10 and 8..20 share 10 - 8 = 2. Rectangles that only touch share 0 and do not
      // count.
      if (!(std::min(cp + hp, cq + hq) - std::max(cp - hp, cq - hq) > tol)) return false;
    }
  }
  return true;
}

}  // namespace

int32_t ClearanceFaults(const ChainShapes& shapes, double gap) {
  const double tol = kTouchTolerance * std::abs(shapes.unit);
  std::vector<Rect> texts, rooms;
  for (const TextBox& t : shapes.texts) {
    // RectOf centres the box on the base line, so it is then moved up by half its height to stand
    // on it. A text 60 wide and 10 high at the origin gets its centre at (30, 5) and covers
    // heights 0 to 10.
    Rect r = RectOf(t.base, t.dir, 0, t.width, t.height / 2);
    const ShapePoint up{-r.ax.y, r.ax.x};
    r.c = {r.c.x + up.x * t.height / 2, r.c.y + up.y * t.height / 2};
    texts.push_back(r);
  }
  // The marks' rooms, as the table of their sizes gives them.
  const double h = kMarkerHalfWidth, d = std::sqrt(2.0) * kMarkerHalfWidth;
  for (const ChainMarker& m : shapes.markers) {
    const ShapePoint dir{std::cos(m.angleDeg * std::acos(-1.0) / 180),
                         std::sin(m.angleDeg * std::acos(-1.0) / 180)};
    const int32_t c = m.code;
    if (c == 0) {
      rooms.push_back(RectOf(m.at, {1, 0}, 0, 0, 0));
    } else if (c == 1 || c == 6 || c == 9 || c == 11) {
      // These marks take room on one side of their point only, backwards against their angle; the
      // other kinds below are centred on it.
      rooms.push_back(RectOf(m.at, dir, -7.5 * m.unit, 0, h * m.unit));
    } else if (c == 8 || c == 10) {
      // d is half the diagonal of a square whose half side is h, so this room is larger than the
      // general one by the square root of 2.
      rooms.push_back(RectOf(m.at, dir, -d * m.unit, d * m.unit, d * m.unit));
    } else {
      rooms.push_back(RectOf(m.at, dir, -h * m.unit, h * m.unit, h * m.unit));
    }
  }
  // Barbs carry no mark of which arrow they belong to, so a pair is recognised as two neighbouring
  // lines with exactly the same start. This relies on both being listed one after the other from
  // one tip. Writing the bound as i + 1 keeps an empty list from wrapping below zero.
  for (size_t i = 0; i + 1 < shapes.lines.size(); ++i) {
    const ChainLine& p = shapes.lines[i];
    const ChainLine& q = shapes.lines[i + 1];
    if (p.kind != ChainLineKind::Barb || q.kind != ChainLineKind::Barb || p.a.x != q.a.x ||
        p.a.y != q.a.y) {
      continue;
    }
    // The room runs from the tip to the middle between the barbs' far ends, as wide as those ends
    // are apart. Tip (0, 0) with ends (3, 1) and (3, -1) gives mid (3, 0) and half 1.
    const ShapePoint mid{(p.b.x + q.b.x) / 2 - p.a.x, (p.b.y + q.b.y) / 2 - p.a.y};
    const double half = std::hypot(p.b.x - q.b.x, p.b.y - q.b.y) / 2;
    rooms.push_back(RectOf(p.a, mid, 0, std::hypot(mid.x, mid.y), half));
    // Steps over the second barb as well. Otherwise, with two arrows on one tip, the last barb of
    // one would pair with the first of the other.
    ++i;
  }
  // Works on a copy, so the stored text keeps its true size for later pairs. Only one rectangle of
  // a pair is widened; widening both would demand twice the gap.
  const auto widened = [gap](Rect r) {
    r.along += gap;
    r.across += gap;
    return r;
  };
  int32_t faults = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    const Rect wide = widened(texts[i]);
    for (const Rect& room : rooms) faults += Overlap(wide, room, tol);
    // Starting at i + 1 counts a pair of texts once. A text that is too near three rooms adds
    // three faults, since pairs are counted and not texts.
    for (size_t j = i + 1; j < texts.size(); ++j) faults += Overlap(wide, texts[j], tol);
  }
  return faults;
}

// The order of the draws is part of the result: adding, removing or moving one changes the chains
// that existing seeds give. The standard distributions may also differ between library
// implementations, so a seed names the same chain only within one of them.
RandomChain MakeRandomChain(std::mt19937_64& random) {
  auto uniform = [&](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(random);
  };
  auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
  auto chance = [&](double p) { return uniform(0, 1) < p; };

  RandomChain c;
  DimOptions& o = c.options;
  // 40% of chains lie at 0 degrees, 30% at 90, 180 or 270, and 30% at any angle.
  const double axis = chance(0.4) ? 0 : chance(0.5) ? 90.0 * pick(1, 3) : uniform(0, 360);
  const double scales[] = {1, 20, 50, 100, 200};
  const double S = scales[pick(0, 4)];
  std::u16string& in = c.input;
  in = u"hk";
  Num(in, axis);
  in += u"\nhs";
  // All the scale fields get the same S, which the coordinates below are multiplied by.
  for (int g = 0; g < 16; ++g) Num(in, S);
  // Index 0 stays unused so that the text kinds 1 to 10 index directly. Only w is read again, for
  // the spacings.
  double w[11] = {}, h[11] = {}, d[11] = {};
  for (const char16_t* key : {u"hcw", u"hch", u"hcd"}) {
    in += u"\n";
    in += key;
    for (int k = 1; k <= 10; ++k) {
      // The key's third letter picks the array that keeps the value.
      double& v = key[2] == u'w' ? w[k] : key[2] == u'h' ? h[k] : d[k];
      v = key[2] == u'd' ? (chance(0.4) ? 0 : uniform(0, 1.5)) : uniform(1, 8);
      Num(in, v);
    }
  }
  in += u"\ncn3\n";
  o.TextKind = pick(0, 10);
  // Kind 0 takes its character width from kind 3, the number just written in the cn line.
  const int kind = o.TextKind == 0 ? 3 : o.TextKind;

  // Points in the working frame: spacings from a thirtieth of a character to
  // twenty of them, in runs of one spacing now and then (a module grid).
  const double hy = uniform(-50, 50) * S;
  const double hx = uniform(-50, 50) * S;
  std::vector<double> xs = {uniform(-100, 100) * S};
  const int points = pick(2, 30);
  double spacing = 0;
  for (int i = 1; i < points; ++i) {
    // A uniform exponent gives narrow and wide spacings an equal share. With a width of 3 and S =
    // 100 they run from about 9.5 to 5986. The first step must draw, as spacing is still 0.
    if (i == 1 || !chance(0.4)) spacing = w[kind] * std::pow(10.0, uniform(-1.5, 1.3)) * S;
    xs.push_back(xs.back() + spacing);
  }
  auto turn = [&](double x, double y, double& ox, double& oy) {
    MyFunc::RotateDeg(ox, oy, x, y, 0, 0, axis);
  };
  double px = 0, py = 0;
  turn(hx, hy, px, py);
  in += u"hp1";
  Num(in, px);
  Num(in, py);
  const double side = chance(0.5) ? 1 : -1;  // where most points lie
  for (const double x : xs) {
    double y = hy;
    // One point in ten stays exactly at the height point's level; of the others, four in five lie
    // on the chosen side.
    if (!chance(0.1)) y = hy + (chance(0.8) ? side : -side) * uniform(0.5, 40) * S;
    turn(x, y, px, py);
    in += u"\npt";
    Num(in, px);
    Num(in, py);
  }

  o.StartMark = chance(0.4) ? 0 : pick(0, 11);
  o.EndMark = chance(0.6) ? o.StartMark : pick(0, 11);
  o.MarkerScale = uniform(0.3, 3);
  o.ArrowLength = uniform(1, 6);
  o.ArrowAngle = chance(0.9) ? uniform(5, 60) : uniform(60, 175);
  const char16_t* prefixes[] = {u"", u"", u"", u"W=", u"L=", u"約", u"(", u"全角の前置き"};
  const char16_t* suffixes[] = {u"", u"", u"", u")", u"以上", u" 程度"};
  o.Prefix = prefixes[pick(0, 7)];
  o.Suffix = suffixes[pick(0, 5)];
  o.Precision = pick(0, 3);
  o.Rounding = pick(0, 2);
  o.ShowTrailingZeros = pick(0, 1);
  o.ValueUnit = chance(0.3) ? 1 : 0;
  o.ThousandsComma = chance(0.3);
  o.AppendUnit = chance(0.2);
  o.FullWidth = chance(0.3);
  o.AsDimensionEntity = chance(0.2);
  // One chain in ten gets a gap of zero or less; RunChain raises it to 0 before checking
  // clearance.
  o.TextGap = chance(0.1) ? uniform(-1, 0) : uniform(0, 2);
  o.ExtensionOffset = uniform(0, 4);
  o.ExtensionOvershoot = uniform(0, 6);
  o.NarrowMark = pick(0, 1);
  o.PickPoints = true;
  return c;
}

ChainOutcome RunChain(const std::u16string& input, const DimOptions& options,
                      const std::u16string& firstArg) {
  TJGdata JG;
  JG.ParseTempText(input);
  JG.S_Init();
  return RunChain(JG, options, firstArg);
}

// Fills the counts even when nothing was queued, so look at queued first. Lines already in the
// queue would turn up in out.lines as well.
ChainOutcome RunChain(TJGdata& JG, const DimOptions& options, const std::u16string& firstArg) {
  ChainOutcome out;
  PointList points;
  ChainShapes shapes;
  out.queued = QueueChain(options, JG, firstArg, points, EngineUi{}, {}, nullptr, &shapes) ==
               ChainResult::Queued;
  const std::vector<Collision> found = FindCollisions(shapes);
  out.texts = static_cast<int32_t>(shapes.texts.size());
  out.collisions = static_cast<int32_t>(found.size());
  // Counted both from the list of collisions and without it, and kept apart so that a test can
  // compare the two ways.
  out.collidingTexts = CountCollidingTexts(shapes, found);
  out.countedTexts = CountCollidingTexts(shapes);
  out.rows = RowsOf(shapes);
  // The check compares every pair, about two million for 2000 texts. Beyond that it is left out
  // and clearanceFaults stays 0, which then means unchecked.
  if (shapes.texts.size() <= 2000)
    out.clearanceFaults = ClearanceFaults(shapes, std::max(options.TextGap, 0.0) * shapes.unit);
  // Only the first t_MemN entries of t_Mem are taken as the queue.
  out.lines.assign(JG.t_Mem.begin(), JG.t_Mem.begin() + JG.t_MemN);
  return out;
}

// The list is built on the first call and lives until the program ends, so the reference may be
// kept. An entry sets only the options it names; the rest stay as the caller had them.
const std::vector<ValueFormat>& ValueFormats() {
  // clang-format off
  static const std::vector<ValueFormat> formats = {
      {"precision 0, half up", [](DimOptions& o) { o.Precision = 0; }},
      {"precision 1, truncated", [](DimOptions& o) { o.Precision = 1; o.Rounding = 0; }},
      {"precision 2, rounded up", [](DimOptions& o) { o.Precision = 2; o.Rounding = 1; }},
      {"precision 3 with zeros", [](DimOptions& o) { o.Precision = 3; o.ShowTrailingZeros = 1; }},
      {"precision 4, truncated, zeros", [](DimOptions& o) { o.Precision = 4; o.Rounding = 0; o.ShowTrailingZeros = 1; }},
      {"precision 5, rounded up, zeros", [](DimOptions& o) { o.Precision = 5; o.Rounding = 1; o.ShowTrailingZeros = 1; }},
      {"precision 6", [](DimOptions& o) { o.Precision = 6; }},
      {"precision 7, truncated", [](DimOptions& o) { o.Precision = 7; o.Rounding = 0; }},
      {"precision 8 with zeros", [](DimOptions& o) { o.Precision = 8; o.ShowTrailingZeros = 1; }},
      {"metres, precision 3, zeros", [](DimOptions& o) { o.ValueUnit = 1; o.ShowTrailingZeros = 1; }},
      {"metres, precision 1, rounded up, unit", [](DimOptions& o) { o.ValueUnit = 1; o.Precision = 1; o.Rounding = 1; o.AppendUnit = true; }},
      {"commas, precision 0", [](DimOptions& o) { o.ThousandsComma = true; o.Precision = 0; }},
      {"commas, precision 2, zeros, full width", [](DimOptions& o) { o.ThousandsComma = true; o.Precision = 2; o.ShowTrailingZeros = 1; o.FullWidth = true; }},
      {"full width, unit mm", [](DimOptions& o) { o.FullWidth = true; o.AppendUnit = true; }},
      {"prefix and suffix", [](DimOptions& o) { o.Prefix = u"L="; o.Suffix = u"以上"; }},
      {"everything at once", [](DimOptions& o) { o.Prefix = u"約"; o.Suffix = u")"; o.Precision = 4; o.Rounding = 0; o.ShowTrailingZeros = 1; o.ValueUnit = 1; o.ThousandsComma = true; o.FullWidth = true; o.AppendUnit = true; }},
  };
  // clang-format on
  return formats;
}

namespace {

// Keeps the values a painter is told, and nothing else.
class ValuePainter final : public ChainPainter {
 public:
  std::vector<std::u16string> values;
  void Begin(const ChainPen&, bool, size_t) override {}
  void Line(ChainLineKind, ShapePoint, ShapePoint) override {}
  void Text(const ChainText& t) override { values.emplace_back(t.text); }
  // A value that comes with a dimension joins the same list as a plain text, so the order of the
  // calls is kept across both.
  void Dimension(ShapePoint, ShapePoint, const ChainText& t) override {
    values.emplace_back(t.text);
  }
  void Mark(const ChainMarker&, bool) override {}
  void Circle(ShapePoint, double) override {}
};

}  // namespace

// Takes the options by value, since it forces the running form on them. If the first queueing
// fails, both lists come back empty and queued is false.
RunningValues RunningValuesOf(const std::u16string& input, DimOptions o,
                              const std::u16string& firstArg) {
  o.DimensionForm = 1;
  RunningValues out;
  TJGdata JG;
  JG.ParseTempText(input);
  JG.S_Init();
  PointList points;
  if (QueueChain(o, JG, firstArg, points, EngineUi{}, {}) != ChainResult::Queued) return out;
  // The first model's queue has been written by now, so the second pass reads the input into a
  // fresh one.
  TJGdata again;
  again.ParseTempText(input);
  again.S_Init();
  ValuePainter painter;
  out.queued =
      QueueChainOfPoints(o, again, points, EngineUi{}, nullptr, &painter) == ChainResult::Queued;
  out.drawn = std::move(painter.values);
  // The base is the first measured point; the values are written as they
  // come, base first.
  const T1pField* base = nullptr;
  for (int32_t i = 0; i < points.pnn; ++i) {
    const T1pField& p = points.pnt[static_cast<size_t>(i)];
    // Points with mode 0 are not measured, so they can neither be the base nor give a value.
    if (p.mode == 0) continue;
    if (base == nullptr) base = &p;
    // Only x counts: the difference in y between a point and the base plays no part.
    const double d = std::abs(p.x - base->x);
    // Formatted without affixes, trailing zeros, commas or unit, so that a distance reading as
    // nothing is exactly "0" and can be compared. Precision, rounding and mm or m stay, because
    // they decide whether it does.
    const std::u16string bare =
        DimValueText(u"", u"", d, o.Precision, o.Rounding, 0, o.ValueUnit, false, false, false);
    // The base is told by its address and not by its distance: a later point at the same x also
    // has distance 0, but is dropped by its "0" whatever RunningZeroAtBase says.
    if (&p == base ? !o.RunningZeroAtBase : bare == u"0") continue;
    // A prefix or suffix of nothing but blanks is left out.
    const std::u16string prefix = MyFunc::IsBlank(o.Prefix) ? u"" : o.Prefix;
    const std::u16string suffix = MyFunc::IsBlank(o.Suffix) ? u"" : o.Suffix;
    out.expected.push_back(DimValueText(prefix, suffix, d, o.Precision, o.Rounding,
                                        o.ShowTrailingZeros, o.ValueUnit, o.ThousandsComma,
                                        o.AppendUnit, o.FullWidth));
  }
  return out;
}

void AppendField(std::u16string& s, double v) {
  // The shortest form of a double takes at most 24 characters, so 32 always suffice and the error
  // code needs no check.
  char buf[32];
  const char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  s += u' ';
  // to_chars writes no terminating zero, so the end pointer bounds the loop. Its output is plain
  // ASCII and widens one character at a time.
  for (const char* c = buf; c != end; ++c) s += static_cast<char16_t>(*c);
}
