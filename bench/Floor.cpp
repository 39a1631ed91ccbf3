/*
 * Scans a loaded file in place: a pointer marks where the current field began, and a blank, a line
 * end or the data's end hands it to Convert, uncopied.
 */
#include "Floor.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <system_error>

namespace {

void Convert(const char* first, const char* last, FloorCount& count) {
  ++count.fields;
  double v = 0;
  const auto r = std::from_chars(first, last, v);
  // 1.5mm parses only up to the m, so it counts as a field but not a number.
  if (r.ec == std::errc() && r.ptr == last) {
    ++count.numbers;
    count.sum += v;
  }
}

}  // namespace

bool FloorRead(const char* path, FloorCount& count) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
  // Left uninitialised: the read fills it.
  std::unique_ptr<char[]> data(ok ? new char[static_cast<std::size_t>(size) + 1] : nullptr);
  ok = ok && std::fread(data.get(), 1, static_cast<std::size_t>(size), f) ==
                 static_cast<std::size_t>(size);
  std::fclose(f);
  if (!ok) return false;
  const char* const end = data.get() + size;
  const char* field = nullptr;
  // Reset only once the read has succeeded; a failure leaves the caller's count untouched.
  count = FloorCount{};
  for (const char* p = data.get(); p < end; ++p) {
    const char c = *p;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (field != nullptr) Convert(field, p, count);
      field = nullptr;
      // A CR before LF is passed over, so "a\r\n" counts one line, at the LF.
      if (c == '\n' || (c == '\r' && (p + 1 == end || p[1] != '\n'))) ++count.lines;
    } else if (field == nullptr) {
      field = p;
    }
  }
  if (field != nullptr) Convert(field, end, count);
  // An unterminated last line counts too: "a\nb" gives 2.
  if (size > 0 && end[-1] != '\n' && end[-1] != '\r') ++count.lines;
  return true;
}

bool FloorWrite(const char* path, std::string_view bytes) {
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so that it runs even after a short write; its flush can fail too.
  return std::fclose(f) == 0 && written;
}
