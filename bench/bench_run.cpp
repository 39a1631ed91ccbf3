// Times whole confirmed runs on generated selections of three shapes and
// 10,000 / 100,000 / 1,000,000 entities: read, collect, sort and thin, layout
// and queue, save, and the whole run, with the peak memory of each case. The
// plain procedures (duplicate scan, selection sort, row search over every row)
// are timed on the same points where they finish in reasonable time, their
// queue is checked to be the same, and the ratio is printed.
// Usage: bench_run [max entities] [max entities for the plain procedures]
//        bench_run --generate <shape 0..2> <entities> <file>  (writes one input)
//        bench_run --preview [max entities]  (times the preview instead: its
//          picture as SVG, and the window's redraw after a setting change)
// Each case runs in a child process of its own (bench_run --case ...), so that
// its peak memory is its own.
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
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "Decimate.h"
#include "DimOptions.h"
#include "Engine.h"
#include "JwwGaibu.h"
#include "Layout.h"
#include "MyFunc.h"
#include "PeakMemory.h"
#include "PlainProcedures.h"
#include "Points.h"
#include "Preview.h"
#include "Selections.h"
#include "Svg.h"

namespace {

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

std::vector<std::u16string> QueuedLines(const TJGdata& JG) {
  return {JG.t_Mem.begin(), JG.t_Mem.begin() + JG.t_MemN};
}

int RunCase(const SelectionShape& shape, int n, const std::u16string& input,
            const std::u16string& output, bool timePlain) {
  DimOptions options;
  shape.options(options);
  Stages t;
  TJGdata JG;
  PointList points;
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  t.read = Time([&] {
    JG.OpenTempFile(input);
    JG.S_Init();
  });
  const WorkFrame f = MakeWorkFrame(JG);
  const DimOptions o = PrepareOptions(options, f.S);
  t.collect = Time([&] { CollectPoints(o, JG, u"", f, points); });
  int32_t measured = 0;
  t.sort = Time([&] {
    SortPoints(points);
    KeepOnePointPerPosition(points, f.hy);
    measured = CountMeasured(points);
  });
  if (measured < 2) {
    std::fprintf(stderr, "fewer than two points measured\n");
    return 1;
  }
  t.layout = Time([&] { QueueDimensionChain(o, JG, f, points, EngineUi{}); });
  t.save = Time([&] { JG.SaveTempFile(output); });
  const double whole = Seconds(start);
  const double wholeCpu = CpuSeconds() - cpuStart;
  const double peakMb = static_cast<double>(PeakMemoryBytes()) / (1024 * 1024);

  std::printf("%-10s %8d %8d %8d %9d  %6.3f %6.3f %6.3f %6.3f %6.3f  %6.3f %6.3f %6.0f", shape.name,
              n, points.pnn, measured, JG.t_MemN, t.read, t.collect, t.sort, t.layout, t.save,
              wholeCpu, whole, peakMb);
  if (!timePlain) {
    std::printf("\n");
    return 0;
  }
  // The plain procedures on the same selection, collecting in the same order.
  Stages p;
  PointList plainPoints;
  p.collect = Time([&] {
    ForEachSelectedPoint(o, JG, f, [&](double x, double y) { plain::AddPoint(plainPoints, x, y); });
  });
  p.sort = Time([&] {
    plain::SortPoints(plainPoints);
    plain::KeepOnePointPerPosition(plainPoints, f.hy);
  });
  const std::vector<std::u16string> fastLines = QueuedLines(JG);
  JG.t_MemN = 0;
  JG.t_Mem.clear();
  JG.S_Init();
  p.layout = Time([&] { plain::QueueDimensionChain(o, JG, f, plainPoints); });
  const bool same = QueuedLines(JG) == fastLines;
  std::printf("  %7.2f %7.2f %6.0fx %6.0fx %s\n", p.Points(), p.Engine(), p.Points() / t.Points(),
              p.Engine() / t.Engine(), same ? "same" : "DIFFERENT");
  return same ? 0 : 1;
}

// The preview of a run on the same selection, as the program makes it: the
// picture as SVG (build the display list, decimate and paint, write), and what
// the window does after a setting change (build again, decimate for a window
// of 1200 x 800 pixels; the system's painting of the result is not timed).
int RunPreviewCase(const SelectionShape& shape, int n, const std::u16string& input,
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
  PreviewPicture picture;
  std::string svg;
  const double build = Time([&] { picture = BuildPreview(options, JG, u""); });
  const double paint = Time([&] { svg = PreviewSvg(picture); });
  const double save = Time([&] { MyFunc::SaveFileReplacing(output, svg); });
  const double wall = Seconds(start);
  const size_t items = picture.list.segments.size() + picture.list.arcs.size() +
                       picture.list.fills.size() + picture.list.texts.size() +
                       picture.list.markers.size() + picture.list.dots.size();
  picture = PreviewPicture{};
  // A setting change in the window: another text format, the picture anew.
  options.AppendUnit = !options.AppendUnit;
  size_t painted = 0;
  const double redraw = Time([&] {
    picture = BuildPreview(options, JG, u"");
    const PaintList paint = Decimate(picture.list, FitView(picture.list, 1200, 800, 16));
    painted = paint.selection.Items() + paint.chain.Items();
  });
  const double peakMb = static_cast<double>(PeakMemoryBytes()) / (1024 * 1024);
  std::printf("%-10s %8d %9zu  %6.3f %6.3f %6.3f %6.3f  %6.3f %6.3f  %8.2f  %6.3f %7zu  %6.0f\n",
              shape.name, n, items, read, build, paint, save, build + paint + save, wall,
              static_cast<double>(svg.size()) / (1024 * 1024), redraw, painted, peakMb);
  return 0;
}

bool WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::string(argv[1]) == "--case") {
    const SelectionShape& shape = SelectionShapes()[static_cast<size_t>(std::atoi(argv[2]))];
    return RunCase(shape, std::atoi(argv[3]), MyFunc::Utf8ToUtf16(argv[4]),
                   MyFunc::Utf8ToUtf16(argv[5]), std::string(argv[6]) == "1");
  }
  if (argc == 5 && std::string(argv[1]) == "--generate") {
    std::mt19937_64 random(42);
    const SelectionShape& shape = SelectionShapes()[static_cast<size_t>(std::atoi(argv[2]))];
    return WriteFile(argv[4], shape.make(std::atoi(argv[3]), random)) ? 0 : 1;
  }
  if (argc == 6 && std::string(argv[1]) == "--preview-case") {
    const SelectionShape& shape = SelectionShapes()[static_cast<size_t>(std::atoi(argv[2]))];
    return RunPreviewCase(shape, std::atoi(argv[3]), MyFunc::Utf8ToUtf16(argv[4]),
                          MyFunc::Utf8ToUtf16(argv[5]));
  }
  const bool preview = argc > 1 && std::string(argv[1]) == "--preview";
  if (preview) {
    --argc;
    ++argv;
  }
  const int maxEntities = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int maxPlain = argc > 2 ? std::atoi(argv[2]) : 100000;
  const auto dir = std::filesystem::temp_directory_path() /
                   ("kz47-bench-run-" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::cerr << "cannot create " << dir << "\n";
    return 1;
  }
  if (preview) {
    std::printf(
        "The preview: processor seconds to read, build the display list (engine included),\n"
        "decimate and paint the SVG, and write it; preview = build + SVG + write, wall: wall\n"
        "seconds of all; the SVG's size in MiB; redraw: processor seconds of the window's\n"
        "work after a setting change (build again, decimate for 1200 x 800), with the number\n"
        "of items it paints; peak memory in MiB.\n");
    std::printf("%-10s %8s %9s  %6s %6s %6s %6s  %6s %6s  %8s  %6s %7s  %6s\n", "shape", "entities",
                "items", "read", "build", "svg", "write", "prev.", "wall", "svg MiB", "redraw",
                "painted", "peak");
  } else {
    std::printf(
        "Processor seconds per stage and for the whole run (read + collect + sort and thin +\n"
        "layout and queue + save), wall seconds of the whole run, peak memory in MiB. plain:\n"
        "processor seconds of the plain procedures for collect + sort (points) and with the\n"
        "layout (engine); x: how many times faster the engine's are; same: identical queue.\n");
    std::printf("%-10s %8s %8s %8s %9s  %6s %6s %6s %6s %6s  %6s %6s %6s  %7s %7s %7s %7s\n",
                "shape", "entities", "points", "measured", "lines", "read", "coll.", "sort",
                "layout", "save", "whole", "wall", "peak", "points", "engine", "x pts", "x eng");
  }
  int status = 0;
  for (size_t s = 0; s < SelectionShapes().size(); ++s) {
    for (const int n : {10000, 100000, 1000000}) {
      if (n > maxEntities) continue;
      std::mt19937_64 random(42);
      const std::filesystem::path input = dir / "input.txt";
      if (!WriteFile(input, SelectionShapes()[s].make(n, random))) {
        std::cerr << "cannot write " << input << "\n";
        return 1;
      }
      std::fflush(stdout);
      const std::string command =
          preview ? "\"" + std::string(argv[-1]) + "\" --preview-case " + std::to_string(s) + " " +
                        std::to_string(n) + " \"" + input.string() + "\" \"" +
                        (dir / "preview.svg").string() + "\""
                  : "\"" + std::string(argv[0]) + "\" --case " + std::to_string(s) + " " +
                        std::to_string(n) + " \"" + input.string() + "\" \"" +
                        (dir / "JWC_TEMP.TXT").string() + "\" " + (n <= maxPlain ? "1" : "0");
      if (std::system(command.c_str()) != 0) status = 1;
    }
  }
  std::filesystem::remove_all(dir, ec);
  return status;
}
