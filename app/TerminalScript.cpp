#include "TerminalScript.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "MyFunc.h"
#include "Svg.h"
#include "TerminalText.h"

namespace {

// A plain decimal number of at most 9 digits; nothing else is an index.
bool ParseIndex(std::u16string_view s, int32_t& out) {
  if (s.empty() || s.size() > 9) return false;
  int32_t v = 0;
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
  }
  out = v;
  return true;
}

template <class View>
View TrimLeading(View s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

template <class View>
View TrimSpaces(View s) {
  s = TrimLeading(s);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A part of the script line repeated in a message: quoted, and cut so that a
// huge value does not flood the screen.
std::u16string Echo(std::u16string_view text) { return QuoteForTerminal(text, MyFunc::kEchoChars); }

// Why an edit does not take value; empty when it does.
std::u16string EditRefusal(ControlId id, std::u16string_view value) {
  const ControlInfo& info = Info(id);
  if (const auto at = FindControlCharacter(value)) return ControlCharacterMessage(id, value[*at]);
  if (value.size() > static_cast<size_t>(info.maxLength)) {
    return u"value too long for " + std::u16string(info.name) + u": \"" + Echo(value) +
           u"\" (at most " + MyFunc::IntToText(info.maxLength) + u" characters)";
  }
  return {};
}

}  // namespace

bool SetControlFromText(ControlState& state, ControlId id, std::u16string_view value) {
  const ControlInfo& info = Info(id);
  switch (info.kind) {
    case ControlKind::List:
    case ControlKind::Radio: {
      int32_t v = 0;
      if (!ParseIndex(TrimSpaces(value), v) || v >= info.itemCount) return false;
      *IndexField(state, id) = v;
      return true;
    }
    case ControlKind::Check: {
      const std::u16string_view v = TrimSpaces(value);
      if (v != u"0" && v != u"1") return false;
      *CheckField(state, id) = v == u"1";
      return true;
    }
    case ControlKind::Edit:
      if (!EditRefusal(id, value).empty()) return false;
      *TextField(state, id) = std::u16string(value);
      return true;
  }
  return false;
}

ScriptAction RunScriptLine(std::u16string_view line, ControlState& state, std::u16string& error) {
  error.clear();
  // Scripts written on Windows end their lines with CR LF.
  if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
  // Leading blanks are allowed before every command alike.
  line = TrimLeading(line);
  const std::u16string_view word = TrimSpaces(line);
  if (word.empty() || word.front() == u'#') return ScriptAction::None;
  if (word == u"y") return ScriptAction::Ok;
  if (word == u"n") return ScriptAction::Cancel;

  constexpr std::u16string_view kSet = u"set ";
  if (line.substr(0, kSet.size()) != kSet) {
    error = u"unknown command: " + Echo(line) +
            u" (use y, n, set NAME VALUE, preview FILE, drop X Y, add X Y, undo, preset save NAME"
            u" or preset load NAME)";
    return ScriptAction::None;
  }
  std::u16string_view rest = line.substr(kSet.size());
  while (!rest.empty() && rest.front() == u' ') rest.remove_prefix(1);
  const size_t space = rest.find(u' ');
  const std::u16string_view name = rest.substr(0, space);
  // An edit's text is everything after the one space that ends the name.
  const std::u16string_view value =
      space == std::u16string_view::npos ? std::u16string_view() : rest.substr(space + 1);
  const auto id = ControlByName(name);
  if (!id) {
    error = u"unknown control: " + Echo(name);
    return ScriptAction::None;
  }
  if (!SetControlFromText(state, *id, value)) {
    const ControlInfo& info = Info(*id);
    if (info.kind == ControlKind::Edit) {
      error = EditRefusal(*id, value);
      return ScriptAction::None;
    }
    const std::u16string expected =
        info.kind == ControlKind::Check
            ? u"0 or 1"
            : u"an index from 0 to " + MyFunc::IntToText(info.itemCount - 1);
    error = u"invalid value for " + std::u16string(info.name) + u": \"" + Echo(value) +
            u"\" (expected " + expected + u")";
  }
  return ScriptAction::None;
}

namespace {

// The text of a script line; false, with error set, for one that is not
// UTF-8. Read leniently, an invalid byte would become U+FFFD: a value nobody
// wrote.
bool DecodeLine(std::string_view line, std::u16string& text, std::u16string& error) {
  if (!MyFunc::IsValidUtf8(line)) {
    error = u"a line that is not UTF-8: " + Echo(MyFunc::Utf8ToUtf16(line));
    return false;
  }
  text = MyFunc::Utf8ToUtf16(line);
  return true;
}

// The picture goes through a temporary file renamed over the target, so a
// failure leaves an existing picture as it was; what is not a plain file (a
// link, a device, a folder) is never replaced. file is the line's bytes.
void WritePreview(const std::string& file, const ControlState& state, DialogEvents& events,
                  std::u16string& error) {
  const std::u16string path = MyFunc::PathFromSystemBytes(file);
  if (MyFunc::KindOfPath(path) == MyFunc::PathKind::Other) {
    error = u"the preview would replace something that is not a file: " + path;
    return;
  }
  std::u16string reason;
  if (!MyFunc::SaveFileReplacing(path, PreviewSvg(events.Preview(state, PreviewShow::Chain)),
                                 &reason)) {
    error = u"cannot write the preview to " + path + u": " + reason;
  }
}

}  // namespace

ScriptAction RunScriptBytes(std::string_view line, ControlState& state, std::u16string& error) {
  error.clear();
  std::u16string text;
  if (!DecodeLine(line, text, error)) return ScriptAction::None;
  return RunScriptLine(text, state, error);
}

bool ParsePreviewCommand(std::string_view line, std::string& file) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  line = TrimLeading(line);
  constexpr std::string_view kPreview = "preview ";
  if (line.substr(0, kPreview.size()) != kPreview) return false;
  file = TrimSpaces(line.substr(kPreview.size()));
  return !file.empty();
}

namespace {

// A number as the script gives it: plain decimal or exponent form, nothing else.
bool ParseNumber(std::u16string_view text, double& out) {
  std::string ascii;
  for (const char16_t c : text) {
    if (c > 0x7F) return false;
    ascii += static_cast<char>(c);
  }
  if (ascii.empty() || ascii.front() == '+') return false;
  const char* end = ascii.data() + ascii.size();
  const auto r = std::from_chars(ascii.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

}  // namespace

bool ParseShapeCommand(std::u16string_view line, ShapeEdit& edit, PreviewPoint& at,
                       std::u16string& error) {
  error.clear();
  if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
  line = TrimLeading(line);
  const size_t blank = line.find_first_of(u" \t");
  const std::u16string_view word = line.substr(0, blank);
  if (blank == std::u16string_view::npos || (word != u"drop" && word != u"add")) return false;
  edit = word == u"drop" ? ShapeEdit::Drop : ShapeEdit::Add;
  const std::u16string_view rest = TrimSpaces(line.substr(blank));
  const size_t gap = rest.find_first_of(u" \t");
  const std::u16string_view xs = rest.substr(0, gap);
  const std::u16string_view ys =
      gap == std::u16string_view::npos ? std::u16string_view() : TrimLeading(rest.substr(gap));
  if (!ParseNumber(xs, at.x) || !ParseNumber(ys, at.y)) {
    error = u"invalid position for " + std::u16string(word) + u": \"" + Echo(rest) +
            u"\" (expected two numbers X Y, drawing coordinates)";
  }
  return true;
}

bool ParsePresetCommand(std::u16string_view line, PresetCommand& command, std::u16string& name) {
  if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
  line = TrimLeading(line);
  for (const auto& [word, meaning] :
       {std::pair{std::u16string_view(u"preset save "), PresetCommand::Save},
        std::pair{std::u16string_view(u"preset load "), PresetCommand::Load}}) {
    if (line.substr(0, word.size()) != word) continue;
    command = meaning;
    name = TrimSpaces(line.substr(word.size()));
    return true;
  }
  return false;
}

ScriptAction RunScriptCommand(std::string_view line, ControlState& state, DialogEvents& events,
                              std::u16string& error) {
  error.clear();
  std::string file;
  if (ParsePreviewCommand(line, file)) {
    // A picture that cannot be written is a script error like any other.
    WritePreview(file, state, events, error);
    return ScriptAction::None;
  }
  std::u16string text;
  if (!DecodeLine(line, text, error)) return ScriptAction::None;
  // As Ctrl+Z in the preview: the last drop or add taken back; nothing when none is left.
  if (TrimSpaces(std::u16string_view(text)) == u"undo") {
    events.UndoLastShaping();
    return ScriptAction::None;
  }
  PresetCommand preset = PresetCommand::Save;
  std::u16string name;
  if (ParsePresetCommand(text, preset, name)) {
    if (preset == PresetCommand::Save) {
      if (!events.SavePreset(state, name)) error = u"invalid preset name: \"" + Echo(name) + u"\"";
    } else if (const std::optional<ControlState> loaded = events.LoadPreset(state, name)) {
      state = *loaded;
    } else {
      error = u"no preset named \"" + Echo(name) + u"\"";
    }
    return ScriptAction::None;
  }
  ShapeEdit edit = ShapeEdit::Drop;
  PreviewPoint at;
  if (ParseShapeCommand(text, edit, at, error)) {
    if (error.empty() && !events.Shape(state, edit, at)) {
      error = std::u16string(edit == ShapeEdit::Drop ? u"no measured point" : u"no offered point") +
              u" within " + MyFunc::FloatToText(kShapePickReach) + u" mm (paper) of " +
              MyFunc::FloatToText(at.x) + u" " + MyFunc::FloatToText(at.y);
    }
    return ScriptAction::None;
  }
  return RunScriptLine(text, state, error);
}
