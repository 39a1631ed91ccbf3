// kz47 on Windows: the run with the settings dialog as a native window.
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <cwchar>
#include <memory>
#include <string>

#include "Unit1.h"
#include "Win32Dialog.h"

namespace {

// Command-line argument k (1: the first); empty when there is none.
std::u16string Argument(int k) {
  std::u16string arg;
  int argc = 0;
  if (LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc)) {
    if (argc > k) arg.assign(argv[k], argv[k] + std::wcslen(argv[k]));
    ::LocalFree(argv);
  }
  return arg;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // The engine reads the first argument ("1": indicated-point mode) and the
  // second (the chain's direction: none, "v" or degrees), which also names
  // the dialog. The third names a preset of the tier table.
  const std::u16string firstArg = Argument(1);
  const std::u16string directionArg = Argument(2);
  const std::u16string presetArg = Argument(3);
  std::unique_ptr<Dialog> dialog = MakeWin32Dialog(DialogModeFor(firstArg, directionArg));
  TForm1 form(*dialog, firstArg, {}, directionArg, presetArg);
  form.Execute();
  return 0;
}
