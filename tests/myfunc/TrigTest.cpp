// Sine and cosine: correctly rounded on the angles the program turns by, odd
// and even exactly, unaffected by earlier calls, and within rounding of the
// library's extended-precision results wherever the program turns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "MyFunc.h"

namespace {

// Degrees to radians as the engine turns: pi taken as 3.14159265358979.
constexpr double kDegree = 3.14159265358979 / 180;

bool SameBits(double a, double b) {
  uint64_t ia, ib;
  std::memcpy(&ia, &a, sizeof a);
  std::memcpy(&ib, &b, sizeof b);
  return ia == ib;
}

// Expected values are the correctly rounded results, worked out to 300 bits.
struct TrigCase {
  const char* name;
  double x, sin, cos;
};

// The angles the engine turns by, in whole degrees: the residues left by the
// shortened pi (a quarter turn has a cosine of about 1.6e-15, not 6e-17) and
// the last bit where the rounded factor lands (30 degrees has a sine just
// below one half) must be the same on every build.
constexpr struct DegreeCase {
  const char* name;
  double degrees, sin, cos;
} kDegreeCases[] = {
    {"1", 1, 0x1.1df0b2b89dd19p-6, 0x1.ffec097f5af8ap-1},
    {"15", 15, 0x1.0907dc193068cp-2, 0x1.ee8dd4748bf15p-1},
    {"30", 30, 0x1.ffffffffffff8p-2, 0x1.bb67ae8584cadp-1},
    {"45", 45, 0x1.6a09e667f3bc7p-1, 0x1.6a09e667f3bd2p-1},
    {"60", 60, 0x1.bb67ae8584ca6p-1, 0x1.0000000000008p-1},
    {"90", 90, 0x1p+0, 0x1.d1a62633145c0p-50},
    {"120", 120, 0x1.bb67ae8584cb3p-1, -0x1.fffffffffffe1p-2},
    {"135", 135, 0x1.6a09e667f3bdbp-1, -0x1.6a09e667f3bbep-1},
    {"180", 180, 0x1.d1a62633145c0p-49, -0x1p+0},
    {"225", 225, -0x1.6a09e667f3bb2p-1, -0x1.6a09e667f3be7p-1},
    {"270", 270, -0x1p+0, -0x1.4d3c9ca64f450p-48},
    {"315", 315, -0x1.6a09e667f3bf0p-1, 0x1.6a09e667f3ba9p-1},
    {"360", 360, -0x1.d1a62633145c0p-48, 0x1p+0},
    {"minus 90", -90, -0x1p+0, 0x1.d1a62633145c0p-50},
    {"two turns", 720, -0x1.d1a62633145c0p-47, 0x1p+0},
    {"four turns", 1440, -0x1.d1a62633145c0p-46, 0x1p+0},
};

// Radians the program meets otherwise: full pi (ellipse points), and
// arguments away from the quarter turns.
constexpr TrigCase kRadianCases[] = {
    {"15 degrees (full pi)", 0x1.0c152382d7365p-2, 0x1.0907dc1930690p-2, 0x1.ee8dd4748bf15p-1},
    {"double pi/2", 0x1.921fb54442d18p+0, 0x1.0p+0, 0x1.1a62633145c07p-54},
    {"double pi", 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1.0p+0},
    {"one", 0x1.0p+0, 0x1.aed548f090ceep-1, 0x1.14a280fb5068cp-1},
    {"minus 2.5", -0x1.4p+1, -0x1.326af0dcfcab1p-1, -0x1.9a2f7ef858b7dp-1},
    {"ten turns and a bit", 0x1.f90e08fbb9ec4p+5, 0x1.2e9cd95bab9d8p-2, 0x1.e921dd42f09c8p-1},
    {"tiny", 0x1.56e1fc2f8f359p-997, 0x1.56e1fc2f8f359p-997, 0x1.0p+0},
    {"zero", 0.0, 0.0, 1.0},
};

std::vector<TrigCase> AllCases() {
  std::vector<TrigCase> all;
  for (const DegreeCase& d : kDegreeCases)
    all.push_back({d.name, d.degrees * kDegree, d.sin, d.cos});
  for (const TrigCase& c : kRadianCases) all.push_back(c);
  return all;
}

TEST(TrigTest, CorrectlyRoundedOnTheProgramsAngles) {
  // The factor as a double, which every degree row above is turned with.
  ASSERT_EQ(kDegree, 0.017453292519943278);
  for (const TrigCase& c : AllCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MyFunc::Sin(c.x), c.sin) << std::hexfloat << c.x;
    EXPECT_EQ(MyFunc::Cos(c.x), c.cos) << std::hexfloat << c.x;
  }
}

TEST(TrigTest, SignOfZeroAndNonFiniteInputs) {
  EXPECT_TRUE(std::signbit(MyFunc::Sin(-0.0)));
  EXPECT_FALSE(std::signbit(MyFunc::Sin(0.0)));
  EXPECT_EQ(MyFunc::Cos(-0.0), 1.0);
  EXPECT_TRUE(std::isnan(MyFunc::Sin(INFINITY)));
  EXPECT_TRUE(std::isnan(MyFunc::Cos(-INFINITY)));
  EXPECT_TRUE(std::isnan(MyFunc::Sin(NAN)));
  EXPECT_TRUE(std::isnan(MyFunc::Cos(NAN)));
}

// The functions keep the results of the last few arguments. Whatever came
// before, every call gives the table's value: the same argument many times,
// 0 and -0 in turn (told apart), and cycles shorter and longer than what is
// kept.
TEST(TrigTest, EarlierCallsDoNotChangeTheResult) {
  const std::vector<TrigCase> all = AllCases();
  const TrigCase minusZero{"minus zero", -0.0, -0.0, 1.0};
  std::vector<const TrigCase*> order;
  for (int i = 0; i < 6; ++i) order.push_back(&all.back());  // zero
  for (int i = 0; i < 6; ++i) order.push_back(i % 2 ? &minusZero : &all.back());
  for (size_t cycle = 1; cycle <= 7; ++cycle) {
    for (int round = 0; round < 3; ++round) {
      for (size_t k = 0; k < cycle; ++k) order.push_back(&all[(k * 5 + cycle) % all.size()]);
    }
    order.push_back(&minusZero);
  }
  for (size_t i = 0; i < order.size(); ++i) {
    const TrigCase& c = *order[i];
    SCOPED_TRACE(testing::Message() << "call " << i << ", " << c.name);
    ASSERT_TRUE(SameBits(MyFunc::Sin(c.x), c.sin));
    ASSERT_TRUE(SameBits(MyFunc::Cos(c.x), c.cos));
    ASSERT_TRUE(SameBits(MyFunc::Sin(c.x), c.sin)) << "asked again at once";
  }
}

// Arguments spread over the program's range and where reduction is hardest.
struct Row {
  const char* name;
  std::vector<double> xs;
};

std::vector<Row> ArgumentRows() {
  std::vector<Row> rows(6);
  rows[0].name = "quarter degrees to four turns either way, program's pi and full pi";
  for (int q = -5760; q <= 5760; ++q) {
    rows[0].xs.push_back(q * 0.25 * kDegree);
    rows[0].xs.push_back(q * 0.25 / 180 * std::numbers::pi);
  }
  rows[1].name = "beside every multiple of pi/4 up to a thousand turns";
  for (int k = -8000; k <= 8000; ++k) {
    double x = k * (std::numbers::pi / 4);
    for (int u = 0; u < 4; ++u) x = std::nextafter(x, -1e300);
    for (int u = 0; u < 9; ++u, x = std::nextafter(x, 1e300)) rows[1].xs.push_back(x);
  }
  // x times 2/pi is exactly 14.5 in extended precision: the quadrant's rounding.
  rows[2] = {"x times 2/pi exactly halfway", {0x1.6c6cbc45dc8dep+4, -0x1.6c6cbc45dc8dep+4}};
  // The double nearest a multiple of pi/2 in each binade from 1 to 2^23,
  // found with continued fractions: residues down to 2^-60 that the
  // reduction must keep every digit of. (Above 2^23 the residues of the
  // nearest doubles go beyond what the reduction in long double keeps; the
  // program turns by a few turns only.)
  rows[3].name = "nearest a quarter turn in each binade";
  for (const double x :
       {0x1.921fb54442d18p+0,  0x1.921fb54442d18p+1,  0x1.2d97c7f3321d2p+2,  0x1.2d97c7f3321d2p+3,
        0x1.2d97c7f3321d2p+4,  0x1.6c6cbc45dc8dep+5,  0x1.6c6cbc45dc8dep+6,  0x1.6c6cbc45dc8dep+7,
        0x1.6c6cbc45dc8dep+8,  0x1.6c6cbc45dc8dep+9,  0x1.6c6cbc45dc8dep+10, 0x1.6c6cbc45dc8dep+11,
        0x1.6c6cbc45dc8dep+12, 0x1.6c6cbc45dc8dep+13, 0x1.6c6cbc45dc8dep+14, 0x1.67e57cdd4dc54p+15,
        0x1.67e57cdd4dc54p+16, 0x1.0dec1da5fa53fp+17, 0x1.39c6fd67805a7p+18, 0x1.39c6fd67805a7p+19,
        0x1.9eb7148f354d6p+20, 0x1.9eb7148f354d6p+21, 0x1.9eb7148f354d6p+22}) {
    rows[3].xs.insert(rows[3].xs.end(), {x, -x});
  }
  rows[4].name = "random over every scale below 2^28";
  std::mt19937_64 rng(5);
  for (int i = 0; i < 100000; ++i) {
    const double x = std::ldexp(1.0 + static_cast<double>(rng() >> 12) * 0x1p-52,
                                static_cast<int>(rng() % 60) - 32);
    rows[4].xs.push_back(i % 2 ? -x : x);
  }
  rows[5].name = "random within forty radians";
  std::uniform_real_distribution<double> angle(-40.0, 40.0);
  for (int i = 0; i < 100000; ++i) rows[5].xs.push_back(angle(rng));
  return rows;
}

// A correctly rounded sine is odd and a cosine even, bit for bit.
TEST(TrigTest, SineIsOddAndCosineEven) {
  for (const Row& r : ArgumentRows()) {
    SCOPED_TRACE(r.name);
    for (const double x : r.xs) {
      ASSERT_TRUE(SameBits(MyFunc::Sin(-x), -MyFunc::Sin(x))) << std::hexfloat << x;
      ASSERT_TRUE(SameBits(MyFunc::Cos(-x), MyFunc::Cos(x))) << std::hexfloat << x;
    }
  }
}

// The spacing of doubles at y: the wider of the two steps beside it.
long double Step(double y) {
  const double a = std::fabs(y);
  return std::fmax(std::nextafter(a, INFINITY) - a, a - std::nextafter(a, 0.0));
}

long double Off(double y, long double v) { return std::fabs(static_cast<long double>(y) - v); }

// Whether the library's long double sine can serve as a reference: wider
// than double, and exact near a multiple of pi (x87's fsin reduces with a
// 66-bit pi and loses every digit there).
bool ExtendedLibraryIsExact() {
  if (std::numeric_limits<long double>::digits <= std::numeric_limits<double>::digits) return false;
  volatile long double nearPi = 0xc.90fdaa22168c235p-2L;  // volatile: no folding at compile time
  const long double expected = -5.016557612668332023557e-20L;
  return std::fabs(std::sin(nearPi) - expected) <= std::fabs(expected) * 0x1p-60L;
}

bool DoubleLibraryIsExact() {
  volatile double halfPi = 0x1.921fb54442d18p+0;
  return std::cos(halfPi) == 0x1.1a62633145c07p-54;
}

// Against the library. In extended precision its error is a few units of its
// own last place (2^-61 of the value), so a result within half a step of
// double plus that error is the correctly rounded double, unless the true
// value lies that close to a halfway point. Where only the double library is
// exact, a result is within one step of it. From 2^28 on the functions are
// the double library's own, within a step of the extended one.
TEST(TrigTest, AgreesWithTheLibrary) {
  const bool extended = ExtendedLibraryIsExact();
  if (!extended && !DoubleLibraryIsExact()) {
    GTEST_SKIP() << "this C library's sine and cosine are not accurate enough to compare with";
  }
  constexpr long double kReferenceError = 0x1p-61L;
  const auto check = [&](double x, double bound) {
    const double y = MyFunc::Sin(x), z = MyFunc::Cos(x);
    if (extended) {
      const long double s = std::sin(static_cast<long double>(x));
      const long double c = std::cos(static_cast<long double>(x));
      return Off(y, s) <= bound * Step(y) + std::fabs(s) * kReferenceError &&
             Off(z, c) <= bound * Step(z) + std::fabs(c) * kReferenceError;
    }
    return Off(y, std::sin(x)) <= Step(y) && Off(z, std::cos(x)) <= Step(z);
  };
  for (const Row& r : ArgumentRows()) {
    SCOPED_TRACE(r.name);
    for (const double x : r.xs) ASSERT_TRUE(check(x, 0.5)) << std::hexfloat << x;
  }
  for (const double x : {0x1p28, -0x1p28, 0x1.8p30, 1e20, -1e300}) {
    EXPECT_TRUE(check(x, 1)) << std::hexfloat << x;
  }
}

}  // namespace
