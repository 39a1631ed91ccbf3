// The command writer's queued lines: attribute suppression, replacements of
// out-of-range values, dropped degenerate geometry and the line formats.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "JwwGaibu.h"

namespace {

using Lines = std::vector<std::u16string>;

// Fixture for the tests that look at fields of the object between calls or follow one object
// through several stages. gtest builds a new fixture for each test, so no queue or write state
// carries over. The table tests use RunCases instead, which makes its own object per case.
class WriterTest : public ::testing::Test {
 protected:
  // S_Init restores the write state but leaves the queue alone, so a test may count queued lines
  // from 0 only because jg is newly constructed here.
  void SetUp() override { jg.S_Init(); }

  // The queued lines t_Mem[0 .. t_MemN).
  Lines Queued() const { return Lines(jg.t_Mem.begin(), jg.t_Mem.begin() + jg.t_MemN); }

  TJGdata jg;
};

// One named sequence of calls and the lines it must queue.
struct CallCase {
  const char* name;
  // Receives an object on which S_Init has already run. Inputs such as WidF, CurCol or CurFont
  // therefore have to be set inside the function, before the call that reads them.
  std::function<void(TJGdata&)> calls;
  Lines expected;
};

// Gives every case its own TJGdata, because one written attribute decides whether a later one is
// dropped. A shared object would make the expected lines depend on the order of the table.
void RunCases(const std::vector<CallCase>& cases) {
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    jg.S_Init();
    c.calls(jg);
    // Only the first t_MemN entries are compared: t_Mem grows in blocks of a thousand, so the
    // vector itself is far longer than the queue. EXPECT rather than ASSERT lets the remaining
    // cases run after a mismatch.
    EXPECT_EQ(Lines(jg.t_Mem.begin(), jg.t_Mem.begin() + jg.t_MemN), c.expected);
  }
}

// Fourteen calls give twelve lines. S_Wid queues nothing because WidF is false, and the last S_Mjs
// repeats kind 2, which is already recorded.
TEST_F(WriterTest, ExampleRunQueuesTwelveLines) {
  jg.WidF = false;
  jg.S_LGrp(0);
  jg.S_Lay(2);
  jg.S_Col(3, 0);
  jg.S_PCol(3, 0);
  jg.S_Ltp(1, 0);
  jg.S_Wid(0);
  jg.S_Font(u"<ＭＳ ゴシック>");
  jg.S_Attr(4);
  jg.S_Line(0, 0, 100, 0);
  jg.S_Mjs(2, 0, 0, 0, 0, 0);
  jg.S_Mbs(0);
  // Flag lines are not suppressed as repeats: the same S_Attr(4) stood before the line, and z3 is
  // expected again before the text.
  jg.S_Attr(4);
  jg.S_Text(2, 50, 1.5, 10, 0, u"100");
  jg.S_Mjs(2, 0, 0, 0, 0, 0);
  EXPECT_EQ(Queued(), (Lines{u"lg0", u"ly2", u"lc3", u"pn3", u"lt1", u"cn\"$<ＭＳ ゴシック>", u"z3",
                             u"0 0 100 0", u"cn2", u"cc0", u"z3", u"cs 50 1.5 10 0 \"100"}));
}

// S_Init has to do two things: put the recorded values back and arm the force flags. Checking the
// fields covers the first, and calling the setters with the starting values covers the second.
TEST_F(WriterTest, InitResetsStateButLeavesQueueAndPolylineBuffer) {
  jg.S_LGrp(3);
  jg.S_Col(5, 0);
  jg.S_SCol(77);
  jg.S_Font(u"Arial");
  jg.S_PLineSet(0, 0, 1, 1);
  // Written directly so that the check after S_Init has a known value to find unchanged.
  jg.w_Attr = 4;
  jg.S_Init();
  // The four attribute calls queued one line each. S_PLineSet only fills the polyline buffer, so
  // it adds nothing to this count.
  EXPECT_EQ(jg.t_MemN, 4);
  EXPECT_EQ(jg.t_PLineN, 1);
  EXPECT_EQ(jg.w_Attr, 4);  // not part of the write state
  EXPECT_EQ(jg.w_LGrp, 0);
  EXPECT_EQ(jg.w_Col, 1);
  EXPECT_EQ(jg.w_SlCol, 0);
  EXPECT_EQ(jg.w_Font, u"<ＭＳ ゴシック>");
  // Every attribute is stated again, even at its starting value.
  jg.S_LGrp(0);
  // w_Col is already 1 at this point, so comparing values alone would drop the call. The line lc1
  // appears only because the force flag is armed.
  jg.S_Col(1, 0);
  jg.S_Font(u"<ＭＳ ゴシック>");
  EXPECT_EQ(Queued(), (Lines{u"lg3", u"lc5", u"lc10 77", u"cn\"$Arial", u"lg0", u"lc1",
                             u"cn\"$<ＭＳ ゴシック>"}));
}

// Two things decide whether an attribute line is queued: whether the value differs from the
// recorded one, and whether a force flag is armed. Sending a line records the value and uses up
// the flag. Some attributes also arm or disarm the flag of another, so the order of calls in a
// case matters.
TEST(WriterSuppression, RepeatsAreDroppedAndForceFlagsInterplay) {
  RunCases({
      {"first layer group is sent although it equals the start value, the repeat is not",
       [](TJGdata& g) {
         g.S_LGrp(0);
         g.S_LGrp(0);
       },
       {u"lg0"}},
      {"layer group and layer in upper-case hexadecimal of the 32-bit pattern",
       [](TJGdata& g) {
         // Neither number is limited to one hexadecimal digit: 10 gives A and 15 gives F, but 255
         // gives FF and -1 gives all eight digits of its bit pattern.
         g.S_LGrp(10);
         g.S_Lay(15);
         g.S_LGrp(-1);
         g.S_Lay(255);
       },
       {u"lgA", u"lyF", u"lgFFFFFFFF", u"lyFF"}},
      {"a written layer group re-arms the layer",
       [](TJGdata& g) {
         // The second S_Lay(2) is dropped as a repeat. Writing lg1 arms the layer's flag, so the
         // third is sent although the recorded layer is still 2.
         g.S_Lay(2);
         g.S_Lay(2);
         g.S_LGrp(1);
         g.S_Lay(2);
       },
       {u"ly2", u"lg1", u"ly2"}},
      {"a dropped layer group does not re-arm the layer",
       [](TJGdata& g) {
         // The counterpart of the case above: the second S_LGrp(1) queues nothing, so it must not
         // arm the layer either, and the second S_Lay(2) stays a repeat.
         g.S_LGrp(1);
         g.S_Lay(2);
         g.S_LGrp(1);
         g.S_Lay(2);
       },
       {u"lg1", u"ly2"}},
      {"line colour, type, point colour and base point each sent once",
       [](TJGdata& g) {
         // The first round queues four lines and the second none, which shows that these four
         // attributes keep separate records and do not re-arm one another.
         for (int k = 0; k < 2; ++k) {
           g.S_Col(3, 0);
           g.S_Ltp(2, 0);
           g.S_PCol(4, 0);
           g.S_Mbs(5);
         }
       },
       {u"lc3", u"lt2", u"pn4", u"cc5"}},
      {"list positions in mode 1, raw numbers otherwise",
       [](TJGdata& g) {
         // In mode 1 the argument is a position in a list: 10 and 11 give colours 101 and 102, and
         // 19 gives line type 31. The positions 0, -1 and -4 give the drawing's current value
         // instead, CurCol for both line and point colour. Modes 0 and 2 pass the number through,
         // so 10 stays 10.
         g.CurCol = 6;
         g.CurLtp = 3;
         g.S_Col(10, 1);
         g.S_Col(0, 1);
         g.S_Col(10, 0);
         g.S_Ltp(19, 1);
         g.S_Ltp(-4, 1);
         g.S_Ltp(19, 2);
         g.S_PCol(11, 1);
         g.S_PCol(-1, 1);
       },
       {u"lc101", u"lc6", u"lc10", u"lt31", u"lt3", u"lt19", u"pn102", u"pn6"}},
      {"a plain colour forces the next solid colour, an equal one after it is dropped",
       [](TJGdata& g) {
         // Sending lc3 leaves the solid colour armed, so S_SCol(0) is queued even though 0 is its
         // recorded starting value. That line uses up the flag and the second call is dropped.
         g.S_Col(3, 0);
         g.S_SCol(0);
         g.S_SCol(0);
       },
       {u"lc3", u"lc10 0"}},
      {"a plain lc10 disarms the solid colour at its recorded value",
       [](TJGdata& g) {
         // After a plain lc10 the recorded solid colour 0 counts as stated, so S_SCol(0) is
         // dropped. S_SCol(255) differs from the record and is sent.
         g.S_Col(10, 0);
         g.S_SCol(0);
         g.S_SCol(255);
       },
       {u"lc10", u"lc10 255"}},
      {"a solid colour records line colour 10",
       [](TJGdata& g) {
         // S_SCol writes an lc10 line, so it must also record 10 as the line colour. Otherwise
         // S_Col(10, 0) would queue a redundant lc10. S_Col(3, 0) differs from 10 and goes out.
         g.S_SCol(0);
         g.S_Col(10, 0);
         g.S_Col(3, 0);
       },
       {u"lc10 0", u"lc3"}},
      {"solid colour from components",
       [](TJGdata& g) {
         // The first component takes the lowest byte: 1 + 2 * 256 + 3 * 65536 = 1 + 512 + 196608 =
         // 197121. The packed call that follows is dropped, so both forms share one record.
         g.S_SColRGB(1, 2, 3);
         g.S_SCol(1 + 2 * 256 + 3 * 65536);
       },
       {u"lc10 197121"}},
      {"font compared case-sensitively, empty and <> mean the current font",
       [](TJGdata& g) {
         // Arial is sent once and arial again because its case differs. The empty name becomes the
         // current font and is sent. After that, <> and the name written out both resolve to the
         // recorded font and are dropped.
         g.CurFont = u"ＭＳ 明朝";
         g.S_Font(u"Arial");
         g.S_Font(u"Arial");
         g.S_Font(u"arial");
         g.S_Font(u"");
         g.S_Font(u"<>");
         g.S_Font(u"ＭＳ 明朝");
       },
       {u"cn\"$Arial", u"cn\"$arial", u"cn\"$ＭＳ 明朝"}},
      {"empty font with no current font is sent once as the bare head",
       [](TJGdata& g) {
         // CurFont is not set here, so the replacement for an empty name is itself empty. It
         // differs from the starting font and is written with nothing after the head. The second
         // call then matches the record.
         g.S_Font(u"");
         g.S_Font(u"");
       },
       {u"cn\"$"}},
      {"no line widths at all while the drawing gave none",
       [](TJGdata& g) {
         // WidF is left at its starting value, and no argument gets past it, not even -1 for the
         // current width.
         g.S_Wid(0);
         g.S_Wid(5);
         g.S_Wid(-1);
       },
       {}},
      {"line widths once the drawing gave them",
       [](TJGdata& g) {
         // The first 0 equals the starting width and is sent by the force flag, the second is a
         // repeat. Then -1 resolves to CurWid = 7, and 30000 is the largest width kept as given.
         g.WidF = true;
         g.CurWid = 7;
         g.S_Wid(0);
         g.S_Wid(0);
         g.S_Wid(-1);
         g.S_Wid(30000);
       },
       {u"lw0", u"lw7", u"lw30000"}},
  });
}

// S_Wid must give up before it records anything. If it stored 9 or used up the force flag while
// WidF is false, the record would claim a width that was never queued, and the first real one
// could be dropped as a repeat.
TEST_F(WriterTest, WidthWithoutWidthsLeavesStateUntouched) {
  jg.S_Wid(9);
  EXPECT_EQ(jg.t_MemN, 0);
  EXPECT_EQ(jg.w_Wid, 0);
  EXPECT_TRUE(jg.w_FlgWid);
}

// The first argument of S_Mjs is the kind. Kind 0 is the free size and carries four fields into
// the line, while a numbered kind writes only its number. The last argument is the mode in which
// the colour is read, as in S_Col.
TEST(WriterSuppression, TextKindFreeSize) {
  RunCases({
      {"free size equal to the start values is forced once, then dropped; a change is sent",
       [](TJGdata& g) {
         // 2, 2, 0 and 1 are the starting values, so the first line exists only because of the
         // force flag. Changing a single field to 2.5 then writes all four fields again.
         g.S_Mjs(0, 2, 2, 0, 1, 0);
         g.S_Mjs(0, 2, 2, 0, 1, 0);
         g.S_Mjs(0, 2, 2.5, 0, 1, 0);
       },
       {u"cn0 2 2 0 1", u"cn0 2 2.5 0 1"}},
      {"every free-size field counts, compared exactly",
       [](TJGdata& g) {
         // The second call differs from the first by only 1e-13 and is still sent. The 1e-10
         // tolerance used for geometry must not be applied here, or small size changes would be
         // lost.
         g.S_Mjs(0, 2, 2, 0, 1, 0);
         g.S_Mjs(0, 2.0000000000001, 2, 0, 1, 0);
         g.S_Mjs(0, 2.0000000000001, 2, 0.5, 1, 0);
         g.S_Mjs(0, 2.0000000000001, 2, 0.5, 4, 0);
       },
       {u"cn0 2 2 0 1", u"cn0 2.0000000000001 2 0 1", u"cn0 2.0000000000001 2 0.5 1",
        u"cn0 2.0000000000001 2 0.5 4"}},
      {"a numbered kind ignores the size and is sent once",
       [](TJGdata& g) {
         // The four size fields are not compared for kind 3, so the 9s in the second call do not
         // make it a new line.
         g.S_Mjs(3, 1, 1, 1, 1, 0);
         g.S_Mjs(3, 9, 9, 9, 9, 0);
       },
       {u"cn3"}},
      {"a numbered kind keeps the recorded free size",
       [](TJGdata& g) {
         // The third call has the size already recorded but is queued, because the kind last
         // written was 3. The fourth matches both kind and size and is dropped.
         g.S_Mjs(0, 4, 5, 0.5, 6, 0);
         g.S_Mjs(3, 0, 0, 0, 0, 0);
         g.S_Mjs(0, 4, 5, 0.5, 6, 0);
         g.S_Mjs(0, 4, 5, 0.5, 6, 0);
       },
       {u"cn0 4 5 0.5 6", u"cn3", u"cn0 4 5 0.5 6"}},
      {"colour through the list in mode 1",
       [](TJGdata& g) {
         // The colour is resolved before it is compared and written: position 10 becomes 101, and
         // position 0 becomes CurCol = 8.
         g.CurCol = 8;
         g.S_Mjs(0, 2, 2, 0, 10, 1);
         g.S_Mjs(0, 2, 2, 0, 0, 1);
       },
       {u"cn0 2 2 0 101", u"cn0 2 2 0 8"}},
      {"a kind out of range takes the current kind",
       [](TJGdata& g) {
         // Both -1 and 11 turn into CurMjs = 4 before the comparison, so the second call is a
         // repeat of the first.
         g.CurMjs = 4;
         g.S_Mjs(-1, 0, 0, 0, 0, 0);
         g.S_Mjs(11, 0, 0, 0, 0, 0);
       },
       {u"cn4"}},
      {"a kind out of range with a free-size current kind takes the current size",
       [](TJGdata& g) {
         // When the replacement kind is 0, the size and colour passed in are ignored as well. All
         // four come from the CurMjs fields, so none of the 9s reaches the line.
         g.CurMjs = 0;
         g.CurMjsW = 3.5;
         g.CurMjsH = 4;
         g.CurMjsD = 0.25;
         g.CurMjsC = 6;
         g.S_Mjs(11, 9, 9, 9, 9, 0);
       },
       {u"cn0 3.5 4 0.25 6"}},
  });
}

// A bad value is replaced first, and then compared and recorded like any other. Several cases send
// a valid value beforehand, which uses up the force flag. The line after it then appears only
// because the replacement differs from that value.
TEST(WriterReplacements, OutOfRangeValuesAreReplaced) {
  RunCases({
      {"width -1 is the current width",
       [](TJGdata& g) {
         g.WidF = true;
         g.CurWid = 12;
         g.S_Wid(-1);
       },
       {u"lw12"}},
      {"width above 30000 is 0",
       [](TJGdata& g) {
         g.WidF = true;
         // With 5 recorded, lw0 can only come from 30001 having been turned into 0.
         g.S_Wid(5);
         g.S_Wid(30001);
       },
       {u"lw5", u"lw0"}},
      {"negative width other than -1 is 0",
       [](TJGdata& g) {
         g.WidF = true;
         g.S_Wid(-2);
       },
       {u"lw0"}},
      {"a current width out of range is 0 as well",
       [](TJGdata& g) {
         g.WidF = true;
         // The current width goes through the same range check as a given one: -1 becomes 40000,
         // which is above 30000 and becomes 0.
         g.CurWid = 40000;
         g.S_Wid(-1);
       },
       {u"lw0"}},
      {"base point above 8 is 0",
       [](TJGdata& g) {
         // 8 is the last base point kept. 9 becomes 0, which differs from the recorded 8 and is
         // therefore written.
         g.S_Mbs(8);
         g.S_Mbs(9);
       },
       {u"cc8", u"cc0"}},
      {"negative base point is 0",
       [](TJGdata& g) {
         g.S_Mbs(4);
         g.S_Mbs(-1);
       },
       {u"cc4", u"cc0"}},
      {"solid colour above 16777215 is 0", [](TJGdata& g) { g.S_SCol(16777216); }, {u"lc10 0"}},
      {"largest solid colour kept", [](TJGdata& g) { g.S_SCol(16777215); }, {u"lc10 16777215"}},
      {"negative solid colour is 0", [](TJGdata& g) { g.S_SCol(-1); }, {u"lc10 0"}},
      {"each colour component outside 0..255 is 0",
       [](TJGdata& g) {
         // Each component is replaced by itself and the others survive. 255, 0, 300 becomes 255,
         // 0, 0 = 255, and -1, 255, 0 becomes 0, 255, 0 = 255 * 256 = 65280.
         g.S_SColRGB(255, 0, 300);
         g.S_SColRGB(-1, 255, 0);
       },
       {u"lc10 255", u"lc10 65280"}},
      {"marker code outside -7..11 is -3, scale 0 is 1",
       [](TJGdata& g) {
         // The codes -8 and 12 lie just outside the range on either side. A scale of exactly
         // 1e-10, of either sign, still counts as zero and becomes 1.
         g.S_Mark(1, 2, 0, 45, 20);
         g.S_Mark(1, 2, 1e-10, 0, -8);
         g.S_Mark(1, 2, -1e-10, 0, 12);
       },
       {u"pt 1 2 1 45 -3", u"pt 1 2 1 0 -3", u"pt 1 2 1 0 -3"}},
      {"marker code and scale inside their ranges kept",
       [](TJGdata& g) {
         // The scale is judged by its size without the sign, so -2 is kept, and 2e-10 is just
         // large enough. -7 and 11 are the two ends of the accepted codes.
         g.S_Mark(1, 2, 2e-10, 0, -7);
         g.S_Mark(1, 2, -2, 0, 11);
       },
       {u"pt 1 2 2E-10 0 -7", u"pt 1 2 -2 0 11"}},
  });
}

// S_Attr has three overloads: one integer of bits, five Booleans and five Integers. Each row runs
// through all three and must give the same lines, in the order z1 to z5, with z4 left out whenever
// z5 is set.
TEST(WriterAttr, BitsToFlagLinesInAllThreeForms) {
  struct Row {
    const char* name;
    // The packed form: 1, 2, 4, 8 and 16 stand for z1 to z5. Bits above these queue nothing.
    int32_t att;
    Lines expected;
  };
  const Row rows[] = {
      {"none", 0, {}},
      {"z1", 1, {u"z1"}},
      {"z2", 2, {u"z2"}},
      {"z3", 4, {u"z3"}},
      {"z4", 8, {u"z4"}},
      {"z5", 16, {u"z5"}},
      {"z4 yields to z5", 24, {u"z5"}},
      {"all five", 31, {u"z1", u"z2", u"z3", u"z5"}},
      {"one to four in order", 15, {u"z1", u"z2", u"z3", u"z4"}},
      {"higher bits ignored", 32 | 64 | 1024, {}},
      {"higher bits beside z3", 4 | 256, {u"z3"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Takes the row's bits apart for the two five-argument overloads. The higher bits are lost
    // here, which suits the expectations: the row 32 | 64 | 1024 becomes five false values and no
    // lines.
    const bool b1 = (r.att & 1) != 0, b2 = (r.att & 2) != 0, b3 = (r.att & 4) != 0,
               b4 = (r.att & 8) != 0, b5 = (r.att & 16) != 0;
    {
      SCOPED_TRACE("bit set");
      TJGdata g;
      g.S_Init();
      g.S_Attr(r.att);
      EXPECT_EQ(Lines(g.t_Mem.begin(), g.t_Mem.begin() + g.t_MemN), r.expected);
    }
    {
      SCOPED_TRACE("five Booleans");
      TJGdata g;
      g.S_Init();
      // Five bool arguments select the Boolean overload. Turning the variables into int would
      // quietly test the Integer one twice.
      g.S_Attr(b1, b2, b3, b4, b5);
      EXPECT_EQ(Lines(g.t_Mem.begin(), g.t_Mem.begin() + g.t_MemN), r.expected);
    }
    {
      // Any non-zero integer counts as set, whatever its bits.
      SCOPED_TRACE("five Integers");
      TJGdata g;
      g.S_Init();
      // The values are deliberately not the bits of the packed form: the fifth flag is set with 1,
      // not 16, and the third with 100. Code that masked the arguments instead of comparing them
      // with zero would fail here.
      g.S_Attr(b1 ? -1 : 0, b2 ? 2 : 0, b3 ? 100 : 0, b4 ? 8 : 0, b5 ? 1 : 0);
      EXPECT_EQ(Lines(g.t_Mem.begin(), g.t_Mem.begin() + g.t_MemN), r.expected);
    }
  }
}

// Dropped geometry leaves no line at all. The bound of 1e-10 falls on different sides: line ends
// exactly 1e-10 apart are still drawn, whereas a radius or flatness of exactly 1e-10 counts as
// zero.
TEST(WriterGeometry, DegenerateGeometryIsDropped) {
  const double edge = 1.0 - 1e-10;  // ri exactly at r - 1e-10: not inside
  RunCases({
      {"line ends closer than 1e-10 in both coordinates",
       [](TJGdata& g) { g.S_Line(1, 1, 1 + 5e-11, 1 - 5e-11); },
       {}},
      {"line ends 1e-10 apart in x",
       [](TJGdata& g) { g.S_Line(0, 0, 1e-10, 0); },
       {u"0 0 1E-10 0"}},
      {"line ends apart in y only", [](TJGdata& g) { g.S_Line(0, 0, 0, 2); }, {u"0 0 0 2"}},
      {"circle of zero, tiny and negative radius",
       [](TJGdata& g) {
         // The radius is compared with its sign, so -3 is dropped along with 0 and 1e-10.
         g.S_Circle(0, 0, 0);
         g.S_Circle(0, 0, 1e-10);
         g.S_Circle(0, 0, -3);
       },
       {}},
      {"circle just above the bound",
       [](TJGdata& g) { g.S_Circle(1, 2, 2e-10); },
       {u"ci 1 2 2E-10"}},
      {"arc of zero radius or flatness",
       [](TJGdata& g) {
         // One call has no radius and two have no flatness. The flatness is judged without its
         // sign: -1e-10 is dropped here, while -0.5 is drawn in the next case.
         g.S_Arc(0, 0, 0, 0, 90, 1, 0);
         g.S_Arc(0, 0, 5, 0, 90, 0, 0);
         g.S_Arc(0, 0, 5, 0, 90, -1e-10, 0);
       },
       {}},
      {"arc with negative flatness, fields in order x y r sa ea h ka",
       [](TJGdata& g) { g.S_Arc(1, 2, 3, 10, 20, -0.5, 30); },
       {u"ci 1 2 3 10 20 -0.5 30"}},
      {"two-point solid with coinciding points", [](TJGdata& g) { g.S_Solid2(4, 4, 4, 4); }, {}},
      {"two-point solid", [](TJGdata& g) { g.S_Solid2(0, 0, 1, 2); }, {u"sl 0 0 1 2"}},
      {"three-point solid with any pair coinciding",
       [](TJGdata& g) {
         // The calls make P1 = P2, P2 = P3 and P1 = P3 in turn, so leaving out one of the three
         // comparisons lets one of them through.
         g.S_Solid3(0, 0, 0, 0, 1, 1);
         g.S_Solid3(0, 0, 1, 1, 1, 1);
         g.S_Solid3(0, 0, 1, 1, 0, 0);
       },
       {}},
      {"three-point solid", [](TJGdata& g) { g.S_Solid3(0, 0, 1, 0, 0, 1); }, {u"sl 0 0 1 0 0 1"}},
      {"solid circle codes 100, 5, 0 and -1, fields in order x y r h ka sa da cod",
       [](TJGdata& g) {
         g.S_SolidC(1, 2, 3, 0.5, 10, 20, 30, 100);
         g.S_SolidC(1, 2, 3, 0.5, 10, 20, 30, 5);
         g.S_SolidC(1, 2, 3, 0.5, 10, 20, 30, 0);
         g.S_SolidC(1, 2, 3, 0.5, 10, 20, 30, -1);
       },
       {u"sc 1 2 3 0.5 10 20 30 100", u"sc 1 2 3 0.5 10 20 30 5", u"sc 1 2 3 0.5 10 20 30 0",
        u"sc 1 2 3 0.5 10 20 30 -1"}},
      {"solid circle with another code, no radius or no flatness",
       [](TJGdata& g) {
         // The first two calls fail on the code alone, since 1 and 4 are not among 100, 5, 0 and
         // -1. The other two have the valid code 0 and fail on a zero radius and a zero flatness.
         g.S_SolidC(1, 2, 3, 0.5, 10, 20, 30, 1);
         g.S_SolidC(1, 2, 3, 0.5, 10, 20, 30, 4);
         g.S_SolidC(1, 2, 0, 0.5, 10, 20, 30, 0);
         g.S_SolidC(1, 2, 3, 0, 10, 20, 30, 0);
       },
       {}},
      {"solid ellipse codes 100 and 0 only",
       [](TJGdata& g) {
         // The ellipse accepts fewer codes than the circle: 5 and -1 are dropped here but written
         // by S_SolidC. The last two calls have a valid code and fail on a negative radius and on
         // a flatness at the bound.
         g.S_SolidD(1, 2, 3, 0.5, 10, 20, 30, 100);
         g.S_SolidD(1, 2, 3, 0.5, 10, 20, 30, 0);
         g.S_SolidD(1, 2, 3, 0.5, 10, 20, 30, 5);
         g.S_SolidD(1, 2, 3, 0.5, 10, 20, 30, -1);
         g.S_SolidD(1, 2, -3, 0.5, 10, 20, 30, 0);
         g.S_SolidD(1, 2, 3, 1e-10, 10, 20, 30, 0);
       },
       {u"se 1 2 3 0.5 10 20 30 100", u"se 1 2 3 0.5 10 20 30 0"}},
      {"rings need an inner radius clearly inside the outer one",
       [edge](TJGdata& g) {
         // The last argument is the inner radius. It must exceed 1e-10 and stay more than 1e-10
         // below the outer one, so edge, 1, 1e-10 and -0.5 are all dropped. The final two calls
         // fail on zero flatness and zero outer radius.
         g.S_SolidO(0, 0, 1, 1, 0, 0, 360, 0.5);
         g.S_SolidG(0, 0, 1, 1, 0, 0, 360, 0.5);
         g.S_SolidO(0, 0, 1, 1, 0, 0, 360, edge);
         g.S_SolidG(0, 0, 1, 1, 0, 0, 360, 1);
         g.S_SolidO(0, 0, 1, 1, 0, 0, 360, 1e-10);
         g.S_SolidG(0, 0, 1, 1, 0, 0, 360, -0.5);
         g.S_SolidO(0, 0, 1, 0, 0, 0, 360, 0.5);
         g.S_SolidG(0, 0, 0, 1, 0, 0, 360, -1);
       },
       {u"so 0 0 1 1 0 0 360 0.5", u"sg 0 0 1 1 0 0 360 0.5"}},
  });
}

// Two neighbouring corners that coincide leave a triangle, which is then written as a three-point
// solid and can still be dropped there. With P1 = P2 and P3 = P4 the triangle is (0,0), (1,1),
// (1,1) and nothing is queued. Opposite corners that coincide leave an outline running back over
// itself, with no area to fill.
TEST(WriterGeometry, FourPointSolidFirstMatchingRuleDecides) {
  // Four distinct corners; each row moves some of them onto others.
  RunCases({
      {"four distinct corners in parameter order",
       [](TJGdata& g) { g.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1); },
       {u"sl 0 0 1 0 1 1 0 1"}},
      {"P1 = P2 gives P1 P3 P4",
       [](TJGdata& g) { g.S_Solid4(0, 0, 0, 0, 1, 1, 0, 1); },
       {u"sl 0 0 1 1 0 1"}},
      {"P1 = P3 gives nothing", [](TJGdata& g) { g.S_Solid4(0, 0, 1, 0, 0, 0, 0, 1); }, {}},
      {"P1 = P4 gives P1 P2 P3",
       [](TJGdata& g) { g.S_Solid4(0, 0, 1, 0, 1, 1, 0, 0); },
       {u"sl 0 0 1 0 1 1"}},
      {"P2 = P3 gives P1 P2 P4",
       [](TJGdata& g) { g.S_Solid4(0, 0, 1, 0, 1, 0, 0, 1); },
       {u"sl 0 0 1 0 0 1"}},
      {"P2 = P4 gives nothing", [](TJGdata& g) { g.S_Solid4(0, 0, 1, 0, 1, 1, 1, 0); }, {}},
      {"P3 = P4 gives P1 P2 P3",
       [](TJGdata& g) { g.S_Solid4(0, 0, 1, 0, 1, 1, 1, 1); },
       {u"sl 0 0 1 0 1 1"}},
      {"P1 = P2 and P3 = P4 leave a degenerate triangle",
       [](TJGdata& g) { g.S_Solid4(0, 0, 0, 0, 1, 1, 1, 1); },
       {}},
      {"the first rule decides: P1 = P2 is tested before P2 = P4",
       // P2 lies within the tolerance of both P1 and P4, which are not within it of
       // each other, so the triangle P1 P3 P4 survives.
       [](TJGdata& g) { g.S_Solid4(0, 0, 0.8e-10, 0, 1, 1, 1.6e-10, 0); },
       {u"sl 0 0 1 1 1.6E-10 0"}},
      {"corners within the tolerance count as one",
       [](TJGdata& g) { g.S_Solid4(0, 0, 1, 0, 1, 1, 1 + 5e-11, 1 - 5e-11); },
       {u"sl 0 0 1 0 1 1"}},
  });
}

TEST(WriterText, HeadsByLineCode) {
  struct Row {
    int32_t no;
    const char16_t* head;
  };
  // Covers 0 to 9 and one neighbour on each side: -1 and 10 fall back to ch, the head of code 0.
  const Row rows[] = {{-1, u"ch"}, {0, u"ch"}, {1, u"cv"}, {2, u"cs"}, {3, u"cr"}, {4, u"co"},
                      {5, u"cp"},  {6, u"ct"}, {7, u"ck"}, {8, u"cz"}, {9, u"c2"}, {10, u"ch"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.no);
    TJGdata g;
    g.S_Init();
    g.S_Text(r.no, 1, 2, 10, 0, u"x");
    // ASSERT, because reading t_Mem[0] makes no sense if the text was not queued.
    ASSERT_EQ(g.t_MemN, 1);
    EXPECT_EQ(g.t_Mem[0], std::u16string(r.head) + u" 1 2 10 0 \"x");
  }
}

// Whether a text is blank decides if it is written, but the stripping serves that test only. The
// line carries the text as it was given, with its spaces.
TEST(WriterText, TextsAndDimensionsDroppedOrKeptAsGiven) {
  RunCases({
      {"text with zero direction",
       [](TJGdata& g) {
         // Both components have to be within 1e-10 of zero for the direction to count as missing,
         // the bound itself included.
         g.S_Text(2, 0, 0, 0, 0, u"A");
         g.S_Text(2, 0, 0, 1e-10, -1e-10, u"A");
       },
       {}},
      {"text with a direction along one axis only",
       [](TJGdata& g) {
         // One component beyond the bound is enough, so -10 along y and 2e-10 along x are both
         // kept.
         g.S_Text(2, 0, 0, 0, -10, u"A");
         g.S_Text(2, 0, 0, 2e-10, 0, u"B");
       },
       {u"cs 0 0 0 -10 \"A", u"cs 0 0 2E-10 0 \"B"}},
      {"blank texts: empty, half- and full-width spaces, control characters",
       [](TJGdata& g) {
         g.S_Text(2, 0, 0, 10, 0, u"");
         g.S_Text(2, 0, 0, 10, 0, u"  ");
         g.S_Text(2, 0, 0, 10, 0, u" \u3000 ");
         g.S_Text(2, 0, 0, 10, 0, u"\t\r\n\x1f");
       },
       {}},
      {"text written exactly: spaces kept, quotes not escaped, no closing quote",
       [](TJGdata& g) {
         // Nothing follows the text in the line, so a quote inside it stands as it is. The second
         // call therefore gives two quotes at the start, the line's own and the text's first
         // character.
         g.S_Text(2, 0, 0, 10, 0, u" A ");
         g.S_Text(0, 0, 0, 10, 0, u"\"q\"");
         g.S_Text(2, 0, 0, 10, 0, u"\u3000寸法");
       },
       {u"cs 0 0 10 0 \" A ", u"ch 0 0 10 0 \"\"q\"", u"cs 0 0 10 0 \"\u3000寸法"}},
      {"dimension with coinciding line ends",
       [](TJGdata& g) { g.S_Dim(1, 1, 1 + 5e-11, 1, 0, 0, 10, 0, u"5"); },
       {}},
      {"dimension with zero text direction",
       [](TJGdata& g) { g.S_Dim(0, 0, 3, 4, 0, 0, 1e-10, 0, u"5"); },
       {}},
      {"dimension with its own text, kept unstripped",
       [](TJGdata& g) { g.S_Dim(0, 0, 100, 0, 50, 1.5, 10, 0, u" 1,000 "); },
       {u"msg", u"0 0 100 0", u"cs 50 1.5 10 0 \" 1,000 "}},
      {"dimension with a blank text writes its length",
       [](TJGdata& g) { g.S_Dim(0, 0, 3, 4, 1.5, 2, 0, 10, u" \u3000"); },
       {u"msg", u"0 0 3 4", u"cs 1.5 2 0 10 \"5"}},
  });
}

// The length is rounded to ten decimals before it is formatted: 2.99999999999 becomes 3, and 2/3
// ends in 7. The shortest line still drawn is 1e-10 long, which survives the rounding as 1E-10
// rather than turning into 0.
TEST(WriterText, DimensionDefaultTextIsLengthRoundedToTenDecimals) {
  struct Row {
    const char* name;
    // End of the measured line, which starts at (0, 0). The length is therefore the distance of
    // this point from the origin and is positive for -1000 too.
    double lx2, ly2;
    const char16_t* text;
  };
  const Row rows[] = {
      {"3-4-5 triangle", 3, 4, u"5"},
      {"one third", 1.0 / 3.0, 0, u"0.3333333333"},
      {"two thirds rounds up", 0, 2.0 / 3.0, u"0.6666666667"},
      {"below the half drops", 1.23456789014999, 0, u"1.2345678901"},
      {"above the half rounds up", 1.23456789015001, 0, u"1.2345678902"},
      {"round to a whole number", 2.99999999999, 0, u"3"},
      {"shortest length that is drawn", 1e-10, 0, u"1E-10"},
      {"negative direction", -1000, 0, u"1000"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TJGdata g;
    g.S_Init();
    // The empty text is what makes S_Dim write the length.
    g.S_Dim(0, 0, r.lx2, r.ly2, 0, 0, 10, 0, u"");
    // A dimension queues msg, the line and the text, in this order, so the text is at index 2.
    // ASSERT guards that access.
    ASSERT_EQ(g.t_MemN, 3);
    EXPECT_EQ(g.t_Mem[2], std::u16string(u"cs 0 0 10 0 \"") + r.text);
  }
}

TEST(WriterNumbers, RealsAndIntegersInLines) {
  RunCases({
      {"small reals switch to exponent form below 0.0001",
       [](TJGdata& g) { g.S_Ten(0.00005, 0.0001); },
       {u"pt 5E-5 0.0001"}},
      {"1E15 and negative zero", [](TJGdata& g) { g.S_Ten(1e15, -0.0); }, {u"pt 1E15 0"}},
      {"fifteen significant digits",
       [](TJGdata& g) { g.S_Line(1.0 / 3.0, 0.1 + 0.2, 123456789012345.6, -0.25); },
       {u"0.333333333333333 0.3 123456789012346 -0.25"}},
      {"integers in full range",
       [](TJGdata& g) {
         // Written as a subtraction because 2147483648 does not fit an int, so -2147483648 would
         // be an expression of a wider type.
         g.S_Col(-2147483647 - 1, 0);
         g.S_Ltp(2147483647, 0);
       },
       {u"lc-2147483648", u"lt2147483647"}},
      {"area repeats the model's rectangle",
       [](TJGdata& g) {
         // S_Area takes no arguments. It writes the four Area fields in the order X1, Y1, X2, Y2.
         g.AreaX1 = -10.5;
         g.AreaY1 = 0;
         g.AreaX2 = 1189;
         g.AreaY2 = 841;
         g.S_Area();
       },
       {u"hn -10.5 0 1189 841"}},
  });
}

// SendMem is the plain way into the queue: nothing is trimmed, checked or suppressed, and an empty
// string takes up a line of its own.
TEST(WriterQueue, LinesQueuedUnchangedInOrder) {
  RunCases({
      {"lines as given, including spaces and a final quote",
       [](TJGdata& g) {
         g.SendMem(u"");
         g.SendMem(u" a b ");
         g.SendMem(u"cs 0 0 1 0 \"");
         // The comment is joined directly to h#, so the space in the first line comes from the
         // argument, and an empty comment leaves the bare h#.
         g.S_Comment(u" note");
         g.S_Comment(u"");
       },
       {u"", u" a b ", u"cs 0 0 1 0 \"", u"h# note", u"h#"}},
      {"polyline brackets written directly",
       [](TJGdata& g) {
         // These two calls queue their brackets at once and do not involve the polyline buffer, so
         // the segments between them come from ordinary S_Line calls.
         g.S_PLineStart();
         g.S_Line(0, 0, 1, 0);
         g.S_PLineEnd();
       },
       {u"pl", u"0 0 1 0", u"#"}},
  });
}

// Rewinding to a mark undoes the lines and the suppression state of every
// call since, so the writer then behaves as if they had never been made.
TEST_F(WriterTest, RewindToAMarkForgetsEverythingSince) {
  jg.S_LGrp(0);
  jg.S_Font(u"<a>");
  // At this point two lines are queued, and the flags of layer, colour and text kind are still
  // armed. The rewind has to restore both facts.
  const TJGdata::WriterMark mark = jg.MarkWriter();
  jg.S_LGrp(3);
  jg.S_Lay(2);
  jg.S_Col(4, 0);
  jg.S_Font(u"<b>");
  jg.S_Mjs(0, 1, 2, 3, 4, 0);
  // Together with the seven lines before them these make 1207, so t_Mem grows to a second block.
  // The end is at i + 1 because a first line of zero length would be dropped.
  for (int i = 0; i < 1200; ++i) jg.S_Line(0, 0, i + 1, 0);
  jg.RewindWriter(mark);
  EXPECT_EQ(Queued(), (Lines{u"lg0", u"cn\"$<a>"}));
  // The second block is gone again: a rewind brings back the size of the vector as well as t_MemN.
  EXPECT_EQ(jg.t_Mem.size(), 1000u);
  // What was stated before the mark is still suppressed, what came after is not.
  jg.S_LGrp(0);
  jg.S_Font(u"<a>");
  // This call and the next two give the starting values of layer, colour and text kind. They are
  // queued only if the rewind armed the force flags again and did not merely restore the values.
  jg.S_Lay(0);
  jg.S_Col(1, 0);
  jg.S_Mjs(0, 2, 2, 0, 1, 0);
  EXPECT_EQ(Queued(), (Lines{u"lg0", u"cn\"$<a>", u"ly0", u"lc1", u"cn0 2 2 0 1"}));
}

TEST_F(WriterTest, QueueGrowsInBlocksOfThousand) {
  for (int i = 0; i < 1000; ++i)
    jg.SendMem(u"L" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
  // A thousand lines fill the first block exactly. The vector grows only when the next line needs
  // room, which the following call provokes.
  EXPECT_EQ(jg.t_MemN, 1000);
  EXPECT_EQ(jg.t_Mem.size(), 1000u);
  jg.S_Ten(1, 2);
  EXPECT_EQ(jg.t_MemN, 1001);
  EXPECT_EQ(jg.t_Mem.size(), 2000u);
  EXPECT_EQ(jg.t_Mem[0], u"La");
  // 999 = 38 * 26 + 11, so the last letter of the first block is the twelfth, l. This and the
  // first line show that growing kept the old content.
  EXPECT_EQ(jg.t_Mem[999], u"Ll");
  EXPECT_EQ(jg.t_Mem[1000], u"pt 1 2");
  // Slots beyond t_MemN hold empty strings. Since an empty string is also a valid line, only
  // t_MemN tells where the queue ends.
  EXPECT_EQ(jg.t_Mem[1001], u"");
}

// The number of buffered segments decides the form, before zero-length ones are dropped: none
// gives nothing, one gives a plain line, two or more give the brackets pl and #. That is why two
// zero-length segments still leave an empty pair of brackets.
TEST(WriterPolyline, BufferWrittenAsOneLineOrBracketedGroup) {
  RunCases({
      {"empty buffer", [](TJGdata& g) { g.S_PLine(); }, {}},
      {"one segment is a plain line",
       [](TJGdata& g) {
         g.S_PLineSet(0, 0, 1, 0);
         g.S_PLine();
       },
       {u"0 0 1 0"}},
      {"one zero-length segment gives nothing",
       [](TJGdata& g) {
         g.S_PLineSet(1, 1, 1, 1);
         g.S_PLine();
       },
       {}},
      {"segments in buffer order inside brackets, zero-length ones skipped",
       [](TJGdata& g) {
         // The middle segment starts and ends at (1, 0) and disappears under the same rule that
         // drops a zero-length line.
         g.S_PLineSet(0, 0, 1, 0);
         g.S_PLineSet(1, 0, 1, 0);
         g.S_PLineSet(1, 0, 1, 1);
         g.S_PLine();
       },
       {u"pl", u"0 0 1 0", u"1 0 1 1", u"#"}},
      {"only zero-length segments leave the bare brackets",
       [](TJGdata& g) {
         g.S_PLineSet(0, 0, 0, 0);
         g.S_PLineSet(2, 2, 2, 2);
         g.S_PLine();
       },
       {u"pl", u"#"}},
      {"writing keeps the buffer, a reset empties it",
       [](TJGdata& g) {
         // The two S_PLine calls in a row write the same group twice, and the one after the reset
         // writes nothing. The segment added later stands alone, so it comes without brackets.
         g.S_PLineSet(0, 0, 1, 0);
         g.S_PLineSet(1, 0, 2, 0);
         g.S_PLine();
         g.S_PLine();
         g.S_PLineReset();
         g.S_PLine();
         g.S_PLineSet(5, 5, 6, 6);
         g.S_PLine();
       },
       {u"pl", u"0 0 1 0", u"1 0 2 0", u"#", u"pl", u"0 0 1 0", u"1 0 2 0", u"#", u"5 5 6 6"}},
  });
}

// Unlike the queue, this vector has no spare entries: its size equals t_PLineN after each call.
TEST_F(WriterTest, PolylineBufferGrowsByOneAndResetReleasesIt) {
  jg.S_PLineSet(1, 2, 3, 4);
  jg.S_PLineSet(5, 6, 7, 8);
  EXPECT_EQ(jg.t_PLineN, 2);
  ASSERT_EQ(jg.t_PLine.size(), 2u);
  EXPECT_EQ(jg.t_PLine[1].x1, 5);
  EXPECT_EQ(jg.t_PLine[1].y2, 8);
  jg.S_PLineReset();
  EXPECT_EQ(jg.t_PLineN, 0);
  EXPECT_TRUE(jg.t_PLine.empty());
  // Filling and resetting the buffer queue nothing. Lines come only from S_PLine.
  EXPECT_EQ(jg.t_MemN, 0);
}

}  // namespace
