// Operating-system primitives behind the platform layer of MyFunc.h.
// Implemented once per platform (*_posix.cpp, *_win32.cpp); the portable
// parts (path texts, byte-order marks, the save-then-rename sequence) build
// on them. Also the decoders that append to a buffer the caller reuses.
// Not for use outside myfunc/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace MyFunc::platform {

// "/" everywhere; on Windows also "\".
bool IsPathSeparator(char16_t c);

// The platform's own Escape probe (used when no test probe is set).
bool EscapeKeyDown();

// An open file; kNoFile when none.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// Opens an existing file for reading.
bool OpenForReading(const std::u16string& path, FileHandle& file);
// Reads up to n bytes (fewer is no error); got is 0 at the end of the file.
// False when reading fails (a folder cannot be read).
bool ReadSome(FileHandle file, char* data, std::size_t n, std::size_t& got);
// Size of an open regular file in bytes; 0 when the system cannot tell.
std::uint64_t FileSize(FileHandle file);

enum class CreateResult { Created, AlreadyExists, Failed };

// Creates a new file that must not exist yet (never opens an existing one).
CreateResult CreateNewFile(const std::u16string& path, FileHandle& file);
// Writes all n bytes or reports failure.
bool WriteBytes(FileHandle file, const char* data, std::size_t n);
// Forces the written data onto the device.
bool FlushToDisk(FileHandle file);
// Closes the file; false when the system reports a late write error.
bool CloseFile(FileHandle file);
// Renames from over to, replacing an existing file to in one step.
bool RenameReplacing(const std::u16string& from, const std::u16string& to);
// A number that differs between processes running at the same time.
std::uint32_t ProcessId();

enum class LockResult { Locked, Busy, Failed };

// Opens path (made when missing) and locks it for this process alone,
// without waiting: Busy while another process holds it. The system drops
// the lock with the process, however that ends.
LockResult TryLockFile(const std::u16string& path, FileHandle& file);
// Removes path and drops the lock that TryLockFile took on it.
void UnlockFile(const std::u16string& path, FileHandle file);
// Waits this long.
void SleepMilliseconds(int milliseconds);

// The system's explanation of the error of the last failed primitive, in the
// system's language; read it before anything else calls the system.
std::u16string LastErrorText();
// Makes LastErrorText tell of a full disk (for the save byte limit seam).
void SetDiskFullError();
// Makes LastErrorText tell of memory running out.
void SetOutOfMemoryError();

// Names (not paths) of the entries of a folder ("" is the current one);
// empty when it cannot be listed.
std::vector<std::u16string> FileNamesIn(const std::u16string& folder);
// False only when the system says no process has this number now.
bool ProcessMayBeRunning(std::uint32_t id);
// True when path is a regular file whose last change lies at least this many
// seconds back.
bool UntouchedFor(const std::u16string& path, std::int64_t seconds);

}  // namespace MyFunc::platform

namespace MyFunc::detail {

// Widens the ASCII bytes at the start of in[0, n) into out and returns how
// many there were. Exchange files are nearly all ASCII, so this is where
// decoding spends its time: eight bytes are tested at once.
inline std::size_t WidenAscii(const unsigned char* in, std::size_t n, char16_t* out) {
  std::size_t i = 0;
  while (n - i >= 8) {
    std::uint64_t word;
    std::memcpy(&word, in + i, 8);
    if ((word & 0x8080808080808080u) != 0) break;
    for (std::size_t k = 0; k < 8; ++k) out[i + k] = in[i + k];
    i += 8;
  }
  while (i < n && in[i] < 0x80) {
    out[i] = in[i];
    ++i;
  }
  return i;
}

// Append the decoded text of bytes to out, as Utf8ToUtf16 and DecodeAnsi
// return it. Decoding a text in pieces cut just after a CR or LF byte gives
// the same text as decoding it whole.
void AppendUtf8Decoded(std::string_view bytes, std::u16string& out);
// Appends the UTF-8 bytes of text, as Utf16ToUtf8 returns them.
void AppendUtf8Encoded(std::u16string_view text, std::string& out);
void AppendAnsiDecoded(std::string_view bytes, std::u16string& out);

}  // namespace MyFunc::detail
