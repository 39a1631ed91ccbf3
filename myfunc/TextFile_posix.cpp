// The ANSI code page on POSIX systems: Shift_JIS as Windows defines it
// (code page 932, glibc's "CP932"), so files written here read the same on a
// Japanese Windows PC.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "MyFunc.h"
#include "Platform.h"

namespace MyFunc {

namespace {

constexpr const char* kAnsiCharset = "CP932";

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) ::iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  enum class Stop { Done, Invalid, Incomplete };

  // Converts as much of [in, in + inLeft) as it can, appending to out; stops
  // at the end or at input it cannot convert, leaving in at that point.
  Stop Run(const char*& in, std::size_t& inLeft, std::string& out) {
    char buffer[16384];
    for (;;) {
      char* src = const_cast<char*>(in);
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      const std::size_t r = ::iconv(cd_, inLeft > 0 ? &src : nullptr, &inLeft, &dst, &dstLeft);
      const int error = errno;
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      in = src;
      if (r != static_cast<std::size_t>(-1)) {
        if (inLeft == 0) return Stop::Done;
        continue;
      }
      if (error == E2BIG) continue;
      if (error == EINVAL) return Stop::Incomplete;
      return Stop::Invalid;
    }
  }

 private:
  iconv_t cd_;
};

// Lead bytes of the double-byte characters of code page 932. Only used to
// keep a character whole when cutting the input into pieces; the converter
// itself decides what is valid.
bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

void EncodePiece(Converter& converter, std::u16string_view piece, std::string& out) {
  std::string input(piece.size() * 2, '\0');
  for (std::size_t i = 0; i < piece.size(); ++i) {
    input[2 * i] = static_cast<char>(piece[i] & 0xFF);
    input[2 * i + 1] = static_cast<char>(piece[i] >> 8);
  }
  const char* in = input.data();
  std::size_t inLeft = input.size();
  while (converter.Run(in, inLeft, out) != Converter::Stop::Done) {
    // One character the code page lacks (a surrogate pair counts as one)
    // becomes one "?".
    const std::size_t unit = (input.size() - inLeft) / 2;
    const std::size_t skip = PairAt(piece, unit) ? 2 : 1;
    out.push_back('?');
    in += 2 * skip;
    inLeft -= 2 * skip;
    if (inLeft == 0) break;
  }
}

// Decodes one run of non-ASCII bytes into out from index o on, growing out
// when needed; units is scratch space kept between runs.
void DecodePiece(Converter& converter, std::string_view piece, std::string& units,
                 std::u16string& out, std::size_t& o) {
  const char* in = piece.data();
  std::size_t inLeft = piece.size();
  units.clear();
  for (;;) {
    const Converter::Stop stop = converter.Run(in, inLeft, units);
    if (stop == Converter::Stop::Done) break;
    // A byte that starts no valid character becomes U+FFFD and decoding goes
    // on with the next byte, so one bad byte does not swallow its neighbour.
    units.append("\xFD\xFF", 2);
    if (stop == Converter::Stop::Incomplete) break;
    ++in;
    if (--inLeft == 0) break;
  }
  const std::size_t n = units.size() / 2;
  if (out.size() - o < n) out.resize(o + n);
  char16_t* dst = out.data() + o;
  for (std::size_t i = 0; i < n; ++i) {
    dst[i] = static_cast<char16_t>(static_cast<unsigned char>(units[2 * i]) |
                                   static_cast<unsigned char>(units[2 * i + 1]) << 8);
  }
  o += n;
}

}  // namespace

// ASCII is the same in code page 932 and UTF-16, and most of an exchange file
// is ASCII: only the runs between go through the converter.
std::string EncodeAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  Converter converter(kAnsiCharset, "UTF-16LE");
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t run = i;
    while (run < text.size() && text[run] < 0x80) ++run;
    const std::size_t start = out.size();
    out.resize(start + (run - i));
    for (std::size_t k = 0; k < run - i; ++k) out[start + k] = static_cast<char>(text[i + k]);
    i = run;
    std::size_t end = i;
    while (end < text.size() && text[end] >= 0x80) ++end;
    if (end == i) break;
    if (converter.ok()) {
      EncodePiece(converter, text.substr(i, end - i), out);
    } else {
      out.append(end - i, '?');
    }
    i = end;
  }
  return out;
}

void detail::AppendAnsiDecoded(std::string_view bytes, std::u16string& out) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t o = out.size();
  // Code page 932 gives at most one code unit per byte; DecodePiece grows
  // out should a converter ever give more.
  out.resize(o + n);
  std::unique_ptr<Converter> converter;  // opened at the first non-ASCII byte
  std::string units;
  std::size_t i = 0;
  while (i < n) {
    const std::size_t run = detail::WidenAscii(in + i, n - i, out.data() + o);
    i += run;
    o += run;
    std::size_t end = i;
    while (end < n && in[end] >= 0x80) end += IsLeadByte(in[end]) ? 2 : 1;
    if (end > n) end = n;
    if (end == i) break;
    if (!converter) converter = std::make_unique<Converter>("UTF-16LE", kAnsiCharset);
    if (converter->ok()) {
      DecodePiece(*converter, bytes.substr(i, end - i), units, out, o);
    } else {
      if (out.size() - o < end - i) out.resize(o + (end - i));
      std::fill_n(out.data() + o, end - i, u'\uFFFD');
      o += end - i;
    }
    i = end;
  }
  out.resize(o);
}

std::u16string DecodeAnsi(std::string_view bytes) {
  std::u16string text;
  detail::AppendAnsiDecoded(bytes, text);
  return text;
}

}  // namespace MyFunc
