// libFuzzer target for one whole run without saving: a settings file, a
// script and an exchange file go through the loader, the script parser, the
// OK checks and the engine, and the queued lines are checked as the host
// would get them. The input is the three texts (UTF-8) separated by lines
// "=====", after one byte whose lowest bit selects indicated-point mode and
// whose next two bits the chain's direction.
// The script may shape the point set with drop and add, as the program's does.
// Checks: the one refusal rule finds exactly the characters it must; no
// such character in any queued line (but in the host's own font name,
// handed back as given); every number of every queued line reads back
// finite and as the value its text says, to all the text's digits; every
// value text is a number of at most 15 integer digits; the reader makes of
// the queue the entities it was written as; the picture of any settings a
// script previews is well-formed XML; the settings saved and loaded again
// are unchanged.
//
// Run: out/fuzz/fuzz_run WORK fuzz/corpus_run -max_len=8192 -len_control=0
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Decimate.h"
#include "Engine.h"
#include "FuzzSupport.h"
#include "JwwGaibu.h"
#include "Preview.h"
#include "Svg.h"
#include "TerminalScript.h"
#include "XmlCheck.h"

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

// A number as the host reads it: finite, and read back and written again it
// is the same text, so the value read is the one meant to every digit given.
void CheckNumber(std::u16string_view token) {
  const double v = MyFunc::StrToFloatZ(token);
  Require(std::isfinite(v));
  Require(MyFunc::FloatToText(v) == token);
}

// The value text of a span without its prefix, suffix and unit: a plain
// decimal number, in full-width digits or with commas as the options say,
// of at most 15 integer digits, that reads as a finite number.
void CheckValueText(std::u16string_view value, const DimOptions& o) {
  const std::u16string prefix = MyFunc::IsBlank(o.Prefix) ? u"" : o.Prefix;
  const std::u16string suffix = MyFunc::IsBlank(o.Suffix) ? u"" : o.Suffix;
  Require(value.substr(0, prefix.size()) == prefix);
  value.remove_prefix(prefix.size());
  Require(value.size() >= suffix.size() && value.substr(value.size() - suffix.size()) == suffix);
  value.remove_suffix(suffix.size());
  if (o.AppendUnit) {
    const std::u16string_view unit = o.ValueUnit == 0 ? u"mm" : u"ｍ";
    Require(value.size() >= unit.size() && value.substr(value.size() - unit.size()) == unit);
    value.remove_suffix(unit.size());
  }
  std::u16string plain;
  for (char16_t c : value) {
    if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<char16_t>(c - 0xFEE0);
    if (c != u',') plain += c;
  }
  size_t i = plain.size() > 0 && plain[0] == u'-' ? 1 : 0;
  size_t integerDigits = 0;
  for (; i < plain.size() && plain[i] >= u'0' && plain[i] <= u'9'; ++i) ++integerDigits;
  Require(integerDigits >= 1 && integerDigits <= 15);
  if (i < plain.size()) {
    Require(plain[i] == u'.');
    for (++i; i < plain.size(); ++i) Require(plain[i] >= u'0' && plain[i] <= u'9');
  }
  Require(std::isfinite(MyFunc::StrToFloatZ(plain)));
}

bool StartsNumber(std::u16string_view s) {
  return !s.empty() && ((s[0] >= u'0' && s[0] <= u'9') || s[0] == u'-' || s[0] == u'.');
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
    // it holds; nothing else may carry a refused character.
    if (line != u"cn\"$" + JG.CurFont) Require(fuzzsupport::FirstRefused(line) == line.size());
    const size_t quote = line.find(u'"');
    const std::u16string_view numbers = std::u16string_view(line).substr(0, quote);
    for (size_t at = 0; at < numbers.size();) {
      const size_t space = std::min(numbers.find(u' ', at), numbers.size());
      const std::u16string_view token = numbers.substr(at, space - at);
      if (StartsNumber(token)) CheckNumber(token);
      at = space + 1;
    }
    if (quote != std::u16string::npos && line.rfind(u"cs ", 0) == 0) {
      CheckValueText(std::u16string_view(line).substr(quote + 1), o);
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

// The picture the scripted preview would write for these controls.
DimOptions OptionsOf(const ControlState& s, double direction) {
  DimOptions options = DeriveOptions(s);
  options.Direction = direction;
  return options;
}

void CheckPicture(const ControlState& s, double direction, TJGdata& JG,
                  const std::u16string& firstArg, const Shaping& shaping) {
  const auto failed = FirstFailingCheck(s);
  const PreviewPicture picture = failed
                                     ? SelectionPicture(JG, std::u16string(failed->message))
                                     : BuildPreview(OptionsOf(s, direction), JG, firstArg, shaping);
  Require(xmlcheck::XmlFault(PreviewSvg(picture)).empty());
  // The window decimates the selection apart from the chain: the same as the whole list.
  const ViewTransform view = FitView(picture, 640, 400, 16);
  Require(Decimate(picture, view) == Decimate(WholeList(picture), view));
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
  const std::vector<std::u16string> lines = MyFunc::SplitLines(MyFunc::Utf8ToUtf16(parts[0]));
  for (const std::u16string& line : lines) fuzzsupport::CheckRule(line);
  ApplySettingsLines(lines, fmx, fmy, s);
  fuzzsupport::CheckControls(s);

  std::string_view script = parts[1];
  if (script.substr(0, 3) == "\xEF\xBB\xBF") script.remove_prefix(3);
  Shaping shaping;
  while (!script.empty()) {
    const size_t end = std::min(script.find('\n'), script.size());
    const std::string_view line = script.substr(0, end);
    script.remove_prefix(std::min(end + 1, script.size()));
    std::string file;
    if (ParsePreviewCommand(line, file)) {
      CheckPicture(s, direction, JG, firstArg, shaping);
      Require(JG.t_MemN == 0);
      continue;
    }
    std::u16string error;
    if (!MyFunc::IsValidUtf8(line)) {
      RunScriptBytes(line, s, error);
      Require(!error.empty());
      return 0;
    }
    ShapeEdit edit = ShapeEdit::Drop;
    PreviewPoint at;
    if (ParseShapeCommand(MyFunc::Utf8ToUtf16(line), edit, at, error)) {
      // As the run carries out drop and add; a line that finds no point ends it.
      if (!error.empty()) return 0;
      const Shaping before = shaping;
      if (!ShapeAt(shaping, OptionsOf(s, direction), JG, firstArg, edit, {at.x, at.y})) {
        Require(shaping == before);
        return 0;
      }
      continue;
    }
    const ScriptAction action = RunScriptBytes(line, s, error);
    fuzzsupport::CheckControls(s);
    if (!error.empty() || action == ScriptAction::Cancel) return 0;
    if (action != ScriptAction::Ok) continue;
    // A refused OK ends a script as a mistake does.
    if (FindControlCharacter(s) || FirstFailingCheck(s)) return 0;
    const DimOptions options = OptionsOf(s, direction);
    PointList points;
    const ChainResult result = QueueChain(options, JG, firstArg, points, EngineUi{}, shaping);
    if (result != ChainResult::Queued) Require(JG.t_MemN == 0);
    CheckQueue(JG, options);
    fuzzsupport::CheckSettingsRoundTrip(fmx, fmy, s);
    return 0;
  }
  return 0;
}
