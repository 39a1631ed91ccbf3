#include "TerminalUi.h"

#include <algorithm>
#include <cstdlib>

#include "MyFunc.h"

namespace {

constexpr int kButtonOk = kControlCount;
constexpr int kButtonCancel = kControlCount + 1;
constexpr int kStopCount = kControlCount + 2;

constexpr int kLabelColumns = 24;  // widest label: 計測点と寸法補助線の距離
constexpr int kEditFieldColumns = 16;
constexpr int kListFieldColumns = 22;
constexpr int kNoticeColumns = 25;

const char* const kBold = "\x1b[1m";
const char* const kInverse = "\x1b[7m";
const char* const kReset = "\x1b[0m";

// ---- Code points ------------------------------------------------------------

// The code point at i and its length in code units.
char32_t CodePointAt(std::u16string_view s, size_t i, size_t& units) {
  if (MyFunc::PairAt(s, i)) {
    units = 2;
    return MyFunc::CombineSurrogates(s[i], s[i + 1]);
  }
  units = 1;
  return s[i];
}

int CodePointWidth(char32_t c) {
  if (c < 0x20 || c == 0x7F) return 1;  // shown as "?"
  if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
      (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
      (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
      (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD)) {
    return 2;
  }
  return 1;
}

std::u16string ToU16(char32_t c) {
  if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
  return {MyFunc::HighSurrogateOf(c), MyFunc::LowSurrogateOf(c)};
}

// Text as terminal output: control characters become "?" so they cannot move the cursor.
std::string Out(std::u16string_view s) {
  std::u16string safe(s);
  for (char16_t& c : safe) {
    if (c < 0x20 || c == 0x7F) c = u'?';
  }
  return MyFunc::Utf16ToUtf8(safe);
}

// The longest front part of s that fits in columns.
std::u16string_view FitColumns(std::u16string_view s, int columns) {
  size_t i = 0;
  int used = 0;
  while (i < s.size()) {
    size_t units = 0;
    const int w = CodePointWidth(CodePointAt(s, i, units));
    if (used + w > columns) break;
    used += w;
    i += units;
  }
  return s.substr(0, i);
}

std::u16string U16Of(const std::string& utf8) { return MyFunc::Utf8ToUtf16(utf8); }

// s in exactly columns: cut with "…" when too wide, else padded with spaces.
std::string Pad(std::u16string_view s, int columns) {
  if (columns <= 0) return {};
  if (DisplayWidth(s) > columns) {
    const std::u16string_view head = FitColumns(s, columns - 1);
    return Out(head) + "…" +
           std::string(static_cast<size_t>(columns - 1 - DisplayWidth(head)), ' ');
  }
  return Out(s) + std::string(static_cast<size_t>(columns - DisplayWidth(s)), ' ');
}

// A rendered line cut to columns; SGR sequences pass through and take no room.
std::string ClipLine(const std::string& line, int columns) {
  std::string out;
  int used = 0;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '\x1b') {
      const size_t end = line.find('m', i);
      const size_t stop = end == std::string::npos ? line.size() : end + 1;
      out.append(line, i, stop - i);
      i = stop;
      continue;
    }
    size_t len = 1;
    const auto lead = static_cast<unsigned char>(line[i]);
    if (lead >= 0xF0)
      len = 4;
    else if (lead >= 0xE0)
      len = 3;
    else if (lead >= 0xC0)
      len = 2;
    len = std::min(len, line.size() - i);
    const int w = DisplayWidth(MyFunc::Utf8ToUtf16(std::string_view(line).substr(i, len)));
    if (used + w > columns) {
      out += kReset;
      break;
    }
    out.append(line, i, len);
    used += w;
    i += len;
  }
  return out;
}

// "ＯＫ (&Y)" as shown: the access key is not marked on a terminal.
std::u16string WithoutAmpersand(std::u16string_view caption) {
  std::u16string out;
  for (char16_t c : caption) {
    if (c != u'&') out += c;
  }
  return out;
}

// ---- Layout -----------------------------------------------------------------

ControlId StopControl(int stop) { return kTabOrder[stop]; }

bool IsGroupMember(ControlId id) {
  return id == ControlId::CheckBox5 || id == ControlId::CheckBox6 || id == ControlId::CheckBox7 ||
         id == ControlId::CheckBox8 || id == ControlId::CheckBox9;
}

struct Row {
  std::string text;
  int width = 0;  // columns of text, attributes not counted
  int stop = -1;  // the stop this row shows (the OK row also stands for Cancel)
};

}  // namespace

// ---- Keys ---------------------------------------------------------------------

size_t DecodeKey(std::string_view b, bool complete, Key& key) {
  key = Key{};
  if (b.empty()) return 0;
  const auto u = [&](size_t i) { return static_cast<unsigned char>(b[i]); };
  const unsigned char c = u(0);
  if (c == 0x1B) {
    if (b.size() == 1) {
      if (!complete) return 0;
      key.code = KeyCode::Escape;
      return 1;
    }
    const unsigned char c1 = u(1);
    if (c1 == '[' || c1 == 'O') {
      // CSI: parameters, then one final byte; SS3: one final byte.
      size_t i = 2;
      std::string params;
      if (c1 == '[') {
        while (i < b.size() && ((u(i) >= '0' && u(i) <= '9') || u(i) == ';')) params += b[i++];
      }
      if (i >= b.size()) {
        if (!complete) return 0;
        key.code = KeyCode::Unknown;
        return b.size();
      }
      const unsigned char fin = u(i);
      const int first = params.empty() ? 0 : std::atoi(params.c_str());
      switch (fin) {
        case 'A': key.code = KeyCode::Up; break;
        case 'B': key.code = KeyCode::Down; break;
        case 'C': key.code = KeyCode::Right; break;
        case 'D': key.code = KeyCode::Left; break;
        case 'H': key.code = KeyCode::Home; break;
        case 'F': key.code = KeyCode::End; break;
        case 'Z': key.code = KeyCode::BackTab; break;
        case '~':
          if (first == 1 || first == 7)
            key.code = KeyCode::Home;
          else if (first == 4 || first == 8)
            key.code = KeyCode::End;
          else if (first == 3)
            key.code = KeyCode::Delete;
          else
            key.code = KeyCode::Unknown;
          break;
        default: key.code = KeyCode::Unknown; break;
      }
      return i + 1;
    }
    if (c1 == 0x1B) {
      key.code = KeyCode::Escape;
      return 1;
    }
    if (c1 >= 0x20 && c1 < 0x7F) {
      key.code = KeyCode::AltChar;
      key.ch = c1;
      return 2;
    }
    key.code = KeyCode::Escape;
    return 1;
  }
  if (c == '\r' || c == '\n') {
    key.code = KeyCode::Enter;
    return 1;
  }
  if (c == '\t') {
    key.code = KeyCode::Tab;
    return 1;
  }
  if (c == 0x7F || c == 0x08) {
    key.code = KeyCode::Backspace;
    return 1;
  }
  if (c == 0x03) {
    key.code = KeyCode::CtrlC;
    return 1;
  }
  if (c == 0x0C) {
    key.code = KeyCode::CtrlL;
    return 1;
  }
  if (c < 0x20) {
    key.code = KeyCode::Unknown;
    return 1;
  }
  if (c < 0x80) {
    key.code = KeyCode::Char;
    key.ch = c;
    return 1;
  }
  // UTF-8 lead byte: how many bytes the character takes.
  size_t need = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (c >= 0xF5) need = 0;
  if (need == 0) {
    key.code = KeyCode::Char;
    key.ch = 0xFFFD;
    return 1;
  }
  for (size_t i = 1; i < need; ++i) {
    if (i >= b.size()) {
      if (!complete) return 0;
      key.code = KeyCode::Char;
      key.ch = 0xFFFD;
      return b.size();
    }
    if ((u(i) & 0xC0) != 0x80) {
      key.code = KeyCode::Char;
      key.ch = 0xFFFD;
      return i;
    }
  }
  const std::u16string decoded = MyFunc::Utf8ToUtf16(b.substr(0, need));
  size_t units = 0;
  key.code = KeyCode::Char;
  key.ch = decoded.empty() ? 0xFFFD : CodePointAt(decoded, 0, units);
  return need;
}

int DisplayWidth(std::u16string_view text) {
  int w = 0;
  for (size_t i = 0; i < text.size();) {
    size_t units = 0;
    w += CodePointWidth(CodePointAt(text, i, units));
    i += units;
  }
  return w;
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
  for (int i = 0; i < kControlCount; ++i) {
    if (kTabOrder[i] == id) SetFocusStop(i);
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

void TerminalUi::MoveFocus(int delta) { SetFocusStop((focus_ + delta + kStopCount) % kStopCount); }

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
  if (focus_ >= kControlCount) {
    if ((isChar && key.ch == U' ')) return focus_ == kButtonOk ? UiAction::Ok : UiAction::Cancel;
    if (key.code == KeyCode::Left || key.code == KeyCode::Right) {
      SetFocusStop(focus_ == kButtonOk ? kButtonCancel : kButtonOk);
      return UiAction::None;
    }
  }
  // Outside an edit, the buttons' access keys work without Alt.
  if (!FocusOnEdit() && isChar) {
    if (key.ch == U'y' || key.ch == U'Y') return UiAction::Ok;
    if (key.ch == U'n' || key.ch == U'N') return UiAction::Cancel;
  }
  if (focus_ >= kControlCount) {
    bell_ = true;
    return UiAction::None;
  }
  const ControlId id = StopControl(focus_);
  const ControlInfo& info = Info(id);
  switch (info.kind) {
    case ControlKind::List:
    case ControlKind::Radio: {
      int32_t& index = *IndexField(state_, id);
      const int32_t last = info.itemCount - 1;
      int32_t next = index;
      if (key.code == KeyCode::Right || (isChar && key.ch == U' ')) {
        next = index < 0 ? 0 : std::min(index + 1, last);
      } else if (key.code == KeyCode::Left) {
        next = index < 0 ? 0 : std::max(index - 1, 0);
      } else if (key.code == KeyCode::Home) {
        next = 0;
      } else if (key.code == KeyCode::End) {
        next = last;
      } else {
        bell_ = true;
        return UiAction::None;
      }
      if (next == index) bell_ = true;
      index = next;
      return UiAction::None;
    }
    case ControlKind::Check:
      if (isChar && key.ch == U' ') {
        bool& mark = *CheckField(state_, id);
        mark = !mark;
      } else {
        bell_ = true;
      }
      return UiAction::None;
    case ControlKind::Edit: break;
  }

  std::u16string& text = *TextField(state_, id);
  cursor_ = std::min(cursor_, text.size());
  switch (key.code) {
    case KeyCode::Left:
      if (cursor_ == 0) {
        bell_ = true;
        break;
      }
      cursor_ -= cursor_ >= 2 && MyFunc::PairAt(text, cursor_ - 2) ? 2 : 1;
      break;
    case KeyCode::Right:
      if (cursor_ >= text.size()) {
        bell_ = true;
        break;
      }
      {
        size_t units = 0;
        CodePointAt(text, cursor_, units);
        cursor_ += units;
      }
      break;
    case KeyCode::Home: cursor_ = 0; break;
    case KeyCode::End: cursor_ = text.size(); break;
    case KeyCode::Backspace: {
      if (cursor_ == 0) {
        bell_ = true;
        break;
      }
      const size_t start = cursor_ - (cursor_ >= 2 && MyFunc::PairAt(text, cursor_ - 2) ? 2 : 1);
      text.erase(start, cursor_ - start);
      cursor_ = start;
      break;
    }
    case KeyCode::Delete: {
      if (cursor_ >= text.size()) {
        bell_ = true;
        break;
      }
      size_t units = 0;
      CodePointAt(text, cursor_, units);
      text.erase(cursor_, units);
      break;
    }
    case KeyCode::Char: {
      const std::u16string add = ToU16(key.ch);
      // Like the dialog's edits: a longer text (from the settings file) can be
      // shortened but never lengthened.
      if (key.ch < 0x20 || key.ch == 0x7F ||
          text.size() + add.size() > static_cast<size_t>(info.maxLength)) {
        bell_ = true;
        break;
      }
      text.insert(cursor_, add);
      cursor_ += add.size();
      break;
    }
    default: bell_ = true; break;
  }
  return UiAction::None;
}

// What the focused control takes, or what a key does now.
std::string TerminalUi::HelpLine(int width) const {
  std::string help;
  if (message_) {
    help = "  " + Out(u"何かキーを押して下さい");
  } else if (focus_ < kControlCount) {
    const ControlId id = StopControl(focus_);
    const ControlInfo& info = Info(id);
    help = "  " + Out(info.name) + ": ";
    switch (info.kind) {
      case ControlKind::List:
      case ControlKind::Radio: {
        const int32_t index = *IndexField(state_, id);
        help += index < 0 ? Out(u"未選択  ") : "";
        help += Out(u"←→で選択") + " (" + std::to_string(info.itemCount) + Out(u"項目") + ")";
        if (info.kind == ControlKind::List) {
          // The neighbouring items, as far as they fit.
          std::u16string items;
          const int32_t from = std::max(0, index - 2);
          for (int32_t i = from; i < info.itemCount; ++i) {
            const std::u16string item = ItemText(id, i);
            const std::u16string piece = (i == index ? u"<" + item + u">" : item) + u" ";
            if (DisplayWidth(U16Of(help)) + 2 + DisplayWidth(items) + DisplayWidth(piece) >
                width - 2) {
              items += u"…";
              break;
            }
            items += piece;
          }
          help += "  " + (from > 0 ? std::string("…") : std::string()) + Out(items);
        }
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
  } else {
    help = "  " + Out(u"Enter/Spaceで実行  ←→でボタンを移動");
  }
  return help;
}

// ---- Drawing ----------------------------------------------------------------------

TerminalUi::Screen TerminalUi::Render(int width, int height) {
  width = std::max(width, 20);
  height = std::max(height, 10);
  Screen screen;

  // Content rows, one per control, in the keyboard order.
  std::vector<Row> rows;
  int focusRow = 0;
  int caretCol = -1;
  for (int stop = 0; stop < kControlCount; ++stop) {
    const ControlId id = StopControl(stop);
    const ControlInfo& info = Info(id);
    const bool focused = stop == focus_;
    if (id == ControlId::CheckBox5) {
      Row heading;
      heading.text = "  " + Out(kGroupBox1Caption);
      heading.width = 2 + DisplayWidth(kGroupBox1Caption);
      rows.push_back(heading);
    }
    Row row;
    row.stop = stop;
    const std::string marker = focused ? "▶ " : "  ";
    const std::string on = focused ? kInverse : "";
    const std::string off = focused ? kReset : "";
    switch (info.kind) {
      case ControlKind::List: {
        int itemColumns = 0;
        for (int32_t i = 0; i < ItemCount(id); ++i) {
          itemColumns = std::max(itemColumns, DisplayWidth(ItemText(id, i)));
        }
        itemColumns = std::min(itemColumns, kListFieldColumns);
        row.text = marker + Pad(info.caption, kLabelColumns) + " " + on + "[" +
                   Pad(ItemText(id, *IndexField(state_, id)), itemColumns) + "▼]" + off;
        row.width = 2 + kLabelColumns + 1 + 1 + itemColumns + 2;
        break;
      }
      case ControlKind::Edit: {
        const std::u16string& text = *TextField(state_, id);
        const int field = std::min<int>(info.maxLength, kEditFieldColumns);
        // Long texts scroll so that the caret stays inside the field.
        size_t start = 0;
        if (focused) {
          const size_t caret = std::min(cursor_, text.size());
          while (start < caret &&
                 DisplayWidth(std::u16string_view(text).substr(start, caret - start)) > field - 1) {
            size_t units = 0;
            CodePointAt(text, start, units);
            start += units;
          }
          caretCol = 2 + kLabelColumns + 1 + 1 +
                     DisplayWidth(std::u16string_view(text).substr(start, caret - start));
        }
        const std::u16string_view shown =
            FitColumns(std::u16string_view(text).substr(start), field);
        const bool moreAfter = start + shown.size() < text.size();
        row.text = marker + Pad(info.caption, kLabelColumns) + " " + on + (start > 0 ? "…" : "[") +
                   Pad(shown, field) + (moreAfter ? "…" : "]") + off;
        row.width = 2 + kLabelColumns + 1 + field + 2;
        if (!info.unit.empty()) {
          row.text += " " + Out(info.unit);
          row.width += 1 + DisplayWidth(info.unit);
        }
        break;
      }
      case ControlKind::Radio: {
        row.text = marker + Pad(info.caption, kLabelColumns) + " ";
        row.width = 2 + kLabelColumns + 1;
        const int32_t index = *IndexField(state_, id);
        for (int32_t i = 0; i < info.itemCount; ++i) {
          const std::u16string item = ItemText(id, i);
          const bool sel = i == index;
          row.text += (sel ? on : std::string()) + (sel ? "(*)" : "( )") + Out(item) +
                      (sel ? off : std::string()) + " ";
          row.width += 3 + DisplayWidth(item) + 1;
        }
        break;
      }
      case ControlKind::Check: {
        const std::string indent = IsGroupMember(id) ? "  " : "";
        row.text = marker + indent + on + (*CheckField(state_, id) ? "[x]" : "[ ]") + off + " " +
                   Out(info.caption);
        row.width = 2 + static_cast<int>(indent.size()) + 4 + DisplayWidth(info.caption);
        break;
      }
    }
    if (focused) focusRow = static_cast<int>(rows.size());
    rows.push_back(row);
  }
  {
    Row buttons;
    buttons.stop = kButtonOk;
    const bool okFocused = focus_ == kButtonOk;
    const bool cancelFocused = focus_ == kButtonCancel;
    const std::u16string ok = WithoutAmpersand(kButton1Caption);
    const std::u16string cancel = WithoutAmpersand(kButton2Caption);
    buttons.text = std::string(okFocused || cancelFocused ? "▶ " : "  ") +
                   (okFocused ? kInverse : "") + "[ " + Out(ok) + " ]" + (okFocused ? kReset : "") +
                   "  " + (cancelFocused ? kInverse : "") + "[ " + Out(cancel) + " ]" +
                   (cancelFocused ? kReset : "");
    buttons.width = 2 + 4 + DisplayWidth(ok) + 2 + 4 + DisplayWidth(cancel);
    if (okFocused || cancelFocused) focusRow = static_cast<int>(rows.size());
    rows.push_back(buttons);
  }

  int leftColumns = 0;
  for (const Row& r : rows) leftColumns = std::max(leftColumns, r.width);
  const bool noticeBeside = width >= leftColumns + 2 + kNoticeColumns;
  if (!noticeBeside) {
    rows.push_back(Row{});
    for (std::u16string_view line : kNoticeLines) {
      rows.push_back(Row{"  " + Out(line), 2 + DisplayWidth(line), -1});
    }
  }

  // Keep the focused row, and the group's heading above its first box, in view.
  const int bodyHeight = height - 7;
  int wanted = focusRow;
  if (wanted > 0 && rows[static_cast<size_t>(wanted - 1)].stop < 0 &&
      rows[static_cast<size_t>(wanted - 1)].width > 0) {
    --wanted;
  }
  if (wanted < scroll_) scroll_ = wanted;
  if (focusRow >= scroll_ + bodyHeight) scroll_ = focusRow - bodyHeight + 1;
  scroll_ = std::clamp(scroll_, 0, std::max(0, static_cast<int>(rows.size()) - bodyHeight));

  auto& out = screen.lines;
  out.push_back(std::string(kInverse) + " " + Pad(kAppCaption, width - 1) + kReset);
  out.push_back(scroll_ > 0 ? "  ↑" : "");
  for (int i = 0; i < bodyHeight; ++i) {
    const int r = scroll_ + i;
    std::string line;
    int used = 0;
    if (r < static_cast<int>(rows.size())) {
      line = rows[static_cast<size_t>(r)].text;
      used = rows[static_cast<size_t>(r)].width;
    }
    if (noticeBeside && i < 16) {
      line += std::string(static_cast<size_t>(std::max(0, leftColumns + 1 - used)), ' ') + "│" +
              Out(kNoticeLines[i]);
    }
    out.push_back(line);
  }
  out.push_back(scroll_ + bodyHeight < static_cast<int>(rows.size()) ? "  ↓" : "");

  out.push_back(HelpLine(width));

  if (message_) {
    const std::u16string icon = message_->kind == MessageKind::Question ? u"？ " : u"";
    out.push_back(std::string(kBold) + kInverse + " " + Out(icon + message_->text) + "  [" +
                  Out(u"ＯＫ") + "] " + kReset);
  } else {
    out.push_back("");
  }

  const int statusWidth = DisplayWidth(status_);
  out.push_back(std::string(static_cast<size_t>(std::max(0, (width - statusWidth) / 2)), ' ') +
                Out(status_));

  out.push_back(std::string("  ") +
                (FocusOnEdit() ? Out(u"Tab/↑↓:移動  Enter/Alt+Y:ＯＫ  Esc/Alt+N:キャンセル")
                               : Out(u"Tab/↑↓:移動  Enter/y:ＯＫ  Esc/n:キャンセル")));

  for (std::string& line : out) line = ClipLine(line, width);

  if (!message_ && caretCol >= 0) {
    screen.cursorRow = 2 + (focusRow - scroll_);
    screen.cursorCol = caretCol;
  }
  return screen;
}
