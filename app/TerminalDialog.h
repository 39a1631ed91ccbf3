// The settings dialog on a text terminal: full-screen and keyboard-driven
// when standard input is a terminal, else driven by a script read from
// standard input (see TerminalScript.h). Messages and status texts of a
// scripted run go to standard output, one a line, in UTF-8; errors (script
// mistakes, a failed save) go to standard error.
#pragma once

#include <memory>
#include <string>

#include "Dialog.h"

class TerminalDialog : public Dialog {
 public:
  // True when a script line was in error; the run then ended as Cancel does.
  virtual bool ScriptFailed() const = 0;
};

// mode: what the command line says; the interactive dialog's title
// (AppCaptionFor), the labels that name the direction and the controls that
// do nothing in it.
std::unique_ptr<TerminalDialog> MakeTerminalDialog(DialogMode mode);
