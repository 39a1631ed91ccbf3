// Keys as a terminal sends them: UTF-8 text and the usual escape sequences.
#pragma once

#include <cstddef>
#include <string_view>

enum class KeyCode {
  Char,     // ch holds the character
  AltChar,  // Esc or Alt followed by ch
  Enter,
  Escape,
  Tab,
  BackTab,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  Backspace,
  Delete,
  CtrlC,
  CtrlL,
  PasteStart,  // bracketed paste: what follows up to PasteEnd was pasted, not typed
  PasteEnd,
  Unknown,
};

struct Key {
  KeyCode code = KeyCode::Unknown;
  char32_t ch = 0;
};

// Decodes the first key of bytes into key and returns the number of bytes it
// used. Returns 0 when bytes is empty, or begins a sequence that more bytes
// may complete while complete is false; with complete true a lone Esc byte is
// the Escape key.
size_t DecodeKey(std::string_view bytes, bool complete, Key& key);
