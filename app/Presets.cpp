/*
 * Looks up, lists, stores and removes presets in a list the caller owns, with one built-in preset
 * behind it. A saved preset hides the built-in one of the same name, both in lookup and in the
 * list of names. Storing and removing touch the caller's list alone, so removing a saved 外周 brings
 * the built-in one back.
 */
#include "Presets.h"

#include <algorithm>
#include <array>

namespace {

using I = ControlId;

// IniLines writes a preset's lines in this order, and ParsePresetKey takes no other control for a
// preset.
constexpr std::array kPresetControls = {I::ComboBox6, I::Edit11, I::ComboBox7,  I::Edit12,
                                        I::ComboBox8, I::Edit13, I::ComboBox9,  I::Edit14,
                                        I::Edit15,    I::Edit16, I::CheckBox12, I::CheckBox10};

// A plan's exterior dimensions as drafters write them: openings nearest, then
// the walls at their centres, then the grid, then the overall, on every side.
Preset Exterior() {
  Preset p{u"外周", {}};
  p.values.ComboBox6 = 4;
  p.values.ComboBox7 = 3;
  p.values.ComboBox8 = 2;
  p.values.ComboBox9 = 0;
  p.values.CheckBox10 = true;
  p.values.CheckBox12 = true;
  return p;
}

std::vector<Preset> BuiltIn() { return {Exterior()}; }

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; }

}  // namespace

std::span<const ControlId> PresetControls() { return kPresetControls; }

bool IsPresetName(std::u16string_view name) {
  // The empty test comes first because front and back need a character. A dot is allowed: the ini
  // key is split at its last one, so "Preset.a.b.Edit11" gives "a.b".
  return !name.empty() && !IsBlank(name.front()) && !IsBlank(name.back()) &&
         name.find(u'=') == std::u16string_view::npos && !FindControlCharacter(name);
}

std::optional<Preset> FindPreset(const std::vector<Preset>& saved, std::u16string_view name) {
  // Saved comes first, so it wins. The braces copy both lists, so the match is returned by value.
  for (const std::vector<Preset>& list : {saved, BuiltIn()}) {
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const Preset& p) { return p.name == name; });
    if (at != list.end()) return *at;
  }
  return std::nullopt;
}

std::vector<std::u16string> PresetNames(const std::vector<Preset>& saved) {
  std::vector<std::u16string> names;
  for (const Preset& p : saved) names.push_back(p.name);
  for (const Preset& p : BuiltIn()) {
    if (std::find(names.begin(), names.end(), p.name) == names.end()) names.push_back(p.name);
  }
  return names;
}

void CopyPresetControls(const ControlState& from, ControlState& to) {
  for (const ControlId id : PresetControls()) {
    // Each control has a field of one kind, so one of these three tests copies it; the same id
    // then fits the target too.
    if (const int32_t* index = IndexField(from, id)) *IndexField(to, id) = *index;
    if (const std::u16string* text = TextField(from, id)) *TextField(to, id) = *text;
    if (const bool* flag = CheckField(from, id)) *CheckField(to, id) = *flag;
  }
}

void StorePreset(std::vector<Preset>& saved, std::u16string_view name, const ControlState& s) {
  auto at =
      std::find_if(saved.begin(), saved.end(), [&](const Preset& p) { return p.name == name; });
  // Inserting may move the elements, so the iterator is taken anew from insert. A new preset goes
  // last; an existing one keeps its place.
  if (at == saved.end()) at = saved.insert(saved.end(), Preset{std::u16string(name), {}});
  CopyPresetControls(s, at->values);
}

bool RemovePreset(std::vector<Preset>& saved, std::u16string_view name) {
  const auto at =
      std::find_if(saved.begin(), saved.end(), [&](const Preset& p) { return p.name == name; });
  if (at == saved.end()) return false;
  saved.erase(at);
  return true;
}

std::u16string UnknownPresetMessage(std::u16string_view name) {
  return u"プリセット「" + std::u16string(name) +
         u"」は登録されていません。寸法線は作図されません。";
}
