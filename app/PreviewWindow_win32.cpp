// The preview window: paints a display list with GDI, zooms about the
// cursor, pans by dragging and fits on a double click. It only reads the
// picture it is given; nothing a run writes passes through here.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "MyFunc.h"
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

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kMuted = RGB(180, 180, 180);
constexpr COLORREF kMeasured = RGB(255, 122, 0);
constexpr COLORREF kMessage = RGB(192, 0, 0);

std::wstring W(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

void CopyFace(LOGFONTW& lf, std::wstring_view face) {
  const size_t n = std::min(face.size(), size_t{LF_FACESIZE - 1});
  face.copy(lf.lfFaceName, n);
  lf.lfFaceName[n] = L'\0';
}

COLORREF Colour(PreviewRole role, int32_t colour) {
  if (role == PreviewRole::Selection) return kMuted;
  const uint32_t rgb = HostColour(colour);
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Pens and brushes by colour, made once per paint.
class GdiCache {
 public:
  explicit GdiCache(HDC dc) : dc_(dc) {}
  ~GdiCache() {
    for (auto& [c, pen] : pens_) ::DeleteObject(pen);
    for (auto& [c, brush] : brushes_) ::DeleteObject(brush);
  }
  GdiCache(const GdiCache&) = delete;
  GdiCache& operator=(const GdiCache&) = delete;

  void Pen(COLORREF c) {
    auto it = pens_.find(c);
    if (it == pens_.end()) it = pens_.emplace(c, ::CreatePen(PS_SOLID, 1, c)).first;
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
  std::map<COLORREF, HPEN> pens_;
  std::map<COLORREF, HBRUSH> brushes_;
};

class Win32PreviewWindow final : public PreviewWindow {
 public:
  Win32PreviewWindow(std::function<PreviewPicture()> source,
                     std::function<std::optional<WindowPlace>()> loadPlace,
                     std::function<void(const WindowPlace&)> savePlace)
      : source_(std::move(source)),
        loadPlace_(std::move(loadPlace)),
        savePlace_(std::move(savePlace)) {}
  ~Win32PreviewWindow() override { Close(); }

  void Open(void* owner) override {
    // Shown without taking the focus: the settings stay where the user types.
    if (hwnd_) {
      ::ShowWindow(hwnd_, ::IsIconic(hwnd_) ? SW_SHOWNOACTIVATE : SW_SHOWNA);
      return;
    }
    const HWND dialog = static_cast<HWND>(owner);
    RegisterClass();
    RECT place = DefaultPlace(dialog);
    LoadPlace(place);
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
        dragFrom_ = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::SetCapture(hwnd);
        return 0;
      case WM_MOUSEMOVE:
        if (dragging_) {
          const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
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
          if (msg == WM_LBUTTONUP) ::ReleaseCapture();
        }
        return 0;
      case WM_LBUTTONDBLCLK:
        Fit();
        ::InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
      case WM_CTLCOLORSTATIC: {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(dc, picture_.message.empty() && picture_.notice.empty()
                               ? ::GetSysColor(COLOR_BTNTEXT)
                               : kMessage);
        ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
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
    counts_ = ::CreateWindowExW(
        0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_LEFTNOWORDWRAP | SS_CENTERIMAGE,
        0, 0, 0, 0, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCountsLineId)),
        ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(counts_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    LayoutCountsLine();
  }

  int Scale(int v) const { return ::MulDiv(v, dpi_, 96); }

  // The client area above the counts line.
  RECT PictureRect() const {
    RECT r{};
    ::GetClientRect(hwnd_, &r);
    r.bottom = std::max(r.top, r.bottom - Scale(kCountsHeight));
    return r;
  }

  void LayoutCountsLine() {
    if (!counts_) return;
    RECT r{};
    ::GetClientRect(hwnd_, &r);
    const int h = Scale(kCountsHeight);
    ::MoveWindow(counts_, Scale(4), r.bottom - h, std::max(0L, r.right - Scale(8)), h, TRUE);
  }

  // ---- Place -----------------------------------------------------------------

  RECT DefaultPlace(HWND dialog) const {
    RECT d{};
    ::GetWindowRect(dialog, &d);
    const HDC dc = ::GetDC(dialog);
    const int dpi = std::max(96, ::GetDeviceCaps(dc, LOGPIXELSY));
    ::ReleaseDC(dialog, dc);
    const int w = ::MulDiv(kDefaultWidth, dpi, 96), h = ::MulDiv(kDefaultHeight, dpi, 96);
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Right of the dialog when there is room, else left of it.
    int left = d.right + 4;
    int width = w;
    if (left + w > work.right && d.left - 4 - w >= work.left) {
      left = d.left - 4 - w;
    } else if (left + w > work.right) {
      // Narrower rather than off the screen, down to a usable size.
      width = std::max(static_cast<int>(work.right - left), ::MulDiv(kMinimumSide * 2, dpi, 96));
    }
    return RECT{left, d.top, left + width, d.top + h};
  }

  // The remembered place, when it is sane and on a screen.
  void LoadPlace(RECT& place) const {
    if (!loadPlace_) return;
    const std::optional<WindowPlace> p = loadPlace_();
    if (!p) return;
    if (p->width < kMinimumSide || p->height < kMinimumSide || p->width > 20000 ||
        p->height > 20000) {
      return;
    }
    const RECT r{p->left, p->top, p->left + p->width, p->top + p->height};
    if (!::MonitorFromRect(&r, MONITOR_DEFAULTTONULL)) return;
    place = r;
  }

  void SavePlace(HWND hwnd) const {
    if (!savePlace_) return;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    if (!::GetWindowPlacement(hwnd, &wp)) return;
    const RECT& r = wp.rcNormalPosition;
    savePlace_(WindowPlace{r.left, r.top, r.right - r.left, r.bottom - r.top});
  }

  // ---- View ------------------------------------------------------------------

  void Refresh() {
    picture_ = source_ ? source_() : PreviewPicture{};
    std::u16string line;
    if (!picture_.message.empty()) {
      line = picture_.message;
    } else {
      line = CountsLine(picture_.counts);
      if (!picture_.notice.empty()) line = picture_.notice + u"　" + line;
    }
    ::SetWindowTextW(counts_, W(line).c_str());
  }

  void Fit() {
    fitted_ = true;
    const RECT r = PictureRect();
    PreviewPoint low{}, high{};
    if (!Bounds(picture_.list, low, high)) {
      k_ = 1;
      ox_ = (r.left + r.right) / 2.0;
      oy_ = (r.top + r.bottom) / 2.0;
      return;
    }
    const double w = std::max(1.0, double(r.right - r.left - 2 * Scale(kMargin)));
    const double h = std::max(1.0, double(r.bottom - r.top - 2 * Scale(kMargin)));
    const double dx = high.x - low.x, dy = high.y - low.y;
    k_ = dx <= 0 && dy <= 0 ? 1 : std::min(dx > 0 ? w / dx : 1e300, dy > 0 ? h / dy : 1e300);
    ox_ = (r.left + r.right) / 2.0 - (low.x + high.x) / 2 * k_;
    oy_ = (r.top + r.bottom) / 2.0 + (low.y + high.y) / 2 * k_;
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

  double Px(double x) const { return ox_ + x * k_; }
  double Py(double y) const { return oy_ - y * k_; }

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
      if (picture_.message.empty()) {
        PaintPicture(dc, gdi, w, h);
      } else {
        PaintMessage(dc, all);
      }
      ::SelectObject(dc, oldPen);
      ::SelectObject(dc, oldBrush);
    }
    ::BitBlt(target, r.left, r.top, w, h, dc, 0, 0, SRCCOPY);
    ::SelectObject(dc, oldFont);
    DropTextFont();
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
  }

  void PaintMessage(HDC dc, RECT all) {
    ::SelectObject(dc, font_);
    ::SetTextColor(dc, kMessage);
    ::SetBkMode(dc, TRANSPARENT);
    const std::wstring text = W(picture_.message);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &all,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }

  void PaintPicture(HDC dc, GdiCache& gdi, int w, int h) {
    view_ = RECT{-2, -2, w + 2, h + 2};
    ::SetBkMode(dc, TRANSPARENT);
    const DisplayList& l = picture_.list;
    // The selection first, muted; the chain over it.
    for (const bool selection : {true, false}) {
      auto mine = [selection](PreviewRole role) {
        return (role == PreviewRole::Selection) == selection;
      };
      for (const auto& f : l.fills) {
        if (!mine(f.role)) continue;
        const COLORREF c = Colour(f.role, f.colour);
        gdi.Pen(c);
        gdi.Brush(c);
        Polygon(dc, f.outline);
      }
      for (const auto& s : l.segments) {
        if (!mine(s.role)) continue;
        gdi.Pen(Colour(s.role, s.colour));
        Line(dc, s.a, s.b);
      }
      for (const auto& a : l.arcs) {
        if (!mine(a.role)) continue;
        gdi.Pen(Colour(a.role, a.colour));
        const double px = a.r * k_ / 3;
        const int pieces = std::isfinite(px) ? static_cast<int>(std::clamp(px, 12.0, 180.0)) : 12;
        Polyline(dc, ArcOutline(a, pieces));
      }
      for (const auto& m : l.markers) {
        if (!mine(m.role)) continue;
        PaintMarker(dc, gdi, m);
      }
      for (const auto& d : l.dots) {
        if (!mine(d.role)) continue;
        PaintDot(dc, gdi, d);
      }
      for (const auto& t : l.texts) {
        if (!mine(t.role)) continue;
        PaintText(dc, gdi, t);
      }
    }
  }

  // The part of a segment inside the view (Liang-Barsky); false when none is.
  bool Clip(double& x1, double& y1, double& x2, double& y2) const {
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - view_.left, view_.right - x1, y1 - view_.top, view_.bottom - y1};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return false;
        continue;
      }
      const double t = q[i] / p[i];
      if (p[i] < 0) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
      if (t0 > t1) return false;
    }
    const double ax = x1, ay = y1;
    x1 = ax + t0 * dx;
    y1 = ay + t0 * dy;
    x2 = ax + t1 * dx;
    y2 = ay + t1 * dy;
    return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
  }

  void Line(HDC dc, PreviewPoint a, PreviewPoint b) {
    double x1 = Px(a.x), y1 = Py(a.y), x2 = Px(b.x), y2 = Py(b.y);
    if (!Clip(x1, y1, x2, y2)) return;
    ::MoveToEx(dc, std::lround(x1), std::lround(y1), nullptr);
    ::LineTo(dc, std::lround(x2), std::lround(y2));
  }

  void Polyline(HDC dc, const std::vector<PreviewPoint>& pts) {
    for (size_t i = 1; i < pts.size(); ++i) Line(dc, pts[i - 1], pts[i]);
  }

  // Off-view corners are pulled in far enough for GDI's coordinate range.
  void Polygon(HDC dc, const std::vector<PreviewPoint>& pts) {
    std::vector<POINT> p;
    for (const PreviewPoint& q : pts) {
      const double x = std::clamp(Px(q.x), -1e5, 1e5), y = std::clamp(Py(q.y), -1e5, 1e5);
      if (!std::isfinite(x) || !std::isfinite(y)) return;
      p.push_back(POINT{std::lround(x), std::lround(y)});
    }
    if (p.size() >= 3) ::Polygon(dc, p.data(), static_cast<int>(p.size()));
  }

  void PaintMarker(HDC dc, GdiCache& gdi, const PreviewMarker& m) {
    const COLORREF c = Colour(m.role, m.colour);
    gdi.Pen(c);
    const MarkerShape shape = ShapeOfMarker(m);
    for (const auto& l : shape.lines) Polyline(dc, l);
    for (const auto& l : shape.hollow) Polyline(dc, l);
    gdi.Brush(c);
    for (const auto& l : shape.filled) Polygon(dc, l);
    gdi.NoBrush();
  }

  void PaintDot(HDC dc, GdiCache& gdi, const PreviewDot& d) {
    const double x = Px(d.at.x), y = Py(d.at.y);
    if (x < view_.left - 8 || x > view_.right + 8 || y < view_.top - 8 || y > view_.bottom + 8) {
      return;
    }
    const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
    if (d.role == PreviewRole::MeasuredPoint) {
      const int r = Scale(4);
      gdi.Pen(kMeasured);
      gdi.NoBrush();
      ::Ellipse(dc, ix - r, iy - r, ix + r + 1, iy + r + 1);
      return;
    }
    const COLORREF c = Colour(d.role, d.colour);
    const int r = d.role == PreviewRole::Selection ? 1 : Scale(2);
    gdi.Pen(c);
    gdi.Brush(c);
    ::Ellipse(dc, ix - r, iy - r, ix + r + 1, iy + r + 1);
    gdi.NoBrush();
  }

  void PaintText(HDC dc, GdiCache& gdi, const PreviewText& t) {
    const double height = t.charHeight * k_;
    PreviewPoint end{};
    MyFunc::RotateDeg(end.x, end.y, t.width, 0, 0, 0, t.angleDeg);
    end = PreviewPoint{t.base.x + end.x, t.base.y + end.y};
    const COLORREF c = Colour(t.role, t.colour);
    if (height < 4 || height > 4000) {
      // Too small to read: where it goes is still worth seeing.
      gdi.Pen(c);
      Line(dc, t.base, end);
      return;
    }
    double x1 = Px(t.base.x), y1 = Py(t.base.y), x2 = Px(end.x), y2 = Py(end.y);
    const double reach = height + 2;
    if (std::max(x1, x2) < view_.left - reach || std::min(x1, x2) > view_.right + reach ||
        std::max(y1, y2) < view_.top - reach || std::min(y1, y2) > view_.bottom + reach) {
      return;
    }
    LOGFONTW lf{};
    lf.lfHeight = -static_cast<LONG>(std::lround(height));
    // A half-width character is half as wide as the character width.
    lf.lfWidth = std::max(1L, static_cast<LONG>(std::lround(t.charWidth * k_ / 2)));
    lf.lfEscapement = lf.lfOrientation = static_cast<LONG>(std::lround(t.angleDeg * 10));
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    CopyFace(lf, W(FontFace(t.font)));
    ::SelectObject(dc, TextFont(lf));
    ::SetTextColor(dc, c);
    ::SetTextAlign(dc, TA_LEFT | TA_BOTTOM | TA_NOUPDATECP);
    ::SetTextCharacterExtra(dc, static_cast<int>(std::lround(t.spacing * k_)));
    const std::wstring text = W(t.text);
    ::TextOutW(dc, static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)),
               text.c_str(), static_cast<int>(text.size()));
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

  std::function<PreviewPicture()> source_;
  std::function<std::optional<WindowPlace>()> loadPlace_;
  std::function<void(const WindowPlace&)> savePlace_;
  HWND hwnd_ = nullptr;
  HWND counts_ = nullptr;
  HFONT font_ = nullptr;
  int dpi_ = 96;
  PreviewPicture picture_;
  // Drawing to pixels: px = ox + x k, py = oy - y k.
  double k_ = 1, ox_ = 0, oy_ = 0;
  bool fitted_ = true;  // refit on resize and on new settings until the user zooms or pans
  bool dragging_ = false;
  POINT dragFrom_{};
  RECT view_{};
  HFONT textFont_ = nullptr;
  LOGFONTW textFontKey_{};
};

}  // namespace

std::unique_ptr<PreviewWindow> MakePreviewWindow(
    std::function<PreviewPicture()> source, std::function<std::optional<WindowPlace>()> loadPlace,
    std::function<void(const WindowPlace&)> savePlace) {
  return std::make_unique<Win32PreviewWindow>(std::move(source), std::move(loadPlace),
                                              std::move(savePlace));
}
