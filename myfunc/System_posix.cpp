// POSIX side of the system queries and file primitives.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "MyFunc.h"
#include "Platform.h"

namespace MyFunc {

namespace {

// Advises the whole pages of page bytes that lie inside the block.
void AdviseWholePages(void* data, std::size_t bytes, std::uintptr_t page, int advice) {
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t last = (start + bytes) / page * page;
  if (data == nullptr || last <= first) return;
  ::madvise(reinterpret_cast<void*>(first), last - first, advice);
}

}  // namespace

// Only the whole large pages inside the block are marked. Systems without
// transparent large pages (MADV_HUGEPAGE is Linux's) keep their small ones.
void ExpectLargeFill(void* data, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  AdviseWholePages(data, bytes, kLargePageBytes, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

// The whole small pages inside the block; MADV_POPULATE_WRITE is Linux's
// (5.14 on), and an older kernel refuses it harmlessly.
void MapForFill(void* data, std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
  AdviseWholePages(data, bytes, 4096, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

namespace platform {

namespace {

// File names on POSIX are bytes. A name that is not valid UTF-8 is kept
// whole by carrying each byte that starts no valid sequence as a lone low
// surrogate U+DC80..U+DCFF, which valid UTF-8 never decodes to; encoding
// turns those back into their bytes, so the path names the same file.
constexpr char16_t kEscapeBase = 0xDC00;

// A low surrogate that ends a pair is part of a character, not an escape.
bool IsEscapedByte(std::u16string_view path, std::size_t i) {
  const char16_t c = path[i];
  return c >= 0xDC80 && c <= 0xDCFF && !(i > 0 && path[i - 1] >= 0xD800 && path[i - 1] <= 0xDBFF);
}

// Paths go to the system as UTF-8 with escaped bytes restored. A NUL would
// cut the name short and name another file, so such a path (and the empty
// one) is refused.
bool ToNativePath(const std::u16string& path, std::string& native) {
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
  native.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !IsEscapedByte(path, i)) continue;
    native += Utf16ToUtf8(std::u16string_view(path).substr(start, i - start));
    if (i < path.size()) native.push_back(static_cast<char>(path[i] - kEscapeBase));
    start = i + 1;
  }
  return true;
}

std::u16string PathFromNative(std::string_view native) {
  const auto* in = reinterpret_cast<const unsigned char*>(native.data());
  const std::size_t n = native.size();
  std::u16string path;
  std::size_t i = 0;
  while (i < n) {
    std::size_t end = i;
    for (std::size_t len; end < n && (len = Utf8SequenceLength(native, end)) > 0;) end += len;
    path += Utf8ToUtf16(native.substr(i, end - i));
    if (end < n) path.push_back(static_cast<char16_t>(kEscapeBase + in[end++]));
    i = end;
  }
  return path;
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

// flock: a lock of the open file, gone when the last descriptor of it closes.
LockResult TryLockFile(const std::u16string& path, FileHandle& file) {
  std::string native;
  if (!ToNativePath(path, native)) return LockResult::Failed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd;
    do {
      fd = ::open(native.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return LockResult::Failed;
    int locked;
    do {
      locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return error == EWOULDBLOCK ? LockResult::Busy : LockResult::Failed;
    }
    // The holder before may have removed the file between the open and the
    // lock: a lock on that file guards nothing, the one at path is tried anew.
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && ::stat(native.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      file = fd;
      return LockResult::Locked;
    }
    ::close(fd);
  }
  return LockResult::Busy;
}

// Removed while still locked, so that whoever opens path next makes a new
// file and never locks the one that is gone.
void UnlockFile(const std::u16string& path, FileHandle file) {
  std::string native;
  if (ToNativePath(path, native)) ::unlink(native.c_str());
  ::close(static_cast<int>(file));
}

void SleepMilliseconds(int milliseconds) {
  timespec rest{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  while (::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
}

std::u16string LastErrorText() {
  const int error = errno;
  return Utf8ToUtf16(std::strerror(error));
}

void SetDiskFullError() { errno = ENOSPC; }

void SetOutOfMemoryError() { errno = ENOMEM; }

std::vector<std::u16string> FileNamesIn(const std::u16string& folder) {
  std::vector<std::u16string> names;
  std::string native;
  if (!ToNativePath(folder.empty() ? u"." : folder, native)) return names;
  DIR* dir = ::opendir(native.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) names.push_back(PathFromNative(entry->d_name));
  ::closedir(dir);
  return names;
}

// Only "no such process" counts as gone; a process of another user answers
// with EPERM and is running.
bool ProcessMayBeRunning(std::uint32_t id) {
  if (id == 0 || id > 0x7FFFFFFFu) return false;
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

bool UntouchedFor(const std::u16string& path, std::int64_t seconds) {
  std::string native;
  struct stat info {};
  if (!ToNativePath(path, native) || ::lstat(native.c_str(), &info) != 0) return false;
  return S_ISREG(info.st_mode) && std::time(nullptr) - info.st_mtime >= seconds;
}

}  // namespace platform

bool FileExistsS(const std::u16string& name) {
  std::string native;
  struct stat info {};
  return platform::ToNativePath(name, native) && ::stat(native.c_str(), &info) == 0 &&
         S_ISREG(info.st_mode);
}

PathKind KindOfPath(const std::u16string& name) {
  std::string native;
  struct stat info {};
  if (!platform::ToNativePath(name, native) || ::lstat(native.c_str(), &info) != 0) {
    return PathKind::None;
  }
  return S_ISREG(info.st_mode) ? PathKind::File : PathKind::Other;
}

bool DeleteFileS(const std::u16string& name) {
  std::string native;
  return platform::ToNativePath(name, native) && ::unlink(native.c_str()) == 0;
}

std::u16string PathFromSystemBytes(std::string_view bytes) {
  return platform::PathFromNative(bytes);
}

std::u16string ProgramFilePath() {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return platform::PathFromNative(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace MyFunc
