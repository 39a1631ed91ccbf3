// Entity append: the working-attribute setters, what each append stores,
// degenerate input, and the explicit-attribute overloads.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "TestSupport.h"

namespace {

using testsupport::U8;

// Checks how a TJGdata model takes on entities: the A_ setters fill a working attribute set, an
// append copies that set into a list chosen by kind, and EntNo records kind and list index in the
// order of appending. Overloads with an explicit attribute set use it instead of the working one,
// with two exceptions tested at the end. Table rows each run on a fresh model, so no state passes
// between them. SetCurrent changes the values that setters fall back to, SetWorking the values
// that appends copy. Attribute sets are compared as text through Show, so a mismatch names its
// fields.
std::string Show(const TJwwEntAttr& a) {
  return "IPNo " + std::to_string(a.IPNo) + " LGrp " + std::to_string(a.LGrp) + " Lay " +
         std::to_string(a.Lay) + " Col " + std::to_string(a.Col) + " Ltp " + std::to_string(a.Ltp) +
         " Wid " + std::to_string(a.Wid) + " Attr " + std::to_string(a.Attr);
}

// Takes the values in the order of the aggregate's members, which is also the order Show prints
// them. All seven are int32_t, so a swapped pair compiles without complaint.
TJwwEntAttr Att(int32_t ipno, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid,
                int32_t attr) {
  return TJwwEntAttr{ipno, lgrp, lay, col, ltp, wid, attr};
}

// A model whose current values differ from every default, so that a setter
// that falls back to them shows it.
void SetCurrent(TJGdata& g) {
  // A new model has w_Col 1, so a fallback to the current colour shows up as 4 and cannot be
  // mistaken for a setter that did nothing.
  g.CurCol = 4;
  g.CurLtp = 3;
  g.CurWid = 7;
  g.CurMjs = 5;
  g.CurMjsW = 2.25;
  g.CurMjsH = 3.25;
  g.CurMjsD = 0.75;
  g.CurMjsC = 8;
  g.CurFont = u"<Cur>";
}

// One row type serves many fields because the field is a pointer to member, applied to the row's
// own model. The action is a plain function pointer, so its lambda must not capture anything.
struct SetterCase {
  const char* name;
  void (*act)(TJGdata&);
  int32_t TJGdata::*field;
  int32_t want;
};

// Pins the range rule of each setter. With mode 1 the number is a list position: line types 1 to
// 18 and those after them follow different offsets, as position 18 gives 19 and position 19 gives
// 31, and position 0 means the current value. With mode 0 the number is stored as given.
TEST(AppendTest, SettersNormaliseLikeTheWriter) {
  // Flags 8 and 16 exclude each other and 16 wins: 31 has both, loses the 8 and is stored as 23.
  // Bits above 16 are masked off first, so 66 becomes 2 and -1 ends as 23 too. An RGB component
  // outside 0 to 255 becomes 0 by itself, so (255, 0, 300) is packed as 255 with red in the low
  // byte.
  const SetterCase cases[] = {
      {"layer group has no range check", [](TJGdata& g) { g.A_LGrp(20); }, &TJGdata::w_LGrp, 20},
      {"layer has no range check", [](TJGdata& g) { g.A_Lay(-3); }, &TJGdata::w_Lay, -3},
      {"colour number as given", [](TJGdata& g) { g.A_Col(12, 0); }, &TJGdata::w_Col, 12},
      {"colour list position 10", [](TJGdata& g) { g.A_Col(10, 1); }, &TJGdata::w_Col, 101},
      {"colour 101 is shown black", [](TJGdata& g) { g.A_Col(10, 1); }, &TJGdata::aCol, 0},
      {"colour list position 0 is the current colour", [](TJGdata& g) { g.A_Col(0, 1); },
       &TJGdata::w_Col, 4},
      {"display colour of colour 3", [](TJGdata& g) { g.A_Col(3, 0); }, &TJGdata::aCol, 192 * 256},
      {"line type number as given", [](TJGdata& g) { g.A_Ltp(25, 0); }, &TJGdata::w_Ltp, 25},
      {"line type list position 18", [](TJGdata& g) { g.A_Ltp(18, 1); }, &TJGdata::w_Ltp, 19},
      {"line type list position 19", [](TJGdata& g) { g.A_Ltp(19, 1); }, &TJGdata::w_Ltp, 31},
      {"line type list position 0", [](TJGdata& g) { g.A_Ltp(0, 1); }, &TJGdata::w_Ltp, 3},
      {"width -1 is the current width", [](TJGdata& g) { g.A_Wid(-1); }, &TJGdata::w_Wid, 7},
      {"width 30000 kept", [](TJGdata& g) { g.A_Wid(30000); }, &TJGdata::w_Wid, 30000},
      {"width 30001 becomes 0", [](TJGdata& g) { g.A_Wid(30001); }, &TJGdata::w_Wid, 0},
      {"width -2 becomes 0", [](TJGdata& g) { g.A_Wid(-2); }, &TJGdata::w_Wid, 0},
      {"base point 8 kept", [](TJGdata& g) { g.A_Mbs(8); }, &TJGdata::w_Mbs, 8},
      {"base point 9 becomes 0", [](TJGdata& g) { g.A_Mbs(9); }, &TJGdata::w_Mbs, 0},
      {"base point -1 becomes 0", [](TJGdata& g) { g.A_Mbs(-1); }, &TJGdata::w_Mbs, 0},
      {"point colour list position 10", [](TJGdata& g) { g.A_PCol(10, 1); }, &TJGdata::w_PtCol,
       101},
      {"point colour is shown", [](TJGdata& g) { g.A_PCol(6, 0); }, &TJGdata::aCol, 255 * 65536},
      {"point colour leaves the line colour", [](TJGdata& g) { g.A_PCol(6, 0); }, &TJGdata::w_Col,
       1},
      {"solid colour at the top of its range", [](TJGdata& g) { g.A_SCol(16777215); },
       &TJGdata::w_SlCol, 16777215},
      {"solid colour above its range", [](TJGdata& g) { g.A_SCol(16777216); }, &TJGdata::w_SlCol,
       0},
      {"negative solid colour", [](TJGdata& g) { g.A_SCol(-1); }, &TJGdata::w_SlCol, 0},
      {"solid colour shown as a colour number", [](TJGdata& g) { g.A_SCol(3); }, &TJGdata::aSCol,
       192 * 256},
      {"solid colour that is no colour number shows black", [](TJGdata& g) { g.A_SCol(255); },
       &TJGdata::aSCol, 0},
      {"solid colour leaves the line colour", [](TJGdata& g) { g.A_SCol(255); }, &TJGdata::w_Col,
       1},
      {"RGB components", [](TJGdata& g) { g.A_SColRGB(1, 2, 3); }, &TJGdata::w_SlCol,
       1 + 2 * 256 + 3 * 65536},
      {"RGB components out of range become 0", [](TJGdata& g) { g.A_SColRGB(255, 0, 300); },
       &TJGdata::w_SlCol, 255},
      {"RGB negative component", [](TJGdata& g) { g.A_SColRGB(-1, 256, 255); }, &TJGdata::w_SlCol,
       255 * 65536},
      {"RGB value is shown as it is", [](TJGdata& g) { g.A_SColRGB(255, 0, 300); }, &TJGdata::aSCol,
       255},
      {"flags 8 and 16 give 16", [](TJGdata& g) { g.A_Attr(24); }, &TJGdata::w_Attr, 16},
      {"all five flags give 23", [](TJGdata& g) { g.A_Attr(31); }, &TJGdata::w_Attr, 23},
      {"flag 8 alone", [](TJGdata& g) { g.A_Attr(8); }, &TJGdata::w_Attr, 8},
      {"other bits dropped", [](TJGdata& g) { g.A_Attr(64 + 2); }, &TJGdata::w_Attr, 2},
      {"every bit set", [](TJGdata& g) { g.A_Attr(-1); }, &TJGdata::w_Attr, 23},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    // Must come before the action, since the setters read the current values at the time of the
    // call.
    SetCurrent(g);
    c.act(g);
    EXPECT_EQ(g.*c.field, c.want);
  }
}

// Only the empty string and exactly <> select the current font. The check does not trim, so a
// single space between the brackets is stored as a name.
TEST(AppendTest, FontFallsBackToTheCurrentFontForEmptyAndBareBrackets) {
  const struct {
    const char* name;
    std::u16string fnt;
    std::u16string want;
  } cases[] = {
      {"empty", u"", u"<Cur>"},
      {"bare brackets", u"<>", u"<Cur>"},
      {"a font", u"<ＭＳ 明朝>", u"<ＭＳ 明朝>"},
      {"a space between brackets is a name", u"< >", u"< >"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    SetCurrent(g);
    g.A_Font(c.fnt);
    EXPECT_EQ(U8(g.w_Font), U8(c.want));
  }
}

// Kinds 0 to 10 are taken as given, anything else means the current kind. Falling back to a fixed
// current kind changes the kind alone and keeps the sizes passed in, but falling back to a current
// kind of 0 brings in the current free width, height, spacing and colour as well.
TEST(AppendTest, TextKindSetterStoresAllFiveValues) {
  const struct {
    const char* name;
    int32_t mjs;
    double mw, mh, md;
    int32_t col, mode;
    int32_t curMjs;
    int32_t wantMjs;
    double wantW, wantH, wantD;
    int32_t wantC;
  } cases[] = {
      {"fixed kind keeps the free size given", 3, 1, 2, 0.5, 4, 0, 5, 3, 1, 2, 0.5, 4},
      {"free size", 0, 4, 4, 0.5, 6, 0, 5, 0, 4, 4, 0.5, 6},
      {"colour from a list position", 0, 4, 4, 0.5, 10, 1, 5, 0, 4, 4, 0.5, 101},
      {"kind 11 takes the current kind", 11, 9, 9, 9, 9, 0, 5, 5, 9, 9, 9, 9},
      {"negative kind takes the current kind", -1, 9, 9, 9, 9, 0, 5, 5, 9, 9, 9, 9},
      {"current free size replaces the values", 11, 9, 9, 9, 9, 0, 0, 0, 2.25, 3.25, 0.75, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    SetCurrent(g);
    // Overrides the 5 from SetCurrent, because the last row needs a current kind of 0 to reach the
    // branch that replaces the sizes.
    g.CurMjs = c.curMjs;
    g.A_Mjs(c.mjs, c.mw, c.mh, c.md, c.col, c.mode);
    EXPECT_EQ(g.w_Mjs, c.wantMjs);
    EXPECT_EQ(g.w_MjsW, c.wantW);
    EXPECT_EQ(g.w_MjsH, c.wantH);
    EXPECT_EQ(g.w_MjsD, c.wantD);
    EXPECT_EQ(g.w_MjsC, c.wantC);
    // The display colour follows the text colour that was stored in the end, so in the last row it
    // belongs to the current colour 8 and not to the 9 passed in.
    EXPECT_EQ(g.aCol, TJGdata::GetColorDisp(c.wantC));
  }
}

// The setters only record values. Output lines and the w_Flg fields belong to the S_ writer calls,
// so an entity append prepared with setters must leave both alone.
TEST(AppendTest, SettersNeitherQueueNorTouchTheForceFlags) {
  TJGdata g;
  bool* const flags[] = {&g.w_FlgLGrp, &g.w_FlgLay, &g.w_FlgCol,  &g.w_FlgLtp,  &g.w_FlgWid,
                         &g.w_FlgMjs,  &g.w_FlgMbs, &g.w_FlgFont, &g.w_FlgPCol, &g.w_FlgSCol};
  // Both starting states are needed: a setter that sets a flag goes unnoticed when the flag is
  // already true, and one that clears it goes unnoticed when it is already false.
  for (const bool start : {true, false}) {
    SCOPED_TRACE(start ? "flags set" : "flags clear");
    for (bool* f : flags) *f = start;
    g.A_LGrp(1);
    g.A_Lay(2);
    g.A_Col(3, 1);
    g.A_Ltp(4, 1);
    g.A_Wid(5);
    g.A_Mjs(0, 1, 1, 0, 2, 0);
    g.A_Mbs(3);
    g.A_Font(u"<X>");
    g.A_PCol(4, 0);
    g.A_SCol(5);
    g.A_SColRGB(1, 2, 3);
    g.A_Attr(4);
    for (bool* f : flags) EXPECT_EQ(*f, start);
    EXPECT_EQ(g.t_MemN, 0);
  }
}

// The setters and the writer share one record of the last values.
TEST(AppendTest, SetterChangesWhatTheWriterSuppresses) {
  TJGdata g;
  g.S_Init();
  g.S_Col(3, 0);
  // Moves the recorded colour from 3 to 5 without queueing a line.
  g.A_Col(5, 0);
  // Equal to the recorded colour, so the writer suppresses it. If setter and writer kept separate
  // records, lc5 would be queued here.
  g.S_Col(5, 0);
  // The record now says 5, so colour 3 counts as a change and lc3 is queued a second time.
  g.S_Col(3, 0);
  ASSERT_EQ(g.t_MemN, 2);
  EXPECT_EQ(U8(g.t_Mem[0]), "lc3");
  EXPECT_EQ(U8(g.t_Mem[1]), "lc3");
}

// ---- Which input appends, and as what ----

struct AppendCase {
  const char* name;
  std::function<void(TJGdata&)> act;
  int32_t kind;  // 0: nothing is appended
};

// Adds up the fifteen per-kind counters. Compared with EntN, the length of the order list, it
// shows an entity that was stored without an order entry or stored twice.
int32_t TotalCount(const TJGdata& g) {
  return g.EntLineN + g.EntCircN + g.EntArcN + g.EntTextN + g.EntPntN + g.EntMarkN + g.EntDimN +
         g.EntBlkN + g.EntSld2N + g.EntSld3N + g.EntSld4N + g.EntSldCN + g.EntSldEN + g.EntSldON +
         g.EntSldGN;
}

// Limits around 1e-10 differ by shape. A line is dropped when both differences are below it, so
// one exactly 1e-10 long is kept, while a circle must be larger than it, so radius 1e-10 is
// dropped and 2e-10 is kept. Text needs one usable direction component and something other than
// whitespace, with the wide space U+3000 counting as whitespace.
TEST(AppendTest, DegenerateInputAppendsNothing) {
  // The solid arcs filter on their last argument. C refuses code 1 but takes -1, 0, 5 and 100,
  // whereas D refuses 5 and -1, takes 0 and 100, and is filed under kEntSldE. The rings need an
  // inner radius clearly smaller than the outer one: with outer radius 2, an inner radius of 2 -
  // 5e-11 still counts as equal.
  const AppendCase cases[] = {
      {"line with coinciding ends", [](TJGdata& g) { g.A_Line(1, 1, 1 + 5e-11, 1 - 5e-11); }, 0},
      {"line 1e-10 long is kept", [](TJGdata& g) { g.A_Line(0, 0, 1e-10, 0); }, kEntLine},
      {"circle of radius 0", [](TJGdata& g) { g.A_Circle(0, 0, 0); }, 0},
      {"circle of radius 1e-10", [](TJGdata& g) { g.A_Circle(0, 0, 1e-10); }, 0},
      {"circle of negative radius", [](TJGdata& g) { g.A_Circle(0, 0, -3); }, 0},
      {"circle of radius 2e-10", [](TJGdata& g) { g.A_Circle(0, 0, 2e-10); }, kEntCirc},
      {"arc of radius 0", [](TJGdata& g) { g.A_Arc(0, 0, 0, 0, 90, 1, 0); }, 0},
      {"flat arc is kept", [](TJGdata& g) { g.A_Arc(0, 0, 1, 0, 90, 0, 0); }, kEntArc},
      {"text without direction", [](TJGdata& g) { g.A_Text(2, 0, 0, 1e-10, -1e-10, u"A"); }, 0},
      {"text with one direction component", [](TJGdata& g) { g.A_Text(2, 0, 0, 0, 1, u"A"); },
       kEntText},
      {"empty text", [](TJGdata& g) { g.A_Text(2, 0, 0, 1, 0, u""); }, 0},
      {"text of spaces", [](TJGdata& g) { g.A_Text(2, 0, 0, 1, 0, u" \u3000\t "); }, 0},
      {"text with spaces around", [](TJGdata& g) { g.A_Text(2, 0, 0, 1, 0, u" A "); }, kEntText},
      {"dimension with coinciding ends", [](TJGdata& g) { g.A_Dim(1, 1, 1, 1, 0, 0, 1, 0, u"1"); },
       0},
      {"dimension text without direction",
       [](TJGdata& g) { g.A_Dim(0, 0, 1, 0, 0, 0, 0, 0, u"1"); }, 0},
      {"dimension with a blank text", [](TJGdata& g) { g.A_Dim(0, 0, 1, 0, 0, 0, 1, 0, u" "); },
       kEntDim},
      {"point is always kept", [](TJGdata& g) { g.A_Ten(0, 0); }, kEntPnt},
      {"marker is always kept", [](TJGdata& g) { g.A_Mark(0, 0, 0, 0, 99); }, kEntMark},
      {"two-point solid with coinciding points", [](TJGdata& g) { g.A_Solid2(2, 2, 2, 2); }, 0},
      {"three-point solid, P1 = P2", [](TJGdata& g) { g.A_Solid3(0, 0, 0, 0, 1, 1); }, 0},
      {"three-point solid, P2 = P3", [](TJGdata& g) { g.A_Solid3(0, 0, 1, 1, 1, 1); }, 0},
      {"three-point solid, P3 = P1", [](TJGdata& g) { g.A_Solid3(0, 0, 1, 1, 0, 0); }, 0},
      {"solid arc C of radius 0", [](TJGdata& g) { g.A_SolidC(0, 0, 0, 1, 0, 0, 360, 0); }, 0},
      {"solid arc C without flatness", [](TJGdata& g) { g.A_SolidC(0, 0, 1, 0, 0, 0, 360, 0); }, 0},
      {"solid arc C with code 1", [](TJGdata& g) { g.A_SolidC(0, 0, 1, 1, 0, 0, 360, 1); }, 0},
      {"solid arc C with code -1", [](TJGdata& g) { g.A_SolidC(0, 0, 1, 1, 0, 0, 360, -1); },
       kEntSldC},
      {"solid arc C with code 5", [](TJGdata& g) { g.A_SolidC(0, 0, 1, 1, 0, 0, 360, 5); },
       kEntSldC},
      {"solid arc C with code 100", [](TJGdata& g) { g.A_SolidC(0, 0, 1, 1, 0, 0, 360, 100); },
       kEntSldC},
      {"solid arc D with code 5", [](TJGdata& g) { g.A_SolidD(0, 0, 1, 1, 0, 0, 360, 5); }, 0},
      {"solid arc D with code -1", [](TJGdata& g) { g.A_SolidD(0, 0, 1, 1, 0, 0, 360, -1); }, 0},
      {"solid arc D with code 0", [](TJGdata& g) { g.A_SolidD(0, 0, 1, 1, 0, 0, 360, 0); },
       kEntSldE},
      {"solid arc D without flatness", [](TJGdata& g) { g.A_SolidD(0, 0, 1, 0, 0, 0, 360, 0); }, 0},
      {"solid ring O with inner radius 0", [](TJGdata& g) { g.A_SolidO(0, 0, 2, 1, 0, 0, 360, 0); },
       0},
      {"solid ring O with inner radius equal to the outer",
       [](TJGdata& g) { g.A_SolidO(0, 0, 2, 1, 0, 0, 360, 2); }, 0},
      {"solid ring O with inner radius within 1e-10 of the outer",
       [](TJGdata& g) { g.A_SolidO(0, 0, 2, 1, 0, 0, 360, 2 - 5e-11); }, 0},
      {"solid ring O without flatness", [](TJGdata& g) { g.A_SolidO(0, 0, 2, 0, 0, 0, 360, 1); },
       0},
      {"solid ring O", [](TJGdata& g) { g.A_SolidO(0, 0, 2, 1, 0, 0, 360, 1); }, kEntSldO},
      {"solid ring G with inner radius above the outer",
       [](TJGdata& g) { g.A_SolidG(0, 0, 2, 1, 0, 0, 360, 3); }, 0},
      {"solid ring G of radius 0", [](TJGdata& g) { g.A_SolidG(0, 0, 0, 1, 0, 0, 360, -1); }, 0},
      {"solid ring G", [](TJGdata& g) { g.A_SolidG(0, 0, 2, 1, 0, 0, 360, 1); }, kEntSldG},
  };
  for (const AppendCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    c.act(g);
    // Both counters are checked, since input that is refused must leave neither an order entry nor
    // a stored shape behind.
    if (c.kind == 0) {
      EXPECT_EQ(g.EntN, 0);
      EXPECT_EQ(TotalCount(g), 0);
    } else {
      // Asserted, not just expected, because the lines below read entry 0 of the order list.
      ASSERT_EQ(g.EntN, 1);
      EXPECT_EQ(TotalCount(g), 1);
      EXPECT_EQ(g.EntNo[0].yn, c.kind);
      EXPECT_EQ(g.EntNo[0].no, 0);
    }
  }
}

struct Pt {
  double x, y;
};

// The shape holds 8 numbers for four corners, 6 for three and none when nothing is stored, so the
// comparison also shows which corner was dropped.
struct Solid4Case {
  const char* name;
  Pt p1, p2, p3, p4;
  int32_t kind;               // 0 nothing, kEntSld3 or kEntSld4
  std::vector<double> shape;  // the stored corners, x and y in turn
};

// Equal neighbours, with P4 and P1 counted as neighbours, lose the later corner and leave a
// triangle. Equal opposite corners, P1 and P3 or P2 and P4, enclose no area and drop the solid.
// For a, a, c, d the second corner goes and 0,0 4,3 0,3 remains, while a, a, c, c has only two
// distinct points left and stores nothing.
TEST(AppendTest, FourPointSolidFoldsEqualCornersInOrder) {
  const Pt a{0, 0}, b{4, 0}, c{4, 3}, d{0, 3};
  const Solid4Case cases[] = {
      {"four distinct corners", a, b, c, d, kEntSld4, {0, 0, 4, 0, 4, 3, 0, 3}},
      {"P1 = P2 drops P2", a, a, c, d, kEntSld3, {0, 0, 4, 3, 0, 3}},
      {"P1 = P3 is no area", a, b, a, d, 0, {}},
      {"P1 = P4 drops P4", a, b, c, a, kEntSld3, {0, 0, 4, 0, 4, 3}},
      {"P2 = P3 drops P3", a, b, b, d, kEntSld3, {0, 0, 4, 0, 0, 3}},
      {"P2 = P4 is no area", a, b, c, b, 0, {}},
      {"P3 = P4 drops P4", a, b, c, c, kEntSld3, {0, 0, 4, 0, 4, 3}},
      {"P1 = P2 and P3 = P4 leave a line", a, a, c, c, 0, {}},
      {"corners 1e-10 apart are distinct",
       a,
       {1e-10, 0},
       c,
       d,
       kEntSld4,
       {0, 0, 1e-10, 0, 4, 3, 0, 3}},
  };
  for (const Solid4Case& k : cases) {
    SCOPED_TRACE(k.name);
    TJGdata g;
    // Gives the solid a recognisable fill colour, so that the checks below also prove that a
    // folded triangle keeps it.
    g.A_SCol(77);
    g.A_Solid4(k.p1.x, k.p1.y, k.p2.x, k.p2.y, k.p3.x, k.p3.y, k.p4.x, k.p4.y);
    // The sum accepts either list. Which of the two was used is settled by the branches below.
    EXPECT_EQ(g.EntSld3N + g.EntSld4N, k.kind == 0 ? 0 : 1);
    EXPECT_EQ(g.EntN, k.kind == 0 ? 0 : 1);
    if (k.kind == kEntSld4) {
      ASSERT_EQ(g.EntSld4N, 1);
      const TJwwEntSld4& s = g.EntSld4[0];
      EXPECT_EQ(s.Color, 77);
      EXPECT_EQ((std::vector<double>{s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4}), k.shape);
      EXPECT_EQ(g.EntNo[0].yn, kEntSld4);
    } else if (k.kind == kEntSld3) {
      ASSERT_EQ(g.EntSld3N, 1);
      const TJwwEntSld3& s = g.EntSld3[0];
      EXPECT_EQ(s.Color, 77);
      EXPECT_EQ((std::vector<double>{s.x1, s.y1, s.x2, s.y2, s.x3, s.y3}), k.shape);
      EXPECT_EQ(g.EntNo[0].yn, kEntSld3);
    }
  }
}

// Sets a working attribute set in which every field differs.
void SetWorking(TJGdata& g) {
  // Assigned directly, while the other attributes go through their setters. Appending copies it
  // into the entity like the rest.
  g.w_IPNo = 7;
  g.A_LGrp(2);
  g.A_Lay(3);
  g.A_Col(4, 0);
  g.A_Ltp(5, 0);
  g.A_Wid(6);
  g.A_Attr(4);
  g.A_PCol(8, 0);
  g.A_SCol(255);
  // Row 2 of the text kind table. Texts of kind 2 take width 2.5, height 3.5, spacing 0.25 and
  // colour 9 from here at the time they are appended.
  g.Mojisyu[2] = TJwwMojisyu{2.5, 3.5, 0.25, 9};
  // For a fixed kind the sizes and the colour in this call do not reach the text. The zeros would
  // show up in the stored entity if they did.
  g.A_Mjs(2, 0, 0, 0, 0, 0);
  g.A_Mbs(6);
  g.A_Font(u"<F>");
}

// Appends each of the fourteen kinds once and then a second line, and reads every list back. Most
// argument values differ within a call, so swapped fields are noticed.
TEST(AppendTest, EachKindStoresItsFieldsWithTheWorkingAttributes) {
  TJGdata g;
  SetWorking(g);
  g.A_Line(1, 2, 3, 4);
  g.A_Ten(5, 6);
  g.A_Mark(1, 2, 1.5, 30, -7);
  g.A_Circle(1, 2, 3);
  g.A_Arc(1, 2, 3, 10, 20, 0.5, 40);
  g.A_Text(9, 1, 2, 0, 10, u"T");
  g.A_Dim(0, 0, 100, 0, 50, 1, 10, 0, u"100");
  g.A_Solid2(0, 0, 1, 1);
  g.A_Solid3(0, 0, 1, 0, 0, 1);
  g.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1);
  g.A_SolidC(1, 2, 3, 0.5, 10, 20, 30, 5);
  g.A_SolidD(1, 2, 3, 0.5, 10, 20, 30, 100);
  g.A_SolidO(1, 2, 3, 0.5, 10, 20, 30, 1.5);
  g.A_SolidG(1, 2, 3, 0.5, 10, 20, 30, 2.5);
  // A second line: the attribute set is not used up by appending.
  g.A_Line(5, 6, 7, 8);

  // The expected sequence is that of the calls above. A_SolidD appears as kEntSldE, the list its
  // solids are stored in.
  const int32_t order[] = {kEntLine, kEntPnt,  kEntMark, kEntCirc, kEntArc,
                           kEntText, kEntDim,  kEntSld2, kEntSld3, kEntSld4,
                           kEntSldC, kEntSldE, kEntSldO, kEntSldG, kEntLine};
  ASSERT_EQ(g.EntN, 15);
  for (int32_t k = 0; k < 15; ++k) {
    SCOPED_TRACE("order entry " + std::to_string(k));
    EXPECT_EQ(g.EntNo[static_cast<size_t>(k)].yn, order[k]);
    // The index counts within the list of its kind, not over all entities. The last entry is the
    // second line and has index 1, the others are first in their lists and have 0.
    EXPECT_EQ(g.EntNo[static_cast<size_t>(k)].no, k == 14 ? 1 : 0);
  }
  // Appending must not consume or alter the working set, which the second line also relies on.
  EXPECT_EQ(g.w_IPNo, 7);
  EXPECT_EQ(g.w_Attr, 4);

  // The attribute set that SetWorking leaves behind, used by lines, circles, arcs, dimensions and
  // solids. Points, markers and texts differ from it in the colour only.
  const TJwwEntAttr pen = Att(7, 2, 3, 4, 5, 6, 4);
  // Points and markers take the colour given to A_PCol, here 8, and everything else from the
  // common set.
  TJwwEntAttr pointPen = pen;
  pointPen.Col = 8;
  // A text of a fixed kind takes the colour of its row in the kind table, here 9, and ignores the
  // line colour 4.
  TJwwEntAttr textPen = pen;
  textPen.Col = 9;

  ASSERT_EQ(g.EntLineN, 2);
  EXPECT_EQ(Show(g.EntLine[0].att), Show(pen));
  EXPECT_EQ(Show(g.EntLine[1].att), Show(pen));
  EXPECT_EQ(g.EntLine[0].CrvNo, 0);
  EXPECT_EQ(
      (std::vector<double>{g.EntLine[0].x1, g.EntLine[0].y1, g.EntLine[0].x2, g.EntLine[0].y2}),
      (std::vector<double>{1, 2, 3, 4}));

  EXPECT_EQ(Show(g.EntPnt[0].att), Show(pointPen));
  EXPECT_EQ(g.EntPnt[0].px, 5);
  EXPECT_EQ(g.EntPnt[0].py, 6);

  const TJwwEntMark& mk = g.EntMark[0];
  EXPECT_EQ(Show(mk.att), Show(pointPen));
  EXPECT_EQ((std::vector<double>{mk.px, mk.py, mk.bai, mk.ang}),
            (std::vector<double>{1, 2, 1.5, 30}));
  EXPECT_EQ(mk.cod, -7);

  EXPECT_EQ(Show(g.EntCirc[0].att), Show(pen));
  EXPECT_EQ((std::vector<double>{g.EntCirc[0].cx, g.EntCirc[0].cy, g.EntCirc[0].cr}),
            (std::vector<double>{1, 2, 3}));

  const TJwwEntArc& ar = g.EntArc[0];
  EXPECT_EQ(Show(ar.att), Show(pen));
  EXPECT_EQ((std::vector<double>{ar.cx, ar.cy, ar.cr, ar.sa, ar.ea, ar.he, ar.ka}),
            (std::vector<double>{1, 2, 3, 10, 20, 0.5, 40}));

  const TJwwEntText& tx = g.EntText[0];
  EXPECT_EQ(Show(tx.att), Show(textPen));
  // The code 9 comes from the call itself, while the 6 and the 2 below come from A_Mbs and A_Mjs.
  EXPECT_EQ(tx.no, 9);
  EXPECT_EQ(tx.cc, 6);
  EXPECT_EQ(tx.cn, 2);
  // The last two numbers are the direction as passed, not an end point: a text at 1,2 with
  // direction 0,10 stores 0,10 and not 1,12.
  EXPECT_EQ((std::vector<double>{tx.mw, tx.mh, tx.md, tx.x1, tx.y1, tx.x2, tx.y2}),
            (std::vector<double>{2.5, 3.5, 0.25, 1, 2, 0, 10}));
  EXPECT_EQ(U8(tx.fo), "<F>");
  EXPECT_EQ(U8(tx.st), "T");

  const TJwwEntDim& dm = g.EntDim[0];
  // A dimension carries three attribute sets, its own, that of its line and that of its text. The
  // first two use the line colour and the third uses the text colour.
  EXPECT_EQ(Show(dm.att), Show(pen));
  EXPECT_EQ(Show(dm.lin.att), Show(pen));
  EXPECT_EQ(dm.lin.CrvNo, 0);
  EXPECT_EQ((std::vector<double>{dm.lin.x1, dm.lin.y1, dm.lin.x2, dm.lin.y2}),
            (std::vector<double>{0, 0, 100, 0}));
  EXPECT_EQ(Show(dm.txt.att), Show(textPen));
  // A_Dim has no parameter for the text code, and the text inside a dimension gets 2.
  EXPECT_EQ(dm.txt.no, 2);
  EXPECT_EQ(dm.txt.cc, 6);
  EXPECT_EQ(dm.txt.cn, 2);
  EXPECT_EQ((std::vector<double>{dm.txt.mw, dm.txt.mh, dm.txt.md, dm.txt.x1, dm.txt.y1, dm.txt.x2,
                                 dm.txt.y2}),
            (std::vector<double>{2.5, 3.5, 0.25, 50, 1, 10, 0}));
  EXPECT_EQ(U8(dm.txt.fo), "<F>");
  EXPECT_EQ(U8(dm.txt.st), "100");

  EXPECT_EQ(Show(g.EntSld2[0].att), Show(pen));
  EXPECT_EQ(g.EntSld2[0].Color, 255);
  EXPECT_EQ(g.EntSld3[0].Color, 255);
  EXPECT_EQ(g.EntSld4[0].Color, 255);
  EXPECT_EQ(
      (std::vector<double>{g.EntSld4[0].x3, g.EntSld4[0].y3, g.EntSld4[0].x4, g.EntSld4[0].y4}),
      (std::vector<double>{1, 1, 0, 1}));

  // The two solid arc lists share one element type, so the same check runs on both. The calls pass
  // radius 3, flatness 0.5, tilt 10, start 20 and sweep 30 in that order, followed by the code
  // checked below.
  for (const TJwwEntSldC* s : {&g.EntSldC[0], &g.EntSldE[0]}) {
    EXPECT_EQ(Show(s->att), Show(pen));
    EXPECT_EQ(s->Color, 255);
    EXPECT_EQ((std::vector<double>{s->cx, s->cy, s->cr, s->he, s->ka, s->sa, s->da}),
              (std::vector<double>{1, 2, 3, 0.5, 10, 20, 30}));
  }
  EXPECT_EQ(g.EntSldC[0].fl, 5);
  EXPECT_EQ(g.EntSldE[0].fl, 100);
  // The ring lists also share a type, in which the last argument is stored as the inner radius
  // instead of a code. Both values used, 1.5 and 2.5, lie below the outer radius 3.
  for (const TJwwEntSldD* s : {&g.EntSldO[0], &g.EntSldG[0]}) {
    EXPECT_EQ(Show(s->att), Show(pen));
    EXPECT_EQ(s->Color, 255);
    EXPECT_EQ((std::vector<double>{s->cx, s->cy, s->cr, s->he, s->ka, s->sa, s->da}),
              (std::vector<double>{1, 2, 3, 0.5, 10, 20, 30}));
  }
  EXPECT_EQ(g.EntSldO[0].ri, 1.5);
  EXPECT_EQ(g.EntSldG[0].ri, 2.5);
}

// Some bad values are repaired instead of refused, so each call here still appends one entity. A
// marker scale within 1e-10 of 0 becomes 1, but 1e-9 and negative scales are kept. Marker codes
// run from -7 to 11 and others become -3, and the text codes -1 and 12 become 0.
TEST(AppendTest, OutOfRangeCodesAndFactorsAreReplaced) {
  const struct {
    const char* name;
    double bai;
    int32_t cod;
    double wantBai;
    int32_t wantCod;
  } marks[] = {
      {"scale 0 and code 20", 0, 20, 1, -3},
      {"scale within 1e-10 of 0", -1e-10, -8, 1, -3},
      {"codes at the ends of the range", -2.5, -7, -2.5, -7},
      {"code 11", 1e-9, 11, 1e-9, 11},
      {"code 12", 2, 12, 2, -3},
  };
  for (const auto& c : marks) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    g.A_Mark(0, 0, c.bai, 0, c.cod);
    ASSERT_EQ(g.EntMarkN, 1);
    EXPECT_EQ(g.EntMark[0].bai, c.wantBai);
    EXPECT_EQ(g.EntMark[0].cod, c.wantCod);
  }

  const struct {
    const char* name;
    int32_t no;
    int32_t want;
  } texts[] = {{"code 12", 12, 0}, {"code -1", -1, 0}, {"code 9", 9, 9}, {"code 0", 0, 0}};
  for (const auto& c : texts) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    g.A_Text(c.no, 0, 0, 1, 0, u"x");
    ASSERT_EQ(g.EntTextN, 1);
    EXPECT_EQ(g.EntText[0].no, c.want);
  }

  // An arc with no flatness is stored as a true circle arc with factor 1, unlike the solid arcs
  // and rings, which are dropped for the same input.
  const struct {
    const char* name;
    double h;
    double want;
  } arcs[] = {{"flatness 0", 0, 1}, {"flatness -1e-10", -1e-10, 1}, {"flatness -0.5", -0.5, -0.5}};
  for (const auto& c : arcs) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    g.A_Arc(0, 0, 1, 0, 90, c.h, 0);
    ASSERT_EQ(g.EntArcN, 1);
    EXPECT_EQ(g.EntArc[0].he, c.want);
  }
}

// Size and colour follow the text kind: a fixed kind reads its row of the table, and free size
// uses the values given to A_Mjs. Each fixed row passes 9s to A_Mjs, and these must not appear in
// the size. Kind 10 has no row set here, so its 3, 3, 0 and colour 2 are what a new model holds.
TEST(AppendTest, AppendedTextTakesSizeAndColourFromItsKind) {
  const struct {
    const char* name;
    std::function<void(TJGdata&)> kind;
    double mw, mh, md;
    int32_t col;
  } cases[] = {
      {"fixed kind 2", [](TJGdata& g) { g.A_Mjs(2, 9, 9, 9, 9, 0); }, 2.5, 3.5, 0.25, 9},
      {"free size", [](TJGdata& g) { g.A_Mjs(0, 4, 4, 0.5, 6, 0); }, 4, 4, 0.5, 6},
      {"kind 10", [](TJGdata& g) { g.A_Mjs(10, 9, 9, 9, 9, 0); }, 3, 3, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    g.Mojisyu[2] = TJwwMojisyu{2.5, 3.5, 0.25, 9};
    // A line colour that no row expects for its text, so that a text taking its colour from the
    // wrong place is noticed.
    g.A_Col(5, 0);
    c.kind(g);
    g.A_Text(0, 0, 0, 1, 0, u"t");
    g.A_Dim(0, 0, 1, 0, 0, 0, 1, 0, u"d");
    ASSERT_EQ(g.EntTextN, 1);
    ASSERT_EQ(g.EntDimN, 1);
    // A text on its own and the text inside a dimension must follow the same rule, so both go
    // through the same checks.
    for (const TJwwEntText* t : {&g.EntText[0], &g.EntDim[0].txt}) {
      EXPECT_EQ(t->mw, c.mw);
      EXPECT_EQ(t->mh, c.mh);
      EXPECT_EQ(t->md, c.md);
      EXPECT_EQ(t->att.Col, c.col);
    }
    // The kind colours the text only. The dimension and its line keep the line colour.
    EXPECT_EQ(g.EntDim[0].att.Col, 5);
    EXPECT_EQ(g.EntDim[0].lin.att.Col, 5);
  }
}

// A text that is empty or only whitespace is replaced by the distance between the end points,
// rounded to ten decimals without trailing zeros. The ends 0,0 and 3,4 give 5, and a length of 1/3
// gives 0.3333333333. A text with any other character is stored untouched, outer spaces included.
TEST(AppendTest, BlankDimensionTextIsTheRoundedLength) {
  const struct {
    const char* name;
    double x2, y2;
    std::u16string m;
    std::string want;
  } cases[] = {
      {"empty text, 3-4-5", 3, 4, u"", "5"},
      {"text of spaces", 3, 4, u" \u3000", "5"},
      {"a third", 1.0 / 3.0, 0, u"", "0.3333333333"},
      {"given text kept with its spaces", 3, 4, u" 12 ", " 12 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    g.A_Dim(0, 0, c.x2, c.y2, 0, 0, 1, 0, c.m);
    ASSERT_EQ(g.EntDimN, 1);
    EXPECT_EQ(U8(g.EntDim[0].txt.st), c.want);
  }
}

// Copying an entity's text into a new one of the same list: the 1001st append
// moves the list, so the text must be taken before the list grows.
TEST(AppendTest, TextOfAListedEntityCopiesAcrossAGrowthStep) {
  // Too long for the small buffer that common string implementations keep inside the object, so
  // its characters are on the heap and a text read after its list has moved is unlikely to look
  // right by chance.
  const std::u16string text = u"a text long enough to live outside the string itself";
  const struct {
    const char* name;
    void (*fill)(TJGdata&, const std::u16string&);
    void (*copy)(TJGdata&);
    // Returns a reference, which is why the lambdas spell out their return type. A deduced one
    // would be a plain string, and the lambda would not convert to this pointer type.
    const std::u16string& (*last)(const TJGdata&);
  } cases[] = {
      {"text", [](TJGdata& g, const std::u16string& t) { g.A_Text(2, 0, 0, 10, 0, t); },
       [](TJGdata& g) { g.A_Text(2, 0, 0, 10, 0, g.EntText[0].st); },
       [](const TJGdata& g) -> const std::u16string& { return g.EntText[1000].st; }},
      {"text with explicit attributes",
       [](TJGdata& g, const std::u16string& t) { g.A_Text(2, 0, 0, 10, 0, t); },
       [](TJGdata& g) { g.A_Text(Att(0, 1, 2, 3, 4, 0, 0), 2, 0, 0, 10, 0, g.EntText[0].st); },
       [](const TJGdata& g) -> const std::u16string& { return g.EntText[1000].st; }},
      {"dimension", [](TJGdata& g, const std::u16string& t) { g.A_Dim(0, 0, 1, 0, 0, 0, 1, 0, t); },
       [](TJGdata& g) { g.A_Dim(0, 0, 1, 0, 0, 0, 1, 0, g.EntDim[0].txt.st); },
       [](const TJGdata& g) -> const std::u16string& { return g.EntDim[1000].txt.st; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    // Fills the indices 0 to 999, so the copy that follows is the append that outgrows the list
    // and lands at index 1000.
    for (int k = 0; k < 1000; ++k) c.fill(g, text);
    c.copy(g);
    EXPECT_EQ(c.last(g), text);
  }
}

// ---- Explicit attributes ----

const TJwwEntAttr kAt = Att(11, 12, 13, 14, 15, 16, 2);

// The list of the given kind must not be empty: with a count of 0 the index wraps around to the
// largest size_t. The reference points into the model's list, so it should be used before anything
// more is appended.
const TJwwEntAttr& LastAtt(const TJGdata& g, int32_t kind) {
  switch (kind) {
    case kEntLine: return g.EntLine[static_cast<size_t>(g.EntLineN) - 1].att;
    case kEntCirc: return g.EntCirc[static_cast<size_t>(g.EntCircN) - 1].att;
    case kEntArc: return g.EntArc[static_cast<size_t>(g.EntArcN) - 1].att;
    case kEntText: return g.EntText[static_cast<size_t>(g.EntTextN) - 1].att;
    case kEntPnt: return g.EntPnt[static_cast<size_t>(g.EntPntN) - 1].att;
    case kEntMark: return g.EntMark[static_cast<size_t>(g.EntMarkN) - 1].att;
    case kEntDim: return g.EntDim[static_cast<size_t>(g.EntDimN) - 1].att;
    case kEntSld2: return g.EntSld2[static_cast<size_t>(g.EntSld2N) - 1].att;
    case kEntSld3: return g.EntSld3[static_cast<size_t>(g.EntSld3N) - 1].att;
    case kEntSld4: return g.EntSld4[static_cast<size_t>(g.EntSld4N) - 1].att;
    case kEntSldC: return g.EntSldC[static_cast<size_t>(g.EntSldCN) - 1].att;
    case kEntSldE: return g.EntSldE[static_cast<size_t>(g.EntSldEN) - 1].att;
    case kEntSldO: return g.EntSldO[static_cast<size_t>(g.EntSldON) - 1].att;
    // Stands for kEntSldG, and any kind without a case of its own ends up here as well.
    default: return g.EntSldG[static_cast<size_t>(g.EntSldGN) - 1].att;
  }
}

// An explicit set takes the place of every attribute, including the colours that otherwise come
// from A_PCol or the text kind. The text row uses fixed kind 2, whose table colour is 9, yet it
// must end up with 14.
TEST(AppendTest, ExplicitAttributesReplaceTheWholeSet) {
  const AppendCase cases[] = {
      {"line", [](TJGdata& g) { g.A_Line(kAt, 0, 0, 1, 0); }, kEntLine},
      {"point, colour included", [](TJGdata& g) { g.A_Ten(kAt, 0, 0); }, kEntPnt},
      {"marker, colour included", [](TJGdata& g) { g.A_Mark(kAt, 0, 0, 1, 0, 1); }, kEntMark},
      {"circle", [](TJGdata& g) { g.A_Circle(kAt, 0, 0, 1); }, kEntCirc},
      {"arc", [](TJGdata& g) { g.A_Arc(kAt, 0, 0, 1, 0, 90, 1, 0); }, kEntArc},
      {"text, no kind colour", [](TJGdata& g) { g.A_Text(kAt, 2, 0, 0, 1, 0, u"t"); }, kEntText},
      {"dimension", [](TJGdata& g) { g.A_Dim(kAt, 0, 0, 1, 0, 0, 0, 1, 0, u"t"); }, kEntDim},
      {"solid 2", [](TJGdata& g) { g.A_Solid2(kAt, 0, 0, 1, 1); }, kEntSld2},
      {"solid 3", [](TJGdata& g) { g.A_Solid3(kAt, 0, 0, 1, 0, 0, 1); }, kEntSld3},
      {"solid 4", [](TJGdata& g) { g.A_Solid4(kAt, 0, 0, 1, 0, 1, 1, 0, 1); }, kEntSld4},
      {"solid C", [](TJGdata& g) { g.A_SolidC(kAt, 0, 0, 1, 1, 0, 0, 360, 0); }, kEntSldC},
      {"solid D", [](TJGdata& g) { g.A_SolidD(kAt, 0, 0, 1, 1, 0, 0, 360, 0); }, kEntSldE},
      {"solid O", [](TJGdata& g) { g.A_SolidO(kAt, 0, 0, 2, 1, 0, 0, 360, 1); }, kEntSldO},
      {"solid G", [](TJGdata& g) { g.A_SolidG(kAt, 0, 0, 2, 1, 0, 0, 360, 1); }, kEntSldG},
  };
  for (const AppendCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    SetWorking(g);
    // An entity already there keeps its own attributes.
    g.A_Line(5, 5, 6, 6);
    c.act(g);
    // The line appended first and the one entity of this row. The assertion also guards the read
    // of order entry 1.
    ASSERT_EQ(g.EntN, 2);
    EXPECT_EQ(g.EntNo[1].yn, c.kind);
    EXPECT_EQ(Show(LastAtt(g, c.kind)), Show(kAt));
    EXPECT_EQ(Show(g.EntLine[0].att), Show(Att(7, 2, 3, 4, 5, 6, 4)));
    // The working set itself is untouched.
    EXPECT_EQ(g.w_LGrp, 2);
    EXPECT_EQ(g.w_Col, 4);
  }
}

// When the append is refused there is no new entity to receive the explicit set. The line appended
// beforehand would be the last one in the model, and it must not be given these attributes by
// mistake.
TEST(AppendTest, ExplicitAttributesWithDegenerateInputChangeNothing) {
  const AppendCase cases[] = {
      {"line", [](TJGdata& g) { g.A_Line(kAt, 1, 1, 1, 1); }, 0},
      {"circle", [](TJGdata& g) { g.A_Circle(kAt, 0, 0, 0); }, 0},
      {"text", [](TJGdata& g) { g.A_Text(kAt, 2, 0, 0, 1, 0, u" "); }, 0},
      {"dimension", [](TJGdata& g) { g.A_Dim(kAt, 0, 0, 0, 0, 0, 0, 1, 0, u"t"); }, 0},
      {"solid 4", [](TJGdata& g) { g.A_Solid4(kAt, 0, 0, 1, 0, 0, 0, 0, 1); }, 0},
      {"solid O", [](TJGdata& g) { g.A_SolidO(kAt, 0, 0, 1, 1, 0, 0, 360, 1); }, 0},
  };
  for (const AppendCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    SetWorking(g);
    g.A_Line(5, 5, 6, 6);
    c.act(g);
    EXPECT_EQ(g.EntN, 1);
    EXPECT_EQ(TotalCount(g), 1);
    // Still the values from SetWorking. Any value of kAt here would mean that the refused call had
    // written to the previous entity.
    EXPECT_EQ(Show(g.EntLine[0].att), Show(Att(7, 2, 3, 4, 5, 6, 4)));
  }
}

// The first exception to the explicit set. A dimension and its line take it whole, but the text
// takes its colour from the table when its kind is fixed, so kind 2 gives 9. With free size the
// explicit colour 14 wins over the 3 passed to A_Mjs.
TEST(AppendTest, ExplicitAttributesOnADimensionKeepTheFixedKindColourOfItsText) {
  const struct {
    const char* name;
    int32_t mjs;
    int32_t wantTextCol;
  } cases[] = {
      {"fixed kind", 2, 9},
      {"free size takes the explicit colour", 0, kAt.Col},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    SetWorking(g);
    // Called after SetWorking, which has already chosen kind 2. The row's kind has to be the last
    // one set before the append.
    g.A_Mjs(c.mjs, 1, 1, 0, 3, 0);
    g.A_Dim(kAt, 0, 0, 1, 0, 0, 0, 1, 0, u"t");
    ASSERT_EQ(g.EntDimN, 1);
    const TJwwEntDim& d = g.EntDim[0];
    EXPECT_EQ(Show(d.att), Show(kAt));
    EXPECT_EQ(Show(d.lin.att), Show(kAt));
    // Starts from the explicit set because only the colour may differ. Layer, line type, width and
    // flags of the text follow kAt in both rows.
    TJwwEntAttr text = kAt;
    text.Col = c.wantTextCol;
    EXPECT_EQ(Show(d.txt.att), Show(text));
  }
}

// The second exception. Folding turns the four corners into a triangle in the three-point list,
// and that triangle keeps the working attributes, not those passed in the call.
TEST(AppendTest, ExplicitAttributesSkipAFourPointSolidFoldedToThree) {
  TJGdata g;
  SetWorking(g);
  g.A_Solid4(kAt, 0, 0, 1, 0, 1, 1, 1, 1);  // P3 = P4
  EXPECT_EQ(g.EntSld4N, 0);
  ASSERT_EQ(g.EntSld3N, 1);
  // The line colour is 4 from the working set. A change that hands the explicit set on to the
  // folded triangle would show 14 here.
  EXPECT_EQ(Show(g.EntSld3[0].att), Show(Att(7, 2, 3, 4, 5, 6, 4)));
  EXPECT_EQ((std::vector<double>{g.EntSld3[0].x1, g.EntSld3[0].y1, g.EntSld3[0].x2, g.EntSld3[0].y2,
                                 g.EntSld3[0].x3, g.EntSld3[0].y3}),
            (std::vector<double>{0, 0, 1, 0, 1, 1}));
}

}  // namespace
