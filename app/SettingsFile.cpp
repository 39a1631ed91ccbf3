#include "SettingsFile.h"

#include <iterator>

#include "MyFunc.h"

using MyFunc::BoolTo01;
using MyFunc::IntToText;
using MyFunc::StrToIntZ;

namespace {

// The controls of lines 2..26, in file order (not the dialog's order).
const ControlId kLineControls[] = {
    ControlId::ComboBox1, ControlId::ComboBox2,   ControlId::ComboBox3,   ControlId::ComboBox4,
    ControlId::ComboBox5, ControlId::Edit1,       ControlId::Edit2,       ControlId::Edit3,
    ControlId::Edit4,     ControlId::Edit5,       ControlId::Edit6,       ControlId::Edit7,
    ControlId::Edit8,     ControlId::RadioGroup1, ControlId::RadioGroup2, ControlId::CheckBox1,
    ControlId::CheckBox2, ControlId::CheckBox3,   ControlId::CheckBox4,   ControlId::RadioGroup3,
    ControlId::CheckBox5, ControlId::CheckBox6,   ControlId::CheckBox7,   ControlId::CheckBox8,
    ControlId::CheckBox9,
};
static_assert(std::size(kLineControls) + 2 == kSettingsLineCount);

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
      // Taken as it stands, even beyond the input limit; the user can only shorten it.
      *TextField(s, id) = line;
      break;
    case ControlKind::Check: *CheckField(s, id) = StrToIntZ(line) != 0; break;
  }
}

}  // namespace

void ApplySettingsLines(const std::vector<std::u16string>& lines, int32_t& Fmx, int32_t& Fmy,
                        ControlState& s) {
  if (lines.size() < 1) return;
  Fmx = StrToIntZ(lines[0]);
  if (lines.size() < 2) return;
  Fmy = StrToIntZ(lines[1]);
  for (size_t k = 0; k < std::size(kLineControls); ++k) {
    if (lines.size() <= k + 2) return;
    ApplyLine(lines[k + 2], kLineControls[k], s);
  }
}

std::vector<std::u16string> SettingsLines(int32_t Fmx, int32_t Fmy, const ControlState& s) {
  std::vector<std::u16string> lines;
  lines.reserve(kSettingsLineCount);
  lines.push_back(IntToText(Fmx));
  lines.push_back(IntToText(Fmy));
  for (ControlId id : kLineControls) {
    switch (Info(id).kind) {
      case ControlKind::List:
      case ControlKind::Radio: lines.push_back(IntToText(*IndexField(s, id))); break;
      case ControlKind::Edit: lines.push_back(*TextField(s, id)); break;
      case ControlKind::Check: lines.push_back(BoolTo01(*CheckField(s, id))); break;
    }
  }
  return lines;
}
