// The program's own settings file, beside the program with the extension
// ".ini": what a run remembers beyond the .dat file, whose 27 lines stay as
// they are. UTF-8 with a byte-order mark, CR LF after every line (a hand
// edit saved without the mark is read as UTF-8 when it is UTF-8):
//
//   # kz47 ini 1                 the format and its version; always the first line
//   CheckBox10=1                 a further option by its control name: a check
//   Edit9=12.5                   box 0 or 1, an edit its text exactly as typed
//   PreviewWindow=800,50,640,480 the preview window's left, top, width, height
//   Preset.外周.ComboBox6=4      a preset (Presets.h): "Preset.", its name, ".",
//   Preset.外周.Edit11=0-2,壁     and one of the controls it keeps with its value
//                                as above; a preset's lines stand together, in
//                                the order of the saved presets
//
// A preset's name is the text between "Preset." and the last "." of the key
// (IsPresetName: no blanks at its ends, no control character); a control the
// file does not give for it takes its default. A "Preset." line without such
// a name, or of a control no preset keeps, is a line of an unknown key.
// Later versions only add keys; a key never changes its meaning, so any
// version's file (a whole number from 1 on, of any size; blanks after it are
// ignored) is read for the keys this program knows. A file whose first line
// is not such a header is not this program's and is not read. Blank
// lines and lines starting with "#" are ignored; a damaged line (no "=", a
// value the key does not take, a control character) is skipped and the rest
// kept; a key given twice takes its last line. Lines of keys this program
// does not know are written back as they were.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Controls.h"
#include "Presets.h"

inline constexpr std::u16string_view kIniHeader = u"# kz47 ini 1";

// A window's place on the screen, in pixels.
struct WindowPlace {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const WindowPlace&) const = default;
};

// What the file holds besides the further options' states.
struct IniExtras {
  std::optional<WindowPlace> previewPlace;
  std::vector<Preset> presets;               // the saved ones, in their order
  std::vector<std::u16string> unknownLines;  // kept and written back
  bool operator==(const IniExtras&) const = default;
};

// Applies the lines of a file to the further options of s (the others are
// not touched) and to extras. False, with nothing changed, when the first
// line is not a header of this file.
bool ApplyIniLines(const std::vector<std::u16string>& lines, ControlState& s, IniExtras& extras);

// The file's lines for the further options of s and extras.
std::vector<std::u16string> IniLines(const ControlState& s, const IniExtras& extras);

// The place kept by older builds in a file of its own: left, top, width and
// height on the first four lines; none when there are fewer.
std::optional<WindowPlace> PlaceFromOldPreviewFile(const std::vector<std::u16string>& lines);
