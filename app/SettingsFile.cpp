#include "SettingsFile.h"

#include <array>
#include <cstdlib>

#include "MyFunc.h"

using MyFunc::BoolTo01;
using MyFunc::IntToText;
using MyFunc::StrToIntZ;

namespace {

// The controls of lines 2..26, in file order (not the dialog's order), as
// the controls' table places them.
const std::array<ControlId, kSettingsLineCount - 2>& LineControls() {
  static const auto controls = [] {
    std::array<ControlId, kSettingsLineCount - 2> byLine{};
    std::array<bool, kSettingsLineCount - 2> placed{};
    for (const ControlId id : TabOrder()) {
      const int32_t line = Info(id).datLine;
      if (line < 0) continue;
      // Every line has one control; a table that says otherwise cannot be read or written.
      if (line < 2 || line >= kSettingsLineCount || placed[static_cast<size_t>(line - 2)]) {
        std::abort();
      }
      byLine[static_cast<size_t>(line - 2)] = id;
      placed[static_cast<size_t>(line - 2)] = true;
    }
    for (const bool p : placed) {
      if (!p) std::abort();
    }
    return byLine;
  }();
  return controls;
}

void ApplyLine(const std::u16string& line, ControlId id, ControlState& s) {
  const ControlInfo& info = Info(id);
  switch (info.kind) {
    case ControlKind::List: {
      int32_t v = StrToIntZ(line);
      if (v < 0) v = 0;
      // An index past the end leaves the list without a selection.
      *IndexField(s, id) = v < info.itemCount ? v : -1;
      break;
    }
    case ControlKind::Radio: {
      int32_t v = StrToIntZ(line);
      if (v < 0) v = 0;
      // A radio group always keeps one item: past the end means the last.
      *IndexField(s, id) = v < info.itemCount ? v : info.itemCount - 1;
      break;
    }
    case ControlKind::Edit:
      // Taken as it stands, even beyond the input limit; the user can only
      // shorten it. A control character cannot come from this program's
      // edits: such a line keeps the edit as it was.
      if (!FindControlCharacter(line)) *TextField(s, id) = line;
      break;
    case ControlKind::Check: *CheckField(s, id) = StrToIntZ(line) != 0; break;
  }
}

// Lines 7..14 hold the edits; every line after them, 15..26, is written as
// "0" or "1".
constexpr size_t kFirstEditLine = 7;
constexpr size_t kFirstFlagLine = 15;
constexpr size_t kFlagLines = kSettingsLineCount - kFirstFlagLine;

bool AreFlags(const std::vector<std::u16string>& lines, size_t from) {
  for (size_t i = from; i < from + kFlagLines; ++i) {
    if (lines[i] != u"0" && lines[i] != u"1") return false;
  }
  return true;
}

// An older build saved edit texts with their line breaks, and every break
// moved the later values one line down. Such a file has more lines than
// this program writes, and its flags stand at the end instead of in place.
bool EditsWereSplit(const std::vector<std::u16string>& lines) {
  return lines.size() > kSettingsLineCount && !AreFlags(lines, kFirstFlagLine) &&
         AreFlags(lines, lines.size() - kFlagLines);
}

}  // namespace

void ApplySettingsLines(const std::vector<std::u16string>& lines, int32_t& Fmx, int32_t& Fmy,
                        ControlState& s) {
  // Line k of the file as written, or null where it cannot be known.
  std::vector<const std::u16string*> line;
  for (size_t k = 0; k < lines.size() && k < kSettingsLineCount; ++k) line.push_back(&lines[k]);
  if (EditsWereSplit(lines)) {
    // Which edit held the breaks cannot be told: the edits keep what they
    // hold, the lines before them and the flags from the end are taken.
    for (size_t k = kFirstEditLine; k < kFirstFlagLine; ++k) line[k] = nullptr;
    for (size_t k = kFirstFlagLine; k < kSettingsLineCount; ++k) {
      line[k] = &lines[lines.size() - kSettingsLineCount + k];
    }
  }
  if (line.size() < 1) return;
  Fmx = StrToIntZ(*line[0]);
  if (line.size() < 2) return;
  Fmy = StrToIntZ(*line[1]);
  for (size_t k = 0; k < LineControls().size(); ++k) {
    if (line.size() <= k + 2) return;
    if (line[k + 2]) ApplyLine(*line[k + 2], LineControls()[k], s);
  }
}

std::vector<std::u16string> SettingsLines(int32_t Fmx, int32_t Fmy, const ControlState& s) {
  std::vector<std::u16string> lines;
  lines.reserve(kSettingsLineCount);
  lines.push_back(IntToText(Fmx));
  lines.push_back(IntToText(Fmy));
  for (ControlId id : LineControls()) {
    switch (Info(id).kind) {
      case ControlKind::List:
      case ControlKind::Radio: lines.push_back(IntToText(*IndexField(s, id))); break;
      case ControlKind::Edit: lines.push_back(*TextField(s, id)); break;
      case ControlKind::Check: lines.push_back(BoolTo01(*CheckField(s, id))); break;
    }
  }
  return lines;
}
