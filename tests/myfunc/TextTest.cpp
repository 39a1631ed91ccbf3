// Text helpers: 0-based cutting, inspection, full-width conversion and widths.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "MyFunc.h"

using namespace MyFunc;

namespace {

// Lengths and positions count UTF-16 code units, and positions start at 0. U+20BB7 is stored as
// D842 DFB7, so index 1 yields its low half alone.
TEST(TextCutTest, LengthAndCharAt) {
  EXPECT_EQ(TextLen(u""), 0);
  EXPECT_EQ(TextLen(u"a\U00020BB7"), 3) << "a surrogate pair is two code units";
  EXPECT_EQ(CharAt(u"abc", 0), u"a");
  EXPECT_EQ(CharAt(u"abc", 2), u"c");
  EXPECT_EQ(CharAt(u"\U00020BB7", 1), u"\xDFB7");
}

// The text sought comes first, the text searched second. An empty sub gives -1 even in an empty
// text, unlike find() of the standard strings, which would give 0.
TEST(TextCutTest, IndexOf) {
  struct Case {
    const char* name;
    std::u16string_view sub;
    std::u16string_view s;
    int index;
  } cases[] = {
      {"empty sub", u"", u"abc", -1},
      {"empty both", u"", u"", -1},
      {"empty text", u"a", u"", -1},
      {"at start", u"ab", u"abc", 0},
      {"inside", u"b", u"abc", 1},
      {"at end", u"c", u"abc", 2},
      {"whole", u"abc", u"abc", 0},
      {"longer than text", u"abcd", u"abc", -1},
      {"first of several", u"bc", u"abcbc", 1},
      {"case matters", u"B", u"abc", -1},
      {"wide characters", u"\u5BF8", u"\u5BF8\u6CD5\u5BF8", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IndexOf(c.sub, c.s), c.index);
  }
}

// A negative index is moved to 0 without shortening count: index -1 with count 2 gives ab, not a.
// An index past the end or a count of zero or less gives an empty text. INT_MAX from index 1 is
// there because the plain int sum of the two would overflow.
TEST(TextCutTest, SubFromAndSubStr) {
  struct Case {
    const char* name;
    int index;
    int count;
    std::u16string_view result;
  } cases[] = {
      {"from start", 0, 2, u"ab"},
      {"negative index counts as 0, count kept", -1, 2, u"ab"},
      {"middle", 1, 1, u"b"},
      {"count past the end stops there", 1, 5, u"bc"},
      {"huge count", 1, INT_MAX, u"bc"},
      {"index at length", 3, 1, u""},
      {"index past length", 5, 1, u""},
      {"zero count", 0, 0, u""},
      {"negative count", 0, -1, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SubStr(u"abc", c.index, c.count), c.result);
  }
  // SubFrom follows the same index rules and takes everything up to the end.
  struct FromCase {
    const char* name;
    int index;
    std::u16string_view result;
  } fromCases[] = {
      {"from start", 0, u"abc"}, {"negative index counts as 0", -1, u"abc"},
      {"middle", 1, u"bc"},      {"last", 2, u"c"},
      {"at length", 3, u""},     {"past length", 5, u""},
  };
  for (const auto& c : fromCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SubFrom(u"abc", c.index), c.result);
  }
  EXPECT_EQ(SubFrom(u"", 0), u"");
  EXPECT_EQ(SubStr(u"", -1, 3), u"");
}

// The limit counts characters, a surrogate pair or a lone surrogate being one each, so a cut must
// not split a pair. The ellipsis comes on top of the limit: abcde with 4 gives four letters and
// the mark, five characters in all.
TEST(TextCutTest, CutTextKeepsTheFirstCharactersAndMarksTheCut) {
  // The two echo rows together fix kEchoChars at 80: a smaller value would cut the first text, a
  // larger one would leave the second whole.
  const std::u16string eighty(80, u'a');
  const struct {
    const char* name;
    std::u16string s;
    size_t maxChars;
    std::u16string result;
  } cases[] = {
      {"short", u"abc", 4, u"abc"},
      {"exactly maxChars", u"abcd", 4, u"abcd"},
      {"one more", u"abcde", 4, u"abcd…"},
      {"empty", u"", 4, u""},
      {"nothing kept", u"ab", 0, u"…"},
      {"a pair is one character", u"\U00020BB7\U00020BB7x", 2, u"\U00020BB7\U00020BB7…"},
      {"a pair after the cut", u"ab\U00020BB7", 2, u"ab…"},
      {"a lone surrogate is one character", std::u16string{0xD800, u'b', u'c'}, 2,
       std::u16string{0xD800, u'b'} + u"…"},
      {"the echo's length", eighty, kEchoChars, eighty},
      {"beyond the echo's length", eighty + u"b", kEchoChars, eighty + u"…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CutText(c.s, c.maxChars), c.result);
  }
  EXPECT_EQ(CutText(std::u16string(100000, u'x')), std::u16string(80, u'x') + u"…");
}

// Spaces and controls go wherever they stand, not just at the ends. U+007F and U+00A0 are ordinary
// characters here and keep a text from being blank.
TEST(StripSpacesTest, RemovesSpacesAndControls) {
  struct Case {
    const char* name;
    std::u16string_view text;
    std::u16string_view stripped;
    bool blank;
  } cases[] = {
      {"empty", u"", u"", true},
      {"space", u" ", u"", true},
      {"ideographic space", u"\u3000", u"", true},
      {"controls", u"\t\r\n\x01\x1F", u"", true},
      {"mixed inside", u" a\tb\u3000c\r\n", u"abc", false},
      {"no-break space stays", u"\u00A0", u"\u00A0", false},
      {"delete stays", u"\x7F", u"\x7F", false},
      {"order kept", u"\u5BF8 \u6CD5", u"\u5BF8\u6CD5", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StripSpaces(c.text), c.stripped);
    // IsBlank has to agree with StripSpaces: a text is blank exactly when stripping leaves nothing
    // of it, the empty text included.
    EXPECT_EQ(IsBlank(c.text), c.blank);
  }
}

// Half-width means U+0020 to U+007E and U+FF61 to U+FF9F. The rows sit on both ends of each range
// and one step outside, where an off-by-one comparison would show.
TEST(CharKindTest, HalfWidth) {
  struct Case {
    const char* name;
    char16_t c;
    bool half;
  } cases[] = {
      {"space", u' ', true},
      {"tilde", u'~', true},
      {"letter", u'a', true},
      {"below space", u'\x1F', false},
      {"delete", u'\x7F', false},
      {"first half-width katakana", u'\uFF61', true},
      {"last half-width katakana", u'\uFF9F', true},
      {"before the katakana", u'\uFF60', false},
      {"after the katakana", u'\uFFA0', false},
      {"full-width letter", u'\uFF21', false},
      {"kanji", u'\u5BF8', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsHalfWidth(c.c), c.half);
    EXPECT_EQ(IsHalfWidth(std::u16string(1, c.c)), c.half);
  }
  EXPECT_FALSE(IsHalfWidth(std::u16string_view{}));
}

TEST(CharKindTest, SurrogateKind) {
  struct Case {
    const char* name;
    char16_t c;
    int kind;
  } cases[] = {
      {"before high", u'\uD7FF', 0},
      {"first high", u'\xD800', 1},
      {"last high", u'\xDBFF', 1},
      {"first low", u'\xDC00', 2},
      {"last low", u'\xDFFF', 2},
      {"after low", u'\uE000', 0},
      {"ascii", u'a', 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SurrogateKind(c.c), c.kind);
    EXPECT_EQ(SurrogateKind(std::u16string(1, c.c) + u"a"), c.kind) << "first code unit decides";
  }
}

// Worked for U+1F600: less 10000 hex leaves F600, whose upper ten bits 3D are added to D800 and
// lower ten bits 200 to DC00, giving D83D DE00. CombineSurrogates must lead back to the same code
// point.
TEST(CharKindTest, SurrogatePairs) {
  struct Case {
    const char* name;
    char32_t cp;
    char16_t high, low;
  } cases[] = {
      {"first beyond the BMP", U'\U00010000', u'\xD800', u'\xDC00'},
      {"emoji", U'\U0001F600', u'\xD83D', u'\xDE00'},
      {"kanji of plane 2", U'\U00020BB7', u'\xD842', u'\xDFB7'},
      {"last code point", U'\U0010FFFF', u'\xDBFF', u'\xDFFF'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HighSurrogateOf(c.cp), c.high);
    EXPECT_EQ(LowSurrogateOf(c.cp), c.low);
    EXPECT_EQ(CombineSurrogates(c.high, c.low), c.cp);
  }
  // PairAt wants a high surrogate at the index and a low one right after it. In the last two rows
  // the next unit, or the unit itself, lies beyond the text, and the answer must be false.
  struct PairCase {
    const char* name;
    std::u16string_view text;
    size_t at;
    bool pair;
  } pairs[] = {
      {"whole pair", u"a\U00020BB7", 1, true},
      {"low half of a pair", u"a\U00020BB7", 2, false},
      {"reversed pair", u"\xDFB7\xD842", 0, false},
      {"high surrogate at the end", u"a\xD842", 1, false},
      {"past the end", u"a", 1, false},
  };
  for (const auto& c : pairs) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PairAt(c.text, c.at), c.pair);
  }
}

// A full-width character takes w + d and a half-width one half of that: a and 寸 with w 2 and d 1
// give 1.5 + 3 = 4.5. The spacing is counted for the last character too. A surrogate without its
// partner is as wide as a whole pair.
TEST(TextWidthUnitsTest, HalfAndFullWidth) {
  struct Case {
    const char* name;
    std::u16string_view text;
    double w, d, width;
  } cases[] = {
      {"empty", u"", 3, 1, 0},
      {"two letters", u"ab", 3, 0, 3},
      {"two letters with spacing", u"ab", 3, 1, 4},
      {"two half-width katakana", u"\uFF71\uFF72", 3, 1, 4},
      {"two kanji", u"\u5BF8\u6CD5", 3, 1, 8},
      {"letter and kanji", u"a\u5BF8", 2, 1, 4.5},
      {"surrogate pair is one character", u"\U00020BB7", 3, 1, 4},
      {"pair between letters", u"a\U00020BB7b", 2, 2, 8},
      {"lone high surrogate at end", u"\xD842", 3, 1, 4},
      {"high surrogate before a letter",
       u"\xD842"
       u"a",
       2, 2, 6},
      {"lone low surrogate", u"\xDFB7", 3, 1, 4},
      {"reversed pair counts twice", u"\xDFB7\xD842", 3, 1, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(TextWidthUnits(c.text, c.w, c.d), c.width);
  }
}

// A half-width kana and the voicing mark after it merge into one character if that voiced form
// exists, so the result can be shorter than the input: FF76 FF9E becomes 30AC. Otherwise the mark
// is converted by itself, as in the last row, where ﾝ has no voiced form.
TEST(ToFullWidthTest, Conversions) {
  struct Case {
    const char* name;
    std::u16string_view text;
    std::u16string_view full;
  } cases[] = {
      {"decimal number", u"12.5", u"\uFF11\uFF12\uFF0E\uFF15"},
      {"grouped number", u"1,800", u"\uFF11\uFF0C\uFF18\uFF10\uFF10"},
      {"negative", u"-3", u"\uFF0D\uFF13"},
      {"letters and signs", u"!Az~", u"\uFF01\uFF21\uFF5A\uFF5E"},
      {"space", u" ", u"\u3000"},
      {"quotation mark", u"\"", u"\u201D"},
      {"apostrophe", u"'", u"\u2019"},
      {"reverse solidus", u"\\", u"\uFFE5"},
      {"control stays", u"\t", u"\t"},
      {"kanji and full-width stay", u"\u5BF8\uFF21\u3042", u"\u5BF8\uFF21\u3042"},
      {"voiced kana", u"\uFF76\uFF9E", u"\u30AC"},
      {"semi-voiced kana", u"\uFF8A\uFF9F", u"\u30D1"},
      {"voiced u", u"\uFF73\uFF9E", u"\u30F4"},
      {"lone voicing mark", u"\uFF9E", u"\u309B"},
      {"lone semi-voicing mark is a degree sign", u"\uFF9F", u"\u00B0"},
      {"mark after a kana without voiced form", u"\uFF71\uFF9E", u"\u30A2\u309B"},
      {"semi-voicing after a kana with only a voiced form", u"\uFF76\uFF9F", u"\u30AB\u00B0"},
      {"second mark stands alone", u"\uFF76\uFF9E\uFF9E", u"\u30AC\u309B"},
      {"pair found after a plain kana", u"\uFF76\uFF76\uFF9E", u"\u30AB\u30AC"},
      {"kana at the end", u"1\uFF76", u"\uFF11\u30AB"},
      {"every voiced pair", u"ｳﾞｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ",
       u"ヴガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ"},
      {"every half-width katakana in order",
       u"｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ",
       u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘ"
       u"ホマミムメモヤユヨラリルレロワン゛°"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToFullWidth(c.text), c.full);
  }
}

TEST(ToFullWidthTest, PrintableAsciiMapsOneToOne) {
  std::u16string ascii;
  for (char16_t c = 0x20; c <= 0x7E; ++c) ascii.push_back(c);
  const std::u16string full = ToFullWidth(ascii);
  ASSERT_EQ(full.size(), ascii.size());
  for (std::size_t i = 0; i < ascii.size(); ++i) {
    const char16_t c = ascii[i];
    // These four have targets of their own, listed in the Conversions table. The others move by a
    // fixed offset: A (0041) plus FEE0 is Ａ (FF21).
    if (c == u' ' || c == u'"' || c == u'\'' || c == u'\\') continue;
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_EQ(full[i], c + 0xFEE0);
  }
}

// Only zeros at the end of the fraction go, looked for before an exponent: 1.50E-7 becomes 1.5E-7.
// The point goes too once no digit follows it. Without a point zeros carry value, so 1200 and
// 100E10 stay.
TEST(StripTrailingZerosTest, Examples) {
  struct Case {
    const char* name;
    std::u16string_view text;
    std::u16string_view result;
  } cases[] = {
      {"one zero dropped", u"1.500", u"1.5"},
      {"point dropped", u"1.000", u"1"},
      {"grouped", u"1,200.000", u"1,200"},
      {"no point, zeros kept", u"1200", u"1200"},
      {"exponent kept", u"1.50E-7", u"1.5E-7"},
      {"point dropped before exponent", u"1.0E5", u"1E5"},
      {"exponent without point unchanged", u"100E10", u"100E10"},
      {"zero", u"0.000", u"0"},
      {"negative", u"-0.50", u"-0.5"},
      {"trailing point", u"10.", u"10"},
      {"no zeros to drop", u"2.5", u"2.5"},
      {"empty", u"", u""},
      {"full-width digits are not zeros", u"1.\uFF10", u"1.\uFF10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StripTrailingZeros(c.text), c.result);
  }
}

// The value is r + g * 256 + b * 65536 modulo 2^32, read as signed. Blue 32768 gives 2^31 and so
// INT32_MIN, blue 65536 gives 2^32 and so 0. Plain int arithmetic would overflow in these rows,
// which the language leaves undefined.
TEST(MakeRGBTest, WrapsWithoutClamping) {
  struct Case {
    const char* name;
    int32_t r, g, b, value;
  } cases[] = {
      {"components", 1, 2, 3, 1 + 2 * 256 + 3 * 65536},
      {"white", 255, 255, 255, 16777215},
      {"red not masked", 256, 0, 0, 256},
      {"negative", -1, 0, 0, -1},
      {"blue into the sign bit", 0, 0, 32768, INT32_MIN},
      {"blue wraps to zero", 0, 0, 65536, 0},
      {"largest red plus green", INT32_MAX, 1, 0, INT32_MIN + 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MakeRGB(c.r, c.g, c.b), c.value);
  }
}

// CR LF is one break, a lone CR or LF is one each, so a CR CR LF b gives a, an empty line and b. A
// break ends a line rather than starting one: a final break adds no line, an empty text has none,
// and a single LF makes one empty line.
TEST(SplitLinesTest, AllLineBreaks) {
  using Lines = std::vector<std::u16string>;
  struct Case {
    const char* name;
    std::u16string_view text;
    Lines lines;
  } cases[] = {
      {"empty", u"", {}},
      {"no break", u"a", {u"a"}},
      {"crlf", u"a\r\nb", {u"a", u"b"}},
      {"lone cr and lf", u"a\rb\nc", {u"a", u"b", u"c"}},
      {"final lf adds nothing", u"a\n", {u"a"}},
      {"final crlf adds nothing", u"a\r\n", {u"a"}},
      {"only a break", u"\n", {u""}},
      {"empty line inside", u"a\n\nb", {u"a", u"", u"b"}},
      {"cr then crlf", u"a\r\r\nb", {u"a", u"", u"b"}},
      {"lf then cr is two breaks", u"a\n\rb", {u"a", u"", u"b"}},
      {"two empty lines", u"\r\n\r\n", {u"", u""}},
      {"spaces kept", u" a \r\n", {u" a "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitLines(c.text), c.lines);
  }
}

}  // namespace
