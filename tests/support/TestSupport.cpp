/*
 * Gives tests a scratch folder bound to an object's lifetime, whole-file reading and writing
 * without newline translation, and text conversion through MyFunc.
 */
#include "TestSupport.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "MyFunc.h"

namespace testsupport {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The counter separates folders made within one process, even at the same clock reading; the
    // stamp makes a clash between processes unlikely.
    auto candidate =
        base / ("kz47-test-" + std::to_string(stamp) + "-" + std::to_string(counter.fetch_add(1)));
    std::error_code ec;
    // An existing folder yields false, so it is never adopted and the next number is tried.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // Owner rights come back first, because a test may have taken them away and removal would then
  // fail. The error codes keep the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::u16string TempDir::File(std::u16string_view name) const {
  return PathText(path_ / std::filesystem::path(std::u16string(name)));
}

std::u16string PathText(const std::filesystem::path& p) { return p.u16string(); }

std::string ReadBytes(const std::filesystem::path& p) {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::u16string U16(std::string_view utf8) { return MyFunc::Utf8ToUtf16(utf8); }
std::string U8(std::u16string_view text) { return MyFunc::Utf16ToUtf8(text); }

}  // namespace testsupport
