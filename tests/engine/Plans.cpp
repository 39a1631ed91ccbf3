// Floor plans for the tiers' tests and the benchmarks.
#include "Plans.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "EngineTypes.h"
#include "MyFunc.h"

namespace {

enum Layer : int32_t { kGrid = 0, kWall = 2, kFitting = 3, kFixture = 4, kStair = 5, kDim = 6 };
enum LineType : int32_t { kSolid = 1, kChain = 5 };

struct Line {
  int32_t layer, ltp, attr;
  double x1, y1, x2, y2;
};
struct Arc {
  int32_t layer;
  double cx, cy, r, sa, ea, flat;
};
struct Text {
  int32_t layer;
  double x, y;
  std::u16string s;
};
struct Dim {
  int32_t layer;
  double x1, y1, x2, y2;
  std::u16string s;
};

// A plan in its own coordinates, drawn into a model as often as needed.
struct Sketch {
  std::vector<Line> lines;
  std::vector<Arc> arcs;
  std::vector<Text> texts;
  std::vector<Dim> dims;

  void L(int32_t layer, double x1, double y1, double x2, double y2, int32_t ltp = kSolid,
         int32_t attr = 0) {
    lines.push_back({layer, ltp, attr, x1, y1, x2, y2});
  }
  void Rect(int32_t layer, double x1, double y1, double x2, double y2) {
    L(layer, x1, y1, x2, y1);
    L(layer, x2, y1, x2, y2);
    L(layer, x2, y2, x1, y2);
    L(layer, x1, y2, x1, y1);
  }
  size_t Entities() const { return lines.size() + arcs.size() + texts.size() + dims.size(); }
};

struct Box {
  double x1, y1, x2, y2;
  bool Holds(double x, double y) const { return x > x1 && x < x2 && y > y1 && y < y2; }
};

// The outline of (walls less the openings) and the columns, as one drawing
// of walls and columns on one layer shows it: every edge between solid and
// empty, collinear pieces with the solid on one side joined into one line.
void Outline(Sketch& s, const std::vector<Box>& walls, const std::vector<Box>& openings,
             const std::vector<Box>& columns) {
  std::vector<double> xs, ys;
  for (const auto* list : {&walls, &openings, &columns}) {
    for (const Box& b : *list) {
      xs.insert(xs.end(), {b.x1, b.x2});
      ys.insert(ys.end(), {b.y1, b.y2});
    }
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  auto any = [](const std::vector<Box>& list, double x, double y) {
    return std::any_of(list.begin(), list.end(), [&](const Box& b) { return b.Holds(x, y); });
  };
  const int nx = static_cast<int>(xs.size()), ny = static_cast<int>(ys.size());
  // Solid cell (i, j) between xs[i], xs[i+1] and ys[j], ys[j+1]; outside the grid empty.
  std::vector<char> solid(static_cast<size_t>(nx * ny), 0);
  auto at = [&](int i, int j) -> char {
    if (i < 0 || j < 0 || i >= nx - 1 || j >= ny - 1) return 0;
    return solid[static_cast<size_t>(i * ny + j)];
  };
  for (int i = 0; i + 1 < nx; ++i) {
    for (int j = 0; j + 1 < ny; ++j) {
      const double cx = (xs[i] + xs[i + 1]) / 2, cy = (ys[j] + ys[j + 1]) / 2;
      solid[static_cast<size_t>(i * ny + j)] =
          any(columns, cx, cy) || (any(walls, cx, cy) && !any(openings, cx, cy));
    }
  }
  // Vertical edges at xs[i]: side +1 solid to the right, -1 to the left.
  for (int i = 0; i < nx; ++i) {
    int run = 0, from = 0;
    for (int j = 0; j <= ny - 1; ++j) {
      const int side = j < ny - 1 ? at(i, j) - at(i - 1, j) : 0;
      if (side != run) {
        if (run != 0) s.L(kWall, xs[i], ys[from], xs[i], ys[j]);
        run = side;
        from = j;
      }
    }
  }
  for (int j = 0; j < ny; ++j) {
    int run = 0, from = 0;
    for (int i = 0; i <= nx - 1; ++i) {
      const int side = i < nx - 1 ? at(i, j) - at(i, j - 1) : 0;
      if (side != run) {
        if (run != 0) s.L(kWall, xs[from], ys[j], xs[i], ys[j]);
        run = side;
        from = i;
      }
    }
  }
}

// A wall band of thickness t along x (horizontal) or along y.
Box AlongX(double y, double x1, double x2, double t) { return {x1, y - t / 2, x2, y + t / 2}; }
Box AlongY(double x, double y1, double y2, double t) { return {x - t / 2, y1, x + t / 2, y2}; }

// A door leaf standing open at right angles from its hinge, with its swing
// back to the closed position: hinge (hx, hy), leaf towards angle `open`
// (degrees), closing towards `closed`.
void Door(Sketch& s, double hx, double hy, double length, double open, double closed) {
  const double a = open * std::numbers::pi / 180;
  s.L(kFitting, hx, hy, hx + length * std::cos(a), hy + length * std::sin(a));
  // The quarter between the two positions, counter-clockwise.
  const bool fromOpen = MyFunc::NormDeg(closed - open) == 90;
  const double from = fromOpen ? open : closed;
  s.arcs.push_back({kFitting, hx, hy, length, from, from + 90, 1});
}

// A sliding window of two sashes inside a wall opening along x (from x1 to
// x2 at wall centre y) or along y, and its frame's short lines at the jambs.
void WindowAlongX(Sketch& s, double y, double x1, double x2) {
  const double m = (x1 + x2) / 2;
  s.L(kFitting, x1, y - 20, m + 50, y - 20);
  s.L(kFitting, m - 50, y + 20, x2, y + 20);
  s.L(kFitting, x1, y - 40, x1, y + 40);
  s.L(kFitting, x2, y - 40, x2, y + 40);
}
void WindowAlongY(Sketch& s, double x, double y1, double y2) {
  const double m = (y1 + y2) / 2;
  s.L(kFitting, x - 20, y1, x - 20, m + 50);
  s.L(kFitting, x + 20, m - 50, x + 20, y2);
  s.L(kFitting, x - 40, y1, x + 40, y1);
  s.L(kFitting, x - 40, y2, x + 40, y2);
}

Sketch Office() {
  Sketch s;
  const double X[] = {0, 4000, 8000, 12000}, Y[] = {0, 7400};
  for (double x : X) {
    s.L(kGrid, x, -1500, x, 8900, kChain);
    s.arcs.push_back({kGrid, x, -1900, 400, 0, 360, 1});
  }
  for (double y : Y) {
    s.L(kGrid, -1500, y, 13500, y, kChain);
    s.arcs.push_back({kGrid, -1900, y, 400, 0, 360, 1});
  }
  for (int i = 0; i < 4; ++i)
    s.texts.push_back({kGrid, X[i] - 100, -2000, u"X" + std::u16string(1, char16_t(u'1' + i))});
  s.texts.push_back({kGrid, -2000, -100, u"Y1"});
  s.texts.push_back({kGrid, -2000, 7300, u"Y2"});

  std::vector<Box> walls = {
      AlongX(0, 0, 12000, 150),   AlongX(7400, 0, 12000, 150),    AlongY(0, 0, 7400, 150),
      AlongY(4000, 0, 7400, 150), AlongY(8000, 0, 7400, 150),     AlongY(12000, 0, 7400, 150),
      AlongY(2000, 0, 4400, 100), AlongY(5400, 0, 4400, 100),     AlongY(6550, 0, 4400, 100),
      AlongX(4400, 0, 8000, 100), AlongX(1300, 8000, 12000, 100), AlongX(5500, 8000, 12000, 100),
  };
  std::vector<Box> openings = {
      // Y1: two windows, the entrance.
      AlongX(0, 500, 1500, 300),
      AlongX(0, 2500, 3500, 300),
      AlongX(0, 9000, 10000, 300),
      // Y2: two windows.
      AlongX(7400, 1000, 3000, 300),
      AlongX(7400, 5000, 7000, 300),
      // X1 and X4: windows.
      AlongY(0, 2000, 3500, 300),
      AlongY(12000, 2500, 4500, 300),
      AlongY(12000, 5800, 6700, 300),
      // Doors in the partitions and in the walls X2, X3.
      AlongX(4400, 800, 1600, 200),
      AlongX(4400, 2200, 3000, 200),
      AlongX(4400, 4300, 4900, 200),
      AlongX(4400, 5650, 6250, 200),
      AlongX(4400, 6900, 7600, 200),
      AlongX(1300, 10200, 11000, 200),
      AlongX(5500, 8400, 9200, 200),
      AlongY(4000, 5200, 6100, 300),
      AlongY(8000, 6000, 6900, 300),
  };
  std::vector<Box> columns;
  for (double x : X) {
    for (double y : Y) columns.push_back({x - 200, y - 200, x + 200, y + 200});
  }
  Outline(s, walls, openings, columns);

  // Doors: leaves standing open into the rooms, their swings; the entrance
  // in a frame, a 30 piece at each jamb across the wall.
  s.Rect(kFitting, 9000, -75, 9030, 75);
  s.Rect(kFitting, 9970, -75, 10000, 75);
  Door(s, 9030, 75, 940, 90, 0);       // entrance
  Door(s, 1570, 4350, 740, -90, 180);  // room 1
  Door(s, 2230, 4350, 740, -90, 0);    // room 2, its leaf beside the partition
  Door(s, 4330, 4350, 540, -90, 0);    // WC 1, beside the wall X2
  Door(s, 6220, 4350, 540, -90, 180);  // WC 2
  Door(s, 6930, 4350, 640, -90, 0);    // WC 3
  Door(s, 10970, 1350, 740, 90, 180);  // bay 3
  Door(s, 8430, 5550, 740, 90, 0);     // stair room
  Door(s, 3925, 6070, 870, 180, 270);  // X2
  Door(s, 7925, 6030, 870, 180, 90);   // X3, into the hall

  WindowAlongX(s, 0, 500, 1500);
  WindowAlongX(s, 0, 2500, 3500);
  WindowAlongX(s, 7400, 1000, 3000);
  WindowAlongX(s, 7400, 5000, 7000);
  WindowAlongY(s, 0, 2000, 3500);
  WindowAlongY(s, 12000, 2500, 4500);
  WindowAlongY(s, 12000, 5800, 6700);

  // WC fixtures: a cistern against the outer wall and the bowl in front.
  for (double cx : {4710.0, 5975.0, 7260.0}) {
    s.Rect(kFixture, cx - 225, 100, cx + 225, 300);
    s.arcs.push_back({kFixture, cx, 560, 180, 0, 360, 1.4});
  }
  // A hand basin counter in the hall, against the wall X2.
  s.Rect(kFixture, 4075, 6400, 4575, 7200);
  s.arcs.push_back({kFixture, 4325, 6800, 180, 0, 360, 1});

  // Stair: treads every 250 between two stringers, the arrow up the run.
  for (int k = 0; k <= 8; ++k) s.L(kStair, 9000 + 250.0 * k, 5800, 9000 + 250.0 * k, 6900);
  s.L(kStair, 9000, 5800, 11000, 5800);
  s.L(kStair, 9000, 6900, 11000, 6900);
  s.L(kStair, 9125, 6350, 10875, 6350);
  s.L(kStair, 10875, 6350, 10700, 6450);
  s.L(kStair, 10875, 6350, 10700, 6250);

  // Dimensions already there: the overall below, and an earlier chain's
  // extension lines, which carry the chain's attribute bit.
  s.dims.push_back({kDim, 0, -1200, 12000, -1200, u"12,000"});
  for (double x : X) s.L(kDim, x, -1300, x, -900, kSolid, kChainAttr);
  s.L(kDim, 0, -1100, 12000, -1100, kSolid, kChainAttr);

  s.texts.push_back({kWall, 1000, 2000, u"事務室"});
  s.texts.push_back({kStair, 9500, 6000, u"UP"});
  return s;
}

Sketch DoubleLine() {
  Sketch s;
  const double t = 60;  // half of the 120 walls
  // Exterior walls: both faces from outer face to outer face, gaps for the openings.
  auto alongX = [&](double y, double x1, double x2, std::vector<std::pair<double, double>> gaps) {
    gaps.push_back({x2, x2});
    for (double side : {-t, t}) {
      double from = x1;
      for (const auto& [g0, g1] : gaps) {
        if (g0 > from) s.L(kWall, from, y + side, g0, y + side);
        from = g1;
      }
    }
  };
  auto alongY = [&](double x, double y1, double y2, std::vector<std::pair<double, double>> gaps) {
    gaps.push_back({y2, y2});
    for (double side : {-t, t}) {
      double from = y1;
      for (const auto& [g0, g1] : gaps) {
        if (g0 > from) s.L(kWall, x + side, from, x + side, g0);
        from = g1;
      }
    }
  };
  alongX(0, -t, 9100 + t, {{910, 2730}, {5460, 6370}});
  alongX(6370, -t, 9100 + t, {{4550, 8190}});
  alongY(0, -t, 6370 + t, {{3640, 5460}});
  // The right wall has a recess in its inner face only: no opening.
  s.L(kWall, 9100 + t, -t, 9100 + t, 6370 + t);
  s.L(kWall, 9100 - t, -t, 9100 - t, 1000);
  s.L(kWall, 9100 - t, 1600, 9100 - t, 6370 + t);
  // Inner walls, from the inner face of one wall to the inner face of the other.
  alongY(3640, t, 6370 - t, {{4550, 5460}});
  alongX(2730, 3640 + t, 9100 - t, {{6370, 7280}});
  WindowAlongX(s, 0, 910, 2730);
  WindowAlongX(s, 6370, 4550, 8190);
  WindowAlongY(s, 0, 3640, 5460);
  Door(s, 5490, t, 850, 90, 0);
  Door(s, 3640 + t, 4580, 850, 0, 90);
  Door(s, 6400, 2730 - t, 850, -90, 0);
  return s;
}

Sketch Repeat() {
  Sketch s;
  const double X[] = {0, 6000, 12000}, Y[] = {0, 5000};
  for (double x : X) s.L(kGrid, x, -1500, x, 6500, kChain);
  for (double y : Y) s.L(kGrid, -1500, y, 13500, y, kChain);
  std::vector<Box> walls;
  for (double x : X) walls.push_back(AlongY(x, -75, 5075, 150));
  for (double y : Y) walls.push_back(AlongX(y, -75, 12075, 150));
  const std::vector<Box> openings = {AlongX(5000, 2000, 4000, 300)};
  Outline(s, walls, openings, {});
  WindowAlongX(s, 5000, 2000, 4000);
  return s;
}

TJwwEntAttr Attr(int32_t layer, int32_t ltp, int32_t attr) {
  TJwwEntAttr a;
  a.LGrp = 0;
  a.Lay = layer;
  a.Col = layer + 1;
  a.Ltp = ltp;
  a.Attr = attr;
  return a;
}

void Prepare(TJGdata& JG, double degrees) {
  for (double& s : JG.LGrpScale) s = 100;
  JG.Jikukaku = degrees;
  JG.CurLGrp = 0;
  const char16_t* names[] = {u"通り芯", u"", u"壁", u"建具", u"衛生", u"階段", u"寸法"};
  for (size_t i = 0; i < std::size(names); ++i) JG.LayName[i] = names[i];
}

// Draws the sketch turned by `degrees` about the origin after moving it by (dx, dy).
void Draw(TJGdata& JG, const Sketch& s, double degrees, double dx, double dy) {
  const MyFunc::Turn turn = MyFunc::TurnDeg(degrees);
  auto to = [&](double x, double y, double& ox, double& oy) {
    turn.Apply(ox, oy, x + dx, y + dy, 0, 0);
  };
  for (const Line& l : s.lines) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    to(l.x1, l.y1, x1, y1);
    to(l.x2, l.y2, x2, y2);
    JG.A_Line(Attr(l.layer, l.ltp, l.attr), x1, y1, x2, y2);
  }
  for (const Arc& a : s.arcs) {
    double cx = 0, cy = 0;
    to(a.cx, a.cy, cx, cy);
    const bool whole = a.ea - a.sa >= 360;
    JG.A_Arc(Attr(a.layer, kSolid, 0), cx, cy, a.r, whole ? 0 : a.sa + degrees,
             whole ? 360 : a.ea + degrees, a.flat, degrees);
  }
  const MyFunc::Turn dir = MyFunc::TurnDeg(degrees);
  for (const Text& t : s.texts) {
    double x = 0, y = 0;
    to(t.x, t.y, x, y);
    JG.A_Text(Attr(t.layer, kSolid, 0), 1, x, y, dir.c, dir.s, t.s);
  }
  for (const Dim& d : s.dims) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    to(d.x1, d.y1, x1, y1);
    to(d.x2, d.y2, x2, y2);
    JG.A_Dim(Attr(d.layer, kSolid, 0), x1, y1, x2, y2, (x1 + x2) / 2, (y1 + y2) / 2, dir.c, dir.s,
             d.s);
  }
}

}  // namespace

void OfficePlan(TJGdata& JG, double degrees) {
  Prepare(JG, degrees);
  Draw(JG, Office(), degrees, 0, 0);
}

void DoubleLinePlan(TJGdata& JG) {
  Prepare(JG, 0);
  Draw(JG, DoubleLine(), 0, 0, 0);
}

void RepeatPlan(TJGdata& JG) {
  Prepare(JG, 0);
  Draw(JG, Repeat(), 0, 0, 0);
}

void FloorPlanTiles(TJGdata& JG, int entities) {
  Prepare(JG, 0);
  const Sketch office = Office();
  const int copies = std::max(1, static_cast<int>(entities / office.Entities()));
  const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(copies))));
  for (int k = 0; k < copies; ++k) {
    Draw(JG, office, 0, 14000.0 * (k % side), 10000.0 * (k / side));
  }
}
