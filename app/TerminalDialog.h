// The settings dialog on a text terminal: full-screen and keyboard-driven
// when standard input is a terminal, else driven by a script read from
// standard input (see TerminalScript.h). Messages and status texts of a
// scripted run go to standard output, one a line, in UTF-8.
#pragma once

#include <memory>

#include "Dialog.h"

std::unique_ptr<Dialog> MakeTerminalDialog();
