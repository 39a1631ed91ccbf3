/*
 * Breaks text greedily into lines, measuring each candidate with the caller's widthOf, so the same
 * code serves any font. WrapItems fills lines with whole items and falls back on WrapLine for an
 * item too wide by itself.
 */
#include "LineWrap.h"

#include "MyFunc.h"

namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\u3000'; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::vector<std::u16string> WrapLine(std::u16string_view text, double maxWidth,
                                     const std::function<double(std::u16string_view)>& widthOf) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;     // the line is text[start, end)
    size_t afterSpace = 0;  // the last break after a space on the line, 0: none
    while (end < text.size()) {
      // Without end > start, a first character wider than maxWidth would give an empty line and
      // the outer loop would never advance.
      size_t next = end + 1;
      if (next < text.size() && IsLowSurrogate(text[next])) ++next;
      if (end > start && widthOf(text.substr(start, next - start)) > maxWidth) break;
      if (IsSpace(text[end])) afterSpace = next;
      end = next;
    }
    // Goes back to the last space only when text is left over: at one unit per character and
    // maxWidth 4, "ab cde" stops before d and gives "ab " and "cde".
    if (end < text.size() && afterSpace > start) end = afterSpace;
    lines.emplace_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::vector<std::u16string> WrapItems(const std::vector<std::u16string>& items,
                                      std::u16string_view separator, double maxWidth,
                                      const std::function<double(std::u16string_view)>& widthOf) {
  std::vector<std::u16string> lines;
  std::u16string line;  // the open line, without a separator at its end
  // Kept apart from line.empty(), since an empty item also opens a line and needs its separator.
  bool open = false;
  for (const std::u16string& item : items) {
    if (open) {
      std::u16string longer = line;
      longer += separator;
      longer += item;
      if (widthOf(longer) <= maxWidth) {
        line = std::move(longer);
        continue;
      }
      line += separator;
      lines.push_back(std::move(line));
      open = false;
    }
    // An empty item must not reach WrapLine, which returns no pieces for it, leaving pieces.back()
    // undefined.
    if (item.empty() || widthOf(item) <= maxWidth) {
      line = item;
    } else {
      // Too wide for any line: its last piece may still take the next items.
      std::vector<std::u16string> pieces = WrapLine(item, maxWidth, widthOf);
      line = std::move(pieces.back());
      pieces.pop_back();
      lines.insert(lines.end(), pieces.begin(), pieces.end());
    }
    open = true;
  }
  if (open) lines.push_back(std::move(line));
  return lines;
}

double EstimatedTextWidth(std::u16string_view text, double px) {
  return MyFunc::TextWidthUnits(text, px, 0);
}
