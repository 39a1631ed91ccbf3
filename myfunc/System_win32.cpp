// Win32 side of the system queries and file primitives.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "MyFunc.h"
#include "Platform.h"

namespace MyFunc {

// Large pages on Windows need a privilege that users do not hold.
void ExpectLargeFill(void*, std::size_t) {}

// Windows' page faults are cheap enough; the pages come as they are written.
void MapForFill(void*, std::size_t) {}

namespace {

// UTF-16 paths go to the wide API unchanged. A NUL would cut the name short
// and name another file, so such a path (and the empty one) is refused.
bool ToNativePath(const std::u16string& path, std::wstring& native) {
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
  native.assign(path.begin(), path.end());
  return true;
}

HANDLE ToHandle(platform::FileHandle file) { return reinterpret_cast<HANDLE>(file); }

}  // namespace

namespace platform {

bool IsPathSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// The high bit of GetAsyncKeyState is the key's state at this moment.
bool EscapeKeyDown() { return (::GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

bool OpenForReading(const std::u16string& path, FileHandle& file) {
  std::wstring native;
  if (!ToNativePath(path, native)) return false;
  const HANDLE h = ::CreateFileW(native.c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  file = reinterpret_cast<FileHandle>(h);
  return true;
}

bool ReadSome(FileHandle file, char* data, std::size_t n, std::size_t& got) {
  const DWORD piece = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
  DWORD read = 0;
  if (!::ReadFile(ToHandle(file), data, piece, &read, nullptr)) return false;
  got = read;
  return true;
}

std::uint64_t FileSize(FileHandle file) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(ToHandle(file), &size) || size.QuadPart < 0) return 0;
  return static_cast<std::uint64_t>(size.QuadPart);
}

CreateResult CreateNewFile(const std::u16string& path, FileHandle& file) {
  std::wstring native;
  if (!ToNativePath(path, native)) return CreateResult::Failed;
  const HANDLE h = ::CreateFileW(native.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? CreateResult::AlreadyExists
                                                                       : CreateResult::Failed;
  }
  file = reinterpret_cast<FileHandle>(h);
  return CreateResult::Created;
}

bool WriteBytes(FileHandle file, const char* data, std::size_t n) {
  while (n > 0) {
    const DWORD piece = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
    DWORD written = 0;
    if (!::WriteFile(ToHandle(file), data, piece, &written, nullptr) || written == 0) return false;
    data += written;
    n -= written;
  }
  return true;
}

bool FlushToDisk(FileHandle file) { return ::FlushFileBuffers(ToHandle(file)) != 0; }

bool CloseFile(FileHandle file) { return ::CloseHandle(ToHandle(file)) != 0; }

bool RenameReplacing(const std::u16string& from, const std::u16string& to) {
  std::wstring nativeFrom;
  std::wstring nativeTo;
  return ToNativePath(from, nativeFrom) && ToNativePath(to, nativeTo) &&
         ::MoveFileExW(nativeFrom.c_str(), nativeTo.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

std::uint32_t ProcessId() { return ::GetCurrentProcessId(); }

// Share mode 0: while this handle is open no other can be, and the system
// closes it with the process; the file goes with its last handle.
LockResult TryLockFile(const std::u16string& path, FileHandle& file) {
  std::wstring native;
  if (!ToNativePath(path, native)) return LockResult::Failed;
  const HANDLE h =
      ::CreateFileW(native.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    file = reinterpret_cast<FileHandle>(h);
    return LockResult::Locked;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return LockResult::Busy;
  // A file its holder is just removing cannot be opened, nor even looked at,
  // for a moment; a folder that takes no file has none to look at.
  if (error == ERROR_ACCESS_DENIED) {
    const bool going = ::GetFileAttributesW(native.c_str()) == INVALID_FILE_ATTRIBUTES &&
                       ::GetLastError() == ERROR_ACCESS_DENIED;
    ::SetLastError(error);
    if (going) return LockResult::Busy;
  }
  return LockResult::Failed;
}

void UnlockFile(const std::u16string&, FileHandle file) { ::CloseHandle(ToHandle(file)); }

void SleepMilliseconds(int milliseconds) { ::Sleep(static_cast<DWORD>(milliseconds)); }

std::u16string LastErrorText() {
  const DWORD error = ::GetLastError();
  wchar_t* text = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string result;
  if (n > 0 && text != nullptr) result.assign(text, text + n);
  if (text != nullptr) ::LocalFree(text);
  // The system's texts end with a line break.
  while (!result.empty() && (result.back() == u'\r' || result.back() == u'\n')) result.pop_back();
  if (result.empty()) result = u"error " + std::u16string(IntToText(static_cast<int32_t>(error)));
  return result;
}

void SetDiskFullError() { ::SetLastError(ERROR_DISK_FULL); }

void SetOutOfMemoryError() { ::SetLastError(ERROR_NOT_ENOUGH_MEMORY); }

std::vector<std::u16string> FileNamesIn(const std::u16string& folder) {
  std::vector<std::u16string> names;
  std::wstring pattern(folder.begin(), folder.end());
  pattern += L"*";
  WIN32_FIND_DATAW data{};
  const HANDLE find = ::FindFirstFileW(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    names.emplace_back(name.begin(), name.end());
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
  return names;
}

// A process that cannot be opened for another reason (access) is running.
bool ProcessMayBeRunning(std::uint32_t id) {
  if (id == 0) return false;
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, id);
  if (process == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;
  const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return running;
}

bool UntouchedFor(const std::u16string& path, std::int64_t seconds) {
  std::wstring native;
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!ToNativePath(path, native) ||
      !::GetFileAttributesExW(native.c_str(), GetFileExInfoStandard, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return false;
  }
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  auto ticks = [](const FILETIME& t) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) |
                                     t.dwLowDateTime);
  };
  // File times count 100-nanosecond steps.
  return ticks(now) - ticks(info.ftLastWriteTime) >= seconds * 10000000;
}

}  // namespace platform

bool FileExistsS(const std::u16string& name) {
  std::wstring native;
  if (!ToNativePath(name, native)) return false;
  const DWORD attributes = ::GetFileAttributesW(native.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }
  // A link: ask about what it leads to.
  const HANDLE h =
      ::CreateFileW(native.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
  ::CloseHandle(h);
  return ok && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

PathKind KindOfPath(const std::u16string& name) {
  std::wstring native;
  if (!ToNativePath(name, native)) return PathKind::None;
  const DWORD attributes = ::GetFileAttributesW(native.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::None;
  return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0
             ? PathKind::Other
             : PathKind::File;
}

bool DeleteFileS(const std::u16string& name) {
  std::wstring native;
  return ToNativePath(name, native) && ::DeleteFileW(native.c_str()) != 0;
}

std::u16string PathFromSystemBytes(std::string_view bytes) { return Utf8ToUtf16(bytes); }

std::u16string ProgramFilePath() {
  // Paths may exceed MAX_PATH; grow until the name fits (the limit of the
  // long-path form is 32767 characters).
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return std::u16string(buffer.begin(), buffer.begin() + n);
    if (buffer.size() > 65536) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace MyFunc
