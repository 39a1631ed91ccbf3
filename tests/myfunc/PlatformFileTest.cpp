// Whole-file text reading and writing, and the safe save.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "MyFunc.h"
#include "Platform.h"
#include "TestSupport.h"

using namespace std::literals;
using MyFunc::LoadedText;
using MyFunc::TextEncoding;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// Shift_JIS (code page 932) bytes of texts the program writes.
constexpr auto kSjisSunpou = "\x90\xA1\x96\x40"sv;  // 寸法
// Thirteen bytes for seven characters: six double-byte ones around a plain 0x20 space, so both
// widths meet in one text.
constexpr auto kSjisFont =
    "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E"sv;  // ＭＳ ゴシック

// Folders are listed as well as files. The sort is needed because a directory iterator gives no
// fixed order; with it a test can compare the whole list at once, and any temporary file left
// behind shows up as an extra name.
std::vector<std::string> FileNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Each test gets a fresh fixture and so its own temporary folder. The save byte limit is
// different: it belongs to the whole process and outlives the fixture, which is why it is put back
// after each test.
class PlatformFileTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT has ended the test early, so a small limit set there can't make the
  // saves of later tests fail.
  void TearDown() override { MyFunc::SetSaveByteLimit(std::numeric_limits<std::size_t>::max()); }

  // The same file in two forms: Path for std::filesystem and the byte helpers, File as the UTF-16
  // text that the MyFunc calls take.
  std::filesystem::path Path(const char* name) const { return dir_.path() / name; }
  std::u16string File(const char* name) const { return dir_.File(testsupport::U16(name)); }

  TempDir dir_;
};

TEST_F(PlatformFileTest, ReadDetectsTheEncodingAndDropsTheMark) {
  struct Case {
    const char* name;
    std::string_view bytes;
    std::u16string text;
    TextEncoding encoding;
  };
  // The sv and s suffixes keep NULs inside the literals, which a plain C string would cut at. In
  // the odd-count case FF FE 41 00 42, the mark goes, 41 00 becomes A, and the single 42 left over
  // becomes one U+FFFD. A mark with nothing after it still decides the encoding, while an empty
  // file counts as Ansi.
  const Case cases[] = {
      {"utf8 mark", "\xEF\xBB\xBF\xE5\xAF\xB8\xE6\xB3\x95\r\nA"sv, u"寸法\r\nA",
       TextEncoding::Utf8Bom},
      {"utf16le mark", "\xFF\xFE\xF8\x5B\xD5\x6C\x0D\x00\x0A\x00"sv, u"寸法\r\n",
       TextEncoding::Utf16LE},
      {"utf16be mark", "\xFE\xFF\x5B\xF8\x6C\xD5\x00\x41"sv, u"寸法A", TextEncoding::Utf16BE},
      {"utf16le surrogate pair", "\xFF\xFE\x42\xD8\xB7\xDF"sv, u"𠮷", TextEncoding::Utf16LE},
      {"no mark: shift_jis", kSjisSunpou, u"寸法", TextEncoding::Ansi},
      {"no mark: shift_jis font name", kSjisFont, u"ＭＳ ゴシック", TextEncoding::Ansi},
      {"no mark: half-width kana", "\xB6\xDE"sv, u"ｶﾞ", TextEncoding::Ansi},
      {"no mark: ascii backslash and tilde", "\\~"sv, u"\\~", TextEncoding::Ansi},
      {"no mark: windows 932 wave dash, circled one, roman small one", "\x81\x60\x87\x40\xFA\x40"sv,
       u"～①ⅰ", TextEncoding::Ansi},
      {"utf8 mark only", "\xEF\xBB\xBF"sv, u"", TextEncoding::Utf8Bom},
      {"utf16le mark only", "\xFF\xFE"sv, u"", TextEncoding::Utf16LE},
      {"empty file", ""sv, u"", TextEncoding::Ansi},
      {"utf16le odd byte count", "\xFF\xFE\x41\x00\x42"sv, u"A\uFFFD", TextEncoding::Utf16LE},
      {"utf16be odd byte count", "\xFE\xFF\x00\x41\x00"sv, u"A\uFFFD", TextEncoding::Utf16BE},
      {"utf16le one byte after mark", "\xFF\xFE\x41"sv, u"\uFFFD", TextEncoding::Utf16LE},
      {"nul in ansi", "A\0B"sv, u"A\0B"s, TextEncoding::Ansi},
      {"nul in utf8", "\xEF\xBB\xBF\x41\0B"sv, u"A\0B"s, TextEncoding::Utf8Bom},
      {"nul in utf16le", "\xFF\xFE\x41\x00\x00\x00\x42\x00"sv, u"A\0B"s, TextEncoding::Utf16LE},
      {"invalid utf8", "\xEF\xBB\xBF\x41\xFF\x42"sv, u"A\uFFFDB", TextEncoding::Utf8Bom},
  };
  // All cases go through the same file name, so each write has to replace the bytes of the case
  // before; the result object is new each time and carries nothing over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("in.txt"), c.bytes);
    LoadedText loaded;
    ASSERT_TRUE(MyFunc::ReadTextFile(File("in.txt"), loaded));
    EXPECT_EQ(loaded.text, c.text);
    EXPECT_EQ(loaded.encoding, c.encoding);
  }
}

// Bytes that are no Shift_JIS character decode to some replacement and the
// characters around them survive; the exact replacement is the system's.
// A file a user edits: without a mark, UTF-8 wins when every byte of the
// file is UTF-8; ReadTextFile keeps the code page for the same bytes.
TEST_F(PlatformFileTest, ReadUtf8FirstTakesUnmarkedUtf8AndElseTheCodePage) {
  // Valid UTF-8 for a whole chunk, then a Shift_JIS line: the code page throughout.
  std::string lateSjis;
  while (lateSjis.size() <= MyFunc::kTextChunkBytes) lateSjis += "寸法\r\n";
  // Expected is the entire file through the code page, including the part that is good UTF-8. A
  // reader that settled on UTF-8 after the first chunk and kept that text would not match. This is
  // computed before the next line appends the same tail, or the tail would be in it twice.
  const std::u16string lateSjisText = MyFunc::DecodeAnsi(lateSjis + "\x90\xA1\r\n");
  lateSjis += "\x90\xA1\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string text;
    TextEncoding encoding;
  };
  // A mark still goes first. Pure ASCII is valid UTF-8 and is reported as such, but an empty file
  // stays Ansi. ED A0 80 has the form of a three-byte sequence but spells the surrogate U+D800,
  // which UTF-8 forbids, so that file falls back to the code page.
  const Case cases[] = {
      {"utf8 without mark", "寸法\r\nｶﾞ～", u"寸法\r\nｶﾞ～", TextEncoding::Utf8},
      {"ascii", "a=1\n", u"a=1\n", TextEncoding::Utf8},
      {"utf8 mark", "\xEF\xBB\xBF寸法", u"寸法", TextEncoding::Utf8Bom},
      {"utf16le mark", "\xFF\xFE\xF8\x5B\xD5\x6C", u"寸法", TextEncoding::Utf16LE},
      {"shift_jis", std::string(kSjisSunpou), u"寸法", TextEncoding::Ansi},
      {"half-width kana", "\xB6\xDE", u"ｶﾞ", TextEncoding::Ansi},
      {"surrogate encoded as utf8", "a\xED\xA0\x80", MyFunc::DecodeAnsi("a\xED\xA0\x80"),
       TextEncoding::Ansi},
      {"shift_jis after a chunk of utf8", lateSjis, lateSjisText, TextEncoding::Ansi},
      {"empty", "", u"", TextEncoding::Ansi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("in.txt"), c.bytes);
    LoadedText loaded;
    ASSERT_TRUE(MyFunc::ReadTextFileUtf8First(File("in.txt"), loaded));
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print a text longer than a whole
    // chunk.
    EXPECT_TRUE(loaded.text == c.text);
    EXPECT_EQ(loaded.encoding, c.encoding);
    LoadedText plain;
    ASSERT_TRUE(MyFunc::ReadTextFile(File("in.txt"), plain));
    // The other reader gets the same file. The two differ for unmarked UTF-8, where ReadTextFile
    // must report Ansi and give the code page's reading of the bytes.
    if (c.encoding == TextEncoding::Utf8) {
      EXPECT_EQ(plain.encoding, TextEncoding::Ansi);
      EXPECT_TRUE(plain.text == MyFunc::DecodeAnsi(c.bytes));
    }
  }
  std::u16string reason;
  LoadedText loaded;
  EXPECT_FALSE(MyFunc::ReadTextFileUtf8First(File("missing.txt"), loaded, &reason));
  EXPECT_FALSE(reason.empty());
}

// The checks hold whichever replacement the system picks: the text starts with the A before the
// bad bytes, ends with the B after them, and isn't longer than the input.
TEST_F(PlatformFileTest, ReadSurvivesBytesInvalidInShiftJis) {
  struct Case {
    const char* name;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"lead byte at the end", "A\x82"sv},
      {"lead byte before a line feed", "A\x82\x0A\x42"sv},
      {"unassigned double-byte row", "A\x85\x40\x42"sv},
      {"lone trail-range byte", "A\xFD\x42"sv},
      {"random high bytes", "A\xFF\xFE\xFD\xA0\x80\x42"sv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("in.txt"), c.bytes);
    LoadedText loaded;
    ASSERT_TRUE(MyFunc::ReadTextFile(File("in.txt"), loaded));
    EXPECT_EQ(loaded.encoding, TextEncoding::Ansi);
    ASSERT_FALSE(loaded.text.empty());
    EXPECT_EQ(loaded.text.front(), u'A');
    // No byte may yield more than one UTF-16 unit. The two bytes 41 82, for example, give A and at
    // most one more unit.
    EXPECT_LE(loaded.text.size(), c.bytes.size());
    // The case that ends in a lone lead byte has no B to look for.
    if (c.bytes.back() == 'B') {
      EXPECT_EQ(loaded.text.back(), u'B');
    }
  }
}

TEST_F(PlatformFileTest, ReadFailsWithoutAFile) {
  std::filesystem::create_directory(Path("folder"));
  LoadedText loaded;
  // A marker to show that a failed read leaves the caller's text alone; it is checked after all
  // three kinds of failure: empty name, missing file and folder.
  loaded.text = u"kept";
  EXPECT_FALSE(MyFunc::ReadTextFile(u"", loaded));
  EXPECT_FALSE(MyFunc::ReadTextFile(File("missing.txt"), loaded));
  EXPECT_FALSE(MyFunc::ReadTextFile(File("folder"), loaded));
  EXPECT_EQ(loaded.text, u"kept");
  std::u16string reason;
  EXPECT_FALSE(MyFunc::ReadTextFile(File("missing.txt"), loaded, &reason));
  EXPECT_FALSE(reason.empty());  // the system's word for it
}

// A copy kept aside: every byte or nothing, and never over a file that is there.
TEST_F(PlatformFileTest, CopyToNewFileNeverReplacesAndLeavesNothingHalf) {
  using MyFunc::CopyResult;
  // Bytes of any kind, more than one read's worth.
  std::string bytes = "\xEF\xBB\xBF# a\r\n\x90\xA1\0\xFF";
  while (bytes.size() < 200000) bytes += bytes;
  WriteBytes(Path("from"), bytes);
  WriteBytes(Path("taken"), "keep");
  std::filesystem::create_directory(Path("folder"));
  std::u16string reason;
  // The first copy goes to a free name and must match byte for byte. The second meets an existing
  // file, which is reported as Exists rather than Failed, and that file keeps its content.
  EXPECT_EQ(MyFunc::CopyToNewFile(File("from"), File("copy"), &reason), CopyResult::Copied);
  EXPECT_EQ(ReadBytes(Path("copy")), bytes);
  EXPECT_EQ(MyFunc::CopyToNewFile(File("from"), File("taken")), CopyResult::Exists);
  EXPECT_EQ(ReadBytes(Path("taken")), "keep");
  // The limit of 100000 is below the source's size of at least 200000 bytes, so the last case
  // breaks off after part of the copy could be written. The other two have no limit and fail
  // because of their source.
  const struct {
    const char* name;
    const char* from;
    std::size_t limit;  // the disk takes no more bytes
  } failures[] = {
      {"no source", "missing", SIZE_MAX},
      {"source is a folder", "folder", SIZE_MAX},
      {"disk full part-way", "from", 100000},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.name);
    MyFunc::SetSaveByteLimit(f.limit);
    // Emptied for each case, so that a reason left from the case before can't pass for this one's.
    reason.clear();
    EXPECT_EQ(MyFunc::CopyToNewFile(File(f.from), File("failed"), &reason), CopyResult::Failed);
    EXPECT_FALSE(reason.empty());
    // The target name was free before the call and must be free again, even when part of the bytes
    // had gone out.
    EXPECT_FALSE(std::filesystem::exists(Path("failed")));
  }
  MyFunc::SetSaveByteLimit(SIZE_MAX);
  EXPECT_EQ(ReadBytes(Path("from")), bytes);
}

TEST_F(PlatformFileTest, AnsiMapsAsWindowsCodePage932) {
  struct Case {
    const char* name;
    std::u16string text;
    std::string_view bytes;
  };
  // On Windows this also proves the ANSI code page is 932.
  const Case cases[] = {
      {"kanji 寸", u"寸", "\x90\xA1"sv},
      {"font name", u"ＭＳ ゴシック", kSjisFont},
      {"ascii", u"lg0 cn\"$<>", "lg0 cn\"$<>"sv},
      {"backslash stays a backslash", u"\\", "\\"sv},
      {"tilde stays a tilde", u"~", "~"sv},
      {"full-width tilde U+FF5E", u"～", "\x81\x60"sv},
      {"parallel U+2225", u"∥", "\x81\x61"sv},
      {"full-width minus U+FF0D", u"－", "\x81\x7C"sv},
      {"full-width not sign U+FFE2", u"￢", "\x81\xCA"sv},
      {"NEC circled one", u"①", "\x87\x40"sv},
      {"IBM small roman one", u"ⅰ", "\xFA\x40"sv},
      {"half-width katakana", u"ｶﾞ", "\xB6\xDE"sv},
      {"trail byte 0x5C (backslash) in ソ and 表", u"ソ表\\", "\x83\x5C\x95\x5C\\"sv},
      {"trail byte 0x40 (at sign) in 法", u"@法@", "@\x96\x40@"sv},
      {"nul", u"\0"s, "\0"sv},
      {"empty", u"", ""sv},
  };
  // Each pair is checked in both directions, so the table holds only characters that survive the
  // round trip. In the bytes 83 5C 95 5C 5C just the last 5C is a backslash; the first two are
  // second halves of ソ and 表, and code that looks for 5C byte by byte would split them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MyFunc::EncodeAnsi(c.text), c.bytes);
    EXPECT_EQ(MyFunc::DecodeAnsi(c.bytes), c.text);
  }
}

TEST_F(PlatformFileTest, AnsiHandlesLongRunsOfKanji) {
  // The leading A shifts every two-byte character to an odd offset (1, 3, 5 and so on), so a
  // conversion that cuts its input at an even byte count would cut through a character. The
  // closing B shows that nothing was lost or shifted on the way: 50002 units against 100002 bytes.
  const std::u16string text = u"A" + std::u16string(50000, u'寸') + u"B";
  std::string bytes = "A";
  for (int i = 0; i < 50000; ++i) bytes += "\x90\xA1";
  bytes += "B";
  EXPECT_EQ(MyFunc::EncodeAnsi(text), bytes);
  EXPECT_EQ(MyFunc::DecodeAnsi(bytes), text);
}

// Every two-byte combination, valid or not, decodes without harm to what
// follows a line break.
TEST_F(PlatformFileTest, AnsiDecodesAnyTwoBytes) {
  for (int b0 = 0; b0 < 256; ++b0) {
    for (int b1 = 0; b1 < 256; ++b1) {
      // The line feed directly follows the pair, so when the second byte is a lead byte it has a
      // line feed where its trail byte would be and must not swallow it.
      const std::string bytes = {static_cast<char>(b0), static_cast<char>(b1), '\n', 'A'};
      const std::u16string text = MyFunc::DecodeAnsi(bytes);
      // The pair gives one unit or two, and the line feed and A add two more: 90 A1 makes 3 in
      // all, 41 42 makes 4. The lower bound also guards the substr below, whose start would wrap
      // round for a text shorter than two units.
      ASSERT_GE(text.size(), 3u) << b0 << " " << b1;
      ASSERT_LE(text.size(), 4u) << b0 << " " << b1;
      ASSERT_EQ(text.substr(text.size() - 2), u"\nA") << b0 << " " << b1;
    }
  }
}

TEST_F(PlatformFileTest, AnsiWritesQuestionMarkForWhatItCannotRepresent) {
  struct Case {
    const char* name;
    std::u16string text;
    std::string_view bytes;
  };
  // One question mark stands for one character, not for one UTF-16 unit: an emoji is two units but
  // gives a single mark, and two emoji give two. A surrogate without its partner counts as a
  // character of its own. Some literals are split before the B because B is a hex digit and would
  // otherwise become part of the escape.
  const Case cases[] = {
      {"emoji", u"A😀B", "A?B"sv},
      {"kanji outside the code page", u"𠮷野家", "?\x96\xEC\x89\xC6"sv},
      {"hangul", u"한", "?"sv},
      {"lone high surrogate",
       u"A\xD800"
       "B",
       "A?B"sv},
      {"lone low surrogate",
       u"A\xDC00"
       "B",
       "A?B"sv},
      {"high surrogate at the end", u"A\xD842", "A?"sv},
      {"two emoji in a row", u"😀😀", "??"sv},
      // No look-alike letter in place of what the user typed.
      {"a with diaeresis in a prefix", u"約ä", "\x96\xF1?"sv},
      {"accented capitals", u"ÄÖÜÉ", "????"sv},
      {"sharp s", u"ß", "?"sv},
      {"no-break space", u"A\u00A0B", "A?B"sv},
      {"C1 control U+0080", u"\u0080", "?"sv},
      {"private use U+F8F0..U+F8F3", u"\uF8F0\uF8F1\uF8F2\uF8F3", "????"sv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MyFunc::EncodeAnsi(c.text), c.bytes);
  }
}

// JIS characters that code page 932 holds under another code point are
// written as that character, by both builds alike.
TEST_F(PlatformFileTest, AnsiWritesJisLookAlikes) {
  struct Case {
    const char* name;
    std::u16string text;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"wave dash U+301C", u"\u301C", "\x81\x60"sv},
      {"em dash U+2014", u"\u2014", "\x81\x5C"sv},
      {"double vertical line U+2016", u"\u2016", "\x81\x61"sv},
      {"minus sign U+2212", u"1\u22122",
       "1\x81\x7C"
       "2"sv},
      {"cent, pound, not sign", u"\u00A2\u00A3\u00AC", "\x81\x91\x81\x92\x81\xCA"sv},
      {"yen sign and overline", u"\u00A5\u203E", "\\~"sv},
  };
  // Encoding only, since the way back leads elsewhere: U+301C is written as 81 60, but those bytes
  // decode to U+FF5E.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MyFunc::EncodeAnsi(c.text), c.bytes);
  }
}

TEST_F(PlatformFileTest, SaveTextLinesEndsEveryLineWithCrLf) {
  const std::vector<std::u16string> lines = {u"hq", u"cn\"$<ＭＳ ゴシック>", u"", u"寸法 😀"};
  struct Case {
    const char* name;
    std::vector<std::u16string> lines;
    bool utf8Bom;
    std::string bytes;
  };
  // The emoji shows the difference between the encodings: four bytes in UTF-8, a question mark in
  // the code page. No lines and one empty line are different things: the first writes nothing
  // beyond a possible mark, the second writes CR LF.
  const Case cases[] = {
      {"utf8 with mark", lines, true,
       "\xEF\xBB\xBFhq\r\ncn\"$<\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83"
       "\xE3\x82\xAF>\r\n\r\n\xE5\xAF\xB8\xE6\xB3\x95 \xF0\x9F\x98\x80\r\n"},
      {"ansi", lines, false,
       "hq\r\ncn\"$<" + std::string(kSjisFont) + ">\r\n\r\n" + std::string(kSjisSunpou) + " ?\r\n"},
      {"utf8 without lines is the mark alone", {}, true, "\xEF\xBB\xBF"},
      {"ansi without lines is empty", {}, false, ""},
      {"one empty line", {u""}, false, "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(MyFunc::SaveTextLines(File("out.txt"), c.lines, c.utf8Bom));
    EXPECT_EQ(ReadBytes(Path("out.txt")), c.bytes);
    // Checked after each save, so a temporary file left by a successful save would be found too.
    EXPECT_EQ(FileNames(dir_.path()), std::vector<std::string>{"out.txt"});
  }
}

// Many lines go out in pieces; the bytes are those of the whole text encoded
// at once, and a write failing in a later piece leaves no temporary file and
// the file saved before exactly as it was.
TEST_F(PlatformFileTest, SaveTextLinesInPiecesGivesTheWholeText) {
  std::vector<std::u16string> lines;
  std::u16string joined;
  for (int i = 0; i < 60000; ++i) {
    // Every seventh line has double-byte characters and an emoji, so characters of different
    // lengths are spread over the whole text and a cut between pieces can meet any of them.
    std::u16string line = u"cs " + MyFunc::IntToText(i) + (i % 7 == 0 ? u" \"寸法😀" : u" 0 10 0");
    if (i % 1000 == 999) line += u"\xD83D";  // a lone high surrogate at the end
    // Must come before the push_back, which moves the line away.
    joined += line + u"\r\n";
    lines.push_back(std::move(line));
  }
  for (bool utf8Bom : {true, false}) {
    SCOPED_TRACE(utf8Bom ? "utf8" : "ansi");
    ASSERT_TRUE(MyFunc::SaveTextLines(File("JWC_TEMP.TXT"), lines, utf8Bom));
    const std::string saved =
        utf8Bom ? "\xEF\xBB\xBF" + MyFunc::Utf16ToUtf8(joined) : MyFunc::EncodeAnsi(joined);
    EXPECT_EQ(ReadBytes(Path("JWC_TEMP.TXT")), saved);
    // Both encodings need a little over a million bytes for these lines, so this limit lets
    // roughly two thirds through before the write fails.
    MyFunc::SetSaveByteLimit(700000);
    EXPECT_FALSE(MyFunc::SaveTextLines(File("JWC_TEMP.TXT"), lines, utf8Bom));
    // Lifted again inside the loop because the next pass starts with a save that has to succeed.
    MyFunc::SetSaveByteLimit(std::numeric_limits<std::size_t>::max());
    EXPECT_EQ(FileNames(dir_.path()), std::vector<std::string>{"JWC_TEMP.TXT"});
    EXPECT_EQ(ReadBytes(Path("JWC_TEMP.TXT")), saved);
  }
}

TEST_F(PlatformFileTest, SavedTextReadsBackInBothEncodings) {
  // Every character here exists in code page 932, so the Ansi save loses nothing and both passes
  // can expect the same text. The last line ends in a backslash, which must stay apart from the CR
  // LF after it.
  const std::vector<std::u16string> lines = {u"hk 0", u"cs 50 1.5 10 0 \"１，８００", u"ｶﾞ～①\\"};
  const std::u16string joined = u"hk 0\r\ncs 50 1.5 10 0 \"１，８００\r\nｶﾞ～①\\\r\n";
  for (bool utf8Bom : {true, false}) {
    SCOPED_TRACE(utf8Bom ? "utf8" : "ansi");
    ASSERT_TRUE(MyFunc::SaveTextLines(File("JWC_TEMP.TXT"), lines, utf8Bom));
    LoadedText loaded;
    ASSERT_TRUE(MyFunc::ReadTextFile(File("JWC_TEMP.TXT"), loaded));
    EXPECT_EQ(loaded.text, joined);
    EXPECT_EQ(loaded.encoding, utf8Bom ? TextEncoding::Utf8Bom : TextEncoding::Ansi);
  }
}

TEST_F(PlatformFileTest, SaveReplacesAnExistingFileWhole) {
  // The old file is far longer than the new content; writing over it in place without cutting it
  // would leave a tail of x after the five new bytes.
  WriteBytes(Path("out.txt"), std::string(100000, 'x'));
  ASSERT_TRUE(MyFunc::SaveFileReplacing(File("out.txt"), "short"));
  EXPECT_EQ(ReadBytes(Path("out.txt")), "short");
  const std::string big(3 << 20, 'y');
  ASSERT_TRUE(MyFunc::SaveFileReplacing(File("out.txt"), big));
  EXPECT_EQ(ReadBytes(Path("out.txt")), big);
  EXPECT_EQ(FileNames(dir_.path()), std::vector<std::string>{"out.txt"});
}

// After a failed save neither a partial nor a temporary file is left, and an
// old target is exactly as it was: only a complete file ever replaces it. The
// save tells the step it failed at.
TEST_F(PlatformFileTest, FailedSaveLeavesNoFileBehind) {
  using MyFunc::SaveStep;
  struct Case {
    const char* name;
    const char* target;
    bool oldTarget;         // a file of that name exists before the save
    const char* folder;     // a folder made before the save
    const char* plainFile;  // a file that stays, made before the save
    std::size_t byteLimit;  // bytes the "disk" takes
    SaveStep step;
  };
  constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
  // The expected step tells how far each save got. With a folder as target the content can be
  // written and just the replacing fails; with a missing folder the temporary can't even be
  // created, as it belongs beside the target. The limit of (1 << 20) + 1 lets 1048577 of the
  // 3145728 bytes through, so the failure comes late in a save that began well.
  const Case cases[] = {
      {"disk full part-way, old target", "out.txt", true, nullptr, nullptr, 10, SaveStep::Write},
      {"disk full part-way, no old target", "out.txt", false, nullptr, nullptr, 10,
       SaveStep::Write},
      {"disk full at the first byte", "out.txt", true, nullptr, nullptr, 0, SaveStep::Write},
      {"disk full after a first large piece", "out.txt", true, nullptr, nullptr, (1 << 20) + 1,
       SaveStep::Write},
      {"target is a folder", "sub", false, "sub", nullptr, kNoLimit, SaveStep::Replace},
      {"folder does not exist", "missing/out.txt", false, nullptr, nullptr, kNoLimit,
       SaveStep::CreateTemporary},
      {"folder is a file", "plain/out.txt", false, nullptr, "plain", kNoLimit,
       SaveStep::CreateTemporary},
  };
  const std::string content(3 << 20, 'z');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, so that the list of names afterwards shows this case's leftovers
    // alone.
    TempDir dir;
    // What must still be there after the failed save, and nothing else. Each case adds at most one
    // name, so the list needs no sorting to match FileNames; a case with two would.
    std::vector<std::string> before;
    if (c.folder != nullptr) {
      std::filesystem::create_directory(dir.path() / c.folder);
      before.push_back(c.folder);
    }
    if (c.plainFile != nullptr) {
      WriteBytes(dir.path() / c.plainFile, "stays");
      before.push_back(c.plainFile);
    }
    if (c.oldTarget) {
      WriteBytes(dir.path() / c.target, "old content");
      before.push_back(c.target);
    }
    MyFunc::SetSaveByteLimit(c.byteLimit);
    std::u16string reason;
    // Starts as a step other than the expected one, so a save that fails without setting it is
    // noticed.
    SaveStep step = c.step == SaveStep::Write ? SaveStep::Replace : SaveStep::Write;
    EXPECT_FALSE(
        MyFunc::SaveFileReplacing(dir.File(testsupport::U16(c.target)), content, &reason, &step));
    MyFunc::SetSaveByteLimit(kNoLimit);
    EXPECT_EQ(step, c.step);
    EXPECT_EQ(FileNames(dir.path()), before);
    if (c.oldTarget) {
      EXPECT_EQ(ReadBytes(dir.path() / c.target), "old content");
    }
    EXPECT_FALSE(reason.empty());  // the system's word for it
  }
}

// One holder at a time, even two in one process; the file goes with the lock.
TEST_F(PlatformFileTest, FileLockHasOneHolderAtATime) {
  using Result = MyFunc::FileLock::Result;
  const std::u16string path = File("kz47.lock");
  MyFunc::FileLock first, second;
  // The second argument is how long to wait, in milliseconds; 0 gives up at once if the lock is
  // held.
  ASSERT_EQ(first.Take(path, 0), Result::Locked);
  EXPECT_TRUE(std::filesystem::exists(Path("kz47.lock")));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(second.Take(path, 200), Result::Busy);
  // Busy may come only after the full wait, not at the first refusal. The steady clock is used
  // because changes to the system time don't affect it.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  first.Release();
  EXPECT_FALSE(std::filesystem::exists(Path("kz47.lock")));
  EXPECT_EQ(second.Take(path, 0), Result::Locked);
  // The roles are now swapped: after the release the second object has made the file anew, and the
  // former holder is refused like anyone else.
  EXPECT_EQ(first.Take(path, 0), Result::Busy);
  second.Release();
  EXPECT_EQ(first.Take(path, 0), Result::Locked);

  std::u16string reason;
  MyFunc::FileLock nowhere;
  // A lock file that can't be created is Failed, not Busy, even though there was time to wait:
  // nobody holds the lock.
  EXPECT_EQ(nowhere.Take(File("missing/kz47.lock"), 1000, &reason), Result::Failed);
  EXPECT_FALSE(reason.empty());  // the system's word for it
}

TEST_F(PlatformFileTest, SaveWithEmptyNameFails) {
  EXPECT_FALSE(MyFunc::SaveFileReplacing(u"", "x"));
  EXPECT_FALSE(MyFunc::SaveTextLines(u"", {u"hq"}, true));
}

// Settings saved on a full disk: the last good file is what the next run reads.
TEST_F(PlatformFileTest, SaveTextLinesFailureKeepsTheOldFile) {
  WriteBytes(Path("kz47.dat"),
             "\xEF\xBB\xBF"
             "50\r\n50\r\n");
  // Three bytes are just the UTF-8 mark. The save needs 11 (the mark, then 10 and 20 with their
  // line ends), so it fails before any of the settings are written.
  MyFunc::SetSaveByteLimit(3);
  EXPECT_FALSE(MyFunc::SaveTextLines(File("kz47.dat"), {u"10", u"20"}, true));
  EXPECT_EQ(FileNames(dir_.path()), std::vector<std::string>{"kz47.dat"});
  EXPECT_EQ(ReadBytes(Path("kz47.dat")),
            "\xEF\xBB\xBF"
            "50\r\n50\r\n");
}

// Temporaries that a killed save left behind go at the next save to the same
// target; anything that may still be written, or is not this program's, stays.
TEST_F(PlatformFileTest, SaveRemovesStaleTemporariesOfItsTarget) {
  const std::string gone = "2147483000";  // no process has this number
  const std::string own = std::to_string(MyFunc::platform::ProcessId());
  // One hour back counts as stale; a file written during the test does not.
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  struct Entry {
    std::string name;
    bool old;
    bool folder;
    bool stays;
  };
  // A temporary is named after its target, then .tmp, a process number, a dash and a second
  // number. Just the first entry meets every condition for removal: this target, a process that is
  // gone, an old time, a plain file and a complete name. The others each miss one of them and must
  // stay, so a loosened condition shows up as a missing name.
  const Entry entries[] = {
      {"out.txt.tmp" + gone + "-17", true, false, false},
      {"out.txt.tmp" + gone + "-18", false, false, true},  // touched just now
      {"out.txt.tmp" + own + "-17", true, false, true},    // this process
      {"out.txt.tmp" + gone + "-19", true, true, true},    // a folder
      {"other.txt.tmp" + gone + "-17", true, false, true},
      {"out.txt.tmp" + gone, true, false, true},
      {"out.txt.tmp" + gone + "-", true, false, true},
      {"out.txt.tmp" + gone + "-1x", true, false, true},
      {"out.txt.tmp-17", true, false, true},
      {"out.txt.tmp99999999999-1", true, false, true},  // no process number
      {"out.txt.tmp" + gone + "-17.bak", true, false, true},
  };
  // The target doesn't exist yet; the save creates it, so it belongs in the list from the start.
  std::vector<std::string> expected = {"out.txt"};
  for (const Entry& e : entries) {
    const std::filesystem::path p = Path(e.name.c_str());
    if (e.folder) {
      std::filesystem::create_directory(p);
    } else {
      WriteBytes(p, "partial");
    }
    // Some systems keep a folder's time to themselves; a folder never goes anyway.
    std::error_code ignored;
    // Has to follow the write, which would set the time to now again.
    if (e.old) std::filesystem::last_write_time(p, old, ignored);
    if (e.stays) expected.push_back(e.name);
  }
  // FileNames returns sorted names, while these were added in table order.
  std::sort(expected.begin(), expected.end());
  EXPECT_TRUE(MyFunc::SaveFileReplacing(File("out.txt"), "new"));
  EXPECT_EQ(FileNames(dir_.path()), expected);
  EXPECT_EQ(ReadBytes(Path("out.txt")), "new");
}

}  // namespace
