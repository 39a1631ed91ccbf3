#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "MyFunc.h"

namespace {

// The functions as first written: the library's nearbyint for the quadrant
// and nothing kept from one call to the next. Faster ways must give their
// bits exactly.
namespace plain {

constexpr long double kPio2Hi = 0x1.921fb544p+0L;
constexpr long double kPio2Mid = 0x1.0b4611a6p-34L;
constexpr long double kPio2Lo = 0x1.3198a2e03707344ap-69L;
constexpr long double kTwoOverPi = 0x1.45f306dc9c882a53p-1L;
constexpr double kReduceLimit = 0x1p28;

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

int Reduce(double x, long double& r) {
  const long double k = std::nearbyint(static_cast<long double>(x) * kTwoOverPi);
  r = ((static_cast<long double>(x) - k * kPio2Hi) - k * kPio2Mid) - k * kPio2Lo;
  return static_cast<int>(static_cast<long long>(k) & 3);
}

double Sin(double x) {
  if (!(std::fabs(x) < kReduceLimit)) return std::sin(x);
  if (x == 0) return x;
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

}  // namespace plain

// Expected values are the correctly rounded results, computed to 80 digits.
struct TrigCase {
  const char* name;
  double x, sin, cos;
};

constexpr TrigCase kCases[] = {
    // The engine turns by multiples of 90 degrees with pi taken as
    // 3.14159265358979; the tiny residues there must be the same on every build.
    {"quarter turn (program's pi)", 0x1.921fb54442d11p+0, 0x1.0p+0, 0x1.d1a62633145c0p-50},
    {"half turn (program's pi)", 0x1.921fb54442d11p+1, 0x1.d1a62633145c0p-49, -0x1.0p+0},
    {"three quarters (program's pi)", 0x1.2d97c7f3321cdp+2, -0x1.0p+0, -0x1.4d3c9ca64f450p-48},
    {"15 degrees", 0x1.0c152382d7365p-2, 0x1.0907dc1930690p-2, 0x1.ee8dd4748bf15p-1},
    {"double pi/2", 0x1.921fb54442d18p+0, 0x1.0p+0, 0x1.1a62633145c07p-54},
    {"double pi", 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1.0p+0},
    {"one", 0x1.0p+0, 0x1.aed548f090ceep-1, 0x1.14a280fb5068cp-1},
    {"minus 2.5", -0x1.4p+1, -0x1.326af0dcfcab1p-1, -0x1.9a2f7ef858b7dp-1},
    {"ten turns and a bit", 0x1.f90e08fbb9ec4p+5, 0x1.2e9cd95bab9d8p-2, 0x1.e921dd42f09c8p-1},
    {"tiny", 0x1.56e1fc2f8f359p-997, 0x1.56e1fc2f8f359p-997, 0x1.0p+0},
    {"zero", 0.0, 0.0, 1.0},
};

TEST(TrigTest, CorrectlyRoundedOnTheProgramsAngles) {
  for (const TrigCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MyFunc::Sin(c.x), c.sin);
    EXPECT_EQ(MyFunc::Cos(c.x), c.cos);
  }
}

TEST(TrigTest, SignOfZeroAndNonFiniteInputs) {
  EXPECT_TRUE(std::signbit(MyFunc::Sin(-0.0)));
  EXPECT_TRUE(std::isnan(MyFunc::Sin(INFINITY)));
  EXPECT_TRUE(std::isnan(MyFunc::Cos(NAN)));
}

bool SameBits(double a, double b) {
  uint64_t ia, ib;
  std::memcpy(&ia, &a, sizeof a);
  std::memcpy(&ib, &b, sizeof b);
  return ia == ib || (std::isnan(a) && std::isnan(b));
}

// Every angle the program turns by and the edges of the reduction: where x
// times 2/pi lies next to or exactly at a half (the quadrant's rounding),
// multiples of pi/4 up to a thousand turns, the reduction's limit, and
// arguments met again in and beyond what the functions keep from earlier
// calls.
TEST(TrigTest, SameBitsAsThePlainReduction) {
  struct Row {
    const char* name;
    std::vector<double> xs;
  };
  std::vector<Row> rows(6);
  rows[0].name = "quarter degrees to four turns either way, program's pi and full pi";
  for (int q = -5760; q <= 5760; ++q) {
    rows[0].xs.push_back(q * 0.25 * (3.14159265358979 / 180));
    rows[0].xs.push_back(q * 0.25 / 180 * std::numbers::pi);
  }
  rows[1].name = "beside every multiple of pi/4 up to a thousand turns";
  for (int k = -8000; k <= 8000; ++k) {
    double x = k * (std::numbers::pi / 4);
    for (int u = 0; u < 4; ++u) x = std::nextafter(x, -1e300);
    for (int u = 0; u < 9; ++u, x = std::nextafter(x, 1e300)) rows[1].xs.push_back(x);
  }
  // x times 2/pi is exactly 14.5 in extended precision: the half goes to even.
  rows[2] = {"x times 2/pi exactly halfway", {0x1.6c6cbc45dc8dep+4, -0x1.6c6cbc45dc8dep+4}};
  rows[3].name = "random over every scale up to the reduction's limit";
  std::mt19937_64 rng(5);
  for (int i = 0; i < 100000; ++i) {
    const double x = std::ldexp(1.0 + static_cast<double>(rng() >> 12) * 0x1p-52,
                                static_cast<int>(rng() % 60) - 32);
    rows[3].xs.push_back(i % 2 ? -x : x);
  }
  rows[4] = {"zero, tiny, at the limit and beyond",
             {0.0, -0.0, 1e-300, -5e-324, std::nextafter(0x1p28, 0.0), 0x1p28, -0x1p28, 1e20,
              INFINITY, -INFINITY, NAN}};
  rows[5].name = "the same few arguments in turn";
  const double few[] = {0.0, -0.0, std::numbers::pi / 2, 0.25, -0.0, 0.0, 1.0, 2.0, 3.0, 4.0, 5.0};
  for (int round = 0; round < 3; ++round) {
    for (const double x : few) rows[5].xs.push_back(x);
    for (int i = 0; i < 6; ++i) rows[5].xs.push_back(few[i % 2]);
  }
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (const double x : r.xs) {
      ASSERT_TRUE(SameBits(MyFunc::Sin(x), plain::Sin(x))) << std::hexfloat << x;
      ASSERT_TRUE(SameBits(MyFunc::Cos(x), plain::Cos(x))) << std::hexfloat << x;
    }
  }
}

int64_t UlpDistance(double a, double b) {
  int64_t ia, ib;
  std::memcpy(&ia, &a, sizeof a);
  std::memcpy(&ib, &b, sizeof b);
  if (ia < 0) ia = INT64_MIN - ia;
  if (ib < 0) ib = INT64_MIN - ib;
  return ia > ib ? ia - ib : ib - ia;
}

// Within a unit in the last place of the library everywhere the program
// turns (a few turns either way); where long double is wider than double the
// results are correctly rounded, so the library is at most one unit off too.
TEST(TrigTest, AgreesWithTheLibraryWithinOneUnit) {
  volatile double halfPi = 0x1.921fb54442d18p+0;  // volatile: no folding at compile time
  if (std::cos(halfPi) != 0x1.1a62633145c07p-54) {
    GTEST_SKIP() << "this C library's own cosine is not accurate enough to compare with";
  }
  std::mt19937_64 rng(47);
  std::uniform_real_distribution<double> angle(-40.0, 40.0);
  for (int i = 0; i < 200000; ++i) {
    const double x = angle(rng);
    ASSERT_LE(UlpDistance(MyFunc::Sin(x), std::sin(x)), 1) << x;
    ASSERT_LE(UlpDistance(MyFunc::Cos(x), std::cos(x)), 1) << x;
  }
}

}  // namespace
