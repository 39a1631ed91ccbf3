// The preview window: paints a display list with GDI, zooms about the
// cursor, pans by dragging and fits on a double click. It only reads the
// picture it is given; nothing a run writes passes through here.
#include <windows.h>
// The headers below need windows.h first.
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Decimate.h"
#include "LineWrap.h"
#include "MyFunc.h"
#include "PreviewPlace.h"
#include "PreviewWindow.h"

namespace {

using namespace previewwindow;

constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshDelayMs = 120;  // a burst of typing redraws once
constexpr int kMargin = 16;            // around the fitted picture, design pixels
constexpr int kCountsHeight = 20;
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr int kMinimumSide = 160;
constexpr int kClickSlop = 3;     // a press moving less than this many design pixels is a click
constexpr int kPickRadius = 7;    // design pixels around a point that a click on it may miss by
constexpr UINT kMenuOffered = 1;  // context menu items
constexpr UINT kMenuUndo = 2;
constexpr UINT kMenuFit = 3;
constexpr UINT kMenuUndoLast = 4;

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kMessage = RGB(192, 0, 0);

std::wstring W(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

void CopyFace(LOGFONTW& lf, std::wstring_view face) {
  const size_t n = std::min(face.size(), size_t{LF_FACESIZE - 1});
  face.copy(lf.lfFaceName, n);
  lf.lfFaceName[n] = L'\0';
}

COLORREF Colour(const PaintStyle& style) {
  const uint32_t rgb = PaintColour(style);
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Pens and brushes by colour (and pens by width), made once per paint.
class GdiCache {
 public:
  explicit GdiCache(HDC dc) : dc_(dc) {}
  ~GdiCache() {
    for (auto& [c, pen] : pens_) ::DeleteObject(pen);
    for (auto& [c, brush] : brushes_) ::DeleteObject(brush);
  }
  GdiCache(const GdiCache&) = delete;
  GdiCache& operator=(const GdiCache&) = delete;

  void Pen(COLORREF c, int width = 1) {
    const uint64_t key = (uint64_t{static_cast<uint32_t>(width)} << 32) | c;
    auto it = pens_.find(key);
    if (it == pens_.end()) it = pens_.emplace(key, ::CreatePen(PS_SOLID, width, c)).first;
    ::SelectObject(dc_, it->second);
  }
  void Brush(COLORREF c) {
    auto it = brushes_.find(c);
    if (it == brushes_.end()) it = brushes_.emplace(c, ::CreateSolidBrush(c)).first;
    ::SelectObject(dc_, it->second);
  }
  void NoBrush() { ::SelectObject(dc_, ::GetStockObject(NULL_BRUSH)); }

 private:
  HDC dc_;
  std::map<uint64_t, HPEN> pens_;
  std::map<COLORREF, HBRUSH> brushes_;
};

class Win32PreviewWindow final : public PreviewWindow {
 public:
  explicit Win32PreviewWindow(PreviewSource source) : source_(std::move(source)) {}
  ~Win32PreviewWindow() override { Close(); }

  void Open(void* owner) override {
    // Shown without taking the focus: the settings stay where the user types.
    if (hwnd_) {
      ::ShowWindow(hwnd_, ::IsIconic(hwnd_) ? SW_SHOWNOACTIVATE : SW_SHOWNA);
      return;
    }
    const HWND dialog = static_cast<HWND>(owner);
    RegisterClass();
    const RECT place = PlaceBeside(dialog);
    hwnd_ = ::CreateWindowExW(0, W(kClassName).c_str(), W(kCaption).c_str(),
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place.left, place.top,
                              place.right - place.left, place.bottom - place.top, dialog, nullptr,
                              ::GetModuleHandleW(nullptr), this);
    if (!hwnd_) return;
    Refresh();
    Fit();
    ::ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    ::UpdateWindow(hwnd_);
  }

  bool IsOpen() const override { return hwnd_ != nullptr; }

  void Changed() override {
    if (hwnd_) ::SetTimer(hwnd_, kRefreshTimer, kRefreshDelayMs, nullptr);
  }

  void Close() override {
    if (hwnd_) ::DestroyWindow(hwnd_);
  }

 private:
  static void RegisterClass() {
    static const bool registered = [] {
      INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
      ::InitCommonControlsEx(&icc);  // the tooltip of the counts line
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
      wc.lpfnWndProc = &Win32PreviewWindow::WindowProc;
      wc.hInstance = ::GetModuleHandleW(nullptr);
      wc.hCursor = ::LoadCursorW(nullptr, IDC_CROSS);
      static const std::wstring name = W(kClassName);
      wc.lpszClassName = name.c_str();
      return ::RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
  }

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32PreviewWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    return self->Handle(hwnd, msg, wParam, lParam);
  }

  LRESULT Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
      case WM_CREATE: OnCreate(hwnd); return 0;
      case WM_SIZE:
        LayoutCountsLine();
        if (fitted_) Fit();
        return 0;
      case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = POINT{Scale(kMinimumSide), Scale(kMinimumSide)};
        return 0;
      }
      case WM_TIMER:
        if (wParam == kRefreshTimer) {
          ::KillTimer(hwnd, kRefreshTimer);
          Refresh();
          if (fitted_) Fit();
          ::InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(hwnd, &ps);
        RECT footer{};
        ::GetClientRect(hwnd, &footer);
        footer.top = PictureRect().bottom;
        ::FillRect(dc, &footer, ::GetSysColorBrush(COLOR_BTNFACE));
        PaintBuffered(dc);
        ::EndPaint(hwnd, &ps);
        return 0;
      }
      case WM_PRINTCLIENT: PaintBuffered(reinterpret_cast<HDC>(wParam)); return 0;
      case WM_MOUSEWHEEL: {
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::ScreenToClient(hwnd, &at);
        Zoom(at, std::pow(1.25, static_cast<short>(HIWORD(wParam)) / double(WHEEL_DELTA)));
        return 0;
      }
      case WM_LBUTTONDOWN:
        dragging_ = true;
        moved_ = false;
        dragFrom_ = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::SetCapture(hwnd);
        return 0;
      case WM_MOUSEMOVE:
        if (dragging_) {
          const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
          // A press that stays put is a click; the picture moves once it is a drag.
          if (!moved_ && std::max(std::abs(at.x - dragFrom_.x), std::abs(at.y - dragFrom_.y)) <=
                             Scale(kClickSlop)) {
            return 0;
          }
          moved_ = true;
          ox_ += at.x - dragFrom_.x;
          oy_ += at.y - dragFrom_.y;
          dragFrom_ = at;
          fitted_ = false;
          ::InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
      case WM_LBUTTONUP:
      case WM_CAPTURECHANGED:
        if (dragging_) {
          dragging_ = false;
          if (msg == WM_LBUTTONUP) {
            ::ReleaseCapture();
            if (!moved_) ClickAt(dragFrom_);
          }
        }
        return 0;
      case WM_LBUTTONDBLCLK: {
        // The second click of a double click on a point takes the first one back.
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (!ClickAt(at)) FitAndShow();
        return 0;
      }
      case WM_KEYDOWN: OnKey(static_cast<UINT>(wParam)); return 0;
      case WM_SYSCHAR:
        // Alt with a letter: the dialog's buttons answer to their access keys here too.
        if (source_.accessKey && source_.accessKey(static_cast<char16_t>(wParam))) return 0;
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
      case WM_CONTEXTMENU: ShowShapingMenu(lParam); return 0;
      case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->hwndItem != counts_) return FALSE;
        PaintCountsLine(item->hDC, item->rcItem);
        return TRUE;
      }
      case WM_CLOSE: ::DestroyWindow(hwnd); return 0;
      case WM_DESTROY:
        ::KillTimer(hwnd, kRefreshTimer);
        SavePlace(hwnd);
        if (font_) ::DeleteObject(font_);
        font_ = nullptr;
        counts_ = nullptr;
        hwnd_ = nullptr;
        return 0;
      default: return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }
  }

  void OnCreate(HWND hwnd) {
    hwnd_ = hwnd;
    const HDC dc = ::GetDC(hwnd);
    dpi_ = std::max(96, ::GetDeviceCaps(dc, LOGPIXELSY));
    ::ReleaseDC(hwnd, dc);
    LOGFONTW lf{};
    lf.lfHeight = -Scale(13);
    lf.lfCharSet = DEFAULT_CHARSET;
    CopyFace(lf, L"Tahoma");
    font_ = ::CreateFontIndirectW(&lf);
    // Drawn here, so that it wraps instead of losing its end; its window text
    // stays the whole line. It takes the mouse for its tooltip.
    counts_ =
        ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW | SS_NOTIFY, 0, 0,
                          0, 0, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCountsLineId)),
                          ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(counts_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    AddLegendTip(hwnd);
    LayoutCountsLine();
  }

  // What the counts that do not speak for themselves mean, shown over the counts line.
  void AddLegendTip(HWND hwnd) {
    const HWND tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                       WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd, nullptr,
                                       ::GetModuleHandleW(nullptr), nullptr);
    if (!tip) return;
    std::wstring legend;
    for (const std::u16string_view line : kCountsLegend) {
      if (!legend.empty()) legend += L"\r\n";
      legend += W(line);
    }
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;  // understood by every version of the control
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(counts_);
    tool.lpszText = legend.data();
    ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // A width makes the tip take its line breaks.
    ::SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, Scale(480));
    ::SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
  }

  int Scale(int v) const { return ::MulDiv(v, dpi_, 96); }

  // The client area above the counts line.
  RECT PictureRect() const {
    RECT r{};
    ::GetClientRect(hwnd_, &r);
    r.bottom = std::max(r.top, r.bottom - countsHeight_);
    return r;
  }

  // ---- The counts line -------------------------------------------------------

  // The counts line (or a failing check's message) in lines that fit width,
  // broken between its items only.
  std::vector<std::u16string> CountsLines(int width) const {
    if (countsItems_.empty() || !hwnd_) return {};
    const HDC dc = ::GetDC(hwnd_);
    const HGDIOBJ old = ::SelectObject(dc, font_);
    std::vector<std::u16string> lines = WrapItems(
        countsItems_, kCountsSeparator, std::max(1, width), [dc](std::u16string_view piece) {
          const std::wstring w = W(piece);
          SIZE size{};
          ::GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &size);
          return static_cast<double>(size.cx);
        });
    ::SelectObject(dc, old);
    ::ReleaseDC(hwnd_, dc);
    return lines;
  }

  int LineHeight() const { return Scale(16); }

  // As high as its lines need, at least one line's room; never more than
  // half the window, where the picture keeps the rest.
  void LayoutCountsLine() {
    if (!counts_) return;
    RECT r{};
    ::GetClientRect(hwnd_, &r);
    const int width = std::max(0L, r.right - Scale(8));
    const int lines = std::max<int>(1, static_cast<int>(CountsLines(width).size()));
    countsHeight_ = std::min(std::max(Scale(kCountsHeight), lines * LineHeight() + Scale(4)),
                             std::max(Scale(kCountsHeight), static_cast<int>(r.bottom / 2)));
    ::MoveWindow(counts_, Scale(4), r.bottom - countsHeight_, width, countsHeight_, TRUE);
  }

  // Red only for a failing check's message: counts and notices are not errors.
  void PaintCountsLine(HDC dc, RECT r) {
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    const HGDIOBJ old = ::SelectObject(dc, font_);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, picture_.message.empty() ? ::GetSysColor(COLOR_BTNTEXT) : kMessage);
    const std::vector<std::u16string> lines = CountsLines(r.right - r.left);
    const int height = static_cast<int>(lines.size()) * LineHeight();
    int y = r.top + std::max(0, static_cast<int>(r.bottom - r.top - height) / 2);
    for (const std::u16string& line : lines) {
      const std::wstring w = W(line);
      ::TextOutW(dc, r.left, y, w.c_str(), static_cast<int>(w.size()));
      y += LineHeight();
    }
    ::SelectObject(dc, old);
  }

  // ---- Place -----------------------------------------------------------------

  // The remembered place or one beside the dialog, wholly on the work area
  // of the monitor it lies on.
  RECT PlaceBeside(HWND dialog) const {
    RECT d{};
    ::GetWindowRect(dialog, &d);
    const HDC dc = ::GetDC(dialog);
    const int dpi = std::max(96, ::GetDeviceCaps(dc, LOGPIXELSY));
    ::ReleaseDC(dialog, dc);
    PreviewPlaceRequest request;
    request.dialog = {d.left, d.top, d.right, d.bottom};
    request.width = ::MulDiv(kDefaultWidth, dpi, 96);
    request.height = ::MulDiv(kDefaultHeight, dpi, 96);
    request.gap = ::MulDiv(4, dpi, 96);
    request.narrowest = ::MulDiv(kMinimumSide * 2, dpi, 96);
    request.saved = LoadPlace();
    // A remembered place on a monitor that is gone counts for nothing.
    HMONITOR monitor = nullptr;
    if (const std::optional<WindowPlace>& p = request.saved) {
      const RECT r{p->left, p->top, p->left + p->width, p->top + p->height};
      monitor = ::MonitorFromRect(&r, MONITOR_DEFAULTTONULL);
      if (!monitor) request.saved.reset();
    }
    if (!monitor) monitor = ::MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    RECT work{};
    if (monitor && ::GetMonitorInfoW(monitor, &info)) {
      work = info.rcWork;
    } else {
      ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    }
    request.work = {work.left, work.top, work.right, work.bottom};
    const WindowPlace p = PlacePreview(request);
    return RECT{p.left, p.top, p.left + p.width, p.top + p.height};
  }

  // The remembered place, when its size is sane.
  std::optional<WindowPlace> LoadPlace() const {
    if (!source_.loadPlace) return std::nullopt;
    const std::optional<WindowPlace> p = source_.loadPlace();
    if (!p || p->width < kMinimumSide || p->height < kMinimumSide || p->width > 20000 ||
        p->height > 20000) {
      return std::nullopt;
    }
    return p;
  }

  void SavePlace(HWND hwnd) const {
    if (!source_.savePlace) return;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    if (!::GetWindowPlacement(hwnd, &wp)) return;
    const RECT& r = wp.rcNormalPosition;
    source_.savePlace(WindowPlace{r.left, r.top, r.right - r.left, r.bottom - r.top});
  }

  // ---- View ------------------------------------------------------------------

  void Refresh() {
    picture_ = source_.picture ? source_.picture(showOffered_ ? PreviewShow::ChainAndOffered
                                                              : PreviewShow::Chain)
                               : PreviewPicture{};
    countsItems_.clear();
    if (!picture_.message.empty()) {
      countsItems_.push_back(picture_.message);
    } else {
      if (!picture_.notice.empty()) countsItems_.push_back(picture_.notice);
      for (std::u16string& item : CountsItems(picture_.counts)) {
        countsItems_.push_back(std::move(item));
      }
    }
    ::SetWindowTextW(counts_, W(JoinCountsItems(countsItems_)).c_str());
    LayoutCountsLine();
    ::InvalidateRect(counts_, nullptr, TRUE);
  }

  void Fit() {
    fitted_ = true;
    const RECT r = PictureRect();
    const ViewTransform v =
        FitView(picture_, r.right - r.left, r.bottom - r.top, Scale(kMargin), dpi_ / 96.0);
    k_ = v.k;
    ox_ = r.left + v.ox;
    oy_ = r.top + v.oy;
  }

  void FitAndShow() {
    Fit();
    ::InvalidateRect(hwnd_, nullptr, FALSE);
  }

  void Zoom(POINT at, double factor) {
    const double k = std::clamp(k_ * factor, 1e-12, 1e12);
    const double x = (at.x - ox_) / k_, y = (oy_ - at.y) / k_;
    k_ = k;
    ox_ = at.x - x * k_;
    oy_ = at.y + y * k_;
    fitted_ = false;
    ::InvalidateRect(hwnd_, nullptr, FALSE);
  }

  // ---- Shaping the point set ------------------------------------------------

  static bool InChain(PreviewRole role) {
    return role == PreviewRole::MeasuredPoint || role == PreviewRole::AddedPoint;
  }
  static bool Pickable(PreviewRole role) {
    return InChain(role) || role == PreviewRole::DroppedPoint || role == PreviewRole::OfferedPoint;
  }

  // The point nearest to a place in the window, within a few pixels.
  const PreviewDot* PointAt(POINT at) const {
    if (!picture_.message.empty()) return nullptr;
    const double reach = Scale(kPickRadius);
    const PreviewDot* best = nullptr;
    double bestSquare = reach * reach;
    for (const PreviewDot& d : picture_.chain.dots) {
      if (!Pickable(d.role)) continue;
      const double dx = ox_ + d.at.x * k_ - at.x, dy = oy_ - d.at.y * k_ - at.y;
      if (dx * dx + dy * dy <= bestSquare) {
        best = &d;
        bestSquare = dx * dx + dy * dy;
      }
    }
    return best;
  }

  // A click on a point of the chain drops it, one on any other point adds
  // it; false when no point is there.
  bool ClickAt(POINT at) {
    const PreviewDot* d = PointAt(at);
    if (!d || !source_.shape) return false;
    if (source_.shape(InChain(d->role) ? ShapeEdit::Drop : ShapeEdit::Add, d->at)) Reshow();
    return true;
  }

  // The picture again at once, for a change made in this window. The view
  // stays as it is (even when the counts line takes another line), so that
  // the next point is where the user saw it.
  void Reshow() {
    ::KillTimer(hwnd_, kRefreshTimer);
    Refresh();
    ::InvalidateRect(hwnd_, nullptr, FALSE);
  }

  void ToggleOffered() {
    showOffered_ = !showOffered_;
    Reshow();
  }

  void UndoShaping() {
    if (source_.undoShaping) source_.undoShaping();
    Reshow();
  }

  void UndoLastShaping() {
    if (source_.undoLastShaping) source_.undoLastShaping();
    Reshow();
  }

  void OnKey(UINT key) {
    if (key == VK_ESCAPE) {
      CloseToDialog();
    } else if (key == VK_RETURN) {
      if (source_.ok) source_.ok();
    } else if (key == kShowOfferedKey) {
      ToggleOffered();
    } else if (key == kUndoShapingKey) {
      UndoShaping();
    } else if (key == kUndoLastShapingKey2 ||
               (key == kUndoLastShapingKey && ::GetKeyState(VK_CONTROL) < 0)) {
      UndoLastShaping();
    }
  }

  // The dialog kept its focus while it was inactive and puts it back when it
  // is active again.
  void CloseToDialog() {
    const HWND owner = ::GetWindow(hwnd_, GW_OWNER);
    if (owner && ::GetActiveWindow() == hwnd_) ::SetActiveWindow(owner);
    Close();
  }

  void ShowShapingMenu(LPARAM lParam) {
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (at.x == -1 && at.y == -1) {  // from the keyboard: at the picture's corner
      at = POINT{Scale(kMargin), Scale(kMargin)};
      ::ClientToScreen(hwnd_, &at);
    }
    const HMENU menu = ::CreatePopupMenu();
    if (!menu) return;
    ::AppendMenuW(menu, MF_STRING | (showOffered_ ? MF_CHECKED : 0), kMenuOffered,
                  W(u"候補点を表示(&O)").c_str());
    ::AppendMenuW(menu, MF_STRING, kMenuUndoLast,
                  W(u"直前の除外・追加を元に戻す(&Z)\tCtrl+Z").c_str());
    ::AppendMenuW(menu, MF_STRING, kMenuUndo, W(u"除外・追加をすべて元に戻す(&U)").c_str());
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, kMenuFit, W(u"全体表示(&F)").c_str());
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, hwnd_, nullptr));
    ::DestroyMenu(menu);
    if (chosen == kMenuOffered) ToggleOffered();
    if (chosen == kMenuUndoLast) UndoLastShaping();
    if (chosen == kMenuUndo) UndoShaping();
    if (chosen == kMenuFit) FitAndShow();
  }

  // ---- Painting --------------------------------------------------------------

  void PaintBuffered(HDC target) {
    const RECT r = PictureRect();
    const int w = std::max(1L, r.right - r.left), h = std::max(1L, r.bottom - r.top);
    const HDC dc = ::CreateCompatibleDC(target);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(target, w, h);
    const HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    const HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    const HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    RECT all{0, 0, w, h};
    const HBRUSH paper = ::CreateSolidBrush(kPaper);
    ::FillRect(dc, &all, paper);
    ::DeleteObject(paper);
    {
      GdiCache gdi(dc);
      PaintPicture(dc, gdi, w, h);
      ::SelectObject(dc, oldPen);
      ::SelectObject(dc, oldBrush);
    }
    // A failing check's message stands over the selection.
    if (!picture_.message.empty()) PaintMessage(dc, all);
    ::BitBlt(target, r.left, r.top, w, h, dc, 0, 0, SRCCOPY);
    ::SelectObject(dc, oldFont);
    DropTextFont();
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
  }

  void PaintMessage(HDC dc, RECT all) {
    ::SelectObject(dc, font_);
    const std::wstring text = W(picture_.message);
    RECT box{all.left + Scale(8), 0, all.right - Scale(8), 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // Centred near the top, on a patch of paper of its own.
    const int width = box.right - box.left, height = box.bottom - box.top;
    box.left = (all.right - width) / 2;
    box.right = box.left + width;
    box.top = Scale(8);
    box.bottom = box.top + height;
    RECT patch{box.left - Scale(6), box.top - Scale(4), box.right + Scale(6),
               box.bottom + Scale(4)};
    const HBRUSH paper = ::CreateSolidBrush(kPaper);
    ::FillRect(dc, &patch, paper);
    ::DeleteObject(paper);
    ::SetTextColor(dc, kMessage);
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  }

  // The picture as the decimation gives it for this window and zoom.
  void PaintPicture(HDC dc, GdiCache& gdi, int w, int h) {
    ViewTransform v;
    v.k = k_;
    v.ox = ox_;
    v.oy = oy_;
    v.width = w;
    v.height = h;
    v.scale = dpi_ / 96.0;
    const PaintList paint = decimation_.Decimate(picture_, v);
    ::SetBkMode(dc, TRANSPARENT);
    for (const PaintLayer* layer : {&paint.selection, &paint.chain}) {
      PaintShapes(dc, gdi, paint, *layer);
      PaintLines(dc, gdi, paint, layer->lines);
      PaintRings(dc, gdi, paint, layer->rings);
      for (const PaintText& t : layer->texts) DrawFittedText(dc, paint.styles[t.style], t);
    }
  }

  static POINT At(PaintPoint p) {
    return POINT{static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))};
  }

  static void PaintShapes(HDC dc, GdiCache& gdi, const PaintList& paint, const PaintLayer& layer) {
    std::vector<POINT> pts;
    for (const PaintShape& shape : layer.shapes) {
      const COLORREF c = Colour(paint.styles[shape.style]);
      gdi.Pen(c);
      gdi.Brush(c);
      pts.clear();
      for (uint32_t i = 0; i < shape.count; ++i) pts.push_back(At(layer.points[shape.first + i]));
      ::Polygon(dc, pts.data(), static_cast<int>(pts.size()));
    }
    gdi.NoBrush();
  }

  // Lines of one style go to the system together; a line whose ends meet is
  // its pixel.
  static void PaintLines(HDC dc, GdiCache& gdi, const PaintList& paint,
                         const std::vector<PaintLine>& lines) {
    std::vector<POINT> pts;
    std::vector<DWORD> counts;
    size_t i = 0;
    while (i < lines.size()) {
      const uint32_t style = lines[i].style;
      pts.clear();
      counts.clear();
      for (; i < lines.size() && lines[i].style == style; ++i) {
        POINT a = At(lines[i].a), b = At(lines[i].b);
        if (a.x == b.x && a.y == b.y) ++b.x;
        pts.push_back(a);
        pts.push_back(b);
        counts.push_back(2);
      }
      const PaintStyle& s = paint.styles[style];
      gdi.Pen(Colour(s), std::max(1, static_cast<int>(std::lround(s.width))));
      ::PolyPolyline(dc, pts.data(), counts.data(), static_cast<DWORD>(counts.size()));
    }
  }

  static void PaintRings(HDC dc, GdiCache& gdi, const PaintList& paint,
                         const std::vector<PaintRing>& rings) {
    for (const PaintRing& ring : rings) {
      const COLORREF c = Colour(paint.styles[ring.style]);
      gdi.Pen(c);
      if (ring.filled) {
        gdi.Brush(c);
      } else {
        gdi.NoBrush();
      }
      const POINT at = At(ring.at);
      const int r = std::max(1, static_cast<int>(std::lround(ring.r)));
      ::Ellipse(dc, at.x - r, at.y - r, at.x + r + 1, at.y + r + 1);
    }
    gdi.NoBrush();
  }

  // Each character in the cell the program gives it (a half-width character
  // half a cell), so that the text takes exactly the width of its box.
  void DrawFittedText(HDC dc, const PaintStyle& style, const PaintText& t) {
    LOGFONTW lf{};
    lf.lfHeight = -static_cast<LONG>(std::lround(t.height));
    // A half-width character is half as wide as the character width.
    lf.lfWidth = std::max(1L, static_cast<LONG>(std::lround(t.charWidth / 2)));
    lf.lfEscapement = lf.lfOrientation = static_cast<LONG>(std::lround(t.angleDeg * 10));
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    CopyFace(lf, W(t.font));
    ::SelectObject(dc, TextFont(lf));
    ::SetTextColor(dc, Colour(style));
    ::SetTextAlign(dc, TA_LEFT | TA_BOTTOM | TA_NOUPDATECP);
    ::SetTextCharacterExtra(dc, 0);
    const std::vector<int> dx = CellAdvances(t);
    const std::wstring text = W(t.text);
    const POINT at = At(t.base);
    ::ExtTextOutW(dc, at.x, at.y, 0, nullptr, text.c_str(), static_cast<int>(text.size()),
                  dx.data());
  }

  // The advance of every code unit, rounded so that their sum is the box's width.
  static std::vector<int> CellAdvances(const PaintText& t) {
    const double whole = MyFunc::TextWidthUnits(t.text, t.charWidth, t.spacing);
    const double fit = whole > 0 ? t.width / whole : 0;
    std::vector<int> dx(t.text.size(), 0);
    long before = 0;
    for (size_t i = 0; i < t.text.size(); ++i) {
      const double upTo = MyFunc::TextWidthUnits(std::u16string_view(t.text).substr(0, i + 1),
                                                 t.charWidth, t.spacing);
      const long at = std::lround(upTo * fit);
      dx[i] = static_cast<int>(at - before);
      before = at;
    }
    return dx;
  }

  // The chain's texts share one kind: the font is made again only when it changes.
  HFONT TextFont(const LOGFONTW& lf) {
    if (!textFont_ || std::memcmp(&lf, &textFontKey_, sizeof lf) != 0) {
      DropTextFont();
      textFont_ = ::CreateFontIndirectW(&lf);
      textFontKey_ = lf;
    }
    return textFont_;
  }
  void DropTextFont() {
    if (textFont_) ::DeleteObject(textFont_);
    textFont_ = nullptr;
  }

  PreviewSource source_;
  HWND hwnd_ = nullptr;
  HWND counts_ = nullptr;
  std::vector<std::u16string> countsItems_;  // the counts line, where it may break
  int countsHeight_ = 0;
  HFONT font_ = nullptr;
  int dpi_ = 96;
  PreviewPicture picture_;
  // The selection's part of the painted picture, kept while the view stays.
  DecimationCache decimation_;
  // Drawing to pixels: px = ox + x k, py = oy - y k.
  double k_ = 1, ox_ = 0, oy_ = 0;
  bool fitted_ = true;  // refit on resize and on new settings until the user zooms or pans
  bool dragging_ = false;
  bool moved_ = false;  // the press became a drag
  bool showOffered_ = false;
  POINT dragFrom_{};
  HFONT textFont_ = nullptr;
  LOGFONTW textFontKey_{};
};

}  // namespace

std::unique_ptr<PreviewWindow> MakePreviewWindow(PreviewSource source) {
  return std::make_unique<Win32PreviewWindow>(std::move(source));
}
