// UTF-8 <-> UTF-16: valid boundaries round trip, malformed input becomes U+FFFD.
#include <gtest/gtest.h>

#include <string>

#include "MyFunc.h"

using namespace MyFunc;

namespace {

// Each row is checked in both directions, so the text must be valid in both encodings. The row
// with the embedded nul gives its length explicitly, since a view built from the bare literal
// would stop at the nul.
TEST(EncodingTest, ValidTextRoundTrips) {
  struct Case {
    const char* name;
    std::string_view utf8;
    std::u16string_view utf16;
  } cases[] = {
      {"empty", "", u""},
      {"ascii", "JWC_TEMP.TXT", u"JWC_TEMP.TXT"},
      {"embedded nul", std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
      {"last one-byte", "\x7F", u"\x7F"},
      {"first two-byte", "\xC2\x80", u"\x80"},
      {"last two-byte", "\xDF\xBF", u"\x7FF"},
      {"first three-byte", "\xE0\xA0\x80", u"\x800"},
      {"japanese", "\xE5\xAF\xB8\xE6\xB3\x95", u"\u5BF8\u6CD5"},
      {"before the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
      {"after the surrogates", "\xEE\x80\x80", u"\uE000"},
      {"last three-byte", "\xEF\xBF\xBF", u"\uFFFF"},
      {"byte-order mark", "\xEF\xBB\xBF", u"\uFEFF"},
      {"first four-byte", "\xF0\x90\x80\x80", u"\U00010000"},
      {"cjk extension b", "\xF0\xA0\xAE\xB7", u"\U00020BB7"},
      {"last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
}

// A byte that cannot begin or continue a sequence gives one U+FFFD, while a correct beginning that
// breaks off gives one for all its bytes. ED A0 80 therefore gives three, because A0 may not
// follow ED, but F0 9F 98 before a letter gives one. The byte that breaks a sequence is read again
// as a possible start: C3 C3 A9 is one replacement and then é.
TEST(EncodingTest, MalformedUtf8BecomesReplacement) {
  struct Case {
    const char* name;
    // Some of these literals are split before a letter such as b, because a hexadecimal escape
    // would otherwise take that letter as another digit.
    std::string_view utf8;
    std::u16string_view utf16;
  } cases[] = {
      {"lone continuation", "\x80", u"\uFFFD"},
      {"continuations",
       "a\x80\xBF"
       "b",
       u"a\uFFFD\uFFFDb"},
      {"overlong two-byte", "\xC0\x80", u"\uFFFD\uFFFD"},
      {"overlong C1", "\xC1\xBF", u"\uFFFD\uFFFD"},
      {"overlong three-byte", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above the last code point", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead F5", "\xF5\x80", u"\uFFFD\uFFFD"},
      {"invalid lead FF", "\xFF", u"\uFFFD"},
      {"truncated two-byte at end", "a\xC3", u"a\uFFFD"},
      {"truncated three-byte at end", "\xE3\x81", u"\uFFFD"},
      {"truncated four-byte before ascii",
       "\xF0\x9F\x98"
       "b",
       u"\uFFFDb"},
      {"truncated sequence before a valid one", "\xE3\x81\xE3\x81\x82", u"\uFFFD\u3042"},
      {"lead byte in place of a continuation", "\xC3\xC3\xA9", u"\uFFFD\u00E9"},
      {"shift_jis bytes", "\x90\xA1\x96\x40", u"\uFFFD\uFFFD\uFFFD@"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
  }
}

// Checked in one direction only, since the replacement cannot be turned back into the surrogate.
// Of two highs before a low, the first is replaced and the second still forms its pair, so a
// failed match must not consume the next unit.
TEST(EncodingTest, UnpairedSurrogatesBecomeReplacement) {
  struct Case {
    const char* name;
    std::u16string_view utf16;
    std::string_view utf8;
  } cases[] = {
      {"lone high at end", u"a\xD842", "a\xEF\xBF\xBD"},
      {"lone low",
       u"\xDFB7"
       u"a",
       "\xEF\xBF\xBD"
       "a"},
      {"high before a letter",
       u"\xD842"
       u"a",
       "\xEF\xBF\xBD"
       "a"},
      {"reversed pair", u"\xDFB7\xD842", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"two highs then a low", u"\xD842\xD842\xDFB7", "\xEF\xBF\xBD\xF0\xA0\xAE\xB7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
}

// Texts kept as generalized UTF-8 come back unit for unit, surrogates without
// their partner included; where the text is valid the bytes are its UTF-8.
TEST(EncodingTest, Wtf8GivesEveryTextBackExactly) {
  struct Case {
    const char* name;
    std::u16string_view text;
    bool unpaired;
  } cases[] = {
      {"empty", u"", false},
      {"ascii with controls", std::u16string_view(u"a\0\r\n\x7F", 5), false},
      {"two- and three-byte", u"\x80\x7FF\x800\u5BF8\uFFFF", false},
      {"pair", u"\U00020BB7", false},
      {"last code point", u"\U0010FFFF", false},
      {"lone high at end", u"a\xD842", true},
      {"lone low first",
       u"\xDFB7"
       u"a",
       true},
      {"reversed pair", u"\xDFB7\xD842", true},
      {"two highs then a low", u"\xD842\xD842\xDFB7", true},
      {"highest lone high and lowest lone low", u"\xDBFF\x41\xDC00", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Three bytes per unit is always enough: a single unit needs at most three, and a pair needs
    // four for its two units. EncodeWtf8 writes through a bare pointer and returns the length
    // used, to which the string is then cut.
    std::string bytes(3 * c.text.size(), '\0');
    bool unpaired = false;
    bytes.resize(EncodeWtf8(c.text, bytes.data(), &unpaired));
    EXPECT_EQ(unpaired, c.unpaired);
    // With an unpaired surrogate the two encoders must differ, because Utf16ToUtf8 writes U+FFFD
    // in its place.
    if (!c.unpaired) {
      EXPECT_EQ(bytes, Utf16ToUtf8(c.text));
    }
    // A non-empty start shows that the decoder appends to the string and does not overwrite it.
    std::u16string back = u"kept";
    AppendWtf8Decoded(bytes, back);
    EXPECT_EQ(back, u"kept" + std::u16string(c.text));
  }
}

TEST(EncodingTest, LargeMalformedInputInOnePass) {
  // Each truncated sequence is one replacement; a quadratic decoder would
  // take minutes here.
  std::string bytes;
  for (int i = 0; i < 1'000'000; ++i) bytes += "\xE3\x81";
  const std::u16string text = Utf8ToUtf16(bytes);
  EXPECT_EQ(text, std::u16string(1'000'000, u'\uFFFD'));
  // Each of the million replacements takes three bytes in UTF-8.
  EXPECT_EQ(Utf16ToUtf8(text).size(), 3'000'000u);
}

}  // namespace
