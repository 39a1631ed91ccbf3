// kz47 on Linux: the run with the settings dialog on the terminal.
#include <memory>
#include <string>

#include "MyFunc.h"
#include "TerminalDialog.h"
#include "Unit1.h"

int main(int argc, char** argv) {
  // Only the engine reads the first argument ("1": indicated-point mode).
  const std::u16string firstArg = argc > 1 ? MyFunc::Utf8ToUtf16(argv[1]) : std::u16string();
  std::unique_ptr<Dialog> dialog = MakeTerminalDialog();
  TForm1 form(*dialog, firstArg);
  form.Execute();
  return 0;
}
