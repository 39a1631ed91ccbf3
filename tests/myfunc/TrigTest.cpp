#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "MyFunc.h"

namespace {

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
