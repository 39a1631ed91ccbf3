// Plane geometry: exact results of the shortened pi, tolerances at their
// bounds, and symmetric checks.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "MyFunc.h"

using namespace MyFunc;

namespace {

// Compared exactly on purpose. atan2 returns the full pi / 2, and dividing it by the slightly
// smaller shortened factor gives a little more than 90. South is that value subtracted from 360,
// hence a little less than 270.
TEST(AngleTest, ExactValuesOfTheShortenedPi) {
  struct Case {
    const char* name;
    double dx, dy;
    double deg;
  } cases[] = {
      {"east", 1, 0, 0},
      {"north", 0, 1, 90.00000000000009},
      {"west", -1, 0, 180.00000000000017},
      {"south", 0, -1, 269.9999999999999},
      {"zero vector", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AngleDeg(c.dx, c.dy), c.deg);
  }
}

// South is the shortened full turn minus the full pi / 2: 6.28318530717958 - 1.5707963267948966.
// West and north need no full turn added and keep the exact atan2 result.
TEST(AngleTest, RadiansAndTolerances) {
  struct Case {
    const char* name;
    double dx, dy;
    double rad;
  } cases[] = {
      {"south", 0, -1, 4.7123889803846835},
      {"west", -1, 0, 3.141592653589793},
      {"north", 0, 1, std::numbers::pi / 2},
      {"zero vector", 0, 0, 0},
      {"both below the zero-vector bound", 1e-15, -1e-15, 0},
      {"zero-vector bound is not zero", -1e-14, 0, std::numbers::pi},
      {"angle within the tolerance below east", 1, -1e-11, 0},
      {"angle within the tolerance above east", 1, 1e-11, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AngleRad(c.dx, c.dy), c.rad);
  }
  // Just outside the tolerance a direction below east is almost a full turn,
  // measured against the shortened full turn.
  EXPECT_EQ(AngleRad(1, -1e-9), std::atan2(-1e-9, 1.0) + 6.28318530717958);
  // Even this close to east the result stays below the full turn, so callers get an angle in the
  // half-open range.
  EXPECT_LT(AngleRad(1, -1e-9), 6.28318530717958);
}

TEST(AngleTest, RotatingAndMeasuringAgree) {
  for (double a : {0.0, 15.0, 45.0, 90.0, 135.0, 180.0, 225.0, 270.0, 300.0, 359.0}) {
    SCOPED_TRACE(a);
    double x = 0, y = 0;
    // Turns (1, 0) about the origin, so the direction of the result is the angle itself.
    RotateDeg(x, y, 1, 0, 0, 0, a);
    EXPECT_NEAR(AngleDeg(x, y), a, 1e-9);
    // The direction does not depend on the vector's length.
    EXPECT_NEAR(AngleDeg(1000 * x, 1000 * y), AngleDeg(x, y), 1e-12);
  }
}

TEST(RotateTest, TurnsCounterClockwise) {
  double x = 0, y = 0;
  RotateDeg(x, y, 1, 0, 0, 0, 90);
  // cos of 90 times the shortened degree factor is not 0.
  EXPECT_GT(x, 1e-15);
  // The shortened pi is about 3.2e-15 too small, so a quarter turn misses by half of that and x
  // comes out near 1.6e-15. The sine differs from 1 by far less than a double can show, so y is
  // exact.
  EXPECT_LT(x, 2e-15);
  EXPECT_EQ(y, 1);

  // (2, 1) lies one unit east of the centre (1, 1), and half a turn takes it to (0, 1).
  RotateRad(x, y, 2, 1, 1, 1, std::numbers::pi);
  EXPECT_NEAR(x, 0, 1e-15);
  EXPECT_NEAR(y, 1, 1e-15);
}

// The outputs are references, so here x and y are input and output at once. RotateRad has to work
// out both results before it stores either, or y would be computed from the new x.
TEST(RotateTest, OutputMayAliasInput) {
  double x = 3, y = 4;
  RotateRad(x, y, x, y, 1, 2, std::numbers::pi / 2);
  // (3, 4) - (1, 2) = (2, 2) turned a quarter: (-2, 2), plus the centre.
  EXPECT_NEAR(x, -1, 1e-14);
  EXPECT_NEAR(y, 4, 1e-14);
}

TEST(RotateTest, TurningBackRestoresThePoint) {
  struct Case {
    const char* name;
    double x, y, cx, cy, a;
  } cases[] = {
      {"about the origin", 3, 4, 0, 0, 30},
      {"about a centre", -12.5, 7.25, 100, -40, 123.4},
      {"negative angle", 1000, 2000, 500, 500, -75},
      {"more than a turn", 2, 3, 1, 1, 725},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double x = 0, y = 0;
    RotateDeg(x, y, c.x, c.y, c.cx, c.cy, c.a);
    // Checked before turning back, because a wrong scale could cancel out in the round trip but
    // not here.
    EXPECT_NEAR(Distance(x, y, c.cx, c.cy), Distance(c.x, c.y, c.cx, c.cy), 1e-9);
    RotateDeg(x, y, x, y, c.cx, c.cy, -c.a);
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(y, c.y, 1e-9);
  }
}

// Results lie from 0 up to but not including 360, and anything within 1e-10 of either end becomes
// exactly 0. For the last row, 27777 turns are 9999720, which leaves 280.25 of 10000000.25.
TEST(NormDegTest, ReducesToOneTurn) {
  struct Case {
    const char* name;
    double a, result;
  } cases[] = {
      {"negative", -30, 330},
      {"two turns", 720, 0},
      {"inside", 90, 90},
      {"zero", 0, 0},
      {"full turn", 360, 0},
      {"negative full turn", -360, 0},
      {"just below a turn", 359.99999999995, 0},
      {"tiny negative", -1e-11, 0},
      {"just above a turn", 360.00000000005, 0},
      {"tolerance itself", 1e-10, 0},
      {"outside the tolerance", 2e-10, 2e-10},
      {"outside the tolerance below a turn", 359.9999999998, 359.9999999998},
      {"several negative turns", -720.5, 359.5},
      {"many turns", 1e7 + 0.25, 280.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NormDeg(c.a), c.result);
  }
}

// At 1e300 subtracting 360 does not change a double, so a reduction by repeated subtraction would
// never end. The exact remainder is not checked, only that the call returns a value inside one
// turn.
TEST(NormDegTest, ExtremeArgumentsReturn) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(std::isnan(NormDeg(inf)));
  EXPECT_TRUE(std::isnan(NormDeg(-inf)));
  EXPECT_TRUE(std::isnan(NormDeg(std::numeric_limits<double>::quiet_NaN())));
  for (double a : {1e300, -1e300, 1e17}) {
    SCOPED_TRACE(a);
    const double r = NormDeg(a);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 360);
  }
}

// Stricter than ==, because it tells 0 from -0. Any two NaNs count as the same, whatever their
// bits.
bool SameTurn(const Turn& a, const Turn& b) {
  const auto same = [](double x, double y) {
    return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y) ||
           (std::isnan(x) && std::isnan(y));
  };
  return same(a.c, b.c) && same(a.s, b.s);
}

// The turn by degrees as it was before huge angles were reduced: the product
// with the shortened degree factor straight into Sin and Cos.
Turn TurnDegAsBefore(double a) {
  const double x = a * (3.14159265358979 / 180);
  return Turn{Cos(x), Sin(x)};
}

// The largest angle whose radians Sin and Cos still reduce themselves.
double LastAngleTurnedAsItIs() {
  // Division and multiplication both round, so the quotient is only an estimate of the limit. The
  // loops step from it to the exact double: first down until the product is below the limit, then
  // up while the next neighbour is still below it.
  double a = kExactTrigLimit / (3.14159265358979 / 180);
  while (std::fabs(a * (3.14159265358979 / 180)) >= kExactTrigLimit) a = std::nextafter(a, 0.0);
  // 1e300 only gives nextafter its direction.
  while (std::fabs(std::nextafter(a, 1e300) * (3.14159265358979 / 180)) < kExactTrigLimit) {
    a = std::nextafter(a, 1e300);
  }
  return a;
}

// Every angle that turned by the program's own sine and cosine turns as it
// did, to the bit: quarter degrees over a few turns, random angles over every
// scale, and the neighbours of the limit.
TEST(TurnDegTest, BelowTheLimitTheTurnIsTheOneItWas) {
  const double last = LastAngleTurnedAsItIs();
  // A check on the helper itself: a wrong limit would make the tests below cover the wrong range
  // without failing.
  EXPECT_GT(last, 1.5e10);
  EXPECT_LT(last, 1.6e10);
  std::vector<double> angles = {0.0, -0.0, 5e-324, 1e-300, 1e10, -1e10, last, -last};
  // Quarter degrees from -1440 to 1440, four turns each way.
  for (int q = -5760; q <= 5760; ++q) angles.push_back(q * 0.25);
  double a = last;
  for (int i = 0; i < 1000; ++i, a = std::nextafter(a, 0.0)) angles.push_back(a);
  for (double w = std::floor(last); w > last - 100000; --w) angles.push_back(w);
  // The fixed seed makes a failure repeatable.
  std::mt19937_64 rng(26);
  for (int i = 0; i < 200000; ++i) {
    // A mantissa and a power of two from 2^-40 to the limit's.
    const double x = std::ldexp(1.0 + static_cast<double>(rng() >> 12) * 0x1p-52,
                                static_cast<int>(rng() % 74) - 40);
    // The exponents go up to 33, and 2^33 times a mantissa near 2 is about 1.7e10, which is past
    // the limit. Such values belong to the next test and are skipped.
    if (x <= last) angles.push_back(i % 2 ? -x : x);
  }
  for (const double angle : angles) {
    // ASSERT stops at the first of the many angles that fails, and hexfloat prints it without
    // rounding so that it can be reproduced exactly.
    ASSERT_EQ(OneTurnDeg(angle), angle) << std::hexfloat << angle;
    ASSERT_TRUE(SameTurn(TurnDeg(angle), TurnDegAsBefore(angle))) << std::hexfloat << angle;
  }
}

// From the limit on, an angle turns as its remainder of a whole turn, which
// the program's own sine and cosine give the same on every build.
TEST(TurnDegTest, BeyondTheLimitTheAngleIsReducedToOneTurn) {
  const double first = std::nextafter(LastAngleTurnedAsItIs(), 1e300);
  const double max = std::numeric_limits<double>::max();
  // The remainder keeps the sign of the angle, as fmod does: 2e10 is 55555555 turns plus 200, so
  // -2e10 leaves -200 and not 160.
  const struct {
    const char* name;
    double a, remainder;
  } cases[] = {
      {"2e10", 2e10, 200},
      {"-2e10", -2e10, -200},
      {"1.23e29", 1.23e29, std::fmod(1.23e29, 360.0)},
      {"1e308", 1e308, std::fmod(1e308, 360.0)},
      {"-1e308", -1e308, std::fmod(-1e308, 360.0)},
      {"the largest double", max, std::fmod(max, 360.0)},
      {"the first angle at the limit", first, std::fmod(first, 360.0)},
      {"a whole number of turns", 360 * 0x1p40, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OneTurnDeg(c.a), c.remainder);
    EXPECT_LT(std::fabs(c.remainder), 360);
    // The huge angle and its remainder must give the same bits, so the old formula is applied to
    // the remainder.
    EXPECT_TRUE(SameTurn(TurnDeg(c.a), TurnDegAsBefore(c.remainder)));
    double x = 0, y = 0, rx = 0, ry = 0;
    RotateDeg(x, y, 3, 4, 1, 1, c.a);
    RotateDeg(rx, ry, 3, 4, 1, 1, c.remainder);
    EXPECT_EQ(x, rx);
    EXPECT_EQ(y, ry);
  }
  // Infinities and NaN have no remainder, and both parts of the turn must show it.
  const double inf = std::numeric_limits<double>::infinity();
  for (const double a : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_TRUE(std::isnan(TurnDeg(a).c));
    EXPECT_TRUE(std::isnan(TurnDeg(a).s));
  }
}

// EXPECT_EQ is possible because these distances are whole numbers. Swapping the points must not
// change even the last bit.
TEST(DistanceTest, SymmetricAndExact) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2, d;
  } cases[] = {
      {"three four five", 0, 0, 3, 4, 5},
      {"negative coordinates", -3, -4, 0, 0, 5},
      {"same point", 1.5, -2.5, 1.5, -2.5, 0},
      {"horizontal", 10, 7, 2, 7, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Distance(c.x1, c.y1, c.x2, c.y2), c.d);
    EXPECT_EQ(Distance(c.x2, c.y2, c.x1, c.y1), c.d);
  }
}

// The point is found on the unturned ellipse at parameter t and then turned by rot about the
// centre. In the first row the second radius is 10 * 0.5 = 5, so t = 90 gives (0, 5), and a
// quarter turn moves it to (-5, 0).
TEST(EllipsePointTest, TurnedEllipse) {
  struct Case {
    const char* name;
    double cx, cy, r, ratio, rot, t, x, y;
  } cases[] = {
      {"second radius turned a quarter", 0, 0, 10, 0.5, 90, 90, -5, 0},
      {"start of the first radius", 1, 2, 10, 0.5, 0, 0, 11, 2},
      {"end of the second radius", 1, 2, 10, 0.5, 0, 90, 1, 7},
      {"opposite side turned", 0, 0, 4, 0.25, 180, 180, 4, 0},
      {"circle at 45 degrees", 0, 0, 2, 1, 0, 45, std::sqrt(2.0), std::sqrt(2.0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double x = 0, y = 0;
    EllipsePointDeg(x, y, c.cx, c.cy, c.r, c.ratio, c.rot, c.t);
    EXPECT_NEAR(x, c.x, 1e-12);
    EXPECT_NEAR(y, c.y, 1e-12);
  }
}

TEST(EllipsePointTest, DegreesUseFullPi) {
  // With pi shortened to 3.14159265358979 the cosine of a quarter turn would
  // be about 1.6e-15; with full pi it is about 6e-17.
  double x = 0, y = 0;
  EllipsePointDeg(x, y, 0, 0, 1, 1, 0, 90);
  // Tells the two factors apart: RotateDeg, which uses the shortened one, leaves more than 1e-15
  // here.
  EXPECT_LT(std::fabs(x), 1e-16);
  EXPECT_EQ(y, 1);
}

// With a ratio of 1 the rotation of 33 only moves the point along the circle, so its distance from
// the centre stays 7.
TEST(EllipsePointTest, CircleKeepsItsRadius) {
  for (double t = 0; t < 360; t += 22.5) {
    SCOPED_TRACE(t);
    double x = 0, y = 0;
    EllipsePointDeg(x, y, 5, -3, 7, 1, 33, t);
    EXPECT_NEAR(Distance(x, y, 5, -3), 7, 1e-12);
  }
}

// The bound belongs to the tolerance: a difference of exactly 1e-10 is the same value, in either
// order. A NaN is never the same as a number.
TEST(SameRealTest, ToleranceBound) {
  struct Case {
    const char* name;
    double a, b;
    bool same;
  } cases[] = {
      {"equal", 5, 5, true},
      {"bound itself", 0, 1e-10, true},
      {"bound swapped", 1e-10, 0, true},
      {"bound negative", -1e-10, 0, true},
      {"just beyond", 0, 1.0000001e-10, false},
      {"far apart", 1, 2, false},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SameReal(c.a, c.b), c.same);
  }
}

// Where SameReal sees one value, SameBits still tells the numbers apart.
TEST(SameBitsTest, TellsApartWhatEqualityJoins) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double a, b;
    bool same;
  } cases[] = {
      {"equal", 0.1, 0.1, true},
      {"zero and minus zero", 0.0, -0.0, false},
      {"within the tolerance", 1, 1 + 1e-15, false},
      {"a NaN and itself", nan, nan, true},
      {"NaNs of two signs", nan, -nan, false},
      {"infinities", INFINITY, INFINITY, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SameBits(c.a, c.b), c.same);
    EXPECT_EQ(SameBits(c.b, c.a), c.same);
  }
}

// The results are compared as bits because == could not check them: it is false for a NaN and
// cannot tell -0 from 0. The sign of the NaN has to survive the exchange as well.
TEST(SwapRealTest, ExchangesBitForBit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double negNan = -nan;
  double a = -0.0, b = negNan;
  SwapReal(a, b);
  EXPECT_EQ(std::bit_cast<uint64_t>(a), std::bit_cast<uint64_t>(negNan));
  EXPECT_EQ(std::bit_cast<uint64_t>(b), std::bit_cast<uint64_t>(-0.0));

  // An exchange by adding and subtracting would fail here, since infinity minus infinity is NaN.
  double c = 1.5, d = std::numeric_limits<double>::infinity();
  SwapReal(c, d);
  EXPECT_EQ(c, std::numeric_limits<double>::infinity());
  EXPECT_EQ(d, 1.5);
}

}  // namespace
