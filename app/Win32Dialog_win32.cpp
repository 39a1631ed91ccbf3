// The settings dialog as a Windows dialog box built in code. It only moves
// values between the controls and ControlState; the checks, the settings and
// the order of a run belong to the caller.
#include <windows.h>
// These need windows.h first.
#include <commctrl.h>
#include <imm.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MyFunc.h"
#include "PreviewWindow.h"
#include "Win32Dialog.h"

namespace {

using namespace win32dialog;

// ---- Layout, in 96-dpi design pixels of the client area --------------------

struct Box {
  int x, y, w, h;
};

// The base dialog is 518 wide; the further options stand in a panel of
// their own to its right, so every base control keeps its place.
constexpr int kClientWidth = 518 + 300;
constexpr int kClientHeight = 456;
constexpr Box kUpperPanel = {0, 0, 518, 415};
constexpr Box kMorePanel = {518, 0, 300, 415};
constexpr Box kLowerPanel = {0, 415, kClientWidth, 41};

constexpr COLORREF kBackColor = RGB(192, 220, 192);
constexpr COLORREF kMemoColor = RGB(187, 235, 244);

constexpr int kFontHeight = 13;       // Tahoma, character height
constexpr int kSmallFontHeight = 11;  // the "（線矢印）" note
constexpr int kLabelHeight = 16;
constexpr int kRadioItemHeight = 17;

// Left: a label right-aligned against the control; Before: one that begins
// at labelLeft and runs towards the control.
enum class LabelSide { None, Left, Before, Above };

// Where each control stands. labelLeft is where a label at the control's left
// may begin; unitWidth sizes the unit label after an edit.
struct Place {
  ControlId id;
  Box box;
  LabelSide label;
  int labelLeft;
  int unitWidth;
};

constexpr Place kPlaces[] = {
    {ControlId::ComboBox1, {48, 4, 81, 24}, LabelSide::Left, 4, 0},
    {ControlId::ComboBox2, {48, 28, 81, 24}, LabelSide::Left, 4, 0},
    {ControlId::Edit7, {48, 64, 33, 24}, LabelSide::Left, 4, 48},
    {ControlId::Edit8, {48, 88, 33, 24}, LabelSide::Left, 4, 20},
    {ControlId::Edit1, {72, 112, 57, 24}, LabelSide::Left, 4, 0},
    {ControlId::ComboBox3, {136, 28, 169, 24}, LabelSide::Above, 0, 0},
    {ControlId::Edit2, {200, 56, 105, 24}, LabelSide::Left, 136, 0},
    {ControlId::Edit3, {200, 80, 105, 24}, LabelSide::Left, 136, 0},
    {ControlId::ComboBox4, {200, 136, 105, 24}, LabelSide::Left, 8, 0},
    {ControlId::ComboBox5, {200, 160, 105, 24}, LabelSide::Left, 8, 0},
    {ControlId::RadioGroup1, {8, 184, 145, 41}, LabelSide::None, 0, 0},
    {ControlId::RadioGroup2, {160, 184, 145, 41}, LabelSide::None, 0, 0},
    // Each check box of the row ends where the next begins.
    {ControlId::CheckBox1, {8, 232, 144, 17}, LabelSide::None, 0, 0},
    {ControlId::CheckBox2, {152, 232, 104, 17}, LabelSide::None, 0, 0},
    {ControlId::CheckBox3, {256, 232, 128, 17}, LabelSide::None, 0, 0},
    {ControlId::CheckBox4, {384, 232, 105, 17}, LabelSide::None, 0, 0},
    {ControlId::Edit4, {200, 252, 57, 24}, LabelSide::Left, 8, 48},
    {ControlId::Edit5, {200, 276, 57, 24}, LabelSide::Left, 8, 48},
    {ControlId::Edit6, {200, 300, 57, 24}, LabelSide::Left, 8, 48},
    {ControlId::RadioGroup3, {8, 328, 145, 67}, LabelSide::None, 0, 0},
    // CheckBox5..9 stand in GroupBox1 (160, 328); the frame's origin is added.
    {ControlId::CheckBox5, {160 + 8, 328 + 16, 197, 16}, LabelSide::None, 0, 0},
    {ControlId::CheckBox6, {160 + 8, 328 + 32, 197, 16}, LabelSide::None, 0, 0},
    {ControlId::CheckBox7, {160 + 8, 328 + 48, 197, 16}, LabelSide::None, 0, 0},
    {ControlId::CheckBox8, {160 + 213, 328 + 16, 132, 16}, LabelSide::None, 0, 0},
    {ControlId::CheckBox9, {160 + 213, 328 + 32, 132, 16}, LabelSide::None, 0, 0},
};

constexpr Box kGroupBox1 = {160, 328, 353, 67};
constexpr Box kMemo1 = {312, 0, 201, 225};
// Along the bottom of the upper panel, inside its bevel.
constexpr Box kLabelM = {1, 398, 516, 16};
// "（線矢印）" above the arrow length and angle, in the gap under ComboBox2.
constexpr Box kArrowNote = {8, 52, 80, 12};
// The end-mark scale's note, after its edit, up to the notice; in the small
// font, as the dialog's font would not leave room for its closing bracket.
constexpr Box kScaleNote = {133, 116, 177, 16};
constexpr Box kButton1 = {4, 415 + 4, 85, 35};
constexpr Box kButton2 = {100, 415 + 4, 130, 35};
// In the free space right of Cancel, and after it in the Tab order.
constexpr Box kPreviewButton = {241, 415 + 4, 110, 35};
constexpr std::u16string_view kPreviewCaption = u"プレビュー(&P)";

constexpr int kUnitWidth = 48;        // "図寸mm"
constexpr int kPresetNameLimit = 32;  // UTF-16 code units

// The further options and the frame around them, as high as what it holds,
// with the row of presets above the tier table and the line of what the
// settings measure under them.
struct MoreLayout {
  std::vector<Place> places;
  Box presetLabel, presetList, presetSave, presetDelete;
  Box pointsLine;
  Box frame;
};

constexpr std::u16string_view kPresetCaption = u"プリセット";
constexpr std::u16string_view kPresetSaveCaption = u"登録";
constexpr std::u16string_view kPresetDeleteCaption = u"削除";

// A label's width in design pixels, a little more than the dialog's font
// draws it: a full-width character a little wider than the font is high.
int LabelWidth(std::u16string_view text) {
  int w = 4;
  for (const char16_t c : text) w += c < 0x80 ? 7 : kFontHeight + 2;
  return w;
}

// The further options laid out from the model, in Tab order from the top of
// their frame: a check box a row; an edit right-aligned with its unit after
// it and its label at its left (against the edit when it belongs to the check
// box above it, else from the frame's left); a list after its label, and on
// its row what it alone brings in (the tier table: a row per tier, its kind
// and its layers); a radio group as a frame.
MoreLayout LayOutMoreOptions() {
  const Box frame = {kMorePanel.x + 4, 4, kMorePanel.w - 8, 0};
  const int left = frame.x + 8;
  const int width = frame.w - 16;
  const int right = left + width;
  MoreLayout layout;
  int y = frame.y + 18;  // below the frame's caption
  for (const ControlId id : TabOrder()) {
    if (!IsMoreOption(id)) continue;
    const ControlInfo& info = Info(id);
    if (id == ControlId::ComboBox6) {
      // The presets keep the tier table: their row heads it.
      y += 4;
      layout.presetLabel = {left, y + (24 - kLabelHeight) / 2, LabelWidth(kPresetCaption),
                            kLabelHeight};
      const int listLeft = left + LabelWidth(kPresetCaption) + 4;
      layout.presetDelete = {right - 48, y, 48, 24};
      layout.presetSave = {right - 100, y, 48, 24};
      layout.presetList = {listLeft, y, right - 104 - listLeft, 24};
      y += 28;
    }
    if (!layout.places.empty() && StandsBesideThePrevious(id)) {
      const Place& list = layout.places.back();
      const int x = list.box.x + list.box.w + 4;
      if (info.kind == ControlKind::Edit) {
        const int editLeft = x + LabelWidth(info.caption) + 4;
        layout.places.push_back(
            {id, {editLeft, list.box.y, right - editLeft, 24}, LabelSide::Left, x, 0});
      } else {
        layout.places.push_back(
            {id, {x + 4, list.box.y + 3, right - x - 4, 17}, LabelSide::None, 0, 0});
      }
      continue;
    }
    switch (info.kind) {
      case ControlKind::Check:
        layout.places.push_back({id, {left, y, width, 17}, LabelSide::None, 0, 0});
        y += 22;
        break;
      case ControlKind::Edit: {
        const int x = right - kUnitWidth - 3 - 57;
        const bool belongs =
            info.enabledBy != ControlId::Count && Info(info.enabledBy).kind == ControlKind::Check;
        if (!belongs && !layout.places.empty()) y += 4;
        layout.places.push_back(
            {id, {x, y, 57, 24}, belongs ? LabelSide::Left : LabelSide::Before, left, kUnitWidth});
        y += 28;
        break;
      }
      case ControlKind::List: {
        // The tier kinds in one column, whatever their labels.
        const int x = left + std::max(LabelWidth(info.caption), 40) + 4;
        layout.places.push_back({id, {x, y, 72, 24}, LabelSide::Before, left, 0});
        y += 26;
        break;
      }
      case ControlKind::Radio:
        layout.places.push_back({id, {left, y, width, 41}, LabelSide::None, 0, 0});
        y += 45;
        break;
    }
  }
  // Two lines: the count, and why it is too few.
  layout.pointsLine = {left, y + 6, width, 2 * kLabelHeight};
  y += 6 + 2 * kLabelHeight;
  layout.frame = frame;
  layout.frame.h = y + 4 - frame.y;
  return layout;
}

const MoreLayout& More() {
  static const MoreLayout layout = LayOutMoreOptions();
  return layout;
}

const Place* PlaceOf(ControlId id) {
  for (const Place& p : kPlaces) {
    if (p.id == id) return &p;
  }
  for (const Place& p : More().places) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

std::wstring W(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }
std::u16string U(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }

// ---- The dialog --------------------------------------------------------------

class Win32Dialog final : public Dialog {
 public:
  explicit Win32Dialog(DialogMode mode)
      : mode_(std::move(mode)), caption_(AppCaptionFor(mode_.directionArg)) {}
  ~Win32Dialog() override { FreeResources(); }

  void SetTextKindItems(const std::vector<std::u16string>& items) override {
    textKinds_ = items;
    cache_.ComboBox3 = -1;
    if (hwnd_) FillTextKinds();
  }

  void SetControls(const ControlState& state) override {
    cache_ = state;
    if (hwnd_) {
      WriteControls(state);
      SettingsChanged();
    }
  }

  ControlState GetControls() const override { return hwnd_ ? ReadControls() : cache_; }

  void SetPosition(int32_t left, int32_t top) override {
    position_ = POINT{left, top};
    // Applied as given, even off the desktop: the user put it there.
    if (hwnd_) {
      ::SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }

  void GetPosition(int32_t& left, int32_t& top) const override {
    if (hwnd_) {
      RECT r{};
      ::GetWindowRect(hwnd_, &r);
      left = r.left;
      top = r.top;
    } else if (position_) {
      left = position_->x;
      top = position_->y;
    }
  }

  void SetStatus(const std::u16string& text) override {
    status_ = text;
    if (!hwnd_) return;
    const HWND label = ::GetDlgItem(hwnd_, kStatusId);
    ::SetWindowTextW(label, W(text).c_str());
    // The engine runs without pumping messages: paint now or never.
    ::InvalidateRect(label, nullptr, TRUE);
    ::UpdateWindow(label);
  }

  void ShowMessage(const std::u16string& text, MessageKind kind) override {
    const UINT icon = kind == MessageKind::Question ? MB_ICONQUESTION
                      : kind == MessageKind::Error  ? MB_ICONERROR
                                                    : 0;
    ::MessageBoxW(hwnd_, W(text).c_str(), W(caption_).c_str(), MB_OK | icon);
  }

  void FocusControl(ControlId id) override {
    if (!hwnd_) return;
    if (const HWND target = FocusTarget(FocusableFor(id, ReadControls(), mode_))) {
      // Through the dialog manager, so the default button and the edit
      // selection follow the focus as they do for Tab.
      ::SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
    }
  }

  void Run(DialogEvents& events) override {
    static const bool initialised = [] {
      INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
      return ::InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)initialised;
    events_ = &events;
    ended_ = false;
    const std::vector<DWORD> dialogTemplate = BuildTemplate();
    ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr),
                              reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()), nullptr,
                              &Win32Dialog::DialogProc, reinterpret_cast<LPARAM>(this));
    events_ = nullptr;
    hwnd_ = nullptr;
    FreeResources();
  }

  void EndRun() override {
    ended_ = true;
    if (hwnd_) ::EndDialog(hwnd_, 0);
  }

 private:
  static constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE |
                                  DS_MODALFRAME | DS_SETFOREGROUND;
  // The dialog is the program's only window, so it has its own task bar button.
  static constexpr DWORD kExStyle = WS_EX_APPWINDOW;

  int Scale(int v) const { return ::MulDiv(v, dpi_, 96); }

  // A template with the caption and no controls: the controls are made in
  // pixels by CreateControls, not in dialog units.
  std::vector<DWORD> BuildTemplate() const {
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    DLGTEMPLATE header{};
    header.style = kStyle;
    header.dwExtendedStyle = kExStyle;
    std::memcpy(words.data(), &header, sizeof header);
    words.push_back(0);  // no menu
    words.push_back(0);  // the standard dialog class
    for (char16_t c : caption_) words.push_back(static_cast<WORD>(c));
    words.push_back(0);
    std::vector<DWORD> aligned((words.size() + 1) / 2, 0);
    std::memcpy(aligned.data(), words.data(), words.size() * sizeof(WORD));
    return aligned;
  }

  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
      ::SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
      return reinterpret_cast<Win32Dialog*>(lParam)->OnInit(hwnd);
    }
    auto* self = reinterpret_cast<Win32Dialog*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
    return self ? self->Handle(msg, wParam, lParam) : FALSE;
  }

  INT_PTR OnInit(HWND hwnd) {
    hwnd_ = hwnd;
    focusBeforePreview_ = nullptr;
    const HDC dc = ::GetDC(hwnd);
    dpi_ = ::GetDeviceCaps(dc, LOGPIXELSY);
    ::ReleaseDC(hwnd, dc);
    if (dpi_ <= 0) dpi_ = 96;
    CreateResources();

    RECT outer{0, 0, Scale(kClientWidth), Scale(kClientHeight)};
    ::AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
    ::SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowTextW(hwnd, W(caption_).c_str());

    CreateControls();
    FillTextKinds();
    WriteControls(cache_);
    EnableControls();
    SetStatus(status_);
    if (position_) SetPosition(position_->x, position_->y);

    if (events_) events_->FormShow();
    if (hwnd_ && !ended_) {
      FillPresetNames(events_->ChosenPreset());
      // The first picture already tells what the settings measure.
      ::KillTimer(hwnd_, kPointsLineTimer);
      ShowPointsLine();
      if (const HWND first = ::GetNextDlgTabItem(hwnd, nullptr, FALSE)) ::SetFocus(first);
    }
    return FALSE;  // the focus is set
  }

  INT_PTR Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
      case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id >= ControlWindowId(ControlId(0)) &&
            (code == EN_CHANGE || code == CBN_SELCHANGE || code == BN_CLICKED)) {
          SettingsChanged();
        }
        if (code == EN_CHANGE) {
          RefuseControlCharacters(id);
          return TRUE;
        }
        if (id >= kPresetListId && id <= kPresetDeleteId) {
          if (events_ && !ended_) HandlePresetCommand(id, code);
          return TRUE;
        }
        if (code != BN_CLICKED || !events_ || ended_) return FALSE;
        if (id == kPreviewId) {
          TogglePreview();
          return TRUE;
        }
        if (id == kOkId) {
          events_->Button1Click();
          return TRUE;
        }
        if (id == kCancelId) {
          events_->Button2Click();
          return TRUE;
        }
        return FALSE;
      }
      case WM_TIMER:
        if (wParam != kPointsLineTimer) return FALSE;
        ::KillTimer(hwnd_, kPointsLineTimer);
        ShowPointsLine();
        return TRUE;
      case kRefusedMessage:
        ShowMessage(
            ControlCharacterMessage(static_cast<ControlId>(wParam), static_cast<char16_t>(lParam)),
            MessageKind::Plain);
        // The box hands the focus back to the edit, caret in place.
        return TRUE;
      case WM_CLOSE:
        // The close box and Alt+F4; the dialog manager would turn this into Cancel.
        if (events_ && !ended_) events_->Close();
        return TRUE;
      case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(backBrush_);
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORBTN: {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        const bool memo = reinterpret_cast<HWND>(lParam) == ::GetDlgItem(hwnd_, kMemoId);
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkColor(dc, memo ? kMemoColor : kBackColor);
        return reinterpret_cast<INT_PTR>(memo ? memoBrush_ : backBrush_);
      }
      case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(hwnd_, &ps);
        for (const Box& panel : {kUpperPanel, kMorePanel, kLowerPanel}) {
          RECT r = Rect(panel);
          ::DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
        }
        ::EndPaint(hwnd_, &ps);
        return TRUE;
      }
      case WM_DESTROY:
        // The children still exist here; later GetControls calls see this.
        cache_ = ReadControls();
        if (preview_) preview_->Close();
        hwnd_ = nullptr;
        return FALSE;
      default: return FALSE;
    }
  }

  // A change of the settings: what does something, the points line and the
  // preview follow. The line waits for a burst of changes to end, and lets a
  // clicked box show its tick before a huge selection is counted.
  static constexpr UINT_PTR kPointsLineTimer = 1;
  static constexpr UINT kPointsLineDelayMs = 40;

  void SettingsChanged() {
    EnableControls();
    ::SetTimer(hwnd_, kPointsLineTimer, kPointsLineDelayMs, nullptr);
    if (preview_) preview_->Changed();
  }

  void ShowPointsLine() {
    if (!hwnd_ || !events_ || ended_) return;
    const std::u16string line = events_->PointsLine(ReadControls());
    const HWND label = ::GetDlgItem(hwnd_, kPointsLineId);
    if (EditText(label) != line) ::SetWindowTextW(label, W(line).c_str());
  }

  // Controls that do nothing in this mode or with these settings are
  // disabled, their labels and frame with them; their values stay.
  void EnableControls() {
    const ControlState s = ReadControls();
    for (int n = 0; n < kControlCount; ++n) {
      const auto id = static_cast<ControlId>(n);
      const BOOL enabled = IsEnabled(id, s, mode_) ? TRUE : FALSE;
      if (Info(id).kind == ControlKind::Radio) {
        for (int i = 0; i < Info(id).itemCount; ++i) ::EnableWindow(RadioItem(id, i), enabled);
      }
      ::EnableWindow(Item(id), enabled);
      for (const HWND label : labels_[static_cast<size_t>(n)]) ::EnableWindow(label, enabled);
    }
    ::EnableWindow(::GetDlgItem(hwnd_, kGroupBox1Id), RangePicksEnabled(mode_) ? TRUE : FALSE);
  }

  // Pasting is the way a control character gets into an edit: the edit
  // goes back to its text before the change, and the message follows once
  // the notification has returned.
  static constexpr UINT kRefusedMessage = WM_APP + 1;

  void RefuseControlCharacters(int windowId) {
    for (const ControlId id : TabOrder()) {
      if (Info(id).kind != ControlKind::Edit || ControlWindowId(id) != windowId) continue;
      std::u16string& before = editTexts_[static_cast<size_t>(id)];
      const HWND edit = Item(id);
      const std::u16string now = EditText(edit);
      DWORD caret = 0;
      ::SendMessageW(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
      const auto bad = FindControlCharacter(now);
      // A character beyond the BMP may be typed as two characters, one half
      // each: a high half just before the caret waits for its partner. OK
      // still refuses one that is left alone.
      const bool halfTyped = bad && *bad + 1 == caret && MyFunc::IsHighSurrogate(now[*bad]) &&
                             !FindControlCharacter(std::u16string_view(now).substr(*bad + 1));
      if (!bad || halfTyped || restoring_) {
        before = now;
        return;
      }
      const DWORD added = static_cast<DWORD>(now.size() - std::min(now.size(), before.size()));
      const DWORD at =
          std::min<DWORD>(caret - std::min(caret, added), static_cast<DWORD>(before.size()));
      restoring_ = true;
      ::SetWindowTextW(edit, W(before).c_str());
      restoring_ = false;
      ::SendMessageW(edit, EM_SETSEL, at, at);
      ::PostMessageW(hwnd_, kRefusedMessage, static_cast<WPARAM>(id),
                     static_cast<LPARAM>(now[*bad]));
      return;
    }
  }

  static std::u16string EditText(HWND edit) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return U(text);
  }

  RECT Rect(const Box& b) const {
    return RECT{Scale(b.x), Scale(b.y), Scale(b.x + b.w), Scale(b.y + b.h)};
  }

  HWND Add(const wchar_t* windowClass, std::u16string_view text, DWORD style, DWORD exStyle,
           const Box& box, int id, HFONT font) {
    const RECT r = Rect(box);
    const HWND child = ::CreateWindowExW(
        exStyle, windowClass, W(text).c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
        r.left, r.top, r.right - r.left, r.bottom - r.top, hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
  }

  HWND AddLabel(std::u16string_view text, const Box& box, DWORD align, HFONT font = nullptr,
                int id = -1) {
    return Add(L"STATIC", text, SS_NOPREFIX | align, 0, box, id, font ? font : font_);
  }

  // Children are made in Tab order: the dialog manager tabs through them in
  // the order of creation. Labels and frames have no tab stop.
  void CreateControls() {
    for (std::vector<HWND>& labels : labels_) labels.clear();
    for (const ControlId id : TabOrder()) {
      const Place* place = PlaceOf(id);
      if (!place) continue;
      if (id == ControlId::ComboBox6) CreatePresetRow();
      CreateControl(*place);
      // Frames come after what they hold, so they lie beneath it.
      if (id == ControlId::CheckBox9) {
        Add(L"BUTTON", kGroupBox1Caption, BS_GROUPBOX | WS_GROUP, 0, kGroupBox1, kGroupBox1Id,
            font_);
      }
    }
    // The points line stands in the further options' frame: made before it, as
    // they are, so that it lies above it.
    AddLabel(u"", More().pointsLine, SS_LEFT, nullptr, kPointsLineId);
    // The further options come last in the Tab order, so their frame follows them.
    Add(L"BUTTON", kMoreOptionsCaption, BS_GROUPBOX | WS_GROUP, 0, More().frame, kMoreOptionsId,
        font_);
    AddLabel(Info(ControlId::Edit7).note, kArrowNote, SS_LEFTNOWORDWRAP, smallFont_);
    AddLabel(Info(ControlId::Edit1).note, kScaleNote, SS_LEFTNOWORDWRAP, smallFont_);

    std::u16string notice;
    for (const std::u16string& line : NoticeLinesFor(mode_.directionArg)) {
      if (!notice.empty()) notice += u"\r\n";
      notice += line;
    }
    // Read-only and without a tab stop: the notice is there to be read.
    Add(L"EDIT", notice, ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE,
        kMemo1, kMemoId, font_);
    AddLabel(u"", kLabelM, SS_CENTER, nullptr, kStatusId);

    Add(L"BUTTON", kButton1Caption, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, kButton1, kOkId,
        font_);
    Add(L"BUTTON", kButton2Caption, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, kButton2, kCancelId,
        font_);
    const HWND preview = Add(L"BUTTON", kPreviewCaption, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0,
                             kPreviewButton, kPreviewId, font_);
    ::SetWindowSubclass(preview, &Win32Dialog::PreviewButtonProc, 0,
                        reinterpret_cast<DWORD_PTR>(this));
  }

  // Made in Tab order before the tier table it loads and saves.
  void CreatePresetRow() {
    AddLabel(kPresetCaption, More().presetLabel, SS_LEFTNOWORDWRAP);
    const Box& b = More().presetList;
    const HWND combo =
        Add(L"COMBOBOX", u"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
            0, {b.x, b.y, b.w, b.h + 160}, kPresetListId, font_);
    ::SendMessageW(combo, CB_LIMITTEXT, kPresetNameLimit, 0);
    FitComboHeight(combo, Scale(b.h));
    Add(L"BUTTON", kPresetSaveCaption, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, More().presetSave,
        kPresetSaveId, font_);
    Add(L"BUTTON", kPresetDeleteCaption, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0,
        More().presetDelete, kPresetDeleteId, font_);
  }

  // The names the run offers; text stays in the box as it was typed or chosen.
  void FillPresetNames(const std::u16string& text) {
    const HWND combo = ::GetDlgItem(hwnd_, kPresetListId);
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    if (events_) {
      for (const std::u16string& name : events_->PresetNames()) AddItem(combo, name);
    }
    ::SetWindowTextW(combo, W(text).c_str());
  }

  std::u16string PresetItem(LRESULT index) const {
    const HWND combo = ::GetDlgItem(hwnd_, kPresetListId);
    std::wstring item(static_cast<size_t>(::SendMessageW(combo, CB_GETLBTEXTLEN, index, 0)) + 1,
                      L'\0');
    item.resize(static_cast<size_t>(
        ::SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(item.data()))));
    return U(item);
  }

  // A name chosen from the list loads its tier table; 登録 keeps the table
  // under the name in the box, 削除 forgets that name.
  void HandlePresetCommand(int id, int code) {
    const HWND combo = ::GetDlgItem(hwnd_, kPresetListId);
    if (id == kPresetListId && code == CBN_SELCHANGE) {
      const LRESULT index = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
      if (index == CB_ERR) return;
      if (const auto loaded = events_->LoadPreset(ReadControls(), PresetItem(index))) {
        WriteControls(*loaded);
        SettingsChanged();
      }
      return;
    }
    if (code != BN_CLICKED) return;
    const std::u16string name = EditText(combo);
    if (id == kPresetSaveId) {
      if (!events_->SavePreset(ReadControls(), name)) {
        ShowMessage(u"プリセットの名前を入力して下さい", MessageKind::Plain);
        ::SetFocus(combo);
        return;
      }
      FillPresetNames(name);
    } else if (id == kPresetDeleteId) {
      if (!events_->DeletePreset(name)) {
        ::MessageBeep(MB_OK);
        return;
      }
      FillPresetNames(u"");
    }
  }

  // The preview reads the controls as they stand each time it redraws.
  void OpenPreview() {
    if (!preview_) {
      PreviewSource source;
      source.picture = [this](PreviewShow show) {
        return events_ && hwnd_ ? events_->Preview(ReadControls(), show) : PreviewPicture{};
      };
      source.shape = [this](ShapeEdit edit, PreviewPoint at) {
        const bool changed =
            events_ && hwnd_ && !ended_ && events_->Shape(ReadControls(), edit, at);
        if (changed) ShowPointsLine();
        return changed;
      };
      source.undoShaping = [this] {
        if (!events_ || ended_) return;
        events_->UndoShaping();
        ShowPointsLine();
      };
      source.undoLastShaping = [this] {
        if (!events_ || ended_) return;
        events_->UndoLastShaping();
        ShowPointsLine();
      };
      source.ok = [this] { PressFromPreview(kOkId); };
      source.accessKey = [this](char16_t letter) {
        for (const auto& [id, caption] :
             {std::pair{kOkId, kButton1Caption}, std::pair{kCancelId, kButton2Caption},
              std::pair{kPreviewId, kPreviewCaption}}) {
          if (SameLetter(letter, AccessLetter(caption))) {
            PressFromPreview(id);
            return true;
          }
        }
        return false;
      };
      source.loadPlace = [this] { return events_ ? events_->PreviewPlace() : std::nullopt; };
      source.savePlace = [this](const WindowPlace& place) {
        if (events_) events_->SavePreviewPlace(place);
      };
      preview_ = MakePreviewWindow(std::move(source));
    }
    preview_->Open(hwnd_);
    const HWND button = ::GetDlgItem(hwnd_, kPreviewId);
    if (::GetFocus() == button && !keyOnPreviewButton_) ReturnFocusFromPreviewButton();
  }

  // The preview button, its access key and the preview's own Alt+P open and
  // close the preview in turn.
  void TogglePreview() {
    if (!preview_ || !preview_->IsOpen()) {
      OpenPreview();
      return;
    }
    preview_->Close();
    if (::GetFocus() == ::GetDlgItem(hwnd_, kPreviewId) && !keyOnPreviewButton_) {
      ReturnFocusFromPreviewButton();
    }
  }

  // A button pressed from the preview's keys. The dialog becomes active first
  // and puts the focus back where it was, so that a check that refuses OK
  // shows its message and its control in front.
  void PressFromPreview(int id) {
    if (!hwnd_ || ended_) return;
    ::SetActiveWindow(hwnd_);
    const HWND button = ::GetDlgItem(hwnd_, id);
    if (button && ::IsWindowEnabled(button)) {
      ::SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
    }
  }

  // The letter after the '&' of a caption; 0 when it has none.
  static char16_t AccessLetter(std::u16string_view caption) {
    const size_t at = caption.find(u'&');
    return at == std::u16string_view::npos || at + 1 >= caption.size() ? 0 : caption[at + 1];
  }
  static bool SameLetter(char16_t a, char16_t b) {
    const auto lower = [](char16_t c) {
      return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
    };
    return a != 0 && lower(a) == lower(b);
  }

  // Its access key and a click leave the focus on the preview button, which
  // would then take Enter from OK: the focus goes back to the control the
  // user was on (OK when there was none), an edit's caret where it was. A
  // user who came to the button with the keyboard and pressed it there stays.
  void ReturnFocusFromPreviewButton() {
    HWND target = focusBeforePreview_;
    if (!target || !::IsChild(hwnd_, target) || !::IsWindowEnabled(target) ||
        !::IsWindowVisible(target)) {
      target = ::GetDlgItem(hwnd_, kOkId);
    }
    DWORD start = 0, end = 0;
    const bool edit = (::SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0;
    if (edit) {
      ::SendMessageW(target, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
    }
    // The button that took the focus looks like the default one now: OK is
    // made the default again, and the focus moves through the dialog manager.
    ::SendMessageW(::GetDlgItem(hwnd_, kPreviewId), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    ::SendMessageW(hwnd_, DM_SETDEFID, kOkId, 0);
    ::SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
    if (edit) ::SendMessageW(target, EM_SETSEL, start, end);
  }

  // Remembers where the focus came from whenever the preview button takes it,
  // and whether a key reached the button while it had the focus (the dialog
  // manager asks the focused control about every key, never about a click).
  static LRESULT CALLBACK PreviewButtonProc(HWND button, UINT msg, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR self) {
    auto* dialog = reinterpret_cast<Win32Dialog*>(self);
    if (msg == WM_SETFOCUS) {
      dialog->focusBeforePreview_ = reinterpret_cast<HWND>(wParam);
      dialog->keyOnPreviewButton_ = false;
    } else if (msg == WM_GETDLGCODE && lParam != 0) {
      const UINT key = reinterpret_cast<const MSG*>(lParam)->message;
      if (key == WM_KEYDOWN || key == WM_CHAR || key == WM_SYSKEYDOWN || key == WM_SYSCHAR) {
        dialog->keyOnPreviewButton_ = true;
      }
    } else if (msg == WM_NCDESTROY) {
      ::RemoveWindowSubclass(button, &Win32Dialog::PreviewButtonProc, 0);
    }
    return ::DefSubclassProc(button, msg, wParam, lParam);
  }

  void CreateControl(const Place& place) {
    const ControlInfo& info = Info(place.id);
    std::vector<HWND>& labels = labels_[static_cast<size_t>(place.id)];
    const std::u16string caption = CaptionFor(place.id, mode_.directionArg);
    const Box& b = place.box;
    if (place.label == LabelSide::Left || place.label == LabelSide::Before) {
      const Box label{place.labelLeft, b.y + (b.h - kLabelHeight) / 2, b.x - 4 - place.labelLeft,
                      kLabelHeight};
      labels.push_back(
          AddLabel(caption, label, place.label == LabelSide::Left ? SS_RIGHT : SS_LEFTNOWORDWRAP));
    } else if (place.label == LabelSide::Above) {
      labels.push_back(
          AddLabel(caption, {b.x, b.y - kLabelHeight, b.w, kLabelHeight}, SS_LEFTNOWORDWRAP));
    }
    const int id = ControlWindowId(place.id);
    switch (info.kind) {
      case ControlKind::List: {
        // The height given is the dropped-down list's; the closed box is sized below.
        const HWND combo =
            Add(L"COMBOBOX", u"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0,
                {b.x, b.y, b.w, b.h + 220}, id, font_);
        for (const std::u16string_view item : info.items) AddItem(combo, item);
        FitComboHeight(combo, Scale(b.h));
        break;
      }
      case ControlKind::Edit: {
        const HWND edit = Add(L"EDIT", u"", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP,
                              WS_EX_CLIENTEDGE, b, id, font_);
        ::SendMessageW(edit, EM_SETLIMITTEXT, static_cast<WPARAM>(info.maxLength), 0);
        // Numbers only: keep the input method away from these edits.
        if (!info.imeAllowed) ::ImmAssociateContextEx(edit, nullptr, 0);
        // A further option's note (a tier's layers: empty is every layer)
        // stands in the empty edit, as there is no room beside it.
        if (IsMoreOption(place.id) && info.note.size() > 2) {
          const std::wstring cue = W(info.note.substr(1, info.note.size() - 2));
          ::SendMessageW(edit, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(cue.c_str()));
        }
        if (place.unitWidth > 0) {
          labels.push_back(AddLabel(
              info.unit,
              {b.x + b.w + 3, b.y + (b.h - kLabelHeight) / 2, place.unitWidth, kLabelHeight},
              SS_LEFTNOWORDWRAP));
        }
        break;
      }
      case ControlKind::Radio: CreateRadioGroup(place, info); break;
      case ControlKind::Check:
        Add(L"BUTTON", caption, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0, b, id, font_);
        break;
    }
  }

  // The items fill the frame below its caption in columns, as a radio group does.
  void CreateRadioGroup(const Place& place, const ControlInfo& info) {
    const Box& b = place.box;
    const int columns = place.id == ControlId::RadioGroup3 ? 1 : 2;
    const int count = static_cast<int>(info.items.size());
    const int rows = (count + columns - 1) / columns;
    const int top = b.y + 16;
    const int rowHeight = (b.y + b.h - 4 - top) / rows;
    const int columnWidth = (b.w - 16) / columns;
    for (int i = 0; i < count; ++i) {
      const int column = i / rows;
      const int row = i % rows;
      const Box item{b.x + 8 + column * columnWidth,
                     top + row * rowHeight + (rowHeight - kRadioItemHeight) / 2, columnWidth - 2,
                     kRadioItemHeight};
      // The group's first button starts the group; a checked button is its tab stop.
      Add(L"BUTTON", info.items[static_cast<size_t>(i)],
          BS_AUTORADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), 0, item,
          RadioItemWindowId(place.id, i), font_);
    }
    // Made after its buttons, so it lies beneath them and ends their group.
    Add(L"BUTTON", CaptionFor(place.id, mode_.directionArg), BS_GROUPBOX | WS_GROUP, 0, b,
        ControlWindowId(place.id), font_);
  }

  static void AddItem(HWND combo, std::u16string_view text) {
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(text).c_str()));
  }

  // The closed box is as high as the layout says, whatever the font makes of
  // it. The field height maps to the box height with a frame that differs
  // between systems, so measure and correct until it fits.
  static void FitComboHeight(HWND combo, int height) {
    LRESULT field = ::SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int attempt = 0; attempt < 3 && field != CB_ERR; ++attempt) {
      RECT r{};
      ::GetWindowRect(combo, &r);
      const LONG error = height - (r.bottom - r.top);
      if (error == 0 || field + error <= 0) return;
      field += error;
      ::SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    }
  }

  HWND Item(ControlId id) const { return ::GetDlgItem(hwnd_, ControlWindowId(id)); }
  HWND RadioItem(ControlId id, int i) const {
    return ::GetDlgItem(hwnd_, RadioItemWindowId(id, i));
  }

  HWND FocusTarget(ControlId id) const {
    if (Info(id).kind != ControlKind::Radio) return Item(id);
    const int checked = CheckedRadio(id);
    return RadioItem(id, checked < 0 ? 0 : checked);
  }

  int CheckedRadio(ControlId id) const {
    for (int i = 0; i < Info(id).itemCount; ++i) {
      if (::SendMessageW(RadioItem(id, i), BM_GETCHECK, 0, 0) == BST_CHECKED) return i;
    }
    return -1;
  }

  void FillTextKinds() {
    const HWND combo = Item(ControlId::ComboBox3);
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& item : textKinds_) AddItem(combo, item);
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }

  void WriteControls(const ControlState& s) {
    for (int n = 0; n < kControlCount; ++n) {
      const auto id = static_cast<ControlId>(n);
      switch (Info(id).kind) {
        case ControlKind::List: {
          // An index past the end leaves the list without a selection.
          const HWND combo = Item(id);
          const int32_t index = *IndexField(s, id);
          const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
          const bool valid = index >= 0 && index < count;
          ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(valid ? index : -1), 0);
          break;
        }
        case ControlKind::Edit:
          // Shown whole even beyond the input limit, which only stops typing.
          // Values set from outside are not refused here: OK refuses them.
          restoring_ = true;
          ::SetWindowTextW(Item(id), W(*TextField(s, id)).c_str());
          restoring_ = false;
          editTexts_[static_cast<size_t>(id)] = *TextField(s, id);
          break;
        case ControlKind::Radio: {
          const int32_t index = *IndexField(s, id);
          for (int i = 0; i < Info(id).itemCount; ++i) {
            ::SendMessageW(RadioItem(id, i), BM_SETCHECK, i == index ? BST_CHECKED : BST_UNCHECKED,
                           0);
          }
          // Checking moves the group's tab stop; keep one when nothing is checked.
          if (CheckedRadio(id) < 0) {
            const HWND first = RadioItem(id, 0);
            ::SetWindowLongPtrW(first, GWL_STYLE,
                                ::GetWindowLongPtrW(first, GWL_STYLE) | WS_TABSTOP);
          }
          break;
        }
        case ControlKind::Check:
          ::SendMessageW(Item(id), BM_SETCHECK, *CheckField(s, id) ? BST_CHECKED : BST_UNCHECKED,
                         0);
          break;
      }
    }
  }

  ControlState ReadControls() const {
    ControlState s;
    for (int n = 0; n < kControlCount; ++n) {
      const auto id = static_cast<ControlId>(n);
      switch (Info(id).kind) {
        case ControlKind::List: {
          const LRESULT index = ::SendMessageW(Item(id), CB_GETCURSEL, 0, 0);
          *IndexField(s, id) = index == CB_ERR ? -1 : static_cast<int32_t>(index);
          break;
        }
        case ControlKind::Edit: *TextField(s, id) = EditText(Item(id)); break;
        case ControlKind::Radio: *IndexField(s, id) = CheckedRadio(id); break;
        case ControlKind::Check:
          *CheckField(s, id) = ::SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
          break;
      }
    }
    return s;
  }

  void CreateResources() {
    FreeResources();
    backBrush_ = ::CreateSolidBrush(kBackColor);
    memoBrush_ = ::CreateSolidBrush(kMemoColor);
    font_ = MakeFont(L"Tahoma", kFontHeight, DEFAULT_CHARSET);
    smallFont_ = MakeFont(L"ＭＳ ゴシック", kSmallFontHeight, SHIFTJIS_CHARSET);
  }

  HFONT MakeFont(const wchar_t* face, int height, BYTE charset) const {
    LOGFONTW lf{};
    lf.lfHeight = -Scale(height);  // character height, as the layout is drawn
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = charset;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    for (int i = 0; i < LF_FACESIZE - 1 && face[i] != L'\0'; ++i) lf.lfFaceName[i] = face[i];
    return ::CreateFontIndirectW(&lf);
  }

  template <typename Handle>
  static void Free(Handle& object) {
    if (object) ::DeleteObject(object);
    object = nullptr;
  }

  void FreeResources() {
    Free(backBrush_);
    Free(memoBrush_);
    Free(font_);
    Free(smallFont_);
  }

  DialogMode mode_;
  std::u16string caption_;
  HWND hwnd_ = nullptr;
  DialogEvents* events_ = nullptr;
  bool ended_ = false;
  int dpi_ = 96;
  HBRUSH backBrush_ = nullptr;
  HBRUSH memoBrush_ = nullptr;
  HFONT font_ = nullptr;
  HFONT smallFont_ = nullptr;
  // What the controls hold while there is no window (before Run, after it).
  ControlState cache_;
  std::vector<std::u16string> textKinds_;
  std::u16string status_;
  std::optional<POINT> position_;
  // Each edit's text as last accepted, by ControlId.
  std::u16string editTexts_[kControlCount];
  bool restoring_ = false;
  std::unique_ptr<PreviewWindow> preview_;
  HWND focusBeforePreview_ = nullptr;
  bool keyOnPreviewButton_ = false;
  // Each control's labels (caption, unit), disabled with it.
  std::vector<HWND> labels_[kControlCount];
};

}  // namespace

std::unique_ptr<Dialog> MakeWin32Dialog(DialogMode mode) {
  return std::make_unique<Win32Dialog>(std::move(mode));
}
