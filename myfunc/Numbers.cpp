// Number <-> text conversions. The exchange file and the dimension texts depend
// on the exact digits, so all formatting works on decimal digit strings and
// never on printf.
//
// Each conversion has one rule; the faster paths below must give exactly what
// the rule gives, and the tests named with them (NumbersTest unless said
// otherwise) hold them to it.
//
// The decimal image: |v| as 18 significant digits, correctly rounded from its
// exact binary value, as std::to_chars writes it in scientific form with 17
// decimals. Both writers round from it. From about 1e-5 to 1e17 it is worked
// out in 128-bit integers (IntegerImageWhole), elsewhere by std::to_chars
// (MakeImage): FloatToTextTest.ImageDigitsAreThoseOfToChars compares all 18
// digits with std::to_chars through detail::DecimalImageText.
//
// FloatToText, and WriteFloatText with the same bytes: the image rounded half
// up at the 16th digit, trailing zeros dropped; the fixed form for
// 0.0001 <= |v| < 10^15, else the scientific form. The rule as written is
// PlainGeneralForm in the tests, which FloatToTextTest.SameAsThePlainRounding-
// OfTheImage and ImageDigitsAreThoseOfToChars compare with on every kind of
// value; GeneralForm and RoundingAtTheSixteenthDigit name the edges, and
// WriterNumbers.RealsAndIntegersInLines (WriterTest) the lines. The paths,
// tried in this order (FloatChars, MakeGeneralDigits):
//   1. a whole number below 10^15 is its own digits (the whole numbers of
//      SameAsThePlainRoundingOfTheImage, also beside 10^15 and 2^53);
//   2. a normal value of at most two decimal places: the short decimal that
//      reads back as v (ShortDecimalDigits; the short decimals and their
//      neighbours in SameAsThePlainRoundingOfTheImage);
//   3. from about 1e-5 to 1e17: the integer image, rounded as a whole number
//      (RoundImageWhole; ImageDigitsAreThoseOfToChars at every binary
//      exponent, at exact halves and at carries);
//   4. a normal value outside that range: a short decimal of up to six
//      places, else std::to_chars' shortest digits when they are at most 15
//      (both are the image's rounding, as shown at ShortDecimalDigits; the
//      short decimals at any scale and the random bit patterns of
//      SameAsThePlainRoundingOfTheImage);
//   5. otherwise, and for subnormals, the image by std::to_chars rounded by
//      RoundImage (the subnormals of SameAsThePlainRoundingOfTheImage).
//
// FormatFixed and FormatGrouped: the image rounded half away from zero at n
// decimals (0 to 18), FormatGrouped with "," between groups of three integer
// digits; a text of zeros has no sign. One path (FixedDigits) on the image of
// either source: FormatFixedTest.ExactDecimals, FormatGroupedTest.Thousands-
// Separators, ImageDigitsAreThoseOfToChars for the image, and
// DimValueTextTest.FormatsEveryCombination and the golden tests for the
// dimension values.
//
// StrToFloatZ: the first 19 significant digits as a whole number m and the
// rest of the text as a scale k; m x 10^k is formed in extended precision and
// rounded once to double (StrToFloatZTest.GivesTheNearestDouble). Fast path: a
// whole number (k = 0) goes straight to double, the same single rounding
// (StrToFloatZTest.WholeNumbersAreRoundedOnce, against std::from_chars).
//
// RoundTo: scaled, added to and truncated in extended precision; one path
// (RoundToTest.ModesAndScales).
//
// Whatever cannot be read back as its value is counted by the live
// NonFiniteWatch objects (NonFiniteWatchTest.CountsWhatCannotBeReadBack).
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "MyFunc.h"

namespace MyFunc {

namespace {

// ---- Shared ------------------------------------------------------------

thread_local NonFiniteWatch* innermostWatch = nullptr;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string NonFiniteText(double v) {
  detail::CountNonFinite();
  if (std::isnan(v)) return u"NAN";
  return v < 0 ? u"-INF" : u"INF";
}

// ---- Powers of ten in extended precision (reading, RoundTo) -------------

// Powers of ten in extended precision. 10^0..10^27 are exact in a 64-bit
// mantissa; the coarse steps are correctly rounded literals within double range
// so that the table also compiles where long double is double.
constexpr std::array<long double, 28> kPow10Fine = [] {
  std::array<long double, 28> t{};
  long double p = 1;
  for (auto& v : t) {
    v = p;
    p *= 10;
  }
  return t;
}();
constexpr std::array<long double, 11> kPow10Coarse = {
    1e0L, 1e27L, 1e54L, 1e81L, 1e108L, 1e135L, 1e162L, 1e189L, 1e216L, 1e243L, 1e270L};
constexpr int kPow10Max = 27 * 11 - 1;  // 296

long double Pow10(int k) {  // 0 <= k <= kPow10Max
  return kPow10Coarse[static_cast<std::size_t>(k / 27)] *
         kPow10Fine[static_cast<std::size_t>(k % 27)];
}

// m x 10^k in extended precision.
long double ScaleByPow10(long double m, int k) {
  if (k >= 0) {
    for (; k > kPow10Max; k -= kPow10Max) m *= Pow10(kPow10Max);
    return m * Pow10(k);
  }
  k = -k;
  for (; k > kPow10Max; k -= kPow10Max) m /= Pow10(kPow10Max);
  return m / Pow10(k);
}

// ---- The 18-digit decimal image ----------------------------------------

// The value as 18 significant decimal digits, correctly rounded from its exact
// binary value, with the decimal exponent of the first digit:
// |v| = d0.d1...d17 x 10^exp10. v must be finite and not zero.
struct DecimalImage {
  std::array<char, 18> digits{};
  int exp10 = 0;
};

// 128-bit unsigned arithmetic from two 64-bit halves, enough for the exact
// products below.
struct U128 {
  uint64_t hi = 0, lo = 0;
};

U128 Multiply(uint64_t a, uint64_t b) {
  const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), mid << 32 | (p00 & 0xFFFFFFFFu)};
}

// x >> k and the bits shifted out compared with half of 2^k (-1 below, 0
// equal, 1 above), for 0 < k < 128.
uint64_t ShiftOut(const U128& x, int k, int& rest) {
  uint64_t whole = 0, outHi = 0, outLo = 0, halfHi = 0, halfLo = 0;
  if (k < 64) {
    whole = x.lo >> k | (k > 0 ? x.hi << (64 - k) : 0);
    outLo = x.lo & ((uint64_t{1} << k) - 1);
    halfLo = uint64_t{1} << (k - 1);
  } else {
    whole = k == 64 ? x.hi : x.hi >> (k - 64);
    outHi = k == 64 ? 0 : x.hi & ((uint64_t{1} << (k - 64)) - 1);
    outLo = x.lo;
    if (k == 64) {
      halfLo = uint64_t{1} << 63;
    } else {
      halfHi = uint64_t{1} << (k - 65);
    }
  }
  rest = outHi != halfHi ? (outHi < halfHi ? -1 : 1)
                         : (outLo != halfLo ? (outLo < halfLo ? -1 : 1) : 0);
  return whole;
}

constexpr std::array<uint64_t, 20> kPow10U64 = [] {
  std::array<uint64_t, 20> t{};
  uint64_t p = 1;
  for (auto& v : t) {
    v = p;
    p *= 10;
  }
  return t;
}();

// The image by integer arithmetic where the numbers allow it: a = m x 2^q
// exactly, and a x 10^s = m x 10^s x 2^q is formed exactly in 128 bits with
// s chosen so that its whole part has 18 digits; that whole part, rounded to
// nearest with halves to even as std::to_chars rounds, is the image, given as
// the 18-digit whole number and the decimal exponent of its first digit. False
// outside about 1e-5 .. 1e17 and for subnormals.
bool IntegerImageWhole(double a, uint64_t& image, int& imageExp10) {
  uint64_t bits = 0;
  std::memcpy(&bits, &a, sizeof bits);
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  if (biased == 0 || biased == 0x7FF) return false;
  const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;
  const int q = biased - 1075;  // a = m x 2^q
  // floor(log10(2^(q + 52))), so that 10^e10 <= a < 10^(e10 + 2).
  const int e10 = ((q + 52) * 78913) >> 18;
  for (int s = 17 - e10; s >= 16 - e10; --s) {
    if (s < 0 || s > 22) return false;
    uint64_t whole = 0;
    int rest = -1;  // nothing shifted out
    if (q >= 0) {
      // a is a whole number below 2^64 here; a x 10^s has no fraction.
      if (q > 11) return false;
      const U128 x = Multiply(m << q, kPow10U64[static_cast<size_t>(s)]);
      if (x.hi != 0) continue;
      whole = x.lo;
    } else {
      // m x 10^s < 2^53 x 10^22 < 2^127.
      const U128 x = s <= 19 ? Multiply(m, kPow10U64[static_cast<size_t>(s)])
                             : Multiply(m * kPow10U64[static_cast<size_t>(s - 19)], kPow10U64[19]);
      const int k = -q;
      if (k >= 128) return false;
      if (k < 64 && (x.hi >> k) != 0) continue;  // a whole part of more than 64 bits
      whole = ShiftOut(x, k, rest);
    }
    if (whole >= kPow10U64[18]) continue;
    if (whole < kPow10U64[17]) return false;
    if (rest > 0 || (rest == 0 && (whole & 1) != 0)) ++whole;
    int exp10 = 17 - s;
    if (whole == kPow10U64[18]) {
      whole = kPow10U64[17];
      ++exp10;
    }
    image = whole;
    imageExp10 = exp10;
    return true;
  }
  return false;
}

// The same image as its 18 digits.
bool IntegerImage(double a, DecimalImage& img) {
  uint64_t whole = 0;
  if (!IntegerImageWhole(a, whole, img.exp10)) return false;
  for (int i = 17; i >= 0; --i) {
    img.digits[static_cast<size_t>(i)] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  }
  return true;
}

DecimalImage MakeImage(double v) {
  DecimalImage fast;
  if (IntegerImage(std::fabs(v), fast)) return fast;
  // Scientific form with 17 decimals: "d.ddddddddddddddddde[+-]xx".
  char buf[40];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 17);
  DecimalImage img;
  const char* p = buf;
  img.digits[0] = *p++;
  ++p;  // the point
  for (int i = 1; i < 18; ++i) img.digits[static_cast<std::size_t>(i)] = *p++;
  ++p;  // 'e'
  int exp = 0;
  std::from_chars(*p == '+' ? p + 1 : p, res.ptr, exp);
  img.exp10 = exp;
  return img;
}

// ---- Fixed point (FormatFixed, FormatGrouped) --------------------------

// Adds one unit at the last place of a digit string; true when the carry runs
// out of the front (all nines), in which case the digits become 1000...
bool IncrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  digits.pop_back();
  return true;
}

// Fixed-point digits of |x| rounded half away from zero at n decimals, working
// on the 18-digit image. Returns the integer part and the n fraction digits.
void FixedDigits(double x, int n, std::string& intPart, std::string& fracPart) {
  // scaled holds the digits of round(|x| * 10^n), most significant first.
  std::string scaled;
  if (x != 0) {
    const DecimalImage img = MakeImage(x);
    // Digits d0..d(kept-1) lie at or above the 10^-n place.
    const long long kept = static_cast<long long>(img.exp10) + 1 + n;
    if (kept >= 18) {
      scaled.assign(img.digits.begin(), img.digits.end());
      scaled.append(static_cast<std::size_t>(kept - 18), '0');
    } else if (kept >= 0) {
      scaled.assign(img.digits.begin(), img.digits.begin() + kept);
      if (img.digits[static_cast<std::size_t>(kept)] >= '5') {
        if (scaled.empty()) {
          scaled = "1";
        } else if (IncrementDigits(scaled)) {
          scaled.push_back('0');
        }
      }
    }
  }
  while (!scaled.empty() && scaled.front() == '0') scaled.erase(scaled.begin());
  if (scaled.size() < static_cast<std::size_t>(n) + 1) {
    scaled.insert(scaled.begin(), static_cast<std::size_t>(n) + 1 - scaled.size(), '0');
  }
  intPart = scaled.substr(0, scaled.size() - static_cast<std::size_t>(n));
  fracPart = scaled.substr(scaled.size() - static_cast<std::size_t>(n));
}

// Widening a double to 80-bit extended precision is exact, so the 18-digit
// image of the double is the extended value's image too: the result is the
// same where long double is only 64 bits (MSVC).
std::u16string FormatFixedImpl(double x, int n, bool grouped) {
  if (!std::isfinite(x)) return NonFiniteText(x);
  // At most 18 decimals, like the "%.nf" conversion whose texts the host
  // expects; the cap also bounds the text for absurd counts.
  if (n < 0) n = 0;
  if (n > 18) n = 18;
  std::string intPart, fracPart;
  FixedDigits(x, n, intPart, fracPart);
  // Digits beyond the 15th are the binary value's noise, not a measure.
  if (intPart.size() > 15) detail::CountNonFinite();
  const bool zero = intPart.find_first_not_of('0') == std::string::npos &&
                    fracPart.find_first_not_of('0') == std::string::npos;
  std::string out;
  // A value that rounds to zero is written without a sign ("0.00", not "-0.00").
  if (x < 0 && !zero) out.push_back('-');
  if (grouped) {
    for (std::size_t i = 0; i < intPart.size(); ++i) {
      if (i > 0 && (intPart.size() - i) % 3 == 0) out.push_back(',');
      out.push_back(intPart[i]);
    }
  } else {
    out += intPart;
  }
  if (n > 0) {
    out.push_back('.');
    out += fracPart;
  }
  return Widen(out);
}

// ---- General form (FloatToText, WriteFloatText) ------------------------

constexpr std::array<double, 7> kPow10Double = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};

// Digits are copied this many at a time (FloatChars).
constexpr std::size_t kCopied = 16;

// Significant digits of |v| rounded to at most 15, trailing zeros dropped, with
// |v| = 0.d1d2... x 10^e. v must be finite and not zero.
struct GeneralDigits {
  // Room for a fixed-size copy from any digit on (FloatChars).
  char digits[18 + kCopied] = {};
  int count = 0;
  int e = 0;
};

// The 18-digit image rounded half up at the 16th digit. When the shortest text
// that reads back as v has at most 15 digits it is that rounding already: v
// lies within a quarter unit of the 15th digit of those digits, and so does the
// image, so rounding the image at the 15th digit gives the same digits. Below
// the normal range doubles carry fewer digits and the image decides alone.
//
// Coordinates are mostly whole or short decimals: when |v| x 10^k rounds to a
// whole m below 10^15 and m / 10^k gives v back (both exact but for the final
// rounding), the decimal m x 10^-k reads back as v and has at most 15 digits,
// so it is that rounding too, found without any digit generation.
bool ShortDecimalDigits(double v, GeneralDigits& g, int maxPlaces = 6) {
  const double a = std::fabs(v);
  // A value that passes at k places has |v| x 10^maxPlaces within a few units
  // in the last place of a whole number; one that is clearly not, like most
  // points worked out with sines and cosines, is turned away by that one test.
  if (const double q = a * kPow10Double[static_cast<size_t>(maxPlaces)]; q < 1e15) {
    const double off = std::fabs(q - static_cast<double>(static_cast<uint64_t>(q + 0.5)));
    if (off > q * 1e-13) return false;
  }
  double scale = 1;
  for (int k = 0; k <= maxPlaces; ++k, scale *= 10) {
    // Rounded half up; below 10^15 the whole part is the cast's, and a
    // cast is much quicker than std::floor where floor is a library call.
    const double p = a * scale;
    const double t = p + 0.5;
    if (!(t < 1e15)) return false;
    const auto whole = static_cast<uint64_t>(t);
    const auto m = static_cast<double>(whole);
    // m / scale == a puts p within two roundings (4.5e-16 m) of m; the test
    // before the division lets most values that are no short decimal
    // through without one.
    if (m == 0 || !(std::fabs(p - m) <= m * 1e-15) || m / scale != a) continue;
    char buf[20];
    const auto end = std::to_chars(buf, buf + sizeof buf, whole).ptr;
    g.count = static_cast<int>(end - buf);
    std::copy(buf, end, g.digits);
    g.e = g.count - k;
    while (g.count > 1 && g.digits[g.count - 1] == '0') --g.count;
    return true;
  }
  return false;
}

// The image rounded half up at the 16th digit.
void RoundImage(const DecimalImage& img, GeneralDigits& g) {
  std::copy(img.digits.begin(), img.digits.begin() + 15, g.digits);
  g.count = 15;
  g.e = img.exp10 + 1;
  if (img.digits[15] >= '5') {
    int i = 14;
    while (i >= 0 && g.digits[i] == '9') g.digits[i--] = '0';
    if (i >= 0) {
      ++g.digits[i];
    } else {
      g.digits[0] = '1';  // all nines carried out of the front
      ++g.e;
    }
  }
}

// RoundImage on the image as a whole number: the half-up rounding at the 16th
// digit is one addition, and the digits are written once, without their
// trailing zeros.
void RoundImageWhole(uint64_t image, int exp10, GeneralDigits& g) {
  uint64_t kept = (image + 500) / 1000;
  g.e = exp10 + 1;
  if (kept == kPow10U64[15]) {
    kept = kPow10U64[14];
    ++g.e;
  }
  // Trailing zeros go in halving steps: short decimals have many.
  for (const uint64_t step : {kPow10U64[8], kPow10U64[4], kPow10U64[2], kPow10U64[1]}) {
    if (kept % step == 0) kept /= step;
  }
  g.count =
      static_cast<int>(std::to_chars(g.digits, g.digits + sizeof g.digits, kept).ptr - g.digits);
}

GeneralDigits MakeGeneralDigits(double v) {
  GeneralDigits g;
  const bool normal = std::fabs(v) >= std::numeric_limits<double>::min();
  // Where the image comes cheaply, it decides alone; the shortest digits
  // would give the same, as said above. The search for a short decimal costs
  // most on the values that have none (points worked out with sines and
  // cosines), so past two places the image goes first.
  // Drawings are mostly whole millimetres and halves: up to two places the
  // search is quicker than the image; beyond, the image is.
  if (normal && ShortDecimalDigits(v, g, 2)) return g;
  uint64_t image = 0;
  int exp10 = 0;
  if (IntegerImageWhole(std::fabs(v), image, exp10)) {
    RoundImageWhole(image, exp10, g);
    return g;
  }
  if (normal && ShortDecimalDigits(v, g)) return g;
  char buf[40];
  const auto shortest =
      std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  const char* p = buf;
  const char* e = std::find(buf, shortest.ptr, 'e');
  for (; p < e; ++p) {
    if (*p != '.') g.digits[g.count++] = *p;
  }
  if (g.count <= 15 && normal) {
    int exp = 0;
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, shortest.ptr, exp);
    g.e = exp + 1;
  } else {
    RoundImage(MakeImage(v), g);
  }
  while (g.count > 1 && g.digits[g.count - 1] == '0') --g.count;
  return g;
}

// FloatToText into out (room for kFloatTextMax); returns the length.
std::size_t FloatChars(double v, char* out) {
  if (!std::isfinite(v) || v == 0) {
    if (!std::isfinite(v)) detail::CountNonFinite();
    const std::u16string_view t = !std::isfinite(v) ? (std::isnan(v) ? u"NAN"
                                                       : v < 0       ? u"-INF"
                                                                     : u"INF")
                                                    : u"0";
    for (std::size_t i = 0; i < t.size(); ++i) out[i] = static_cast<char>(t[i]);
    return t.size();
  }
  char* o = out;
  if (v < 0) *o++ = '-';
  // A whole number below 10^15, most coordinates of a drawing, has an exact
  // image of its own digits and zeros: its text is those digits.
  if (const double a = std::fabs(v); a < 1e15) {
    const auto whole = static_cast<uint64_t>(a);
    if (static_cast<double>(whole) == a) {
      return static_cast<std::size_t>(std::to_chars(o, out + kFloatTextMax, whole).ptr - out);
    }
  }
  const GeneralDigits g = MakeGeneralDigits(v);
  const int count = g.count, e = g.e;
  // Digits are copied kCopied at a time, a fixed size the compiler copies in
  // registers; what lands past the text is overwritten or not counted.
  const auto copyDigits = [&o](const char* from, int n) {
    std::memcpy(o, from, kCopied);
    o += n;
  };
  if (e >= -3 && e <= 15) {
    if (e <= 0) {
      *o++ = '0';
      *o++ = '.';
      o = std::fill_n(o, -e, '0');
      copyDigits(g.digits, count);
    } else if (count <= e) {
      copyDigits(g.digits, count);
      o = std::fill_n(o, e - count, '0');
    } else {
      copyDigits(g.digits, e);
      *o++ = '.';
      copyDigits(g.digits + e, count - e);
    }
  } else {
    *o++ = g.digits[0];
    if (count > 1) {
      *o++ = '.';
      o = std::copy(g.digits + 1, g.digits + count, o);
    }
    *o++ = 'E';
    o = std::to_chars(o, out + kFloatTextMax, e - 1).ptr;
    // Rounded up to 15 digits, the largest doubles pass the largest of all.
    if (e > 308) {
      double back = 0;
      const char* from = out + (v < 0 ? 1 : 0);
      if (std::from_chars(from, o, back).ec != std::errc()) detail::CountNonFinite();
    }
  }
  return static_cast<std::size_t>(o - out);
}

}  // namespace

std::u16string IntToText(int32_t v) {
  char buf[16];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return Widen(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

int32_t StrToIntZ(std::u16string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && s[i] == u' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) {
    negative = s[i] == u'-';
    ++i;
  }
  if (i >= n) return 0;

  bool hex = false;
  if (s[i] == u'$' || s[i] == u'x' || s[i] == u'X') {
    hex = true;
    ++i;
  } else if (s[i] == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  if (i >= n) return 0;

  if (hex) {
    uint32_t value = 0;
    int significant = 0;
    for (; i < n; ++i) {
      const int d = HexValue(s[i]);
      if (d < 0) return 0;
      if (significant > 0 || d != 0) {
        if (++significant > 8) return 0;
      }
      value = value * 16u + static_cast<uint32_t>(d);
    }
    // A 32-bit pattern; the minus sign negates it with wrap-around.
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
  }

  constexpr uint64_t kLimit = 2147483648u;  // magnitude of the most negative value
  uint64_t value = 0;
  for (; i < n; ++i) {
    if (!IsDigit(s[i])) return 0;
    value = value * 10u + static_cast<uint64_t>(s[i] - u'0');
    if (value > kLimit) return 0;  // too large, whatever follows
  }
  if (negative) return static_cast<int32_t>(0u - static_cast<uint32_t>(value));
  if (value == kLimit) return 0;
  return static_cast<int32_t>(value);
}

// Reads m x 10^k with m the first 19 significant digits (exact in the 64-bit
// mantissa of an 80-bit long double) and k the remaining scale; the product is
// formed in extended precision and then rounded to double. Where long double is
// only 64 bits (MSVC) m and the product are rounded to double directly, so an
// occasional last-bit difference is possible there.
// A value beyond the double range counts as unreadable and gives 0, like any
// other text that is no usable number; tiny values underflow towards 0. Huge
// exponent texts are read in linear time with a saturating exponent.
double StrToFloatZ(std::u16string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && s[i] == u' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) {
    negative = s[i] == u'-';
    ++i;
  }
  if (i >= n) return 0;

  constexpr int kMaxDigits = 19;
  constexpr long long kExpCap = 1000000000;  // far beyond any representable value
  uint64_t mantissa = 0;
  int kept = 0;         // significant digits held in mantissa
  long long scale = 0;  // decimal exponent of mantissa's last digit
  for (; i < n && IsDigit(s[i]); ++i) {
    const int d = s[i] - u'0';
    if (kept < kMaxDigits) {
      if (kept > 0 || d != 0) {
        mantissa = mantissa * 10u + static_cast<uint64_t>(d);
        ++kept;
      }
    } else if (scale < kExpCap) {
      ++scale;
    }
  }
  if (i < n && s[i] == u'.') {
    for (++i; i < n && IsDigit(s[i]); ++i) {
      const int d = s[i] - u'0';
      if (kept < kMaxDigits) {
        if (kept > 0 || d != 0) {
          mantissa = mantissa * 10u + static_cast<uint64_t>(d);
          ++kept;
        }
        if (scale > -kExpCap) --scale;
      }
    }
  }
  if (i < n && (s[i] == u'E' || s[i] == u'e')) {
    ++i;
    bool expNegative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
      expNegative = s[i] == u'-';
      ++i;
    }
    if (i >= n || !IsDigit(s[i])) return 0;
    long long exp = 0;
    for (; i < n && IsDigit(s[i]); ++i) {
      if (exp < kExpCap) exp = exp * 10 + (s[i] - u'0');
    }
    scale += expNegative ? -exp : exp;
  }
  if (i != n) return 0;

  double result = 0;
  if (mantissa != 0) {
    // Decimal exponent of the first digit decides overflow and underflow early,
    // which also keeps the scaling loop short.
    const long long magnitude = scale + kept;
    if (magnitude > 330) return 0;
    if (scale == 0) {
      // A whole number of at most 19 digits: exact in extended precision, so
      // rounding it straight to double is the same single rounding.
      result = static_cast<double>(mantissa);
    } else if (magnitude >= -345) {
      result = static_cast<double>(
          ScaleByPow10(static_cast<long double>(mantissa), static_cast<int>(scale)));
      if (std::isinf(result)) return 0;
    }
  }
  return negative ? -result : result;
}

// General form with at most 15 significant digits: the value's 18-digit decimal
// image is rounded half up at the 16th digit, trailing zeros dropped, and the
// fixed form used for 0.0001 <= |v| < 10^15, else the scientific form.
// Infinities and NaN, which the program never writes, give "INF", "-INF", "NAN".
std::u16string FloatToText(double v) {
  char buf[kFloatTextMax];
  return Widen(std::string_view(buf, FloatChars(v, buf)));
}

std::size_t WriteFloatText(double v, char* out) { return FloatChars(v, out); }

std::u16string FormatFixed(double x, int n) { return FormatFixedImpl(x, n, false); }

std::u16string FormatGrouped(double x, int n) { return FormatFixedImpl(x, n, true); }

// Scaling, the added 0.9 or 0.5 and the truncation run in 80-bit extended
// precision, so that e.g. 1.005 x 100 keeps the residue below 100.5 that the
// double nearest 1.005 carries. Where long double is 64 bits (MSVC) these steps
// round to double instead and a product lying within an ulp of a whole number
// may truncate differently.
double RoundTo(double x, int n, int mode) {
  long double p = 1;
  if (n >= 0 && n <= 14) p = kPow10Fine[static_cast<std::size_t>(n)];
  long double t = std::fabs(static_cast<long double>(x)) * p;
  if (mode == 1) {
    t += 0.9L;
  } else if (mode != 0) {
    t += 0.5L;
  }
  t = std::trunc(t);
  const double r = static_cast<double>(t / p);
  return x >= 0 ? r : -r;
}

std::string detail::DecimalImageText(double v) {
  const DecimalImage img = MakeImage(v);
  std::string text(1, img.digits[0]);
  text += '.';
  text.append(img.digits.begin() + 1, img.digits.end());
  char buf[8];
  const auto end = std::to_chars(buf, buf + sizeof buf, img.exp10 < 0 ? -img.exp10 : img.exp10).ptr;
  text += img.exp10 < 0 ? "e-" : "e+";
  if (end - buf < 2) text += '0';
  text.append(buf, end);
  return text;
}

void detail::CountNonFinite() {
  for (NonFiniteWatch* w = innermostWatch; w != nullptr; w = w->outer_) ++w->count_;
}

NonFiniteWatch::NonFiniteWatch() : outer_(innermostWatch) { innermostWatch = this; }

NonFiniteWatch::~NonFiniteWatch() { innermostWatch = outer_; }

}  // namespace MyFunc
