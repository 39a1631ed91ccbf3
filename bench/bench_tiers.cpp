// Times the tier points on the office plan repeated bay after bay
// (FloorPlanTiles) of 10,000 / 100,000 / 1,000,000 entities: for every side
// of the plan, each kind's collection, beside the range picks of the same
// model (near ends, points, arc centres and ends) as one plain run collects
// them. Per entity the times must stay flat as the plan grows tenfold.
// Usage: bench_tiers [max entities]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "DimOptions.h"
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

void Case(int entities) {
  TJGdata JG;
  const double build = Seconds([&] { FloorPlanTiles(JG, entities); });
  const int32_t n = Entities(JG);
  std::printf("%9d entities (%d lines), built in %.2f s\n", n, JG.EntLineN, build);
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
}

}  // namespace

int main(int argc, char** argv) {
  const int most = argc > 1 ? std::atoi(argv[1]) : 1000000;
  for (int n = 10000; n <= most; n *= 10) Case(n);
  return 0;
}
