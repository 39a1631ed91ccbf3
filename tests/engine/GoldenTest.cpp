// End-to-end runs: an exchange file and options in, the saved command file out.
#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ChainCheck.h"
#include "DimOptions.h"
#include "Engine.h"
#include "EngineRuns.h"
#include "JwwGaibu.h"
#include "TestSupport.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

struct GoldenCase {
  const char* name;
  const char16_t* firstArg;
  void (*options)(DimOptions&);
  const char* input;     // exchange file lines
  const char* expected;  // saved lines; "z3 X" stands for "z3" then X. nullptr: nothing saved
};

std::vector<std::string> SplitOn(std::string_view text, std::string_view sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t pos; (pos = text.find(sep, start)) != std::string_view::npos;
       start = pos + sep.size()) {
    out.emplace_back(text.substr(start, pos - start));
  }
  out.emplace_back(text.substr(start));
  return out;
}

// Expands the "z3 X" shorthand of the tables into the two lines written.
std::vector<std::string> ExpectedLines(const char* expected) {
  std::vector<std::string> out;
  for (const std::string& line : SplitOn(expected, "\n")) {
    if (line.starts_with("z3 ")) {
      out.push_back("z3");
      out.push_back(line.substr(3));
    } else {
      out.push_back(line);
    }
  }
  return out;
}

// Worked cases keep their one-line option setters; the format would split them.
// clang-format off
const GoldenCase kCases[] = {
    // S = 1, hy = 10. The level line gives both ends. Extension lines run from
    // y 0 + 2 to 10 + 2. "100" is 3 x 1.5 = 4.5 wide: T = (50 - 2.25, 10 + 0.5).
    // Barbs of 3 at a1 + 180 +- 15 with a1 = AngleDeg(-100, 0) = 180.00000000000017:
    // 3 cos 15 = 2.8977774788672(1), 3 sin 15 = 0.776457135307562; the last digits
    // differ with the residue of a1. The header repeats the first attribute
    // lines; text kind 3 is used and the current kind 2 restored.
    {"range mode at axis 0 with line arrows", u"",
     [](DimOptions& o) { o.TextKind = 3; o.PickNearEnds = true; },
     R"txt(lg1
ly3
lc5
lt2
lw1
cn2
hp1 0 10
0 0 100 0)txt",
     R"txt(lg1
ly3
lc5
pn5
lt2
lw1
cn"$
z3 0 2 0 12
z3 100 2 100 12
z3 0 10 100 10
cn3
cc0
z3 cs 47.75 10.5 10 0 "100
z3 0 10 2.8977774788672 10.7764571353076
z3 0 10 2.89777747886721 9.22354286469245
z3 100 10 97.1022225211328 9.22354286469244
z3 100 10 97.1022225211328 10.7764571353076
cn2)txt"},
    // Points 2..5 (7 follows a gap and is not used); the line is ignored. hy = -20
    // is below the points, so extension lines run from 0 - 2 down to -20 - 2.
    // "40" and "59" sit 0.5 above the line; "1" (tw 1.5) overflows its 1-wide span
    // to row 1 below: o = (-0.75, -(3 + 0.5) x 2) from M = (40.5, -20), leader to
    // -20 - 3.5. Marks: start 1 (along 7.5) and end 2 (1.25) fit 40 and 59 but not
    // 1; the narrow span's points already carry marks, so no slash.
    {"indicated points with the height below", u"1",
     [](DimOptions& o) { o.StartMark = 1; o.EndMark = 2; o.TextKind = 1; o.PickNearEnds = true; },
     R"txt(hp1 0 -20
hp2 0 0
hp3 40 0
hp4 41 0
hp5 100 0
hp7 200 0
0 0 50 0)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 0 -2 0 -22
z3 40 -2 40 -22
z3 41 -2 41 -22
z3 100 -2 100 -22
z3 0 -20 40 -20
cn1
cc0
z3 cs 18.5 -19.5 10 0 "40
z3 40 -20 41 -20
z3 cs 39.75 -27 10 0 "1
z3 40.5 -20 40.5 -23.5
z3 41 -20 100 -20
z3 cs 69 -19.5 10 0 "59
z3 pt 0 -20 1 180 1
z3 pt 40 -20 1 0 2
z3 pt 41 -20 1 180 1
z3 pt 100 -20 1 0 2)txt"},
    // The same input started with "01": the line (0,0)-(50,0) gives the points.
    {"01 is range selection", u"01",
     [](DimOptions& o) { o.StartMark = 1; o.EndMark = 2; o.TextKind = 1; o.PickNearEnds = true; },
     R"txt(hp1 0 -20
hp2 0 0
hp3 40 0
hp4 41 0
hp5 100 0
hp7 200 0
0 0 50 0)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 0 -2 0 -22
z3 50 -2 50 -22
z3 0 -20 50 -20
cn1
cc0
z3 cs 23.5 -19.5 10 0 "50
z3 pt 0 -20 1 180 1
z3 pt 50 -20 1 0 2)txt"},
    // The frame maps (x, y) to (y, -x), up to the residue of pi as 3.14159265358979
    // (cos of the turn is 3.2e-15), which shows in the E-15 values. Points 0, 100,
    // 130 along the wall; the height point (-10, 50) is at frame height 10.
    // Texts run upwards (theta 90, V = (10 cos 90, 10 sin 90) with full pi):
    // T = M + (-0.5, -2.25) = (-10.5, 47.75). Circles at 270 and 90.
    {"axis 90", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 1; o.PickNearEnds = true; },
     R"txt(hk 90
hp1 -10 50
0 0 0 100
0 100 0 130)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 -2 3.23108914886517E-15 -12.0000000000001 1.93865348931912E-14
z3 -2 100 -11.9999999999999 100
z3 -2 130 -11.9999999999999 130
z3 -10.0000000000001 1.6155445744326E-14 -9.99999999999992 100
cn1
cc0
z3 cs -10.5 47.75 6.12323399573677E-16 10 "100
z3 -9.99999999999992 100 -9.99999999999987 130
z3 cs -10.4999999999999 113.5 6.12323399573677E-16 10 "30
z3 pt -10.0000000000001 1.6155445744326E-14 1 270 4
z3 pt -9.99999999999992 100 1 90 4
z3 pt -9.99999999999992 100 1 270 4
z3 pt -9.99999999999987 130 1 90 4)txt"},
    // theta = 315. Frame x along 135 degrees: points 0, sqrt 2, 50 sqrt 2; the height
    // point (10, 10) lies at frame height -10 sqrt 2, so extension lines go that
    // way and the dimension line passes through (10, 10). "1.414" (tw 7.5) overflows:
    // in the text's frame the height point is above, so o = rot((-3.75, 4), 315) =
    // (0.1768, 5.4801) from M = (9.5, 10.5), leader rot((0, 3.5), 315). The narrow
    // first span gets a slash (scale 1.25 / (sqrt 2 x 1.25)) at its start.
    {"axis 135 with a text in row 1", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 1; o.PickPoints = true; },
     R"txt(hk 135
hp1 10 10
pt 0 0
pt -1 1
pt -50 50)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 1.4142135623731 1.41421356237309 11.4142135623731 11.4142135623731
z3 0.414213562373098 2.41421356237309 10.4142135623731 12.4142135623731
z3 -48.5857864376269 51.4142135623731 -38.5857864376268 61.4142135623732
z3 10 9.99999999999998 9.00000000000002 11
cn1
cc0
z3 cs 9.67677669529669 15.9800775541957 7.07106781186547 -7.07106781186548 "1.414
z3 9.50000000000002 10.5 11.974873734153 12.9748737341529
z3 9.00000000000002 11 -39.9999999999999 60.0000000000001
z3 cs -18.3284271247461 39.0355339059328 7.07106781186547 -7.07106781186548 "69.296
z3 pt 10 9.99999999999998 0.707106781186547 135 10
z3 pt 9.00000000000002 11 1 315 4
z3 pt -39.9999999999999 60.0000000000001 1 135 4)txt"},
    // theta = 0: the text reads left to right. Points (0,0) and (-100,0) are 0 and
    // 100 in the frame; the height point (0, -10) is at frame height 10. M = (-50,
    // -10), T = M + (-2.25, 0.5). The start circle at drawing x 0 points along 0.
    {"axis 180", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 1; o.PickPoints = true; },
     R"txt(hk 180
hp1 0 -10
pt 0 0
pt -100 0)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 -6.46217829773035E-15 -2 -3.87730697863821E-14 -12
z3 -100 -2 -100 -11.9999999999997
z3 -3.23108914886517E-14 -10 -100 -9.99999999999968
cn1
cc0
z3 cs -52.25 -9.49999999999984 10 0 "100
z3 pt -3.23108914886517E-14 -10 1 0 4
z3 pt -100 -9.99999999999968 1 180 4)txt"},
    // theta = 90. Frame maps (x, y) to (-y, x): points 0, 100, 101; height 10.
    // "1" overflows to row 1. The text's frame is turned half a turn against the
    // working frame, so the height point is below there: o = rot((-0.75, -7), 90) =
    // (7, -0.75) from M = (10, -100.5), leader rot((0, -3.5), 90) = (3.5, 0). The
    // last, narrow span gets its slash at its end only.
    {"axis 270 with a text in row 1", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 1; o.PickPoints = true; },
     R"txt(hk 270
hp1 10 -50
pt 0 0
pt 0 -100
pt 0 -101)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 2 -9.24917823674546E-15 12.0000000000002 -5.54950694204738E-14
z3 2 -100 11.9999999999998 -100
z3 2 -101 11.9999999999998 -101
z3 10.0000000000002 -4.62458911837284E-14 9.99999999999977 -100
cn1
cc0
z3 cs 9.5 -52.25 6.12323399573677E-16 10 "100
z3 9.99999999999977 -100 9.99999999999976 -101
z3 cs 16.9999999999998 -101.25 6.12323399573677E-16 10 "1
z3 9.99999999999977 -100.5 13.4999999999998 -100.5
z3 pt 10.0000000000002 -4.62458911837284E-14 1 89.9999999999998 4
z3 pt 9.99999999999977 -100 1 270 4
z3 pt 9.99999999999976 -101 0.707106781186547 270 10)txt"},
    // S = 100 (group 0); the point of group 1 (1:50) is doubled to 3000. Distances
    // x 100: offset and overshoot 200, gap 50, arrows 300 (300 cos 15 =
    // 289.77774788672). "3000": tw = 4 x 1.5 x 100 = 600, T = (1500 - 300, 1050).
    {"mixed layer-group scales", u"",
     [](DimOptions& o) { o.TextKind = 1; o.PickPoints = true; },
     R"txt(hs 100 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1
lg0
hp1 0 1000
pt 0 0
lg1
pt 1500 0
lg0
pt 5000 0)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 0 200 0 1200
z3 3000 200 3000 1200
z3 5000 200 5000 1200
z3 0 1000 3000 1000
cn1
cc0
z3 cs 1200 1050 10 0 "3000
z3 3000 1000 5000 1000
z3 cs 3700 1050 10 0 "2000
z3 0 1000 289.77774788672 1077.64571353076
z3 0 1000 289.777747886721 922.354286469245
z3 3000 1000 2710.22225211328 922.354286469244
z3 3000 1000 2710.22225211328 1077.64571353076
z3 3000 1000 3289.77774788672 1077.64571353076
z3 3000 1000 3289.77774788672 922.354286469245
z3 5000 1000 4710.22225211328 922.354286469244
z3 5000 1000 4710.22225211328 1077.64571353076)txt"},
    // Lines sharing ends give 0, 60 (twice), 60/30 and 100/30; the z3 line at 30 and
    // the z3 point at 80 are skipped, the z4 point at 20 is taken. At x 60 the
    // point at height 30 is nearer to 50 than 0: extension from 32 to 52.
    {"shared ends, a stack and skipped entities", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 1; o.PickNearEnds = true; o.PickFarEnds = true; o.PickPoints = true; },
     R"txt(hp1 0 50
0 0 60 0
60 0 60 30
60 30 100 30
z3
30 0 30 40
z3
pt 80 0
z4
pt 20 0)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 0 2 0 52
z3 20 2 20 52
z3 60 32 60 52
z3 100 32 100 52
z3 0 50 20 50
cn1
cc0
z3 cs 8.5 50.5 10 0 "20
z3 20 50 60 50
z3 cs 38.5 50.5 10 0 "40
z3 60 50 100 50
z3 cs 78.5 50.5 10 0 "40
z3 pt 0 50 1 180 4
z3 pt 20 50 1 0 4
z3 pt 20 50 1 180 4
z3 pt 60 50 1 0 4
z3 pt 60 50 1 180 4
z3 pt 100 50 1 0 4)txt"},
    // Marks 8 and 9 (along 1.77 + 7.5) need spans over 9.27: 100 and 91 are wide;
    // 3, 3, 3 and 2 are narrow. 103 and 106 lie inside the narrow run: one slash
    // each; 100 and 109 keep the marks of their wide spans; 202 ends a narrow last
    // span: a slash. Slash scale from the smaller across, 1.25 (mark 9), not 1.77:
    // 1.25 / (sqrt 2 x 1.25) = 0.707106781186547.
    {"narrow spans with slashes", u"",
     [](DimOptions& o) { o.StartMark = 8; o.EndMark = 9; o.TextKind = 1; o.PickPoints = true; },
     R"txt(hp1 0 10
pt 0 0
pt 100 0
pt 103 0
pt 106 0
pt 109 0
pt 200 0
pt 202 0)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 0 2 0 12
z3 100 2 100 12
z3 103 2 103 12
z3 106 2 106 12
z3 109 2 109 12
z3 200 2 200 12
z3 202 2 202 12
z3 0 10 100 10
cn1
cc0
z3 cs 47.75 10.5 10 0 "100
z3 100 10 103 10
z3 cs 100.75 10.5 10 0 "3
z3 103 10 106 10
z3 cs 103.75 10.5 10 0 "3
z3 106 10 109 10
z3 cs 106.75 10.5 10 0 "3
z3 109 10 200 10
z3 cs 153 10.5 10 0 "91
z3 200 10 202 10
z3 cs 200.25 10.5 10 0 "2
z3 pt 0 10 1 180 8
z3 pt 100 10 1 0 9
z3 pt 103 10 0.707106781186547 0 10
z3 pt 106 10 0.707106781186547 0 10
z3 pt 109 10 1 180 8
z3 pt 200 10 1 0 9
z3 pt 202 10 0.707106781186547 0 10)txt"},
    // The same with dots: "pt x y" at the same three points.
    {"narrow spans with dots", u"",
     [](DimOptions& o) { o.StartMark = 8; o.EndMark = 9; o.TextKind = 1; o.NarrowMark = 1; o.PickPoints = true; },
     R"txt(hp1 0 10
pt 0 0
pt 100 0
pt 103 0
pt 106 0
pt 109 0
pt 200 0
pt 202 0)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 0 2 0 12
z3 100 2 100 12
z3 103 2 103 12
z3 106 2 106 12
z3 109 2 109 12
z3 200 2 200 12
z3 202 2 202 12
z3 0 10 100 10
cn1
cc0
z3 cs 47.75 10.5 10 0 "100
z3 100 10 103 10
z3 cs 100.75 10.5 10 0 "3
z3 103 10 106 10
z3 cs 103.75 10.5 10 0 "3
z3 106 10 109 10
z3 cs 106.75 10.5 10 0 "3
z3 109 10 200 10
z3 cs 153 10.5 10 0 "91
z3 200 10 202 10
z3 cs 200.25 10.5 10 0 "2
z3 pt 0 10 1 180 8
z3 pt 100 10 1 0 9
z3 pt 103 10
z3 pt 106 10
z3 pt 109 10 1 180 8
z3 pt 200 10 1 0 9
z3 pt 202 10)txt"},
    // 1:50, marks 1 and 2 at scale 2: room (7.5 x 2 + 1.25 x 2) x 50 = 875. A span of
    // exactly 875 is narrow (slash at 0, scale 2.5 x 50 / (sqrt 2 x 1.25 x 50) =
    // sqrt 2); 876 is wide. Offset and overshoot 100, gap 25, "875" 225 wide.
    {"marker room at its bound", u"",
     [](DimOptions& o) { o.StartMark = 1; o.EndMark = 2; o.MarkerScale = 2.0; o.TextKind = 1; o.PickPoints = true; },
     R"txt(hs 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
hp1 0 500
pt 0 0
pt 875 0
pt 1751 0)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 0 100 0 600
z3 875 100 875 600
z3 1751 100 1751 600
z3 0 500 875 500
cn1
cc0
z3 cs 325 525 10 0 "875
z3 875 500 1751 500
z3 cs 1200.5 525 10 0 "876
z3 pt 0 500 1.41421356237309 0 10
z3 pt 875 500 2 180 1
z3 pt 1751 500 2 0 2)txt"},
    // "1.5" is 4.5 wide on spans of 1.5. Span 0: left -1.5, row 1 then ends at
    // -1.5 + 4.5 + 3 = 6; T = (-1.5, 10 + 3.5 + 0.5). Span 1: left 0 is not right of
    // 6: row 2 (ends at 7.5). "4.5" just fits its span of 4.5. Span 3: left 6 is
    // not strictly right of row 1's 6 nor of row 2's 7.5: row 3, T y = 10 + 10.5 +
    // 0.5. Span 5 at 30: left 28.5 reuses row 1. Narrow spans with marks 4 (along
    // 2.5) that touch no wide span: slashes at 0 and 1.5.
    {"texts overflowing into rows 1, 2 and 3", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 1; o.PickPoints = true; },
     R"txt(hp1 0 10
pt 0 0
pt 1.5 0
pt 3 0
pt 7.5 0
pt 9 0
pt 30 0
pt 31.5 0
pt 50 0)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 0 2 0 12
z3 1.5 2 1.5 12
z3 3 2 3 12
z3 7.5 2 7.5 12
z3 9 2 9 12
z3 30 2 30 12
z3 31.5 2 31.5 12
z3 50 2 50 12
z3 0 10 1.5 10
cn1
cc0
z3 cs -1.5 14 10 0 "1.5
z3 0.75 10 0.75 13.5
z3 1.5 10 3 10
z3 cs 0 17.5 10 0 "1.5
z3 2.25 10 2.25 17
z3 3 10 7.5 10
z3 cs 3 10.5 10 0 "4.5
z3 7.5 10 9 10
z3 cs 6 21 10 0 "1.5
z3 8.25 10 8.25 20.5
z3 9 10 30 10
z3 cs 18 10.5 10 0 "21
z3 30 10 31.5 10
z3 cs 28.5 14 10 0 "1.5
z3 30.75 10 30.75 13.5
z3 31.5 10 50 10
z3 cs 37.75 10.5 10 0 "18.5
z3 pt 0 10 0.707106781186547 0 10
z3 pt 1.5 10 0.707106781186547 0 10
z3 pt 3 10 1 180 4
z3 pt 7.5 10 1 0 4
z3 pt 9 10 1 180 4
z3 pt 30 10 1 0 4
z3 pt 31.5 10 1 180 4
z3 pt 50 10 1 0 4)txt"},
    // hy = 0. Points at distance 0 and exactly the offset 2 get no extension line;
    // (100, -3) gets one from -3 + 2 to 0 + 2. The overflowing "1" belongs to a
    // point level with the height point: the text goes above, T = (0.5 - 0.75, 4).
    {"points at the height of the dimension line", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 1; o.PickPoints = true; },
     R"txt(hp1 0 0
pt 0 0
pt 1 0
pt 60 2
pt 100 -3)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 100 -1 100 2
z3 0 0 1 0
cn1
cc0
z3 cs -0.25 4 10 0 "1
z3 0.5 0 0.5 3.5
z3 1 0 60 0
z3 cs 29 0.5 10 0 "59
z3 60 0 100 0
z3 cs 78.5 0.5 10 0 "40
z3 pt 0 0 0.707106781186547 0 10
z3 pt 1 0 1 180 4
z3 pt 60 0 1 0 4
z3 pt 60 0 1 180 4
z3 pt 100 0 1 0 4)txt"},
    // 0.0004 rounds to "0" at 3 decimals: line only, no text, no row. The other span
    // is 99.9996, shown "100" at M = 50.0002. The zero span is narrow: a slash at 0.
    {"zero span", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 1; o.PickPoints = true; },
     R"txt(hp1 0 10
pt 0 0
pt 0.0004 0
pt 100 0)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 0 2 0 12
z3 0.0004 2 0.0004 12
z3 100 2 100 12
z3 0 10 0.0004 10
z3 0.0004 10 100 10
cn1
cc0
z3 cs 47.7502 10.5 10 0 "100
z3 pt 0 10 0.707106781186547 0 10
z3 pt 0.0004 10 1 180 4
z3 pt 100 10 1 0 4)txt"},
    // Each span as "msg", line, "cs" text after the text kind, without flags; the
    // overflowing "1" keeps its row-1 text point and its plain leader.
    {"dimension entities", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 1; o.AsDimensionEntity = true; o.PickPoints = true; },
     R"txt(hp1 0 10
pt 0 0
pt 100 0
pt 101 0)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 0 2 0 12
z3 100 2 100 12
z3 101 2 101 12
cn1
msg
0 10 100 10
cs 47.75 10.5 10 0 "100
msg
100 10 101 10
cs 99.75 14 10 0 "1
z3 100.5 10 100.5 13.5
z3 pt 0 10 1 180 4
z3 pt 100 10 1 0 4
z3 pt 101 10 0.707106781186547 0 10)txt"},
    // Current kind 0 with W 2.5, H 3.5, D 0.5, colour 4: "L=100" is 5 x (1.25 + 0.25)
    // = 7.5 wide, T x = 50 - 3.75. The blank suffix is dropped. The restore repeats
    // the free size already sent, so it writes nothing.
    {"text kind 0 with a free size", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 0; o.Prefix = u"L="; o.Suffix = u" "; o.PickNearEnds = true; },
     R"txt(cn0 2.5 3.5 0.5 4
hp1 0 10
0 0 100 0)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 0 2 0 12
z3 100 2 100 12
z3 0 10 100 10
cn0 2.5 3.5 0.5 4
cc0
z3 cs 46.25 10.5 10 0 "L=100
z3 pt 0 10 1 180 4
z3 pt 100 10 1 0 4)txt"},
    // The z3 point is skipped, one point remains.
    {"one point only", u"",
     [](DimOptions& o) { o.TextKind = 1; o.PickPoints = true; },
     R"txt(hp1 0 10
pt 0 0
z3
pt 100 0)txt",
     nullptr},
    // All pick options off.
    {"nothing picked", u"",
     [](DimOptions& o) { o.TextKind = 1; },
     R"txt(hp1 0 10
0 0 100 0)txt",
     nullptr},
    // Group 0 has scale 0 and counts as 1: S = 1, and the 1:50 point 5000 becomes
    // 5000 x 1 / 50 = 100; output as at full size.
    {"scale 0 in the current layer group", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 1; o.PickPoints = true; },
     R"txt(hs 0 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1
lg0
hp1 0 10
pt 0 0
lg1
pt 5000 0)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 0 2 0 12
z3 100 2 100 12
z3 0 10 100 10
cn1
cc0
z3 cs 47.75 10.5 10 0 "100
z3 pt 0 10 1 180 4
z3 pt 100 10 1 0 4)txt"},
    // Group 1 has scale 0 and counts as 1: its point 30 becomes 30 x 100 / 1 = 3000
    // under S = 100.
    {"scale 0 in an entity's layer group", u"",
     [](DimOptions& o) { o.StartMark = 4; o.EndMark = 4; o.TextKind = 1; o.PickPoints = true; },
     R"txt(hs 100 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1
lg0
hp1 0 1000
pt 0 0
lg1
pt 30 0)txt",
     R"txt(lg0
ly0
lc1
pn1
lt1
cn"$
z3 0 200 0 1200
z3 3000 200 3000 1200
z3 0 1000 3000 1000
cn1
cc0
z3 cs 1200 1050 10 0 "3000
z3 pt 0 1000 1 180 4
z3 pt 3000 1000 1 0 4)txt"},
};
// clang-format on

// With overlaps avoided every case draws no value text over anything nor
// nearer than the text gap to a mark or another value, and a case the plain
// layout already draws so is drawn exactly as before. With the overall
// dimension as well, nothing of the chain and the overall together does so.
TEST(GoldenTest, OverlapsAvoidedLeaveNoneAndCleanCasesAsTheyAre) {
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::u16string input = testsupport::U16(c.input);
    DimOptions o;
    c.options(o);
    const ChainOutcome plain = RunChain(input, o, c.firstArg);
    o.AvoidCollisions = true;
    const ChainOutcome clear = RunChain(input, o, c.firstArg);
    EXPECT_EQ(clear.queued, plain.queued);
    EXPECT_EQ(clear.collisions, 0);
    EXPECT_EQ(clear.clearanceFaults, 0);
    if (plain.collisions == 0 && plain.clearanceFaults == 0 && o.TextGap >= 0) {
      EXPECT_EQ(clear.lines, plain.lines);
    }
    o.OverallDimension = true;
    const ChainOutcome both = RunChain(input, o, c.firstArg);
    EXPECT_EQ(both.collisions, 0) << "with the overall dimension";
    EXPECT_EQ(both.clearanceFaults, 0) << "with the overall dimension";
  }
}

// In running form every case writes each measured point's distance from
// the first in every format, and no value overlaps anything nor comes
// nearer than the text gap to a mark or another value.
TEST(GoldenTest, RunningFormWritesEveryDistanceAndOverlapsNothing) {
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::u16string input = testsupport::U16(c.input);
    for (const ValueFormat& format : ValueFormats()) {
      SCOPED_TRACE(format.name);
      DimOptions o;
      c.options(o);
      format.set(o);
      const RunningValues values = RunningValuesOf(input, o, c.firstArg);
      EXPECT_EQ(values.drawn, values.expected);
    }
    for (int variant = 0; variant < 4; ++variant) {
      DimOptions o;
      c.options(o);
      o.DimensionForm = 1;
      o.RunningZeroAtBase = variant % 2 == 1;
      o.AsDimensionEntity = variant >= 2;
      const ChainOutcome out = RunChain(input, o, c.firstArg);
      EXPECT_EQ(out.collisions, 0) << "variant " << variant;
      EXPECT_EQ(out.clearanceFaults, 0) << "variant " << variant;
    }
  }
}

TEST(GoldenTest, SavedCommandsMatch) {
  const std::vector<std::u16string> allStatus = {
      u"点データの取得中です", u"取得した点データの並替え処理中です",
      u"取得した点の数のチェック中です", u"処理中です", u"ファイル生成中です"};
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    // The input goes to its own file so that a run that saves nothing leaves
    // no JWC_TEMP.TXT in the program folder. With a UTF-8 mark in, the output
    // is UTF-8 too.
    std::string input(kBom);
    for (const std::string& line : SplitOn(c.input, "\n")) input += line + "\r\n";
    testsupport::WriteBytes(dir.path() / "input.txt", input);
    std::filesystem::create_directory(dir.path() / "exe");
    const std::u16string exePath = testsupport::PathText(dir.path() / "exe" / "");
    const std::filesystem::path saved = dir.path() / "exe" / "JWC_TEMP.TXT";

    TJGdata JG;
    JG.OpenTempFile(dir.File(u"input.txt"));
    JG.S_Init();
    DimOptions options;
    c.options(options);
    std::vector<std::u16string> status, messages;
    EngineUi ui;
    ui.ShowStatus = [&](const std::u16string& s) { status.push_back(s); };
    ui.ShowMessage = [&](const std::u16string& s) { messages.push_back(s); };
    PointList points;
    RunGaibuProc(options, JG, c.firstArg, exePath, points, ui);

    if (c.expected == nullptr) {
      EXPECT_EQ(messages,
                std::vector<std::u16string>{u"寸法線を作図するには計測点が２つ以上必要です。"});
      EXPECT_EQ(status, std::vector<std::u16string>(allStatus.begin(), allStatus.begin() + 3));
      EXPECT_EQ(JG.t_MemN, 0);
      EXPECT_FALSE(std::filesystem::exists(saved));
      continue;
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(status, allStatus);
    ASSERT_TRUE(std::filesystem::exists(saved));
    const std::string bytes = testsupport::ReadBytes(saved);
    ASSERT_TRUE(bytes.starts_with(kBom));
    ASSERT_TRUE(bytes.ends_with("\r\n"));
    std::vector<std::string> lines = SplitOn(std::string_view(bytes).substr(kBom.size()), "\r\n");
    lines.pop_back();  // after the last line break
    EXPECT_EQ(lines, ExpectedLines(c.expected));
  }
}

// A chain in another direction is the chain of the same selection in a
// drawing whose axis angle is that much larger: the same bytes, or the same
// message, for every case.
TEST(GoldenTest, ADirectionIsAnAxisAngleRaisedByIt) {
  for (const GoldenCase& c : kCases) {
    for (const double theta : {90.0, 30.0, -123.456789}) {
      SCOPED_TRACE(std::string(c.name) + ", " + enginetest::ShortestText(theta));
      std::string input(kBom);
      for (const std::string& line : SplitOn(c.input, "\n")) input += line + "\r\n";
      DimOptions options;
      c.options(options);
      DimOptions turned = options;
      turned.Direction = theta;
      const enginetest::SavedRun run = enginetest::RunOnFile(input, turned, c.firstArg);
      const enginetest::SavedRun raised =
          enginetest::RunOnFile(enginetest::WithAxisAngleRaised(input, theta), options, c.firstArg);
      EXPECT_EQ(run.result, raised.result);
      EXPECT_EQ(run.messages, raised.messages);
      EXPECT_EQ(run.bytes, raised.bytes);
    }
  }
}

}  // namespace

namespace {

// The options of a case as the controls that give them, set by the lines of
// a script for the Linux program ("set NAME VALUE"); the further options
// beyond the base dialog's controls keep their defaults.
std::string ControlsScriptFor(const DimOptions& o) {
  const auto number = [](double v) {
    char text[32];
    const auto end = std::to_chars(std::begin(text), std::end(text), v).ptr;
    return std::string(text, end);
  };
  const auto index = [](int32_t v) { return std::to_string(v); };
  const auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
  const std::pair<const char*, std::string> controls[] = {
      {"ComboBox1", index(o.StartMark)},
      {"ComboBox2", index(o.EndMark)},
      {"ComboBox3", index(o.TextKind)},
      {"ComboBox4", index(o.Precision)},
      {"ComboBox5", index(o.Rounding)},
      {"Edit1", number(o.MarkerScale)},
      {"Edit2", testsupport::U8(o.Prefix)},
      {"Edit3", testsupport::U8(o.Suffix)},
      {"Edit4", number(o.TextGap)},
      {"Edit5", number(o.ExtensionOffset)},
      {"Edit6", number(o.ExtensionOvershoot)},
      {"Edit7", number(o.ArrowLength)},
      {"Edit8", number(o.ArrowAngle)},
      {"RadioGroup1", index(o.ShowTrailingZeros)},
      {"RadioGroup2", index(o.ValueUnit)},
      {"RadioGroup3", index(o.NarrowMark)},
      {"CheckBox1", flag(o.ThousandsComma)},
      {"CheckBox2", flag(o.AppendUnit)},
      {"CheckBox3", flag(o.FullWidth)},
      {"CheckBox4", flag(o.AsDimensionEntity)},
      {"CheckBox5", flag(o.PickNearEnds)},
      {"CheckBox6", flag(o.PickFarEnds)},
      {"CheckBox7", flag(o.PickPoints)},
      {"CheckBox8", flag(o.PickArcCenters)},
      {"CheckBox9", flag(o.PickArcEnds)}};
  std::string script;
  for (const auto& [name, value] : controls)
    script += std::string("set ") + name + " " + value + "\n";
  return script;
}

// Writes every case as the files the program itself reads, so that the
// Windows and the Linux program can be run on them and compared
// (tools/compare-wine): a folder per case with the exchange file (without
// byte-order mark: the comparison makes both encodings), the script that sets
// the case's controls (the comparison has the Linux program save the settings
// file from it) and, when there is one, the first argument. Runs only when
// KZ47_GOLDEN_EXPORT names the folder to write into.
// A tier that repeats the one before it, or finds fewer than two points, is
// left out and the next moves in: every case, plain or with the overall
// dimension and overlaps avoided, queues exactly the single chain's lines.
TEST(GoldenTest, TiersThatAddNothingLeaveTheSingleChain) {
  struct Tiers {
    const char* name;
    int32_t kinds[4];
  };
  const Tiers kTiers[] = {
      {"the picked points twice", {1, 1, 0, 0}},
      {"the picked points as tier 2", {0, 1, 0, 0}},
      {"centre lines the cases do not draw", {2, 1, 2, 1}},
  };
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::u16string input = testsupport::U16(c.input);
    for (const bool more : {false, true}) {
      DimOptions single;
      c.options(single);
      single.OverallDimension = more;
      single.AvoidCollisions = more;
      const ChainOutcome want = RunChain(input, single, c.firstArg);
      for (const Tiers& t : kTiers) {
        SCOPED_TRACE(t.name);
        DimOptions o = single;
        o.Tier1Kind = t.kinds[0];
        o.Tier2Kind = t.kinds[1];
        o.Tier3Kind = t.kinds[2];
        o.Tier4Kind = t.kinds[3];
        const ChainOutcome got = RunChain(input, o, c.firstArg);
        EXPECT_EQ(got.queued, want.queued);
        EXPECT_EQ(got.lines, want.lines);
      }
    }
  }
}

TEST(GoldenTest, ExportForTheProgram) {
  const char* target = std::getenv("KZ47_GOLDEN_EXPORT");
  if (target == nullptr || *target == '\0') GTEST_SKIP() << "KZ47_GOLDEN_EXPORT is not set";
  int number = 0;
  for (const GoldenCase& c : kCases) {
    std::string name = std::to_string(++number);
    if (name.size() < 2) name.insert(0, "0");
    name += '-';
    for (const char* p = c.name; *p != '\0'; ++p) {
      name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '-';
    }
    const std::filesystem::path dir = std::filesystem::path(target) / name;
    std::filesystem::create_directories(dir);
    std::string input;
    for (const std::string& line : SplitOn(c.input, "\n")) input += line + "\r\n";
    testsupport::WriteBytes(dir / "JWC_TEMP.TXT", input);
    DimOptions options;
    c.options(options);
    testsupport::WriteBytes(dir / "controls.txt", ControlsScriptFor(options));
    if (!std::u16string_view(c.firstArg).empty()) {
      testsupport::WriteBytes(dir / "arg", testsupport::U8(c.firstArg));
    }
  }
}

}  // namespace
