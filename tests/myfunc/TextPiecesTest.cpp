// Reading a text file in pieces of whole lines: whatever the chunk size, the
// pieces join up to the text of the whole file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MyFunc.h"
#include "TestSupport.h"

using namespace std::literals;
using MyFunc::LoadedText;
using MyFunc::TextEncoding;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// Puts the byte-order mark first, then each code unit as two bytes in the chosen order: 寸 (U+5BF8)
// becomes F8 5B little-endian and 5B F8 big-endian.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  }
  return bytes;
}

bool EndsLine(std::u16string_view piece) {
  return !piece.empty() && (piece.back() == u'\r' || piece.back() == u'\n');
}

struct Pieces {
  bool ok = false;
  TextEncoding encoding = TextEncoding::Ansi;
  std::vector<std::u16string> pieces;
  double share = 0;  // summed over the pieces
};

Pieces ReadPieces(const std::u16string& fn, std::size_t chunkBytes) {
  Pieces r;
  r.encoding = TextEncoding::Utf16BE;  // must be overwritten
  r.ok = MyFunc::ReadTextFilePieces(
      fn, r.encoding,
      [&r](std::u16string_view piece, double share) {
        // The view is copied into a string of its own, so the pieces can still be compared after
        // the call has returned, whatever becomes of the reader's buffer.
        r.pieces.emplace_back(piece);
        r.share += share;
      },
      chunkBytes);
  return r;
}

}  // namespace

// Every chunk size from one byte to more than the file puts a chunk boundary
// at every byte: inside each multibyte character, between CR and LF, inside
// the byte-order mark and inside a UTF-16 code unit.
TEST(TextPiecesTest, PiecesJoinUpToTheWholeTextAtEveryChunkBoundary) {
  struct Case {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::optional<std::u16string> text;  // none: as ReadTextFile decodes the whole
  };
  // ソ (83 5C) and 表 (95 5C) end in the byte of a backslash and 法 (96 40) in that of @. In
  // little-endian order U+0A0D is stored as 0D 0A, which looks like a line break but is one
  // character. Literals holding NUL bytes carry the s suffix, since a plain one would end at the
  // first NUL.
  const Case cases[] = {
      {"shift_jis kanji, kana and trail bytes like ASCII",
       "hk 0\r\ncn\"$\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E\r\nch 1 2 3 4 "
       "\"\x90\xA1\x96\x40\r\n\xB6\xDE\r\n\x83\x5C\x95\x5C\\\r\n@\x96\x40@",
       TextEncoding::Ansi,
       u"hk 0\r\ncn\"$ＭＳ ゴシック\r\nch 1 2 3 4 \"寸法\r\nｶﾞ\r\nソ表\\\r\n@法@"},
      {"shift_jis broken bytes next to line breaks",
       "\x81\r\n\x81\n\x82\xA0\r\x90\r\r\n\xFF\x81\x0D\x0A\xA0\xE0\r\n\x81", TextEncoding::Ansi,
       std::nullopt},
      {"shift_jis lone CRs and LFs", "a\x90\xA1\rb\x90\xA1\n\rc\r\r\n\n\r", TextEncoding::Ansi,
       u"a寸\rb寸\n\rc\r\r\n\n\r"},
      {"nul bytes", "A\0\r\nB\0\x90\xA1\0"s, TextEncoding::Ansi, u"A\0\r\nB\0寸\0"s},
      {"utf8 with mark",
       "\xEF\xBB\xBF\xE5\xAF\xB8\xE6\xB3\x95\r\n\xF0\xA0\xAE\xB7\n\xEF\xBD\xB6\xEF\xBE\x9E\r\r\n"
       "\xC3\xA9\0\r\n"s,
       TextEncoding::Utf8Bom, u"寸法\r\n𠮷\nｶﾞ\r\r\né\0\r\n"s},
      {"utf8 broken sequences next to line breaks",
       "\xEF\xBB\xBF\xE5\xAF\r\n\xF0\x9F\n\x80\xC3\r\xE5\xAF\xB8\xED\xA0\x80\r\n\xE5",
       TextEncoding::Utf8Bom, u"\uFFFD\r\n\uFFFD\n\uFFFD\uFFFD\r寸\uFFFD\uFFFD\uFFFD\r\n\uFFFD"},
      {"utf16le with a pair and an odd last byte", Utf16Bytes(u"寸\r\n𠮷\rA\n\r\n", false) + "\x41",
       TextEncoding::Utf16LE, u"寸\r\n𠮷\rA\n\r\n\uFFFD"},
      {"utf16be with a pair", Utf16Bytes(u"寸\r\n𠮷\rA\n\r\n", true), TextEncoding::Utf16BE,
       u"寸\r\n𠮷\rA\n\r\n"},
      {"utf16le whose units hold CR and LF bytes", Utf16Bytes(u"\u0D0A\u0A0D\r\u0A0A", false),
       TextEncoding::Utf16LE, u"\u0D0A\u0A0D\r\u0A0A"},
      {"mark only", "\xEF\xBB\xBF", TextEncoding::Utf8Bom, u""},
      {"part of a mark", "\xEF\xBB", TextEncoding::Ansi, std::nullopt},
      {"empty file", "", TextEncoding::Ansi, u""},
  };
  TempDir dir;
  const std::u16string fn = dir.File(u"in.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(std::filesystem::path(fn), c.bytes);
    // The whole-file reader gives the reference for the pieces. Rows without a text leave the
    // decoded result open and require only that both ways of reading agree on it.
    LoadedText whole;
    ASSERT_TRUE(MyFunc::ReadTextFile(fn, whole));
    EXPECT_EQ(whole.encoding, c.encoding);
    if (c.text) {
      EXPECT_EQ(whole.text, *c.text);
    }
    // The last size is one byte more than the file, so the whole file fits in one chunk. The
    // three-byte mark runs with sizes 1 to 4, the empty file with 1 only.
    for (std::size_t chunk = 1; chunk <= c.bytes.size() + 1; ++chunk) {
      SCOPED_TRACE("chunk of " + std::to_string(chunk) + " bytes");
      const Pieces r = ReadPieces(fn, chunk);
      ASSERT_TRUE(r.ok);
      EXPECT_EQ(r.encoding, c.encoding);
      std::u16string joined;
      for (std::size_t k = 0; k < r.pieces.size(); ++k) {
        joined += r.pieces[k];
        // The last piece ends where the file does, with or without a line break. Leaving here also
        // keeps pieces[k + 1] below within the vector.
        if (k + 1 == r.pieces.size()) break;
        // Whole lines only: a CR LF is never torn apart.
        EXPECT_TRUE(EndsLine(r.pieces[k])) << "piece " << k;
        // A piece may end in CR only if that CR is a break by itself: c CR CR LF may be cut after
        // the first CR, not after the second.
        if (r.pieces[k].back() == u'\r') {
          EXPECT_NE(r.pieces[k + 1].front(), u'\n') << "piece " << k;
        }
      }
      EXPECT_EQ(joined, whole.text);
      EXPECT_LE(r.share, 1.0 + 1e-9);
    }
  }
}

// With the default chunk size a big file still comes in several pieces,
// whose shares add up to the whole file but its byte-order mark.
TEST(TextPiecesTest, BigFileComesInPiecesOfWholeLines) {
  std::string bytes = "\xEF\xBB\xBF";
  std::u16string text;
  // Growing the file until it holds three chunks ties it to kTextChunkBytes, so the piece count
  // expected below does not hang on the constant's value.
  for (int i = 0; bytes.size() < 3 * MyFunc::kTextChunkBytes; ++i) {
    const std::string n = std::to_string(i);
    bytes += "ch " + n + " 0 1 0 \"\xE9\x80\x9A\xE3\x82\x8A\xE8\x8A\xAF X" + n + "\r\n";
    text += u"ch " + testsupport::U16(n) + u" 0 1 0 \"通り芯 X" + testsupport::U16(n) + u"\r\n";
  }
  TempDir dir;
  const std::u16string fn = dir.File(u"big.txt");
  WriteBytes(std::filesystem::path(fn), bytes);
  const Pieces r = ReadPieces(fn, MyFunc::kTextChunkBytes);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.encoding, TextEncoding::Utf8Bom);
  EXPECT_GE(r.pieces.size(), 3u);
  std::u16string joined;
  for (const std::u16string& piece : r.pieces) {
    EXPECT_TRUE(EndsLine(piece));
    joined += piece;
  }
  EXPECT_EQ(joined, text);
  // Shares are fractions of the file size, with the mark counted in the size but in no piece: a
  // 300-byte file would add up to 297 / 300 = 0.99.
  EXPECT_NEAR(r.share, static_cast<double>(bytes.size() - 3) / static_cast<double>(bytes.size()),
              1e-9);
}

TEST(TextPiecesTest, UnreadableFilesGiveNoPieces) {
  TempDir dir;
  struct Case {
    const char* name;
    std::u16string fn;
  };
  const Case cases[] = {
      {"empty name", u""},
      {"missing file", dir.File(u"missing.txt")},
      {"a folder", testsupport::PathText(dir.path())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Pieces r = ReadPieces(c.fn, 16);
    EXPECT_FALSE(r.ok);
    // Failure has to show before the callback runs even once. A folder exists under its name but
    // cannot be read as text.
    EXPECT_TRUE(r.pieces.empty());
  }
}
