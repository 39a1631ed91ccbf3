/*
 * Turns pairs of control name and text into the lines of the settings file. Each name is looked
 * up, its text is parsed as the control's kind demands and stored in one ControlState, and
 * SettingsLines then lays out the finished state. An unknown name or unfit value throws
 * std::invalid_argument before any line is made.
 */
#include "DatFile.h"

#include <charconv>
#include <stdexcept>

#include "Controls.h"
#include "SettingsFile.h"
#include "TestSupport.h"

namespace testsupport {

namespace {

ControlId IdOf(std::string_view name) {
  const auto id = ControlByName(U16(name));
  if (!id) throw std::invalid_argument("no control named " + std::string(name));
  return *id;
}

void Set(ControlState& s, std::string_view name, const std::string& value) {
  const ControlId id = IdOf(name);
  const auto wrong = [&] {
    return std::invalid_argument(std::string(name) + " cannot hold \"" + value + "\"");
  };
  switch (Info(id).kind) {
    case ControlKind::List:
    case ControlKind::Radio: {
      int32_t v = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), v);
      // from_chars stops at the first character it cannot use, so the end test rejects "3x", while
      // the error test rejects empty text and numbers beyond int32_t. "-1" passes.
      if (error != std::errc() || end != value.data() + value.size()) throw wrong();
      *IndexField(s, id) = v;
      break;
    }
    case ControlKind::Check:
      if (value != "0" && value != "1") throw wrong();
      *CheckField(s, id) = value == "1";
      break;
    case ControlKind::Edit: *TextField(s, id) = U16(value); break;
  }
}

}  // namespace

std::vector<std::string> DatFileLines(const ControlValues& values, int32_t fmx, int32_t fmy) {
  ControlState s;
  for (const auto& [name, value] : values) Set(s, name, value);
  std::vector<std::string> lines;
  for (const std::u16string& line : SettingsLines(fmx, fmy, s)) lines.push_back(U8(line));
  return lines;
}

std::vector<std::string> FirstRunDatLines(const ControlValues& more, int32_t fmx, int32_t fmy) {
  // The caller's entries follow this one and are applied in order, so a ComboBox3 in more replaces
  // the 0.
  ControlValues values = {{"ComboBox3", "0"}};
  values.insert(values.end(), more.begin(), more.end());
  return DatFileLines(values, fmx, fmy);
}

std::size_t DatLine(std::string_view name) {
  const int32_t line = Info(IdOf(name)).datLine;
  // Tested before the cast, which would turn -1 into a huge index.
  if (line < 0) throw std::invalid_argument(std::string(name) + " is not kept in the .dat file");
  return static_cast<std::size_t>(line);
}

}  // namespace testsupport
