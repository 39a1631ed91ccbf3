// Number <-> text conversions: exact texts, acceptance rules and rounding edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "MyFunc.h"
#include "TestSupport.h"

using namespace MyFunc;
using testsupport::U8;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Rows that depend on 80-bit intermediate results hold only where long double
// has a 64-bit mantissa (g++ and mingw on x86-64).
constexpr bool kExtended = std::numeric_limits<long double>::digits >= 64;

TEST(BoolTo01Test, WritesOneOrZero) {
  EXPECT_EQ(BoolTo01(true), u"1");
  EXPECT_EQ(BoolTo01(false), u"0");
}

TEST(IntToTextTest, WholeRange) {
  struct Case {
    const char* name;
    int32_t value;
    std::u16string_view text;
  } cases[] = {
      {"zero", 0, u"0"},
      {"positive", 1234, u"1234"},
      {"negative", -7, u"-7"},
      {"largest", 2147483647, u"2147483647"},
      {"smallest", std::numeric_limits<int32_t>::min(), u"-2147483648"},
  };
  for (const auto& c : cases) {
    // The row name is attached to any failure in this loop pass, and EXPECT rather than ASSERT
    // lets the remaining rows still run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IntToText(c.value), c.text);
  }
}

// Zero doubles as the answer for unusable text, so a caller cannot tell "0" from "12a" by the
// result. Decimal digits must fit the signed range, while hex digits are taken as a 32-bit
// pattern: $FFFFFFFF gives -1 instead of being rejected. The hex limit is eight significant
// digits, which is why $100000000 fails but $000000001 gives 1. Negating $80000000 wraps back to
// the same pattern, the smallest int32_t.
TEST(StrToIntZTest, AcceptsOnlyCompleteNumbers) {
  struct Case {
    const char* name;
    std::u16string_view text;
    int32_t value;
  } cases[] = {
      {"plain", u"12", 12},
      {"leading spaces and minus", u"  -7", -7},
      {"plus sign", u"+12", 12},
      {"leading zero", u"012", 12},
      {"many leading zeros", u"0000000000002147483647", 2147483647},
      {"zero", u"0", 0},
      {"largest", u"2147483647", 2147483647},
      {"smallest", u"-2147483648", std::numeric_limits<int32_t>::min()},
      {"one above largest", u"2147483648", 0},
      {"one below smallest", u"-2147483649", 0},
      {"far too long", u"99999999999999999999999", 0},
      {"dollar hex", u"$1F", 31},
      {"0x hex", u"0x1F", 31},
      {"0X hex lower digits", u"0X1f", 31},
      {"x hex", u"x1F", 31},
      {"X hex", u"X1F", 31},
      {"negated hex", u"-$1F", -31},
      {"signed hex", u"+$10", 16},
      {"hex all ones is minus one", u"$FFFFFFFF", -1},
      {"hex top bit", u"$80000000", std::numeric_limits<int32_t>::min()},
      {"hex largest", u"$7FFFFFFF", 2147483647},
      {"hex nine significant digits", u"$100000000", 0},
      {"hex leading zeros do not count", u"$000000001", 1},
      {"negated hex top bit wraps", u"-$80000000", std::numeric_limits<int32_t>::min()},
      {"empty", u"", 0},
      {"only spaces", u"   ", 0},
      {"trailing letter", u"12a", 0},
      {"trailing space", u"1 ", 0},
      {"lone minus", u"-", 0},
      {"lone plus", u"+", 0},
      {"space after sign", u"- 1", 0},
      {"two signs", u"+-1", 0},
      {"dollar without digits", u"$", 0},
      {"0x without digits", u"0x", 0},
      {"sign inside hex", u"0x-1", 0},
      {"bad hex digit", u"$1G", 0},
      {"tab is no space", u"\t12", 0},
      {"full-width digits", u"\uFF11\uFF12", 0},
      {"decimal point", u"1.0", 0},
      {"exponent", u"1e3", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StrToIntZ(c.text), c.value);
  }
}

TEST(StrToIntZTest, IntToTextReadsBack) {
  // The smallest value is spelled -2147483647 - 1 to keep it an int. The literal 2147483648 does
  // not fit in int, so its negation would have a wider type and the braced list could not deduce
  // one element type.
  for (int32_t v : {0, 1, -1, 99, -100, 2147483647, -2147483647 - 1}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(StrToIntZ(IntToText(v)), v);
  }
}

// Every value in the table is exactly representable in binary, so plain equality is enough here.
// As with StrToIntZ, 0 also stands for rejected text. A point needs a digit on at least one side:
// ".5" and "5." are read, "." is not. Since -0.0 == 0, the sign of a zero result is not checked by
// these rows.
TEST(StrToFloatZTest, AcceptsOnlyCompleteNumbers) {
  struct Case {
    const char* name;
    std::u16string_view text;
    double value;
  } cases[] = {
      {"decimal", u"1.5", 1.5},
      {"space then signed exponent form", u" -2e3", -2000},
      {"plus sign", u"+1.5e+2", 150},
      {"capital E", u"1E3", 1000},
      {"negative exponent", u"25e-1", 2.5},
      {"leading point", u".5", 0.5},
      {"trailing point", u"5.", 5},
      {"several leading spaces", u"   12", 12},
      {"leading zeros", u"007.25", 7.25},
      {"lone point", u".", 0},
      {"minus and point", u"-.", 0},
      {"exponent without mantissa digits", u".e5", 0},
      {"empty", u"", 0},
      {"only spaces", u"  ", 0},
      {"lone plus", u"+", 0},
      {"lone minus", u"-", 0},
      {"exponent without digits", u"1e", 0},
      {"exponent sign without digits", u"1e+", 0},
      {"trailing space", u"1.5 ", 0},
      {"comma", u"1,5", 0},
      {"full-width one", u"\uFF11", 0},
      {"second point", u"1.2.3", 0},
      {"space inside", u"1 2", 0},
      {"hex", u"0x10", 0},
      {"letters", u"inf", 0},
      {"tab before", u"\t1", 0},
      {"two exponents", u"1e2e3", 0},
      {"decimal exponent", u"1e2.5", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StrToFloatZ(c.text), c.value);
  }
}

// The expected values are the compiler's own reading of the same decimals, and equality allows no
// last-place difference. The 30 digits of the row with many zeros do not fit a 64-bit integer, so
// the magnitude of digits that are not kept must still count against the exponent -29 for the
// result to be 1.
TEST(StrToFloatZTest, GivesTheNearestDouble) {
  struct Case {
    const char* name;
    std::u16string_view text;
    double value;
  } cases[] = {
      {"one tenth", u"0.1", 0.1},
      {"sum text", u"0.3", 0.3},
      {"fifteen digits", u"123456789012.345", 123456789012.345},
      {"small", u"1E-5", 1e-5},
      {"twenty digits", u"12345678901234567890", 12345678901234567890.0},
      {"digits beyond nineteen in the fraction", u"1.23456789012345678901234",
       1.23456789012345678901234},
      {"many zeros then exponent", u"100000000000000000000000000000e-29", 1},
      {"many fraction zeros", u"0.00000000000000000000000000000001e32", 1},
      {"largest double", u"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"smallest normal", u"2.2250738585072014e-308", std::numeric_limits<double>::min()},
      {"smallest subnormal", u"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
      {"negative large", u"-1e300", -1e300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StrToFloatZ(c.text), c.value);
  }
}

// A whole number (whatever its point and exponent say) is rounded once, to
// the nearest double, as std::from_chars rounds it: 19 digits and fewer, above
// 2^53 where rounding starts, in each form the reader sees.
TEST(StrToFloatZTest, WholeNumbersAreRoundedOnce) {
  // A fixed seed makes the sequence of std::mt19937_64 the same on every run, so a failing value
  // can be reproduced.
  std::mt19937_64 rng(5);
  for (int i = 0; i < 100000; ++i) {
    const int digits = 1 + i % 19;
    // The bound is 10^19, which still fits in uint64_t, so m starts with at most 19 digits.
    uint64_t m = rng() % 10000000000000000000u;
    // Each division removes one digit. With digits = 3 there are 16 divisions, which leaves m
    // below 1000.
    for (int k = digits; k < 19; ++k) m /= 10;
    // Odd values here lie exactly halfway between two doubles. 9007199254740993, for example, is
    // midway between ...992 and ...994 and goes to ...992, the one with the even mantissa.
    if (i % 7 == 0) m = (uint64_t{1} << 53) + rng() % 4096;  // where doubles step by 2
    const std::string whole = std::to_string(m);
    double expected = 0;
    std::from_chars(whole.data(), whole.data() + whole.size(), expected);
    SCOPED_TRACE(whole);
    // For m = 123 the forms are "123", "-123", "123.", "123e0" and "12.3e1". A single digit such
    // as 5 makes the last one ".5e1", so the form without integer digits is covered as well.
    for (const std::string& text :
         {whole, "-" + whole, whole + ".", whole + "e0",
          whole.substr(0, whole.size() - 1) + "." + whole.back() + "e1"}) {
      const double v = StrToFloatZ(testsupport::U16(text));
      ASSERT_EQ(v, text[0] == '-' ? -expected : expected) << text;
    }
  }
}

// Values beyond the double range read as 0 like other unusable numbers; tiny
// values underflow to zero of the text's sign.
TEST(StrToFloatZTest, OutOfRange) {
  // 1.7976931348623159e308 lies more than half a step above the largest double, so rounding to
  // nearest would leave the finite range and the answer is 0. A zero mantissa stays zero however
  // large its exponent is, and the huge exponents must not wrap around while they are being read.
  struct Case {
    const char* name;
    std::u16string_view text;
    double value;
  } cases[] = {
      {"overflow", u"1e400", 0},
      {"negative overflow", u"-1e400", 0},
      {"just above the largest double", u"1.7976931348623159e308", 0},
      {"huge exponent", u"1e99999999999999999999999999", 0},
      {"underflow", u"1e-400", 0},
      {"huge negative exponent", u"1e-99999999999999999999999999", 0},
      {"zero with huge exponent", u"0e99999999999999999999", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double v = StrToFloatZ(c.text);
    EXPECT_EQ(v, c.value);
    EXPECT_TRUE(std::isfinite(v));
  }
  // The sign needs its own check because -0.0 compares equal to 0 and would pass the comparison in
  // the table.
  EXPECT_TRUE(std::signbit(StrToFloatZ(u"-1e-400")));
}

// The size is the point of these inputs: work that grows with the square of the length would take
// on the order of 10^14 steps here.
TEST(StrToFloatZTest, VeryLongTextsAreReadInOnePass) {
  const std::size_t n = 10'000'000;
  std::u16string digits(n, u'7');
  EXPECT_EQ(StrToFloatZ(digits), 0) << "ten million digits overflow";

  // The only nonzero digit comes after ten million zeros, far below the smallest subnormal, so the
  // value underflows.
  std::u16string tiny = u"0." + std::u16string(n, u'0') + u"1";
  EXPECT_EQ(StrToFloatZ(tiny), 0);

  // The digits stand for 10^10000000 and the exponent cancels that exactly. Limiting either part
  // to the range of a double before combining them would give 0 or an overflow instead of 1.
  std::u16string scaled = u"1" + std::u16string(n, u'0') + u"e-10000000";
  EXPECT_EQ(StrToFloatZ(scaled), 1);

  // The character that spoils the number comes last, so it is met only after all the digits.
  std::u16string broken = std::u16string(n, u'1') + u"x";
  EXPECT_EQ(StrToFloatZ(broken), 0);
}

// Fifteen significant digits are kept and trailing zeros dropped: 0.1 + 0.2 is stored as
// 0.30000000000000004 and becomes "0.3". Values from 0.0001 up to, but not including, 10^15 are
// written in fixed form, others with an exponent that has no plus sign and no padding zeros.
// Negative zero loses its sign.
TEST(FloatToTextTest, GeneralForm) {
  struct Case {
    const char* name;
    double value;
    std::u16string_view text;
  } cases[] = {
      {"whole", 100, u"100"},
      {"three", 3, u"3"},
      {"half", 2.5, u"2.5"},
      {"negative fraction", -0.25, u"-0.25"},
      {"one third", 1.0 / 3, u"0.333333333333333"},
      {"sum with binary residue", 0.1 + 0.2, u"0.3"},
      {"smallest fixed", 0.0001, u"0.0001"},
      {"zeros after the point", 0.000123, u"0.000123"},
      {"first exponent form", 0.00005, u"5E-5"},
      {"ten to minus five", 0.00001, u"1E-5"},
      {"negative exponent form", -1e-5, u"-1E-5"},
      {"exponent with fraction", 0.0000123, u"1.23E-5"},
      {"fifteen integer digits", 123456789012345, u"123456789012345"},
      {"rounded at fifteen digits", 123456789012345.6, u"123456789012346"},
      {"ten to fifteen", 1e15, u"1E15"},
      {"sixteen integer digits", 1234567890123456.0, u"1.23456789012346E15"},
      {"large", 1e100, u"1E100"},
      {"small", 1.5e-100, u"1.5E-100"},
      {"largest double", std::numeric_limits<double>::max(), u"1.79769313486232E308"},
      {"smallest subnormal", std::numeric_limits<double>::denorm_min(), u"4.94065645841247E-324"},
      {"positive zero", 0.0, u"0"},
      {"negative zero", -0.0, u"0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FloatToText(c.value), c.text);
  }
}

// The choice between fixed and exponent form is made after rounding. 999999999999999.9 has sixteen
// nines, carries to 10^15 and so takes the exponent form, while 9.999999999999999e-05 carries the
// other way, to 0.0001 in fixed form.
TEST(FloatToTextTest, RoundingAtTheSixteenthDigit) {
  struct Case {
    const char* name;
    double value;
    std::u16string_view text;
  } cases[] = {
      {"nines carry to one", 0.9999999999999999, u"1"},
      {"carry switches to exponent form", 999999999999999.9, u"1E15"},
      {"carry adds an integer digit", 99999999999999.98, u"100000000000000"},
      {"carry switches to fixed form", 9.999999999999999e-05, u"0.0001"},
      {"fourteen nines stay", 9.9999999999999e-05, u"9.9999999999999E-5"},
      {"half at the sixteenth digit rounds up", 1.000000000000005, u"1.00000000000001"},
      {"negative rounds on the magnitude", -1.000000000000005, u"-1.00000000000001"},
      // The exact value is 657.28625707842149950..., its 18-digit image
      // 657.286257078421500, which rounds up where the exact value would not.
      {"half made by the 18-digit image", 657.2862570784215, u"657.286257078422"},
      {"below half", 657.2862570784214, u"657.286257078421"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FloatToText(c.value), c.text);
  }
}

TEST(FloatToTextTest, NonFiniteValuesGiveAWord) {
  EXPECT_EQ(FloatToText(kInf), u"INF");
  EXPECT_EQ(FloatToText(-kInf), u"-INF");
  EXPECT_EQ(FloatToText(kNaN), u"NAN");
}

// Every number that becomes a text the host cannot read back as its value is
// counted by the live watches, whichever helper wrote it: infinities, NaNs,
// values whose 15 digits round past the largest double, fixed-point texts of
// more than 15 integer digits. Everything short of that is not, and the texts
// themselves stay as they were.
TEST(NonFiniteWatchTest, CountsWhatCannotBeReadBack) {
  // The largest double is 1.7976931348623157E308, but its 15-digit text ends in ...232E308, which
  // is larger than any double and so does not read back. The sixteenth digit of the image decides:
  // 1.7976931348623153e308 rounds up to that text, while 1.797693134862315e308 is stored slightly
  // below its decimal, as 1.79769313486231491e308, and rounds down.
  constexpr double kMax = std::numeric_limits<double>::max();
  const struct {
    const char* name;
    // The call is stored rather than its result, so the writing happens inside the loop while a
    // watch is alive, not when the table is built.
    std::function<std::u16string()> write;
    std::u16string text;
    bool counted;
  } cases[] = {
      {"NaN", [] { return FloatToText(kNaN); }, u"NAN", true},
      {"infinity, fixed", [] { return FormatFixed(kInf, 2); }, u"INF", true},
      {"minus infinity, grouped", [] { return FormatGrouped(-kInf, 0); }, u"-INF", true},
      {"largest double", [] { return FloatToText(kMax); }, u"1.79769313486232E308", true},
      {"largest double, negative", [] { return FloatToText(-kMax); }, u"-1.79769313486232E308",
       true},
      {"first to round past it", [] { return FloatToText(1.7976931348623153e308); },
       u"1.79769313486232E308", true},
      {"last to round below it", [] { return FloatToText(1.797693134862315e308); },
       u"1.79769313486231E308", false},
      {"1e308", [] { return FloatToText(1e308); }, u"1E308", false},
      {"smallest subnormal", [] { return FloatToText(4.9e-324); }, u"4.94065645841247E-324", false},
      {"15 integer digits", [] { return FormatFixed(999999999999999, 3); }, u"999999999999999.000",
       false},
      {"15 digits, grouped and negative", [] { return FormatGrouped(-999999999999999.4, 0); },
       u"-999,999,999,999,999", false},
      {"rounded up to 16 digits", [] { return FormatGrouped(999999999999999.5, 0); },
       u"1,000,000,000,000,000", true},
      {"1e15", [] { return FormatFixed(1e15, 0); }, u"1000000000000000", true},
      {"tiny, fixed", [] { return FormatGrouped(4.9e-324, 2); }, u"0.00", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The watch has to exist before c.write() runs. A new one for each row makes the expected
    // count exactly 0 or 1. The written text matters, not the value: 999999999999999.5 has 15
    // integer digits but is counted because it rounds to 16.
    MyFunc::NonFiniteWatch watch;
    EXPECT_EQ(c.write(), c.text);
    EXPECT_EQ(watch.Count(), c.counted ? 1 : 0);
  }
  // Watches nest; each counts what happened while it lived.
  MyFunc::NonFiniteWatch outer;
  // Only outer is alive here, and -1e300 in fixed form has far more than 15 integer digits, so
  // this adds one to outer alone.
  FormatFixed(-1e300, 3);
  {
    MyFunc::NonFiniteWatch inner;
    FloatToText(kNaN);
    FloatToText(1);
    EXPECT_EQ(inner.Count(), 1);
  }
  // One count comes from -1e300 before inner existed and one from the NaN, which both watches saw.
  // The text of 1 adds nothing.
  EXPECT_EQ(outer.Count(), 2);
  MyFunc::NonFiniteWatch later;
  EXPECT_EQ(later.Count(), 0);
}

// The general form made the plain way: the 18-digit image rounded half up at
// the 16th digit, trailing zeros dropped.
std::string PlainGeneralForm(double v) {
  // This also catches -0.0, which compares equal to 0, so no sign is written for it.
  if (v == 0) return "0";
  char buf[40];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 17);
  std::string digits;
  // Collects the 18 digits without the point. The loop relies on finding an 'e', so v must be
  // finite: the texts "inf" and "nan" contain none.
  for (const char* p = buf; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  int exp10 = 0;
  const char* e = std::find(buf, res.ptr, 'e') + 1;
  // std::from_chars does not accept a leading plus sign, so the one in "e+05" is stepped over. A
  // minus sign is left for it to read.
  std::from_chars(*e == '+' ? e + 1 : e, res.ptr, exp10);
  // The number of digits before the decimal point. 150 is 1.5e2 and gives 3; 0.005 is 5e-3 and
  // gives -2, meaning two zeros follow the point before the first digit.
  int point = exp10 + 1;
  // Must be read before the resize cuts this digit off. Digits 17 and 18 cannot change a half-up
  // decision, so they are not looked at.
  const bool up = digits[15] >= '5';
  digits.resize(15);
  if (up) {
    // Carries from the fifteenth digit leftwards, turning nines into zeros until a digit can be
    // raised.
    int i = 14;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      // All fifteen digits were nines, so the value becomes a one followed by zeros and the point
      // moves one place: 999.9999999999999 gives "1000..." with point going from 3 to 4.
      digits = "1" + digits.substr(0, 14);
      ++point;
    } else {
      ++digits[static_cast<size_t>(i)];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());
  std::string out = v < 0 ? "-" : "";
  // -3 corresponds to 0.0001 and 15 to a number with fifteen integer digits. point already
  // includes a carry, so 10^15 reached by rounding falls outside.
  if (point >= -3 && point <= 15) {
    if (point <= 0) return out + "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    // Puts back integer zeros that the trimming removed: 100 arrives as "1" with point 3 and gets
    // two zeros.
    if (n <= point) return out + digits + std::string(static_cast<size_t>(point - n), '0');
    return out + digits.substr(0, static_cast<size_t>(point)) + "." +
           digits.substr(static_cast<size_t>(point));
  }
  out += digits.substr(0, 1);
  if (n > 1) out += "." + digits.substr(1);
  // One digit stands before the point in this form, so the exponent is one less than point.
  // std::to_string writes no plus sign.
  return out + "E" + std::to_string(point - 1);
}

// Whole numbers and short decimals take shortcuts; every kind of value gives
// what the 18-digit image gives.
TEST(FloatToTextTest, SameAsThePlainRoundingOfTheImage) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 300000; ++i) {
    double v = 0;
    const uint64_t bits = rng();
    switch (i % 5) {
      // Random bits taken as a double reach every exponent, and sometimes infinity or NaN, which
      // are skipped below.
      case 0: std::memcpy(&v, &bits, sizeof v); break;
      case 4:  // a whole number, also just beside 10^15 and 2^53
        // Large shifts leave a small number. With a shift of 60 or more it is 0 to 15, and adding
        // 10^15 - 8 then gives values on both sides of the switch to exponent form.
        v = static_cast<double>(bits >> (rng() % 64)) + (i % 3 == 0 ? 1e15 - 8 : 0);
        break;
      case 1:  // a short decimal at any scale
        // The power of ten runs from -25 to 14.
        v = static_cast<double>(bits % 100000000) *
            std::pow(10.0, static_cast<int>(rng() % 40) - 25);
        break;
      case 2:  // just beside a short decimal
        // Moves exactly one double up or down, depending on bit 40. Such a value looks like a
        // short decimal but is not the double nearest to it.
        v = std::nextafter(static_cast<double>(bits % 1000000) / 1000,
                           (bits >> 40) % 2 ? 1e300 : -1e300);
        break;
      default:  // subnormal and near the normal limit
        // The factor stays below 2^24 and the exponent between -1074 and -1015, so the values lie
        // on both sides of 2^-1022, the smallest normal double.
        v = std::ldexp(static_cast<double>(bits % 10000000), -1074 + static_cast<int>(rng() % 60));
        break;
    }
    // PlainGeneralForm can only handle finite values.
    if (!std::isfinite(v)) continue;
    if (bits % 3 == 0) v = -v;
    ASSERT_EQ(U8(FloatToText(v)), PlainGeneralForm(v)) << i;
  }
}

// The 18 digits every rounding starts from are worked out in integers where
// the numbers allow; they must be the digits std::to_chars gives, also where
// the 19th digit is an exact half, where rounding carries into a new digit
// and at the edges of that range. There the text is rounded from them alone,
// also for decimals whose shortest digits would do.
TEST(FloatToTextTest, ImageDigitsAreThoseOfToChars) {
  struct Row {
    const char* name;
    std::vector<double> values;
  };
  // The size must cover every index filled below, up to rows[5].
  std::vector<Row> rows(6);
  rows[0].name = "exact halves at the 19th digit (steps of 1/8 above 10^15)";
  // Doubles between 2^49 and 2^50 are 1/8 apart, so each sum is exact. 1000000000000000.125 has 19
  // digits and lies exactly halfway between the 18-digit values ending in .12 and .13.
  for (int k = 0; k < 2000; ++k) rows[0].values.push_back(1e15 + 0.125 * k);
  rows[1].name = "around every power of ten";
  for (int e = -8; e <= 19; ++e) {
    double v = std::pow(10.0, e);
    // Goes back eight doubles first, so the sixteen values stored next are eight below the power,
    // the power itself and seven above it.
    for (int k = 0; k < 8; ++k) v = std::nextafter(v, 0.0);
    for (int k = 0; k < 16; ++k, v = std::nextafter(v, kInf)) rows[1].values.push_back(v);
  }
  rows[2].name = "nines that carry into a new digit";
  for (int e = -6; e <= 17; ++e) {
    const double v = 9.99999999999999999 * std::pow(10.0, e);
    for (double w : {std::nextafter(v, 0.0), v, std::nextafter(v, kInf)})
      rows[2].values.push_back(w);
  }
  rows[3].name = "random mantissas at every binary exponent from 2^-24 to 2^66";
  std::mt19937_64 rng(11);
  for (int e = -24; e <= 66; ++e) {
    for (int k = 0; k < 500; ++k) {
      // The shift leaves 52 random bits, which scaled by 2^-52 fill the fraction of a double
      // exactly. The result lies from 2^e up to, but not including, 2^(e+1).
      rows[3].values.push_back(std::ldexp(1.0 + static_cast<double>(rng() >> 12) * 0x1p-52, e));
    }
  }
  rows[4].name = "whole numbers from 2^52 up";
  for (int k = 0; k < 5000; ++k) {
    // The shift leaves 53 bits, which convert to double without rounding. Scaling by up to 2^13
    // keeps the number whole and below 2^66.
    rows[4].values.push_back(
        std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(k % 14)));
  }
  rows[5].name = "decimals of 7 to 15 places in a drawing's range";
  for (int k = 0; k < 20000; ++k) {
    const int places = 7 + k % 9;
    // The numerator is below 10^11, so 7 places give values below 10^4 and 15 places values below
    // 10^-4.
    rows[5].values.push_back(static_cast<double>(rng() % 100000000000) / std::pow(10.0, places));
  }
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (const double v : r.values) {
      if (v == 0) continue;
      // The image is expected to be the same for v and -v, because it is compared with the text of
      // the magnitude. The sign shows only in the FloatToText comparison.
      for (const double signed_v : {v, -v}) {
        char buf[40];
        const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(signed_v),
                                       std::chars_format::scientific, 17);
        ASSERT_EQ(detail::DecimalImageText(signed_v), std::string(buf, res.ptr)) << buf;
        ASSERT_EQ(U8(FloatToText(signed_v)), PlainGeneralForm(signed_v)) << buf;
      }
    }
  }
}

// Any double written and read back comes within the 15-digit precision, the
// text reads back to itself, it has at most 15 significant digits and never
// a "+".
TEST(FloatToTextTest, RoundTripOverManyDoubles) {
  std::mt19937_64 rng(20240601);
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    uint64_t bits = rng();
    // Half the values in a drawing-sized range, half over every exponent.
    double v;
    if (i % 2 == 0) {
      // 53 random bits times 2^-53 give a value from 0 up to, but not including, 1, which is then
      // stretched to the range from -10^6 to 10^6.
      v = std::ldexp(static_cast<double>(bits >> 11), -53) * 2e6 - 1e6;
    } else {
      std::memcpy(&v, &bits, sizeof v);
    }
    if (!std::isfinite(v) || v == 0) continue;
    ++checked;
    const std::u16string text = FloatToText(v);
    const double back = StrToFloatZ(text);
    const std::string t = U8(text);
    // Half a unit of the 15th digit, plus the last-place error of reading.
    char buf[40];
    // No decimals are requested because only the exponent after the 'e' is used.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 0);
    int exp10 = 0;
    const char* e = std::find(buf, res.ptr, 'e') + 1;
    std::from_chars(*e == '+' ? e + 1 : e, res.ptr, exp10);
    // The weight of the fifteenth significant digit: for 1234.5 the exponent is 3 and the unit
    // 10^-11. For the tiniest values this power underflows to 0, and ulp alone provides the
    // tolerance.
    const double unit = std::pow(10.0, exp10 - 14);
    // The step is taken towards zero so that it stays finite even for the largest double.
    const double ulp = std::fabs(std::nextafter(v, 0.0) - v);
    ASSERT_LE(std::fabs(back - v), 0.5001 * unit + ulp) << t;
    // One trip through text may change the value, but a second must not: the text that was read
    // has to come out again unchanged.
    ASSERT_EQ(FloatToText(back), text) << t;
    ASSERT_EQ(t.find('+'), std::string::npos) << t;
    int significant = 0;
    bool leading = true;
    // Only the mantissa is counted, since the text is cut at 'E'; without one, find returns npos
    // and the whole text is used. Zeros before the first nonzero digit do not count, so "0.00012"
    // has two significant digits, while "100" has three.
    for (char ch : t.substr(0, t.find('E'))) {
      if (ch < '0' || ch > '9') continue;
      if (leading && ch == '0') continue;
      leading = false;
      ++significant;
    }
    ASSERT_LE(significant, 15) << t;
  }
  // Guards against the skip above emptying the loop. Random bits give infinity or NaN about once
  // in 2048 draws, so nearly all values should be checked.
  EXPECT_GT(checked, 190000);
}

// Texts with 17 significant digits identify a double; reading them lands on it
// or, where the power of ten is itself rounded (beyond 10^27), next to it.
TEST(StrToFloatZTest, ShortestTextsReadBackWithinOneUnit) {
  std::mt19937_64 rng(77);
  for (int i = 0; i < 100000; ++i) {
    uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    char buf[64];
    // Without a precision argument std::to_chars writes the shortest text that identifies the
    // double.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    const std::u16string text(buf, res.ptr);
    const double back = StrToFloatZ(text);
    if (back != v) {
      // nextafter(v, back) equals back only when no other double lies between the two, so an error
      // of one step is the most that passes.
      ASSERT_EQ(std::nextafter(v, back), back) << std::string(buf, res.ptr);
      // Between 10^-10 and 10^10 in magnitude no difference at all is accepted.
      ASSERT_TRUE(std::fabs(v) < 1e-10 || std::fabs(v) > 1e10) << std::string(buf, res.ptr);
    }
  }
}

// Halves are judged on the stored value, not the typed decimal. 1.005 is stored slightly below
// itself and gives "1.00", while 0.125 is exact and gives "0.13". Exact halves go away from zero,
// so 2.5 gives "3", not the even "2". A minus sign is written only if a nonzero digit survives
// rounding. Digits past the eighteenth significant one do not come from the value: 10^20 is filled
// up with zeros.
TEST(FormatFixedTest, ExactDecimals) {
  struct Case {
    const char* name;
    double value;
    int decimals;
    std::u16string_view text;
  } cases[] = {
      {"no decimals, no separator", 1234.4, 0, u"1234"},
      {"half away from zero", 1234.5, 0, u"1235"},
      {"negative half away from zero", -1234.5, 0, u"-1235"},
      {"even half still rounds up", 2.5, 0, u"3"},
      {"lone half", 0.5, 0, u"1"},
      {"exact binary half", 0.125, 2, u"0.13"},
      {"binary value below the half", 1.005, 2, u"1.00"},
      {"padding zeros", 2.5, 3, u"2.500"},
      {"nines carry", 0.9999, 3, u"1.000"},
      {"carry adds an integer digit", 999.9996, 3, u"1000.000"},
      {"zero", 0.0, 3, u"0.000"},
      {"zero without decimals", 0.0, 0, u"0"},
      {"negative zero", -0.0, 2, u"0.00"},
      {"negative rounding to zero has no sign", -0.001, 2, u"0.00"},
      {"negative rounding away from zero", -0.005, 2, u"-0.01"},
      {"tiny", 1e-20, 5, u"0.00000"},
      {"first kept digit rounds up", 0.000005, 5, u"0.00001"},
      {"eighteen digits of one tenth", 0.1, 18, u"0.100000000000000006"},
      {"rounded at the seventeenth decimal", 0.1, 17, u"0.10000000000000001"},
      {"more than eighteen decimals are not written", 0.1, 25, u"0.100000000000000006"},
      {"negative count means none", 1.5, -1, u"2"},
      {"no thousands separator", 1234567.891, 2, u"1234567.89"},
      {"digits beyond the eighteenth are zeros", 1e20, 2, u"100000000000000000000.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text);
  }
}

TEST(FormatGroupedTest, ThousandsSeparators) {
  struct Case {
    const char* name;
    double value;
    int decimals;
    std::u16string_view text;
  } cases[] = {
      {"negative millions", -1234567.891, 2, u"-1,234,567.89"},
      {"below a thousand", 123, 0, u"123"},
      {"one thousand", 1234, 0, u"1,234"},
      {"six digits", 123456, 1, u"123,456.0"},
      {"carry opens a group", 999.999, 2, u"1,000.00"},
      {"long", 1234567890123.0, 0, u"1,234,567,890,123"},
      {"zero", 0.0, 2, u"0.00"},
      {"negative rounding to zero", -0.004, 2, u"0.00"},
      {"half away from zero", 1234.5, 0, u"1,235"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatGrouped(c.value, c.decimals), c.text);
  }
}

TEST(FormatFixedTest, NonFiniteValuesGiveAWord) {
  EXPECT_EQ(FormatFixed(kInf, 2), u"INF");
  EXPECT_EQ(FormatGrouped(-kInf, 2), u"-INF");
  EXPECT_EQ(FormatFixed(kNaN, 0), u"NAN");
}

TEST(RoundToTest, ModesAndScales) {
  struct Case {
    const char* name;
    double value;
    int decimals;
    int mode;
    double result;
    // Marks rows whose result depends on the wider mantissa. They are skipped where long double
    // does not have one, since the product would be rounded differently there.
    bool extendedOnly;
  } cases[] = {
      {"truncate", 1234.5674, 3, 0, 1234.567, false},
      {"round up", 1234.5674, 3, 1, 1234.568, false},
      {"round half up below the half", 1234.5674, 3, 2, 1234.567, false},
      {"round half up", 1234.5678, 2, 2, 1234.57, false},
      {"round up drops a tenth of the last unit", 1234.56705, 3, 1, 1234.567, false},
      {"whole half", 2.5, 0, 2, 3, false},
      {"negative keeps its sign", -2.5, 0, 2, -3, false},
      {"negative round up on the magnitude", -1234.5674, 3, 1, -1234.568, false},
      {"negative truncates towards zero", -1.99, 0, 0, -1, false},
      {"other modes round half up", 2.5, 0, 7, 3, false},
      {"negative mode rounds half up", 2.5, 0, -1, 3, false},
      {"decimal half below the binary value", 1.005, 2, 2, 1.0, false},
      {"fifteen decimals scale by one", 2.5, 15, 2, 3, false},
      {"negative decimals scale by one", 2.4, -1, 1, 3, false},
      {"rounds to zero", 0.0004, 3, 2, 0, false},
      {"metres rounding to zero", 0.4, 0, 2, 0, false},
      {"fourteen decimals", 0.5, 14, 0, 0.5, false},
      // 1.115 is stored as 1.11499999999999999..., whose product with 100 only
      // stays below 111.5 in extended precision.
      {"residue kept in extended precision", 1.115, 2, 2, 1.11, true},
      {"truncation sees the binary residue", 12.3456, 14, 0, 12.34559999999999, true},
      // Just below 0.1 the added 0.9 must not reach 1; with 0.9 as a double
      // (0.90000000000000002) it would.
      {"remainder just below a tenth is dropped", 0.09999999999999999, 0, 1, 0, true},
  };
  for (const auto& c : cases) {
    if (c.extendedOnly && !kExtended) continue;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RoundTo(c.value, c.decimals, c.mode), c.result);
  }
}

TEST(RoundToTest, SymmetricAboutZero) {
  for (double v : {0.5, 1.25, 1234.5674, 0.0004, 99.95}) {
    for (int mode = 0; mode <= 2; ++mode) {
      for (int n : {0, 1, 3, 8}) {
        SCOPED_TRACE(testing::Message() << v << " n=" << n << " mode=" << mode);
        EXPECT_EQ(RoundTo(-v, n, mode), -RoundTo(v, n, mode));
      }
    }
  }
}

}  // namespace
