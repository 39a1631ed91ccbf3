// UTF-8 <-> UTF-16 without locale or platform support. Malformed input never
// throws: each maximal invalid subpart becomes one U+FFFD, the practice the
// Unicode standard recommends and web browsers follow.
#include <cstddef>

#include "MyFunc.h"
#include "Platform.h"

namespace MyFunc {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

namespace {

// Decodes into out, which has room for one code unit per byte: no sequence
// gives more units than it has bytes.
std::size_t DecodeUtf8(std::string_view bytes, char16_t* out) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  std::size_t o = 0;
  while (i < n) {
    const unsigned char b0 = in[i];
    if (b0 < 0x80) {
      const std::size_t run = detail::WidenAscii(in + i, n - i, out + o);
      i += run;
      o += run;
      continue;
    }
    // Length of the sequence and the allowed range of its second byte, which
    // rules out overlong forms, surrogates and values above U+10FFFF.
    int need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      need = 1;
      cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      need = 2;
      cp = b0 & 0x0F;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      need = 3;
      cp = b0 & 0x07;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      out[o++] = kReplacement;
      ++i;
      continue;
    }
    ++i;
    bool ok = true;
    for (int k = 0; k < need; ++k) {
      if (i >= n) {
        ok = false;
        break;
      }
      const unsigned char b = in[i];
      if (b < lo || b > hi) {
        ok = false;  // this byte starts the next sequence
        break;
      }
      lo = 0x80;
      hi = 0xBF;
      cp = (cp << 6) | (b & 0x3F);
      ++i;
    }
    if (!ok) {
      out[o++] = kReplacement;
    } else if (cp < 0x10000) {
      out[o++] = static_cast<char16_t>(cp);
    } else {
      out[o++] = HighSurrogateOf(cp);
      out[o++] = LowSurrogateOf(cp);
    }
  }
  return o;
}

}  // namespace

void detail::AppendUtf8Decoded(std::string_view bytes, std::u16string& out) {
  const std::size_t start = out.size();
  out.resize(start + bytes.size());
  out.resize(start + DecodeUtf8(bytes, out.data() + start));
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  detail::AppendUtf8Decoded(bytes, out);
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (PairAt(text, i)) {
      AppendUtf8(out, CombineSurrogates(c, text[i + 1]));
      ++i;
    } else if (IsSurrogate(c)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

}  // namespace MyFunc
