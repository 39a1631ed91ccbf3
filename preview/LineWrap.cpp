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
      size_t next = end + 1;
      if (next < text.size() && IsLowSurrogate(text[next])) ++next;
      if (end > start && widthOf(text.substr(start, next - start)) > maxWidth) break;
      if (IsSpace(text[end])) afterSpace = next;
      end = next;
    }
    if (end < text.size() && afterSpace > start) end = afterSpace;
    lines.emplace_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

double EstimatedTextWidth(std::u16string_view text, double px) {
  return MyFunc::TextWidthUnits(text, px, 0);
}
