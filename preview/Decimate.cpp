#include "Decimate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <utility>

#include "Collisions.h"
#include "MyFunc.h"

namespace {

// Items reaching this many pixels beyond the picture are kept, so that
// strokes run cleanly out of it.
constexpr double kBleed = 2;
// Strokes are sorted into parallel families by their angle in steps of
// pi / kAngleSteps, and into lines by their offset in steps of kOffsetStep
// pixels; strokes on one line that overlap or nearly touch are drawn as one.
// Over 2,000 pixels the angle step moves a stroke by 0.05 pixels at most.
constexpr int kAngleSteps = 1 << 16;
constexpr double kOffsetStep = 0.5;
constexpr double kJoinGap = 0.5;
// Strokes shorter than a pixel are the pixel they lie in; slanted strokes
// shorter than kShortPx are the pixels they cross.
constexpr double kShortPx = 3;
// Extension lines and leaders closer than this to a neighbour are a hatch
// rather than lines, and are drawn quietly so that the selection shows.
constexpr double kDensePx = 3;
// Bars standing in for texts: this part of the text's height, in steps of
// half a pixel, at least one pixel.
constexpr double kBarShare = 0.6;
constexpr double kLargestTextPx = 4000;
constexpr double kSmallestRingPx = 1.5;
constexpr double kDotRadiusPx = 2;
// The pixels on each side that specks are kept for; beyond, they are left out.
constexpr double kMostPixels = 16384;

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// The part of segment (x1, y1)-(x2, y2) inside [x0, x1] x [y0, y1]
// (Liang-Barsky); false when none of it is.
bool ClipSegment(double& ax, double& ay, double& bx, double& by, double left, double top,
                 double right, double bottom) {
  double t0 = 0, t1 = 1;
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - left, right - ax, ay - top, bottom - ay};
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
  const double x = ax, y = ay;
  ax = x + t0 * dx;
  ay = y + t0 * dy;
  bx = x + t1 * dx;
  by = y + t1 * dy;
  return true;
}

// When a style is first asked for: the decimation meets the items kind by
// kind, and the styles are numbered in the order they are first asked for.
enum class Phase : uint8_t { Fills, Segments, Arcs, Markers, Texts, Dots, Finish };
constexpr int kPhaseCount = 7;

class StyleTable {
 public:
  StyleTable(std::vector<PaintStyle>& styles, std::vector<Phase>& phases)
      : styles_(styles), phases_(phases) {}
  void SetPhase(Phase phase) { phase_ = phase; }
  uint32_t operator()(const PaintStyle& s) {
    if (last_ < styles_.size() && styles_[last_] == s) return last_;
    for (size_t i = 0; i < styles_.size(); ++i) {
      if (styles_[i] == s) return last_ = static_cast<uint32_t>(i);
    }
    styles_.push_back(s);
    phases_.push_back(phase_);
    return last_ = static_cast<uint32_t>(styles_.size() - 1);
  }
  const PaintStyle& operator[](uint32_t i) const { return styles_[i]; }

 private:
  std::vector<PaintStyle>& styles_;
  std::vector<Phase>& phases_;  // of each style, when it was first asked for
  Phase phase_ = Phase::Fills;
  uint32_t last_ = std::numeric_limits<uint32_t>::max();
};

// Whether a box of pixels reaches into the picture of view.
bool Visible(const ViewTransform& v, double left, double top, double right, double bottom) {
  return right >= -kBleed && bottom >= -kBleed && left <= v.width + kBleed &&
         top <= v.height + kBleed;
}

// One layer's strokes and specks, gathered in pixels and written out merged.
class LayerBuilder {
 public:
  LayerBuilder(const ViewTransform& v, StyleTable& styles, PaintLayer& out)
      : v_(v), styles_(styles), out_(out) {
    columns_ = static_cast<size_t>(std::clamp(std::ceil(v.width), 1.0, kMostPixels));
    rows_ = static_cast<size_t>(std::clamp(std::ceil(v.height), 1.0, kMostPixels));
    words_ = (columns_ + 63) / 64;
  }

  // A stroke between two pixel positions.
  void Segment(uint32_t style, double ax, double ay, double bx, double by) {
    if (!Finite(ax, ay) || !Finite(bx, by)) return;
    if (!ClipSegment(ax, ay, bx, by, -kBleed, -kBleed, v_.width + kBleed, v_.height + kBleed)) {
      return;
    }
    const double dx = bx - ax, dy = by - ay;
    const double length = std::hypot(dx, dy);
    if (length < 1) {
      Speck(style, (ax + bx) / 2, (ay + by) / 2);
      return;
    }
    if (length < kShortPx && std::fabs(dx) >= kOffsetStep && std::fabs(dy) >= kOffsetStep) {
      const int steps = static_cast<int>(std::ceil(length));
      for (int i = 0; i <= steps; ++i) Speck(style, ax + dx * i / steps, ay + dy * i / steps);
      return;
    }
    double angle = std::atan2(dy, dx);
    if (angle < 0) angle += std::numbers::pi;
    const int64_t step =
        std::llround(angle / std::numbers::pi * kAngleSteps) % static_cast<int64_t>(kAngleSteps);
    const double a = static_cast<double>(step) * std::numbers::pi / kAngleSteps;
    const double cx = std::cos(a), sy = std::sin(a);
    const double offset = (-sy * (ax + bx) + cx * (ay + by)) / 2;
    const int64_t line =
        std::clamp<int64_t>(std::llround(offset / kOffsetStep), -(1 << 30), 1 << 30);
    double t1 = cx * ax + sy * ay, t2 = cx * bx + sy * by;
    if (t1 > t2) std::swap(t1, t2);
    strokes_.push_back({Key(style, static_cast<uint32_t>(step), line), static_cast<float>(t1),
                        static_cast<float>(t2)});
  }

  // The pixel a point lies in.
  void Speck(uint32_t style, double x, double y) {
    if (!(x >= 0 && y >= 0 && x < static_cast<double>(columns_) &&
          y < static_cast<double>(rows_))) {
      return;
    }
    std::vector<uint64_t>& bits = SpeckBits(style);
    const size_t column = static_cast<size_t>(x), row = static_cast<size_t>(y);
    bits[row * words_ + column / 64] |= uint64_t{1} << (column % 64);
  }

  void Shape(uint32_t style, const std::vector<PaintPoint>& outline) {
    out_.shapes.push_back(
        {style, static_cast<uint32_t>(out_.points.size()), static_cast<uint32_t>(outline.size())});
    out_.points.insert(out_.points.end(), outline.begin(), outline.end());
  }

  void Finish(bool thinDenseLines) {
    MergeStrokes(thinDenseLines);
    WriteSpecks();
  }

 private:
  struct Stroke {
    uint64_t key;  // style, angle step, line
    float t1, t2;  // along the line
  };

  static uint64_t Key(uint32_t style, uint32_t step, int64_t line) {
    return (uint64_t{style} << 48) | (uint64_t{step} << 32) |
           static_cast<uint32_t>(line + (int64_t{1} << 31));
  }
  static uint32_t StyleOf(uint64_t key) { return static_cast<uint32_t>(key >> 48); }
  static uint64_t FamilyOf(uint64_t key) { return key >> 32; }
  static int64_t LineOf(uint64_t key) {
    return static_cast<int64_t>(key & 0xFFFFFFFFu) - (int64_t{1} << 31);
  }

  std::vector<uint64_t>& SpeckBits(uint32_t style) {
    auto it = specks_.find(style);
    if (it == specks_.end()) {
      it = specks_.emplace(style, std::vector<uint64_t>(words_ * rows_, 0)).first;
      speckOrder_.push_back(style);
    }
    return it->second;
  }

  void MergeStrokes(bool thinDenseLines) {
    std::sort(strokes_.begin(), strokes_.end(), [](const Stroke& a, const Stroke& b) {
      return a.key != b.key ? a.key < b.key : a.t1 < b.t1;
    });
    std::vector<Stroke> merged;
    for (const Stroke& s : strokes_) {
      if (!merged.empty() && merged.back().key == s.key && s.t1 <= merged.back().t2 + kJoinGap) {
        merged.back().t2 = std::max(merged.back().t2, s.t2);
      } else {
        merged.push_back(s);
      }
    }
    std::vector<Stroke>().swap(strokes_);
    std::vector<bool> dense(merged.size(), false);
    if (thinDenseLines) ThinDense(merged, dense);
    for (size_t i = 0; i < merged.size(); ++i) {
      const Stroke& s = merged[i];
      const double a = static_cast<double>((s.key >> 32) & 0xFFFF) * std::numbers::pi / kAngleSteps;
      const double cx = std::cos(a), sy = std::sin(a);
      const double offset = static_cast<double>(LineOf(s.key)) * kOffsetStep;
      const double nx = -sy * offset, ny = cx * offset;
      uint32_t style = StyleOf(s.key);
      if (dense[i]) {
        PaintStyle quiet = styles_[style];
        quiet.tone = Tone::Quiet;
        style = styles_(quiet);
      }
      out_.lines.push_back(
          {style,
           {static_cast<float>(nx + cx * s.t1), static_cast<float>(ny + sy * s.t1)},
           {static_cast<float>(nx + cx * s.t2), static_cast<float>(ny + sy * s.t2)}});
    }
  }

  // Extension lines and leaders closer than kDensePx to a parallel neighbour
  // alongside them are a hatch: each joins the nearest kept one before it,
  // which then reaches as far as both and is drawn quietly, so that the
  // selection beneath shows between them.
  void ThinDense(std::vector<Stroke>& merged, std::vector<bool>& dense) const {
    const int64_t reach = static_cast<int64_t>(kDensePx / kOffsetStep);
    std::vector<Stroke> kept;
    std::vector<bool> keptDense;
    size_t familyStart = 0;
    for (const Stroke& s : merged) {
      if (!kept.empty() && FamilyOf(kept.back().key) != FamilyOf(s.key)) {
        familyStart = kept.size();
      }
      const PreviewRole role = styles_[StyleOf(s.key)].role;
      bool joined = false;
      if (role == PreviewRole::ExtensionLine || role == PreviewRole::Leader) {
        for (size_t j = kept.size(); j-- > familyStart;) {
          Stroke& k = kept[j];
          const int64_t gap = LineOf(s.key) - LineOf(k.key);
          if (gap > reach) break;
          if (gap > 0 && StyleOf(k.key) == StyleOf(s.key) && s.t1 <= k.t2 && k.t1 <= s.t2) {
            k.t1 = std::min(k.t1, s.t1);
            k.t2 = std::max(k.t2, s.t2);
            keptDense[j] = true;
            joined = true;
            break;
          }
        }
      }
      if (!joined) {
        kept.push_back(s);
        keptDense.push_back(false);
      }
    }
    merged = std::move(kept);
    dense = std::move(keptDense);
  }

  // Each row's runs of speck pixels as strokes through their centres.
  void WriteSpecks() {
    for (const uint32_t style : speckOrder_) {
      const std::vector<uint64_t>& bits = specks_[style];
      for (size_t row = 0; row < rows_; ++row) {
        const uint64_t* w = &bits[row * words_];
        size_t column = 0;
        while (column < columns_) {
          if (!(w[column / 64] >> (column % 64) & 1)) {
            // Skip empty words whole.
            if (w[column / 64] >> (column % 64) == 0) {
              column = (column / 64 + 1) * 64;
            } else {
              ++column;
            }
            continue;
          }
          size_t end = column;
          while (end + 1 < columns_ && (w[(end + 1) / 64] >> ((end + 1) % 64) & 1)) ++end;
          const float y = static_cast<float>(row) + 0.5f;
          out_.lines.push_back(
              {style, {static_cast<float>(column) + 0.5f, y}, {static_cast<float>(end) + 0.5f, y}});
          column = end + 1;
        }
      }
    }
    specks_.clear();
    speckOrder_.clear();
  }

  const ViewTransform& v_;
  StyleTable& styles_;
  PaintLayer& out_;
  size_t columns_ = 0, rows_ = 0, words_ = 0;
  std::vector<Stroke> strokes_;
  std::unordered_map<uint32_t, std::vector<uint64_t>> specks_;
  std::vector<uint32_t> speckOrder_;
};

// How a point is marked: a ring, a dot, or a cross (a point left out).
enum class PointMark { Ring, Dot, Cross };

// Points that would overlap on screen share one mark at their mean position.
class RingMerger {
 public:
  RingMerger(uint32_t style, double radius, PointMark mark)
      : style_(style), r_(radius), cell_(2 * radius + 1), mark_(mark) {}

  void Add(double x, double y) {
    const int64_t cx = static_cast<int64_t>(std::floor(x / cell_));
    const int64_t cy = static_cast<int64_t>(std::floor(y / cell_));
    const uint64_t key = (static_cast<uint64_t>(cx) << 32) ^ static_cast<uint32_t>(cy);
    const auto [it, added] = cells_.try_emplace(key, sums_.size());
    if (added) sums_.push_back({0, 0, 0});
    Sum& s = sums_[it->second];
    s.x += x;
    s.y += y;
    s.n += 1;
  }

  void WriteTo(PaintLayer& out) const {
    for (const Sum& s : sums_) {
      const auto x = static_cast<float>(s.x / s.n), y = static_cast<float>(s.y / s.n);
      if (mark_ != PointMark::Cross) {
        out.rings.push_back({style_, {x, y}, static_cast<float>(r_), mark_ == PointMark::Dot});
        continue;
      }
      const auto d = static_cast<float>(r_ * 0.8);
      out.lines.push_back({style_, {x - d, y - d}, {x + d, y + d}});
      out.lines.push_back({style_, {x - d, y + d}, {x + d, y - d}});
    }
  }

 private:
  struct Sum {
    double x, y, n;
  };
  uint32_t style_;
  double r_, cell_;
  PointMark mark_;
  std::unordered_map<uint64_t, size_t> cells_;
  std::vector<Sum> sums_;  // in the order the cells were first met
};

// A selection's dot that asks for its style, in the whole list, only when it
// is visible with the rings' radius, which the chain's points decide.
struct DotStyleCandidate {
  uint32_t style;
  double x, y;  // pixels
};

// What a decimation made of one part of a list: Whole, or the selection's
// items alone, or the chain's items alone (see Compose).
enum class Part : uint8_t { Whole, Selection, Chain };

struct PartPaint {
  PaintList paint;
  std::vector<Phase> phases;  // of each style of paint
  // Selection part: the dots whose style is first asked for among the dots,
  // until one of that style is visible whatever the radius.
  std::vector<DotStyleCandidate> candidates;
  double ringRadius = 0;  // Chain part: the rings' radius
};

class Decimator {
 public:
  Decimator(const ViewTransform& v, Part part, PartPaint& out)
      : v_(v),
        part_(part),
        styles_(out.paint.styles, out.phases),
        selection_(v, styles_, out.paint.selection),
        chain_(v, styles_, out.paint.chain),
        out_(out.paint),
        part_out_(out) {}

  void Run(const DisplayList& list) {
    styles_.SetPhase(Phase::Fills);
    for (const PreviewFill& f : list.fills) Fill(f);
    styles_.SetPhase(Phase::Segments);
    for (const PreviewSegment& s : list.segments) {
      Segment(Layer(s.role), Style(s.role, s.colour), s.a, s.b);
    }
    styles_.SetPhase(Phase::Arcs);
    for (const PreviewArc& a : list.arcs) Arc(a);
    styles_.SetPhase(Phase::Markers);
    for (const PreviewMarker& m : list.markers) Marker(m);
    styles_.SetPhase(Phase::Texts);
    for (const PreviewText& t : list.texts) Text(t);
    styles_.SetPhase(Phase::Dots);
    if (part_ == Part::Selection) {
      SelectionDots(list.dots);
    } else {
      Dots(list.dots);
    }
    styles_.SetPhase(Phase::Finish);
    selection_.Finish(false);
    chain_.Finish(true);
  }

 private:
  LayerBuilder& Layer(PreviewRole role) {
    return role == PreviewRole::Selection ? selection_ : chain_;
  }
  PaintLayer& Out(PreviewRole role) {
    return role == PreviewRole::Selection ? out_.selection : out_.chain;
  }
  uint32_t Style(PreviewRole role, int32_t colour, Tone tone = Tone::Plain, double width = 1) {
    return styles_({role, colour, tone, static_cast<float>(width)});
  }

  double Px(double x) const { return v_.ox + x * v_.k; }
  double Py(double y) const { return v_.oy - y * v_.k; }

  bool Visible(double left, double top, double right, double bottom) const {
    return ::Visible(v_, left, top, right, bottom);
  }

  void Segment(LayerBuilder& layer, uint32_t style, PreviewPoint a, PreviewPoint b) {
    layer.Segment(style, Px(a.x), Py(a.y), Px(b.x), Py(b.y));
  }

  void Polyline(LayerBuilder& layer, uint32_t style, const std::vector<PreviewPoint>& pts) {
    for (size_t i = 1; i < pts.size(); ++i) Segment(layer, style, pts[i - 1], pts[i]);
  }

  void Outline(LayerBuilder& layer, uint32_t style, const std::vector<PreviewPoint>& pts) {
    std::vector<PaintPoint> px;
    px.reserve(pts.size());
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (const PreviewPoint& p : pts) {
      const double x = Px(p.x), y = Py(p.y);
      if (!Finite(x, y)) return;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      // Far corners are pulled in: they stay outside, and painters keep to
      // coordinates they can take.
      px.push_back({static_cast<float>(std::clamp(x, -1e5, 1e5)),
                    static_cast<float>(std::clamp(y, -1e5, 1e5))});
    }
    if (px.size() < 3 || !Visible(left, top, right, bottom)) return;
    if (right - left < 1 && bottom - top < 1) {
      layer.Speck(style, (left + right) / 2, (top + bottom) / 2);
      return;
    }
    layer.Shape(style, px);
  }

  void Fill(const PreviewFill& f) { Outline(Layer(f.role), Style(f.role, f.colour), f.outline); }

  void Arc(const PreviewArc& a) {
    const double cx = Px(a.centre.x), cy = Py(a.centre.y);
    const double r = std::fabs(a.r) * std::max(1.0, std::fabs(a.flatness)) * v_.k;
    if (!Finite(cx, cy) || !std::isfinite(r)) return;
    if (!Visible(cx - r, cy - r, cx + r, cy + r)) return;
    LayerBuilder& layer = Layer(a.role);
    const uint32_t style = Style(a.role, a.colour);
    if (r < 0.75) {
      layer.Speck(style, cx, cy);
      return;
    }
    // About 5 sqrt(r) chords keep each within a fifth of a pixel of the curve.
    const int segments = static_cast<int>(std::clamp(std::ceil(5 * std::sqrt(r)), 8.0, 96.0));
    Polyline(layer, style, ArcOutline(a, segments));
  }

  void Marker(const PreviewMarker& m) {
    // The longest marker reaches kMarkerLength paper mm along its line.
    const double x = Px(m.at.x), y = Py(m.at.y);
    const double reach = std::fabs(m.unit) * kMarkerLength * v_.k;
    if (!Finite(x, y) || !std::isfinite(reach)) return;
    if (!Visible(x - reach, y - reach, x + reach, y + reach)) return;
    LayerBuilder& layer = Layer(m.role);
    const uint32_t style = Style(m.role, m.colour);
    if (reach < 1) {
      layer.Speck(style, x, y);
      return;
    }
    const MarkerShape shape = ShapeOfMarker(m);
    for (const auto& l : shape.lines) Polyline(layer, style, l);
    for (const auto& l : shape.hollow) Polyline(layer, style, l);
    for (const auto& l : shape.filled) Outline(layer, style, l);
  }

  void Text(const PreviewText& t) {
    const double h = t.charHeight * v_.k, w = t.width * v_.k;
    const double bx = Px(t.base.x), by = Py(t.base.y);
    const double rad = t.angleDeg * std::numbers::pi / 180;
    // Along the text and up from it, in pixels (y grows downwards).
    const double ax = std::cos(rad), ay = -std::sin(rad);
    const double ux = ay, uy = -ax;
    if (!Finite(bx, by) || !Finite(h, w) || !Finite(ax, ay)) return;
    const double xs[4] = {bx, bx + w * ax, bx + h * ux, bx + w * ax + h * ux};
    const double ys[4] = {by, by + w * ay, by + h * uy, by + w * ay + h * uy};
    if (!Visible(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                 *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4))) {
      return;
    }
    if (h >= kReadableTextPx * v_.scale && h <= kLargestTextPx && w >= 0) {
      PaintText p;
      p.style = Style(t.role, t.colour);
      p.base = {static_cast<float>(bx), static_cast<float>(by)};
      p.angleDeg = static_cast<float>(t.angleDeg);
      p.height = static_cast<float>(h);
      p.charWidth = static_cast<float>(t.charWidth * v_.k);
      p.spacing = static_cast<float>(t.spacing * v_.k);
      p.width = static_cast<float>(w);
      p.font = FontFace(t.font);
      p.text = t.text;
      Out(t.role).texts.push_back(std::move(p));
      return;
    }
    // Too small to read (or too large to draw): a bar along the middle of its box.
    const double hh = std::fabs(h);
    const double width =
        std::max(1.0, std::round(std::min(hh, kReadableTextPx * v_.scale) * kBarShare * 2) / 2);
    const double mx = ux * h / 2, my = uy * h / 2;
    Layer(t.role).Segment(Style(t.role, t.colour, Tone::Quiet, width), bx + mx, by + my,
                          bx + w * ax + mx, by + w * ay + my);
  }

  // Measured points get rings as large as their spacing on screen allows;
  // added ones the same as dots, dropped ones a cross; offered points and
  // the dots of narrow spans are small dots and rings; the selection's points
  // are pixels.
  void Dots(const std::vector<PreviewDot>& dots) {
    std::vector<double> gaps;
    bool have = false;
    double lastX = 0, lastY = 0;
    for (const PreviewDot& d : dots) {
      if (d.role != PreviewRole::MeasuredPoint) continue;
      const double x = Px(d.at.x), y = Py(d.at.y);
      if (!Finite(x, y)) continue;
      if (have) gaps.push_back(std::hypot(x - lastX, y - lastY));
      lastX = x;
      lastY = y;
      have = true;
    }
    const double largest = kRingRadiusPx * v_.scale;
    double r = largest;
    // Points packed closer than the smallest ring are pixels of a quiet tint,
    // so that rings do not cover what lies around them.
    bool packed = false;
    if (!gaps.empty()) {
      auto middle = gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2);
      std::nth_element(gaps.begin(), middle, gaps.end());
      packed = 0.4 * *middle < kSmallestRingPx * v_.scale;
      r = std::clamp(0.4 * *middle, kSmallestRingPx * v_.scale, largest);
    }
    part_out_.ringRadius = r;
    std::vector<RingMerger> mergers;
    std::vector<std::pair<PreviewRole, int32_t>> kinds;  // role, colour
    for (const PreviewDot& d : dots) {
      const double x = Px(d.at.x), y = Py(d.at.y);
      if (!Finite(x, y) || !Visible(x - r, y - r, x + r, y + r)) continue;
      if (d.role == PreviewRole::Selection) {
        selection_.Speck(Style(d.role, d.colour), x, y);
        continue;
      }
      if (packed) {
        chain_.Speck(Style(d.role, d.colour, Tone::Quiet), x, y);
        continue;
      }
      size_t i = 0;
      while (i < kinds.size() && kinds[i] != std::make_pair(d.role, d.colour)) ++i;
      if (i == kinds.size()) {
        kinds.emplace_back(d.role, d.colour);
        const bool full = d.role == PreviewRole::MeasuredPoint ||
                          d.role == PreviewRole::AddedPoint || d.role == PreviewRole::DroppedPoint;
        const double radius = full ? r : std::min(kDotRadiusPx * v_.scale, r);
        const PointMark mark = d.role == PreviewRole::MeasuredPoint  ? PointMark::Ring
                               : d.role == PreviewRole::DroppedPoint ? PointMark::Cross
                               : d.role == PreviewRole::OfferedPoint ? PointMark::Ring
                                                                     : PointMark::Dot;
        mergers.emplace_back(Style(d.role, d.colour), radius, mark);
      }
      mergers[i].Add(x, y);
    }
    for (const RingMerger& m : mergers) m.WriteTo(out_.chain);
  }

  // The selection's dots alone. Whether such a dot asks for its style
  // depends on the rings' radius, which only the chain's points decide: the
  // dots that may be the first of their style to ask are kept as candidates.
  // A dot is specked only inside the picture, whatever the radius.
  void SelectionDots(const std::vector<PreviewDot>& dots) {
    const double largest = kRingRadiusPx * v_.scale;
    std::vector<bool> settled;  // by style: a dot of it is visible at any radius
    for (const PreviewDot& d : dots) {
      const double x = Px(d.at.x), y = Py(d.at.y);
      if (!Finite(x, y) || !Visible(x - largest, y - largest, x + largest, y + largest)) continue;
      const uint32_t style = Style(d.role, d.colour);
      if (part_out_.phases[style] == Phase::Dots) {
        if (settled.size() <= style) settled.resize(style + 1, false);
        if (!settled[style]) {
          part_out_.candidates.push_back({style, x, y});
          settled[style] = Visible(x, y, x, y);
        }
      }
      selection_.Speck(style, x, y);
    }
  }

  const ViewTransform& v_;
  Part part_;
  StyleTable styles_;
  LayerBuilder selection_, chain_;
  PaintList& out_;
  PartPaint& part_out_;
};

}  // namespace

uint32_t PaintColour(const PaintStyle& s) {
  uint32_t rgb = s.role == PreviewRole::Selection       ? 0xB4B4B4
                 : s.role == PreviewRole::MeasuredPoint ? 0xFF7A00
                 : s.role == PreviewRole::AddedPoint    ? 0x00A040
                 : s.role == PreviewRole::DroppedPoint  ? 0xD00000
                 : s.role == PreviewRole::OfferedPoint  ? 0x2060C0
                                                        : HostColour(s.colour);
  if (s.tone == Tone::Quiet) {
    // Two fifths of the colour on white.
    uint32_t pale = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const uint32_t c = (rgb >> shift) & 0xFF;
      pale |= (c + (255 - c) * 3 / 5) << shift;
    }
    rgb = pale;
  }
  return rgb;
}

namespace {

ViewTransform FitBounds(bool any, PreviewPoint low, PreviewPoint high, double width, double height,
                        double margin, double scale) {
  ViewTransform v;
  v.width = width;
  v.height = height;
  v.scale = scale;
  if (!any) {
    v.ox = width / 2;
    v.oy = height / 2;
    return v;
  }
  const double w = std::max(1.0, width - 2 * margin), h = std::max(1.0, height - 2 * margin);
  const double dx = high.x - low.x, dy = high.y - low.y;
  const double inf = std::numeric_limits<double>::infinity();
  v.k = dx <= 0 && dy <= 0 ? 1 : std::min(dx > 0 ? w / dx : inf, dy > 0 ? h / dy : inf);
  if (!std::isfinite(v.k) || v.k <= 0) v.k = 1;
  v.ox = width / 2 - (low.x + high.x) / 2 * v.k;
  v.oy = height / 2 + (low.y + high.y) / 2 * v.k;
  return v;
}

constexpr uint32_t kNoStyle = std::numeric_limits<uint32_t>::max();

void Restyle(PaintLayer& layer, const std::vector<uint32_t>& map) {
  for (PaintShape& x : layer.shapes) x.style = map[x.style];
  for (PaintLine& x : layer.lines) x.style = map[x.style];
  for (PaintRing& x : layer.rings) x.style = map[x.style];
  for (PaintText& x : layer.texts) x.style = map[x.style];
}

// The decimation of the whole list from those of its parts. In the whole
// list each kind of item meets the selection's items before the chain's, so
// the styles are numbered phase by phase, the selection's first; a part
// keeps the order of its own styles, and with it the order of its strokes.
PaintList Compose(const PartPaint& selection, PartPaint chain, const ViewTransform& view) {
  PaintList out;
  std::vector<uint32_t> selectionMap(selection.paint.styles.size(), kNoStyle);
  std::vector<uint32_t> chainMap(chain.paint.styles.size(), kNoStyle);
  const auto place = [&out](const PartPaint& part, std::vector<uint32_t>& map, uint32_t style) {
    map[style] = static_cast<uint32_t>(out.styles.size());
    out.styles.push_back(part.paint.styles[style]);
  };
  const double r = chain.ringRadius;
  for (int p = 0; p < kPhaseCount; ++p) {
    const Phase phase = static_cast<Phase>(p);
    if (phase == Phase::Dots) {
      for (const DotStyleCandidate& c : selection.candidates) {
        if (selectionMap[c.style] == kNoStyle &&
            Visible(view, c.x - r, c.y - r, c.x + r, c.y + r)) {
          place(selection, selectionMap, c.style);
        }
      }
    } else {
      for (uint32_t i = 0; i < selection.phases.size(); ++i) {
        if (selection.phases[i] == phase) place(selection, selectionMap, i);
      }
    }
    for (uint32_t i = 0; i < chain.phases.size(); ++i) {
      if (chain.phases[i] == phase) place(chain, chainMap, i);
    }
  }
  out.selection = selection.paint.selection;
  Restyle(out.selection, selectionMap);
  out.chain = std::move(chain.paint.chain);
  Restyle(out.chain, chainMap);
  return out;
}

using MyFunc::SameBits;

bool SameView(const ViewTransform& a, const ViewTransform& b) {
  return SameBits(a.k, b.k) && SameBits(a.ox, b.ox) && SameBits(a.oy, b.oy) &&
         SameBits(a.width, b.width) && SameBits(a.height, b.height) && SameBits(a.scale, b.scale);
}

// Views in which the parts decimate apart exactly as the whole does: a
// selection dot inside the picture is visible whatever the rings' radius.
bool SplitsCleanly(const ViewTransform& v) {
  return std::isfinite(v.width) && v.width >= 0 && std::isfinite(v.height) && v.height >= 0 &&
         std::isfinite(v.scale) && v.scale > 0;
}

bool AllOfRole(const DisplayList& l, bool selection) {
  const auto is = [selection](const auto& item) {
    return (item.role == PreviewRole::Selection) == selection;
  };
  return std::all_of(l.segments.begin(), l.segments.end(), is) &&
         std::all_of(l.arcs.begin(), l.arcs.end(), is) &&
         std::all_of(l.fills.begin(), l.fills.end(), is) &&
         std::all_of(l.texts.begin(), l.texts.end(), is) &&
         std::all_of(l.markers.begin(), l.markers.end(), is) &&
         std::all_of(l.dots.begin(), l.dots.end(), is);
}

}  // namespace

struct SelectionPaint {
  std::shared_ptr<const PreviewSelection> selection;
  ViewTransform view;
  bool pure = true;  // every item of the selection's list has the Selection role
  PartPaint part;
};

ViewTransform FitView(const DisplayList& list, double width, double height, double margin,
                      double scale) {
  PreviewPoint low{}, high{};
  const bool any = Bounds(list, low, high);
  return FitBounds(any, low, high, width, height, margin, scale);
}

ViewTransform FitView(const PreviewPicture& picture, double width, double height, double margin,
                      double scale) {
  PreviewPoint low{}, high{};
  const bool any = Bounds(picture, low, high);
  return FitBounds(any, low, high, width, height, margin, scale);
}

PaintList Decimate(const DisplayList& list, const ViewTransform& view) {
  PartPaint out;
  Decimator(view, Part::Whole, out).Run(list);
  return std::move(out.paint);
}

PaintList Decimate(const PreviewPicture& picture, const ViewTransform& view) {
  return DecimationCache{}.Decimate(picture, view);
}

PaintList DecimationCache::Decimate(const PreviewPicture& picture, const ViewTransform& view) {
  if (!SplitsCleanly(view)) return ::Decimate(WholeList(picture), view);
  if (!kept_ || kept_->selection != picture.selection || !SameView(kept_->view, view)) {
    kept_.reset();
    auto kept = std::make_shared<SelectionPaint>();
    kept->selection = picture.selection;
    kept->view = view;
    if (picture.selection) {
      kept->pure = AllOfRole(picture.selection->list, true);
      if (kept->pure) {
        Decimator(view, Part::Selection, kept->part).Run(picture.selection->list);
      }
    }
    kept_ = std::move(kept);
  }
  if (!kept_->pure || !AllOfRole(picture.chain, false)) {
    return ::Decimate(WholeList(picture), view);
  }
  PartPaint chain;
  Decimator(view, Part::Chain, chain).Run(picture.chain);
  return Compose(kept_->part, std::move(chain), view);
}
