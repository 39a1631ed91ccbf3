// POSIX side of the system queries and file primitives.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "MyFunc.h"
#include "Platform.h"

namespace MyFunc {

namespace platform {

namespace {

// Paths go to the system as UTF-8. A NUL would cut the name short and name
// another file, so such a path (and the empty one) is refused.
bool ToNativePath(const std::u16string& path, std::string& native) {
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
  native = Utf16ToUtf8(path);
  return true;
}

}  // namespace

bool IsPathSeparator(char16_t c) { return c == u'/'; }

// A terminal program has no key state to ask; a front end that can tell
// installs its own probe.
bool EscapeKeyDown() { return false; }

CreateResult CreateNewFile(const std::u16string& path, FileHandle& file) {
  std::string native;
  if (!ToNativePath(path, native)) return CreateResult::Failed;
  int fd;
  do {
    fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno == EEXIST ? CreateResult::AlreadyExists : CreateResult::Failed;
  file = fd;
  return CreateResult::Created;
}

bool WriteBytes(FileHandle file, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t written = ::write(static_cast<int>(file), data, n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    n -= static_cast<std::size_t>(written);
  }
  return true;
}

bool FlushToDisk(FileHandle file) { return ::fsync(static_cast<int>(file)) == 0; }

// On Linux the descriptor is gone even when close reports EINTR.
bool CloseFile(FileHandle file) { return ::close(static_cast<int>(file)) == 0 || errno == EINTR; }

bool RenameReplacing(const std::u16string& from, const std::u16string& to) {
  std::string nativeFrom;
  std::string nativeTo;
  return ToNativePath(from, nativeFrom) && ToNativePath(to, nativeTo) &&
         ::rename(nativeFrom.c_str(), nativeTo.c_str()) == 0;
}

bool OpenForReading(const std::u16string& path, FileHandle& file) {
  std::string native;
  if (!ToNativePath(path, native)) return false;
  int fd;
  do {
    fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  file = fd;
  return true;
}

bool ReadSome(FileHandle file, char* data, std::size_t n, std::size_t& got) {
  for (;;) {
    const ssize_t r = ::read(static_cast<int>(file), data, n);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    got = static_cast<std::size_t>(r);
    return true;
  }
}

std::uint64_t FileSize(FileHandle file) {
  struct stat info {};
  if (::fstat(static_cast<int>(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
    return 0;
  }
  return static_cast<std::uint64_t>(info.st_size);
}

std::uint32_t ProcessId() { return static_cast<std::uint32_t>(::getpid()); }

}  // namespace platform

bool FileExistsS(const std::u16string& name) {
  std::string native;
  struct stat info {};
  return platform::ToNativePath(name, native) && ::stat(native.c_str(), &info) == 0 &&
         S_ISREG(info.st_mode);
}

bool DeleteFileS(const std::u16string& name) {
  std::string native;
  return platform::ToNativePath(name, native) && ::unlink(native.c_str()) == 0;
}

std::u16string ProgramFilePath() {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return Utf8ToUtf16(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace MyFunc
