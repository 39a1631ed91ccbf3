// Times whole confirmed runs on generated selections of three shapes and
// 10,000 / 100,000 / 1,000,000 entities, and of the distinct shape as a
// vertical chain both ways round (see Runs): read, collect, sort and thin, layout
// and queue, save, and the whole run, with the peak memory of each case. The
// plain procedures (duplicate scan, selection sort, row search over every row)
// are timed on the same points where they finish in reasonable time, their
// queue is checked to be the same, and the ratio is printed. Beside each run
// of a case the floors (Floor.h) are timed on the same files, and the run is
// given as a multiple of them: a ratio that a busy machine moves far less
// than the seconds.
// Usage: bench_run [max entities] [max entities for the plain procedures] [runs]
//        bench_run --generate <shape 0..2> <entities> <file>  (writes one input)
//        bench_run --preview [max entities]  (times the preview instead: its
//          picture as SVG, and the window's redraw after a setting change)
//        bench_run --shaping [max entities]  (times shaping the point set: the
//          minimum span, a click that drops and one that adds, the shaped run,
//          the window's picture with the offered points)
// Each case and each floor runs in a child process of its own (bench_run
// --case ..., --floor ...), so that its peak memory is its own; a child hands
// its figures back in a file.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "Decimate.h"
#include "DimOptions.h"
#include "Engine.h"
#include "Floor.h"
#include "JwwGaibu.h"
#include "Layout.h"
#include "MyFunc.h"
#include "PeakMemory.h"
#include "PlainProcedures.h"
#include "Points.h"
#include "Preview.h"
#include "Selections.h"
#include "Shaping.h"
#include "Svg.h"

namespace {

// ---- Generated selections ------------------------------------------------------

using Shape = SelectionShape;
const std::vector<Shape>& Shapes() { return SelectionShapes(); }

// The timed runs: every shape as a chain along the drawing's x axis, and the
// distinct shape as a vertical chain both ways round, where its upright
// lines' near ends all lie within a hair of one x and chain together far past
// 1e-10. In direction 270 the steps of that chain still take time that grows
// far faster than the entities, so that run stops at 100,000.
struct BenchRun {
  size_t shape;
  double direction;
  const char* name;
  int maxEntities;
};

std::vector<BenchRun> Runs() {
  std::vector<BenchRun> runs;
  for (size_t s = 0; s < Shapes().size(); ++s) runs.push_back({s, 0, Shapes()[s].name, 1 << 30});
  runs.push_back({1, 90, "distinct v", 1 << 30});
  runs.push_back({1, 270, "dist. v270", 100000});
  return runs;
}

// ---- One case, in its own process ---------------------------------------------

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Processor time of the step (std::clock: user and system time of the
// process), which a machine shared with other work inflates far less than the
// wall clock.
template <class Step>
double Time(Step step) {
  const double start = CpuSeconds();
  step();
  return CpuSeconds() - start;
}

struct Stages {
  double read = 0, collect = 0, sort = 0, layout = 0, save = 0;
  double Points() const { return collect + sort; }
  double Engine() const { return collect + sort + layout; }
};

std::string FileBytes(const std::u16string& path) {
  std::ifstream in(MyFunc::Utf16ToUtf8(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A case's figures, written by the child as one line of numbers.
struct CaseFigures {
  int32_t points = 0, measured = 0, lines = 0;
  Stages t;
  double wholeCpu = 0, wholeWall = 0, peakMb = 0;
  int plain = 0;  // 1 when the plain procedures ran, 2 when they also saved the same file
  double plainPoints = 0, plainEngine = 0, plainRatioPoints = 0, plainRatioEngine = 0;
};

bool WriteFigures(const std::string& path, const CaseFigures& c) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return false;
  std::fprintf(
      f, "%d %d %d %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %d %.17g %.17g %.17g %.17g\n",
      c.points, c.measured, c.lines, c.t.read, c.t.collect, c.t.sort, c.t.layout, c.t.save,
      c.wholeCpu, c.wholeWall, c.peakMb, c.plain, c.plainPoints, c.plainEngine, c.plainRatioPoints,
      c.plainRatioEngine);
  return std::fclose(f) == 0;
}

bool ReadFigures(const std::string& path, CaseFigures& c) {
  std::ifstream in(path);
  return static_cast<bool>(in >> c.points >> c.measured >> c.lines >> c.t.read >> c.t.collect >>
                           c.t.sort >> c.t.layout >> c.t.save >> c.wholeCpu >> c.wholeWall >>
                           c.peakMb >> c.plain >> c.plainPoints >> c.plainEngine >>
                           c.plainRatioPoints >> c.plainRatioEngine);
}

int RunCase(const Shape& shape, double direction, const std::u16string& input,
            const std::u16string& output, bool timePlain, const std::string& figuresPath) {
  DimOptions options;
  shape.options(options);
  CaseFigures c;
  Stages& t = c.t;
  TJGdata JG;
  PointList points;
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  t.read = Time([&] {
    JG.OpenTempFile(input);
    JG.S_Init();
  });
  const WorkFrame f = MakeWorkFrame(JG, direction);
  const DrawingOptions o = PrepareOptions(options, f.S);
  t.collect = Time([&] { CollectPoints(o, JG, u"", f, points); });
  t.sort = Time([&] {
    SortPoints(points);
    KeepOnePointPerPosition(points, f.hy);
    c.measured = CountMeasured(points);
  });
  if (c.measured < 2) {
    std::fprintf(stderr, "fewer than two points measured\n");
    return 1;
  }
  // As the program saves: begun before the chain is queued, so that its lines
  // go to the file as the queue fills.
  std::optional<CommandFileSave> save;
  t.layout = Time([&] {
    save.emplace(JG, output);
    QueueDimensionChain(o, JG, f, points, EngineUi{});
  });
  bool saved = false;
  t.save = Time([&] {
    std::u16string reason;
    saved = save->Finish(reason);
  });
  if (!saved) {
    std::fprintf(stderr, "the command file was not saved\n");
    return 1;
  }
  c.wholeWall = Seconds(start);
  c.wholeCpu = CpuSeconds() - cpuStart;
  c.peakMb = static_cast<double>(PeakMemoryBytes()) / (1024 * 1024);
  c.points = points.pnn;
  c.lines = JG.t_MemN;
  if (timePlain) {
    // The plain procedures on the same selection, collecting in the same order.
    Stages p;
    PointList plainPoints;
    p.collect = Time([&] {
      ForEachSelectedPoint(o, JG, f,
                           [&](double x, double y) { plain::AddPoint(plainPoints, x, y); });
    });
    p.sort = Time([&] {
      plain::SortPoints(plainPoints);
      plain::KeepOnePointPerPosition(plainPoints, f.hy);
    });
    JG.t_MemN = 0;
    JG.t_Mem.clear();
    JG.S_Init();
    p.layout = Time([&] { plain::QueueDimensionChain(o, JG, f, plainPoints); });
    const std::u16string plainOutput = output + u".plain";
    JG.SaveTempFile(plainOutput);
    const bool same = FileBytes(output) == FileBytes(plainOutput);
    MyFunc::DeleteFileS(plainOutput);
    c.plain = same ? 2 : 1;
    c.plainPoints = p.Points();
    c.plainEngine = p.Engine();
    c.plainRatioPoints = p.Points() / t.Points();
    c.plainRatioEngine = p.Engine() / t.Engine();
  }
  if (!WriteFigures(figuresPath, c)) return 1;
  return c.plain == 1 ? 1 : 0;
}

// The floors of one case, in a process of its own like the case: reading its
// input as the floor reads, and writing the bytes the case wrote with one fwrite.
int RunFloor(const char* input, const char* written, const char* copy,
             const std::string& figuresPath) {
  FloorCount count;
  double start = CpuSeconds();
  if (!FloorRead(input, count)) return 1;
  const double in = CpuSeconds() - start;
  std::ifstream from(written, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(from)), std::istreambuf_iterator<char>());
  start = CpuSeconds();
  if (!FloorWrite(copy, bytes)) return 1;
  const double out = CpuSeconds() - start;
  std::FILE* f = std::fopen(figuresPath.c_str(), "w");
  if (f == nullptr) return 1;
  std::fprintf(f, "%.17g %.17g\n", in, out);
  return std::fclose(f) == 0 ? 0 : 1;
}

size_t ItemCount(const DisplayList& l) {
  return l.segments.size() + l.arcs.size() + l.fills.size() + l.texts.size() + l.markers.size() +
         l.dots.size();
}

// The preview of a run on the same selection, as the program makes it: the
// picture as SVG (build the display list, decimate and paint, write), and what
// the window does after a setting change (build again, decimate for a window
// of 1200 x 800 pixels; the system's painting of the result is not timed):
// with what the window keeps between changes, and as from nothing.
int RunPreviewCase(const Shape& shape, int n, const std::u16string& input,
                   const std::u16string& output) {
  DimOptions options;
  shape.options(options);
  options.TextKind = 0;
  TJGdata JG;
  const auto start = std::chrono::steady_clock::now();
  const double read = Time([&] {
    JG.OpenTempFile(input);
    JG.S_Init();
  });
  PreviewCache cache;
  PreviewPicture picture;
  std::string svg;
  const double build = Time([&] { picture = cache.Build(options, JG, u""); });
  const double paint = Time([&] { svg = PreviewSvg(picture); });
  const double save = Time([&] { MyFunc::SaveFileReplacing(output, svg); });
  const double wall = Seconds(start);
  const size_t items =
      (picture.selection ? ItemCount(picture.selection->list) : 0) + ItemCount(picture.chain);
  // The window opens on the picture...
  DecimationCache decimation;
  ViewTransform view = FitView(picture, 1200, 800, 16);
  decimation.Decimate(picture, view);
  // ...and a setting changes: another text format, the picture anew (the
  // old one let go first, as the figures before the window kept anything did).
  picture = PreviewPicture{};
  options.AppendUnit = !options.AppendUnit;
  size_t painted = 0;
  bool sameView = false;
  const double redraw = Time([&] {
    picture = cache.Build(options, JG, u"");
    const ViewTransform next = FitView(picture, 1200, 800, 16);
    sameView = next.k == view.k && next.ox == view.ox && next.oy == view.oy;
    const PaintList paint = decimation.Decimate(picture, next);
    painted = paint.selection.Items() + paint.chain.Items();
  });
  picture = PreviewPicture{};
  // The peak of the program's own work; the comparison below comes after it.
  const double peakMb = static_cast<double>(PeakMemoryBytes()) / (1024 * 1024);
  options.AppendUnit = !options.AppendUnit;
  const double anew = Time([&] {
    const PreviewPicture fresh = BuildPreview(options, JG, u"");
    Decimate(fresh, FitView(fresh, 1200, 800, 16));
  });
  std::printf(
      "%-10s %8d %9zu  %6.3f %6.3f %6.3f %6.3f  %6.3f %6.3f  %8.2f  %6.3f%s %6.3f %7zu  %6.0f\n",
      shape.name, n, items, read, build, paint, save, build + paint + save, wall,
      static_cast<double>(svg.size()) / (1024 * 1024), redraw, sameView ? " " : "*", anew, painted,
      peakMb);
  return 0;
}

// Shaping the point set on the same selection: the run without shaping, with a
// minimum span of 5 paper mm, a click that drops the middle measured point and
// one that adds an offered point (each finds its point as the program does),
// the run with both, and the window's picture with the offered points shown.
int RunShapingCase(const Shape& shape, int n, const std::u16string& input) {
  DimOptions options;
  shape.options(options);
  options.TextKind = 0;
  TJGdata JG;
  const double read = Time([&] {
    JG.OpenTempFile(input);
    JG.S_Init();
  });
  const auto run = [&](const DimOptions& o, const Shaping& shaping) {
    PointList points;
    const double t = Time([&] {
      const TJGdata::WriterMark mark = JG.MarkWriter();
      QueueChain(o, JG, u"", points, EngineUi{}, shaping);
      JG.RewindWriter(mark);
    });
    return std::make_pair(t, CountMeasured(points));
  };
  const auto [plain, measured] = run(options, {});
  DimOptions rule = options;
  rule.MinimumSpan = 5;
  const auto [ruled, ruleMeasured] = run(rule, {});

  const ShapeReport report = ReportPoints(options, JG, u"", {}, true);
  const FatedPoint* middle = nullptr;
  const FatedPoint* offered = nullptr;
  int32_t seen = 0;
  for (const FatedPoint& p : report.points) {
    if (p.fate == PointFate::Measured && seen++ == measured / 2) middle = &p;
    if (p.fate == PointFate::Offered && !offered) offered = &p;
  }
  Shaping shaping;
  bool dropped = false, added = false;
  const double drop = Time(
      [&] { dropped = middle && ShapeAt(shaping, options, JG, u"", ShapeEdit::Drop, middle->at); });
  const double add = Time(
      [&] { added = offered && ShapeAt(shaping, options, JG, u"", ShapeEdit::Add, offered->at); });
  const double shaped = run(options, shaping).first;
  size_t painted = 0;
  const double picture = Time([&] {
    const PreviewPicture pic =
        BuildPreview(options, JG, u"", shaping, PreviewShow::ChainAndOffered);
    const PaintList paint = Decimate(pic, FitView(pic, 1200, 800, 16));
    painted = paint.selection.Items() + paint.chain.Items();
  });
  const double peakMb = static_cast<double>(PeakMemoryBytes()) / (1024 * 1024);
  std::printf("%-10s %8d %8d %8d %7d  %6.3f %6.3f %6.3f %6.3f %6.3f %6.3f %6.3f %7zu  %6.0f %s\n",
              shape.name, n, measured, ruleMeasured, report.offered, read, plain, ruled, drop, add,
              shaped, picture, painted, peakMb,
              !dropped   ? "(the drop found nothing)"
              : !offered ? "(nothing offered)"
              : !added   ? "(the add found nothing)"
                         : "");
  return 0;
}

bool WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The preview (or shaping) of every shape, each case in a child process of its
// own.
int RunPreviewCases(const char* self, int maxEntities, const std::filesystem::path& dir,
                    bool shaping) {
  if (shaping) {
    std::printf(
        "Shaping the point set: processor seconds to read; to run without shaping (measured\n"
        "points), with a minimum span of 5 mm (points left); of a click that drops a point and\n"
        "one that adds an offered one (offered: how many there are); of the run with both; of\n"
        "the window's picture with the offered points shown (build and decimate for 1200 x\n"
        "800, with the items it paints); peak memory in MiB.\n");
    std::printf("%-10s %8s %8s %8s %7s  %6s %6s %6s %6s %6s %6s %6s %7s  %6s\n", "shape",
                "entities", "measured", "left", "offered", "read", "run", "min.", "drop", "add",
                "shaped", "window", "painted", "peak");
  } else {
    std::printf(
        "The preview: processor seconds to read, build the display list (engine included),\n"
        "decimate and paint the SVG, and write it; preview = build + SVG + write, wall: wall\n"
        "seconds of all; the SVG's size in MiB; redraw: processor seconds of the window's\n"
        "work after a setting change (build again, decimate for 1200 x 800) with what it keeps\n"
        "between changes (*: the fitted view moved, so the selection was decimated again),\n"
        "anew: the same from nothing; the number of items it paints; peak memory in MiB\n"
        "before anew.\n");
    std::printf("%-10s %8s %9s  %6s %6s %6s %6s  %6s %6s  %8s  %7s %6s %7s  %6s\n", "shape",
                "entities", "items", "read", "build", "svg", "write", "prev.", "wall", "svg MiB",
                "redraw", "anew", "painted", "peak");
  }
  int status = 0;
  for (size_t s = 0; s < Shapes().size(); ++s) {
    for (const int n : {10000, 100000, 1000000}) {
      if (n > maxEntities) continue;
      std::mt19937_64 random(42);
      const std::filesystem::path input = dir / "input.txt";
      if (!WriteFile(input, Shapes()[s].make(n, random))) {
        std::cerr << "cannot write " << input << "\n";
        return 1;
      }
      std::fflush(stdout);
      const std::string command =
          shaping ? "\"" + std::string(self) + "\" --shaping-case " + std::to_string(s) + " " +
                        std::to_string(n) + " \"" + input.string() + "\""
                  : "\"" + std::string(self) + "\" --preview-case " + std::to_string(s) + " " +
                        std::to_string(n) + " \"" + input.string() + "\" \"" +
                        (dir / "preview.svg").string() + "\"";
      if (std::system(command.c_str()) != 0) status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::string(argv[1]) == "--case") {
    const BenchRun run = Runs()[static_cast<size_t>(std::atoi(argv[2]))];
    return RunCase(Shapes()[run.shape], run.direction, MyFunc::Utf8ToUtf16(argv[3]),
                   MyFunc::Utf8ToUtf16(argv[4]), std::string(argv[5]) == "1", argv[6]);
  }
  if (argc == 6 && std::string(argv[1]) == "--floor") {
    return RunFloor(argv[2], argv[3], argv[4], argv[5]);
  }
  if (argc == 5 && std::string(argv[1]) == "--generate") {
    std::mt19937_64 random(42);
    const Shape& shape = Shapes()[static_cast<size_t>(std::atoi(argv[2]))];
    return WriteFile(argv[4], shape.make(std::atoi(argv[3]), random)) ? 0 : 1;
  }
  if (argc == 5 && std::string(argv[1]) == "--shaping-case") {
    const Shape& shape = Shapes()[static_cast<size_t>(std::atoi(argv[2]))];
    return RunShapingCase(shape, std::atoi(argv[3]), MyFunc::Utf8ToUtf16(argv[4]));
  }
  if (argc == 6 && std::string(argv[1]) == "--preview-case") {
    const Shape& shape = Shapes()[static_cast<size_t>(std::atoi(argv[2]))];
    return RunPreviewCase(shape, std::atoi(argv[3]), MyFunc::Utf8ToUtf16(argv[4]),
                          MyFunc::Utf8ToUtf16(argv[5]));
  }
  const bool preview = argc > 1 && std::string(argv[1]) == "--preview";
  const bool shaping = argc > 1 && std::string(argv[1]) == "--shaping";
  if (preview || shaping) {
    --argc;
    ++argv;
  }
  const int maxEntities = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int maxPlain = argc > 2 ? std::atoi(argv[2]) : 100000;
  const int runs = std::max(1, argc > 3 ? std::atoi(argv[3]) : 3);
  const auto dir = std::filesystem::temp_directory_path() /
                   ("kz47-bench-run-" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::cerr << "cannot create " << dir << "\n";
    return 1;
  }
  if (preview || shaping) {
    const int status = RunPreviewCases(argv[-1], maxEntities, dir, shaping);
    std::filesystem::remove_all(dir, ec);
    return status;
  }
  std::printf(
      "Processor seconds per stage and for the whole run (read + collect + sort and thin +\n"
      "layout and queue + save), wall seconds of the whole run, peak memory in MiB; of %d\n"
      "runs, the one with the least whole processor time. floor: least processor seconds of\n"
      "%d runs of reading the input whole, splitting it into lines and fields and converting\n"
      "every field with from_chars (in), and of writing the output's bytes with one fwrite\n"
      "(out), each run beside a run of the case; x fl: whole / (in + out). plain: processor\n"
      "seconds of the plain procedures for collect + sort (points) and with the layout\n"
      "(engine); x: how many times faster the engine's are; same: the same file saved.\n",
      runs, runs);
  std::printf(
      "%-10s %8s %8s %8s %9s  %6s %6s %6s %6s %6s  %6s %6s %6s  %6s %6s %5s  %7s %7s %7s %7s\n",
      "shape", "entities", "points", "measured", "lines", "read", "coll.", "sort", "layout", "save",
      "whole", "wall", "peak", "in", "out", "x fl", "points", "engine", "x pts", "x eng");
  const auto quoted = [](const std::filesystem::path& p) { return "\"" + p.string() + "\""; };
  const std::string self = "\"" + std::string(argv[0]) + "\"";
  const std::string figures = (dir / "figures.txt").string();
  int status = 0;
  std::vector<std::string> growth;
  const std::vector<BenchRun> benchRuns = Runs();
  for (size_t s = 0; s < benchRuns.size(); ++s) {
    const BenchRun& bench = benchRuns[s];
    double previous = 0;
    for (const int n : {10000, 100000, 1000000}) {
      if (n > maxEntities || n > bench.maxEntities) continue;
      std::mt19937_64 random(42);
      const std::filesystem::path input = dir / "input.txt";
      if (!WriteFile(input, Shapes()[bench.shape].make(n, random))) {
        std::cerr << "cannot write " << input << "\n";
        return 1;
      }
      CaseFigures best;
      double floorIn = 0, floorOut = 0;
      bool ok = true;
      for (int run = 0; run < runs && ok; ++run) {
        // The plain procedures take long: they run once, beside the first run.
        const bool plain = run == 0 && n <= maxPlain;
        const std::string caseCommand = self + " --case " + std::to_string(s) + " " +
                                        quoted(input) + " " + quoted(dir / "JWC_TEMP.TXT") + " " +
                                        (plain ? "1 " : "0 ") + quoted(figures);
        CaseFigures c;
        if (std::system(caseCommand.c_str()) != 0 || !ReadFigures(figures, c)) {
          ok = false;
          break;
        }
        if (run == 0 || c.wholeCpu < best.wholeCpu) {
          const CaseFigures first = best;
          best = c;
          if (run > 0) {
            best.plain = first.plain;
            best.plainPoints = first.plainPoints;
            best.plainEngine = first.plainEngine;
            best.plainRatioPoints = first.plainRatioPoints;
            best.plainRatioEngine = first.plainRatioEngine;
          }
        }
        const std::string floorCommand = self + " --floor " + quoted(input) + " " +
                                         quoted(dir / "JWC_TEMP.TXT") + " " +
                                         quoted(dir / "floor.txt") + " " + quoted(figures);
        double in = 0, out = 0;
        std::ifstream f;
        if (std::system(floorCommand.c_str()) == 0) f.open(figures);
        if (!(f >> in >> out)) {
          ok = false;
          break;
        }
        floorIn = run == 0 ? in : std::min(floorIn, in);
        floorOut = run == 0 ? out : std::min(floorOut, out);
      }
      if (!ok) {
        std::printf("%-10s %8d  failed\n", bench.name, n);
        status = 1;
        continue;
      }
      const Stages& t = best.t;
      std::printf(
          "%-10s %8d %8d %8d %9d  %6.3f %6.3f %6.3f %6.3f %6.3f  %6.3f %6.3f %6.0f  %6.3f %6.3f "
          "%5.1f",
          bench.name, n, best.points, best.measured, best.lines, t.read, t.collect, t.sort,
          t.layout, t.save, best.wholeCpu, best.wholeWall, best.peakMb, floorIn, floorOut,
          best.wholeCpu / (floorIn + floorOut));
      if (best.plain > 0) {
        // Ratios against the stages of the run the plain procedures ran beside.
        std::printf("  %7.2f %7.2f %6.0fx %6.0fx %s", best.plainPoints, best.plainEngine,
                    best.plainRatioPoints, best.plainRatioEngine,
                    best.plain == 2 ? "same" : "DIFFERENT");
        if (best.plain != 2) status = 1;
      }
      std::printf("\n");
      std::fflush(stdout);
      if (previous > 0) {
        char line[160];
        std::snprintf(line, sizeof line, "%-10s %8d -> %8d entities: %5.1f times the time\n",
                      bench.name, n / 10, n, best.wholeCpu / previous);
        growth.push_back(line);
      }
      previous = best.wholeCpu;
    }
  }
  std::printf("Ten times the entities (whole processor seconds):\n");
  for (const std::string& line : growth) std::printf("%s", line.c_str());
  std::filesystem::remove_all(dir, ec);
  return status;
}
