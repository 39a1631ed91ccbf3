// The ANSI code page on Windows: the system's own (CP_ACP), 932 on a
// Japanese PC.
#include <windows.h>

#include <string>
#include <string_view>

#include "MyFunc.h"
#include "Platform.h"

namespace MyFunc {

namespace {

// The API takes int lengths; longer texts go in pieces of this size.
constexpr std::size_t kPiece = std::size_t{1} << 28;

// Code page 932 as the Linux build writes it (glibc's CP932), where that
// differs from Windows' table: a JIS character that Windows knows only under
// another code point (the wave dash, at 0x8160 where Windows reads the
// full-width tilde) is written at its JIS place, and Windows' own single
// bytes, no characters in Shift_JIS, become "?". Empty: no difference.
std::string_view ShiftJisOverride(char16_t c) {
  // clang-format off
  switch (c) {
    case 0x0080: return "?";         // a C1 control; Windows' lone 0x80
    case 0x00A2: return "\x81\x91";  // cent sign
    case 0x00A3: return "\x81\x92";  // pound sign
    case 0x00A5: return "\\";        // yen sign
    case 0x00AC: return "\x81\xCA";  // not sign
    case 0x2014: return "\x81\x5C";  // em dash
    case 0x2016: return "\x81\x61";  // double vertical line
    case 0x203E: return "~";         // overline
    case 0x2212: return "\x81\x7C";  // minus sign
    case 0x301C: return "\x81\x60";  // wave dash
    case 0xF8F0: case 0xF8F1: case 0xF8F2: case 0xF8F3:
      return "?";                    // Windows' single bytes 0xA0, 0xFD..0xFF
    default: return {};
  }
  // clang-format on
}

// Appends the code-page bytes of a piece; characters the code page lacks
// become "?", never a best-fit look-alike that would silently change what the
// user typed (an "a" for an "ä"). usedDefault tells whether a "?" was put in.
// Code pages that take neither flags nor a default character get none.
void AppendEncoded(const wchar_t* units, int n, std::string& out, bool* usedDefault) {
  if (n == 0) return;
  BOOL defaulted = FALSE;
  DWORD flags = WC_NO_BEST_FIT_CHARS;
  const char* defaultChar = "?";
  BOOL* defaultedPtr = &defaulted;
  int size = ::WideCharToMultiByte(CP_ACP, flags, units, n, nullptr, 0, defaultChar, defaultedPtr);
  if (size == 0) {
    flags = 0;
    defaultChar = nullptr;
    defaultedPtr = nullptr;
    size = ::WideCharToMultiByte(CP_ACP, 0, units, n, nullptr, 0, nullptr, nullptr);
  }
  if (size <= 0) {
    out.append(static_cast<std::size_t>(n), '?');
    if (usedDefault != nullptr) *usedDefault = true;
    return;
  }
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(size));
  const int written = ::WideCharToMultiByte(CP_ACP, flags, units, n, out.data() + start, size,
                                            defaultChar, defaultedPtr);
  out.resize(start + static_cast<std::size_t>(written > 0 ? written : 0));
  if (usedDefault != nullptr) *usedDefault = defaulted != FALSE;
}

}  // namespace

std::string EncodeAnsi(std::u16string_view text) {
  if (::GetACP() == CP_UTF8) return Utf16ToUtf8(text);
  const auto* units = reinterpret_cast<const wchar_t*>(text.data());
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  const bool shiftJis = ::GetACP() == 932;
  const auto special = [&](char16_t c) { return shiftJis && !ShiftJisOverride(c).empty(); };
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = i;
    while (end < text.size() && end - i < kPiece && !IsSurrogate(text[end]) &&
           !special(text[end])) {
      ++end;
    }
    AppendEncoded(units + i, static_cast<int>(end - i), out, nullptr);
    i = end;
    if (i < text.size() && special(text[i])) {
      out += ShiftJisOverride(text[i]);
      ++i;
      continue;
    }
    if (i == text.size() || !IsSurrogate(text[i])) continue;
    // A surrogate pair is one character and becomes at most one "?"; the API
    // would give one per code unit. A lone surrogate is no character at all.
    if (PairAt(text, i)) {
      std::string pair;
      bool defaulted = false;
      AppendEncoded(units + i, 2, pair, &defaulted);
      out += defaulted ? std::string("?") : pair;
      i += 2;
    } else {
      out.push_back('?');
      ++i;
    }
  }
  return out;
}

// Control bytes (below 0x20) are never part of a multi-byte character in any
// ANSI code page, so they are taken over directly and the runs between them
// converted alone: a stray lead byte then cannot swallow a line break.
void detail::AppendAnsiDecoded(std::string_view bytes, std::u16string& text) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x20) {
      text.push_back(static_cast<char16_t>(bytes[i]));
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < bytes.size() && end - i < kPiece &&
           static_cast<unsigned char>(bytes[end]) >= 0x20) {
      ++end;
    }
    // Every ANSI code page agrees with ASCII, and a run of ASCII alone holds
    // no trail byte: most lines of an exchange file need no API call.
    const auto* run = reinterpret_cast<const unsigned char*>(bytes.data() + i);
    const std::size_t start = text.size();
    text.resize(start + (end - i));
    if (detail::WidenAscii(run, end - i, text.data() + start) == end - i) {
      i = end;
      continue;
    }
    text.resize(start);
    const int n = static_cast<int>(end - i);
    const int size = ::MultiByteToWideChar(CP_ACP, 0, bytes.data() + i, n, nullptr, 0);
    if (size > 0) {
      text.resize(start + static_cast<std::size_t>(size));
      const int written = ::MultiByteToWideChar(
          CP_ACP, 0, bytes.data() + i, n, reinterpret_cast<wchar_t*>(text.data() + start), size);
      text.resize(start + static_cast<std::size_t>(written > 0 ? written : 0));
    }
    i = end;
  }
}

std::u16string DecodeAnsi(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  detail::AppendAnsiDecoded(bytes, text);
  return text;
}

}  // namespace MyFunc
