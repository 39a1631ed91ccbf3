#include "Svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "MyFunc.h"

namespace {

constexpr double kMargin = 24;
constexpr double kFooter = 30;
constexpr char kMuted[] = "#b4b4b4";
constexpr char kMeasured[] = "#ff7a00";
// The host's Japanese font first, then what Linux systems call it, then any.
constexpr char kFontFallback[] = "'MS Gothic', 'IPAGothic', 'Noto Sans CJK JP', monospace";

std::string Num(double v) {
  if (!std::isfinite(v)) v = 0;
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  std::string s(buf, r.ptr);
  // "12.50" -> "12.5", "3.00" -> "3"
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string Hex(uint32_t rgb) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s = "#";
  for (int shift = 20; shift >= 0; shift -= 4) s += kDigits[(rgb >> shift) & 0xF];
  return s;
}

// Text content or attribute value: markup characters escaped, and every
// character XML 1.0 does not allow replaced: control characters by a space,
// the noncharacters U+FFFE and U+FFFF (and, when written, a lone surrogate)
// by U+FFFD.
std::string Escape(std::u16string_view text) {
  std::u16string clean(text);
  for (char16_t& c : clean) {
    if (c < 0x20) c = u' ';
    if (c == 0xFFFE || c == 0xFFFF) c = u'\uFFFD';
  }
  std::string out;
  for (char ch : MyFunc::Utf16ToUtf8(clean)) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}

const char* RoleName(PreviewRole role) {
  switch (role) {
    case PreviewRole::Selection: return "selection";
    case PreviewRole::MeasuredPoint: return "measured-point";
    case PreviewRole::ExtensionLine: return "extension-line";
    case PreviewRole::DimensionLine: return "dimension-line";
    case PreviewRole::ValueText: return "value-text";
    case PreviewRole::Leader: return "leader";
    case PreviewRole::EndMark: return "end-mark";
    case PreviewRole::NarrowMark: return "narrow-mark";
  }
  return "item";
}

class Painter {
 public:
  Painter(PreviewPoint low, PreviewPoint high, double k, double top)
      : low_(low), high_(high), k_(k), top_(top) {}

  std::string X(double x) const { return Num(kMargin + (x - low_.x) * k_); }
  std::string Y(double y) const { return Num(top_ + kMargin + (high_.y - y) * k_); }
  std::string Pts(const std::vector<PreviewPoint>& pts) const {
    std::string s;
    for (const PreviewPoint& p : pts) {
      if (!s.empty()) s += ' ';
      s += X(p.x) + "," + Y(p.y);
    }
    return s;
  }

  static std::string RoleColour(PreviewRole role, int32_t colour) {
    return role == PreviewRole::Selection ? kMuted : Hex(HostColour(colour));
  }

  void Segment(const PreviewSegment& s) {
    out += "<line class=\"" + std::string(RoleName(s.role)) + "\" x1=\"" + X(s.a.x) + "\" y1=\"" +
           Y(s.a.y) + "\" x2=\"" + X(s.b.x) + "\" y2=\"" + Y(s.b.y) + "\" stroke=\"" +
           RoleColour(s.role, s.colour) + "\"/>\n";
  }
  void Poly(const char* element, PreviewRole role, const std::vector<PreviewPoint>& pts,
            const std::string& stroke, const std::string& fill) {
    out += "<" + std::string(element) + " class=\"" + RoleName(role) + "\" points=\"" + Pts(pts) +
           "\" stroke=\"" + stroke + "\" fill=\"" + fill + "\"/>\n";
  }
  void Arc(const PreviewArc& a) {
    // About 5 sqrt(r) segments for a radius of r pixels keep every chord within
    // a fifth of a pixel of the curve; a large selection's file stays small.
    const double px = std::fabs(a.r) * std::max(1.0, std::fabs(a.flatness)) * k_;
    const double segments = std::clamp(std::ceil(5 * std::sqrt(px)), 8.0, 96.0);
    Poly("polyline", a.role,
         ArcOutline(a, std::isfinite(segments) ? static_cast<int>(segments) : 8),
         RoleColour(a.role, a.colour), "none");
  }
  void Fill(const PreviewFill& f) {
    const std::string c = RoleColour(f.role, f.colour);
    Poly("polygon", f.role, f.outline, c, c);
  }
  void Marker(const PreviewMarker& m) {
    const std::string c = RoleColour(m.role, m.colour);
    const MarkerShape shape = ShapeOfMarker(m);
    for (const auto& l : shape.lines) Poly("polyline", m.role, l, c, "none");
    for (const auto& l : shape.hollow) Poly("polygon", m.role, l, c, "none");
    for (const auto& l : shape.filled) Poly("polygon", m.role, l, c, c);
  }
  void Dot(const PreviewDot& d) {
    const bool measured = d.role == PreviewRole::MeasuredPoint;
    const std::string c = measured ? kMeasured : RoleColour(d.role, d.colour);
    out += "<circle class=\"" + std::string(RoleName(d.role)) + "\" cx=\"" + X(d.at.x) +
           "\" cy=\"" + Y(d.at.y) + "\" r=\"" + (measured ? "3.5" : "1.5") + "\" stroke=\"" + c +
           "\" fill=\"" + (measured ? "none" : c) + "\"/>\n";
  }
  void Text(const PreviewText& t) {
    const std::string x = X(t.base.x), y = Y(t.base.y);
    const std::string family = "'" + Escape(FontFace(t.font)) + "', ";
    out += "<text class=\"" + std::string(RoleName(t.role)) + "\" x=\"" + x + "\" y=\"" + y +
           "\" font-size=\"" + Num(std::max(t.charHeight * k_, 0.01)) + "\" font-family=\"" +
           family + kFontFallback + "\" fill=\"" + RoleColour(t.role, t.colour) + "\"";
    if (t.width * k_ >= 0.01) {
      out += " textLength=\"" + Num(t.width * k_) + "\" lengthAdjust=\"spacingAndGlyphs\"";
    }
    if (std::fabs(t.angleDeg) > 1e-9) {
      out += " transform=\"rotate(" + Num(-t.angleDeg) + " " + x + " " + y + ")\"";
    }
    out += ">" + Escape(t.text) + "</text>\n";
  }

  std::string out;

 private:
  PreviewPoint low_, high_;
  double k_;
  double top_;  // room for a notice above the picture
};

// Selection first, in its muted colour; the chain over it.
template <class Item, class Paint>
void PaintAll(const std::vector<Item>& items, bool selection, Paint paint) {
  for (const Item& item : items) {
    if ((item.role == PreviewRole::Selection) == selection) paint(item);
  }
}

std::string Document(double width, double height, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         Num(width) + "\" height=\"" + Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " +
         Num(height) +
         "\" stroke-width=\"1\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n"
         "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n" +
         body + "</svg>\n";
}

std::string Caption(double x, double y, const std::u16string& text, const char* colour) {
  return "<text class=\"caption\" x=\"" + Num(x) + "\" y=\"" + Num(y) +
         "\" font-size=\"13\" font-family=\"" + kFontFallback + "\" fill=\"" + colour + "\">" +
         Escape(text) + "</text>\n";
}

}  // namespace

std::string PreviewSvg(const PreviewPicture& pic, int maxSide) {
  if (!pic.message.empty()) {
    return Document(640, 80, Caption(kMargin, 44, pic.message, "#c00000"));
  }
  PreviewPoint low{0, 0}, high{0, 0};
  Bounds(pic.list, low, high);
  const double dx = high.x - low.x, dy = high.y - low.y;
  const double room = std::max(100.0, maxSide - 2 * kMargin);
  const double k = std::max(dx, dy) > 0 ? room / std::max(dx, dy) : 1;
  const double width = std::max(480.0, dx * k + 2 * kMargin);
  const double top = pic.notice.empty() ? 0 : kFooter;
  const double height = top + dy * k + 2 * kMargin + kFooter;

  Painter p(low, high, k, top);
  for (const bool selection : {true, false}) {
    PaintAll(pic.list.fills, selection, [&](const auto& i) { p.Fill(i); });
    PaintAll(pic.list.segments, selection, [&](const auto& i) { p.Segment(i); });
    PaintAll(pic.list.arcs, selection, [&](const auto& i) { p.Arc(i); });
    PaintAll(pic.list.markers, selection, [&](const auto& i) { p.Marker(i); });
    PaintAll(pic.list.dots, selection, [&](const auto& i) { p.Dot(i); });
    PaintAll(pic.list.texts, selection, [&](const auto& i) { p.Text(i); });
  }
  std::string body = p.out;
  body += Caption(kMargin / 2, height - 10, CountsLine(pic.counts), "#303030");
  if (!pic.notice.empty()) body += Caption(kMargin / 2, 20, pic.notice, "#c00000");
  return Document(width, height, body);
}
