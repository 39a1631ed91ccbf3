// The scripted dialog: one command a line, read from a file or a pipe.
//   y                 presses OK
//   n                 presses Cancel
//   set NAME VALUE    sets a control: a list or radio group takes an item
//                     index, a check box 0 or 1, an edit the rest of the line
//                     (may be empty; no control characters, and no longer
//                     than the edit's input limit)
//   preview FILE      writes the picture of the current settings to FILE (SVG)
//   drop X Y          leaves the measured point nearest to the drawing
//                     position (X, Y) out of this run's chain
//   add X Y           measures the offered point nearest to (X, Y)
//   undo              takes back the last drop or add
//   preset save NAME  keeps the tier table as the preset NAME (saved on OK)
//   preset load NAME  sets the tier table from the preset NAME
//   # ...             a comment; blank lines are ignored too
// Blanks before a command are ignored. A script is UTF-8 (a byte-order mark
// at its start is ignored); only the FILE of a preview line is bytes, handed
// to the file system as they stand, since a file name need not be UTF-8. A
// script is automation: the first line in error, and an OK that a check
// refuses, end the run as Cancel does.
#pragma once

#include <string>
#include <string_view>

#include "Controls.h"
#include "Dialog.h"

enum class ScriptAction { None, Ok, Cancel };

// Carries out one line on the controls. An invalid line changes nothing,
// returns None and sets error to a one-line explanation (error is emptied
// otherwise). Echoed parts of the line are quoted for a terminal and cut.
ScriptAction RunScriptLine(std::u16string_view line, ControlState& state, std::u16string& error);
// The same for a line as read (bytes): one that is not UTF-8 is an error.
ScriptAction RunScriptBytes(std::string_view line, ControlState& state, std::u16string& error);

// Sets one control from a value text, within the limits the dialog gives the
// user; false (and nothing changed) for a value the control does not take.
bool SetControlFromText(ControlState& state, ControlId id, std::u16string_view value);

// The file of a "preview FILE" line (the rest of the line after one space,
// blanks around it dropped), as the bytes the line gives; false for any
// other line.
bool ParsePreviewCommand(std::string_view line, std::string& file);

// "drop X Y" or "add X Y": true for a line that starts so (the first word and
// a blank), with the edit and the drawing position; error is set when the
// rest is not two finite numbers.
bool ParseShapeCommand(std::u16string_view line, ShapeEdit& edit, PreviewPoint& at,
                       std::u16string& error);

enum class PresetCommand { Save, Load };
// "preset save NAME" or "preset load NAME": true for a line that starts so,
// with the name (blanks around it dropped).
bool ParsePresetCommand(std::u16string_view line, PresetCommand& command, std::u16string& name);

// Carries out one line of a script for a run, as read (bytes): the lines
// RunScriptBytes takes, "preview FILE" (the picture of the current settings,
// written through a temporary file; an existing FILE that is not a plain
// file is an error), "drop X Y", "add X Y", "undo" and the preset commands
// (through events, on the controls as state holds them). Errors as RunScriptLine: a line in error
// sets error and changes nothing.
ScriptAction RunScriptCommand(std::string_view line, ControlState& state, DialogEvents& events,
                              std::u16string& error);
