#include "TierPoints.h"

void CollectTierPoints(TierKind, std::u16string_view, double, const TJGdata&, const WorkFrame&,
                       PointList& points) {
  points = PointList{};
}
