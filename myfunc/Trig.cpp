// Sine and cosine that give the same bits on every build. The C libraries
// differ in the last bits near multiples of 90 degrees (mingw's x87 fsin/fcos
// reduce with a 66-bit pi), and those residues reach the exchange file.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
// Beyond kExactTrigLimit the reduction above is no longer exact; angles in
// degrees are reduced to one turn before they come here (TurnDeg), so only
// radians from elsewhere meet the library's own functions there.
constexpr double kReduceLimit = kExactTrigLimit;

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

// t rounded to a whole number, halves to even: what std::nearbyint gives in
// the default rounding mode, without its library call. |t| < 2^62; the
// truncation and the fraction are exact at any precision.
long long NearestWhole(long double t) {
  const auto whole = static_cast<long long>(t);
  const long double fraction = t - static_cast<long double>(whole);
  if (fraction > 0.5L || (fraction == 0.5L && (whole & 1) != 0)) return whole + 1;
  if (fraction < -0.5L || (fraction == -0.5L && (whole & 1) != 0)) return whole - 1;
  return whole;
}

// x = k * pi/2 + r with |r| <= pi/4; returns the quadrant k mod 4.
int Reduce(double x, long double& r) {
  const long long whole = NearestWhole(static_cast<long double>(x) * kTwoOverPi);
  const auto k = static_cast<long double>(whole);
  r = ((static_cast<long double>(x) - k * kPio2Hi) - k * kPio2Mid) - k * kPio2Lo;
  return static_cast<int>(whole & 3);
}

double SinOf(double x) {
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

double CosOf(double x) {
  if (!(std::fabs(x) < kReduceLimit)) return std::cos(x);
  long double r;
  switch (Reduce(x, r)) {
    case 0: return static_cast<double>(CosSeries(r));
    case 1: return static_cast<double>(-SinSeries(r));
    case 2: return static_cast<double>(-CosSeries(r));
    default: return static_cast<double>(SinSeries(r));
  }
}

// The last few arguments of a function with their results. A drawing turns
// by the same few angles again and again (arcs from 0 to 90 degrees, an axis
// angle of 0), and an argument met again gives the same result at once.
// Arguments are told apart by their bits, so -0 is not 0.
class Recent {
 public:
  template <class F>
  double Get(double x, F f) {
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    for (const Entry& e : kept_) {
      if (e.filled && e.bits == bits) return e.result;
    }
    Entry& e = kept_[next_];
    next_ = (next_ + 1) % kept_.size();
    e = {true, bits, f(x)};
    return e.result;
  }

 private:
  struct Entry {
    bool filled = false;
    uint64_t bits = 0;
    double result = 0;
  };
  std::array<Entry, 4> kept_{};
  size_t next_ = 0;
};

}  // namespace

double Sin(double x) {
  thread_local Recent recent;
  return recent.Get(x, SinOf);
}

double Cos(double x) {
  thread_local Recent recent;
  return recent.Get(x, CosOf);
}

}  // namespace MyFunc
