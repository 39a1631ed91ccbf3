// Overlaps of value texts with the plain layout and with overlaps avoided:
// on random chains over the whole range of settings, and on the generated
// selections of bench_run. For each it prints the chains (or cases) checked,
// how many value texts overlap something, the rows used by both layouts, and
// for the selections the processor seconds of layout and queue (the best of
// three runs each). Last the dense cluster: points 0.001 apart with a long
// full-width prefix and suffix, where every text's box spans the whole
// cluster: the overlap count alone, the listing of every overlap (plain ->
// avoided; the plain list only up to 10,000 points, as every pair of texts
// overlaps), both layouts and the preview (build and decimate for a window of
// 1200 x 800).
// Usage: bench_collisions [random chains, default 20000] [max entities, default 100000]
// Exits with 1 when a chain with overlaps avoided still has one.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "ChainCheck.h"
#include "Collisions.h"
#include "Decimate.h"
#include "DimOptions.h"
#include "Engine.h"
#include "JwwGaibu.h"
#include "Layout.h"
#include "MyFunc.h"
#include "PointStage.h"
#include "Points.h"
#include "Preview.h"
#include "Selections.h"

namespace {

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

struct Tally {
  long chains = 0, texts = 0;
  long plainChainsHit = 0, plainTextsHit = 0, clearTextsHit = 0;
  long plainRows = 0, clearRows = 0, moreRows = 0, fewerRows = 0, mostMore = 0;
};

int RandomChains(int n) {
  Tally t;
  int failures = 0;
  for (int seed = 0; seed < n; ++seed) {
    std::mt19937_64 random(static_cast<uint64_t>(seed));
    RandomChain c = MakeRandomChain(random);
    const ChainOutcome plain = RunChain(c.input, c.options);
    c.options.AvoidCollisions = true;
    const ChainOutcome clear = RunChain(c.input, c.options);
    if (!plain.queued || !clear.queued) continue;
    ++t.chains;
    t.texts += clear.texts;
    t.plainChainsHit += plain.collidingTexts > 0;
    t.plainTextsHit += plain.collidingTexts;
    t.clearTextsHit += clear.collidingTexts;
    t.plainRows += plain.rows;
    t.clearRows += clear.rows;
    t.moreRows += clear.rows > plain.rows;
    t.fewerRows += clear.rows < plain.rows;
    t.mostMore = std::max<long>(t.mostMore, clear.rows - plain.rows);
    if (clear.collisions > 0 && ++failures <= 10) {
      std::printf("seed %d: %d overlaps with overlaps avoided\n", seed, clear.collisions);
    }
  }
  std::printf(
      "random chains %ld (value texts %ld): plain layout %ld chains / %ld texts overlapping, "
      "avoided %ld texts overlapping\n",
      t.chains, t.texts, t.plainChainsHit, t.plainTextsHit, t.clearTextsHit);
  std::printf(
      "rows: plain %ld, avoided %ld in all; avoided uses more in %ld chains (at most %ld more), "
      "fewer in %ld\n",
      t.plainRows, t.clearRows, t.moreRows, t.mostMore, t.fewerRows);
  return failures == 0 ? 0 : 1;
}

// Reads input into JG and measures its points as a run does; the frame they are in.
WorkFrame MeasurePoints(const std::u16string& input, const DimOptions& options, TJGdata& JG,
                        PointList& points) {
  JG.ParseTempText(input);
  JG.S_Init();
  RunPointStage(PointStageKeyOf(options, u"", Shaping{}, false), JG, points, EngineUi{});
  return MakeWorkFrame(JG, options.Direction);
}

// Layout and queue of one generated selection, timed; then checked.
int Selection(const SelectionShape& shape, int n) {
  std::mt19937_64 random(42);
  const std::string bytes = shape.make(n, random);
  const std::u16string input = MyFunc::Utf8ToUtf16(bytes);
  DimOptions options;
  shape.options(options);
  // The best of three runs of each, taken in turn, so that neither pays
  // alone for a cold start.
  double seconds[2] = {INFINITY, INFINITY};
  for (int round = 0; round < 6; ++round) {
    const int avoid = round % 2;
    options.AvoidCollisions = avoid == 1;
    TJGdata JG;
    PointList points;
    const WorkFrame f = MeasurePoints(input, options, JG, points);
    const DrawingOptions o = PrepareOptions(options, f.S);
    const double start = CpuSeconds();
    QueueDimensionChain(o, JG, f, points, EngineUi{});
    seconds[avoid] = std::min(seconds[avoid], CpuSeconds() - start);
  }
  ChainOutcome outcome[2];
  for (int avoid = 0; avoid < 2; ++avoid) {
    options.AvoidCollisions = avoid == 1;
    outcome[avoid] = RunChain(input, options);
  }
  std::printf(
      "%-10s %8d  texts %7d  overlapping %7d -> %d  rows %4d -> %4d  layout %6.3f s -> %6.3f s\n",
      shape.name, n, outcome[1].texts, outcome[0].collidingTexts, outcome[1].collidingTexts,
      outcome[0].rows, outcome[1].rows, seconds[0], seconds[1]);
  return outcome[1].collisions == 0 ? 0 : 1;
}

// Points 0.001 apart: a 32-character full-width prefix and suffix make every
// text far wider than the whole cluster.
std::u16string DenseCluster(int n) {
  std::u16string s =
      u"hk 0\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n"
      u"hcw 2 2.5 3 3.5 4 5 6 7 8 10\r\nhch 2 2.5 3 3.5 4 5 6 7 8 10\r\n"
      u"hcd 0 0 0 0 0 0 0 0 0 0\r\ncn3\r\nhp1 0 10\r\n";
  for (int i = 0; i < n; ++i) {
    std::string line = "pt ";
    char buf[32];
    line.append(buf, std::to_chars(buf, buf + sizeof buf, 0.001 * i).ptr);
    line += " 0\r\n";
    s += MyFunc::Utf8ToUtf16(line);
  }
  return s;
}

void DenseOptions(DimOptions& o) {
  o.PickPoints = true;
  o.TextKind = 0;
  o.Prefix = u"全角の前置き文字列全角の前置き文字列全角の前置き文字列全角の前置";
  o.Suffix = u"全角の後置き文字列全角の後置き文字列全角の後置き文字列全角の後置";
}

// The best of three runs; a step that takes seconds runs once.
template <class Step>
double Best(Step step) {
  double best = INFINITY;
  for (int round = 0; round < 3 && (round == 0 || best < 1); ++round) {
    const double start = CpuSeconds();
    step();
    best = std::min(best, CpuSeconds() - start);
  }
  return best;
}

void Dense(int n) {
  const std::u16string input = DenseCluster(n);
  DimOptions options;
  DenseOptions(options);
  double layout[2] = {0, 0}, count = 0, list[2] = {-1, -1};
  int32_t counted = 0;
  size_t pairs[2] = {0, 0};
  for (int avoid = 0; avoid < 2; ++avoid) {
    options.AvoidCollisions = avoid == 1;
    TJGdata JG;
    PointList points;
    const WorkFrame f = MeasurePoints(input, options, JG, points);
    const DrawingOptions o = PrepareOptions(options, f.S);
    ChainShapes shapes;
    layout[avoid] = Best([&] {
      const TJGdata::WriterMark mark = JG.MarkWriter();
      shapes = ChainShapes{};
      QueueDimensionChain(o, JG, f, points, EngineUi{}, &shapes);
      JG.RewindWriter(mark);
    });
    if (avoid == 0) count = Best([&] { counted = CountCollidingTexts(shapes); });
    // In the plain layout every pair of texts overlaps: the list grows with
    // the square of n.
    if (avoid == 0 && n > 10000) continue;
    const double start = CpuSeconds();
    pairs[avoid] = FindCollisions(shapes).size();
    list[avoid] = CpuSeconds() - start;
  }
  options.AvoidCollisions = false;
  TJGdata JG;
  JG.ParseTempText(input);
  JG.S_Init();
  const double preview = Best([&] {
    const PreviewPicture pic = BuildPreview(options, JG, u"");
    Decimate(pic, FitView(pic, 1200, 800, 16));
  });
  auto listing = [](double seconds, size_t found) {
    if (seconds < 0) return std::string("      -");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%7.3f s (%zu pairs)", seconds, found);
    return std::string(buf);
  };
  std::printf(
      "dense %7d  overlapping %7d  count %7.3f s  list %s -> %s  layout %6.3f s -> %6.3f s  "
      "preview %6.3f s\n",
      n, counted, count, listing(list[0], pairs[0]).c_str(), listing(list[1], pairs[1]).c_str(),
      layout[0], layout[1], preview);
}

}  // namespace

int main(int argc, char** argv) {
  const int chains = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int maxEntities = argc > 2 ? std::atoi(argv[2]) : 100000;
  int status = RandomChains(chains);
  std::printf("selection  entities  (plain -> avoided)\n");
  for (const SelectionShape& shape : SelectionShapes()) {
    for (const int n : {10000, 100000}) {
      if (n <= maxEntities) status |= Selection(shape, n);
    }
  }
  for (const int n : {10000, 30000, 100000}) {
    if (n <= maxEntities) Dense(n);
  }
  return status;
}
