// The real settings window, driven without a person: posted key strokes and
// window queries, one scripted step at a time.
#include <windows.h>
// The headers below need windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <imm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DatFile.h"
#include "IniFile.h"
#include "PreviewWindow.h"
#include "SettingsFile.h"
#include "TerminalScript.h"
#include "TestSupport.h"
#include "Unit1.h"
#include "Win32Dialog.h"

using namespace win32dialog;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::U8;
using testsupport::WriteBytes;

namespace {

std::u16string WindowText(HWND hwnd) {
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return std::u16string(text.begin(), text.end());
}

// This thread's top-level dialog windows captioned with the application title
// (for any direction): the settings dialog (it has the status line) and
// message boxes (they do not).
HWND FindOwnWindow(bool settingsDialog) {
  struct Search {
    bool settings;
    HWND found;
  } search{settingsDialog, nullptr};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        wchar_t cls[16] = {};
        ::GetClassNameW(hwnd, cls, 16);
        if (std::wstring(cls) != L"#32770" || WindowText(hwnd).rfind(u"kz47－", 0) != 0) {
          return TRUE;
        }
        if ((::GetDlgItem(hwnd, kStatusId) != nullptr) != s->settings) return TRUE;
        s->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND SettingsWindow() { return FindOwnWindow(true); }
HWND MessageWindow() { return FindOwnWindow(false); }

// Key strokes as the keyboard would deliver them to the focused control.
void PostKey(UINT vk) {
  const HWND focus = ::GetFocus();
  ::PostMessageW(focus, WM_KEYDOWN, vk, 1);
  ::PostMessageW(focus, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}

// Alt with a letter: the access key of a button caption.
void PostAltKey(wchar_t letter) {
  ::PostMessageW(::GetFocus(), WM_SYSCHAR, letter, static_cast<LPARAM>(0x20000001u));
}

// Runs steps from a thread timer. A timer fires only when the thread's queue
// holds nothing else, so each step sees the effects of the input that the
// step before it posted. A step returning false is tried again on the next
// tick (a wait on a condition). A script stuck for too long fails the test
// and closes the windows, so that a broken dialog cannot hang the runner.
class Script {
 public:
  using Step = std::function<bool()>;

  explicit Script(std::vector<Step> steps) : steps_(std::move(steps)) {
    current_ = this;
    timer_ = ::SetTimer(nullptr, 0, 1, &Script::Tick);
  }
  ~Script() {
    ::KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  bool Done() const { return next_ == steps_.size(); }

 private:
  static constexpr int kMaxTicks = 3000;

  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    Script* self = current_;
    if (!self || self->busy_) return;
    if (++self->ticks_ > kMaxTicks) {
      if (self->ticks_ == kMaxTicks + 1) ADD_FAILURE() << "script stuck at step " << self->next_;
      if (const HWND box = MessageWindow()) ::PostMessageW(box, WM_COMMAND, IDOK, 0);
      if (const HWND dialog = SettingsWindow()) ::PostMessageW(dialog, WM_CLOSE, 0, 0);
      return;
    }
    if (self->Done()) return;
    self->busy_ = true;
    if (self->steps_[self->next_]()) ++self->next_;
    self->busy_ = false;
  }

  static inline Script* current_ = nullptr;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int ticks_ = 0;
  bool busy_ = false;
  UINT_PTR timer_ = 0;
};

// Records the dialog's events; OK, Cancel and the close box end the run
// unless a test gives them something else to do.
class Recorder : public DialogEvents {
 public:
  explicit Recorder(Dialog& dialog) : dialog_(dialog) {}

  void FormShow() override {
    events.push_back("FormShow");
    if (onShow) onShow();
  }
  void Button1Click() override {
    events.push_back("Button1Click");
    if (onOk) {
      onOk();
    } else {
      dialog_.EndRun();
    }
  }
  void Button2Click() override {
    events.push_back("Button2Click");
    dialog_.EndRun();
  }
  void Close() override {
    events.push_back("Close");
    dialog_.EndRun();
  }
  // Says which of two boxes are ticked, so that a test sees the line follow.
  std::u16string PointsLine(const ControlState& s) override {
    ++pointsLines;
    return std::u16string(u"計測点 ") + (s.CheckBox5 ? u"5" : u"-") + (s.CheckBox10 ? u"10" : u"-");
  }

  std::optional<WindowPlace> PreviewPlace() const override { return previewPlace; }

  // The presets as the run keeps them.
  std::vector<std::u16string> PresetNames() const override { return ::PresetNames(presets); }
  std::u16string ChosenPreset() const override { return chosenPreset; }
  std::optional<ControlState> LoadPreset(const ControlState& s, std::u16string_view name) override {
    const std::optional<Preset> preset = FindPreset(presets, name);
    if (!preset) return std::nullopt;
    ControlState loaded = s;
    CopyPresetControls(preset->values, loaded);
    return loaded;
  }
  bool SavePreset(const ControlState& s, std::u16string_view name) override {
    if (!IsPresetName(name)) return false;
    StorePreset(presets, name, s);
    return true;
  }
  bool DeletePreset(std::u16string_view name) override { return RemovePreset(presets, name); }

  std::vector<std::string> events;
  std::vector<Preset> presets;
  std::u16string chosenPreset;
  int pointsLines = 0;
  std::function<void()> onShow;
  std::function<void()> onOk;
  std::optional<WindowPlace> previewPlace;

 private:
  Dialog& dialog_;
};

RECT ClientRectOf(HWND dialog, HWND child) {
  RECT r{};
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The controls' states as the settings files' lines: readable when a check fails.
std::string Describe(const ControlState& s) {
  std::string text;
  for (const std::u16string& line : SettingsLines(0, 0, s)) text += U8(line) + "|";
  for (const std::u16string& line : IniLines(s, IniExtras{})) text += U8(line) + "|";
  return text;
}

std::vector<std::u16string> TextKinds() {
  std::vector<std::u16string> items;
  for (int i = 0; i < 11; ++i) items.push_back(u"kind " + std::u16string(1, char16_t(u'A' + i)));
  return items;
}

constexpr char kNoWindow[] = "the system made no window (no display for wine?)";

class Win32DialogTest : public ::testing::Test {
 protected:
  // Shows a fresh dialog, runs the steps once it is up with the focus in it,
  // and returns when it has closed; false when no window could be made.
  bool Show(std::vector<Script::Step> steps) {
    dialog = MakeWin32Dialog(mode);
    recorder = std::make_unique<Recorder>(*dialog);
    recorder->onShow = onShow;
    recorder->onOk = onOk;
    recorder->previewPlace = previewPlace;
    hwnd = nullptr;
    steps.insert(steps.begin(), [this] {
      hwnd = SettingsWindow();
      return hwnd != nullptr && ::GetFocus() != nullptr;
    });
    Script script(std::move(steps));
    dialog->Run(*recorder);
    if (recorder->events.empty()) return false;
    EXPECT_TRUE(script.Done());
    return true;
  }

  const std::vector<std::string>& Events() const { return recorder->events; }
  HWND Child(int id) const { return ::GetDlgItem(hwnd, id); }
  HWND Control(ControlId id) const { return Child(ControlWindowId(id)); }

  // Ends the run from a step.
  Script::Step End() {
    return [this] {
      dialog->EndRun();
      return true;
    };
  }

  DialogMode mode;
  std::unique_ptr<Dialog> dialog;
  std::unique_ptr<Recorder> recorder;
  std::function<void()> onShow;
  std::function<void()> onOk;
  std::optional<WindowPlace> previewPlace;
  HWND hwnd = nullptr;
};

TEST_F(Win32DialogTest, ControlsComeBackAsTheyWereSet) {
  ControlState changed;
  changed.ComboBox1 = 11;
  changed.ComboBox2 = 5;
  changed.ComboBox3 = 10;
  changed.ComboBox4 = 8;
  changed.ComboBox5 = 0;
  changed.Edit1 = u"1.5 ";
  changed.Edit2 = u"約";
  changed.Edit3 = u" mm";
  changed.Edit4 = u"abc";
  changed.Edit5 = u"";
  changed.Edit6 = u"-1";
  changed.Edit7 = u"1000";
  changed.Edit8 = u"179.9";
  changed.RadioGroup1 = 1;
  changed.RadioGroup2 = 1;
  changed.RadioGroup3 = 1;
  changed.Edit9 = u"0";
  changed.Edit10 = u"2.5";
  for (int n = 0; n < kControlCount; ++n) {
    if (bool* check = CheckField(changed, static_cast<ControlId>(n))) *check = true;
  }

  ControlState overLimits;
  overLimits.Edit2 = std::u16string(40, u'接');  // saved texts may be longer than typing allows
  overLimits.Edit7 = u"123456789012";

  ControlState pastTheLists;
  pastTheLists.ComboBox1 = 12;
  pastTheLists.ComboBox3 = 11;
  pastTheLists.ComboBox5 = 3;
  // A list index past its end leaves the list without a selection.
  ControlState pastTheListsRead = pastTheLists;
  pastTheListsRead.ComboBox1 = -1;
  pastTheListsRead.ComboBox3 = -1;
  pastTheListsRead.ComboBox5 = -1;

  ControlState nothingSelected;
  nothingSelected.ComboBox1 = -1;
  nothingSelected.ComboBox4 = -1;

  const struct {
    const char* name;
    ControlState set;
    ControlState read;
  } cases[] = {
      {"designed defaults", ControlState{}, ControlState{}},
      {"every control changed", changed, changed},
      {"texts beyond the input limits", overLimits, overLimits},
      {"indexes past the lists", pastTheLists, pastTheListsRead},
      {"lists without selection", nothingSelected, nothingSelected},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ControlState read;
    onShow = [&] {
      dialog->SetTextKindItems(TextKinds());
      dialog->SetControls(c.set);
    };
    if (!Show({[&] {
                 read = dialog->GetControls();
                 return true;
               },
               End()})) {
      GTEST_SKIP() << kNoWindow;
    }
    EXPECT_EQ(Describe(read), Describe(c.read));
    // Once the window has gone, the controls read as they were last.
    EXPECT_EQ(Describe(dialog->GetControls()), Describe(c.read));
  }
}

TEST_F(Win32DialogTest, ListsOfferTheirItems) {
  onShow = [&] { dialog->SetTextKindItems(TextKinds()); };
  const bool shown =
      Show({[&] {
              for (const ControlId id :
                   {ControlId::ComboBox1, ControlId::ComboBox2, ControlId::ComboBox3,
                    ControlId::ComboBox4, ControlId::ComboBox5}) {
                SCOPED_TRACE(U8(Info(id).name));
                const HWND combo = Control(id);
                std::vector<std::u16string> items;
                const LRESULT n = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
                for (LRESULT i = 0; i < n; ++i) {
                  std::wstring text(
                      static_cast<size_t>(::SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
                  text.resize(static_cast<size_t>(::SendMessageW(
                      combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
                  items.emplace_back(text.begin(), text.end());
                }
                std::vector<std::u16string> expected(Info(id).items.begin(), Info(id).items.end());
                if (id == ControlId::ComboBox3) expected = TextKinds();
                EXPECT_EQ(items, expected);
                EXPECT_EQ(::GetWindowLongW(combo, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
              }
              return true;
            },
            End()});
  if (!shown) GTEST_SKIP() << kNoWindow;
}

// ---- The layout, as a person needs it ----------------------------------------
// Checked on the window as the system made it, at whatever dpi the system has:
// every piece inside the dialog, none over another, every text readable whole.

// One child window of the dialog, in the dialog's client coordinates.
struct Piece {
  HWND hwnd;
  int id;
  std::wstring windowClass;
  LONG style;
  std::u16string text;
  RECT rect;
};

std::vector<Piece> PiecesOf(HWND dialog) {
  std::vector<Piece> pieces;
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    wchar_t windowClass[32] = {};
    ::GetClassNameW(child, windowClass, 32);
    pieces.push_back({child, ::GetDlgCtrlID(child), windowClass,
                      static_cast<LONG>(::GetWindowLongW(child, GWL_STYLE)), WindowText(child),
                      ClientRectOf(dialog, child)});
  }
  return pieces;
}

bool IsClass(const Piece& p, const wchar_t* windowClass) {
  return ::lstrcmpiW(p.windowClass.c_str(), windowClass) == 0;
}
int ButtonType(const Piece& p) { return IsClass(p, L"Button") ? p.style & BS_TYPEMASK : -1; }
bool IsFrame(const Piece& p) { return ButtonType(p) == BS_GROUPBOX; }
bool IsMarkButton(const Piece& p) {
  const int type = ButtonType(p);
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
         type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsPushButton(const Piece& p) {
  return ButtonType(p) == BS_PUSHBUTTON || ButtonType(p) == BS_DEFPUSHBUTTON;
}

// What a failed check names: the control, or the label by its text.
std::string NameOf(const Piece& p) {
  switch (p.id) {
    case kOkId: return "Button1";
    case kCancelId: return "Button2";
    case kMemoId: return "Memo1";
    case kStatusId: return "LabelM";
    case kGroupBox1Id: return "GroupBox1";
    case kPreviewId: return "preview button";
    case kMoreOptionsId: return "frame of the further options";
    case kPresetListId: return "preset list";
    case kPresetSaveId: return "preset save button";
    case kPresetDeleteId: return "preset delete button";
    default: break;
  }
  for (int n = 0; n < kControlCount; ++n) {
    const auto id = static_cast<ControlId>(n);
    const int item = p.id - ControlWindowId(id);
    if (item == 0) return U8(Info(id).name);
    if (item > 0 && item <= Info(id).itemCount) {
      return U8(Info(id).name) + " item " + std::to_string(item - 1);
    }
  }
  return "label 「" + U8(p.text) + "」";
}

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
  RECT common{};
  return ::IntersectRect(&common, &a, &b) != FALSE;
}

// The size of text on one line in the control's own font, as DrawText lays it out.
SIZE TextSize(HWND control, std::u16string_view text, UINT format) {
  const HDC dc = ::GetDC(control);
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
  const HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
  const std::wstring w(text.begin(), text.end());
  RECT r{};
  ::DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r, DT_CALCRECT | DT_SINGLELINE | format);
  if (old) ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// A frame's inside: below its caption and within its lines.
RECT InsideOf(const Piece& frame) {
  RECT inside = frame.rect;
  inside.top += TextSize(frame.hwnd, frame.text, 0).cy;
  ::InflateRect(&inside, -1, 0);
  inside.bottom -= 1;
  return inside;
}

void ExpectInsideAndApart(HWND dialog) {
  RECT client{};
  ::GetClientRect(dialog, &client);
  const std::vector<Piece> pieces = PiecesOf(dialog);
  EXPECT_GT(pieces.size(), size_t(kControlCount));
  for (const Piece& p : pieces) {
    EXPECT_TRUE(Contains(client, p.rect)) << NameOf(p) << " at " << Describe(p.rect)
                                          << " beyond the client area " << Describe(client);
  }
  // Two pieces share room only as a frame and what it holds, which stands
  // wholly below the frame's caption and within its lines.
  for (size_t i = 0; i < pieces.size(); ++i) {
    for (size_t j = i + 1; j < pieces.size(); ++j) {
      const Piece& a = pieces[i];
      const Piece& b = pieces[j];
      if (!Overlap(a.rect, b.rect)) continue;
      const bool aHolds = IsFrame(a) && Contains(InsideOf(a), b.rect);
      const bool held = aHolds || (IsFrame(b) && Contains(InsideOf(b), a.rect));
      EXPECT_TRUE(held) << NameOf(a) << " at " << Describe(a.rect) << " and " << NameOf(b) << " at "
                        << Describe(b.rect) << " overlap";
      // What a frame holds lies above it, or the frame hides it.
      const Piece& inner = aHolds ? b : a;
      const POINT centre{(inner.rect.left + inner.rect.right) / 2,
                         (inner.rect.top + inner.rect.bottom) / 2};
      if (held) {
        EXPECT_EQ(::ChildWindowFromPointEx(dialog, centre, CWP_SKIPINVISIBLE), inner.hwnd)
            << NameOf(inner) << " lies beneath its frame";
      }
    }
  }
}

std::vector<std::u16string> ListItems(HWND combo) {
  std::vector<std::u16string> items;
  const LRESULT n = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    std::wstring item(static_cast<size_t>(::SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    item.resize(static_cast<size_t>(
        ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
    items.emplace_back(item.begin(), item.end());
  }
  return items;
}

// The texts a piece shows on one line each, and the room it gives them.
struct Room {
  std::vector<std::u16string> texts;
  UINT format;  // DrawText's, as the piece draws them
  LONG width;
  LONG height;
};

// None for edits: they scroll what is typed into them.
std::optional<Room> RoomOf(const Piece& p) {
  RECT client{};
  ::GetClientRect(p.hwnd, &client);
  const LONG edge = ::GetSystemMetrics(SM_CXEDGE);
  Room room{{p.text}, 0, Width(client), Height(client)};
  if (IsClass(p, L"Static")) {
    if (p.style & SS_NOPREFIX) room.format = DT_NOPREFIX;
    // A label of two lines (the points line) is read line by line.
    room.texts.clear();
    for (size_t at = 0;;) {
      const size_t end = std::min(p.text.find(u'\n', at), p.text.size());
      room.texts.push_back(p.text.substr(at, end - at));
      if (end == p.text.size()) break;
      at = end + 1;
    }
  } else if (IsMarkButton(p)) {
    room.width -= ::GetSystemMetrics(SM_CXMENUCHECK) + 4;  // the mark and the gap after it
  } else if (IsPushButton(p)) {
    room.width -= 4 * edge;  // the raised edge and the focus rectangle on each side
  } else if (IsFrame(p)) {
    room.width -= 2 * TextSize(p.hwnd, u"0", 0).cx;  // the caption stands a character in
  } else if (IsClass(p, L"ComboBox")) {
    // The closed list shows the chosen item beside its drop-down button.
    room = {ListItems(p.hwnd), DT_NOPREFIX,
            Width(p.rect) - ::GetSystemMetrics(SM_CXVSCROLL) - 4 * edge, Height(p.rect)};
  } else if (p.id == kMemoId) {
    // The notice is read line by line without scrolling sideways; it scrolls
    // down.
    RECT text{};
    ::SendMessageW(p.hwnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    room = {{}, DT_NOPREFIX | DT_EXPANDTABS, Width(text), Height(text)};
    for (size_t at = 0;;) {
      const size_t end = std::min(p.text.find(u"\r\n", at), p.text.size());
      room.texts.push_back(p.text.substr(at, end - at));
      if (end == p.text.size()) break;
      at = end + 2;
    }
  } else {
    return std::nullopt;
  }
  return room;
}

// Each text measured in its piece's font against the room the piece gives it.
void ExpectTextsFit(HWND dialog) {
  for (const Piece& p : PiecesOf(dialog)) {
    const std::optional<Room> room = RoomOf(p);
    if (!room) continue;
    SCOPED_TRACE(NameOf(p));
    for (const std::u16string& text : room->texts) {
      const SIZE size = TextSize(p.hwnd, text, room->format);
      EXPECT_LE(size.cx, room->width) << "「" << U8(text) << "」 too wide";
      if (p.id != kMemoId) {
        EXPECT_LE(size.cy, room->height) << "「" << U8(text) << "」 too high";
      }
    }
  }
}

// The label with this text nearest to a control.
const Piece* LabelOf(const std::vector<Piece>& pieces, std::u16string_view text,
                     const RECT& control) {
  const Piece* nearest = nullptr;
  LONG best = 0;
  for (const Piece& p : pieces) {
    if (!IsClass(p, L"Static") || p.text != text) continue;
    const LONG dx = (p.rect.left + p.rect.right) / 2 - (control.left + control.right) / 2;
    const LONG dy = (p.rect.top + p.rect.bottom) / 2 - (control.top + control.bottom) / 2;
    const LONG distance = std::abs(dx) + std::abs(dy);
    if (!nearest || distance < best) {
      nearest = &p;
      best = distance;
    }
  }
  return nearest;
}

bool SameRow(const RECT& a, const RECT& b) { return a.top < b.bottom && a.bottom > b.top; }
bool SameColumn(const RECT& a, const RECT& b) { return a.left < b.right && a.right > b.left; }

// An edit's or list's label ends just left of it on its row or stands just
// above it (no further off than a line of its text); an edit's unit follows
// it on its row.
void ExpectLabelsBeside(const std::vector<Piece>& pieces, ControlId id, const RECT& c) {
  const ControlInfo& info = Info(id);
  if (!info.caption.empty()) {
    const Piece* label = LabelOf(pieces, info.caption, c);
    ASSERT_NE(label, nullptr) << "no label 「" << U8(info.caption) << "」";
    const RECT l = label->rect;
    const LONG reach = TextSize(label->hwnd, info.caption, 0).cy;
    const bool left = l.right <= c.left && c.left - l.right <= reach && SameRow(l, c);
    const bool above = l.bottom <= c.top && c.top - l.bottom <= reach && SameColumn(l, c);
    EXPECT_TRUE(left || above) << "label at " << Describe(l) << ", control at " << Describe(c);
  }
  if (!info.unit.empty()) {
    const Piece* unit = LabelOf(pieces, info.unit, c);
    ASSERT_NE(unit, nullptr) << "no unit 「" << U8(info.unit) << "」";
    const RECT u = unit->rect;
    const LONG reach = TextSize(unit->hwnd, info.unit, 0).cy;
    EXPECT_TRUE(u.left >= c.right && u.left - c.right <= reach && SameRow(u, c))
        << "unit at " << Describe(u) << ", control at " << Describe(c);
  }
}

// Where the pieces stand relative to each other: in the frame of their group,
// their labels beside them, the further options in a column of their own, the
// status line between the other options and the buttons.
void ExpectPlacesAgree(HWND dialog) {
  const std::vector<Piece> pieces = PiecesOf(dialog);
  const auto piece = [&](int id) {
    const auto at =
        std::find_if(pieces.begin(), pieces.end(), [id](const Piece& p) { return p.id == id; });
    if (at != pieces.end()) return *at;
    ADD_FAILURE() << "no window with id " << id;
    return Piece{};
  };
  const auto expectIn = [&](const Piece& p, const Piece& frame) {
    EXPECT_TRUE(Contains(InsideOf(frame), p.rect))
        << NameOf(p) << " at " << Describe(p.rect) << " outside " << NameOf(frame) << " at "
        << Describe(frame.rect);
  };

  for (const ControlId id : TabOrder()) {
    const ControlInfo& info = Info(id);
    SCOPED_TRACE(U8(info.name));
    if (info.kind == ControlKind::Edit || info.kind == ControlKind::List) {
      ExpectLabelsBeside(pieces, id, piece(ControlWindowId(id)).rect);
    } else if (info.kind == ControlKind::Radio) {
      // The buttons in the group's frame, which is captioned with its name.
      const Piece frame = piece(ControlWindowId(id));
      EXPECT_TRUE(IsFrame(frame));
      EXPECT_EQ(frame.text, info.caption);
      for (int i = 0; i < info.itemCount; ++i) {
        const Piece item = piece(RadioItemWindowId(id, i));
        EXPECT_EQ(item.text, info.items[static_cast<size_t>(i)]);
        expectIn(item, frame);
      }
    }
  }
  for (const ControlId id : {ControlId::CheckBox5, ControlId::CheckBox6, ControlId::CheckBox7,
                             ControlId::CheckBox8, ControlId::CheckBox9}) {
    expectIn(piece(ControlWindowId(id)), piece(kGroupBox1Id));
  }

  // The further options one below the other in the keyboard order, in their
  // frame right of every other option.
  const Piece more = piece(kMoreOptionsId);
  EXPECT_TRUE(IsFrame(more));
  EXPECT_EQ(more.text, kMoreOptionsCaption);
  // A control on the row of the one before it (a tier's layers after its
  // kind) stands right of it.
  LONG below = InsideOf(more).top;
  RECT before{};
  for (const ControlId id : TabOrder()) {
    if (!IsMoreOption(id)) continue;
    const Piece option = piece(ControlWindowId(id));
    expectIn(option, more);
    const bool beside = SameRow(option.rect, before) && option.rect.left >= before.right;
    EXPECT_TRUE(option.rect.top >= below || beside) << NameOf(option);
    below = std::max(below, option.rect.bottom);
    before = option.rect;
  }
  // The preset row heads the tier table, in the frame.
  for (const int id : {kPresetListId, kPresetSaveId, kPresetDeleteId}) {
    const Piece p = piece(id);
    expectIn(p, more);
    EXPECT_LE(p.rect.bottom, piece(ControlWindowId(ControlId::ComboBox6)).rect.top) << id;
  }
  std::vector<Piece> buttons;
  std::vector<Piece> options;
  for (const Piece& p : pieces) {
    if (p.id == kOkId || p.id == kCancelId || p.id == kPreviewId) {
      buttons.push_back(p);
    } else if (p.id != kStatusId && p.id != kMoreOptionsId && !Contains(more.rect, p.rect)) {
      options.push_back(p);
    }
  }
  EXPECT_EQ(buttons.size(), 3u);
  for (const Piece& p : options) {
    EXPECT_LE(p.rect.right, more.rect.left) << NameOf(p) << " at " << Describe(p.rect);
  }

  // The status line runs centred under all of the other options, above the buttons.
  const Piece status = piece(kStatusId);
  EXPECT_EQ(status.style & SS_TYPEMASK, SS_CENTER);
  for (const Piece& p : options) {
    EXPECT_TRUE(p.rect.bottom <= status.rect.top && status.rect.left <= p.rect.left &&
                status.rect.right >= p.rect.right)
        << NameOf(p) << " at " << Describe(p.rect) << ", status line at " << Describe(status.rect);
  }
  for (const Piece& p : buttons) EXPECT_GE(p.rect.top, status.rect.bottom) << NameOf(p);
}

TEST_F(Win32DialogTest, EveryControlLiesInsideTheDialogAndApart) {
  if (!Show({[&] {
               ExpectInsideAndApart(hwnd);
               return true;
             },
             End()})) {
    GTEST_SKIP() << kNoWindow;
  }
}

TEST_F(Win32DialogTest, EveryTextFitsItsControl) {
  onShow = [&] { dialog->SetTextKindItems(TextKinds()); };
  if (!Show({[&] {
               ExpectTextsFit(hwnd);
               return true;
             },
             End()})) {
    GTEST_SKIP() << kNoWindow;
  }
}

TEST_F(Win32DialogTest, ControlsStandInTheirFramesBesideTheirLabels) {
  if (!Show({[&] {
               ExpectPlacesAgree(hwnd);
               return true;
             },
             End()})) {
    GTEST_SKIP() << kNoWindow;
  }
}

TEST_F(Win32DialogTest, WindowIsAFixedDialogOnTheTaskBar) {
  const bool shown =
      Show({[&] {
              const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
              EXPECT_TRUE(style & WS_SYSMENU);
              EXPECT_TRUE(style & WS_MINIMIZEBOX);
              EXPECT_FALSE(style & WS_MAXIMIZEBOX) << "not maximisable";
              EXPECT_FALSE(style & WS_THICKFRAME) << "not resizable";
              EXPECT_TRUE(::GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);
              EXPECT_EQ(::GetWindow(hwnd, GW_OWNER), nullptr);
              EXPECT_EQ(WindowText(hwnd), kAppCaption);
              EXPECT_EQ(WindowText(Child(kOkId)), kButton1Caption);
              EXPECT_EQ(WindowText(Child(kCancelId)), kButton2Caption);
              EXPECT_TRUE(::GetWindowLongW(Child(kOkId), GWL_STYLE) & BS_DEFPUSHBUTTON);
              EXPECT_EQ(WindowText(Child(kGroupBox1Id)), kGroupBox1Caption);
              return true;
            },
            End()});
  if (!shown) GTEST_SKIP() << kNoWindow;
}

TEST_F(Win32DialogTest, NoticeIsReadOnlyAndSkippedByTab) {
  const bool shown = Show({[&] {
                             const HWND memo = Child(kMemoId);
                             std::u16string expected;
                             for (const std::u16string_view line : kNoticeLines) {
                               if (!expected.empty()) expected += u"\r\n";
                               expected += line;
                             }
                             EXPECT_EQ(WindowText(memo), expected);
                             const LONG style = ::GetWindowLongW(memo, GWL_STYLE);
                             EXPECT_TRUE(style & ES_MULTILINE);
                             EXPECT_TRUE(style & ES_READONLY);
                             EXPECT_TRUE(style & WS_VSCROLL);
                             EXPECT_TRUE(style & ES_AUTOHSCROLL) << "lines are not wrapped";
                             EXPECT_FALSE(style & WS_TABSTOP);
                             return true;
                           },
                           End()});
  if (!shown) GTEST_SKIP() << kNoWindow;
}

TEST_F(Win32DialogTest, EditsLimitTypingAndKeepTheInputMethodAway) {
  const bool shown =
      Show({[&] {
              // An edit as the system makes it tells whether there is an
              // input method at all.
              const HWND plain = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 10, 10, hwnd,
                                                   nullptr, ::GetModuleHandleW(nullptr), nullptr);
              const HIMC system = ::ImmGetContext(plain);
              if (system) ::ImmReleaseContext(plain, system);
              ::DestroyWindow(plain);

              for (int n = 0; n < kControlCount; ++n) {
                const auto id = static_cast<ControlId>(n);
                const ControlInfo& info = Info(id);
                if (info.kind != ControlKind::Edit) continue;
                SCOPED_TRACE(U8(info.name));
                const HWND edit = Control(id);
                EXPECT_EQ(::SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), info.maxLength);
                const HIMC context = ::ImmGetContext(edit);
                EXPECT_EQ(context != nullptr, info.imeAllowed && system != nullptr);
                if (context) ::ImmReleaseContext(edit, context);
              }
              return true;
            },
            End()});
  if (!shown) GTEST_SKIP() << kNoWindow;
}

// Pasting is how a control character gets into an edit: the edit keeps its
// text as it was and a message names the control and the character.
TEST_F(Win32DialogTest, PastedControlCharacterIsRefused) {
  std::u16string message;
  std::u16string afterPaste;
  std::u16string afterText;
  const bool shown =
      Show({[&] {
              const HWND edit = Control(ControlId::Edit2);
              ::SetFocus(edit);
              ::SetWindowTextW(edit, L"ab");
              ::SendMessageW(edit, EM_SETSEL, 1, 1);
              // As a paste does: the text replaces the selection.
              ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"x\x1by"));
              afterPaste = WindowText(edit);
              return true;
            },
            [&] {
              const HWND box = MessageWindow();
              if (!box || !::IsWindowVisible(box)) return false;
              message = WindowText(::GetDlgItem(box, 0xFFFF));
              PostKey(VK_RETURN);
              return true;
            },
            [&] {
              if (MessageWindow()) return false;
              const HWND edit = Control(ControlId::Edit2);
              ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"12"));
              afterText = WindowText(edit);
              return true;
            },
            End()});
  if (!shown) GTEST_SKIP() << kNoWindow;
  EXPECT_EQ(afterPaste, u"ab");
  EXPECT_EQ(U8(message), "「接頭文字」(Edit2) に制御文字 U+001B は入力できません");
  EXPECT_EQ(afterText, u"a12b");  // the caret stayed where the paste went
  EXPECT_EQ(dialog->GetControls().Edit2, u"a12b");
}

TEST_F(Win32DialogTest, TabVisitsTheControlsInTheirOrder) {
  ControlState radiosOnSecond;
  radiosOnSecond.RadioGroup2 = 1;
  radiosOnSecond.RadioGroup3 = 1;
  radiosOnSecond.CheckBox10 = true;  // every control counts
  radiosOnSecond.ComboBox6 = 2;
  radiosOnSecond.ComboBox7 = 3;
  radiosOnSecond.ComboBox8 = 4;
  radiosOnSecond.ComboBox9 = 2;
  radiosOnSecond.ComboBox10 = 1;
  onShow = [&] { dialog->SetControls(radiosOnSecond); };

  std::vector<int> visited;
  auto record = [&] {
    // The preset list takes typing: the focus is in its edit.
    HWND focus = ::GetFocus();
    if (::GetParent(focus) != hwnd) focus = ::GetParent(focus);
    visited.push_back(::GetDlgCtrlID(focus));
    return true;
  };
  std::vector<Script::Step> steps = {record};
  for (int i = 0; i < kControlCount + 6; ++i) {
    steps.push_back([] {
      PostKey(VK_TAB);
      return true;
    });
    steps.push_back(record);
  }
  steps.push_back(End());
  if (!Show(std::move(steps))) GTEST_SKIP() << kNoWindow;

  // A radio group is one stop, its checked button; the preset row comes
  // before the tier table; after the buttons and the preview's, round again.
  std::vector<int> expected;
  for (const ControlId id : TabOrder()) {
    if (id == ControlId::ComboBox6) {
      expected.insert(expected.end(), {kPresetListId, kPresetSaveId, kPresetDeleteId});
    }
    expected.push_back(Info(id).kind == ControlKind::Radio
                           ? RadioItemWindowId(id, *IndexField(radiosOnSecond, id))
                           : ControlWindowId(id));
  }
  expected.push_back(kOkId);
  expected.push_back(kCancelId);
  expected.push_back(kPreviewId);
  expected.push_back(ControlWindowId(ControlId::ComboBox1));
  EXPECT_EQ(visited, expected);
}

// What does nothing is disabled with its labels and passed over by Tab; its
// value stays as it was set.
TEST_F(Win32DialogTest, ControlsThatDoNothingAreDisabled) {
  const std::vector<ControlId> picks = {ControlId::CheckBox5, ControlId::CheckBox6,
                                        ControlId::CheckBox7, ControlId::CheckBox8,
                                        ControlId::CheckBox9};
  const struct {
    const char* name;
    const char16_t* firstArg;
    bool overall;  // CheckBox10
    std::vector<ControlId> disabled;
  } cases[] = {
      {"range selection, overall dimension off", u"", false, {ControlId::Edit9}},
      {"range selection, overall dimension on", u"0", true, {}},
      {"indicated points", u"1", true, picks},
  };
  // With the tier table at its defaults its layers, the wall limit and the 0
  // of the running form do nothing either.
  const std::vector<ControlId> tierTable = {ControlId::Edit11, ControlId::Edit12,
                                            ControlId::Edit13, ControlId::Edit14,
                                            ControlId::Edit16, ControlId::CheckBox13};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mode = DialogModeFor(c.firstArg, u"");
    ControlState s;
    s.CheckBox10 = c.overall;
    s.CheckBox7 = true;
    s.Edit9 = u"12";
    onShow = [&] { dialog->SetControls(s); };
    std::vector<ControlId> disabled;
    bool frameEnabled = false;
    std::vector<std::u16string> disabledLabels;
    std::vector<int> visited;
    std::vector<Script::Step> steps = {[&] {
      for (int n = 0; n < kControlCount; ++n) {
        const auto id = static_cast<ControlId>(n);
        if (!::IsWindowEnabled(Control(id))) disabled.push_back(id);
      }
      frameEnabled = ::IsWindowEnabled(Child(kGroupBox1Id)) != FALSE;
      for (const Piece& p : PiecesOf(hwnd)) {
        if (IsClass(p, L"Static") && !::IsWindowEnabled(p.hwnd)) disabledLabels.push_back(p.text);
      }
      dialog->FocusControl(ControlId::RadioGroup3);
      return true;
    }};
    // From RadioGroup3 through the frame and the further options.
    for (int i = 0; i < 10; ++i) {
      steps.push_back([] {
        PostKey(VK_TAB);
        return true;
      });
      steps.push_back([&] {
        visited.push_back(::GetDlgCtrlID(::GetFocus()));
        return true;
      });
    }
    steps.push_back(End());
    if (!Show(std::move(steps))) GTEST_SKIP() << kNoWindow;
    std::vector<ControlId> expected = c.disabled;
    expected.insert(expected.end(), tierTable.begin(), tierTable.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(disabled, expected);
    EXPECT_EQ(frameEnabled, c.disabled != picks);
    std::vector<std::u16string> labels;
    if (c.disabled == std::vector<ControlId>{ControlId::Edit9}) {
      labels = {std::u16string(Info(ControlId::Edit9).caption),
                std::u16string(Info(ControlId::Edit9).unit)};
    }
    for (const ControlId id :
         {ControlId::Edit11, ControlId::Edit12, ControlId::Edit13, ControlId::Edit14}) {
      labels.push_back(std::u16string(Info(id).caption));
    }
    labels.push_back(std::u16string(Info(ControlId::Edit16).caption));
    labels.push_back(std::u16string(Info(ControlId::Edit16).unit));
    EXPECT_EQ(disabledLabels, labels);
    for (const ControlId id : expected) {
      EXPECT_EQ(std::count(visited.begin(), visited.end(), ControlWindowId(id)), 0)
          << U8(Info(id).name);
    }
    EXPECT_TRUE(dialog->GetControls() == s) << Describe(dialog->GetControls());
  }
}

// The preset row: the run's names with the chosen one in the box; a name
// chosen from the list loads its tier table (and what does something with it
// is enabled); 登録 keeps the table under the name typed, 削除 forgets it.
TEST_F(Win32DialogTest, PresetRowLoadsSavesAndDeletes) {
  const auto combo = [&] { return Child(kPresetListId); };
  const auto text = [&] {
    std::wstring w(static_cast<size_t>(::GetWindowTextLengthW(combo())) + 1, L'\0');
    w.resize(static_cast<size_t>(::GetWindowTextW(combo(), w.data(), static_cast<int>(w.size()))));
    return std::u16string(w.begin(), w.end());
  };
  const auto count = [&] { return ::SendMessageW(combo(), CB_GETCOUNT, 0, 0); };
  std::u16string shownFirst;
  LRESULT itemsFirst = 0;
  ControlState loaded;
  bool layersEnabled = false;
  LRESULT itemsAfterSave = 0;
  LRESULT itemsAfterDelete = 0;
  std::vector<Preset> saved;
  std::vector<Script::Step> steps = {
      [&] {
        shownFirst = text();
        itemsFirst = count();
        // The second name, 外周, as a click in the list chooses it.
        ::SendMessageW(combo(), CB_SETCURSEL, 1, 0);
        ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kPresetListId, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(combo()));
        loaded = dialog->GetControls();
        layersEnabled = ::IsWindowEnabled(Control(ControlId::Edit11)) != FALSE;
        ::SetWindowTextW(combo(), L"南側");
        ::SendMessageW(Child(kPresetSaveId), BM_CLICK, 0, 0);
        itemsAfterSave = count();
        saved = recorder->presets;
        ::SendMessageW(Child(kPresetDeleteId), BM_CLICK, 0, 0);
        itemsAfterDelete = count();
        return true;
      },
      End()};
  onShow = [&] {
    ControlState north;
    north.ComboBox6 = 2;
    recorder->presets = {Preset{u"北側", north}};
    recorder->chosenPreset = u"北側";
  };
  if (!Show(std::move(steps))) GTEST_SKIP() << kNoWindow;
  EXPECT_EQ(U8(shownFirst), "北側");
  EXPECT_EQ(itemsFirst, 2);
  EXPECT_EQ(loaded.ComboBox6, 4);
  EXPECT_EQ(loaded.ComboBox7, 3);
  EXPECT_TRUE(loaded.CheckBox12);
  EXPECT_TRUE(layersEnabled);
  EXPECT_EQ(itemsAfterSave, 3);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1].name, u"南側");
  EXPECT_EQ(saved[1].values.ComboBox6, 4);
  EXPECT_EQ(itemsAfterDelete, 2);
  EXPECT_EQ(recorder->presets.size(), 1u);
}

// The keyboard reaches the preview button after Cancel; pressed there, it
// opens the preview and the focus stays on it, as on any button.
TEST_F(Win32DialogTest, TabReachesThePreviewButtonAfterCancel) {
  int tabbedTo = 0, pressedOn = 0;
  bool opened = false;
  const bool shown =
      Show({[&] {
              ::SendMessageW(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Child(kCancelId)), TRUE);
              PostKey(VK_TAB);
              return true;
            },
            [&] {
              tabbedTo = ::GetDlgCtrlID(::GetFocus());
              PostKey(VK_SPACE);
              return true;
            },
            [&] {
              const HWND preview = ::FindWindowW(
                  std::wstring(previewwindow::kClassName.begin(), previewwindow::kClassName.end())
                      .c_str(),
                  nullptr);
              if (!preview || !::IsWindowVisible(preview)) return false;
              opened = true;
              pressedOn = ::GetDlgCtrlID(::GetFocus());
              return true;
            },
            End()});
  if (!shown) GTEST_SKIP() << kNoWindow;
  EXPECT_EQ(tabbedTo, kPreviewId);
  EXPECT_TRUE(opened);
  EXPECT_EQ(pressedOn, kPreviewId);
}

// The dialog's own line says what the settings measure from the first
// picture on and follows every change; the status line stays the run's.
TEST_F(Win32DialogTest, PointsLineFollowsTheSettings) {
  std::u16string first, ticked, set;
  const bool shown = Show({[&] {
                             first = WindowText(Child(kPointsLineId));
                             ::PostMessageW(Control(ControlId::CheckBox5), BM_CLICK, 0, 0);
                             return true;
                           },
                           [&] {
                             ticked = WindowText(Child(kPointsLineId));
                             if (ticked == first)
                               return false;  // the line waits for a burst to end
                             ControlState s = dialog->GetControls();
                             s.CheckBox10 = true;
                             dialog->SetControls(s);
                             return true;
                           },
                           [&] {
                             set = WindowText(Child(kPointsLineId));
                             return set != ticked;
                           },
                           End()});
  if (!shown) GTEST_SKIP() << kNoWindow;
  EXPECT_EQ(U8(first), "計測点 --");
  EXPECT_EQ(U8(ticked), "計測点 5-");
  EXPECT_EQ(U8(set), "計測点 510");
  EXPECT_EQ(WindowText(Child(kStatusId)), u"");
}

// The labels that speak of the horizontal name the chain's direction; the
// title does too.
TEST_F(Win32DialogTest, LabelsNameTheChainsDirection) {
  for (const char16_t* arg : {u"", u"v", u"30"}) {
    SCOPED_TRACE(U8(arg));
    mode = DialogModeFor(u"", arg);
    std::u16string title, notice;
    bool gapLabel = false;
    const bool shown = Show({[&] {
                               title = WindowText(hwnd);
                               notice = WindowText(Child(kMemoId));
                               const std::u16string gap = CaptionFor(ControlId::Edit4, arg);
                               for (const Piece& p : PiecesOf(hwnd)) {
                                 gapLabel = gapLabel || (IsClass(p, L"Static") && p.text == gap);
                               }
                               ExpectTextsFit(hwnd);
                               return true;
                             },
                             End()});
    if (!shown) GTEST_SKIP() << kNoWindow;
    EXPECT_EQ(title, AppCaptionFor(arg));
    EXPECT_EQ(notice.substr(0, notice.find(u'\r')), NoticeLinesFor(arg)[0]);
    EXPECT_TRUE(gapLabel);
  }
}

TEST_F(Win32DialogTest, KeysAndTheCloseBoxReachTheEvents) {
  const struct {
    const char* name;
    ControlId focus;
    std::function<void()> press;
    const char* event;
  } cases[] = {
      {"Enter in a list", ControlId::ComboBox1, [] { PostKey(VK_RETURN); }, "Button1Click"},
      {"Enter in an edit", ControlId::Edit1, [] { PostKey(VK_RETURN); }, "Button1Click"},
      {"Enter on a check box", ControlId::CheckBox9, [] { PostKey(VK_RETURN); }, "Button1Click"},
      {"Esc", ControlId::Edit2, [] { PostKey(VK_ESCAPE); }, "Button2Click"},
      {"Alt+Y", ControlId::CheckBox1, [] { PostAltKey(L'y'); }, "Button1Click"},
      {"Alt+N", ControlId::CheckBox1, [] { PostAltKey(L'n'); }, "Button2Click"},
      {"close box", ControlId::Edit1,
       [] { ::PostMessageW(SettingsWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); }, "Close"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool shown = Show({[&] {
                               dialog->FocusControl(c.focus);
                               return true;
                             },
                             [&] {
                               c.press();
                               return true;
                             }});
    if (!shown) GTEST_SKIP() << kNoWindow;
    EXPECT_EQ(Events(), (std::vector<std::string>{"FormShow", c.event}));
  }
}

TEST_F(Win32DialogTest, FocusControlMovesTheFocus) {
  ControlState s;
  s.RadioGroup1 = 1;
  EXPECT_EQ(FocusableFor(ControlId::Edit9, s, mode), ControlId::CheckBox10);
  onShow = [&] { dialog->SetControls(s); };
  const bool shown = Show({[&] {
                             for (int n = 0; n < kControlCount; ++n) {
                               const auto id = static_cast<ControlId>(n);
                               SCOPED_TRACE(U8(Info(id).name));
                               dialog->FocusControl(id);
                               // One that does nothing: the box that brings it in.
                               const ControlId to = FocusableFor(id, s, mode);
                               const int expected = Info(to).kind == ControlKind::Radio
                                                        ? RadioItemWindowId(to, *IndexField(s, to))
                                                        : ControlWindowId(to);
                               EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), expected);
                             }
                             return true;
                           },
                           End()});
  if (!shown) GTEST_SKIP() << kNoWindow;
}

TEST_F(Win32DialogTest, PositionIsAppliedUnchanged) {
  const struct {
    const char* name;
    int32_t left, top;
  } cases[] = {
      {"first run", 50, 50},
      {"left of and above the screen", -3000, -2000},
      {"beyond the bottom right", 20000, 15000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t left = 0, top = 0;
    RECT window{};
    onShow = [&] { dialog->SetPosition(c.left, c.top); };
    const bool shown = Show({[&] {
                               dialog->GetPosition(left, top);
                               ::GetWindowRect(hwnd, &window);
                               return true;
                             },
                             End()});
    if (!shown) GTEST_SKIP() << kNoWindow;
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(window.left, c.left);
    EXPECT_EQ(window.top, c.top);
  }
}

TEST_F(Win32DialogTest, StatusLineShowsItsText) {
  const bool shown = Show({[&] {
                             const HWND status = Child(kStatusId);
                             EXPECT_EQ(WindowText(status), u"");
                             dialog->SetStatus(u"点データの取得中です");
                             EXPECT_EQ(WindowText(status), u"点データの取得中です");
                             dialog->SetStatus(u"");
                             EXPECT_EQ(WindowText(status), u"");
                             return true;
                           },
                           End()});
  if (!shown) GTEST_SKIP() << kNoWindow;
}

TEST_F(Win32DialogTest, MessagesAreModalBoxesWithTheTitle) {
  const struct {
    const char* name;
    MessageKind kind;
    bool icon;
  } cases[] = {
      {"validation prompt", MessageKind::Plain, false},
      {"engine's message", MessageKind::Question, true},
      {"failed save", MessageKind::Error, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool returned = false;
    // OK shows the message, as the run does; the script reads and closes it.
    onOk = [&] {
      dialog->ShowMessage(u"矢印の長さを入力して下さい", c.kind);
      returned = true;
      dialog->EndRun();
    };
    std::u16string text;
    bool modal = false;
    bool icon = false;
    const bool shown = Show({[] {
                               PostKey(VK_RETURN);
                               return true;
                             },
                             [&] {
                               const HWND box = MessageWindow();
                               if (!box || !::IsWindowVisible(box)) return false;
                               text = WindowText(::GetDlgItem(box, 0xFFFF));
                               modal = !::IsWindowEnabled(hwnd);
                               for (HWND child = ::GetWindow(box, GW_CHILD); child;
                                    child = ::GetWindow(child, GW_HWNDNEXT)) {
                                 const LONG style = ::GetWindowLongW(child, GWL_STYLE);
                                 if ((style & SS_TYPEMASK) == SS_ICON && (style & WS_VISIBLE) &&
                                     ::SendMessageW(child, STM_GETICON, 0, 0) != 0) {
                                   icon = true;
                                 }
                               }
                               EXPECT_FALSE(returned) << "ShowMessage waits for the user";
                               PostKey(VK_RETURN);
                               return true;
                             }});
    if (!shown) GTEST_SKIP() << kNoWindow;
    EXPECT_TRUE(returned);
    EXPECT_EQ(text, u"矢印の長さを入力して下さい");
    EXPECT_TRUE(modal) << "the dialog waits while the message shows";
    EXPECT_EQ(icon, c.icon);
  }
}

// The program's whole run through the real window, in a folder of its own.
class Win32RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample = ReadBytes(std::filesystem::path(KZ47_SAMPLES_DIR) / "JWC_TEMP.TXT");
    ASSERT_FALSE(sample.empty());
    WriteBytes(folder.path() / "JWC_TEMP.TXT", sample);
  }

  // Runs TForm1 with the Win32 dialog; false when no window could be made.
  bool Run(std::vector<Script::Step> steps, const std::u16string& firstArg = {}) {
    steps.insert(steps.begin(), [] { return SettingsWindow() != nullptr && ::GetFocus(); });
    std::unique_ptr<Dialog> dialog = MakeWin32Dialog(DialogModeFor(firstArg, u""));
    TForm1 form(*dialog, firstArg, folder.File(u"kz47.exe"));
    Script script(std::move(steps));
    form.Execute();
    if (form.DatFile.empty()) return false;  // FormShow never came
    EXPECT_TRUE(script.Done());
    return true;
  }

  std::string Exchange() const { return ReadBytes(folder.path() / "JWC_TEMP.TXT"); }
  std::filesystem::path Settings() const { return folder.path() / "kz47.dat"; }

  TempDir folder;
  std::string sample;
};

Script::Step Press(UINT vk) {
  return [vk] {
    PostKey(vk);
    return true;
  };
}

TEST_F(Win32RunTest, CancelWaysWriteNothing) {
  const struct {
    const char* name;
    Script::Step step;
  } cases[] = {
      {"Esc", Press(VK_ESCAPE)},
      {"Cancel button",
       [] {
         ::PostMessageW(::GetDlgItem(SettingsWindow(), kCancelId), BM_CLICK, 0, 0);
         return true;
       }},
      {"close box",
       [] {
         ::PostMessageW(SettingsWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
         return true;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!Run({c.step})) GTEST_SKIP() << kNoWindow;
    EXPECT_EQ(Exchange(), sample);
    EXPECT_FALSE(std::filesystem::exists(Settings()));
  }
}

TEST_F(Win32RunTest, KeyboardOnlyRunAsksThenDraws) {
  std::u16string asked;
  int focusAfter = 0;
  std::vector<Script::Step> steps = {
      Press(VK_RETURN),  // with the defaults the text kind is missing
      [&] {
        const HWND box = MessageWindow();
        if (!box) return false;
        asked = WindowText(::GetDlgItem(box, 0xFFFF));
        PostKey(VK_RETURN);
        return true;
      },
      [&] {
        if (MessageWindow()) return false;
        focusAfter = ::GetDlgCtrlID(::GetFocus());
        return true;
      },
      Press(VK_DOWN),  // its first item
  };
  // From ComboBox3 on to CheckBox5 (line ends on the height-point side), check it, OK.
  for (int i = 0; i < 18; ++i) steps.push_back(Press(VK_TAB));
  steps.push_back(Press(VK_SPACE));
  steps.push_back(Press(VK_RETURN));
  if (!Run(std::move(steps))) GTEST_SKIP() << kNoWindow;

  EXPECT_EQ(asked, u"寸法値の文字種類を指定して下さい");
  EXPECT_EQ(focusAfter, ControlWindowId(ControlId::ComboBox3));
  const std::string written = Exchange();
  EXPECT_NE(written, sample);
  EXPECT_NE(written.find("z3\r\n"), std::string::npos);

  const std::string settings = ReadBytes(Settings());
  ASSERT_EQ(settings.substr(0, 3), "\xEF\xBB\xBF");
  std::vector<std::string> lines;
  for (size_t at = 3, end; (end = settings.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(settings.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 27u);
  EXPECT_EQ(lines[testsupport::DatLine("ComboBox3")], "0") << "text kind";
  EXPECT_EQ(lines[testsupport::DatLine("CheckBox5")], "1") << "CheckBox5";
}

// The points line as a first run shows it, after the box that picks the
// points is ticked, without an exchange file and in indicated-point mode:
// each text whole in its place, before anyone presses OK.
TEST_F(Win32RunTest, PointsLineTellsAFirstRunWhyNothingWouldBeDrawn) {
  const auto line = [] { return U8(WindowText(::GetDlgItem(SettingsWindow(), kPointsLineId))); };
  const std::string tooFew = "（２点以上必要）\n";
  std::string first, ticked;
  const bool shown =
      Run({[&] {
             first = line();
             ExpectTextsFit(SettingsWindow());
             ::PostMessageW(::GetDlgItem(SettingsWindow(), ControlWindowId(ControlId::CheckBox5)),
                            BM_CLICK, 0, 0);
             return true;
           },
           [&] {
             ticked = line();
             return ticked != first;
           },
           Press(VK_ESCAPE)});
  if (!shown) GTEST_SKIP() << kNoWindow;
  EXPECT_EQ(first, "計測点 0" + tooFew + "取得する点が選ばれていません");
  EXPECT_EQ(ticked.rfind("計測点 ", 0), 0u) << ticked;
  EXPECT_EQ(ticked.find("\n"), std::string::npos) << ticked;
  EXPECT_GE(std::stoi(ticked.substr(std::string("計測点 ").size())), 2);

  const struct {
    const char* name;
    std::optional<std::string> exchange;  // none: no exchange file
    const char16_t* firstArg;
    std::string line;
  } cases[] = {
      {"no exchange file", std::nullopt, u"", "計測点 0" + tooFew + "JWC_TEMP.TXT がありません"},
      {"indicated points", "hp1 0 -10\r\nhp2 0 0\r\nhp3 5 0\r\nhp4 9 0\r\n", u"1", "計測点 3"},
      {"no indicated points", sample, u"1", "計測点 0" + tooFew + "指示された点がありません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder.path() / "JWC_TEMP.TXT");
    if (c.exchange) WriteBytes(folder.path() / "JWC_TEMP.TXT", *c.exchange);
    std::string shown;
    ASSERT_TRUE(Run({[&] {
                       shown = line();
                       ExpectTextsFit(SettingsWindow());
                       return true;
                     },
                     Press(VK_ESCAPE)},
                    c.firstArg));
    EXPECT_EQ(shown, c.line);
  }
}

// ---- The preview window ------------------------------------------------------

HWND PreviewWindowHandle() {
  const HWND w = ::FindWindowW(
      std::wstring(previewwindow::kClassName.begin(), previewwindow::kClassName.end()).c_str(),
      nullptr);
  return w && ::IsWindowVisible(w) ? w : nullptr;
}

std::u16string CountsLineText() {
  return WindowText(::GetDlgItem(PreviewWindowHandle(), previewwindow::kCountsLineId));
}

RECT WindowRect(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return r;
}

// The work area of the monitor a window is on.
RECT WorkAreaOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

// The preview lies wholly on the dialog's work area, and beside the dialog
// unless neither side had room for it.
bool PlacedBeside(HWND dialog, HWND preview) {
  const RECT d = WindowRect(dialog), p = WindowRect(preview), work = WorkAreaOf(dialog);
  const bool onWork =
      p.left >= work.left && p.top >= work.top && p.right <= work.right && p.bottom <= work.bottom;
  const bool beside = p.left >= d.right || p.right <= d.left;
  const LONG width = p.right - p.left;
  const bool room = work.right - d.right > width || d.left - work.left > width;
  return onWork && (beside || !room);
}

Script::Step Click(int id) {
  return [id] {
    ::PostMessageW(::GetDlgItem(SettingsWindow(), id), BM_CLICK, 0, 0);
    return true;
  };
}

// The sample's chain: the drawing's current text kind and the line ends on the
// height-point side, chosen as a user would, each change notifying the dialog.
std::vector<Script::Step> PickSampleChain() {
  return {
      [] {
        const HWND dialog = SettingsWindow();
        const HWND combo = ::GetDlgItem(dialog, ControlWindowId(ControlId::ComboBox3));
        ::SendMessageW(combo, CB_SETCURSEL, 0, 0);
        ::PostMessageW(dialog, WM_COMMAND,
                       MAKEWPARAM(ControlWindowId(ControlId::ComboBox3), CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(combo));
        return true;
      },
      Click(ControlWindowId(ControlId::CheckBox5)),
  };
}

// Draws the two windows into dc at their places in all, each window and then
// its children from the bottom up: not every system prints the children along
// with their parent.
void PrintWindows(HDC dc, HWND dialog, HWND preview, RECT all) {
  RECT back{0, 0, all.right - all.left, all.bottom - all.top};
  ::FillRect(dc, &back, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
  std::vector<HWND> windows;
  for (const HWND top : {dialog, preview}) {
    windows.push_back(top);
    std::vector<HWND> children;
    ::EnumChildWindows(
        top,
        [](HWND child, LPARAM list) {
          if (::IsWindowVisible(child))
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    windows.insert(windows.end(), children.rbegin(), children.rend());
  }
  for (const HWND window : windows) {
    RECT r{};
    ::GetWindowRect(window, &r);
    const int saved = ::SaveDC(dc);
    ::SelectClipRgn(dc, nullptr);
    ::SetViewportOrgEx(dc, r.left - all.left, r.top - all.top, nullptr);
    ::PrintWindow(window, dc, 0);
    ::RestoreDC(dc, saved);
  }
}

// Saves the dialog and the preview as one picture (a BMP) for a person to look at.
void SaveScreenshot(HWND dialog, HWND preview, const std::filesystem::path& file) {
  RECT a{}, b{};
  ::GetWindowRect(dialog, &a);
  ::GetWindowRect(preview, &b);
  RECT all{};
  ::UnionRect(&all, &a, &b);
  const int w = all.right - all.left, h = all.bottom - all.top;
  const HDC screen = ::GetDC(nullptr);
  const HDC dc = ::CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = ::SelectObject(dc, bitmap);
  PrintWindows(dc, dialog, preview, all);
  ::GdiFlush();
  std::string bytes(14, '\0');
  const uint32_t size = 14 + sizeof(BITMAPINFOHEADER) + uint32_t(w) * uint32_t(h) * 4;
  bytes[0] = 'B';
  bytes[1] = 'M';
  std::memcpy(&bytes[2], &size, 4);
  const uint32_t offset = 14 + sizeof(BITMAPINFOHEADER);
  std::memcpy(&bytes[10], &offset, 4);
  bytes.append(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(BITMAPINFOHEADER));
  bytes.append(static_cast<const char*>(bits), size_t(w) * size_t(h) * 4);
  std::filesystem::create_directories(file.parent_path());
  WriteBytes(file, bytes);
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
}

TEST_F(Win32RunTest, PreviewOpensFollowsResizesAndClosesWithoutATrace) {
  HWND preview = nullptr;
  std::u16string caption, before, after, narrowText;
  bool placed = false, countsAtBottom = false, wrappedAtBottom = false;
  int oneLine = 0, wrapped = 0;
  // Alt+P, the button's access key.
  std::vector<Script::Step> steps = {[] {
                                       PostAltKey(L'p');
                                       return true;
                                     },
                                     [&] {
                                       preview = PreviewWindowHandle();
                                       if (!preview || CountsLineText().empty()) return false;
                                       caption = WindowText(preview);
                                       before = CountsLineText();
                                       placed = PlacedBeside(SettingsWindow(), preview);
                                       return true;
                                     }};
  for (auto& step : PickSampleChain()) steps.push_back(std::move(step));
  steps.push_back([&] {
    if (CountsLineText() == before) return false;  // the change arrives after a pause
    after = CountsLineText();
    ::SetWindowPos(preview, nullptr, 0, 0, 520, 380, SWP_NOMOVE | SWP_NOZORDER);
    return true;
  });
  steps.push_back([&] {
    RECT client{}, line{};
    ::GetClientRect(preview, &client);
    ::GetWindowRect(::GetDlgItem(preview, previewwindow::kCountsLineId), &line);
    ::MapWindowPoints(nullptr, preview, reinterpret_cast<POINT*>(&line), 2);
    countsAtBottom = line.bottom == client.bottom;
    oneLine = line.bottom - line.top;
    SaveScreenshot(SettingsWindow(), preview,
                   std::filesystem::path(KZ47_ARTIFACT_DIR) / "dialog-and-preview.bmp");
    // Narrow, the counts line wraps rather than losing its end.
    ::SetWindowPos(preview, nullptr, 0, 0, 240, 380, SWP_NOMOVE | SWP_NOZORDER);
    return true;
  });
  steps.push_back([&] {
    RECT client{}, line{};
    ::GetClientRect(preview, &client);
    ::GetWindowRect(::GetDlgItem(preview, previewwindow::kCountsLineId), &line);
    ::MapWindowPoints(nullptr, preview, reinterpret_cast<POINT*>(&line), 2);
    wrapped = line.bottom - line.top;
    wrappedAtBottom = line.bottom == client.bottom;
    narrowText = CountsLineText();
    ::SetWindowPos(preview, nullptr, 0, 0, 520, 380, SWP_NOMOVE | SWP_NOZORDER);
    ::PostMessageW(preview, WM_CLOSE, 0, 0);
    return true;
  });
  steps.push_back([&] { return !::IsWindow(preview) && SettingsWindow() != nullptr; });
  // The dialog goes on as before: Esc still cancels.
  steps.push_back([] {
    ::SetForegroundWindow(SettingsWindow());
    ::PostMessageW(::GetDlgItem(SettingsWindow(), kCancelId), BM_CLICK, 0, 0);
    return true;
  });
  if (!Run(std::move(steps))) GTEST_SKIP() << kNoWindow;

  EXPECT_EQ(caption, previewwindow::kCaption);
  EXPECT_TRUE(placed);
  EXPECT_EQ(before, u"寸法値の文字種類を指定して下さい");
  EXPECT_EQ(after, u"取得点 8（重複 2）　計測点 6　寸法 5（狭い 0）　段 0　重なり 2");
  EXPECT_TRUE(countsAtBottom);
  EXPECT_GE(wrapped, 2 * oneLine - 8) << "one line " << oneLine;
  EXPECT_TRUE(wrappedAtBottom);
  EXPECT_EQ(narrowText, after);
  EXPECT_EQ(Exchange(), sample);
  EXPECT_FALSE(std::filesystem::exists(Settings()));
  // Opening and closing the preview writes no settings file either: its
  // place is saved with the settings, on OK.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "kz47.ini"));
}

// The preview's size and place reach the settings file with the rest, on OK.
TEST_F(Win32RunTest, PreviewPlaceIsSavedWithTheSettingsOnOk) {
  // The first text kind and the line ends on the height point's side: OK draws.
  std::string dat = "\xEF\xBB\xBF";
  for (const char* line : {"50", "50", "0", "0", "0", "3", "2", "1", "",  "",  "0.5", "2", "2", "3",
                           "15", "0",  "0", "0", "0", "0", "0", "0", "1", "0", "0",   "0", "0"}) {
    dat += std::string(line) + "\r\n";
  }
  WriteBytes(Settings(), dat);
  HWND preview = nullptr;
  std::vector<Script::Step> steps = {
      [] {
        PostAltKey(L'p');
        return true;
      },
      [&] {
        preview = PreviewWindowHandle();
        if (!preview) return false;
        ::SetWindowPos(preview, nullptr, 0, 0, 500, 360, SWP_NOMOVE | SWP_NOZORDER);
        ::PostMessageW(preview, WM_CLOSE, 0, 0);
        return true;
      },
      [&] {
        if (::IsWindow(preview)) return false;
        ::PostMessageW(::GetDlgItem(SettingsWindow(), kOkId), BM_CLICK, 0, 0);
        return true;
      }};
  if (!Run(std::move(steps))) GTEST_SKIP() << kNoWindow;
  EXPECT_NE(Exchange(), sample);
  const std::string ini = ReadBytes(folder.path() / "kz47.ini");
  EXPECT_NE(ini.find("\r\nPreviewWindow="), std::string::npos) << ini;
  EXPECT_NE(ini.find(",500,360\r\n"), std::string::npos) << ini;
}

// The preview's picture area as its pixels.
std::string PictureOf(HWND preview) {
  RECT r{};
  ::GetClientRect(preview, &r);
  const HDC screen = ::GetDC(nullptr);
  const HDC dc = ::CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), r.right, r.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = ::SelectObject(dc, bitmap);
  ::SendMessageW(preview, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  ::GdiFlush();
  std::string pixels(static_cast<const char*>(bits), size_t(r.right) * size_t(r.bottom) * 4);
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  return pixels;
}

TEST_F(Win32RunTest, PreviewZoomsPansAndFitsAgain) {
  HWND preview = nullptr;
  std::string fitted, zoomed, panned, refitted;
  POINT centre{};
  std::vector<Script::Step> steps = {Click(kPreviewId)};
  for (auto& step : PickSampleChain()) steps.push_back(std::move(step));
  steps.push_back([&] {
    preview = PreviewWindowHandle();
    if (!preview || !CountsLineText().starts_with(u"取得点")) return false;
    fitted = PictureOf(preview);
    RECT r{};
    ::GetClientRect(preview, &r);
    centre = POINT{r.right / 2, r.bottom / 2};
    POINT screen = centre;
    ::ClientToScreen(preview, &screen);
    ::SendMessageW(preview, WM_MOUSEWHEEL, MAKEWPARAM(0, 2 * WHEEL_DELTA),
                   MAKELPARAM(screen.x, screen.y));
    zoomed = PictureOf(preview);
    ::SendMessageW(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    ::SendMessageW(preview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(centre.x + 40, centre.y + 25));
    ::SendMessageW(preview, WM_LBUTTONUP, 0, MAKELPARAM(centre.x + 40, centre.y + 25));
    panned = PictureOf(preview);
    ::SendMessageW(preview, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    refitted = PictureOf(preview);
    return true;
  });
  steps.push_back(Click(kCancelId));
  if (!Run(std::move(steps))) GTEST_SKIP() << kNoWindow;
  ASSERT_FALSE(fitted.empty());
  EXPECT_NE(zoomed, fitted);
  EXPECT_NE(panned, zoomed);
  EXPECT_EQ(refitted, fitted);
  EXPECT_EQ(Exchange(), sample);
}

TEST_F(Win32RunTest, OkWithThePreviewOpenDrawsAsWithout) {
  std::vector<Script::Step> plain = PickSampleChain();
  plain.push_back(Click(kOkId));
  if (!Run(std::move(plain))) GTEST_SKIP() << kNoWindow;
  const std::string drawn = Exchange();
  const std::string settings = ReadBytes(Settings());
  ASSERT_NE(drawn, sample);

  WriteBytes(folder.path() / "JWC_TEMP.TXT", sample);
  std::filesystem::remove(Settings());
  std::vector<Script::Step> previewed = {Click(kPreviewId)};
  for (auto& step : PickSampleChain()) previewed.push_back(std::move(step));
  previewed.push_back(
      [] { return PreviewWindowHandle() && CountsLineText().starts_with(u"取得点"); });
  // Enter is still OK, with the preview open beside the dialog.
  previewed.push_back(Press(VK_RETURN));
  ASSERT_TRUE(Run(std::move(previewed)));
  EXPECT_EQ(Exchange(), drawn);
  EXPECT_EQ(ReadBytes(Settings()), settings);
  EXPECT_EQ(PreviewWindowHandle(), nullptr);
}

TEST_F(Win32DialogTest, ThePreviewButtonLeavesTheFocusWhereItWas) {
  const struct {
    const char* name;
    ControlId focus;
    bool accessKey;  // Alt+P, else a click
  } cases[] = {
      {"Alt+P in an edit", ControlId::Edit2, true},
      {"Alt+P on a check box", ControlId::CheckBox5, true},
      {"a click, from a list", ControlId::ComboBox1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool edit = Info(c.focus).kind == ControlKind::Edit;
    int focused = 0;
    DWORD start = 0, end = 0;
    bool okDefault = false;
    const bool shown =
        Show({[&] {
                dialog->FocusControl(c.focus);
                if (edit) {
                  ::SetWindowTextW(Control(c.focus), L"abcd");
                  ::SendMessageW(Control(c.focus), EM_SETSEL, 1, 3);
                }
                return true;
              },
              [&] {
                if (c.accessKey) {
                  PostAltKey(L'p');
                } else {
                  ::PostMessageW(Child(kPreviewId), BM_CLICK, 0, 0);
                }
                return true;
              },
              [&] {
                if (!PreviewWindowHandle()) return false;
                focused = ::GetDlgCtrlID(::GetFocus());
                okDefault =
                    (::GetWindowLongW(Child(kOkId), GWL_STYLE) & BS_DEFPUSHBUTTON) != 0 &&
                    (::GetWindowLongW(Child(kPreviewId), GWL_STYLE) & BS_DEFPUSHBUTTON) == 0;
                ::SendMessageW(::GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                               reinterpret_cast<LPARAM>(&end));
                return true;
              },
              End()});
    if (!shown) GTEST_SKIP() << kNoWindow;
    EXPECT_EQ(focused, ControlWindowId(c.focus));
    if (edit) {
      EXPECT_EQ(start, 1u);
      EXPECT_EQ(end, 3u);
    }
    EXPECT_TRUE(okDefault) << "OK is the default button again";
  }
}

// Centres of the marks drawn in one colour in the preview's picture, in its
// client coordinates, from left to right (and top to bottom): what a person
// looks for before clicking.
std::vector<POINT> MarksIn(HWND preview, COLORREF colour) {
  RECT r{};
  ::GetClientRect(preview, &r);
  const std::string pixels = PictureOf(preview);
  struct Box {
    LONG left, top, right, bottom;
  };
  std::vector<Box> boxes;
  for (LONG row = 0; row < r.bottom; ++row) {
    for (LONG x = 0; x < r.right; ++x) {
      const size_t at = (size_t(row) * size_t(r.right) + size_t(x)) * 4;
      const auto byte = [&](size_t i) { return static_cast<unsigned char>(pixels[at + i]); };
      if (RGB(byte(2), byte(1), byte(0)) != colour) continue;
      const LONG y = r.bottom - 1 - row;  // the picture is stored bottom up
      auto box = std::find_if(boxes.begin(), boxes.end(), [&](const Box& b) {
        return x >= b.left - 8 && x <= b.right + 8 && y >= b.top - 8 && y <= b.bottom + 8;
      });
      if (box == boxes.end()) {
        boxes.push_back({x, y, x, y});
      } else {
        box->left = std::min(box->left, x), box->right = std::max(box->right, x);
        box->top = std::min(box->top, y), box->bottom = std::max(box->bottom, y);
      }
    }
  }
  std::vector<POINT> centres;
  for (const Box& b : boxes) centres.push_back({(b.left + b.right) / 2, (b.top + b.bottom) / 2});
  std::sort(centres.begin(), centres.end(),
            [](POINT a, POINT b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  return centres;
}

void ClickIn(HWND window, POINT at) {
  ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

void KeyIn(HWND window, UINT vk) {
  ::SendMessageW(window, WM_KEYDOWN, vk, 1);
  ::SendMessageW(window, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}

// A script's lines carried out on the run as the Linux program's scripted
// dialog carries them out, to say what the window's clicks must draw.
class ScriptDialog : public Dialog {
 public:
  explicit ScriptDialog(std::vector<std::u16string> lines) : lines_(std::move(lines)) {}
  void SetTextKindItems(const std::vector<std::u16string>&) override { state_.ComboBox3 = -1; }
  void SetControls(const ControlState& state) override { state_ = state; }
  ControlState GetControls() const override { return state_; }
  void SetPosition(int32_t, int32_t) override {}
  void GetPosition(int32_t& left, int32_t& top) const override { left = top = 50; }
  void SetStatus(const std::u16string&) override {}
  void ShowMessage(const std::u16string& text, MessageKind) override { ADD_FAILURE() << U8(text); }
  void FocusControl(ControlId) override {}
  void EndRun() override { ended_ = true; }
  void Run(DialogEvents& events) override {
    events.FormShow();
    for (const std::u16string& line : lines_) {
      if (ended_) break;
      std::u16string error;
      const ScriptAction action = RunScriptCommand(U8(line), state_, events, error);
      EXPECT_EQ(error, u"") << U8(line);
      if (action == ScriptAction::Ok) events.Button1Click();
    }
    if (!ended_) events.Close();
  }

 private:
  std::vector<std::u16string> lines_;
  ControlState state_;
  bool ended_ = false;
};

// Clicks drop a measured point and add an offered one, a drag only moves the
// picture, the undo key takes both back; OK then draws the shaped chain as
// the script lines drop and add do.
TEST_F(Win32RunTest, PreviewClicksShapeThePointSetThatOkDraws) {
  constexpr COLORREF kMeasured = RGB(255, 122, 0), kOffered = RGB(32, 96, 192);
  HWND preview = nullptr;
  std::vector<std::u16string> lines;
  size_t measuredBefore = 0;
  const auto shape = [&] {
    // The second measured point from the left, (1820, 0), and the offered point
    // furthest right, (9100, 0).
    const std::vector<POINT> measured = MarksIn(preview, kMeasured);
    measuredBefore = measured.size();
    if (measured.size() < 2) return;
    ClickIn(preview, measured[1]);
    lines.push_back(CountsLineText());
    KeyIn(preview, previewwindow::kShowOfferedKey);
    lines.push_back(CountsLineText());
    const std::vector<POINT> offered = MarksIn(preview, kOffered);
    if (offered.empty()) return;
    ClickIn(preview, *std::max_element(offered.begin(), offered.end(),
                                       [](POINT a, POINT b) { return a.x < b.x; }));
    lines.push_back(CountsLineText());
  };
  std::vector<Script::Step> steps = {Click(kPreviewId)};
  for (auto& step : PickSampleChain()) steps.push_back(std::move(step));
  steps.push_back([&] {
    preview = PreviewWindowHandle();
    if (!preview || !CountsLineText().starts_with(u"取得点")) return false;
    // A press that moves on is a drag, not a click.
    const std::vector<POINT> measured = MarksIn(preview, kMeasured);
    if (!measured.empty()) {
      const POINT p = measured[0];
      ::SendMessageW(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
      ::SendMessageW(preview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x + 30, p.y + 10));
      ::SendMessageW(preview, WM_LBUTTONUP, 0, MAKELPARAM(p.x + 30, p.y + 10));
      ::SendMessageW(preview, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));  // fit again
    }
    lines.push_back(CountsLineText());
    shape();
    KeyIn(preview, previewwindow::kUndoShapingKey);
    lines.push_back(CountsLineText());
    KeyIn(preview, previewwindow::kShowOfferedKey);
    shape();
    KeyIn(preview, previewwindow::kShowOfferedKey);
    lines.push_back(CountsLineText());
    SaveScreenshot(SettingsWindow(), preview,
                   std::filesystem::path(KZ47_ARTIFACT_DIR) / "preview-shaped.bmp");
    return true;
  });
  steps.push_back(Click(kOkId));
  if (!Run(std::move(steps))) GTEST_SKIP() << kNoWindow;
  EXPECT_EQ(measuredBefore, 6u);
  const std::u16string six = u"取得点 8（重複 2）　計測点 6　寸法 5（狭い 0）　段 0　重なり 2";
  const std::u16string five =
      u"取得点 8（重複 2）　計測点 5　寸法 4（狭い 0）　段 0　重なり 2　除外 1";
  EXPECT_EQ(lines, (std::vector<std::u16string>{
                       six,                                // after the drag
                       five,                               // (1820, 0) dropped
                       five + u"　候補 7",                 // offered points shown
                       six + u"　除外 1　追加 1　候補 6",  // (9100, 0) added
                       six + u"　候補 7",                  // all taken back
                       five,                               // and again
                       five + u"　候補 7", six + u"　除外 1　追加 1　候補 6",
                       six + u"　除外 1　追加 1",  // offered points hidden
                   }));
  const std::string drawn = Exchange();
  const std::string settings = ReadBytes(Settings());

  WriteBytes(folder.path() / "JWC_TEMP.TXT", sample);
  std::filesystem::remove(Settings());
  ScriptDialog script(
      {u"set ComboBox3 0", u"set CheckBox5 1", u"drop 1820 0", u"add 9100 0", u"y"});
  TForm1 form(script, u"", folder.File(u"kz47.exe"));
  form.Execute();
  EXPECT_EQ(drawn, Exchange());
  EXPECT_EQ(settings, ReadBytes(Settings()));
}

// The preview's keys, with the keyboard in the preview: Esc and Alt+P close it
// and the dialog has its focus back where it was, the caret too; Enter and
// Alt+Y are OK, Alt+N is Cancel. Alt+P in the dialog closes it as it opened it.
TEST_F(Win32DialogTest, PreviewKeysCloseItOrPressTheDialogsButtons) {
  const auto key = [](UINT vk) { return [vk](HWND preview) { KeyIn(preview, vk); }; };
  const auto alt = [](wchar_t letter) {
    return [letter](HWND preview) {
      ::SendMessageW(preview, WM_SYSCHAR, letter, static_cast<LPARAM>(0x20000001u));
    };
  };
  const struct {
    const char* name;
    bool inPreview;  // the keyboard is in the preview, else still in the dialog
    std::function<void(HWND)> press;
    const char* event;  // the button the key pressed; none: the preview closes
  } cases[] = {
      {"Esc in the preview", true, key(VK_ESCAPE), nullptr},
      {"Alt+P in the preview", true, alt(L'p'), nullptr},
      {"Alt+P in the preview, shifted", true, alt(L'P'), nullptr},
      {"Alt+P in the dialog", false, [](HWND) { PostAltKey(L'p'); }, nullptr},
      {"Enter in the preview", true, key(VK_RETURN), "Button1Click"},
      {"Alt+Y in the preview", true, alt(L'y'), "Button1Click"},
      {"Alt+N in the preview", true, alt(L'n'), "Button2Click"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HWND preview = nullptr;
    bool previewHadKeys = false, otherAltKeyKept = false, closed = false, dialogActive = false;
    int focused = 0;
    DWORD start = 0, end = 0;
    std::vector<Script::Step> steps = {
        [&] {
          dialog->FocusControl(ControlId::Edit2);
          ::SetWindowTextW(Control(ControlId::Edit2), L"abcd");
          ::SendMessageW(Control(ControlId::Edit2), EM_SETSEL, 1, 3);
          PostAltKey(L'p');
          return true;
        },
        [&] {
          preview = PreviewWindowHandle();
          if (!preview) return false;
          if (c.inPreview) {
            ::SetActiveWindow(preview);
            ::SetFocus(preview);
            previewHadKeys = ::GetFocus() == preview;
            // A letter that is no button's stays with the preview.
            ::SendMessageW(preview, WM_SYSCHAR, L'q', static_cast<LPARAM>(0x20000001u));
            otherAltKeyKept = PreviewWindowHandle() == preview && recorder->events.size() == 1;
          }
          c.press(preview);
          return true;
        }};
    if (!c.event) {
      steps.push_back([&] {
        closed = !::IsWindow(preview);
        dialogActive = ::GetActiveWindow() == hwnd;
        focused = ::GetDlgCtrlID(::GetFocus());
        ::SendMessageW(::GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        return true;
      });
      steps.push_back(End());
    }
    if (!Show(std::move(steps))) GTEST_SKIP() << kNoWindow;
    if (c.inPreview) {
      EXPECT_TRUE(previewHadKeys);
      EXPECT_TRUE(otherAltKeyKept);
    }
    if (c.event) {
      EXPECT_EQ(Events(), (std::vector<std::string>{"FormShow", c.event}));
      continue;
    }
    EXPECT_EQ(Events(), (std::vector<std::string>{"FormShow"}));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(dialogActive);
    EXPECT_EQ(focused, ControlWindowId(ControlId::Edit2));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 3u);
  }
}

// Wherever the dialog stands, the preview opens wholly on the work area of the
// dialog's monitor, beside the dialog where there is room; a remembered place
// is moved onto the work area, and one on no monitor is not used.
TEST_F(Win32DialogTest, PreviewOpensWhollyOnTheWorkArea) {
  // Places of the dialog and the remembered place, from the work area.
  using Where = std::function<POINT(const RECT& work, const RECT& dialog)>;
  using Saved = std::function<std::optional<WindowPlace>(const RECT& work)>;
  const Saved none = [](const RECT&) { return std::nullopt; };
  const struct {
    const char* name;
    Where dialogAt;
    Saved saved;
  } cases[] = {
      {"dialog at the left edge",
       [](const RECT& w, const RECT&) {
         return POINT{w.left, w.top};
       },
       none},
      {"dialog at the right edge",
       [](const RECT& w, const RECT& d) {
         return POINT{w.right - (d.right - d.left), w.top};
       },
       none},
      {"dialog mostly off the right edge, low",
       [](const RECT& w, const RECT&) {
         return POINT{w.right - 100, w.bottom - 150};
       },
       none},
      {"dialog partly off the left edge",
       [](const RECT& w, const RECT& d) {
         return POINT{w.left - (d.right - d.left) / 2, w.top};
       },
       none},
      {"remembered place half off the screen",
       [](const RECT& w, const RECT&) {
         return POINT{w.left, w.top};
       },
       [](const RECT& w) {
         return std::optional<WindowPlace>({w.right - 200, w.bottom - 100, 400, 300});
       }},
      {"remembered place on no monitor",
       [](const RECT& w, const RECT&) {
         return POINT{w.left, w.top};
       },
       [](const RECT&) {
         return std::optional<WindowPlace>({-30000, -30000, 400, 300});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RECT work{}, place{}, dialogRect{};
    bool placed = false;
    previewPlace = std::nullopt;
    onShow = [&] {
      const RECT w = WorkAreaOf(SettingsWindow());
      previewPlace = c.saved(w);
      recorder->previewPlace = previewPlace;
      const POINT at = c.dialogAt(w, WindowRect(SettingsWindow()));
      dialog->SetPosition(at.x, at.y);
    };
    const bool shown = Show({[&] {
                               ::PostMessageW(Child(kPreviewId), BM_CLICK, 0, 0);
                               return true;
                             },
                             [&] {
                               const HWND preview = PreviewWindowHandle();
                               if (!preview) return false;
                               work = WorkAreaOf(hwnd);
                               place = WindowRect(preview);
                               dialogRect = WindowRect(hwnd);
                               placed = PlacedBeside(hwnd, preview);
                               return true;
                             },
                             End()});
    onShow = nullptr;
    if (!shown) GTEST_SKIP() << kNoWindow;
    EXPECT_TRUE(Contains(work, place))
        << Describe(place) << " beyond the work area " << Describe(work);
    if (previewPlace && previewPlace->left > -20000) {
      // The remembered size, moved on.
      EXPECT_EQ(place.right - place.left, previewPlace->width);
      EXPECT_EQ(place.bottom - place.top, previewPlace->height);
    } else {
      EXPECT_TRUE(placed) << Describe(place) << " for the dialog at " << Describe(dialogRect)
                          << " on " << Describe(work);
    }
  }
}

// Backspace and Ctrl+Z take back the last drop or add, one at a time; Z
// alone does nothing.
TEST_F(Win32RunTest, PreviewTakesBackTheLastChangeOnCtrlZAndBackspace) {
  constexpr COLORREF kMeasured = RGB(255, 122, 0), kOffered = RGB(32, 96, 192);
  std::vector<std::u16string> lines;
  const auto ctrlZ = [](HWND preview) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    const BYTE before = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    KeyIn(preview, previewwindow::kUndoLastShapingKey);
    keys[VK_CONTROL] = before;
    ::SetKeyboardState(keys);
  };
  std::vector<Script::Step> steps = {Click(kPreviewId)};
  for (auto& step : PickSampleChain()) steps.push_back(std::move(step));
  steps.push_back([&] {
    const HWND preview = PreviewWindowHandle();
    if (!preview || !CountsLineText().starts_with(u"取得点")) return false;
    // Drop the second measured point, show the offered ones, add the furthest right.
    const std::vector<POINT> measured = MarksIn(preview, kMeasured);
    if (measured.size() < 2) return true;
    ClickIn(preview, measured[1]);
    KeyIn(preview, previewwindow::kShowOfferedKey);
    const std::vector<POINT> offered = MarksIn(preview, kOffered);
    if (offered.empty()) return true;
    ClickIn(preview, *std::max_element(offered.begin(), offered.end(),
                                       [](POINT a, POINT b) { return a.x < b.x; }));
    lines.push_back(CountsLineText());
    KeyIn(preview, previewwindow::kUndoLastShapingKey2);
    lines.push_back(CountsLineText());
    KeyIn(preview, previewwindow::kUndoLastShapingKey);  // without Ctrl
    lines.push_back(CountsLineText());
    ctrlZ(preview);
    lines.push_back(CountsLineText());
    ctrlZ(preview);  // nothing left to take back
    lines.push_back(CountsLineText());
    return true;
  });
  steps.push_back(Click(kCancelId));
  if (!Run(std::move(steps))) GTEST_SKIP() << kNoWindow;
  const std::u16string six = u"取得点 8（重複 2）　計測点 6　寸法 5（狭い 0）　段 0　重なり 2";
  const std::u16string five =
      u"取得点 8（重複 2）　計測点 5　寸法 4（狭い 0）　段 0　重なり 2　除外 1";
  EXPECT_EQ(lines, (std::vector<std::u16string>{
                       six + u"　除外 1　追加 1　候補 6",  // dropped and added
                       five + u"　候補 7",                 // Backspace: the add taken back
                       five + u"　候補 7",                 // Z alone
                       six + u"　候補 7",                  // Ctrl+Z: the drop taken back
                       six + u"　候補 7",
                   }));
}

// The counts line tells in a tooltip what its counts mean.
TEST_F(Win32RunTest, PreviewCountsLineExplainsItsCounts) {
  std::u16string tip;
  std::vector<Script::Step> steps = {Click(kPreviewId)};
  for (auto& step : PickSampleChain()) steps.push_back(std::move(step));
  steps.push_back([&] {
    const HWND preview = PreviewWindowHandle();
    if (!preview || !CountsLineText().starts_with(u"取得点")) return false;
    struct Found {
      HWND owner;
      HWND tip;
    } found{preview, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND w, LPARAM param) -> BOOL {
          auto* f = reinterpret_cast<Found*>(param);
          wchar_t cls[32] = {};
          ::GetClassNameW(w, cls, 32);
          if (::GetWindow(w, GW_OWNER) != f->owner || std::wstring(cls) != TOOLTIPS_CLASSW) {
            return TRUE;
          }
          f->tip = w;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    if (found.tip) {
      wchar_t text[512] = {};
      TTTOOLINFOW tool{};
      tool.cbSize = TTTOOLINFOW_V2_SIZE;
      tool.lpszText = text;
      if (::SendMessageW(found.tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool))) {
        tip.assign(text, text + std::wcslen(text));
        EXPECT_EQ(reinterpret_cast<HWND>(tool.uId),
                  ::GetDlgItem(preview, previewwindow::kCountsLineId));
      }
    }
    return true;
  });
  steps.push_back(Click(kCancelId));
  if (!Run(std::move(steps))) GTEST_SKIP() << kNoWindow;
  EXPECT_NE(tip.find(u"段："), std::u16string::npos) << U8(tip);
  EXPECT_NE(tip.find(u"重なり："), std::u16string::npos) << U8(tip);
}

}  // namespace
