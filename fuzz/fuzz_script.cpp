// libFuzzer target for the script parser: lines (split at LF, as the Linux
// program reads its standard input, a byte-order mark before the first one
// dropped) carried out on the designed defaults until the first error, as
// the scripted run does. Checks that a refused line changes nothing, that
// the one refusal rule finds exactly the characters it must, that no such
// character and no over-long text reaches an edit, that every index stays
// one the controls can hold, that a line that is no UTF-8 is refused, and
// that an error message is safe to show on a terminal and short.
//
// Run: out/fuzz/fuzz_script WORK fuzz/corpus_script -max_len=2048 -len_control=0
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "TerminalScript.h"

using fuzzsupport::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  ControlState s;
  size_t pos = 0;
  while (pos <= bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    std::string file;
    // A picture is written, never read: its line only has to name a file.
    if (ParsePreviewCommand(line, file)) {
      Require(!file.empty());
      continue;
    }
    const bool utf8 = MyFunc::IsValidUtf8(line);
    if (utf8) fuzzsupport::CheckRule(MyFunc::Utf8ToUtf16(line));
    const ControlState before = s;
    std::u16string error;
    const ScriptAction action = RunScriptBytes(line, s, error);
    fuzzsupport::CheckControls(s);
    for (int n = 0; n < kControlCount; ++n) {
      const auto id = static_cast<ControlId>(n);
      if (const std::u16string* t = TextField(s, id)) {
        if (*t != *TextField(before, id)) {
          Require(t->size() <= static_cast<size_t>(Info(id).maxLength));
        }
      }
    }
    if (!utf8) Require(!error.empty());
    if (!error.empty()) {
      Require(action == ScriptAction::None && s == before);
      fuzzsupport::CheckTerminalText(error, 700);
      break;
    }
    if (action != ScriptAction::None) break;
  }
  return 0;
}
