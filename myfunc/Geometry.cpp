// Plane geometry on doubles. The degree conversions and the full turn use pi
// as 3.14159265358979, the value the host's own tools use; the ellipse point
// uses full pi. Changing either shifts the last digits of written coordinates.
#include <cmath>
#include <numbers>

#include "MyFunc.h"

namespace MyFunc {

namespace {

constexpr double kDegreeFactor = 3.14159265358979 / 180;  // 0.017453292519943278
constexpr double kFullTurnRad = 6.28318530717958;
constexpr double kZeroVector = 1e-14;

}  // namespace

void SwapReal(double& a, double& b) {
  const double t = a;
  a = b;
  b = t;
}

Turn TurnRad(double a) { return Turn{Cos(a), Sin(a)}; }

// Below the limit the angle is left as it is, so that the turn is the one it
// always was, bit for bit; beyond it Sin and Cos would give the C library's
// results, which differ between builds.
double OneTurnDeg(double a) {
  return std::fabs(a * kDegreeFactor) < kExactTrigLimit ? a : std::fmod(a, 360.0);
}

Turn TurnDeg(double a) { return TurnRad(OneTurnDeg(a) * kDegreeFactor); }

void RotateRad(double& ox, double& oy, double x, double y, double cx, double cy, double a) {
  TurnRad(a).Apply(ox, oy, x, y, cx, cy);
}

void RotateDeg(double& ox, double& oy, double x, double y, double cx, double cy, double a) {
  TurnDeg(a).Apply(ox, oy, x, y, cx, cy);
}

double AngleRad(double dx, double dy) {
  if (std::fabs(dx) < kZeroVector && std::fabs(dy) < kZeroVector) return 0;
  double r = std::atan2(dy, dx);
  // A direction just below +x is taken as 0, not as almost a full turn.
  if (std::fabs(r) <= kTol) return 0;
  if (r < 0) r += kFullTurnRad;
  return r;
}

double AngleDeg(double dx, double dy) { return AngleRad(dx, dy) / kDegreeFactor; }

// Reduction by whole turns; values within the tolerance of 0 or 360 become 0.
// Far-out or infinite angles (never passed by the program) are first reduced
// with fmod, which is exact, so the loops stay short; infinity gives NaN.
double NormDeg(double a) {
  if (std::fabs(a) > 360.0 * 1024) a = std::fmod(a, 360.0);
  while (a < 0) a += 360;
  while (a >= 360) a -= 360;
  if (std::fabs(a) <= kTol || std::fabs(std::fabs(a) - 360) <= kTol) return 0;
  return a;
}

double Distance(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

void EllipsePointRad(double& ox, double& oy, double cx, double cy, double r, double ratio,
                     double rot, double t) {
  const double lx = r * Cos(t);
  const double ly = r * ratio * Sin(t);
  double px = 0;
  double py = 0;
  RotateRad(px, py, lx, ly, 0, 0, rot);
  ox = cx + px;
  oy = cy + py;
}

void EllipsePointDeg(double& ox, double& oy, double cx, double cy, double r, double ratio,
                     double rot, double t) {
  EllipsePointRad(ox, oy, cx, cy, r, ratio, rot / 180 * std::numbers::pi,
                  t / 180 * std::numbers::pi);
}

bool SameReal(double a, double b) { return std::fabs(a - b) <= kTol; }

}  // namespace MyFunc
