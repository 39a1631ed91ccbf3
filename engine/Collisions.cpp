// Shapes of a chain and the search for value texts that overlap them: every
// shape becomes convex pieces, pieces near each other along x are found by a
// sweep, and each such pair is tested with separating axes.
#include "Collisions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

#include "MyFunc.h"

namespace {

ShapePoint P(double x, double y) { return ShapePoint{x, y}; }

}  // namespace

namespace {

MarkerOutline MakeOutline(int32_t code) {
  using Outline = std::vector<ShapePoint>;
  auto circle = [](double r) {
    Outline c;
    for (int i = 0; i <= 24; ++i) {
      const double t = 2 * std::numbers::pi * i / 24;
      c.push_back(P(r * std::cos(t), r * std::sin(t)));
    }
    return c;
  };
  // The room each takes is what the layout reserves for it along and across.
  const double l = kMarkerLength, h = kMarkerHalfWidth, d = kMarkerDiagonal;
  const Outline triangle = {P(0, 0), P(-l, h), P(-l, -h), P(0, 0)};
  const Outline square = {P(-h, -h), P(h, -h), P(h, h), P(-h, h), P(-h, -h)};
  MarkerOutline s;
  switch (code) {
    case 1:
    case 11: s.hollow.push_back(triangle); break;
    case 6: s.filled.push_back(triangle); break;
    case 9: s.lines.push_back({P(-l, h), P(0, 0), P(-l, -h)}); break;
    case 2: s.hollow.push_back(square); break;
    case 5: s.filled.push_back(square); break;
    case 3:
    case 4: s.hollow.push_back(circle(h)); break;
    case 7: s.filled.push_back(circle(h)); break;
    case 8: {
      // From corner to corner of the slash's room.
      Outline wave;
      for (int i = 0; i <= 16; ++i) {
        const double t = -1 + 2.0 * i / 16;
        const double u = 2 * h * t, v = 0.5 * std::sin(std::numbers::pi * t);
        wave.push_back(P((u - v) / std::numbers::sqrt2, (u + v) / std::numbers::sqrt2));
      }
      s.lines.push_back(std::move(wave));
      break;
    }
    case kSlashMarker: s.lines.push_back({P(-d, -d), P(d, d)}); break;
    default:
      s.lines.push_back({P(-0.75, 0), P(0.75, 0)});
      s.lines.push_back({P(0, -0.75), P(0, 0.75)});
      break;
  }
  return s;
}

// The outlines of codes 1..11, and at 0 the cross of every other code.
const MarkerOutline& LocalOutline(int32_t code) {
  static const std::vector<MarkerOutline> outlines = [] {
    std::vector<MarkerOutline> all;
    for (int32_t c = 0; c <= 11; ++c) all.push_back(MakeOutline(c));
    return all;
  }();
  return outlines[code >= 1 && code <= 11 ? static_cast<size_t>(code) : 0];
}

}  // namespace

MarkerOutline OutlineOfMarker(int32_t code) { return LocalOutline(code); }

MarkerOutline PlaceOutline(const MarkerOutline& local, ShapePoint at, double unit,
                           double angleDeg) {
  const MyFunc::Turn turn = MyFunc::TurnDeg(angleDeg);
  auto place = [&](std::vector<std::vector<ShapePoint>> outlines) {
    for (std::vector<ShapePoint>& o : outlines) {
      for (ShapePoint& p : o) {
        double x = 0, y = 0;
        turn.Apply(x, y, p.x * unit, p.y * unit, 0, 0);
        p = P(at.x + x, at.y + y);
      }
    }
    return outlines;
  };
  return {place(local.lines), place(local.hollow), place(local.filled)};
}

void MarkerPieces(const ChainMarker& m, std::vector<ShapePoint>& points,
                  std::vector<uint32_t>& sizes) {
  MarkerPieces(m, MyFunc::TurnDeg(m.angleDeg), points, sizes);
}

void MarkerPieces(const ChainMarker& m, const MyFunc::Turn& turn, std::vector<ShapePoint>& points,
                  std::vector<uint32_t>& sizes) {
  if (m.code == 0) {
    points.push_back(m.at);
    sizes.push_back(1);
    return;
  }
  auto place = [&](const ShapePoint& p) {
    double x = 0, y = 0;
    turn.Apply(x, y, p.x * m.unit, p.y * m.unit, 0, 0);
    return P(m.at.x + x, m.at.y + y);
  };
  const MarkerOutline& local = LocalOutline(m.code);
  for (const std::vector<ShapePoint>& line : local.lines) {
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      points.push_back(place(line[i]));
      points.push_back(place(line[i + 1]));
      sizes.push_back(2);
    }
  }
  for (const auto* group : {&local.hollow, &local.filled}) {
    for (const std::vector<ShapePoint>& o : *group) {
      // A closed outline repeats its first point at the end; the piece needs it once.
      size_t n = o.size();
      if (n >= 2 && o.front().x == o.back().x && o.front().y == o.back().y) --n;
      for (size_t i = 0; i < n; ++i) points.push_back(place(o[i]));
      sizes.push_back(static_cast<uint32_t>(n));
    }
  }
}

namespace {

// A convex piece: one point, a stroke (two points) or a closed outline.
struct Piece {
  CollisionWith kind = CollisionWith::Line;
  int32_t index = 0;
  uint32_t first = 0, count = 0;  // its points in Pieces::points
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

struct Pieces {
  std::vector<ShapePoint> points;
  std::vector<Piece> list;

  void Add(CollisionWith kind, int32_t index, const ShapePoint* p, size_t n) {
    Piece piece;
    piece.kind = kind;
    piece.index = index;
    piece.first = static_cast<uint32_t>(points.size());
    piece.count = static_cast<uint32_t>(n);
    piece.minX = piece.maxX = p[0].x;
    piece.minY = piece.maxY = p[0].y;
    for (size_t i = 0; i < n; ++i) {
      points.push_back(p[i]);
      piece.minX = std::min(piece.minX, p[i].x);
      piece.maxX = std::max(piece.maxX, p[i].x);
      piece.minY = std::min(piece.minY, p[i].y);
      piece.maxY = std::max(piece.maxY, p[i].y);
    }
    list.push_back(piece);
  }
};

void AddMarker(Pieces& out, int32_t index, const ChainMarker& m, std::vector<ShapePoint>& points,
               std::vector<uint32_t>& sizes) {
  points.clear();
  sizes.clear();
  MarkerPieces(m, points, sizes);
  size_t first = 0;
  for (const uint32_t n : sizes) {
    out.Add(CollisionWith::Marker, index, &points[first], n);
    first += n;
  }
}

ShapePoint Corner(const TextBox& t, double along, double across) {
  return P(t.base.x + along * t.dir.x - across * t.dir.y,
           t.base.y + along * t.dir.y + across * t.dir.x);
}

// The axes that can separate a piece from another: its edges' normals, and
// for a point or stroke also its direction (a box's sides are both).
void AxesOf(const Piece& piece, const Pieces& all, const ChainShapes& shapes,
            std::vector<ShapePoint>& axes) {
  auto add = [&](double x, double y) {
    const double len = std::hypot(x, y);
    if (len > 0 && std::isfinite(len)) axes.push_back(P(x / len, y / len));
  };
  if (piece.kind == CollisionWith::Text) {
    const ShapePoint d = shapes.texts[static_cast<size_t>(piece.index)].dir;
    add(d.x, d.y);
    add(-d.y, d.x);
    return;
  }
  const ShapePoint* p = &all.points[piece.first];
  if (piece.count == 2) {
    add(p[1].x - p[0].x, p[1].y - p[0].y);
    add(p[0].y - p[1].y, p[1].x - p[0].x);
    return;
  }
  for (uint32_t i = 0; i < piece.count && piece.count > 2; ++i) {
    const ShapePoint& a = p[i];
    const ShapePoint& b = p[(i + 1) % piece.count];
    add(a.y - b.y, b.x - a.x);
  }
}

bool Overlap(const Piece& a, const Piece& b, const Pieces& all, const ChainShapes& shapes,
             double tol, std::vector<ShapePoint>& axes) {
  axes.clear();
  AxesOf(a, all, shapes, axes);
  AxesOf(b, all, shapes, axes);
  for (const ShapePoint& axis : axes) {
    double loA = INFINITY, hiA = -INFINITY, loB = INFINITY, hiB = -INFINITY;
    for (uint32_t i = 0; i < a.count; ++i) {
      const ShapePoint& p = all.points[a.first + i];
      const double v = p.x * axis.x + p.y * axis.y;
      loA = std::min(loA, v);
      hiA = std::max(hiA, v);
    }
    for (uint32_t i = 0; i < b.count; ++i) {
      const ShapePoint& p = all.points[b.first + i];
      const double v = p.x * axis.x + p.y * axis.y;
      loB = std::min(loB, v);
      hiB = std::max(hiB, v);
    }
    // How far one must move along the axis to part them: a stroke through a
    // box is as deep in it as its distance from the nearer side.
    if (!(std::min(hiA - loB, hiB - loA) > tol)) return false;
  }
  return true;
}

Pieces PiecesOf(const ChainShapes& shapes) {
  Pieces out;
  // Most markers are a stroke or two; a circle takes more.
  out.points.reserve(4 * shapes.texts.size() + 2 * shapes.lines.size() + 4 * shapes.markers.size());
  out.list.reserve(shapes.texts.size() + shapes.lines.size() + 2 * shapes.markers.size());
  for (size_t i = 0; i < shapes.texts.size(); ++i) {
    const TextBox& t = shapes.texts[i];
    const ShapePoint box[4] = {Corner(t, 0, 0), Corner(t, t.width, 0), Corner(t, t.width, t.height),
                               Corner(t, 0, t.height)};
    out.Add(CollisionWith::Text, static_cast<int32_t>(i), box, 4);
  }
  for (size_t i = 0; i < shapes.lines.size(); ++i) {
    const ChainLine& l = shapes.lines[i];
    const ShapePoint ends[2] = {l.a, l.b};
    out.Add(CollisionWith::Line, static_cast<int32_t>(i), ends, 2);
  }
  std::vector<ShapePoint> points;
  std::vector<uint32_t> sizes;
  for (size_t i = 0; i < shapes.markers.size(); ++i) {
    AddMarker(out, static_cast<int32_t>(i), shapes.markers[i], points, sizes);
  }
  return out;
}

}  // namespace

namespace {

// Calls found(text, other) for every pair of a text's piece and another piece
// that overlap, unless wanted(text, other) turns the pair down first; a text
// that settled(text) needs no other piece but texts. Pieces are swept along
// x: a piece meets only those whose x range it starts in.
template <class Wanted, class Settled, class Found>
void SweepPairs(const ChainShapes& shapes, double tol, Wanted wanted, Settled settled,
                Found found) {
  const Pieces all = PiecesOf(shapes);
  std::vector<uint32_t> order;
  order.reserve(all.list.size());
  for (uint32_t i = 0; i < all.list.size(); ++i) {
    const Piece& p = all.list[i];
    // Pieces with no number in them are nowhere; they take no part.
    if (std::isfinite(p.minX) && std::isfinite(p.maxX) && std::isfinite(p.minY) &&
        std::isfinite(p.maxY)) {
      order.push_back(i);
    }
  }
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return all.list[a].minX < all.list[b].minX || (all.list[a].minX == all.list[b].minX && a < b);
  });
  std::vector<ShapePoint> axes;
  auto test = [&](const Piece& text, const Piece& other) {
    if (!(std::min(text.maxY - other.minY, other.maxY - text.minY) > tol)) return;
    if (other.kind == CollisionWith::Text && other.index == text.index) return;
    if (other.kind == CollisionWith::Line) {
      const ChainLine& l = shapes.lines[static_cast<size_t>(other.index)];
      if (l.kind == ChainLineKind::Leader && l.text == text.index) return;
    }
    if (!wanted(text, other) || !Overlap(text, other, all, shapes, tol, axes)) return;
    found(text, other);
  };
  // Texts still to be tested against everything, texts settled, other pieces.
  std::vector<uint32_t> open, settledTexts, others;
  // Pieces whose x range ended before p starts can meet no later piece.
  auto sweep = [&](std::vector<uint32_t>& active, const Piece& p, bool settle) {
    for (size_t k = 0; k < active.size();) {
      const Piece& q = all.list[active[k]];
      const bool over = !(q.maxX - p.minX > tol);
      if (over || (settle && settled(q))) {
        if (!over) settledTexts.push_back(active[k]);
        active[k] = active.back();
        active.pop_back();
        continue;
      }
      if (q.kind == CollisionWith::Text) {
        test(q, p);
      } else {
        test(p, q);
      }
      ++k;
    }
  };
  for (const uint32_t i : order) {
    const Piece& p = all.list[i];
    const bool isText = p.kind == CollisionWith::Text;
    sweep(open, p, !isText);
    if (isText) {
      sweep(settledTexts, p, false);
      sweep(others, p, false);
    }
    (isText ? open : others).push_back(i);
  }
}

}  // namespace

void AppendShapes(ChainShapes& to, const ChainShapes& from) {
  const auto offset = static_cast<int32_t>(to.texts.size());
  to.texts.insert(to.texts.end(), from.texts.begin(), from.texts.end());
  for (ChainLine line : from.lines) {
    if (line.text >= 0) line.text += offset;
    to.lines.push_back(line);
  }
  to.markers.insert(to.markers.end(), from.markers.begin(), from.markers.end());
}

std::vector<Collision> FindCollisions(const ChainShapes& shapes) {
  std::vector<Collision> found;
  SweepPairs(
      shapes, kTouchTolerance * std::fabs(shapes.unit),
      [](const Piece&, const Piece&) { return true; }, [](const Piece&) { return false; },
      [&](const Piece& text, const Piece& other) {
        if (other.kind == CollisionWith::Text) {
          found.push_back({std::min(text.index, other.index), CollisionWith::Text,
                           std::max(text.index, other.index)});
        } else {
          found.push_back({text.index, other.kind, other.index});
        }
      });
  std::sort(found.begin(), found.end(), [](const Collision& a, const Collision& b) {
    if (a.text != b.text) return a.text < b.text;
    if (a.with != b.with) return a.with < b.with;
    return a.other < b.other;
  });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

int32_t CountCollidingTexts(const ChainShapes& shapes) {
  std::vector<bool> hit(shapes.texts.size(), false);
  auto known = [&](const Piece& p) {
    return p.kind == CollisionWith::Text && hit[static_cast<size_t>(p.index)];
  };
  // A text found once needs no more tests, unless the other is a text not found yet.
  SweepPairs(
      shapes, kTouchTolerance * std::fabs(shapes.unit),
      [&](const Piece& text, const Piece& other) {
        return !known(text) || (other.kind == CollisionWith::Text && !known(other));
      },
      known,
      [&](const Piece& text, const Piece& other) {
        hit[static_cast<size_t>(text.index)] = true;
        if (other.kind == CollisionWith::Text) hit[static_cast<size_t>(other.index)] = true;
      });
  return static_cast<int32_t>(std::count(hit.begin(), hit.end(), true));
}

int32_t CountCollidingTexts(const ChainShapes& shapes, const std::vector<Collision>& collisions) {
  std::vector<bool> hit(shapes.texts.size(), false);
  for (const Collision& c : collisions) {
    hit[static_cast<size_t>(c.text)] = true;
    if (c.with == CollisionWith::Text) hit[static_cast<size_t>(c.other)] = true;
  }
  return static_cast<int32_t>(std::count(hit.begin(), hit.end(), true));
}
