// Tier points: centre lines, wall centres and openings among a plan's lines.
#include "TierPoints.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <memory_resource>
#include <numbers>
#include <optional>
#include <utility>

#include "MyFunc.h"

namespace {

// ---- Layer filter -------------------------------------------------------------------

bool IsSeparator(char16_t c) { return c == u',' || c == u'、' || c == u'，'; }
bool IsBlankChar(char16_t c) { return c == u' ' || c == u'\u3000' || c < 0x20; }

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlankChar(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankChar(s.back())) s.remove_suffix(1);
  return s;
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The layer index of a code "g-l", or -1.
int LayerCode(std::u16string_view item) {
  if (item.size() != 3 || item[1] != u'-') return -1;
  const int g = HexDigit(item[0]), l = HexDigit(item[2]);
  return g < 0 || l < 0 ? -1 : g * 16 + l;
}

// ---- Sorting ---------------------------------------------------------------------------

// A double as a key whose unsigned order is the order of the values, -0 and
// 0 alike (as doubles compare).
uint64_t OrderKey(double v) {
  const auto bits = std::bit_cast<uint64_t>(v + 0.0);
  return (bits >> 63) != 0 ? ~bits : bits | (uint64_t{1} << 63);
}

// A signed integer as a key of the same order.
uint64_t OrderKey(int64_t v) { return static_cast<uint64_t>(v) ^ (uint64_t{1} << 63); }

// Sorts v by keys key(item, 0), key(item, 1), ... (keyCount of them, the
// first the most significant), stable: a radix sort sixteen bits at a time,
// least significant first, passing over a digit that is the same in every
// item (the low bits of whole millimetres are). The large sorts of a side
// take a few passes instead of twenty comparisons an item.
template <class T, class Key>
void SortStable(std::vector<T>& v, int keyCount, Key key) {
  const size_t n = v.size();
  if (n < 4096) {  // the passes' counts cost more than the comparisons
    std::stable_sort(v.begin(), v.end(), [&](const T& a, const T& b) {
      for (int k = 0; k < keyCount; ++k) {
        if (key(a, k) != key(b, k)) return key(a, k) < key(b, k);
      }
      return false;
    });
    return;
  }
  constexpr size_t kBuckets = size_t{1} << 16;
  const int digits = 4 * keyCount;
  auto digit = [&](const T& t, int d) {  // d = 0 is the least significant
    const uint64_t k = key(t, keyCount - 1 - d / 4);
    return static_cast<size_t>((k >> (16 * (d % 4))) & (kBuckets - 1));
  };
  std::vector<uint32_t> counts(static_cast<size_t>(digits) * kBuckets, 0);
  for (const T& t : v) {
    for (int d = 0; d < digits; ++d) ++counts[static_cast<size_t>(d) * kBuckets + digit(t, d)];
  }
  std::vector<T> spare;
  for (int d = 0; d < digits; ++d) {
    uint32_t* c = counts.data() + static_cast<size_t>(d) * kBuckets;
    if (n == 0 || c[digit(v[0], d)] == n) continue;
    if (spare.empty()) spare.resize(n);
    uint32_t at = 0;
    for (size_t k = 0; k < kBuckets; ++k) at += std::exchange(c[k], at);
    for (const T& t : v) spare[c[digit(t, d)]++] = t;
    v.swap(spare);
  }
}

// ---- Lines in the frame ---------------------------------------------------------------

struct FrameLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t ltp = 0;
  int32_t ent = -1;  // the entity it comes from
};

bool Across(const FrameLine& l) { return std::abs(l.y2 - l.y1) > std::abs(l.x2 - l.x1); }
bool Along(const FrameLine& l) { return std::abs(l.x2 - l.x1) > std::abs(l.y2 - l.y1); }
// Across and Along as bits 0 and 1.
uint8_t Ways(const FrameLine& l) {
  return static_cast<uint8_t>((Across(l) ? 1 : 0) | (Along(l) ? 2 : 0));
}

std::vector<FrameLine> FrameLinesOf(const LayerFilter& filter, const TJGdata& JG,
                                    const WorkFrame& f) {
  const Framing frame(f);
  std::vector<FrameLine> lines;
  lines.reserve(static_cast<size_t>(std::max(JG.EntLineN, 0)));
  for (int32_t i = 0; i < JG.EntLineN; ++i) {
    const TJwwEntLine& e = JG.EntLine[static_cast<size_t>(i)];
    if (SkippedEntity(e.att) || !filter.Has(e.att)) continue;
    const double k = GroupFactor(JG, f, e.att);
    FrameLine l;
    frame.To(e.x1 * k, e.y1 * k, l.x1, l.y1);
    frame.To(e.x2 * k, e.y2 * k, l.x2, l.y2);
    if (!std::isfinite(l.x1 + l.y1 + l.x2 + l.y2)) continue;
    l.ltp = e.att.Ltp;
    l.ent = i;
    lines.push_back(l);
  }
  return lines;
}

// ---- Where line ends meet -----------------------------------------------------------

// Line ends indexed by cells a few kTierSame wide: ends within kTierSame of a
// point lie in its cell or a neighbouring one.
class EndIndex {
 public:
  explicit EndIndex(const std::vector<FrameLine>& lines) : lines_(lines) {
    ends_.reserve(lines.size() * 2);
    for (size_t i = 0; i < lines.size(); ++i) {
      ends_.push_back({Cell(lines[i].x1), Cell(lines[i].y1), static_cast<int32_t>(i), 0});
      ends_.push_back({Cell(lines[i].x2), Cell(lines[i].y2), static_cast<int32_t>(i), 1});
    }
    // Made in (line, end) order: a stable sort by the cells gives the order
    // of End, in a few passes.
    SortStable(ends_, 2, [](const End& e, int k) { return OrderKey(k == 0 ? e.cx : e.cy); });
  }
  // Calls visit(line, end) for every line end within tol (kTierSame, at most
  // 4 kTierSame) of (x, y).
  template <class Visit>
  void Near(double x, double y, Visit visit, double tol = kTierSame) const {
    const int64_t cx = Cell(x), cy = Cell(y);
    for (int64_t gx = cx - 1; gx <= cx + 1; ++gx) {
      auto it = std::lower_bound(ends_.begin(), ends_.end(), End{gx, cy - 1, -1, 0});
      for (; it != ends_.end() && it->cx == gx && it->cy <= cy + 1; ++it) {
        double ex = 0, ey = 0;
        EndOf(it->line, it->end, ex, ey);
        if (std::abs(ex - x) <= tol && std::abs(ey - y) <= tol) {
          visit(it->line, it->end);
        }
      }
    }
  }
  void EndOf(int32_t line, int end, double& x, double& y) const {
    const FrameLine& l = lines_[static_cast<size_t>(line)];
    x = end == 0 ? l.x1 : l.x2;
    y = end == 0 ? l.y1 : l.y2;
  }

 private:
  struct End {
    int64_t cx = 0, cy = 0;
    int32_t line = 0;
    int end = 0;
    auto operator<=>(const End&) const = default;
  };
  static int64_t Cell(double v) {
    constexpr double kCell = 4 * kTierSame;
    constexpr double kFar = 1e15;  // cells beyond this all are one
    return static_cast<int64_t>(std::floor(std::clamp(v / kCell, -kFar, kFar)));
  }
  const std::vector<FrameLine>& lines_;
  std::vector<End> ends_;
};

// The ends of a frame's lines: its own index, or the run's for a frame
// turned from it, whose lines' ends near a point are found among the run's
// near the same drawing point and then taken within kTierSame in this frame.
class FrameEnds {
 public:
  explicit FrameEnds(const EndIndex& own) : index_(own) {}
  FrameEnds(const EndIndex& run, const WorkFrame& runFrame, const WorkFrame& f,
            const std::vector<FrameLine>& lines, const std::vector<int32_t>& lineOfRun)
      : index_(run), turned_(Turned{runFrame, f, lines, lineOfRun}) {}
  template <class Visit>
  void Near(double x, double y, Visit visit) const {
    if (!turned_) {
      index_.Near(x, y, visit);
      return;
    }
    const Turned& t = *turned_;
    double dx = 0, dy = 0, rx = 0, ry = 0;
    ToDrawing(t.f, x, y, dx, dy);
    ToWorkFrame(t.runFrame, dx, dy, rx, ry);
    std::vector<int32_t> near;
    index_.Near(
        rx, ry,
        [&](int32_t r, int) {
          const int32_t j = t.lineOfRun[static_cast<size_t>(r)];
          if (j >= 0) near.push_back(j);
        },
        2 * kTierSame);
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    for (int32_t j : near) {
      const FrameLine& l = t.lines[static_cast<size_t>(j)];
      if (std::abs(l.x1 - x) <= kTierSame && std::abs(l.y1 - y) <= kTierSame) visit(j, 0);
      if (std::abs(l.x2 - x) <= kTierSame && std::abs(l.y2 - y) <= kTierSame) visit(j, 1);
    }
  }

 private:
  struct Turned {
    const WorkFrame& runFrame;
    const WorkFrame& f;
    const std::vector<FrameLine>& lines;
    const std::vector<int32_t>& lineOfRun;
  };
  const EndIndex& index_;
  std::optional<Turned> turned_;
};

double Length(const FrameLine& l) { return std::hypot(l.x2 - l.x1, l.y2 - l.y1); }

bool Parallel(const FrameLine& a, const FrameLine& b) {
  const double ax = a.x2 - a.x1, ay = a.y2 - a.y1, bx = b.x2 - b.x1, by = b.y2 - b.y1;
  return std::abs(ax * by - ay * bx) <= kTierParallel * std::hypot(ax, ay) * std::hypot(bx, by);
}

// Which side of line l the point is on: +1 left, -1 right, 0 on it.
int SideOf(const FrameLine& l, double x, double y) {
  const double c = (l.x2 - l.x1) * (y - l.y1) - (l.y2 - l.y1) * (x - l.x1);
  const double len = Length(l);
  return c > kTierSame * len ? 1 : c < -kTierSame * len ? -1 : 0;
}

// The far end of line l, which meets another line at its end `end`.
void FarEnd(const FrameLine& l, int end, double& x, double& y) {
  x = end == 0 ? l.x2 : l.x1;
  y = end == 0 ? l.y2 : l.y1;
}

// Caps: lines no longer than the thickest wall whose two ends meet two
// parallel lines that leave on the same side, as the short end of a wall
// piece joins its faces.
std::vector<bool> FindCaps(const std::vector<FrameLine>& lines, const EndIndex& ends,
                           double wallThicknessMax) {
  std::vector<bool> caps(lines.size(), false);
  std::vector<std::pair<int32_t, int>> at1, at2;
  for (size_t i = 0; i < lines.size(); ++i) {
    const FrameLine& c = lines[i];
    if (!(Length(c) <= wallThicknessMax)) continue;
    const auto self = static_cast<int32_t>(i);
    at1.clear();
    at2.clear();
    ends.Near(c.x1, c.y1, [&](int32_t j, int e) {
      if (j != self) at1.push_back({j, e});
    });
    if (at1.empty()) continue;
    ends.Near(c.x2, c.y2, [&](int32_t j, int e) {
      if (j != self) at2.push_back({j, e});
    });
    for (const auto& [p, pe] : at1) {
      for (const auto& [q, qe] : at2) {
        const FrameLine& lp = lines[static_cast<size_t>(p)];
        const FrameLine& lq = lines[static_cast<size_t>(q)];
        if (p == q || !Parallel(lp, lq) || Parallel(lp, c)) continue;
        double px = 0, py = 0, qx = 0, qy = 0;
        FarEnd(lp, pe, px, py);
        FarEnd(lq, qe, qx, qy);
        const int sp = SideOf(c, px, py);
        if (sp != 0 && sp == SideOf(c, qx, qy)) caps[i] = true;
      }
      if (caps[i]) break;
    }
  }
  return caps;
}

// ---- Wall pairing ---------------------------------------------------------------------

// A line across the x axis with its lower end first, its unit direction and
// where it crosses y = 0.
struct Prepared {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double ux = 0, uy = 0, len = 0;
  double x0 = 0;
};

Prepared Prepare(const TierLine& l) {
  Prepared p{l.x1, l.y1, l.x2, l.y2};
  if (p.y2 < p.y1) {
    std::swap(p.x1, p.x2);
    std::swap(p.y1, p.y2);
  }
  p.len = std::hypot(p.x2 - p.x1, p.y2 - p.y1);
  p.ux = (p.x2 - p.x1) / p.len;
  p.uy = (p.y2 - p.y1) / p.len;
  p.x0 = p.x1 - p.y1 * (p.ux / p.uy);
  return p;
}

// Signed distance of (x, y) from the line through p: > 0 on its left.
double OffsetFrom(const Prepared& p, double x, double y) {
  return p.ux * (y - p.y1) - p.uy * (x - p.x1);
}

// Two lines beside each other: parallel, apart by no more than w (the mean of
// each midpoint's distance from the other line), and running beside each
// other over a stretch of heights. They could be the faces of one wall when
// they are apart by more than kTierSame and their common stretch of heights,
// over their mean steepness, is longer than their distance.
struct Candidate {
  bool beside = false;  // parallel, within w, their heights overlapping
  bool ok = false;      // could be a wall
  bool bRight = false;  // b lies to the right of a
  double length = 0;    // the length they run beside each other
  double distance = 0;
};

Candidate Consider(const Prepared& a, const Prepared& b, double w) {
  Candidate c;
  if (std::abs(a.ux * b.uy - a.uy * b.ux) > kTierParallel) return c;
  const double amx = (a.x1 + a.x2) / 2, amy = (a.y1 + a.y2) / 2;
  const double bmx = (b.x1 + b.x2) / 2, bmy = (b.y1 + b.y2) / 2;
  const double d = (std::abs(OffsetFrom(a, bmx, bmy)) + std::abs(OffsetFrom(b, amx, amy))) / 2;
  const double length = (std::min(a.y2, b.y2) - std::max(a.y1, b.y1)) / ((a.uy + b.uy) / 2);
  if (!(d <= w) || !(length > 0)) return c;
  c.beside = true;
  c.ok = d > kTierSame && length > d;
  c.bRight = OffsetFrom(a, bmx, bmy) < 0;
  c.length = length;
  c.distance = d;
  return c;
}

// Whether line c lies between a and b (strictly, as seen from a) within the
// heights lo..hi: then a and b are no two faces of one wall.
bool Between(const Prepared& a, const Prepared& b, const Prepared& c, double lo, double hi) {
  if (std::min(c.y2, hi) - std::max(c.y1, lo) <= kTierSame) return false;
  const double sb = OffsetFrom(a, (b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
  const double sc = OffsetFrom(a, (c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2);
  if ((sb < 0) != (sc < 0)) return false;
  return std::abs(sc) > kTierSame && std::abs(sc) < std::abs(sb) - kTierSame;
}

enum class Facing { None, Left, Right };

Facing FacingOf(double left, double right) {
  const double tie = 1e-9 * std::max(left, right);
  if (left > right + tie) return Facing::Left;
  if (right > left + tie) return Facing::Right;
  return Facing::None;
}

}  // namespace

bool LayerFilter::Has(const TJwwEntAttr& att) const {
  if (all) return true;
  if (att.LGrp < 0 || att.LGrp > 15 || att.Lay < 0 || att.Lay > 15) return false;
  return layers[static_cast<size_t>(att.LGrp * 16 + att.Lay)];
}

LayerFilter ParseLayerFilter(std::u16string_view text, const TJGdata& JG) {
  LayerFilter filter;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    const std::u16string_view item = Trim(text.substr(start, end - start));
    if (!item.empty()) {
      filter.all = false;
      const int code = LayerCode(item);
      if (code >= 0) filter.layers[static_cast<size_t>(code)] = true;
      for (size_t i = 0; i < JG.LayName.size() && i < filter.layers.size(); ++i) {
        if (!JG.LayName[i].empty() && Trim(JG.LayName[i]) == item) filter.layers[i] = true;
      }
    }
    start = end + 1;
  }
  return filter;
}

std::vector<WallPair> PairWalls(const std::vector<TierLine>& lines, double w) {
  std::vector<WallPair> walls;
  if (!(w > 0)) return walls;
  const size_t n = lines.size();
  std::vector<Prepared> p(n);
  double reach = 0;  // the largest coordinate, for the slack of nearly parallel lines
  for (size_t i = 0; i < n; ++i) {
    p[i] = Prepare(lines[i]);
    if (std::isfinite(p[i].x0)) {
      reach = std::max({reach, std::abs(p[i].y1), std::abs(p[i].y2), std::abs(p[i].x0)});
    }
  }
  // Parallel lines d apart cross y = 0 at most d / uy <= d * sqrt 2 apart;
  // lines parallel within kTierParallel may stray by a little more.
  const double window = w * std::numbers::sqrt2 * (1 + 1e-9) + 4 * kTierParallel * reach + 1e-9;
  // Beyond a parallel line this much further off, a line is further off by
  // more than kTierSame.
  const double blocked = 2 * std::numbers::sqrt2 * kTierSame + 8 * kTierParallel * reach + 1e-9;

  // The sweep: ends before starts at one height, so lines that only touch are
  // never compared; a pair that overlaps in height is compared when the
  // later of the two starts, unless a parallel line lies between them then.
  struct Event {
    double y;
    int start;  // 0 end, 1 start
    int32_t line;
    bool operator<(const Event& o) const {
      if (y != o.y) return y < o.y;
      if (start != o.start) return start < o.start;
      return line < o.line;
    }
  };
  std::vector<Event> events;
  events.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    if (!(p[i].len > 0) || !std::isfinite(p[i].x0)) continue;
    events.push_back({p[i].y1, 1, static_cast<int32_t>(i)});
    events.push_back({p[i].y2, 0, static_cast<int32_t>(i)});
  }
  // Made in line order: a stable sort by height and then ends before starts
  // gives the order of Event.
  SortStable(events, 2, [](const Event& e, int k) {
    return k == 0 ? OrderKey(e.y) : static_cast<uint64_t>(e.start);
  });

  struct Found {
    int32_t a, b;  // a left of b
    double length;
  };
  std::vector<Found> found;
  // Every two parallel lines beside each other, wall or not, both ways round,
  // for the lines between.
  std::vector<std::pair<int32_t, int32_t>> beside;
  // The lines the sweep crosses, their nodes used again as lines end.
  std::pmr::unsynchronized_pool_resource pool;
  std::pmr::multimap<double, int32_t> active(&pool);
  std::vector<std::pmr::multimap<double, int32_t>::iterator> where(n, active.end());
  for (const Event& e : events) {
    const auto i = static_cast<size_t>(e.line);
    if (e.start == 0) {
      active.erase(where[i]);
      continue;
    }
    // Outwards from the new line on each side, up to the first parallel line
    // beside it: every line beyond has that one between, over a stretch that
    // begins here.
    double reachOut = window;
    auto compare = [&](size_t j) {
      if (std::abs(p[j].x0 - p[i].x0) > reachOut) return false;
      const size_t lo = std::min(i, j), hi = std::max(i, j);
      const Candidate c = Consider(p[lo], p[hi], w);
      if (!c.beside) return true;
      beside.push_back({static_cast<int32_t>(i), static_cast<int32_t>(j)});
      beside.push_back({static_cast<int32_t>(j), static_cast<int32_t>(i)});
      // Any line beyond that could pair with this one runs beside it for more
      // than 2 kTierSame, so a line that runs on for kTierSame lies between.
      if (c.distance > kTierSame && p[j].y2 - p[i].y1 > kTierSame && reachOut == window) {
        reachOut = std::abs(p[j].x0 - p[i].x0) + blocked;
      }
      if (c.ok) {
        const size_t a = c.bRight ? lo : hi, b = c.bRight ? hi : lo;
        found.push_back({static_cast<int32_t>(a), static_cast<int32_t>(b), c.length});
      }
      return true;
    };
    const auto at = active.lower_bound(p[i].x0);
    for (auto it = at; it != active.end() && compare(static_cast<size_t>(it->second)); ++it) {
    }
    reachOut = window;
    for (auto it = at; it != active.begin() && compare(static_cast<size_t>(std::prev(it)->second));
         --it) {
    }
    where[i] = active.insert(at, {p[i].x0, e.line});
  }
  // A line between two others (beside the first of them wherever it lies
  // between) makes them no wall; the rest count for the sides they face.
  std::sort(beside.begin(), beside.end());
  std::vector<double> left(n, 0), right(n, 0);
  std::vector<Found> kept;
  for (const Found& fp : found) {
    const Prepared &a = p[static_cast<size_t>(fp.a)], &b = p[static_cast<size_t>(fp.b)];
    const double lo = std::max(a.y1, b.y1), hi = std::min(a.y2, b.y2);
    const auto first = std::lower_bound(beside.begin(), beside.end(), std::pair{fp.a, INT32_MIN});
    const auto last = std::lower_bound(first, beside.end(), std::pair{fp.a + 1, INT32_MIN});
    if (std::any_of(first, last, [&](const std::pair<int32_t, int32_t>& c) {
          return c.second != fp.b && Between(a, b, p[static_cast<size_t>(c.second)], lo, hi);
        })) {
      continue;
    }
    right[static_cast<size_t>(fp.a)] += fp.length;
    left[static_cast<size_t>(fp.b)] += fp.length;
    kept.push_back(fp);
  }
  for (const Found& fp : kept) {
    const auto a = static_cast<size_t>(fp.a), b = static_cast<size_t>(fp.b);
    if (FacingOf(left[a], right[a]) == Facing::Right &&
        FacingOf(left[b], right[b]) == Facing::Left) {
      walls.push_back({fp.a, fp.b});
    }
  }
  std::sort(walls.begin(), walls.end(), [](const WallPair& x, const WallPair& y) {
    return std::tie(x.a, x.b) < std::tie(y.a, y.b);
  });
  return walls;
}

namespace {

// ---- The three kinds ------------------------------------------------------------------

bool ChainLineType(int32_t ltp) { return ltp >= 5 && ltp <= 8; }

// The end nearer the dimension line, as the range picks choose it.
void NearEnd(const FrameLine& l, double hy, double& x, double& y) {
  const bool first = std::abs(l.y1 - hy) < std::abs(l.y2 - hy);
  x = first ? l.x1 : l.x2;
  y = first ? l.y1 : l.y2;
}

void Centres(const std::vector<FrameLine>& lines, bool anyLineType, const WorkFrame& f,
             PointList& points) {
  for (const FrameLine& l : lines) {
    if (!Across(l) || !(anyLineType || ChainLineType(l.ltp))) continue;
    double x = 0, y = 0;
    NearEnd(l, f.hy, x, y);
    points.pnt.push_back({x, y, 1});
  }
}

// The lines sorted by (x1, y1, x2, y2), stable. A sort of 900,000 lines by
// comparison takes a large part of a side, so the first two coordinates go
// by the radix sort and only lines that start at one point are compared.
template <class Line>
void SortLines(std::vector<Line>& lines) {
  const size_t n = lines.size();
  SortStable(lines, 2, [](const Line& l, int k) { return OrderKey(k == 0 ? l.x1 : l.y1); });
  // Lines from one point, by their other ends.
  auto less = [](const Line& a, const Line& b) {
    return std::tie(a.x2, a.y2) < std::tie(b.x2, b.y2);
  };
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    while (j < n && lines[j].x1 == lines[i].x1 && lines[j].y1 == lines[i].y1) ++j;
    if (j - i > 1) {
      std::stable_sort(lines.begin() + static_cast<ptrdiff_t>(i),
                       lines.begin() + static_cast<ptrdiff_t>(j), less);
    }
    i = j;
  }
}

// Lines without their exact repeats (a line drawn twice is one face); of
// repeats the first (the lowest entity) is kept. With lineOfEnt (sized to
// the entities, -1), each entity of a kept line or of one of its repeats
// gets that line's index.
std::vector<FrameLine> WithoutRepeats(std::vector<FrameLine> lines,
                                      std::vector<int32_t>* lineOfEnt = nullptr) {
  for (FrameLine& l : lines) {
    if (std::tie(l.x2, l.y2) < std::tie(l.x1, l.y1)) {
      std::swap(l.x1, l.x2);
      std::swap(l.y1, l.y2);
    }
  }
  auto key = [](const FrameLine& l) { return std::tie(l.x1, l.y1, l.x2, l.y2); };
  SortLines(lines);  // stable: repeats by entity
  size_t kept = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i == 0 || key(lines[i]) != key(lines[kept - 1])) lines[kept++] = lines[i];
    if (lineOfEnt != nullptr) {
      (*lineOfEnt)[static_cast<size_t>(lines[i].ent)] = static_cast<int32_t>(kept) - 1;
    }
  }
  lines.resize(kept);
  return lines;
}

// The walls among lines of one direction: along = false takes the lines
// across the chain, true the lines along it, turned so that they run across
// (x and y exchanged). The walls' faces come as indices into `faces`, the
// lines in that turned frame.
struct Walls {
  std::vector<TierLine> faces;
  std::vector<int32_t> outline;  // the index of each face among the lines
  std::vector<WallPair> pairs;
};

// Only lines that reach into the box, when one is given (x0, y0, x1, y1).
struct Box {
  double x0, y0, x1, y1;
};

// The faces only, without their pairs.
Walls FindFaces(const std::vector<FrameLine>& lines, const std::vector<bool>& caps, bool along,
                const Box* box = nullptr) {
  Walls walls;
  for (size_t i = 0; i < lines.size(); ++i) {
    const FrameLine& l = lines[i];
    if (caps[i] || !(along ? Along(l) : Across(l))) continue;
    if (box != nullptr && (std::max(l.x1, l.x2) < box->x0 || std::min(l.x1, l.x2) > box->x1 ||
                           std::max(l.y1, l.y2) < box->y0 || std::min(l.y1, l.y2) > box->y1)) {
      continue;
    }
    walls.faces.push_back(along ? TierLine{l.y1, l.x1, l.y2, l.x2}
                                : TierLine{l.x1, l.y1, l.x2, l.y2});
    walls.outline.push_back(static_cast<int32_t>(i));
  }
  return walls;
}

Walls FindWalls(const std::vector<FrameLine>& lines, const std::vector<bool>& caps, bool along,
                double w, const Box* box = nullptr) {
  Walls walls = FindFaces(lines, caps, along, box);
  walls.pairs = PairWalls(walls.faces, w);
  return walls;
}

// A face line's lower and upper heights and its x at height y.
double Low(const TierLine& l) { return std::min(l.y1, l.y2); }
double High(const TierLine& l) { return std::max(l.y1, l.y2); }
double XAt(const TierLine& l, double y) {
  return l.x1 + (y - l.y1) * ((l.x2 - l.x1) / (l.y2 - l.y1));
}

// Where the faces of a pair run beside each other, in height.
std::pair<double, double> Beside(const Walls& w, const WallPair& p) {
  const TierLine& a = w.faces[static_cast<size_t>(p.a)];
  const TierLine& b = w.faces[static_cast<size_t>(p.b)];
  return {std::max(Low(a), Low(b)), std::min(High(a), High(b))};
}

void WallCentres(const Walls& walls, const WorkFrame& f, PointList& points) {
  for (const WallPair& p : walls.pairs) {
    const auto [lo, hi] = Beside(walls, p);
    const double y = std::abs(lo - f.hy) <= std::abs(hi - f.hy) ? lo : hi;
    const double x = (XAt(walls.faces[static_cast<size_t>(p.a)], y) +
                      XAt(walls.faces[static_cast<size_t>(p.b)], y)) /
                     2;
    points.pnt.push_back({x, y, 1});
  }
}

// ---- Openings ---------------------------------------------------------------------------

// In the turned frame of the walls along the chain: x is the frame's y (the
// wall's place seen from the dimension line), y the frame's x. Whether l
// lies on the face's line.
bool OnLine(const TierLine& l, const TierLine& face) {
  if (std::abs((l.x2 - l.x1) * (face.y2 - face.y1) - (l.y2 - l.y1) * (face.x2 - face.x1)) >
      kTierParallel * std::hypot(l.x2 - l.x1, l.y2 - l.y1) *
          std::hypot(face.x2 - face.x1, face.y2 - face.y1)) {
    return false;
  }
  const double my = (l.y1 + l.y2) / 2;
  return std::abs((l.x1 + l.x2) / 2 - XAt(face, my)) <= kTierSame;
}

// The lines on one face's line, by their lower ends, each with the highest
// upper end among it and the lines before it: whether the face runs on over
// a stretch is one search.
class FaceLine {
 public:
  void Add(const TierLine& l) { lines_.push_back({Low(l), High(l)}); }
  void Prepare() {
    std::sort(lines_.begin(), lines_.end());
    for (size_t i = 1; i < lines_.size(); ++i) {
      lines_[i].second = std::max(lines_[i].second, lines_[i - 1].second);
    }
  }
  // Whether one line covers g0..g1 whole.
  bool Covers(double g0, double g1) const {
    auto it = std::upper_bound(lines_.begin(), lines_.end(),
                               std::pair{g0 + kTierSame, std::numeric_limits<double>::infinity()});
    return it != lines_.begin() && std::prev(it)->second >= g1 - kTierSame;
  }

 private:
  std::vector<std::pair<double, double>> lines_;  // low, highest high so far
};

struct Run {
  TierLine nearFace, farFace;
  std::vector<std::pair<double, double>> covered;  // merged stretches, ascending
  FaceLine nearLines, farLines;
};

// The wall seen from the dimension line: the pair with a face nearest hy, and
// every pair on the same two face lines.
bool NearestWall(const Walls& along, double hy, Run& run) {
  double best = std::numeric_limits<double>::infinity();
  const WallPair* nearest = nullptr;
  for (const WallPair& p : along.pairs) {
    const auto [lo, hi] = Beside(along, p);
    const double mid = (lo + hi) / 2;
    for (int32_t face : {p.a, p.b}) {
      const double d = std::abs(XAt(along.faces[static_cast<size_t>(face)], mid) - hy);
      if (d < best) {
        best = d;
        nearest = &p;
      }
    }
  }
  if (nearest == nullptr) return false;
  const TierLine& fa = along.faces[static_cast<size_t>(nearest->a)];
  const TierLine& fb = along.faces[static_cast<size_t>(nearest->b)];
  const auto [lo, hi] = Beside(along, *nearest);
  const bool aNear = std::abs(XAt(fa, (lo + hi) / 2) - hy) <= std::abs(XAt(fb, (lo + hi) / 2) - hy);
  run.nearFace = aNear ? fa : fb;
  run.farFace = aNear ? fb : fa;
  std::vector<std::pair<double, double>> stretches;
  for (const WallPair& p : along.pairs) {
    const TierLine& a = along.faces[static_cast<size_t>(p.a)];
    const TierLine& b = along.faces[static_cast<size_t>(p.b)];
    if ((OnLine(a, fa) && OnLine(b, fb)) || (OnLine(a, fb) && OnLine(b, fa))) {
      stretches.push_back(Beside(along, p));
    }
  }
  for (const TierLine& l : along.faces) {
    if (OnLine(l, run.nearFace)) run.nearLines.Add(l);
    if (OnLine(l, run.farFace)) run.farLines.Add(l);
  }
  run.nearLines.Prepare();
  run.farLines.Prepare();
  std::sort(stretches.begin(), stretches.end());
  for (const auto& s : stretches) {
    if (!run.covered.empty() && s.first <= run.covered.back().second + kTierSame) {
      run.covered.back().second = std::max(run.covered.back().second, s.second);
    } else {
      run.covered.push_back(s);
    }
  }
  return true;
}

// How a break's edge at height y ends the wall: closed by a line from face to
// face, or left open (nothing meets either face's end) — either makes it an
// opening's edge. Faces meeting other lines there run on into them.
bool OpeningEdge(const std::vector<FrameLine>& lines, const FrameEnds& ends, const Run& run,
                 double y) {
  // The faces' ends in the frame: its x is the turned y.
  const double ny = XAt(run.nearFace, y), fy = XAt(run.farFace, y);
  const FrameLine nearLine{run.nearFace.y1, run.nearFace.x1, run.nearFace.y2, run.nearFace.x2, 0};
  bool met = false, closed = false;
  auto visitor = [&](double oy) {
    return [&, oy](int32_t j, int e) {
      const FrameLine& l = lines[static_cast<size_t>(j)];
      if (Parallel(l, nearLine)) return;  // a face's own end
      met = true;
      double px = 0, py = 0;
      FarEnd(l, e, px, py);
      if (std::abs(px - y) <= kTierSame && std::abs(py - oy) <= kTierSame) closed = true;
    };
  };
  ends.Near(y, ny, visitor(fy));
  ends.Near(y, fy, visitor(ny));
  return closed || !met;
}

// The centre of the nearest wall across the chain that meets the run's end
// at height y (within w both ways), or y itself. The walls are those among
// the lines that come within 3 w of the end.
double WallEnd(const std::vector<FrameLine>& lines, const std::vector<bool>& caps, const Run& run,
               double y, double w) {
  const double band0 = std::min(XAt(run.nearFace, y), XAt(run.farFace, y));
  const double band1 = std::max(XAt(run.nearFace, y), XAt(run.farFace, y));
  // In the frame, whose x is the turned y.
  const Box box{y - 3 * w, band0 - 3 * w, y + 3 * w, band1 + 3 * w};
  const Walls across = FindWalls(lines, caps, false, w, &box);
  double best = y, bestD = std::numeric_limits<double>::infinity();
  for (const WallPair& p : across.pairs) {
    const auto [lo, hi] = Beside(across, p);
    if (lo > band1 + w || hi < band0 - w) continue;
    const double at = std::clamp((band0 + band1) / 2, lo, hi);
    const double c = (XAt(across.faces[static_cast<size_t>(p.a)], at) +
                      XAt(across.faces[static_cast<size_t>(p.b)], at)) /
                     2;
    const double d = std::abs(c - y);
    if (d <= w && d < bestD) {
      bestD = d;
      best = c;
    }
  }
  return best;
}

void Openings(const std::vector<FrameLine>& lines, const FrameEnds& ends,
              const std::vector<bool>& caps, const Walls& along, double w, const WorkFrame& f,
              PointList& points) {
  Run run;
  if (!NearestWall(along, f.hy, run) || run.covered.empty()) return;
  // A point at frame x = y on the near face (whose turned x is the frame's y).
  auto add = [&](double y) { points.pnt.push_back({y, XAt(run.nearFace, y), 1}); };
  add(WallEnd(lines, caps, run, run.covered.front().first, w));
  for (size_t k = 0; k + 1 < run.covered.size(); ++k) {
    const double g0 = run.covered[k].second, g1 = run.covered[k + 1].first;
    if (run.nearLines.Covers(g0, g1) || run.farLines.Covers(g0, g1)) continue;
    if (OpeningEdge(lines, ends, run, g0) && OpeningEdge(lines, ends, run, g1)) {
      add(g0);
      add(g1);
    }
  }
  add(WallEnd(lines, caps, run, run.covered.back().second, w));
}

}  // namespace

// ---- One run's lines ------------------------------------------------------------------

// One filter's lines in one frame, and what the walls need of them. A frame
// turned from the run's by quarter turns takes the run's walls (derived);
// any other frame finds its own.
namespace {

struct FrameSet {
  double angle = 0;
  std::vector<FrameLine> lines;    // without repeats
  std::vector<int32_t> lineOfEnt;  // the run's: entity -> line, -1
  // What the walls need, made when they are first wanted.
  bool hasOutlines = false;
  std::vector<FrameLine> outlines;
  std::vector<int32_t> outlineOfEnt;  // the run's: entity -> outline, -1
  std::vector<uint8_t> ways;          // the run's: each outline's Ways
  bool quarter = false;               // turned from the run's frame by quarter turns
  bool derived = false;               // and its walls are the run's
  bool odd = false;                   // an odd number of quarter turns
  std::vector<int32_t> runOutline;    // derived: outline -> the run's, -1
  std::vector<int32_t> ownOutline;    // derived: the run's outline -> this frame's, -1
  std::vector<bool> caps;
  bool capsFound = false;
  std::unique_ptr<EndIndex> ends;
  std::array<std::optional<Walls>, 2> walls;  // across, along
};

struct FilterSet {
  LayerFilter filter;
  std::unique_ptr<FrameSet> run;
  std::unique_ptr<FrameSet> other;  // the last frame asked for besides the run's
};

}  // namespace

struct TierLines::Impl {
  const TJGdata& JG_;
  double w_;
  WorkFrame run_;
  std::vector<std::unique_ptr<FilterSet>> filters_;

  FrameSet MakeSet(const LayerFilter& filter, const WorkFrame& f, bool own) const;
  void OutlinesOf(FilterSet& fs, FrameSet& s) const;
  const EndIndex& EndsOf(FrameSet& s) const;
  const std::vector<bool>& CapsOf(FilterSet& fs, FrameSet& s) const;
  const Walls& WallsOf(FilterSet& fs, FrameSet& s, bool along) const;
  FilterSet& FilterOf(std::u16string_view layers);
  FrameSet& FrameOf(FilterSet& fs, const WorkFrame& f);
};

TierLines::TierLines(const TJGdata& JG, double wallThicknessMax, const WorkFrame& runFrame)
    : impl_(std::make_unique<Impl>(Impl{JG, wallThicknessMax, runFrame, {}})) {}

TierLines::~TierLines() = default;

FrameSet TierLines::Impl::MakeSet(const LayerFilter& filter, const WorkFrame& f, bool own) const {
  FrameSet s;
  s.angle = f.Jikukaku;
  if (own) s.lineOfEnt.assign(static_cast<size_t>(std::max(JG_.EntLineN, 0)), -1);
  s.lines = WithoutRepeats(FrameLinesOf(filter, JG_, f), own ? &s.lineOfEnt : nullptr);
  return s;
}

void TierLines::Impl::OutlinesOf(FilterSet& fs, FrameSet& s) const {
  if (s.hasOutlines) return;
  s.hasOutlines = true;
  // Centre lines run inside walls; they are no faces.
  std::vector<int32_t> outlineOfLine(s.lines.size(), -1);
  s.outlines.reserve(s.lines.size());
  for (size_t i = 0; i < s.lines.size(); ++i) {
    if (ChainLineType(s.lines[i].ltp)) continue;
    outlineOfLine[i] = static_cast<int32_t>(s.outlines.size());
    s.outlines.push_back(s.lines[i]);
  }
  if (!s.quarter) {
    // A turned frame looks up its lines' ways here, in a small array.
    s.ways.reserve(s.outlines.size());
    for (const FrameLine& l : s.outlines) s.ways.push_back(Ways(l));
    s.outlineOfEnt = std::move(s.lineOfEnt);
    for (int32_t& o : s.outlineOfEnt) {
      if (o >= 0) o = outlineOfLine[static_cast<size_t>(o)];
    }
    return;
  }
  FrameSet& run = *fs.run;
  OutlinesOf(fs, run);
  s.odd = std::llround((s.angle - run.angle) / 90) % 2 != 0;
  s.runOutline.resize(s.outlines.size());
  s.ownOutline.assign(run.outlines.size(), -1);
  // The run's walls hold only while every line is one of the run's and runs
  // the same way in both frames: a line at 45 degrees may not.
  bool same = s.outlines.size() == run.outlines.size();
  for (size_t j = 0; j < s.outlines.size() && same; ++j) {
    const FrameLine& l = s.outlines[j];
    const int32_t r = run.outlineOfEnt[static_cast<size_t>(l.ent)];
    if (r < 0 || s.ownOutline[static_cast<size_t>(r)] >= 0) {
      same = false;
      break;
    }
    const uint8_t ways = run.ways[static_cast<size_t>(r)];
    same = Ways(l) == (s.odd ? static_cast<uint8_t>(((ways & 1) << 1) | (ways >> 1)) : ways);
    s.runOutline[j] = r;
    s.ownOutline[static_cast<size_t>(r)] = static_cast<int32_t>(j);
  }
  if (same) {
    s.derived = true;
  } else {
    s.runOutline.clear();
    s.ownOutline.clear();
  }
}

const EndIndex& TierLines::Impl::EndsOf(FrameSet& s) const {
  if (!s.ends) s.ends = std::make_unique<EndIndex>(s.outlines);
  return *s.ends;
}

// Caps are found when walls are wanted; a derived frame's are the run's.
const std::vector<bool>& TierLines::Impl::CapsOf(FilterSet& fs, FrameSet& s) const {
  if (s.capsFound) return s.caps;
  if (!s.derived) {
    s.caps = FindCaps(s.outlines, EndsOf(s), w_);
  } else {
    const std::vector<bool>& run = CapsOf(fs, *fs.run);
    s.caps.resize(s.outlines.size());
    for (size_t j = 0; j < s.outlines.size(); ++j) {
      s.caps[j] = run[static_cast<size_t>(s.runOutline[j])];
    }
  }
  s.capsFound = true;
  return s.caps;
}

// The walls across (along = false) or along the frame's chain. A derived
// frame's faces are its own lines, paired as the run's lines are, in the
// order and with the sides a pairing in its frame gives them.
const Walls& TierLines::Impl::WallsOf(FilterSet& fs, FrameSet& s, bool along) const {
  std::optional<Walls>& walls = s.walls[along ? 1 : 0];
  if (walls) return *walls;
  if (!s.derived) {
    walls = FindWalls(s.outlines, CapsOf(fs, s), along, w_);
    return *walls;
  }
  const Walls& runWalls = WallsOf(fs, *fs.run, along != s.odd);
  walls = FindFaces(s.outlines, CapsOf(fs, s), along);
  std::vector<int32_t> own(fs.run->outlines.size(), -1);  // the run's outline -> face
  for (size_t k = 0; k < walls->faces.size(); ++k) {
    const int32_t r = s.runOutline[static_cast<size_t>(walls->outline[k])];
    if (r >= 0) own[static_cast<size_t>(r)] = static_cast<int32_t>(k);
  }
  for (const WallPair& p : runWalls.pairs) {
    const int32_t a = own[static_cast<size_t>(runWalls.outline[static_cast<size_t>(p.a)])];
    const int32_t b = own[static_cast<size_t>(runWalls.outline[static_cast<size_t>(p.b)])];
    if (a < 0 || b < 0 || a == b) continue;
    const Prepared pa = Prepare(walls->faces[static_cast<size_t>(a)]);
    const TierLine& fb = walls->faces[static_cast<size_t>(b)];
    const bool bRight = OffsetFrom(pa, (fb.x1 + fb.x2) / 2, (fb.y1 + fb.y2) / 2) < 0;
    walls->pairs.push_back(bRight ? WallPair{a, b} : WallPair{b, a});
  }
  std::sort(walls->pairs.begin(), walls->pairs.end(), [](const WallPair& x, const WallPair& y) {
    return std::tie(x.a, x.b) < std::tie(y.a, y.b);
  });
  walls->pairs.erase(std::unique(walls->pairs.begin(), walls->pairs.end()), walls->pairs.end());
  return *walls;
}

FilterSet& TierLines::Impl::FilterOf(std::u16string_view layers) {
  const LayerFilter filter = ParseLayerFilter(layers, JG_);
  for (const std::unique_ptr<FilterSet>& fs : filters_) {
    if (fs->filter.all == filter.all && fs->filter.layers == filter.layers) return *fs;
  }
  filters_.push_back(std::make_unique<FilterSet>());
  FilterSet& fs = *filters_.back();
  fs.filter = filter;
  return fs;
}

FrameSet& TierLines::Impl::FrameOf(FilterSet& fs, const WorkFrame& f) {
  if (!fs.run) {
    fs.run = std::make_unique<FrameSet>(MakeSet(fs.filter, run_, true));
  }
  if (f.Jikukaku == fs.run->angle) return *fs.run;
  if (fs.other && fs.other->angle == f.Jikukaku) return *fs.other;
  const double turns = (f.Jikukaku - fs.run->angle) / 90;
  const bool quarter = std::abs(turns - std::round(turns)) <= 1e-9 && std::abs(turns) < 1e6;
  fs.other.reset();
  fs.other = std::make_unique<FrameSet>(MakeSet(fs.filter, f, !quarter));
  fs.other->quarter = quarter;
  return *fs.other;
}

void TierLines::Collect(TierKind kind, std::u16string_view layers, const WorkFrame& f,
                        PointList& points) {
  points = PointList{};
  if (kind != TierKind::Centres && kind != TierKind::WallCentres && kind != TierKind::Openings) {
    return;
  }
  FilterSet& fs = impl_->FilterOf(layers);
  FrameSet& s = impl_->FrameOf(fs, f);
  if (kind == TierKind::Centres) {
    Centres(s.lines, !fs.filter.all, f, points);
  } else if (kind == TierKind::WallCentres) {
    impl_->OutlinesOf(fs, s);
    WallCentres(impl_->WallsOf(fs, s, false), f, points);
  } else {
    impl_->OutlinesOf(fs, s);
    const FrameEnds ends =
        s.derived ? FrameEnds(impl_->EndsOf(*fs.run), impl_->run_, f, s.outlines, s.ownOutline)
                  : FrameEnds(impl_->EndsOf(s));
    const Walls& along = impl_->WallsOf(fs, s, true);
    Openings(s.outlines, ends, impl_->CapsOf(fs, s), along, impl_->w_, f, points);
  }
  points.pnn = static_cast<int32_t>(points.pnt.size());
}

std::vector<int32_t> TierLineOrder(const std::vector<TierLine>& lines) {
  struct Indexed {
    double x1, y1, x2, y2;
    int32_t line;
  };
  std::vector<Indexed> sorted;
  sorted.reserve(lines.size());
  for (const TierLine& l : lines) {
    sorted.push_back({l.x1, l.y1, l.x2, l.y2, static_cast<int32_t>(sorted.size())});
  }
  SortLines(sorted);
  std::vector<int32_t> order;
  order.reserve(sorted.size());
  for (const Indexed& l : sorted) order.push_back(l.line);
  return order;
}

void CollectTierPoints(TierKind kind, std::u16string_view layers, double wallThicknessMax,
                       const TJGdata& JG, const WorkFrame& f, PointList& points) {
  TierLines(JG, wallThicknessMax, f).Collect(kind, layers, f, points);
}
