#include "TerminalKeys.h"

#include <cstdlib>
#include <string>

#include "MyFunc.h"
#include "TerminalText.h"

namespace {

unsigned char Byte(std::string_view b, size_t i) { return static_cast<unsigned char>(b[i]); }

// The key a CSI or SS3 sequence names by its final byte and first parameter.
KeyCode SequenceKey(unsigned char fin, int first) {
  switch (fin) {
    case 'A': return KeyCode::Up;
    case 'B': return KeyCode::Down;
    case 'C': return KeyCode::Right;
    case 'D': return KeyCode::Left;
    case 'H': return KeyCode::Home;
    case 'F': return KeyCode::End;
    case 'Z': return KeyCode::BackTab;
    case '~':
      if (first == 1 || first == 7) return KeyCode::Home;
      if (first == 4 || first == 8) return KeyCode::End;
      if (first == 3) return KeyCode::Delete;
      if (first == 200) return KeyCode::PasteStart;
      if (first == 201) return KeyCode::PasteEnd;
      return KeyCode::Unknown;
    default: return KeyCode::Unknown;
  }
}

// Bytes that begin with Esc: a CSI or SS3 sequence, Alt with a character, or
// the Escape key alone.
size_t DecodeEscape(std::string_view b, bool complete, Key& key) {
  if (b.size() == 1) {
    if (!complete) return 0;
    key.code = KeyCode::Escape;
    return 1;
  }
  const unsigned char c1 = Byte(b, 1);
  if (c1 == '[' || c1 == 'O') {
    // CSI: parameters, then one final byte; SS3: one final byte.
    size_t i = 2;
    std::string params;
    if (c1 == '[') {
      while (i < b.size() && ((Byte(b, i) >= '0' && Byte(b, i) <= '9') || Byte(b, i) == ';')) {
        params += b[i++];
      }
    }
    if (i >= b.size()) {
      if (!complete) return 0;
      key.code = KeyCode::Unknown;
      return b.size();
    }
    key.code = SequenceKey(Byte(b, i), params.empty() ? 0 : std::atoi(params.c_str()));
    return i + 1;
  }
  if (c1 >= 0x20 && c1 < 0x7F) {
    key.code = KeyCode::AltChar;
    key.ch = c1;
    return 2;
  }
  // Esc before another Esc or a control byte stands alone.
  key.code = KeyCode::Escape;
  return 1;
}

// A control byte (below 0x20, or DEL).
KeyCode ControlKey(unsigned char c) {
  switch (c) {
    case '\r':
    case '\n': return KeyCode::Enter;
    case '\t': return KeyCode::Tab;
    case 0x7F:
    case 0x08: return KeyCode::Backspace;
    case 0x03: return KeyCode::CtrlC;
    case 0x0C: return KeyCode::CtrlL;
    default: return KeyCode::Unknown;
  }
}

// A character from a UTF-8 lead byte on; a broken one is U+FFFD.
size_t DecodeUtf8Char(std::string_view b, bool complete, Key& key) {
  const auto broken = [&key](size_t used) {
    key.code = KeyCode::Char;
    key.ch = 0xFFFD;
    return used;
  };
  const unsigned char c = Byte(b, 0);
  // How many bytes the character takes.
  size_t need = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (c >= 0xF5) need = 0;
  if (need == 0) return broken(1);
  for (size_t i = 1; i < need; ++i) {
    if (i >= b.size()) return complete ? broken(b.size()) : 0;
    if ((Byte(b, i) & 0xC0) != 0x80) return broken(i);
  }
  const std::u16string decoded = MyFunc::Utf8ToUtf16(b.substr(0, need));
  size_t units = 0;
  key.code = KeyCode::Char;
  key.ch = decoded.empty() ? 0xFFFD : CodePointAt(decoded, 0, units);
  return need;
}

}  // namespace

size_t DecodeKey(std::string_view b, bool complete, Key& key) {
  key = Key{};
  if (b.empty()) return 0;
  const unsigned char c = Byte(b, 0);
  if (c == 0x1B) return DecodeEscape(b, complete, key);
  if (c < 0x20 || c == 0x7F) {
    key.code = ControlKey(c);
    return 1;
  }
  if (c < 0x80) {
    key.code = KeyCode::Char;
    key.ch = c;
    return 1;
  }
  return DecodeUtf8Char(b, complete, key);
}
