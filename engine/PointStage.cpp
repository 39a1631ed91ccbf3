/*
 * Turns a key and the drawing into the finished point list. PointStageKeyOf cuts a run's settings
 * down to a key, key equality tells whether an earlier result still fits, and RunPointStage takes
 * its settings from the key alone.
 */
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
  // Casting to a reference assigns the base part in place; a cast to a plain PointOptions would
  // fill a temporary and leave o at its defaults.
  static_cast<PointOptions&>(o) = key.points;
  return o;
}

}  // namespace

bool PointStageKey::operator==(const PointStageKey& o) const {
  // Presence is compared before the values, so o.height is read only when both keys hold one.
  return points == o.points && firstArg == o.firstArg &&
         SamePoints(shaping.drops, o.shaping.drops) && SamePoints(shaping.adds, o.shaping.adds) &&
         listOffered == o.listOffered && height.has_value() == o.height.has_value() &&
         (!height || (SameBits(height->x, o.height->x) && SameBits(height->y, o.height->y)));
}

PointStageKey PointStageKeyOf(const DimOptions& options, const std::u16string& firstArg,
                              const Shaping& shaping, bool listOffered) {
  return PointStageKey{options, firstArg, shaping, listOffered, std::nullopt};
}

void RunPointStage(const PointStageKey& key, const TJGdata& JG, PointList& points,
                   const EngineUi& ui, ShapeReport* report) {
  Status(ui, u"点データの取得中です");
  WorkFrame frame = MakeWorkFrame(JG, key.points.Direction);
  if (key.height) ToWorkFrame(frame, key.height->x, key.height->y, frame.hx, frame.hy);
  const DrawingOptions prepared = PrepareOptions(OptionsOf(key), frame.S);
  CollectPoints(prepared, JG, key.firstArg, frame, points);

  Status(ui, u"取得した点データの並替え処理中です");
  // Thinning only joins points that follow one another, so near-equal x values must stand together
  // first. With hy 0, y values 3 and 8 at one x leave mode 1 on 3 alone.
  SortPoints(points);
  KeepOnePointPerPosition(points, frame.hy);
  if (report != nullptr) report->listOffered = key.listOffered;
  ShapePointList(prepared, JG, key.firstArg, frame, key.shaping, points, report);
}
