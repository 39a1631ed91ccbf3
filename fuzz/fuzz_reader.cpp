// libFuzzer target for the exchange-file reader. The first byte picks the way
// in; the rest is the input:
//   0  the bytes as UTF-16 code units, straight into ParseTempText (any code
//      unit: NULs, lone surrogates, control characters)
//   1  UTF-8 decoding, then ParseTempText
//   2  ANSI (Shift_JIS) decoding, then ParseTempText
//   3  the bytes as a file, through OpenTempFile (byte-order marks included)
// Besides crashes and sanitizer reports it checks what the reader promises:
// at most 400 fields with none empty but the last, and an order list that
// names every entity once.
//
// Build: cmake -S . -B out/fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DKZ47_FUZZ=ON
//        -DBUILD_TESTING=OFF && cmake --build out/fuzz --target fuzz_reader
// Run:   out/fuzz/fuzz_reader fuzz/corpus_reader -max_total_time=300 -max_len=65536 -len_control=0
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "JwwGaibu.h"
#include "MyFunc.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

void CheckSplit(std::u16string_view text) {
  static std::vector<std::u16string> fields;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find_first_of(u"\r\n", pos);
    if (end == std::u16string_view::npos) end = text.size();
    const int n = TJGdata::SplitTempLine(text.substr(pos, end - pos), fields);
    Require(n >= 1 && n <= 400 && fields.size() >= static_cast<size_t>(n));
    for (int k = 0; k + 1 < n; ++k) Require(!fields[static_cast<size_t>(k)].empty());
    pos = end + 1;
  }
}

int32_t KindCount(const TJGdata& jg, int32_t yn) {
  const int32_t counts[] = {0,           jg.EntLineN, jg.EntCircN, jg.EntArcN,
                            jg.EntTextN, jg.EntPntN,  jg.EntMarkN, jg.EntDimN,
                            jg.EntBlkN,  jg.EntSld2N, jg.EntSld3N, jg.EntSld4N,
                            jg.EntSldCN, jg.EntSldEN, jg.EntSldON, jg.EntSldGN};
  return counts[yn];
}

void CheckModel(const TJGdata& jg) {
  int32_t seen[16] = {};
  Require(jg.EntN >= 0 && jg.EntNo.size() >= static_cast<size_t>(jg.EntN));
  for (int32_t i = 0; i < jg.EntN; ++i) {
    const TJwwEntNo& e = jg.EntNo[static_cast<size_t>(i)];
    Require(e.yn >= 1 && e.yn <= 15 && e.no == seen[e.yn]);
    ++seen[e.yn];
  }
  int32_t total = 0;
  for (int32_t yn = 1; yn <= 15; ++yn) {
    Require(seen[yn] == KindCount(jg, yn));
    total += seen[yn];
  }
  Require(total == jg.EntN);
  Require(jg.IPoints.size() == 100 && jg.IPointN >= 0);
  Require(jg.CurLGrp >= 0 && jg.CurLGrp < 16 && jg.w_LGrp >= 0 && jg.w_LGrp < 16);
  Require(jg.w_Lay >= 0 && jg.w_Lay < 16 && jg.w_Mbs >= 0 && jg.w_Mbs <= 8);
}

// One file name per fuzzing process; the file lives only during one input.
const std::filesystem::path& TempPath() {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("kz47-fuzz-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
       "-JWC_TEMP.TXT");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int mode = data[0] % 4;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  TJGdata jg;
  std::u16string text;
  switch (mode) {
    case 0:
      for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      static_cast<unsigned char>(bytes[i + 1]) << 8);
      }
      break;
    case 1: text = MyFunc::Utf8ToUtf16(bytes); break;
    case 2: text = MyFunc::DecodeAnsi(bytes); break;
    default: {
      const std::u16string fn = TempPath().u16string();
      {
        std::ofstream out(TempPath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      }
      jg.OpenTempFile(fn);
      MyFunc::LoadedText loaded;
      if (MyFunc::ReadTextFile(fn, loaded)) {
        Require(jg.MojiCode == (loaded.encoding == MyFunc::TextEncoding::Utf8Bom));
        CheckSplit(loaded.text);
      }
      std::error_code ec;
      std::filesystem::remove(TempPath(), ec);
      CheckModel(jg);
      return 0;
    }
  }
  CheckSplit(text);
  jg.ParseTempText(text);
  CheckModel(jg);
  return 0;
}
