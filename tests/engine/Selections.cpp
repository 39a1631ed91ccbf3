// Generated selections for the benchmarks and the tests.
#include "Selections.h"

#include <algorithm>
#include <charconv>

namespace {

void Lead(std::string& s, double v) {
  char buf[32];
  s.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void Num(std::string& s, double v) {
  s += ' ';
  Lead(s, v);
}

std::string Header(double scale) {
  std::string s = "hk 0\r\nhs";
  for (int g = 0; g < 16; ++g) Num(s, scale);
  s += "\r\nhcw 2 2.5 3 3.5 4 5 6 7 8 10\r\nhch 2 2.5 3 3.5 4 5 6 7 8 10\r\n";
  s += "hcd 0 0 0 0 0 0 0 0 0 0\r\nhcc 1 2 3 4 5 6 7 8 9 10\r\n";
  s += "lg0 2\r\nly0 2\r\nlc1\r\nlt1\r\nlw0\r\ncn3\r\ncn\"$ＭＳ ゴシック\r\ncc0\r\npn1\r\n";
  return s;
}

// 60 % vertical lines on a grid of one x position per 200 entities, 10 % each
// circles, quarter arcs (their ends on the grid too), points and texts, with
// random heights; the height point lies above everything.
std::string FloorPlan(int n, std::mt19937_64& r) {
  std::string s = Header(100);
  s += "hp1 0 600000\r\n";
  const int positions = std::max(1, n / 200);
  std::uniform_int_distribution<int> column(0, positions - 1), height(-100000, 100000);
  for (int i = 0; i < n; ++i) {
    const double x = 1000.0 * column(r), y = 5.0 * height(r);
    switch (i % 10) {
      case 0:
        s += "ci";
        Num(s, x);
        Num(s, y);
        Num(s, 500);
        break;
      case 1:
        s += "ci";
        for (double v : {x, y, 1000.0, 0.0, 90.0, 1.0, 0.0}) Num(s, v);
        break;
      case 2:
        s += "pt";
        Num(s, x);
        Num(s, y);
        break;
      case 3:
        s += "ch";
        Num(s, x);
        Num(s, y);
        s += " 1 0 \"室名";
        break;
      default:
        Lead(s, x);
        Num(s, y);
        Num(s, x);
        Num(s, y + 5.0 * (1 + height(r) % 2000 + 2000));
        break;
    }
    s += "\r\n";
  }
  return s;
}

// One vertical line per x, every near end measured: about ten output lines each.
std::string Distinct(int n, std::mt19937_64& r) {
  std::string s = Header(1);
  s += "hp1 0 1000\r\n";
  std::uniform_int_distribution<int> gap(8, 60), foot(-4000, -100);
  double x = 0;
  for (int i = 0; i < n; ++i) {
    x += 0.5 * gap(r);
    Lead(s, x);
    Num(s, 0);
    Num(s, x);
    Num(s, 0.5 * foot(r));
    s += "\r\n";
  }
  return s;
}

// Points 1 apart: with a long prefix every value needs a row, and rows pile up.
std::string Rows(int n, std::mt19937_64&) {
  std::string s = Header(1);
  s += "hp1 0 10\r\n";
  for (int i = 0; i < n; ++i) {
    s += "pt";
    Num(s, i);
    Num(s, 0);
    s += "\r\n";
  }
  return s;
}

}  // namespace

const std::vector<SelectionShape>& SelectionShapes() {
  static const std::vector<SelectionShape> shapes = {
      {"floor plan", FloorPlan,
       [](DimOptions& o) {
         o.PickNearEnds = o.PickPoints = o.PickArcCenters = o.PickArcEnds = true;
       }},
      {"distinct", Distinct, [](DimOptions& o) { o.PickNearEnds = true; }},
      {"rows", Rows,
       [](DimOptions& o) {
         o.PickPoints = true;
         o.Prefix = u"全角の前置き文字列全角の前置き文字列全角の前置き文字列全角の前置";
       }},
  };
  return shapes;
}
