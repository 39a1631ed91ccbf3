// The least that any program reading an exchange file and writing one back
// must do, timed beside the real run so that a busy machine moves both alike.
#pragma once

#include <cstddef>
#include <string_view>

struct FloorCount {
  std::size_t lines = 0;
  std::size_t fields = 0;
  std::size_t numbers = 0;  // fields that are a whole number text
  double sum = 0;           // of those numbers, so that no conversion is left out
};

// Reads the file whole with one fread, then walks its bytes once: lines end
// at CR, LF or CR LF, fields at blanks (space, tab), and every field goes
// through std::from_chars. False when the file cannot be read.
bool FloorRead(const char* path, FloorCount& count);

// Writes bytes to path with one fwrite (and closes it). False on failure.
bool FloorWrite(const char* path, std::string_view bytes);
