#include "PointStage.h"

#include <cstdint>

#include "MyFunc.h"
#include "Points.h"

namespace {

using MyFunc::SameBits;

bool SamePoints(const std::vector<PointXY>& a, const std::vector<PointXY>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameBits(a[i].x, b[i].x) || !SameBits(a[i].y, b[i].y)) return false;
  }
  return true;
}

// The options the point stage sees: key's, every other one as it is by default,
// so that nothing outside the key can reach the points.
DimOptions OptionsOf(const PointStageKey& key) {
  DimOptions o;
  o.PickNearEnds = key.pickNearEnds;
  o.PickFarEnds = key.pickFarEnds;
  o.PickPoints = key.pickPoints;
  o.PickArcCenters = key.pickArcCenters;
  o.PickArcEnds = key.pickArcEnds;
  o.MinimumSpan = key.minimumSpan;
  o.Direction = key.direction;
  return o;
}

}  // namespace

bool PointStageKey::operator==(const PointStageKey& o) const {
  return pickNearEnds == o.pickNearEnds && pickFarEnds == o.pickFarEnds &&
         pickPoints == o.pickPoints && pickArcCenters == o.pickArcCenters &&
         pickArcEnds == o.pickArcEnds && SameBits(minimumSpan, o.minimumSpan) &&
         SameBits(direction, o.direction) && firstArg == o.firstArg &&
         SamePoints(shaping.drops, o.shaping.drops) && SamePoints(shaping.adds, o.shaping.adds) &&
         listOffered == o.listOffered;
}

PointStageKey PointStageKeyOf(const DimOptions& options, const std::u16string& firstArg,
                              const Shaping& shaping, bool listOffered) {
  PointStageKey key;
  key.pickNearEnds = options.PickNearEnds;
  key.pickFarEnds = options.PickFarEnds;
  key.pickPoints = options.PickPoints;
  key.pickArcCenters = options.PickArcCenters;
  key.pickArcEnds = options.PickArcEnds;
  key.minimumSpan = options.MinimumSpan;
  key.direction = options.Direction;
  key.firstArg = firstArg;
  key.shaping = shaping;
  key.listOffered = listOffered;
  return key;
}

void RunPointStage(const PointStageKey& key, const TJGdata& JG, PointList& points,
                   const EngineUi& ui, ShapeReport* report) {
  Status(ui, u"点データの取得中です");
  const WorkFrame frame = MakeWorkFrame(JG, key.direction);
  const DimOptions prepared = PrepareOptions(OptionsOf(key), frame.S);
  CollectPoints(prepared, JG, key.firstArg, frame, points);

  Status(ui, u"取得した点データの並替え処理中です");
  SortPoints(points);
  KeepOnePointPerPosition(points, frame.hy);
  if (report != nullptr) report->listOffered = key.listOffered;
  ShapePointList(prepared, JG, key.firstArg, frame, key.shaping, points, report);
}
