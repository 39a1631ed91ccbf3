// Checks shared by the fuzz targets that drive the settings and the run.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "Controls.h"
#include "IniFile.h"
#include "MyFunc.h"
#include "SettingsFile.h"

namespace fuzzsupport {

inline void Require(bool ok) {
  if (!ok) std::abort();
}

// The characters no edit may hold, stated here on their own, apart from the
// program's IsControlCharacter, so that the targets check the program's
// rule against it instead of against itself.
inline bool Refused(char32_t c) {
  struct Range {
    char32_t first, last;
  };
  static constexpr Range kRefused[] = {
      {0x0000, 0x001F},  // C0
      {0x007F, 0x009F},  // DEL and C1
      {0x2028, 0x2029},  // line and paragraph separators
      {0x202A, 0x202E},  // bidirectional embeddings and overrides
      {0x2066, 0x2069},  // bidirectional isolates
      {0xFEFF, 0xFEFF},  // byte-order mark, zero-width no-break space
      {0xFFFE, 0xFFFF},  // noncharacters
      {0xD800, 0xDFFF},  // a surrogate that is not half of a pair
  };
  for (const Range& r : kRefused) {
    if (c >= r.first && c <= r.last) return true;
  }
  return false;
}

// Index of the first refused character of text, a whole pair being one
// character; text.size() when there is none.
inline size_t FirstRefused(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;
      continue;
    }
    if (Refused(c)) return i;
  }
  return text.size();
}

// The program's one rule finds exactly what the statement above refuses.
inline void CheckRule(std::u16string_view text) {
  const size_t first = FirstRefused(text);
  const std::optional<size_t> found = FindControlCharacter(text);
  Require(found.has_value() == (first < text.size()));
  if (found) Require(*found == first);
}

// What any way into the controls must leave: no refused character in an
// edit, every list either unselected or on an item, every radio group on one.
inline void CheckControls(const ControlState& s) {
  Require(!FindControlCharacter(s));
  for (int n = 0; n < kControlCount; ++n) {
    const auto id = static_cast<ControlId>(n);
    const ControlInfo& info = Info(id);
    if (info.kind == ControlKind::Edit) {
      const std::u16string& text = *TextField(s, id);
      Require(FirstRefused(text) == text.size());
    } else if (info.kind == ControlKind::List) {
      const int32_t v = *IndexField(s, id);
      Require(v >= -1 && v < info.itemCount);
    } else if (info.kind == ControlKind::Radio) {
      const int32_t v = *IndexField(s, id);
      Require(v >= 0 && v < info.itemCount);
    }
  }
}

// The settings as the program saves them (kz47.dat's lines in UTF-8 with
// CR LF, the further controls in kz47.ini) read back into fresh controls give
// the same settings, and saving those again gives the same lines.
inline void CheckSettingsRoundTrip(int32_t fmx, int32_t fmy, const ControlState& s) {
  const std::vector<std::u16string> lines = SettingsLines(fmx, fmy, s);
  Require(lines.size() == static_cast<size_t>(kSettingsLineCount));
  std::u16string joined;
  for (const std::u16string& line : lines) {
    Require(FirstRefused(line) == line.size());
    joined += line + u"\r\n";
  }
  const std::u16string decoded = MyFunc::Utf8ToUtf16(MyFunc::Utf16ToUtf8(joined));
  Require(decoded == joined);
  int32_t backX = 50, backY = 50;
  ControlState back;
  ApplySettingsLines(MyFunc::SplitLines(decoded), backX, backY, back);
  Require(backX == fmx && backY == fmy);
  // The controls beyond kz47.dat's lines come back from kz47.ini.
  IniExtras extras, backExtras;
  Require(ApplyIniLines(IniLines(s, extras), back, backExtras));
  Require(back == s);
  Require(SettingsLines(backX, backY, back) == lines);
}

// A message meant for a terminal: nothing in it the terminal could act on,
// and no echo long enough to flood it.
inline void CheckTerminalText(std::u16string_view text, size_t maxUnits) {
  Require(FirstRefused(text) == text.size());
  Require(text.size() <= maxUnits);
}

}  // namespace fuzzsupport
