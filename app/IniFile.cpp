#include "IniFile.h"

#include <algorithm>

#include "MyFunc.h"

namespace {

constexpr std::u16string_view kHeaderStart = u"# kz47 ini ";
constexpr std::u16string_view kPreviewKey = u"PreviewWindow";
constexpr std::u16string_view kPresetKey = u"Preset.";

// Decimal digits with an optional "-", within 32 bits; nothing else.
std::optional<int32_t> StrictInt(std::u16string_view s) {
  const bool negative = !s.empty() && s.front() == u'-';
  if (negative) s.remove_prefix(1);
  if (s.empty() || s.size() > 10) return std::nullopt;
  int64_t v = 0;
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return std::nullopt;
    v = v * 10 + (c - u'0');
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

// "# kz47 ini " and a version: a whole number from 1 on, of any size, since
// any later version's file is read for the keys this program knows. Blanks
// after it, as a hand edit leaves them, change nothing.
bool IsHeader(std::u16string_view line) {
  if (line.substr(0, kHeaderStart.size()) != kHeaderStart) return false;
  std::u16string_view version = line.substr(kHeaderStart.size());
  while (!version.empty() &&
         (version.back() == u' ' || version.back() == u'\t' || version.back() == u'\u3000')) {
    version.remove_suffix(1);
  }
  if (version.empty()) return false;
  bool nonZero = false;
  for (char16_t c : version) {
    if (c < u'0' || c > u'9') return false;
    nonZero = nonZero || c != u'0';
  }
  return nonZero;
}

std::optional<WindowPlace> ParsePlace(std::u16string_view value) {
  int32_t v[4] = {};
  for (int i = 0; i < 4; ++i) {
    const size_t comma = i < 3 ? value.find(u',') : std::u16string_view::npos;
    if (i < 3 && comma == std::u16string_view::npos) return std::nullopt;
    const auto n = StrictInt(value.substr(0, comma));
    if (!n) return std::nullopt;
    v[i] = *n;
    if (i < 3) value.remove_prefix(comma + 1);
  }
  return WindowPlace{v[0], v[1], v[2], v[3]};
}

std::u16string PlaceText(const WindowPlace& p) {
  using MyFunc::IntToText;
  return IntToText(p.left) + u"," + IntToText(p.top) + u"," + IntToText(p.width) + u"," +
         IntToText(p.height);
}

// Sets the control from its saved value; false for a value it does not take.
bool ApplyValue(ControlId id, std::u16string_view value, ControlState& s) {
  const ControlInfo& info = Info(id);
  switch (info.kind) {
    case ControlKind::Check:
      if (value != u"0" && value != u"1") return false;
      *CheckField(s, id) = value == u"1";
      return true;
    case ControlKind::Edit:
      // Taken as it stands, like the .dat file's edits, even beyond the limit.
      *TextField(s, id) = std::u16string(value);
      return true;
    case ControlKind::List:
    case ControlKind::Radio: {
      const auto v = StrictInt(value);
      if (!v || *v < -1 || *v >= info.itemCount) return false;
      // A radio group always keeps one item.
      if (*v < 0 && info.kind == ControlKind::Radio) return false;
      *IndexField(s, id) = *v;
      return true;
    }
  }
  return false;
}

std::u16string ValueText(ControlId id, const ControlState& s) {
  switch (Info(id).kind) {
    case ControlKind::Check: return MyFunc::BoolTo01(*CheckField(s, id));
    case ControlKind::Edit: return *TextField(s, id);
    case ControlKind::List:
    case ControlKind::Radio: return MyFunc::IntToText(*IndexField(s, id));
  }
  return {};
}

std::optional<ControlId> MoreOptionByName(std::u16string_view name) {
  const auto id = ControlByName(name);
  if (id && IsMoreOption(*id)) return id;
  return std::nullopt;
}

// A preset's line: its name and the control of the key ("Preset.外周.ComboBox6").
struct PresetKey {
  std::u16string_view name;
  ControlId id;
};

std::optional<PresetKey> ParsePresetKey(std::u16string_view key) {
  if (key.substr(0, kPresetKey.size()) != kPresetKey) return std::nullopt;
  key.remove_prefix(kPresetKey.size());
  const size_t dot = key.rfind(u'.');
  if (dot == std::u16string_view::npos) return std::nullopt;
  const std::u16string_view name = key.substr(0, dot);
  const auto id = ControlByName(key.substr(dot + 1));
  const auto kept = PresetControls();
  if (!IsPresetName(name) || !id || std::find(kept.begin(), kept.end(), *id) == kept.end()) {
    return std::nullopt;
  }
  return PresetKey{name, *id};
}

// The preset of that name in the list, added with the defaults when it is new.
Preset& PresetNamed(std::vector<Preset>& presets, std::u16string_view name) {
  for (Preset& p : presets) {
    if (p.name == name) return p;
  }
  return presets.emplace_back(Preset{std::u16string(name), {}});
}

}  // namespace

bool ApplyIniLines(const std::vector<std::u16string>& lines, ControlState& s, IniExtras& extras) {
  if (lines.empty() || !IsHeader(lines.front())) return false;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::u16string& line = lines[i];
    if (line.empty() || line.front() == u'#') continue;
    // A control character gets into neither a control nor the file again.
    if (FindControlCharacter(line)) continue;
    const size_t equals = line.find(u'=');
    if (equals == std::u16string::npos || equals == 0) continue;
    const std::u16string_view key = std::u16string_view(line).substr(0, equals);
    const std::u16string_view value = std::u16string_view(line).substr(equals + 1);
    if (key == kPreviewKey) {
      if (const auto place = ParsePlace(value)) extras.previewPlace = place;
    } else if (const auto id = MoreOptionByName(key)) {
      ApplyValue(*id, value, s);
    } else if (const auto preset = ParsePresetKey(key)) {
      // A value the control does not take leaves the preset's default.
      ApplyValue(preset->id, value, PresetNamed(extras.presets, preset->name).values);
    } else {
      extras.unknownLines.push_back(line);
    }
  }
  return true;
}

std::vector<std::u16string> IniLines(const ControlState& s, const IniExtras& extras) {
  std::vector<std::u16string> lines{std::u16string(kIniHeader)};
  for (const ControlId id : TabOrder()) {
    if (!IsMoreOption(id)) continue;
    lines.push_back(std::u16string(Info(id).name) + u"=" + ValueText(id, s));
  }
  if (extras.previewPlace) {
    lines.push_back(std::u16string(kPreviewKey) + u"=" + PlaceText(*extras.previewPlace));
  }
  for (const Preset& preset : extras.presets) {
    for (const ControlId id : PresetControls()) {
      lines.push_back(std::u16string(kPresetKey) + preset.name + u"." +
                      std::u16string(Info(id).name) + u"=" + ValueText(id, preset.values));
    }
  }
  lines.insert(lines.end(), extras.unknownLines.begin(), extras.unknownLines.end());
  return lines;
}

std::optional<WindowPlace> PlaceFromOldPreviewFile(const std::vector<std::u16string>& lines) {
  if (lines.size() < 4) return std::nullopt;
  using MyFunc::StrToIntZ;
  return WindowPlace{StrToIntZ(lines[0]), StrToIntZ(lines[1]), StrToIntZ(lines[2]),
                     StrToIntZ(lines[3])};
}
