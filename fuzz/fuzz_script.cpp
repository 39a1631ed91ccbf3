// libFuzzer target for the script parser: lines (split at LF, as the Linux
// program reads its standard input) carried out on the designed defaults
// until the first error, as the scripted run does. Checks that a refused line
// changes nothing, that no control character and no over-long text reaches
// an edit, and that every index stays one the controls can hold.
//
// Run: out/fuzz/fuzz_script WORK fuzz/corpus_script -max_len=2048
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "TerminalScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ControlState s;
  size_t pos = 0;
  while (pos <= bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    const ControlState before = s;
    std::u16string error;
    const ScriptAction action =
        RunScriptLine(MyFunc::Utf8ToUtf16(bytes.substr(pos, end - pos)), s, error);
    fuzzsupport::CheckControls(s);
    for (int n = 0; n < kControlCount; ++n) {
      const auto id = static_cast<ControlId>(n);
      if (const std::u16string* t = TextField(s, id)) {
        if (*t != *TextField(before, id)) {
          fuzzsupport::Require(t->size() <= static_cast<size_t>(Info(id).maxLength));
        }
      }
    }
    if (!error.empty()) {
      fuzzsupport::Require(action == ScriptAction::None && s == before);
      break;
    }
    if (action != ScriptAction::None) break;
    pos = end + 1;
  }
  return 0;
}
