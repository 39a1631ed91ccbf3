// The terminal dialog's controls: what each key does to them, and the screen
// they make, row by row.
#include "TerminalUi.h"

#include <algorithm>

#include "MyFunc.h"
#include "TerminalText.h"

namespace {

constexpr int kButtonOk = kControlCount;
constexpr int kButtonCancel = kControlCount + 1;
constexpr int kStopCount = kControlCount + 2;

constexpr int kLabelColumns = 24;  // widest label: 計測点と寸法補助線の距離
constexpr int kEditFieldColumns = 16;
constexpr int kListFieldColumns = 22;
constexpr int kNoticeColumns = 25;

const char* const kBold = "\x1b[1m";
const char* const kDim = "\x1b[2m";
const char* const kInverse = "\x1b[7m";
const char* const kReset = "\x1b[0m";

// Shorthand for the many texts a row shows.
std::string Out(std::u16string_view s) { return TerminalText(s); }

std::u16string U16Of(const std::string& utf8) { return MyFunc::Utf8ToUtf16(utf8); }

std::u16string ToU16(char32_t c) {
  if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
  return {MyFunc::HighSurrogateOf(c), MyFunc::LowSurrogateOf(c)};
}

// Code units of the character that ends just before i (a pair is two).
size_t UnitsBefore(std::u16string_view s, size_t i) {
  return i >= 2 && MyFunc::PairAt(s, i - 2) ? 2 : 1;
}

// "ＯＫ (&Y)" as shown: the access key is not marked on a terminal.
std::u16string WithoutAmpersand(std::u16string_view caption) {
  std::u16string out;
  for (char16_t c : caption) {
    if (c != u'&') out += c;
  }
  return out;
}

ControlId StopControl(int stop) { return TabOrder()[stop]; }

// Rows that belong to the row above them (the frame's boxes, an option's
// value under its check box) stand a little in.
bool IsIndented(ControlId id) {
  const ControlId by = Info(id).enabledBy;
  return IsRangePick(id) || (by != ControlId::Count && Info(by).kind == ControlKind::Check);
}

// How a control row shows focus: a marker before it and its field inverted.
struct Look {
  std::string marker, on, off;
};

Look LookOf(bool focused) { return focused ? Look{"▶ ", kInverse, kReset} : Look{"  ", "", ""}; }

// The first code unit of text shown in a field of the given columns, so that
// the caret stays inside it: text scrolls only as far as the caret needs.
size_t FirstShown(std::u16string_view text, size_t caret, int field) {
  size_t start = 0;
  while (start < caret && DisplayWidth(text.substr(start, caret - start)) > field - 1) {
    size_t units = 0;
    CodePointAt(text, start, units);
    start += units;
  }
  return start;
}

}  // namespace

struct TerminalUi::Row {
  std::string text;
  int width = 0;  // columns of text, attributes not counted
  int stop = -1;  // the stop this row shows (the OK row also stands for Cancel)
};

// ---- Keys ---------------------------------------------------------------------

bool StepChoice(int32_t& index, int32_t count, const Key& key) {
  const int32_t last = count - 1;
  int32_t next = index;
  if (key.code == KeyCode::Right || (key.code == KeyCode::Char && key.ch == U' ')) {
    next = index < 0 ? 0 : std::min(index + 1, last);
  } else if (key.code == KeyCode::Left) {
    next = index < 0 ? 0 : std::max(index - 1, 0);
  } else if (key.code == KeyCode::Home) {
    next = 0;
  } else if (key.code == KeyCode::End) {
    next = last;
  } else {
    return false;
  }
  const bool moved = next != index;
  index = next;
  return moved;
}

bool EditText(std::u16string& text, size_t& caret, const Key& key, size_t maxLength) {
  caret = std::min(caret, text.size());
  size_t units = 0;
  switch (key.code) {
    case KeyCode::Left:
      if (caret == 0) return false;
      caret -= UnitsBefore(text, caret);
      return true;
    case KeyCode::Right:
      if (caret >= text.size()) return false;
      CodePointAt(text, caret, units);
      caret += units;
      return true;
    case KeyCode::Home: caret = 0; return true;
    case KeyCode::End: caret = text.size(); return true;
    case KeyCode::Backspace:
      if (caret == 0) return false;
      units = UnitsBefore(text, caret);
      text.erase(caret - units, units);
      caret -= units;
      return true;
    case KeyCode::Delete:
      if (caret >= text.size()) return false;
      CodePointAt(text, caret, units);
      text.erase(caret, units);
      return true;
    case KeyCode::Char: {
      const std::u16string add = ToU16(key.ch);
      if (IsControlCharacter(key.ch) || text.size() + add.size() > maxLength) return false;
      text.insert(caret, add);
      caret += add.size();
      return true;
    }
    default: return false;
  }
}

// ---- State ----------------------------------------------------------------------

TerminalUi::TerminalUi() { SetFocusStop(0); }

void TerminalUi::SetTextKindItems(const std::vector<std::u16string>& items) {
  textKindItems_ = items;
  state_.ComboBox3 = -1;
}

void TerminalUi::SetControls(const ControlState& state) {
  state_ = state;
  SetFocusStop(focus_);
}

void TerminalUi::Focus(ControlId id) {
  const ControlId target = FocusableFor(id, state_, mode_);
  for (int i = 0; i < kControlCount; ++i) {
    if (TabOrder()[i] == target) SetFocusStop(i);
  }
}

std::optional<ControlId> TerminalUi::Focused() const {
  if (focus_ < kControlCount) return StopControl(focus_);
  return std::nullopt;
}

void TerminalUi::ShowMessage(const std::u16string& text, MessageKind kind) {
  message_ = Message{text, kind};
}

bool TerminalUi::TakeBell() {
  const bool bell = bell_;
  bell_ = false;
  return bell;
}

bool TerminalUi::FocusOnEdit() const {
  return focus_ < kControlCount && Info(StopControl(focus_)).kind == ControlKind::Edit;
}

void TerminalUi::SetFocusStop(int stop) {
  focus_ = stop;
  // Entering an edit puts the caret at the end of its text, as the dialog does.
  if (FocusOnEdit()) cursor_ = TextField(state_, StopControl(focus_))->size();
}

bool TerminalUi::StopEnabled(int stop) const {
  return stop >= kControlCount || IsEnabled(StopControl(stop), state_, mode_);
}

// Controls that do nothing are passed over.
void TerminalUi::MoveFocus(int delta) {
  int stop = focus_;
  for (int n = 0; n < kStopCount; ++n) {
    stop = (stop + delta + kStopCount) % kStopCount;
    if (StopEnabled(stop)) break;
  }
  SetFocusStop(stop);
}

int32_t TerminalUi::ItemCount(ControlId id) const { return Info(id).itemCount; }

std::u16string TerminalUi::ItemText(ControlId id, int32_t index) const {
  if (index < 0 || index >= ItemCount(id)) return {};
  if (id == ControlId::ComboBox3) {
    return static_cast<size_t>(index) < textKindItems_.size() ? textKindItems_[index]
                                                              : std::u16string();
  }
  return std::u16string(Info(id).items[static_cast<size_t>(index)]);
}

UiAction TerminalUi::HandleKey(const Key& key) {
  if (key.code == KeyCode::PasteStart || key.code == KeyCode::PasteEnd) {
    pasting_ = key.code == KeyCode::PasteStart;
    pasteEnded_ = false;
    return UiAction::None;
  }
  if (pasting_) {
    HandlePastedKey(key);
    return UiAction::None;
  }
  if (message_) {
    // Any key closes a message, as OK would.
    message_.reset();
    return UiAction::None;
  }
  switch (key.code) {
    case KeyCode::Tab:
    case KeyCode::Down: MoveFocus(1); return UiAction::None;
    case KeyCode::BackTab:
    case KeyCode::Up: MoveFocus(-1); return UiAction::None;
    case KeyCode::Enter:
      // Enter presses the focused button, else the default one (OK).
      return focus_ == kButtonCancel ? UiAction::Cancel : UiAction::Ok;
    case KeyCode::Escape: return UiAction::Cancel;
    case KeyCode::CtrlC: return UiAction::Close;
    case KeyCode::CtrlL: return UiAction::None;
    case KeyCode::AltChar:
      if (key.ch == U'y' || key.ch == U'Y') return UiAction::Ok;
      if (key.ch == U'n' || key.ch == U'N') return UiAction::Cancel;
      bell_ = true;
      return UiAction::None;
    default: return HandleControlKey(key);
  }
}

UiAction TerminalUi::HandleControlKey(const Key& key) {
  const bool isChar = key.code == KeyCode::Char;
  // Outside an edit, the buttons' access keys work without Alt.
  if (!FocusOnEdit() && isChar) {
    if (key.ch == U'y' || key.ch == U'Y') return UiAction::Ok;
    if (key.ch == U'n' || key.ch == U'N') return UiAction::Cancel;
  }
  if (focus_ >= kControlCount) return HandleButtonKey(key);
  const ControlId id = StopControl(focus_);
  const ControlInfo& info = Info(id);
  if (!StopEnabled(focus_)) {
    bell_ = true;
    return UiAction::None;
  }
  bool taken = false;
  switch (info.kind) {
    case ControlKind::List:
    case ControlKind::Radio:
      taken = StepChoice(*IndexField(state_, id), info.itemCount, key);
      break;
    case ControlKind::Check:
      taken = isChar && key.ch == U' ';
      if (taken) *CheckField(state_, id) = !*CheckField(state_, id);
      break;
    case ControlKind::Edit:
      if (isChar && IsControlCharacter(key.ch)) {
        // Said in words, as the other front ends do, not only with the bell.
        ShowMessage(ControlCharacterMessage(id, static_cast<char16_t>(key.ch)), MessageKind::Plain);
        return UiAction::None;
      }
      taken = EditText(*TextField(state_, id), cursor_, key, static_cast<size_t>(info.maxLength));
      break;
  }
  if (!taken) bell_ = true;
  return UiAction::None;
}

// Pasted text goes into the focused edit as typed text would, less what the
// edit refuses; nothing else takes it. The edit holds one line, so a line
// break ends what it takes of the paste, as a single-line edit on Windows does.
void TerminalUi::HandlePastedKey(const Key& key) {
  if (pasteEnded_ || message_ || !FocusOnEdit() || !StopEnabled(focus_)) {
    bell_ = true;
    return;
  }
  if (key.code == KeyCode::Enter) {
    pasteEnded_ = true;
    bell_ = true;
    return;
  }
  const ControlId id = StopControl(focus_);
  if (key.code != KeyCode::Char ||
      !EditText(*TextField(state_, id), cursor_, key, static_cast<size_t>(Info(id).maxLength))) {
    bell_ = true;
  }
}

// Space presses the focused button; Left and Right move between the two.
UiAction TerminalUi::HandleButtonKey(const Key& key) {
  if (key.code == KeyCode::Char && key.ch == U' ') {
    return focus_ == kButtonOk ? UiAction::Ok : UiAction::Cancel;
  }
  if (key.code == KeyCode::Left || key.code == KeyCode::Right) {
    SetFocusStop(focus_ == kButtonOk ? kButtonCancel : kButtonOk);
    return UiAction::None;
  }
  bell_ = true;
  return UiAction::None;
}

// What the focused control takes, or what a key does now.
std::string TerminalUi::HelpLine(int width) const {
  if (message_) return "  " + Out(u"何かキーを押して下さい");
  if (focus_ >= kControlCount) return "  " + Out(u"Enter/Spaceで実行  ←→でボタンを移動");
  const ControlId id = StopControl(focus_);
  const ControlInfo& info = Info(id);
  std::string help = "  " + Out(info.name) + ": ";
  switch (info.kind) {
    case ControlKind::List:
    case ControlKind::Radio: {
      const int32_t index = *IndexField(state_, id);
      help += index < 0 ? Out(u"未選択  ") : "";
      help += Out(u"←→で選択") + " (" + std::to_string(info.itemCount) + Out(u"項目") + ")";
      if (info.kind == ControlKind::List) help += ListHelp(id, help, width);
      break;
    }
    case ControlKind::Edit: {
      const std::u16string& text = *TextField(state_, id);
      help += Out(u"最大") + std::to_string(info.maxLength) + Out(u"文字") + " (" +
              std::to_string(text.size()) + ")";
      if (!info.note.empty()) help += " " + Out(info.note);
      break;
    }
    case ControlKind::Check: help += Out(u"Spaceで切替"); break;
  }
  return help;
}

// The items around a list's selection, as far as they fit after help.
std::string TerminalUi::ListHelp(ControlId id, const std::string& help, int width) const {
  const int32_t index = *IndexField(state_, id);
  std::u16string items;
  const int32_t from = std::max(0, index - 2);
  for (int32_t i = from; i < Info(id).itemCount; ++i) {
    const std::u16string item = ItemText(id, i);
    const std::u16string piece = (i == index ? u"<" + item + u">" : item) + u" ";
    if (DisplayWidth(U16Of(help)) + 2 + DisplayWidth(items) + DisplayWidth(piece) > width - 2) {
      items += u"…";
      break;
    }
    items += piece;
  }
  return "  " + (from > 0 ? std::string("…") : std::string()) + Out(items);
}

// ---- Drawing ----------------------------------------------------------------------

// A control's label as this mode says it, a little in when it belongs to the row above.
std::u16string TerminalUi::Label(ControlId id) const {
  return (IsIndented(id) ? u"  " : u"") + CaptionFor(id, mode_.directionArg);
}

TerminalUi::Row TerminalUi::ListRow(ControlId id, bool focused) const {
  const Look look = LookOf(focused);
  int itemColumns = 0;
  for (int32_t i = 0; i < ItemCount(id); ++i) {
    itemColumns = std::max(itemColumns, DisplayWidth(ItemText(id, i)));
  }
  itemColumns = std::min(itemColumns, kListFieldColumns);
  Row row;
  row.text = look.marker + PadColumns(Label(id), kLabelColumns) + " " + look.on + "[" +
             PadColumns(ItemText(id, *IndexField(state_, id)), itemColumns) + "▼]" + look.off;
  row.width = 2 + kLabelColumns + 1 + 1 + itemColumns + 2;
  return row;
}

// Long texts scroll so that the caret stays inside the field; caretCol is
// where the caret shows when the edit has the focus.
TerminalUi::Row TerminalUi::EditRow(ControlId id, bool focused, int& caretCol) const {
  const ControlInfo& info = Info(id);
  const Look look = LookOf(focused);
  const std::u16string_view text = *TextField(state_, id);
  const int field = std::min<int>(info.maxLength, kEditFieldColumns);
  size_t start = 0;
  if (focused) {
    const size_t caret = std::min(cursor_, text.size());
    start = FirstShown(text, caret, field);
    caretCol = 2 + kLabelColumns + 1 + 1 + DisplayWidth(text.substr(start, caret - start));
  }
  const std::u16string_view shown = FitColumns(text.substr(start), field);
  const bool moreAfter = start + shown.size() < text.size();
  Row row;
  row.text = look.marker + PadColumns(Label(id), kLabelColumns) + " " + look.on +
             (start > 0 ? "…" : "[") + PadColumns(shown, field) + (moreAfter ? "…" : "]") +
             look.off;
  row.width = 2 + kLabelColumns + 1 + field + 2;
  if (!info.unit.empty()) {
    row.text += " " + Out(info.unit);
    row.width += 1 + DisplayWidth(info.unit);
  }
  return row;
}

TerminalUi::Row TerminalUi::RadioRow(ControlId id, bool focused) const {
  const ControlInfo& info = Info(id);
  const Look look = LookOf(focused);
  Row row;
  row.text = look.marker + PadColumns(Label(id), kLabelColumns) + " ";
  row.width = 2 + kLabelColumns + 1;
  const int32_t index = *IndexField(state_, id);
  for (int32_t i = 0; i < info.itemCount; ++i) {
    const std::u16string item = ItemText(id, i);
    const bool sel = i == index;
    row.text += (sel ? look.on : std::string()) + (sel ? "(*)" : "( )") + Out(item) +
                (sel ? look.off : std::string()) + " ";
    row.width += 3 + DisplayWidth(item) + 1;
  }
  return row;
}

TerminalUi::Row TerminalUi::CheckRow(ControlId id, bool focused) const {
  const Look look = LookOf(focused);
  const std::string indent = IsIndented(id) ? "  " : "";
  const std::u16string caption = CaptionFor(id, mode_.directionArg);
  Row row;
  row.text = look.marker + indent + look.on + (*CheckField(state_, id) ? "[x]" : "[ ]") + look.off +
             " " + Out(caption);
  row.width = 2 + static_cast<int>(indent.size()) + 4 + DisplayWidth(caption);
  return row;
}

// A control after the list on its row: an edit's caption and field (its
// caret, when focused, counted from the row's start), or a check box.
void TerminalUi::AppendBeside(Row& row, ControlId id, bool focused, int& caretCol) const {
  const ControlInfo& info = Info(id);
  const std::u16string caption = CaptionFor(id, mode_.directionArg);
  std::string text = std::string(focused ? " ▶" : "  ");
  int width = row.width + 2;
  if (info.kind == ControlKind::Edit) {
    const std::u16string_view value = *TextField(state_, id);
    const int field = std::min<int>(info.maxLength, kEditFieldColumns);
    size_t start = 0;
    text += Out(caption) + " " + (focused ? kInverse : "");
    width += DisplayWidth(caption) + 1;
    if (focused) {
      const size_t caret = std::min(cursor_, value.size());
      start = FirstShown(value, caret, field);
      caretCol = width + 1 + DisplayWidth(value.substr(start, caret - start));
    }
    const std::u16string_view shown = FitColumns(value.substr(start), field);
    text += (start > 0 ? "…" : "[") + PadColumns(shown, field) +
            (start + shown.size() < value.size() ? "…" : "]") + (focused ? kReset : "");
    width += field + 2;
  } else {
    text += std::string(focused ? kInverse : "") + (*CheckField(state_, id) ? "[x]" : "[ ]") +
            (focused ? kReset : "") + " " + Out(caption);
    width += 4 + DisplayWidth(caption);
  }
  row.text += IsEnabled(id, state_, mode_) ? text : kDim + text + kReset;
  row.width = width;
}

TerminalUi::Row TerminalUi::ButtonsRow() const {
  const bool okFocused = focus_ == kButtonOk;
  const bool cancelFocused = focus_ == kButtonCancel;
  const std::u16string ok = WithoutAmpersand(kButton1Caption);
  const std::u16string cancel = WithoutAmpersand(kButton2Caption);
  Row row;
  row.stop = kButtonOk;
  row.text = std::string(okFocused || cancelFocused ? "▶ " : "  ") + (okFocused ? kInverse : "") +
             "[ " + Out(ok) + " ]" + (okFocused ? kReset : "") + "  " +
             (cancelFocused ? kInverse : "") + "[ " + Out(cancel) + " ]" +
             (cancelFocused ? kReset : "");
  row.width = 2 + 4 + DisplayWidth(ok) + 2 + 4 + DisplayWidth(cancel);
  return row;
}

// One row per control in the keyboard order, the group's heading above its
// first box, and the buttons last.
std::vector<TerminalUi::Row> TerminalUi::ContentRows(int& focusRow, int& caretCol) const {
  std::vector<Row> rows;
  for (int stop = 0; stop < kControlCount; ++stop) {
    const ControlId id = StopControl(stop);
    const bool focused = stop == focus_;
    if (id == ControlId::CheckBox5) {
      const std::string dim = RangePicksEnabled(mode_) ? "" : kDim;
      rows.push_back(Row{"  " + dim + Out(kGroupBox1Caption) + (dim.empty() ? "" : kReset),
                         2 + DisplayWidth(kGroupBox1Caption)});
    }
    // The further options follow the base ones under a heading of their own.
    if (IsMoreOption(id) && (stop == 0 || !IsMoreOption(StopControl(stop - 1)))) {
      rows.push_back(Row{"  " + Out(kMoreOptionsCaption), 2 + DisplayWidth(kMoreOptionsCaption)});
    }
    // A tier's layers stand on its kind's row, as in a table.
    if (!rows.empty() && StandsBesideThePrevious(id)) {
      AppendBeside(rows.back(), id, focused, caretCol);
      if (focused) focusRow = static_cast<int>(rows.size()) - 1;
      continue;
    }
    Row row;
    switch (Info(id).kind) {
      case ControlKind::List: row = ListRow(id, focused); break;
      case ControlKind::Edit: row = EditRow(id, focused, caretCol); break;
      case ControlKind::Radio: row = RadioRow(id, focused); break;
      case ControlKind::Check: row = CheckRow(id, focused); break;
    }
    row.stop = stop;
    if (!IsEnabled(id, state_, mode_)) row.text = kDim + row.text + kReset;
    if (focused) focusRow = static_cast<int>(rows.size());
    rows.push_back(row);
  }
  if (focus_ >= kControlCount) focusRow = static_cast<int>(rows.size());
  rows.push_back(ButtonsRow());
  return rows;
}

// Keeps the focused row, and the group's heading above its first box, in view.
void TerminalUi::ScrollTo(const std::vector<Row>& rows, int focusRow, int bodyHeight) {
  int wanted = focusRow;
  const Row* above = wanted > 0 ? &rows[static_cast<size_t>(wanted - 1)] : nullptr;
  if (above != nullptr && above->stop < 0 && above->width > 0) --wanted;
  if (wanted < scroll_) scroll_ = wanted;
  if (focusRow >= scroll_ + bodyHeight) scroll_ = focusRow - bodyHeight + 1;
  scroll_ = std::clamp(scroll_, 0, std::max(0, static_cast<int>(rows.size()) - bodyHeight));
}

// The help line, the message, the status and the key hints.
void TerminalUi::AppendFooter(std::vector<std::string>& out, int width) const {
  out.push_back(HelpLine(width));
  if (message_) {
    const std::u16string icon = message_->kind == MessageKind::Question ? u"？ " : u"";
    // The message's own line breaks become gaps: the footer has one line for it.
    std::u16string text = message_->text;
    std::replace(text.begin(), text.end(), u'\n', u'　');
    out.push_back(std::string(kBold) + kInverse + " " + Out(icon + text) + "  [" + Out(u"ＯＫ") +
                  "] " + kReset);
  } else {
    std::u16string line = pointsLine_;
    std::replace(line.begin(), line.end(), u'\n', u'　');
    out.push_back(line.empty() ? std::string() : "  " + Out(line));
  }
  const int statusWidth = DisplayWidth(status_);
  out.push_back(std::string(static_cast<size_t>(std::max(0, (width - statusWidth) / 2)), ' ') +
                Out(status_));
  out.push_back(std::string("  ") +
                (FocusOnEdit() ? Out(u"Tab/↑↓:移動  Enter/Alt+Y:ＯＫ  Esc/Alt+N:キャンセル")
                               : Out(u"Tab/↑↓:移動  Enter/y:ＯＫ  Esc/n:キャンセル")));
}

TerminalUi::Screen TerminalUi::Render(int width, int height) {
  width = std::max(width, 20);
  height = std::max(height, 10);
  int focusRow = 0;
  int caretCol = -1;
  std::vector<Row> rows = ContentRows(focusRow, caretCol);

  // The notice stands beside the controls when there is room, else below them.
  int leftColumns = 0;
  for (const Row& r : rows) leftColumns = std::max(leftColumns, r.width);
  const bool noticeBeside = width >= leftColumns + 2 + kNoticeColumns;
  const std::vector<std::u16string> notice = NoticeLinesFor(mode_.directionArg);
  if (!noticeBeside) {
    rows.push_back(Row{});
    for (const std::u16string& line : notice) {
      rows.push_back(Row{"  " + Out(line), 2 + DisplayWidth(line), -1});
    }
  }
  const int bodyHeight = height - 7;
  ScrollTo(rows, focusRow, bodyHeight);

  Screen screen;
  auto& out = screen.lines;
  out.push_back(std::string(kInverse) + " " + PadColumns(caption_, width - 1) + kReset);
  out.push_back(scroll_ > 0 ? "  ↑" : "");
  for (int i = 0; i < bodyHeight; ++i) {
    const size_t r = static_cast<size_t>(scroll_ + i);
    std::string line = r < rows.size() ? rows[r].text : std::string();
    const int used = r < rows.size() ? rows[r].width : 0;
    if (noticeBeside && static_cast<size_t>(i) < notice.size()) {
      line += std::string(static_cast<size_t>(std::max(0, leftColumns + 1 - used)), ' ') + "│" +
              Out(notice[static_cast<size_t>(i)]);
    }
    out.push_back(line);
  }
  out.push_back(scroll_ + bodyHeight < static_cast<int>(rows.size()) ? "  ↓" : "");
  AppendFooter(out, width);
  for (std::string& line : out) line = ClipLine(line, width);

  if (!message_ && caretCol >= 0) {
    screen.cursorRow = 2 + (focusRow - scroll_);
    screen.cursorCol = caretCol;
  }
  return screen;
}
