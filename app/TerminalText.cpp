/*
 * Measures UTF-16 text in terminal columns, replaces refused characters with visible escapes, and
 * cuts or pads the result. Measuring and quoting share one test, IsControlCharacter, so raw text
 * already measures as wide as its quoted form. Callers can therefore fit raw text first and quote
 * it last, as PadColumns does. ClipLine instead takes finished UTF-8 lines, whose SGR sequences
 * must survive the cut.
 */
#include "TerminalText.h"

#include <algorithm>

#include "Controls.h"
#include "MyFunc.h"

namespace {

constexpr const char* kReset = "\x1b[0m";

// The escape QuoteForTerminal shows for a refused character.
std::u16string EscapeOf(char32_t c) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  const bool byte = c < 0x100 || (c >= 0xDC80 && c <= 0xDCFF);
  std::u16string out = byte ? u"\\x" : u"\\u";
  // Starting at shift 4 keeps only the low byte, so U+DC9B gives "\x9B" with no subtraction.
  for (int shift = byte ? 4 : 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
  return out;
}

int CodePointWidth(char32_t c) {
  if (IsControlCharacter(c)) return static_cast<int>(EscapeOf(c).size());
  if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
      (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
      (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
      (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD)) {
    return 2;
  }
  return 1;
}

// Bytes of the UTF-8 character whose lead byte is lead (1 for a stray byte).
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

char32_t CodePointAt(std::u16string_view s, size_t i, size_t& units) {
  if (MyFunc::PairAt(s, i)) {
    units = 2;
    return MyFunc::CombineSurrogates(s[i], s[i + 1]);
  }
  units = 1;
  return s[i];
}

int DisplayWidth(std::u16string_view text) {
  int w = 0;
  for (size_t i = 0; i < text.size();) {
    size_t units = 0;
    w += CodePointWidth(CodePointAt(text, i, units));
    i += units;
  }
  return w;
}

std::u16string_view FitColumns(std::u16string_view s, int columns) {
  size_t i = 0;
  int used = 0;
  while (i < s.size()) {
    size_t units = 0;
    const int w = CodePointWidth(CodePointAt(s, i, units));
    // A wide character is never halved, so the result can fall short: 3 columns hold one 2-column
    // character.
    if (used + w > columns) break;
    used += w;
    i += units;
  }
  return s.substr(0, i);
}

std::u16string QuoteForTerminal(std::u16string_view text, size_t maxChars) {
  // Cutting before escaping makes maxChars count source characters and leaves every escape whole.
  const std::u16string cut = MyFunc::CutText(text, maxChars);
  std::u16string out;
  for (size_t i = 0; i < cut.size();) {
    size_t units = 0;
    const char32_t c = CodePointAt(cut, i, units);
    if (IsControlCharacter(c)) {
      out += EscapeOf(c);
    } else {
      out.append(cut, i, units);
    }
    i += units;
  }
  return out;
}

std::string TerminalText(std::u16string_view s) { return MyFunc::Utf16ToUtf8(QuoteForTerminal(s)); }

std::string PadColumns(std::u16string_view s, int columns) {
  // Also keeps the counts below from going negative before their cast to size_t.
  if (columns <= 0) return {};
  if (DisplayWidth(s) > columns) {
    // One column is kept for the "…". With columns 4 and three wide characters, the head takes 2,
    // the "…" 1 and one space fills up.
    const std::u16string_view head = FitColumns(s, columns - 1);
    return TerminalText(head) + "…" +
           std::string(static_cast<size_t>(columns - 1 - DisplayWidth(head)), ' ');
  }
  return TerminalText(s) + std::string(static_cast<size_t>(columns - DisplayWidth(s)), ' ');
}

std::string ClipLine(const std::string& line, int columns) {
  std::string out;
  int used = 0;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '\x1b') {
      const size_t end = line.find('m', i);
      const size_t stop = end == std::string::npos ? line.size() : end + 1;
      out.append(line, i, stop - i);
      i = stop;
      continue;
    }
    const size_t len = std::min(Utf8Length(static_cast<unsigned char>(line[i])), line.size() - i);
    const int w = DisplayWidth(MyFunc::Utf8ToUtf16(std::string_view(line).substr(i, len)));
    if (used + w > columns) {
      // The cut may drop the line's own reset, and its attributes would then run on past it.
      out += kReset;
      break;
    }
    out.append(line, i, len);
    used += w;
    i += len;
  }
  return out;
}
