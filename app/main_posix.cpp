// kz47 on Linux: the run with the settings dialog on the terminal.
#include <signal.h>

#include <memory>
#include <string>

#include "MyFunc.h"
#include "TerminalDialog.h"
#include "Unit1.h"

// Exit statuses a calling script can rely on.
constexpr int kExitDrawn = 0;         // the chain was written into JWC_TEMP.TXT
constexpr int kExitNothingDrawn = 1;  // Cancel, end of input, the engine's message
constexpr int kExitFailed = 2;        // nothing drawn, and an error (its message on stderr)
constexpr int kExitDrawnSettingsNotSaved =
    3;  // the chain was written, a settings file was not saved

int main(int argc, char** argv) {
  // Whether anyone reads the messages must not decide the run: a closed
  // pipe on standard output makes a write fail, never ends the program.
  ::signal(SIGPIPE, SIG_IGN);
  // The engine reads the first argument ("1": indicated-point mode) and the
  // second (the chain's direction: none, "v" or degrees), which also names
  // the dialog. The third names a preset of the tier table.
  const std::u16string firstArg = argc > 1 ? MyFunc::Utf8ToUtf16(argv[1]) : std::u16string();
  const std::u16string directionArg = argc > 2 ? MyFunc::Utf8ToUtf16(argv[2]) : std::u16string();
  const std::u16string presetArg = argc > 3 ? MyFunc::Utf8ToUtf16(argv[3]) : std::u16string();
  std::unique_ptr<TerminalDialog> dialog =
      MakeTerminalDialog(DialogModeFor(firstArg, directionArg));
  TForm1 form(*dialog, firstArg, {}, directionArg, presetArg);
  form.Execute();
  if (dialog->ScriptFailed()) return kExitFailed;
  switch (form.Outcome()) {
    case RunOutcome::Drawn: return kExitDrawn;
    case RunOutcome::NothingDrawn: return kExitNothingDrawn;
    case RunOutcome::Failed: return kExitFailed;
    case RunOutcome::DrawnSettingsNotSaved: return kExitDrawnSettingsNotSaved;
  }
  return kExitFailed;
}
