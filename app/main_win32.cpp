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

// Only the engine reads the first argument ("1": indicated-point mode).
std::u16string FirstArgument() {
  std::u16string first;
  int argc = 0;
  if (LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc)) {
    if (argc > 1) first.assign(argv[1], argv[1] + std::wcslen(argv[1]));
    ::LocalFree(argv);
  }
  return first;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  std::unique_ptr<Dialog> dialog = MakeWin32Dialog();
  TForm1 form(*dialog, FirstArgument());
  form.Execute();
  return 0;
}
