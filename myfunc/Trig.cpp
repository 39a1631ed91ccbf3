// Sine and cosine that give the same bits on every build. The C libraries
// differ in the last bits near multiples of 90 degrees (mingw's x87 fsin/fcos
// reduce with a 66-bit pi), and those residues reach the exchange file.
#include <cmath>

#include "MyFunc.h"

namespace MyFunc {
namespace {

// pi/2 in three pieces: the first two have 32 significant bits, so k times
// them is exact for |k| < 2^31 in a 64-bit mantissa; the third carries the
// next 64 bits. Together they hold pi/2 to about 2^-133.
constexpr long double kPio2Hi = 0x1.921fb544p+0L;
constexpr long double kPio2Mid = 0x1.0b4611a6p-34L;
constexpr long double kPio2Lo = 0x1.3198a2e03707344ap-69L;
constexpr long double kTwoOverPi = 0x1.45f306dc9c882a53p-1L;
// Beyond this the reduction above is no longer exact; the program only turns
// by a few whole turns, so the library's own functions serve there.
constexpr double kReduceLimit = 0x1p28;

// Taylor series in Horner form for |r| <= pi/4; eleven terms leave an error
// below 2^-70, far under the final rounding to double.
long double SinSeries(long double r) {
  const long double r2 = r * r;
  long double s = 1;
  for (int k = 11; k >= 1; --k) s = 1 - r2 / static_cast<long double>((2 * k) * (2 * k + 1)) * s;
  return r * s;
}

long double CosSeries(long double r) {
  const long double r2 = r * r;
  long double s = 1;
  for (int k = 11; k >= 1; --k) s = 1 - r2 / static_cast<long double>((2 * k - 1) * (2 * k)) * s;
  return s;
}

// x = k * pi/2 + r with |r| <= pi/4; returns the quadrant k mod 4.
int Reduce(double x, long double& r) {
  const long double k = std::nearbyint(static_cast<long double>(x) * kTwoOverPi);
  r = ((static_cast<long double>(x) - k * kPio2Hi) - k * kPio2Mid) - k * kPio2Lo;
  return static_cast<int>(static_cast<long long>(k) & 3);
}

}  // namespace

double Sin(double x) {
  if (!(std::fabs(x) < kReduceLimit)) return std::sin(x);  // also NaN and infinities
  if (x == 0) return x;                                    // keeps the sign of zero
  long double r;
  switch (Reduce(x, r)) {
    case 0: return static_cast<double>(SinSeries(r));
    case 1: return static_cast<double>(CosSeries(r));
    case 2: return static_cast<double>(-SinSeries(r));
    default: return static_cast<double>(-CosSeries(r));
  }
}

double Cos(double x) {
  if (!(std::fabs(x) < kReduceLimit)) return std::cos(x);
  long double r;
  switch (Reduce(x, r)) {
    case 0: return static_cast<double>(CosSeries(r));
    case 1: return static_cast<double>(-SinSeries(r));
    case 2: return static_cast<double>(-CosSeries(r));
    default: return static_cast<double>(SinSeries(r));
  }
}

}  // namespace MyFunc
