// Checks shared by the fuzz targets that drive the settings and the run.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "Controls.h"
#include "MyFunc.h"
#include "SettingsFile.h"

namespace fuzzsupport {

inline void Require(bool ok) {
  if (!ok) std::abort();
}

// What any way into the controls must leave: no control character in an
// edit, every list either unselected or on an item, every radio group on one.
inline void CheckControls(const ControlState& s) {
  Require(!FindControlCharacter(s));
  for (int n = 0; n < kControlCount; ++n) {
    const auto id = static_cast<ControlId>(n);
    const ControlInfo& info = Info(id);
    if (info.kind == ControlKind::List) {
      const int32_t v = *IndexField(s, id);
      Require(v >= -1 && v < info.itemCount);
    } else if (info.kind == ControlKind::Radio) {
      const int32_t v = *IndexField(s, id);
      Require(v >= 0 && v < info.itemCount);
    }
  }
}

inline bool HasLoneSurrogate(std::u16string_view t) {
  for (size_t i = 0; i < t.size(); ++i) {
    const int kind = MyFunc::SurrogateKind(t[i]);
    if (kind == 1 && i + 1 < t.size() && MyFunc::SurrogateKind(t[i + 1]) == 2) {
      ++i;
    } else if (kind != 0) {
      return true;
    }
  }
  return false;
}

// The settings as the program saves them (UTF-8, CR LF) read back into
// fresh controls give the same settings. A lone surrogate, which UTF-8
// cannot carry, comes back as U+FFFD; from then on the file is stable.
inline void CheckSettingsRoundTrip(int32_t fmx, int32_t fmy, const ControlState& s) {
  const std::vector<std::u16string> lines = SettingsLines(fmx, fmy, s);
  Require(lines.size() == static_cast<size_t>(kSettingsLineCount));
  std::u16string joined;
  bool lone = false;
  for (const std::u16string& line : lines) {
    Require(!FindControlCharacter(line));
    lone = lone || HasLoneSurrogate(line);
    joined += line + u"\r\n";
  }
  const std::u16string decoded = MyFunc::Utf8ToUtf16(MyFunc::Utf16ToUtf8(joined));
  int32_t backX = 50, backY = 50;
  ControlState back;
  ApplySettingsLines(MyFunc::SplitLines(decoded), backX, backY, back);
  Require(backX == fmx && backY == fmy);
  if (!lone) {
    Require(back == s);
  } else {
    Require(SettingsLines(backX, backY, back) == MyFunc::SplitLines(decoded));
  }
}

}  // namespace fuzzsupport
