// Small helpers shared by the test runners.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A fresh empty folder, removed with everything in it when the object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Path of a file inside the folder, as the program's own UTF-16 path text.
  std::u16string File(std::u16string_view name) const;

 private:
  std::filesystem::path path_;
};

std::u16string PathText(const std::filesystem::path& p);
std::string ReadBytes(const std::filesystem::path& p);
void WriteBytes(const std::filesystem::path& p, std::string_view bytes);

// UTF-8 (as written in the test sources) to UTF-16 and back.
std::u16string U16(std::string_view utf8);
std::string U8(std::u16string_view text);

}  // namespace testsupport
