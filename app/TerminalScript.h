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
//   # ...             a comment; blank lines are ignored too
// Blanks before a command are ignored. A script is automation: the first
// line in error ends the run as Cancel does.
#pragma once

#include <string>
#include <string_view>

#include "Controls.h"
#include "Dialog.h"

enum class ScriptAction { None, Ok, Cancel };

// Carries out one line on the controls. An invalid line changes nothing,
// returns None and sets error to a one-line explanation (error is emptied
// otherwise).
ScriptAction RunScriptLine(std::u16string_view line, ControlState& state, std::u16string& error);

// Sets one control from a value text, within the limits the dialog gives the
// user; false (and nothing changed) for a value the control does not take.
bool SetControlFromText(ControlState& state, ControlId id, std::u16string_view value);

// The file of a "preview FILE" line (the rest of the line after one space);
// false for any other line.
bool ParsePreviewCommand(std::u16string_view line, std::u16string& file);

// "drop X Y" or "add X Y": true for a line that starts so (the first word and
// a blank), with the edit and the drawing position; error is set when the
// rest is not two finite numbers.
bool ParseShapeCommand(std::u16string_view line, ShapeEdit& edit, PreviewPoint& at,
                       std::u16string& error);

// Carries out one line of a script for a run: the lines RunScriptLine takes,
// "preview FILE" (the picture of the current settings), "drop X Y" and
// "add X Y" (through events, on the controls as state holds them). Errors
// as RunScriptLine: a line in error sets error and changes nothing.
ScriptAction RunScriptCommand(std::u16string_view line, ControlState& state, DialogEvents& events,
                              std::u16string& error);
