// UTF-8 <-> UTF-16 without locale or platform support. Malformed input never
// throws: each maximal invalid subpart becomes one U+FFFD, the practice the
// Unicode standard recommends and web browsers follow.
#include <cstddef>

#include "MyFunc.h"
#include "Platform.h"

namespace MyFunc {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// Writes the UTF-8 bytes of cp at o and returns the end.
char* PutUtf8(char* o, char32_t cp) {
  if (cp < 0x80) {
    *o++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *o++ = static_cast<char>(0xC0 | (cp >> 6));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *o++ = static_cast<char>(0xE0 | (cp >> 12));
    *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *o++ = static_cast<char>(0xF0 | (cp >> 18));
    *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return o;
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

std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  const unsigned char b0 = in[i];
  if (b0 < 0x80) return 1;
  // As in DecodeUtf8: the second byte's range rules out overlong forms,
  // surrogates and values above U+10FFFF.
  std::size_t need = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= n || in[i + k] < lo || in[i + k] > hi) return 0;
    lo = 0x80;
    hi = 0xBF;
  }
  return need + 1;
}

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0, len; i < bytes.size(); i += len) {
    if ((len = Utf8SequenceLength(bytes, i)) == 0) return false;
  }
  return true;
}

void detail::AppendUtf8Encoded(std::u16string_view text, std::string& out) {
  // At most three bytes per code unit; a pair of units takes four.
  const std::size_t start = out.size();
  out.resize(start + 3 * text.size());
  char* o = out.data() + start;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      *o++ = static_cast<char>(c);
      continue;
    }
    char32_t cp = c;
    if (PairAt(text, i)) {
      cp = CombineSurrogates(c, text[i + 1]);
      ++i;
    } else if (IsSurrogate(c)) {
      cp = kReplacement;
    }
    o = PutUtf8(o, cp);
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  detail::AppendUtf8Encoded(text, out);
  return out;
}

std::size_t EncodeWtf8(std::u16string_view text, char* out, bool* unpaired) {
  char* o = out;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      *o++ = static_cast<char>(c);
    } else if (PairAt(text, i)) {
      o = PutUtf8(o, CombineSurrogates(c, text[i + 1]));
      ++i;
    } else {
      if (unpaired != nullptr && IsSurrogate(c)) *unpaired = true;
      o = PutUtf8(o, c);
    }
  }
  return static_cast<std::size_t>(o - out);
}

// The bytes come from EncodeWtf8 alone, so every sequence is whole and
// well formed; a surrogate's three bytes give its code unit back.
void AppendWtf8Decoded(std::string_view bytes, std::u16string& out) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t o = out.size();
  out.resize(o + n);
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b0 = in[i];
    if (b0 < 0x80) {
      const std::size_t run = detail::WidenAscii(in + i, n - i, out.data() + o);
      i += run;
      o += run;
    } else if (b0 < 0xE0 && i + 1 < n) {
      out[o++] = static_cast<char16_t>((b0 & 0x1F) << 6 | (in[i + 1] & 0x3F));
      i += 2;
    } else if (b0 < 0xF0 && i + 2 < n) {
      out[o++] =
          static_cast<char16_t>((b0 & 0x0F) << 12 | (in[i + 1] & 0x3F) << 6 | (in[i + 2] & 0x3F));
      i += 3;
    } else if (i + 3 < n) {
      const char32_t cp = static_cast<char32_t>((b0 & 0x07) << 18 | (in[i + 1] & 0x3F) << 12 |
                                                (in[i + 2] & 0x3F) << 6 | (in[i + 3] & 0x3F));
      out[o++] = HighSurrogateOf(cp);
      out[o++] = LowSurrogateOf(cp);
      i += 4;
    } else {
      // A cut sequence, which EncodeWtf8 never makes.
      out[o++] = kReplacement;
      ++i;
    }
  }
  out.resize(o);
}

}  // namespace MyFunc
