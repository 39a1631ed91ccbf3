// The settings file's lines: the window position and every control state,
// one per line in a fixed order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls.h"

inline constexpr int kSettingsLineCount = 27;
inline constexpr int32_t kDefaultWindowPos = 50;

// Applies saved lines in file order, stopping at the first missing one; what
// a short file does not reach keeps its value. Lines after the 27th are ignored.
// No control character reaches an edit: such a line keeps the edit as it
// was. A file whose edit texts were saved with line breaks by an older build
// (more lines, the flags moved to the end) has its edits left as they were
// and its later values taken from the end, where they stand.
void ApplySettingsLines(const std::vector<std::u16string>& lines, int32_t& Fmx, int32_t& Fmy,
                        ControlState& s);

// The 27 lines that record the window position and the controls.
std::vector<std::u16string> SettingsLines(int32_t Fmx, int32_t Fmy, const ControlState& s);
