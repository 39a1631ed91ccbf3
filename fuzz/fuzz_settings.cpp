// libFuzzer target for the settings loaders: a kz47.dat of any content, read
// as the program reads it (the first byte picks the decoding: 0 UTF-8,
// 1 UTF-16 code units as given, 2 ANSI), applied to the designed defaults;
// the same text also as the program's own kz47.ini. Checks that the one
// refusal rule finds exactly the characters it must in every line, that none
// of them reaches an edit, that every index is one the controls can hold,
// that settings an OK would save come back the same when saved and loaded
// again, and that the ini file's lines as written read back as they were.
//
// Run: out/fuzz/fuzz_settings WORK fuzz/corpus_settings -max_len=4096 -len_control=0
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::u16string text;
  switch (data[0] % 3) {
    case 0: text = MyFunc::Utf8ToUtf16(bytes); break;
    case 1:
      for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      static_cast<unsigned char>(bytes[i + 1]) << 8);
      }
      break;
    default: text = MyFunc::DecodeAnsi(bytes); break;
  }
  const std::vector<std::u16string> lines = MyFunc::SplitLines(text);
  for (const std::u16string& line : lines) fuzzsupport::CheckRule(line);
  int32_t fmx = 50, fmy = 50;
  ControlState s;
  ApplySettingsLines(lines, fmx, fmy, s);
  fuzzsupport::CheckControls(s);
  // Only a confirmed OK saves, and it leaves no list without a selection (a
  // saved -1 reads back as the first item, by design).
  if (!FirstFailingCheck(s)) fuzzsupport::CheckSettingsRoundTrip(fmx, fmy, s);

  ControlState more;
  IniExtras extras;
  ApplyIniLines(lines, more, extras);
  fuzzsupport::CheckControls(more);
  const std::vector<std::u16string> written = IniLines(more, extras);
  for (const std::u16string& line : written) {
    fuzzsupport::Require(fuzzsupport::FirstRefused(line) == line.size());
  }
  ControlState back;
  IniExtras backExtras;
  fuzzsupport::Require(ApplyIniLines(written, back, backExtras));
  fuzzsupport::Require(back == more && backExtras == extras);
  return 0;
}
