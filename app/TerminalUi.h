// The interactive terminal dialog without the terminal: what each key does to
// the controls, and the screen it draws. Decoding key bytes lives in
// TerminalKeys, terminal columns in TerminalText, and the terminal I/O around
// it all in TerminalDialog_posix.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Controls.h"
#include "Dialog.h"
#include "TerminalKeys.h"

// Pieces of HandleKey, public so that each can be tested alone. Each applies
// one key and returns false when it refuses the key (the bell rings).

// A list or radio group of count items: Right or Space the next item, Left
// the one before, Home and End the first and last. Nothing selected (-1)
// moves to the first item.
bool StepChoice(int32_t& index, int32_t count, const Key& key);
// An edit's text and caret (in code units): moving, deleting and typing, a
// surrogate pair taken as one character. Typing never makes the text longer
// than maxLength units, so a longer text can be shortened but not lengthened.
bool EditText(std::u16string& text, size_t& caret, const Key& key, size_t maxLength);

enum class UiAction { None, Ok, Cancel, Close };

class TerminalUi {
 public:
  struct Screen {
    std::vector<std::string> lines;  // UTF-8 with SGR attributes, no line ends
    int cursorRow = -1;              // 0-based; -1: hide the cursor
    int cursorCol = -1;
  };

  TerminalUi();

  // The title on the top line (the application title unless set).
  void SetCaption(std::u16string caption) { caption_ = std::move(caption); }
  // What the command line says: the labels that name the direction, and the
  // controls that do nothing (shown dim, skipped by Tab and refusing keys).
  void SetMode(DialogMode mode) { mode_ = std::move(mode); }
  // The line of what the settings measure (DialogEvents::PointsLine), shown
  // under the help line while no message is; its lines joined into one.
  void SetPointsLine(std::u16string line) { pointsLine_ = std::move(line); }
  void SetTextKindItems(const std::vector<std::u16string>& items);
  void SetControls(const ControlState& state);
  const ControlState& Controls() const { return state_; }
  void SetStatus(const std::u16string& text) { status_ = text; }
  void Focus(ControlId id);
  std::optional<ControlId> Focused() const;

  // Shows a message until the next key.
  void ShowMessage(const std::u16string& text, MessageKind kind);
  bool MessageShown() const { return message_.has_value(); }

  // Applies one key. Keys that do nothing make a bell (see TakeBell). Keys
  // between PasteStart and PasteEnd were pasted: they can only add text to
  // the focused edit, never press a button, and a line break ends what the
  // single-line edit takes of the paste.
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

  struct Row;  // one content row of the screen

  bool FocusOnEdit() const;
  bool StopEnabled(int stop) const;
  void MoveFocus(int delta);
  void SetFocusStop(int stop);
  UiAction HandleControlKey(const Key& key);
  UiAction HandleButtonKey(const Key& key);
  void HandlePastedKey(const Key& key);

  std::vector<Row> ContentRows(int& focusRow, int& caretCol) const;
  Row ListRow(ControlId id, bool focused) const;
  Row EditRow(ControlId id, bool focused, int& caretCol) const;
  Row RadioRow(ControlId id, bool focused) const;
  Row CheckRow(ControlId id, bool focused) const;
  void AppendBeside(Row& row, ControlId id, bool focused, int& caretCol) const;
  Row ButtonsRow() const;
  void ScrollTo(const std::vector<Row>& rows, int focusRow, int bodyHeight);
  std::string HelpLine(int width) const;
  std::string ListHelp(ControlId id, const std::string& help, int width) const;
  void AppendFooter(std::vector<std::string>& out, int width) const;
  std::u16string ItemText(ControlId id, int32_t index) const;
  std::u16string Label(ControlId id) const;
  int32_t ItemCount(ControlId id) const;

  std::u16string caption_{kAppCaption};
  DialogMode mode_;
  std::u16string pointsLine_;
  ControlState state_;
  std::vector<std::u16string> textKindItems_;
  std::u16string status_;
  std::optional<Message> message_;
  int focus_ = 0;      // stop: the controls in Tab order, then OK, then Cancel
  size_t cursor_ = 0;  // in the focused edit, UTF-16 code units
  int scroll_ = 0;     // first content row shown
  bool bell_ = false;
  bool pasting_ = false;     // between the terminal's paste brackets
  bool pasteEnded_ = false;  // a line break came in this paste: the rest is dropped
};
