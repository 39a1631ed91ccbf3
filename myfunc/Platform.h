// Operating-system primitives behind the platform layer of MyFunc.h.
// Implemented once per platform (*_posix.cpp, *_win32.cpp); the portable
// parts (path texts, byte-order marks, the save-then-rename sequence) build
// on them. Not for use outside myfunc/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace MyFunc::platform {

// "/" everywhere; on Windows also "\".
bool IsPathSeparator(char16_t c);

// The platform's own Escape probe (used when no test probe is set).
bool EscapeKeyDown();

// Reads every byte of a file. False when it cannot be opened or read
// (a folder cannot be read).
bool ReadWholeFile(const std::u16string& path, std::string& bytes);

// An open file for writing; kNoFile when none.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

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

}  // namespace MyFunc::platform
