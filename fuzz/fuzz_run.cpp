// libFuzzer target for one whole run without saving: a settings file, a
// script and an exchange file go through the loader, the script parser, the
// OK checks and the engine, and the queued lines are checked as the host
// would get them. The input is the three texts (UTF-8) separated by lines
// "=====", after one byte whose lowest bit selects indicated-point mode and
// whose next two bits the chain's direction.
// The script may shape the point set with drop and add, as the program's does.
// Checks: no control character (but in the host's own font name, handed
// back as given) and no infinite or NaN number in any queued line, every queued line read back by
// the reader as the entity it was written as, and the settings saved and loaded again unchanged.
//
// Run: out/fuzz/fuzz_run WORK fuzz/corpus_run -max_len=8192
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine.h"
#include "FuzzSupport.h"
#include "JwwGaibu.h"
#include "TerminalScript.h"

namespace {

using fuzzsupport::Require;

std::vector<std::string_view> Parts(std::string_view bytes) {
  constexpr std::string_view kSeparator = "\n=====\n";
  std::vector<std::string_view> parts;
  while (parts.size() < 2) {
    const size_t at = bytes.find(kSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(bytes.substr(0, at));
    bytes.remove_prefix(at + kSeparator.size());
  }
  parts.push_back(bytes);
  while (parts.size() < 3) parts.insert(parts.begin(), std::string_view());
  return parts;
}

bool Contains(std::u16string_view s, std::u16string_view word) {
  return s.find(word) != std::u16string_view::npos;
}

bool NamesNonFinite(std::u16string_view s) {
  return Contains(s, u"INF") || Contains(s, u"NAN") || Contains(s, u"ＩＮＦ") ||
         Contains(s, u"ＮＡＮ");
}

bool StartsNumber(std::u16string_view line) {
  return !line.empty() && ((line[0] >= u'0' && line[0] <= u'9') || line[0] == u'-');
}

// The host's view of the queue: every character and number is one it can
// take, and the reader makes of the lines the entities they were written as.
void CheckQueue(const TJGdata& JG, const DimOptions& o) {
  std::u16string joined;
  int32_t entities = 0;
  int32_t partOfDimension = 0;  // lines after "msg" that belong to it
  for (int32_t i = 0; i < JG.t_MemN; ++i) {
    const std::u16string& line = JG.t_Mem[static_cast<size_t>(i)];
    // The drawing's own font name goes back as the host gave it, whatever
    // it holds; nothing else may carry a control character.
    if (line != u"cn\"$" + JG.CurFont) Require(!FindControlCharacter(line));
    const size_t quote = line.find(u'"');
    std::u16string_view numbers = std::u16string_view(line).substr(0, quote);
    Require(!NamesNonFinite(numbers));
    if (quote != std::u16string::npos && line.rfind(u"cs ", 0) == 0) {
      // The value text: the number between the prefix and the suffix.
      std::u16string_view value = std::u16string_view(line).substr(quote + 1);
      const std::u16string prefix = MyFunc::IsBlank(o.Prefix) ? u"" : o.Prefix;
      const std::u16string suffix = MyFunc::IsBlank(o.Suffix) ? u"" : o.Suffix;
      if (value.substr(0, prefix.size()) == prefix) value.remove_prefix(prefix.size());
      if (value.size() >= suffix.size() && value.substr(value.size() - suffix.size()) == suffix) {
        value.remove_suffix(suffix.size());
      }
      Require(!NamesNonFinite(value));
    }
    if (partOfDimension > 0) {
      --partOfDimension;
    } else if (line == u"msg") {
      ++entities;
      partOfDimension = 2;  // the dimension's line and its text line
    } else if (StartsNumber(line) || line.rfind(u"cs ", 0) == 0 || line.rfind(u"pt ", 0) == 0) {
      ++entities;
    }
  }
  for (int32_t i = 0; i < JG.t_MemN; ++i) joined += JG.t_Mem[static_cast<size_t>(i)] + u"\r\n";
  TJGdata back;
  back.ParseTempText(joined);
  Require(back.EntN == entities);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::u16string firstArg = (data[0] & 1) != 0 ? u"1" : u"";
  // The next two bits turn the chain: along the axis, across it, or at an
  // angle that is no round number.
  const double directions[] = {0, 90, -37.5, 0};
  const double direction = directions[(data[0] >> 1) & 3];
  const std::vector<std::string_view> parts =
      Parts(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

  TJGdata JG;
  JG.ParseTempText(MyFunc::Utf8ToUtf16(parts[2]));
  JG.S_Init();
  int32_t fmx = 50, fmy = 50;
  ControlState s;
  ApplySettingsLines(MyFunc::SplitLines(MyFunc::Utf8ToUtf16(parts[0])), fmx, fmy, s);
  fuzzsupport::CheckControls(s);

  std::string_view script = parts[1];
  Shaping shaping;
  while (!script.empty()) {
    const size_t end = std::min(script.find('\n'), script.size());
    const std::u16string line = MyFunc::Utf8ToUtf16(script.substr(0, end));
    script.remove_prefix(std::min(end + 1, script.size()));
    std::u16string error;
    ShapeEdit edit = ShapeEdit::Drop;
    PreviewPoint at;
    if (ParseShapeCommand(line, edit, at, error)) {
      // As the run carries out drop and add; a line that finds no point ends it.
      if (!error.empty()) return 0;
      const Shaping before = shaping;
      DimOptions options = DeriveOptions(s);
      options.Direction = direction;
      if (!ShapeAt(shaping, options, JG, firstArg, edit, {at.x, at.y})) {
        Require(shaping == before);
        return 0;
      }
      continue;
    }
    const ScriptAction action = RunScriptLine(line, s, error);
    fuzzsupport::CheckControls(s);
    if (!error.empty() || action == ScriptAction::Cancel) return 0;
    if (action != ScriptAction::Ok) continue;
    if (FindControlCharacter(s) || FirstFailingCheck(s)) continue;
    DimOptions options = DeriveOptions(s);
    options.Direction = direction;
    PointList points;
    const ChainResult result = QueueChain(options, JG, firstArg, points, EngineUi{}, shaping);
    if (result != ChainResult::Queued) Require(JG.t_MemN == 0);
    CheckQueue(JG, options);
    fuzzsupport::CheckSettingsRoundTrip(fmx, fmy, s);
    return 0;
  }
  return 0;
}
