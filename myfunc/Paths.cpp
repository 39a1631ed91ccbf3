// Path texts: folder of a path and extension replacement.
#include "MyFunc.h"
#include "Platform.h"

namespace MyFunc {

namespace {

// Index just past the last separator (0 when there is none).
std::size_t FileNameStart(const std::u16string& path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (platform::IsPathSeparator(path[i - 1])) return i;
  }
  return 0;
}

}  // namespace

std::u16string FolderOf(const std::u16string& path) { return path.substr(0, FileNameStart(path)); }

std::u16string ChangeExtension(const std::u16string& path, std::u16string_view ext) {
  const std::size_t nameStart = FileNameStart(path);
  const std::size_t dot = path.rfind(u'.');
  const std::size_t stemEnd = (dot != std::u16string::npos && dot >= nameStart) ? dot : path.size();
  std::u16string result = path.substr(0, stemEnd);
  result += ext;
  return result;
}

}  // namespace MyFunc
