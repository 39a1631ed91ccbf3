// The interactive terminal dialog without the terminal: decoding key bytes,
// what each key does to the controls, and the screen it draws. The terminal
// I/O around it lives in TerminalDialog_posix.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Controls.h"
#include "Dialog.h"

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
  Unknown,
};

struct Key {
  KeyCode code = KeyCode::Unknown;
  char32_t ch = 0;
};

// Decodes the first key of bytes (UTF-8 text and the usual escape sequences)
// into key and returns the number of bytes it used. Returns 0 when bytes is
// empty, or begins a sequence that more bytes may complete while complete is
// false; with complete true a lone Esc byte is the Escape key.
size_t DecodeKey(std::string_view bytes, bool complete, Key& key);

// Columns a text takes on a terminal: 2 for wide East Asian characters.
int DisplayWidth(std::u16string_view text);

enum class UiAction { None, Ok, Cancel, Close };

class TerminalUi {
 public:
  struct Screen {
    std::vector<std::string> lines;  // UTF-8 with SGR attributes, no line ends
    int cursorRow = -1;              // 0-based; -1: hide the cursor
    int cursorCol = -1;
  };

  TerminalUi();

  void SetTextKindItems(const std::vector<std::u16string>& items);
  void SetControls(const ControlState& state);
  const ControlState& Controls() const { return state_; }
  void SetStatus(const std::u16string& text) { status_ = text; }
  void Focus(ControlId id);
  std::optional<ControlId> Focused() const;

  // Shows a message until the next key.
  void ShowMessage(const std::u16string& text, MessageKind kind);
  bool MessageShown() const { return message_.has_value(); }

  // Applies one key. Keys that do nothing make a bell (see TakeBell).
  UiAction HandleKey(const Key& key);
  // True once after a refused key.
  bool TakeBell();

  // The whole screen for a terminal of width x height.
  Screen Render(int width, int height);

 private:
  struct Message {
    std::u16string text;
    MessageKind kind;
  };

  bool FocusOnEdit() const;
  void MoveFocus(int delta);
  void SetFocusStop(int stop);
  UiAction HandleControlKey(const Key& key);
  std::string HelpLine(int width) const;
  std::u16string ItemText(ControlId id, int32_t index) const;
  int32_t ItemCount(ControlId id) const;

  ControlState state_;
  std::vector<std::u16string> textKindItems_;
  std::u16string status_;
  std::optional<Message> message_;
  int focus_ = 0;      // stop: 0..24 the controls in Tab order, 25 OK, 26 Cancel
  size_t cursor_ = 0;  // in the focused edit, UTF-16 code units
  int scroll_ = 0;     // first content row shown
  bool bell_ = false;
};
