/*
 * Turns a preview picture into one self-contained SVG document, returned as a string. PreviewSvg
 * measures the picture, picks a scale and wraps the captions; Decimate then gives a paint list for
 * that view, Painter writes it as elements and Document puts the page around them. The order
 * matters: the captions wrap to the page width, their line count sets the height, and the room
 * above the drawing shifts its vertical origin. All text passes through Escape and the computed
 * numbers through Num.
 */
#include "Svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "Decimate.h"
#include "LineWrap.h"
#include "MyFunc.h"

namespace {

// Blank border in pixels around the drawing. Captions start at half of it, so wrapping them to the
// width less kMargin leaves 12 pixels on either side.
constexpr double kMargin = 24;
// Captions: 13 pixels high on lines 18 apart, wrapped to the picture's width.
constexpr double kCaptionPx = 13;
constexpr double kCaptionLine = 18;
constexpr double kCaptionGap = 8;
constexpr char kCaptionColour[] = "#303030";
constexpr char kErrorColour[] = "#c00000";
// The host's Japanese font first, then what Linux systems call it, then any.
constexpr char kFontFallback[] = "'MS Gothic', 'IPAGothic', 'Noto Sans CJK JP', monospace";
// For a picture whose extent no double holds (a circle of radius 9e307 spans
// 1.8e308): there is no scale to fit it by.
constexpr char16_t kTooLarge[] =
    u"図形の座標・大きさが数値の範囲を超えるためプレビューを表示できません。";

// Formats with at most two decimals. to_chars ignores the locale, so the separator stays a point;
// a decimal comma would be read as splitting coordinates. NaN and infinity, which SVG numbers
// cannot express, become 0.
std::string Num(double v) {
  if (!std::isfinite(v)) v = 0;
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  std::string s(buf, r.ptr);
  // "12.50" -> "12.5", "3.00" -> "3"
  while (s.back() == '0') s.pop_back();
  // The two decimals are always written, so stripping zeros stops at the point and spares the
  // whole part: "100.00" becomes "100." and then "100".
  if (s.back() == '.') s.pop_back();
  // A small negative such as -0.004 rounds to "-0.00" and strips to "-0".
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
  // Going byte by byte is sound in UTF-8: every byte of a multi-byte character is 0x80 or above,
  // so none can be mistaken for markup.
  for (char ch : MyFunc::Utf16ToUtf8(clean)) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      // Needed because the font name goes into a double-quoted attribute.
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
    case PreviewRole::AddedPoint: return "added-point";
    case PreviewRole::DroppedPoint: return "dropped-point";
    case PreviewRole::OfferedPoint: return "offered-point";
  }
  return "item";
}

// Appends elements to out, and SVG paints in document order, so what is written later covers what
// came before. It holds the paint list by reference: the list must outlive the painter.
class Painter {
 public:
  explicit Painter(const PaintList& p) : p_(p) {}

  // The selection as one path per style: it is the background, and a huge
  // selection stays small this way. The chain item by item, by role.
  void Paint() {
    Layer(p_.selection, true);
    Layer(p_.chain, false);
  }

  std::string out;

 private:
  std::string Colour(uint32_t style) const { return Hex(PaintColour(p_.styles[style])); }
  std::string Class(uint32_t style) const {
    const PaintStyle& s = p_.styles[style];
    return std::string(RoleName(s.role)) + (s.tone == Tone::Quiet ? " quiet" : "");
  }
  std::string Width(uint32_t style) const {
    const float w = p_.styles[style].width;
    // A width of 1 is left out because elements inherit it from the root element that Document
    // writes.
    return w == 1 ? std::string() : " stroke-width=\"" + Num(w) + "\"";
  }
  static std::string Pt(PaintPoint p) { return Num(p.x) + "," + Num(p.y); }

  // Writes filled shapes first and texts last, so that values stay readable over lines and
  // markers. A shape's corners are the count entries of the layer's shared points array from first
  // on.
  void Layer(const PaintLayer& l, bool grouped) {
    for (const PaintShape& s : l.shapes) {
      std::string pts;
      for (uint32_t i = 0; i < s.count; ++i) {
        if (i > 0) pts += ' ';
        pts += Pt(l.points[s.first + i]);
      }
      const std::string c = Colour(s.style);
      out += "<polygon class=\"" + Class(s.style) + "\" points=\"" + pts + "\" stroke=\"" + c +
             "\" fill=\"" + c + "\"/>\n";
    }
    if (grouped) {
      Paths(l.lines);
    } else {
      for (const PaintLine& line : l.lines) {
        out += "<line class=\"" + Class(line.style) + "\" x1=\"" + Num(line.a.x) + "\" y1=\"" +
               Num(line.a.y) + "\" x2=\"" + Num(line.b.x) + "\" y2=\"" + Num(line.b.y) +
               "\" stroke=\"" + Colour(line.style) + "\"" + Width(line.style) + "/>\n";
      }
    }
    for (const PaintRing& r : l.rings) {
      const std::string c = Colour(r.style);
      out += "<circle class=\"" + Class(r.style) + "\" cx=\"" + Num(r.at.x) + "\" cy=\"" +
             Num(r.at.y) + "\" r=\"" + Num(r.r) + "\" stroke=\"" + c + "\" fill=\"" +
             (r.filled ? c : "none") + "\"/>\n";
    }
    for (const PaintText& t : l.texts) Text(t);
  }

  void Paths(const std::vector<PaintLine>& lines) {
    // One path text per style, indexed by style number. Lines of different styles therefore come
    // out in style order, not in list order.
    std::vector<std::string> d(p_.styles.size());
    for (const PaintLine& line : lines) {
      std::string& to = d[line.style];
      // Each line is a subpath of its own, such as "M1 2L3 4"; the round caps close the joints
      // where lines meet.
      to += "M" + Num(line.a.x) + " " + Num(line.a.y) + "L" + Num(line.b.x) + " " + Num(line.b.y);
    }
    for (uint32_t style = 0; style < d.size(); ++style) {
      // Styles without a line in this layer would give an empty path.
      if (d[style].empty()) continue;
      out += "<path class=\"" + Class(style) + "\" d=\"" + d[style] + "\" stroke=\"" +
             Colour(style) + "\"" + Width(style) + " fill=\"none\"/>\n";
    }
  }

  void Text(const PaintText& t) {
    const std::string x = Num(t.base.x), y = Num(t.base.y);
    const std::string family = "'" + Escape(t.font) + "', ";
    // The floor of 0.01 is the smallest size Num does not round to 0.
    out += "<text class=\"" + Class(t.style) + "\" x=\"" + x + "\" y=\"" + y + "\" font-size=\"" +
           Num(std::max(t.height, 0.01f)) + "\" font-family=\"" + family + kFontFallback +
           "\" fill=\"" + Colour(t.style) + "\"";
    // Stretched or pressed to the box the program writes, whatever the font.
    if (t.width >= 0.01) {
      out += " textLength=\"" + Num(t.width) + "\" lengthAdjust=\"spacingAndGlyphs\"";
    }
    if (std::fabs(t.angleDeg) > 1e-9) {
      // The sign flips because SVG turns clockwise for positive angles, its y axis pointing down.
      // Turning about the base point keeps that point in place.
      out += " transform=\"rotate(" + Num(-t.angleDeg) + " " + x + " " + y + ")\"";
    }
    out += ">" + Escape(t.text) + "</text>\n";
  }

  const PaintList& p_;
};

// The viewBox equals the size, so one unit is one pixel. The white rectangle comes first, as the
// page would otherwise be transparent.
std::string Document(double width, double height, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         Num(width) + "\" height=\"" + Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " +
         Num(height) +
         "\" stroke-width=\"1\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n"
         "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n" +
         body + "</svg>\n";
}

std::vector<std::u16string> CaptionLines(const std::u16string& text, double width) {
  // No lines rather than one empty line, so that PreviewSvg reserves no room.
  if (text.empty()) return {};
  return WrapLine(text, width - kMargin,
                  [](std::u16string_view s) { return EstimatedTextWidth(s, kCaptionPx); });
}

std::vector<std::u16string> CaptionItems(const std::vector<std::u16string>& items, double width) {
  return WrapItems(items, kCountsSeparator, width - kMargin,
                   [](std::u16string_view s) { return EstimatedTextWidth(s, kCaptionPx); });
}

// y is the baseline. The text is escaped here and must come in plain; colour is written as it
// stands.
std::string Caption(double x, double y, const std::u16string& text, const char* colour) {
  return "<text class=\"caption\" x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-size=\"" +
         Num(kCaptionPx) + "\" font-family=\"" + kFontFallback + "\" fill=\"" + colour + "\">" +
         Escape(text) + "</text>\n";
}

}  // namespace

// maxSide bounds the drawing's longer side with its margins; captions add height and the width is
// at least 480. With maxSide 800, a drawing of 1000 by 500 gets room 752 and scale 0.752, hence
// 800 by 424 before captions.
std::string PreviewSvg(const PreviewPicture& pic, int maxSide) {
  PreviewPoint low{0, 0}, high{0, 0};
  const bool any = Bounds(pic, low, high);
  const double dx = high.x - low.x, dy = high.y - low.y;
  const bool fits = std::isfinite(dx) && std::isfinite(dy);
  // A message alone does not end here: when there is something to draw, it goes above the picture.
  if (!fits || (!pic.message.empty() && !any)) {
    const std::u16string say = pic.message.empty() ? std::u16string(kTooLarge) : pic.message;
    return Document(640, 80, Caption(kMargin, 44, say, kErrorColour));
  }
  const double room = std::max(100.0, maxSide - 2 * kMargin);
  // A single point has no extent, so scale 1 avoids dividing by zero.
  const double k = std::max(dx, dy) > 0 ? room / std::max(dx, dy) : 1;
  const double width = std::max(480.0, dx * k + 2 * kMargin);
  // A failing check's message or a notice above the picture, the counts below.
  const bool error = !pic.message.empty();
  const std::u16string& head = error ? pic.message : pic.notice;
  const std::vector<std::u16string> headLines = CaptionLines(head, width);
  // The counts break only between their items, the legend only between its lines.
  std::vector<std::u16string> countLines;
  if (!error) {
    countLines = CaptionItems(CountsItems(pic.counts), width);
    const std::vector<std::u16string> legend = CaptionItems(
        std::vector<std::u16string>(std::begin(kCountsLegend), std::end(kCountsLegend)), width);
    countLines.insert(countLines.end(), legend.begin(), legend.end());
  }
  // Two lines take 8 + 2 * 18 = 44 pixels; without lines the gap goes too.
  const double top = headLines.empty() ? 0 : kCaptionGap + kCaptionLine * headLines.size();
  const double bottom = countLines.empty() ? 0 : kCaptionGap + kCaptionLine * countLines.size();
  const double height = top + dy * k + 2 * kMargin + bottom;

  ViewTransform view;
  view.k = k;
  view.ox = kMargin - low.x * k;
  // Page y grows downwards, so the drawing's highest y lands at top + kMargin.
  view.oy = top + kMargin + high.y * k;
  view.width = width;
  view.height = height;
  const PaintList paint = Decimate(pic, view);
  Painter p(paint);
  p.Paint();
  std::string body = std::move(p.out);
  for (size_t i = 0; i < headLines.size(); ++i) {
    body += Caption(kMargin / 2, kCaptionLine * (i + 1), headLines[i],
                    error ? kErrorColour : kCaptionColour);
  }
  const double countsTop = height - bottom;
  for (size_t i = 0; i < countLines.size(); ++i) {
    // The last baseline falls kCaptionGap above the page's lower edge, since bottom is that gap
    // plus 18 a line.
    body += Caption(kMargin / 2, countsTop + kCaptionLine * (i + 1), countLines[i], kCaptionColour);
  }
  return Document(width, height, body);
}
