// kz47 on Linux: the run with the settings dialog on the terminal.
#include <cstdio>
#include <memory>
#include <string>

#include "MyFunc.h"
#include "TerminalDialog.h"
#include "Unit1.h"

// Exit statuses a calling script can rely on.
constexpr int kExitDrawn = 0;         // the chain was written into JWC_TEMP.TXT
constexpr int kExitNothingDrawn = 1;  // Cancel, end of input, the engine's message
constexpr int kExitFailed = 2;        // a script error, or a file that could not be saved

int main(int argc, char** argv) {
  // Only the engine reads the first argument ("1": indicated-point mode).
  const std::u16string firstArg = argc > 1 ? MyFunc::Utf8ToUtf16(argv[1]) : std::u16string();
  std::unique_ptr<TerminalDialog> dialog = MakeTerminalDialog();
  TForm1 form(*dialog, firstArg);
  form.Execute();
  for (const std::u16string& error : {form.DatSaveError, form.IniSaveError}) {
    if (error.empty()) continue;
    const std::string text =
        MyFunc::Utf16ToUtf8(u"kz47: 設定ファイルを保存できませんでした: " + error) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  if (dialog->ScriptFailed()) return kExitFailed;
  switch (form.Outcome()) {
    case RunOutcome::Drawn: return kExitDrawn;
    case RunOutcome::NothingDrawn: return kExitNothingDrawn;
    case RunOutcome::Failed: return kExitFailed;
  }
  return kExitFailed;
}
