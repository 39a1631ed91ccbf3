// Whole-file text reading and writing: byte-order marks and line joining.
#include "MyFunc.h"
#include "Platform.h"

namespace MyFunc {

namespace {

// Lone surrogates are kept as they stand, since texts are UTF-16 anyway. A
// trailing odd byte cannot form a code unit and becomes U+FFFD.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string text;
  text.reserve(bytes.size() / 2 + 1);
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    text.push_back(bigEndian ? static_cast<char16_t>(b0 << 8 | b1)
                             : static_cast<char16_t>(b1 << 8 | b0));
  }
  if (i < bytes.size()) text.push_back(u'\uFFFD');
  return text;
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
  return bytes.substr(0, mark.size()) == mark;
}

}  // namespace

bool ReadTextFile(const std::u16string& path, LoadedText& out) {
  std::string bytes;
  if (path.empty() || !platform::ReadWholeFile(path, bytes)) return false;
  const std::string_view view(bytes);
  if (StartsWith(view, "\xEF\xBB\xBF")) {
    out.encoding = TextEncoding::Utf8Bom;
    out.text = Utf8ToUtf16(view.substr(3));
  } else if (StartsWith(view, "\xFF\xFE")) {
    out.encoding = TextEncoding::Utf16LE;
    out.text = DecodeUtf16(view.substr(2), false);
  } else if (StartsWith(view, "\xFE\xFF")) {
    out.encoding = TextEncoding::Utf16BE;
    out.text = DecodeUtf16(view.substr(2), true);
  } else {
    out.encoding = TextEncoding::Ansi;
    out.text = DecodeAnsi(view);
  }
  return true;
}

bool SaveTextLines(const std::u16string& path, const std::vector<std::u16string>& lines,
                   bool utf8Bom) {
  std::size_t length = 0;
  for (const auto& line : lines) length += line.size() + 2;
  std::u16string text;
  text.reserve(length);
  for (const auto& line : lines) {
    text += line;
    text += u"\r\n";
  }
  const std::string bytes = utf8Bom ? "\xEF\xBB\xBF" + Utf16ToUtf8(text) : EncodeAnsi(text);
  return SaveFileReplacing(path, bytes);
}

}  // namespace MyFunc
