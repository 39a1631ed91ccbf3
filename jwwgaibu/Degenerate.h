// Tests for degenerate geometry, shared by the command writer and the entity
// appender, which must drop exactly the same input.
#pragma once

#include <cmath>

#include "MyFunc.h"

namespace jwwgaibu {

using MyFunc::kTol;

// Both coordinates closer than the tolerance (strictly): a zero-length entity.
inline bool Coincide(double x1, double y1, double x2, double y2) {
  return std::fabs(x2 - x1) < kTol && std::fabs(y2 - y1) < kTol;
}

inline bool NearZero(double v) { return std::fabs(v) <= kTol; }

// What a four-point solid becomes when corners repeat: a triangle of three of
// its corners, nothing when the repeated corners are opposite ones (no area
// is left to fill), or the quadrilateral itself.
enum class Solid4Fold { Drop, Tri134, Tri123, Tri124, Quad };

inline Solid4Fold FoldSolid4(double x1, double y1, double x2, double y2, double x3, double y3,
                             double x4, double y4) {
  if (Coincide(x1, y1, x2, y2)) return Solid4Fold::Tri134;
  if (Coincide(x1, y1, x3, y3)) return Solid4Fold::Drop;
  if (Coincide(x1, y1, x4, y4)) return Solid4Fold::Tri123;
  if (Coincide(x2, y2, x3, y3)) return Solid4Fold::Tri124;
  if (Coincide(x2, y2, x4, y4)) return Solid4Fold::Drop;
  if (Coincide(x3, y3, x4, y4)) return Solid4Fold::Tri123;
  return Solid4Fold::Quad;
}

}  // namespace jwwgaibu
