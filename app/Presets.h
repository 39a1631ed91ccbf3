// Presets: the tier table saved under a name, chosen by the launcher's third
// argument (kz47.exe 0 0 外周) or loaded in the dialog. kz47.ini keeps them
// (IniFile.h); a built-in preset stands in for a name the user has not saved.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Controls.h"

// The controls a preset keeps: the tier kinds and layers, the gap between
// tiers, the thickest wall, all four sides and the overall dimension, which
// stands beyond the outermost tier.
std::span<const ControlId> PresetControls();

struct Preset {
  std::u16string name;
  // Only PresetControls() of it count; the rest keep their defaults.
  ControlState values;
  bool operator==(const Preset&) const = default;
};

// Whether name can name a preset: not empty, no blanks at its ends, no "="
// (it ends the ini file's key) and no control character.
bool IsPresetName(std::u16string_view name);

// The preset called name: the saved one, else the built-in one of that name
// (外周: openings, wall centres, centre lines, the overall dimension and all
// four sides); none when there is neither.
std::optional<Preset> FindPreset(const std::vector<Preset>& saved, std::u16string_view name);
// The names the user can choose: the saved ones in their order, then the
// built-in ones not saved under their name.
std::vector<std::u16string> PresetNames(const std::vector<Preset>& saved);

// Copies the preset's controls from one state to another; nothing else changes.
void CopyPresetControls(const ControlState& from, ControlState& to);
// Saves the tier table of s under name, replacing a preset of that name.
void StorePreset(std::vector<Preset>& saved, std::u16string_view name, const ControlState& s);
// Removes the saved preset called name; false when there was none.
bool RemovePreset(std::vector<Preset>& saved, std::u16string_view name);

// The message of a preset argument that names no preset.
std::u16string UnknownPresetMessage(std::u16string_view name);
