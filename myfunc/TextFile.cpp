// Text file reading and writing: byte-order marks, decoding a file in chunks
// of whole lines, and line joining.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "MyFunc.h"
#include "Platform.h"

namespace MyFunc {

namespace {

// Lone surrogates are kept as they stand, since texts are UTF-16 anyway. A
// trailing odd byte cannot form a code unit and becomes U+FFFD.
void AppendUtf16Decoded(std::string_view bytes, bool bigEndian, std::u16string& text) {
  std::size_t o = text.size();
  text.resize(o + bytes.size() / 2 + bytes.size() % 2);
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    text[o++] =
        bigEndian ? static_cast<char16_t>(b0 << 8 | b1) : static_cast<char16_t>(b1 << 8 | b0);
  }
  if (i < bytes.size()) text[o] = u'\uFFFD';
}

void AppendDecoded(TextEncoding encoding, std::string_view bytes, std::u16string& text) {
  switch (encoding) {
    case TextEncoding::Utf8Bom:
    case TextEncoding::Utf8: detail::AppendUtf8Decoded(bytes, text); break;
    case TextEncoding::Utf16LE: AppendUtf16Decoded(bytes, false, text); break;
    case TextEncoding::Utf16BE: AppendUtf16Decoded(bytes, true, text); break;
    case TextEncoding::Ansi: detail::AppendAnsiDecoded(bytes, text); break;
  }
}

std::size_t UnitBytes(TextEncoding encoding) {
  return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE ? 2 : 1;
}

TextEncoding EncodingOfMark(std::string_view bytes, std::size_t& markBytes) {
  const auto startsWith = [bytes](std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
  };
  if (startsWith("\xEF\xBB\xBF")) {
    markBytes = 3;
    return TextEncoding::Utf8Bom;
  }
  markBytes = 2;
  if (startsWith("\xFF\xFE")) return TextEncoding::Utf16LE;
  if (startsWith("\xFE\xFF")) return TextEncoding::Utf16BE;
  markBytes = 0;
  return TextEncoding::Ansi;
}

// The end of the last line break in bytes (code units of unitBytes each)
// after which decoding starts afresh, or 0 when there is none; a CR counts
// once the unit after it is known not to be an LF. Units before from were
// looked at already, all but the last.
std::size_t LastLineEnd(std::string_view bytes, std::size_t from, std::size_t unitBytes,
                        bool bigEndian) {
  const std::size_t units = bytes.size() / unitBytes;
  std::size_t first = from / unitBytes;
  if (first > 0) --first;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto unitAt = [&](std::size_t u) -> unsigned {
    if (unitBytes == 1) return p[u];
    const unsigned b0 = p[2 * u], b1 = p[2 * u + 1];
    return bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
  };
  for (std::size_t u = units; u-- > first;) {
    const unsigned c = unitAt(u);
    // A CR before an LF is not reached: the LF after it was seen first.
    if (c == 0x0A || (c == 0x0D && u + 1 < units)) return (u + 1) * unitBytes;
  }
  return 0;
}

// Closes a file opened for reading however the reading ends.
class ReadingFile {
 public:
  ReadingFile() = default;
  ~ReadingFile() {
    if (file != platform::kNoFile) platform::CloseFile(file);
  }
  ReadingFile(const ReadingFile&) = delete;
  ReadingFile& operator=(const ReadingFile&) = delete;
  platform::FileHandle file = platform::kNoFile;
};

// Reads a file chunk by chunk and calls take(bytes) for consecutive spans of
// it after the byte-order mark, each ending just after a line break (a longer
// line is read on until one comes) except the last, which ends with the file.
// Spans are never empty. Decoding them one by one gives the text of the
// whole, as no character spans a line break, and only a chunk of the file is
// ever in memory. encoding is known before the first span.
// reason, when given, receives the system's word for a failure.
template <class Take>
bool ReadSpans(const std::u16string& path, std::size_t chunkBytes, TextEncoding& encoding,
               std::uint64_t& fileBytes, Take take, std::u16string* reason = nullptr) {
  // Read before the file is closed, which may change the system's last error.
  const auto failed = [reason] {
    if (reason) *reason = platform::LastErrorText();
    return false;
  };
  ReadingFile in;
  if (path.empty() || !platform::OpenForReading(path, in.file)) return failed();
  fileBytes = platform::FileSize(in.file);
  std::string buffer(chunkBytes < 4 ? 4 : chunkBytes, '\0');
  std::size_t have = 0;       // bytes in buffer
  std::size_t scanned = 0;    // of them already searched for a line break
  std::size_t unitBytes = 0;  // 0 until the mark has been looked at
  bool bigEndian = false;
  for (;;) {
    if (have == buffer.size()) buffer.resize(buffer.size() * 2);
    std::size_t got = 0;
    if (!platform::ReadSome(in.file, buffer.data() + have, buffer.size() - have, got)) {
      return failed();
    }
    const bool atEnd = got == 0;
    have += got;
    if (unitBytes == 0) {
      if (have < 3 && !atEnd) continue;
      std::size_t markBytes = 0;
      encoding = EncodingOfMark(std::string_view(buffer.data(), have), markBytes);
      buffer.erase(0, markBytes);
      buffer.resize(buffer.size() + markBytes);
      have -= markBytes;
      unitBytes = UnitBytes(encoding);
      bigEndian = encoding == TextEncoding::Utf16BE;
    }
    if (atEnd) {
      if (have > 0) take(std::string_view(buffer.data(), have));
      return true;
    }
    const std::size_t cut =
        LastLineEnd(std::string_view(buffer.data(), have), scanned, unitBytes, bigEndian);
    if (cut > 0) {
      take(std::string_view(buffer.data(), cut));
      std::memmove(buffer.data(), buffer.data() + cut, have - cut);
      have -= cut;
    }
    scanned = have;
  }
}

// The whole text of a file. unmarked: how a file without a mark is decoded,
// Ansi or Utf8; for Utf8, valid turns false at the first span that is not
// valid UTF-8, and the text is then incomplete.
bool ReadWhole(const std::u16string& path, TextEncoding unmarked, LoadedText& out, bool& valid,
               std::u16string* reason) {
  std::u16string text;
  TextEncoding encoding = TextEncoding::Ansi;
  std::uint64_t fileBytes = 0;
  bool first = true;
  valid = true;
  const bool ok = ReadSpans(
      path, kTextChunkBytes, encoding, fileBytes,
      [&](std::string_view bytes) {
        if (first && encoding == TextEncoding::Ansi) encoding = unmarked;
        // At most one code unit per byte (per two of UTF-16), so the text
        // never has to move.
        if (first) {
          const std::uint64_t units = UnitBytes(encoding) == 2 ? fileBytes / 2 + 1 : fileBytes;
          if (units < SIZE_MAX / 4) text.reserve(static_cast<std::size_t>(units));
        }
        first = false;
        // No UTF-8 sequence holds a line break's byte, so a file is valid
        // exactly when each of its spans is.
        if (encoding == TextEncoding::Utf8 && valid) valid = IsValidUtf8(bytes);
        if (valid) AppendDecoded(encoding, bytes, text);
      },
      reason);
  if (!ok) return false;
  out.text = std::move(text);
  out.encoding = encoding;
  return true;
}

}  // namespace

bool ReadTextFile(const std::u16string& path, LoadedText& out, std::u16string* reason) {
  bool valid = true;
  return ReadWhole(path, TextEncoding::Ansi, out, valid, reason);
}

bool ReadTextFileUtf8First(const std::u16string& path, LoadedText& out, std::u16string* reason) {
  LoadedText text;
  bool valid = true;
  if (!ReadWhole(path, TextEncoding::Utf8, text, valid, reason)) return false;
  // Read once more, in the code page, only when it was not UTF-8 after all.
  if (!valid && !ReadWhole(path, TextEncoding::Ansi, text, valid, reason)) return false;
  out = std::move(text);
  return true;
}

bool ReadTextFilePieces(const std::u16string& path, TextEncoding& encoding,
                        const std::function<void(std::u16string_view, double)>& take,
                        std::size_t chunkBytes, std::u16string* reason) {
  std::u16string piece;
  std::uint64_t fileBytes = 0;
  return ReadSpans(
      path, chunkBytes, encoding, fileBytes,
      [&](std::string_view bytes) {
        piece.clear();
        AppendDecoded(encoding, bytes, piece);
        take(piece, fileBytes > 0
                        ? static_cast<double>(bytes.size()) / static_cast<double>(fileBytes)
                        : 0.0);
      },
      reason);
}

// The lines go out in pieces of whole lines, each encoded on its own, so that
// neither the whole text nor all of its bytes are ever held at once. No
// character spans a line break, so the bytes are those of the whole text.
bool SaveTextLines(const std::u16string& path, const std::vector<std::u16string>& lines,
                   bool utf8Bom, std::u16string* reason, SaveStep* step) {
  constexpr std::size_t kPieceUnits = std::size_t{1} << 18;
  return SaveFileReplacingPieces(
      path,
      [&](const SavePut& put) {
        if (utf8Bom && !put("\xEF\xBB\xBF")) return false;
        std::u16string text;
        std::string bytes;
        std::size_t next = 0;
        while (next < lines.size()) {
          text.clear();
          while (next < lines.size() &&
                 (text.empty() || text.size() + lines[next].size() <= kPieceUnits)) {
            text += lines[next++];
            text += u"\r\n";
          }
          bytes.clear();
          if (utf8Bom) {
            detail::AppendUtf8Encoded(text, bytes);
          } else {
            bytes = EncodeAnsi(text);
          }
          if (!put(bytes)) return false;
        }
        return true;
      },
      reason, step);
}

}  // namespace MyFunc
