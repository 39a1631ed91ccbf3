// Times the tier points on the office plan repeated bay after bay
// (FloorPlanTiles) of 10,000 / 100,000 / 1,000,000 entities: for every side
// of the plan, each kind's collection, beside the range picks of the same
// model (near ends, points, arc centres and ends) as one plain run collects
// them, then the same kinds through one finder for a whole run (TierLines),
// and a whole run of a plain chain beside one of the exterior preset on all
// four sides. Per entity the times must stay flat as the plan grows tenfold.
// Usage: bench_tiers [max entities] [whole]; "whole" times only the whole runs
// at the largest size (for a profiler).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "DimOptions.h"
#include "Engine.h"
#include "JwwGaibu.h"
#include "Plans.h"
#include "Points.h"
#include "TierPoints.h"

namespace {

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int32_t Entities(const TJGdata& JG) {
  return JG.EntLineN + JG.EntArcN + JG.EntCircN + JG.EntTextN + JG.EntDimN;
}

// A confirmed run of the plan, saved beside a temporary program: one plain
// chain of the near ends below the block, and the exterior preset's tiers
// (openings, wall centres, grid, the overall) on all four sides.
double TimedRun(TJGdata& JG, const DimOptions& o, const std::filesystem::path& dir) {
  JG.t_Mem = LineQueue{};
  JG.t_MemN = 0;
  JG.S_Init();
  PointList points;
  const std::u16string exe = MyFunc::Utf8ToUtf16((dir / "").string());
  return Seconds([&] { RunGaibuProc(o, JG, u"", exe, points, EngineUi{}); });
}

void WholeRuns(TJGdata& JG) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kz47-bench-tiers";
  std::filesystem::create_directories(dir);
  double lowest = 1e300;
  for (int32_t i = 0; i < JG.EntLineN; ++i) {
    const TJwwEntLine& e = JG.EntLine[static_cast<size_t>(i)];
    lowest = std::min({lowest, e.y1, e.y2});
  }
  JG.IPoints[1] = {true, 0, lowest - 3000, 0};
  DimOptions plain;
  plain.TextKind = 1;
  plain.PickNearEnds = true;
  DimOptions exterior = plain;
  exterior.Tier1Kind = 4;
  exterior.Tier2Kind = 3;
  exterior.Tier3Kind = 2;
  exterior.OverallDimension = true;
  exterior.AllSides = true;
  const double one = TimedRun(JG, plain, dir);
  const double all = TimedRun(JG, exterior, dir);
  std::printf("  whole runs: plain chain %.3f s, four sides in tiers %.3f s (%.2fx)\n", one, all,
              all / one);
  std::filesystem::remove_all(dir);
}

// The same kinds through one finder for the run, side after side as a run
// asks for them: the first side pays for the walls of both orientations.
void SharedFinder(const TJGdata& JG, int32_t n) {
  TierLines lines(JG, 350, MakeWorkFrame(JG, 0));
  const TierKind kinds[] = {TierKind::Openings, TierKind::WallCentres, TierKind::Centres};
  double sums[3] = {}, total = 0;
  std::printf("  one finder:");
  for (int side = 0; side < 4; ++side) {
    WorkFrame f = MakeWorkFrame(JG, 90.0 * side);
    f.hy = -1e9;
    double t = 0;
    for (int k = 0; k < 3; ++k) {
      PointList points;
      const double s = Seconds([&] { lines.Collect(kinds[k], u"", f, points); });
      sums[k] += s;
      t += s;
    }
    total += t;
    std::printf("  side %d %.3f s", side, t);
  }
  std::printf(
      "; four sides %.3f s (openings %.3f, walls %.3f, centres %.3f), per million entities "
      "%.2f s\n",
      total, sums[0], sums[1], sums[2], total * 1e6 / n);
}

void Case(int entities, bool wholeOnly) {
  TJGdata JG;
  const double build = Seconds([&] { FloorPlanTiles(JG, entities); });
  const int32_t n = Entities(JG);
  std::printf("%9d entities (%d lines), built in %.2f s\n", n, JG.EntLineN, build);
  if (wholeOnly) {
    for (int i = 0; i < 3; ++i) WholeRuns(JG);
    return;
  }
  PointOptions picks;
  picks.PickNearEnds = picks.PickPoints = picks.PickArcCenters = picks.PickArcEnds = true;
  double sums[4] = {};
  for (int side = 0; side < 4; ++side) {
    WorkFrame f = MakeWorkFrame(JG, 90.0 * side);
    f.hy = -1e9;  // beyond the whole block on every side
    PointList points;
    const double picked = Seconds([&] { CollectSelectedPoints(picks, JG, f, points); });
    sums[0] += picked;
    std::printf("  side %d  picks %.3f s (%d)", side, picked, points.pnn);
    const TierKind kinds[] = {TierKind::Centres, TierKind::WallCentres, TierKind::Openings};
    const char* names[] = {"centres", "walls", "openings"};
    for (int k = 0; k < 3; ++k) {
      const double t = Seconds([&] { CollectTierPoints(kinds[k], u"", 350, JG, f, points); });
      sums[k + 1] += t;
      std::printf("  %s %.3f s (%d)", names[k], t, points.pnn);
    }
    std::printf("\n");
  }
  std::printf(
      "  four sides: picks %.3f s, centres %.3f s, walls %.3f s, openings %.3f s; "
      "per million entities: %.2f / %.2f / %.2f / %.2f s\n",
      sums[0], sums[1], sums[2], sums[3], sums[0] * 1e6 / n, sums[1] * 1e6 / n, sums[2] * 1e6 / n,
      sums[3] * 1e6 / n);
  SharedFinder(JG, n);
  WholeRuns(JG);
}

}  // namespace

int main(int argc, char** argv) {
  const int most = argc > 1 ? std::atoi(argv[1]) : 1000000;
  if (argc > 2 && std::string(argv[2]) == "whole") {
    Case(most, true);
    return 0;
  }
  for (int n = 10000; n <= most; n *= 10) Case(n, false);
  return 0;
}
