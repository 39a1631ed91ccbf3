// Text helpers: 0-based cutting and inspection, full-width conversion,
// drawing width estimate and small conversions.
#include <cstddef>

#include "MyFunc.h"

namespace MyFunc {

namespace {

// Half-width katakana and punctuation U+FF61..U+FF9F, in code-point order.
// The voicing marks map to U+309B and to the degree sign (not U+309C), as the
// host's own conversion does.
constexpr std::u16string_view kKanaFull =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ"
    u"マミムメモヤユヨラリルレロワン゛°";

// Pairs of a half-width kana and a voicing mark, and the voiced full-width kana
// each pair becomes.
constexpr std::u16string_view kVoicedHalf = u"ｳﾞｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ";
constexpr std::u16string_view kVoicedFull = u"ヴガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ";

// ToFullWidth indexes this table with c - 0xFF61 and no further check, so a dropped or added
// character would shift the kana after it. U+FF71, for example, reads index 16, which is ア.
static_assert(kKanaFull.size() == 0xFF9F - 0xFF61 + 1);
// Pair k sits at 2k and 2k + 1 in the half-width table and yields entry k of the full-width one,
// so both must change together.
static_assert(kVoicedHalf.size() == 2 * kVoicedFull.size());

// Expects c in 0x20 to 0x7E. The full-width forms lie 0xFEE0 higher, so A (0x41) becomes U+FF21;
// the cases above the default go elsewhere, and a space in particular would otherwise land on the
// unassigned U+FF00.
char16_t AsciiToFull(char16_t c) {
  switch (c) {
    case u' ': return u'\u3000';
    case u'"': return u'\u201D';
    case u'\'': return u'\u2019';
    case u'\\': return u'\uFFE5';
    default: return static_cast<char16_t>(c + 0xFEE0);
  }
}

bool IsSpaceOrControl(char16_t c) { return c < 0x20 || c == u' ' || c == u'\u3000'; }

}  // namespace

std::u16string BoolTo01(bool flag) { return flag ? u"1" : u"0"; }

// Counts UTF-16 code units, so a surrogate pair counts as two.
int TextLen(std::u16string_view s) { return static_cast<int>(s.size()); }

std::u16string CharAt(std::u16string_view s, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= s.size()) return {};
  return std::u16string(1, s[static_cast<std::size_t>(i)]);
}

int IndexOf(std::u16string_view sub, std::u16string_view s) {
  // find would report an empty text at position 0; here it counts as not found.
  if (sub.empty()) return -1;
  const std::size_t pos = s.find(sub);
  return pos == std::u16string_view::npos ? -1 : static_cast<int>(pos);
}

std::u16string SubFrom(std::u16string_view s, int i) {
  if (i < 0) i = 0;
  if (static_cast<std::size_t>(i) >= s.size()) return {};
  return std::u16string(s.substr(static_cast<std::size_t>(i)));
}

std::u16string SubStr(std::u16string_view s, int i, int n) {
  // A negative start moves to 0 without shortening n: for "abc", i = -1 and n = 2 give "ab".
  if (i < 0) i = 0;
  if (n <= 0 || static_cast<std::size_t>(i) >= s.size()) return {};
  return std::u16string(s.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(n)));
}

std::u16string StripSpaces(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (char16_t c : s) {
    if (!IsSpaceOrControl(c)) out.push_back(c);
  }
  return out;
}

bool IsBlank(std::u16string_view s) {
  for (char16_t c : s) {
    if (!IsSpaceOrControl(c)) return false;
  }
  return true;
}

bool IsHalfWidth(char16_t c) { return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F); }

// Compared as texts, like the single-character case but well defined for any text.
bool IsHalfWidth(std::u16string_view c) {
  // The order is lexicographic, so the first unit nearly decides alone: "ab" passes and the empty
  // text fails. "~" passes but "~a" does not, since the longer text sorts after the bound.
  return (c >= u" " && c <= u"~") || (c >= u"\uFF61" && c <= u"\uFF9F");
}

int SurrogateKind(char16_t c) {
  if (IsHighSurrogate(c)) return 1;
  if (IsLowSurrogate(c)) return 2;
  return 0;
}

int SurrogateKind(std::u16string_view c) { return c.empty() ? 0 : SurrogateKind(c[0]); }

double TextWidthUnits(std::u16string_view s, double w, double d) {
  double width = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (IsHalfWidth(s[i])) {
      width += w / 2;
      width += d / 2;
      continue;
    }
    // A surrogate pair is drawn as one full-width character, so its second unit is skipped. With w
    // = 10 and d = 2, "Aあ" gives 6 + 12 = 18.
    if (PairAt(s, i)) ++i;
    width += w;
    width += d;
  }
  return width;
}

std::u16string CutText(std::u16string_view s, std::size_t maxChars) {
  std::size_t i = 0;
  // Steps over whole pairs so that the cut never splits one. The ellipsis comes on top of
  // maxChars: with 3, "abcd" becomes "abc…" while "abc" stays as it is.
  for (std::size_t chars = 0; i < s.size() && chars < maxChars; ++chars) i += PairAt(s, i) ? 2 : 1;
  if (i >= s.size()) return std::u16string(s);
  return std::u16string(s.substr(0, i)) + u"…";
}

std::u16string ToFullWidth(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  while (pos < s.size()) {
    const char16_t c = s[pos];
    if (pos + 1 < s.size()) {
      bool voiced = false;
      // Pairs are tried before single characters; otherwise ｶﾞ would come out as カ and a separate
      // mark instead of ガ. A mark that completes no pair is converted on its own below.
      for (std::size_t k = 0; k < kVoicedFull.size(); ++k) {
        if (kVoicedHalf[2 * k] == c && kVoicedHalf[2 * k + 1] == s[pos + 1]) {
          out.push_back(kVoicedFull[k]);
          voiced = true;
          break;
        }
      }
      if (voiced) {
        pos += 2;
        continue;
      }
    }
    if (c >= 0x20 && c <= 0x7E) {
      out.push_back(AsciiToFull(c));
    } else if (c >= 0xFF61 && c <= 0xFF9F) {
      out.push_back(kKanaFull[c - 0xFF61]);
    } else {
      out.push_back(c);
    }
    ++pos;
  }
  return out;
}

std::u16string StripTrailingZeros(std::u16string_view s) {
  const std::size_t e = s.find(u'E');
  std::u16string_view mantissa = s.substr(0, e);
  const std::u16string_view exponent =
      e == std::u16string_view::npos ? std::u16string_view{} : s.substr(e);
  // Without a decimal point the zeros carry value, so "100" must stay whole.
  if (mantissa.find(u'.') == std::u16string_view::npos) return std::u16string(s);
  while (!mantissa.empty() && mantissa.back() == u'0') mantissa.remove_suffix(1);
  // "2.000" has shrunk to "2." by now and loses the point too; "1.500E+10" ends as "1.5E+10".
  if (!mantissa.empty() && mantissa.back() == u'.') mantissa.remove_suffix(1);
  std::u16string out(mantissa);
  out += exponent;
  return out;
}

// Red takes the lowest byte: 255, 128, 0 gives 255 + 32768 = 33023. Components are not clamped, so
// a red of 256 carries into green.
int32_t MakeRGB(int32_t r, int32_t g, int32_t b) {
  // Unsigned arithmetic wraps without undefined behaviour; the conversion back
  // is modular in C++20.
  const uint32_t v = static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u +
                     static_cast<uint32_t>(b) * 65536u;
  return static_cast<int32_t>(v);
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines.emplace_back(text.substr(start, i - start));
      // CR LF is one break; without this step it would add an empty line.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  // A closing line break starts no further line: "a\n" gives one line, "a\n\n" gives "a" and an
  // empty one, and empty text gives none.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace MyFunc
