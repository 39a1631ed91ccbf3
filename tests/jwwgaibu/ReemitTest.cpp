// Entity re-emission: member overrides, whole-model walks, curve groups,
// the Escape abort, and a read -> re-emit -> read round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "TestSupport.h"

namespace {

using testsupport::U16;
using testsupport::U8;
using Lines = std::vector<std::string>;

// Stops at t_MemN instead of t_Mem.size(), so the comparison covers the lines counted as queued
// and nothing that may lie beyond that count.
Lines Queue(const TJGdata& g) {
  Lines out;
  for (int32_t k = 0; k < g.t_MemN; ++k) out.push_back(U8(g.t_Mem[static_cast<size_t>(k)]));
  return out;
}

// Replaces the Escape key for one test: held from the given 1-based probe
// call on (0: never held), counting the calls.
class EscapeScript {
 public:
  // The probe is a plain function pointer and cannot carry an object, so its state lives in static
  // members that each new script resets. Two scripts alive at once would therefore share one
  // counter; let the first go out of scope before making the second.
  explicit EscapeScript(int heldFrom) {
    calls_ = 0;
    heldFrom_ = heldFrom;
    // Installed last, after the counters are reset, and the probe that was active before is kept
    // so that the destructor can put it back.
    previous_ = MyFunc::SetEscapeProbe(&Probe);
  }
  ~EscapeScript() { MyFunc::SetEscapeProbe(previous_); }
  // A copy would restore the previous probe a second time when it is destroyed, possibly in the
  // middle of another script's life.
  EscapeScript(const EscapeScript&) = delete;
  EscapeScript& operator=(const EscapeScript&) = delete;
  int calls() const { return calls_; }

 private:
  static bool Probe() {
    // The current call is counted before the test, which makes heldFrom 1-based: with 3, calls 1
    // and 2 answer false and call 3 and later ones answer true. Without the check for > 0, a
    // heldFrom of 0 would answer true from the first call on.
    ++calls_;
    return heldFrom_ > 0 && calls_ >= heldFrom_;
  }
  static inline int calls_ = 0;
  static inline int heldFrom_ = 0;
  MyFunc::EscapeProbe previous_ = nullptr;
};

// The expected lists show how attr reaches the output: 1, 2, 4 and 8 come out as "z1", "z2", "z3"
// and "z4", and 0 writes no z line. The five numbers before it map in order to lg, ly, lc (pn for
// points), lt and lw.
TJwwEntAttr Att(int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid,
                int32_t attr = 0) {
  return TJwwEntAttr{0, lgrp, lay, col, ltp, wid, attr};
}

// Adds a record the way the reader does: order entry first, then the record.
template <class T>
T& Add(TJGdata& g, int32_t kind, std::vector<T>& list, int32_t& count, const T& rec) {
  // Must run before GrowAppend: at this moment count is still the index the new record will get.
  // For the second line of a model the order entry thus gets index 1.
  g.SetEntNo(kind, count);
  T& e = GrowAppend(list, count);
  e = rec;
  // The reference points into the vector, so a later append to the same list may leave it
  // dangling.
  return e;
}

// crv is the curve group number; 0 stands for a line outside any group, and a negative number is
// treated the same way by the polyline walk.
TJwwEntLine Seg(const TJwwEntAttr& at, int32_t crv, double x1, double y1, double x2, double y2) {
  TJwwEntLine l;
  l.att = at;
  l.CrvNo = crv;
  l.x1 = x1;
  l.y1 = y1;
  l.x2 = x2;
  l.y2 = y2;
  return l;
}

TJwwEntText Txt(const TJwwEntAttr& at, int32_t no, int32_t cc, int32_t cn, double mw, double mh,
                double md, double x1, double y1, double x2, double y2, const std::u16string& fo,
                const std::u16string& st) {
  TJwwEntText t;
  t.att = at;
  t.no = no;
  t.cc = cc;
  t.cn = cn;
  t.mw = mw;
  t.mh = mh;
  t.md = md;
  t.x1 = x1;
  t.y1 = y1;
  t.x2 = x2;
  t.y2 = y2;
  t.fo = fo;
  t.st = st;
  return t;
}

// One record of every kind (two lines and two texts), each with attributes of
// its own, so that every written value shows where it came from.
void BuildSample(TJGdata& g) {
  g.WidF = true;
  // Differs from the font of every text and dimension below, so output that took the current font
  // instead of the record's own fo would not match the expected lists.
  g.CurFont = u"<Cur>";
  Add(g, kEntLine, g.EntLine, g.EntLineN, Seg(Att(2, 3, 4, 5, 6, 4), 0, 1, 2, 3, 4));
  // Start and end coincide, which makes this the degenerate line at index 1: its attributes are
  // expected in the output, but no coordinate line.
  Add(g, kEntLine, g.EntLine, g.EntLineN, Seg(Att(2, 3, 4, 5, 6, 4), 0, 1, 2, 1, 2));
  Add(g, kEntCirc, g.EntCirc, g.EntCircN, TJwwEntCircle{Att(1, 1, 7, 2, 0), 5, 6, 7});
  // Here 0.5 follows the two angles, while in the arc solids further down it comes directly after
  // the radius. The differing values make a mix-up of the two field orders visible in the output.
  Add(g, kEntArc, g.EntArc, g.EntArcN, TJwwEntArc{Att(0, 0, 3, 1, 0), 1, 2, 3, 10, 20, 0.5, 30});
  Add(g, kEntPnt, g.EntPnt, g.EntPntN, TJwwEntPnt{Att(0, 0, 6, 9, 1), 8, 9});
  Add(g, kEntMark, g.EntMark, g.EntMarkN, TJwwEntMark{Att(0, 0, 8, 9, 0, 2), 1, 2, 2, 45, 3});
  Add(g, kEntText, g.EntText, g.EntTextN,
      Txt(Att(0, 0, 2, 9, 9, 1), 1, 4, 3, 3, 3, 0, 10, 20, 1, 0, u"<Font A>", u"ABC"));
  Add(g, kEntText, g.EntText, g.EntTextN,
      Txt(Att(0, 0, 7, 9, 9), 0, 0, 0, 2.5, 3.5, 0.5, 0, 0, 0, 1, u"<ＭＳ 明朝>", u" free "));
  TJwwEntDim d;
  // The three 99s are decoys. A dimension's pen comes from d.lin and its text settings from d.txt,
  // so a 99 in the output would mean the dimension's own colour, line type or width had been used.
  // Layer 1/5 and flag 8 are the values that do count.
  d.att = Att(1, 5, 99, 99, 99, 8);
  d.lin = Seg(Att(1, 5, 3, 2, 4), 0, 0, 0, 100, 0);
  d.txt = Txt(Att(1, 5, 5, 0, 0), 2, 1, 2, 3, 3, 0, 50, 1.5, 10, 0, u"<F>", u"100");
  Add(g, kEntDim, g.EntDim, g.EntDimN, d);
  Add(g, kEntSld2, g.EntSld2, g.EntSld2N, TJwwEntSld2{Att(0, 0, 10, 1, 3), 255, 0, 0, 1, 1});
  // 999 must not show up in the output, because this solid has colour 4 and the colour value is
  // written only together with colour 10.
  Add(g, kEntSld3, g.EntSld3, g.EntSld3N, TJwwEntSld3{Att(0, 0, 4, 1, 0), 999, 0, 0, 1, 0, 0, 1});
  Add(g, kEntSld4, g.EntSld4, g.EntSld4N,
      TJwwEntSld4{Att(0, 0, 10, 1, 0), 65280, 0, 0, 2, 0, 2, 2, 0, 2});
  Add(g, kEntSldC, g.EntSldC, g.EntSldCN,
      TJwwEntSldC{Att(0, 0, 2, 1, 0), 0, 1, 2, 3, 0.5, 10, 20, 30, 5});
  // The E list holds the same record type as the C list and is re-emitted by S_EntSolidD, not by a
  // method named after E. The O and G lists likewise share TJwwEntSldD.
  Add(g, kEntSldE, g.EntSldE, g.EntSldEN,
      TJwwEntSldC{Att(0, 0, 10, 1, 2), 16711680, 1, 2, 3, 0.5, 10, 20, 30, 100});
  Add(g, kEntSldO, g.EntSldO, g.EntSldON,
      TJwwEntSldD{Att(0, 0, 5, 1, 0), 0, 1, 2, 3, 0.5, 10, 20, 30, 1.5});
  Add(g, kEntSldG, g.EntSldG, g.EntSldGN,
      TJwwEntSldD{Att(0, 0, 10, 1, 0), 128, 1, 2, 3, 0.5, 10, 20, 30, 2});
  Add(g, kEntBlk, g.EntBlk, g.EntBlkN, TJwwEntBlk{Att(0, 0, 1, 1, 0), 3, 3, u"B"});
}

// The expected font line: the prefix cn"$ followed by the record's fo. In the lists it stands
// after the cc line and before the z line.
const std::string kFontA = "cn\"$<Font A>";
const std::string kFontF = "cn\"$<F>";

// want is the whole queue after a single call, so an extra line fails a case just as a missing one
// does.
struct MemberCase {
  const char* name;
  std::function<void(TJGdata&)> call;
  Lines want;
};

// The cases fix what "keep" means for each argument. Layer group and layer are replaced only by 0
// to 15, so both -1 and 16 keep the entity's own; 15 appears as "lgF". Colour, line type and width
// are kept only by -1, so -2 goes out as "lc-2" and 0 as "lt0".
TEST(ReemitTest, MembersApplyOverridesOrKeepTheEntitysOwn) {
  // A text colour override turns a numbered text into a free-size one, because a bare kind number
  // has no place for a colour. The text with cn 3, mw 3, mh 3 and md 0 is "cn3" when kept, but
  // with colour 3 it becomes "cn0 3 3 0 3", its own size followed by the new colour.
  const MemberCase cases[] = {
      {"line keeps its own attributes",
       [](TJGdata& g) { g.S_EntLine(0, 16, -1, -1, -1, -1); },
       {"lg2", "ly3", "lc4", "lt5", "lw6", "z3", "1 2 3 4"}},
      {"line with every override",
       [](TJGdata& g) { g.S_EntLine(0, 1, 2, 5, 6, 7); },
       {"lg1", "ly2", "lc5", "lt6", "lw7", "z3", "1 2 3 4"}},
      {"layer overrides at the ends of their range",
       [](TJGdata& g) { g.S_EntLine(0, 15, 0, -1, -1, -1); },
       {"lgF", "ly0", "lc4", "lt5", "lw6", "z3", "1 2 3 4"}},
      {"layer overrides outside their range keep the own values",
       [](TJGdata& g) { g.S_EntLine(0, -1, 16, -1, -1, -1); },
       {"lg2", "ly3", "lc4", "lt5", "lw6", "z3", "1 2 3 4"}},
      {"only -1 keeps colour, line type and width",
       [](TJGdata& g) { g.S_EntLine(0, 16, 16, -2, 0, 0); },
       {"lg2", "ly3", "lc-2", "lt0", "lw0", "z3", "1 2 3 4"}},
      {"degenerate line writes its attributes only",
       [](TJGdata& g) { g.S_EntLine(1, 16, 16, -1, -1, -1); },
       {"lg2", "ly3", "lc4", "lt5", "lw6", "z3"}},
      {"index past the list writes nothing",
       [](TJGdata& g) { g.S_EntLine(2, 16, 16, -1, -1, -1); },
       {}},
      {"negative index writes nothing",
       [](TJGdata& g) { g.S_EntCircle(-1, 16, 16, -1, -1, -1); },
       {}},
      {"circle",
       [](TJGdata& g) { g.S_EntCircle(0, 16, 16, -1, -1, -1); },
       {"lg1", "ly1", "lc7", "lt2", "lw0", "ci 5 6 7"}},
      {"arc in its own field order",
       [](TJGdata& g) { g.S_EntArc(0, 16, 16, -1, -1, -1); },
       {"lg0", "ly0", "lc3", "lt1", "lw0", "ci 1 2 3 10 20 0.5 30"}},
      {"point keeps its point colour",
       [](TJGdata& g) { g.S_EntTen(0, 16, 16, -1, -1); },
       {"lg0", "ly0", "pn6", "lw1", "pt 8 9"}},
      {"point colour override",
       [](TJGdata& g) { g.S_EntTen(0, 16, 16, 5, 9); },
       {"lg0", "ly0", "pn5", "lw9", "pt 8 9"}},
      {"marker",
       [](TJGdata& g) { g.S_EntMark(0, 16, 16, -1, -1); },
       {"lg0", "ly0", "pn8", "lw0", "z2", "pt 1 2 2 45 3"}},
      {"text keeps its own kind",
       [](TJGdata& g) { g.S_EntText(0, 16, 16, -1, -1); },
       {"lg0", "ly0", "cn3", "cc4", kFontA, "z1", "cv 10 20 1 0 \"ABC"}},
      {"text colour override makes a free-size text of its own size",
       [](TJGdata& g) { g.S_EntText(0, 16, 16, 3, -1); },
       {"lg0", "ly0", "cn0 3 3 0 3", "cc4", kFontA, "z1", "cv 10 20 1 0 \"ABC"}},
      {"text base point override",
       [](TJGdata& g) { g.S_EntText(0, 16, 16, -1, 7); },
       {"lg0", "ly0", "cn3", "cc7", kFontA, "z1", "cv 10 20 1 0 \"ABC"}},
      {"free-size text keeps its size and colour",
       [](TJGdata& g) { g.S_EntText(1, 16, 16, -1, -1); },
       {"lg0", "ly0", "cn0 2.5 3.5 0.5 7", "cc0", U8(u"cn\"$<ＭＳ 明朝>"), "ch 0 0 0 1 \" free "}},
      {"dimension: pen from its line, flags from itself",
       [](TJGdata& g) { g.S_EntDim(0, 16, 16, -1, -1, -1, -1, -1); },
       {"lg1", "ly5", "lc3", "lt2", "lw4", "cn2", "cc1", kFontF, "z4", "msg", "0 0 100 0",
        "cs 50 1.5 10 0 \"100"}},
      {"dimension with overrides",
       [](TJGdata& g) { g.S_EntDim(0, 16, 16, 6, 7, 8, 9, 3); },
       {"lg1", "ly5", "lc6", "lt7", "lw8", "cn0 3 3 0 9", "cc3", kFontF, "z4", "msg", "0 0 100 0",
        "cs 50 1.5 10 0 \"100"}},
      {"solid of colour 10 keeps its colour value",
       [](TJGdata& g) { g.S_EntSolid2(0, 16, 16, -1, -1, -1); },
       {"lg0", "ly0", "lc10 255", "lw3", "sl 0 0 1 1"}},
      {"solid with a plain colour override",
       [](TJGdata& g) { g.S_EntSolid2(0, 16, 16, 5, 123, -1); },
       {"lg0", "ly0", "lc5", "lw3", "sl 0 0 1 1"}},
      {"solid with colour override 10 takes the given value",
       [](TJGdata& g) { g.S_EntSolid2(0, 16, 16, 10, 123, 4); },
       {"lg0", "ly0", "lc10 123", "lw4", "sl 0 0 1 1"}},
      {"solid of a plain colour ignores the colour value",
       [](TJGdata& g) { g.S_EntSolid3(0, 16, 16, -1, 777); },
       {"lg0", "ly0", "lc4", "sl 0 0 1 0 0 1"}},
      {"four-point solid",
       [](TJGdata& g) { g.S_EntSolid4(0, 16, 16, -1, -1); },
       {"lg0", "ly0", "lc10 65280", "sl 0 0 2 0 2 2 0 2"}},
      {"solid arc C in its own field order",
       [](TJGdata& g) { g.S_EntSolidC(0, 16, 16, -1, -1); },
       {"lg0", "ly0", "lc2", "sc 1 2 3 0.5 10 20 30 5"}},
      {"solid arc D from the E list, with width",
       [](TJGdata& g) { g.S_EntSolidD(0, 16, 16, -1, -1, -1); },
       {"lg0", "ly0", "lc10 16711680", "lw2", "se 1 2 3 0.5 10 20 30 100"}},
      {"solid ring O",
       [](TJGdata& g) { g.S_EntSolidO(0, 16, 16, -1, -1); },
       {"lg0", "ly0", "lc5", "so 1 2 3 0.5 10 20 30 1.5"}},
      {"solid ring G",
       [](TJGdata& g) { g.S_EntSolidG(0, 16, 16, -1, -1); },
       {"lg0", "ly0", "lc10 128", "sg 1 2 3 0.5 10 20 30 2"}},
  };
  TJGdata g;
  BuildSample(g);
  for (const MemberCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both calls are needed between cases. StopJwwGaibu empties the queue but keeps the record of
    // attributes already sent, and S_Init clears that record. Without S_Init a second case on
    // layer group 0 would miss its "lg0" line.
    g.StopJwwGaibu();
    g.S_Init();
    c.call(g);
    EXPECT_EQ(Queue(g), c.want);
  }
}

// The arguments of S_EntAll and S_EntAllp in order: a1 layer group, a2 layer, a3 colour, a4 line
// type, a5 width, a6 text colour, a7 text base point, a8 solid colour value. For a dimension, a3
// to a5 go to its line and a6 and a7 to its text.
struct Overrides {
  int32_t a1, a2, a3, a4, a5, a6, a7, a8;
};

struct DispatchCase {
  const char* name;
  // Goes straight into the order list, so it may also be a number that is no entity kind, as the
  // cases with 16 and 0 use it.
  int32_t yn;
  Overrides o;
  Lines want;  // without the closing "lg0", "ly0"
};

// Which of the eight whole-model overrides reaches which kind.
TEST(ReemitTest, WholeModelPassesEachKindItsOverrides) {
  // Eight different numbers, so each number in the output tells which argument arrived there: "cn0
  // 3 3 0 6" shows a6 as the text colour, and "lw5" shows a5.
  const Overrides plain{1, 2, 3, 4, 5, 6, 7, 8};
  // Differs from plain in a3 alone. Colour 10 is what lets a8 through: with it a solid writes
  // "lc10 8", while with plain it writes "lc3" and a8 leaves no trace.
  const Overrides solid{1, 2, 10, 4, 5, 6, 7, 8};
  const DispatchCase cases[] = {
      {"line", kEntLine, plain, {"lg1", "ly2", "lc3", "lt4", "lw5", "z3", "1 2 3 4"}},
      {"circle", kEntCirc, plain, {"lg1", "ly2", "lc3", "lt4", "lw5", "ci 5 6 7"}},
      {"arc", kEntArc, plain, {"lg1", "ly2", "lc3", "lt4", "lw5", "ci 1 2 3 10 20 0.5 30"}},
      {"point", kEntPnt, plain, {"lg1", "ly2", "pn3", "lw5", "pt 8 9"}},
      {"marker", kEntMark, plain, {"lg1", "ly2", "pn3", "lw5", "z2", "pt 1 2 2 45 3"}},
      {"text",
       kEntText,
       plain,
       {"lg1", "ly2", "cn0 3 3 0 6", "cc7", kFontA, "z1", "cv 10 20 1 0 \"ABC"}},
      {"dimension",
       kEntDim,
       plain,
       {"lg1", "ly2", "lc3", "lt4", "lw5", "cn0 3 3 0 6", "cc7", kFontF, "z4", "msg", "0 0 100 0",
        "cs 50 1.5 10 0 \"100"}},
      {"solid 2, plain colour", kEntSld2, plain, {"lg1", "ly2", "lc3", "lw5", "sl 0 0 1 1"}},
      {"solid 2, colour 10", kEntSld2, solid, {"lg1", "ly2", "lc10 8", "lw5", "sl 0 0 1 1"}},
      {"solid 3", kEntSld3, solid, {"lg1", "ly2", "lc10 8", "sl 0 0 1 0 0 1"}},
      {"solid 4", kEntSld4, solid, {"lg1", "ly2", "lc10 8", "sl 0 0 2 0 2 2 0 2"}},
      {"solid C", kEntSldC, solid, {"lg1", "ly2", "lc10 8", "sc 1 2 3 0.5 10 20 30 5"}},
      {"solid E", kEntSldE, solid, {"lg1", "ly2", "lc10 8", "lw5", "se 1 2 3 0.5 10 20 30 100"}},
      {"solid O", kEntSldO, solid, {"lg1", "ly2", "lc10 8", "so 1 2 3 0.5 10 20 30 1.5"}},
      {"solid G", kEntSldG, solid, {"lg1", "ly2", "lc10 8", "sg 1 2 3 0.5 10 20 30 2"}},
      {"block reference is skipped", kEntBlk, plain, {}},
      {"unknown kind is skipped", 16, plain, {}},
      {"kind 0 is skipped", 0, plain, {}},
  };
  // None of the sample's records belongs to a curve group, so the polyline walk has nothing to
  // bracket and both walks must give the same list.
  for (const bool polyline : {false, true}) {
    for (const DispatchCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (polyline ? " (S_EntAllp)" : " (S_EntAll)"));
      EscapeScript never(0);
      TJGdata g;
      BuildSample(g);
      // Replaces the order list by a single entry for record 0 of the wanted kind. The records
      // themselves stay in their lists, which shows that a walk follows EntNo and not the entity
      // lists. EntN has to be cleared together with the vector, since it is the count the walks go
      // by.
      g.EntN = 0;
      g.EntNo.clear();
      g.SetEntNo(c.yn, 0);
      g.S_Init();
      const Overrides& o = c.o;
      if (polyline) {
        g.S_EntAllp(o.a1, o.a2, o.a3, o.a4, o.a5, o.a6, o.a7, o.a8);
      } else {
        g.S_EntAll(o.a1, o.a2, o.a3, o.a4, o.a5, o.a6, o.a7, o.a8);
      }
      Lines want = c.want;
      // Each walk ends by going back to the current layer, here 0 and 0. The skipped kinds get
      // these two lines as well, because after S_Init no layer counts as sent yet.
      want.push_back("lg0");
      want.push_back("ly0");
      EXPECT_EQ(Queue(g), want);
    }
  }
}

// Layer numbers are written as one hexadecimal digit, so 10 and 11 must come out as "lgA" and
// "lyB". With Zusun set, "bz" stands ahead of everything else.
TEST(ReemitTest, EmptyModelWritesOnlyTheDrawingFlagAndTheCurrentLayer) {
  EscapeScript never(0);
  for (const bool zusun : {false, true}) {
    SCOPED_TRACE(zusun ? "with bz" : "without bz");
    TJGdata g;
    g.Zusun = zusun;
    g.CurLGrp = 10;
    g.CurLay = 11;
    g.S_Init();
    g.S_EntAll(16, 16, -1, -1, -1, -1, -1, -1);
    Lines want = zusun ? Lines{"bz", "lgA", "lyB"} : Lines{"lgA", "lyB"};
    EXPECT_EQ(Queue(g), want);
    // Without this pair the second walk would find the layers already recorded as sent and would
    // leave both lines out.
    g.StopJwwGaibu();
    g.S_Init();
    g.S_EntAllp(16, 16, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(Queue(g), want);
  }
}

// The write state is what suppresses repeated attributes. "lg3" is queued once, thrown away by the
// stop, and not queued again by the second S_LGrp(3), so a caller that wants the attributes
// repeated has to call S_Init. Settle relies on this behaviour.
TEST(ReemitTest, StopDiscardsTheQueueButNotTheWriteState) {
  TJGdata g;
  g.S_Init();
  g.S_LGrp(3);
  g.S_Comment(u"x");
  g.StopJwwGaibu();
  EXPECT_EQ(g.t_MemN, 0);
  EXPECT_TRUE(g.t_Mem.empty());
  g.S_LGrp(3);  // still recorded as sent
  EXPECT_EQ(g.t_MemN, 0);
  // A comment is not an attribute with a remembered value, so it is queued each time it is sent.
  g.S_Comment(u"y");
  EXPECT_EQ(Queue(g), Lines{"h#y"});
}

// ---- Curve groups ----

struct Item {
  int32_t yn;   // kEntLine or kEntCirc
  int32_t crv;  // curve group of a line
  // Used for lines only; BuildItems gives circles colour 1 whatever stands here.
  int32_t col = 1;
};

// Lines run from (0, k) to (1, k) and circles sit at (k, k), k being the
// position in the order list, so each output line names its position.
void BuildItems(TJGdata& g, const std::vector<Item>& items) {
  for (size_t k = 0; k < items.size(); ++k) {
    // The position in the order list, not the index within the kind. For {line, circle, line} the
    // second line has index 1 in EntLine but runs from (0, 2) to (1, 2), and so appears as "0 2 1
    // 2".
    const double p = static_cast<double>(k);
    if (items[k].yn == kEntLine) {
      Add(g, kEntLine, g.EntLine, g.EntLineN,
          Seg(Att(0, 0, items[k].col, 1, 0), items[k].crv, 0, p, 1, p));
    } else {
      Add(g, kEntCirc, g.EntCirc, g.EntCircN, TJwwEntCircle{Att(0, 0, 1, 1, 0), p, p, 1});
    }
  }
}

// Sends the attributes every item starts with and drops the lines, so that
// only changes show in the expectations.
void Settle(TJGdata& g) {
  // The order matters: S_Init clears the write state, the four sends record layer 0/0, colour 1
  // and line type 1 as sent, and only then does the stop drop the queued lines. Calling S_Init
  // last would bring the attribute lines back into the results. The closing layer lines are also
  // missing from the expectations, as layer 0/0 is already current.
  g.S_Init();
  g.S_LGrp(0);
  g.S_Lay(0);
  g.S_Col(1, 0);
  g.S_Ltp(1, 0);
  g.StopJwwGaibu();
}

struct GroupCase {
  const char* name;
  // The position in this list is also the position in the order list and the y value in want.
  std::vector<Item> items;
  Lines want;
};

// The walk makes two passes: first everything outside a group in list order, then groups 1 to the
// highest number, each between "pl" and "#". In the first case positions 3 and 7 form group 2, so
// they come after position 6 as "pl", "0 3 1 3", "0 7 1 7", "#", and the unused number 1 leaves no
// empty bracket.
TEST(ReemitTest, PolylineWalkWritesEachCurveGroupAsOneBracket) {
  const Item L0{kEntLine, 0};
  const Item C{kEntCirc, 0};
  const GroupCase cases[] = {
      {"group lines after the first pass",
       {L0, L0, L0, {kEntLine, 2}, L0, C, L0, {kEntLine, 2}},
       {"0 0 1 0", "0 1 1 1", "0 2 1 2", "0 4 1 4", "ci 5 5 1", "0 6 1 6", "pl", "0 3 1 3",
        "0 7 1 7", "#"}},
      {"a single segment is still bracketed",
       {{kEntLine, 1}, C},
       {"ci 1 1 1", "pl", "0 0 1 0", "#"}},
      {"groups in number order, not list order",
       {{kEntLine, 2}, {kEntLine, 1}},
       {"pl", "0 1 1 1", "#", "pl", "0 0 1 0", "#"}},
      {"interleaved groups are pulled apart",
       {{kEntLine, 1}, {kEntLine, 2}, {kEntLine, 1}},
       {"pl", "0 0 1 0", "0 2 1 2", "#", "pl", "0 1 1 1", "#"}},
      {"missing group numbers write nothing",
       {{kEntLine, 3}, {kEntLine, 1}},
       {"pl", "0 1 1 1", "#", "pl", "0 0 1 0", "#"}},
      {"negative group number counts as no group",
       {{kEntLine, -1}, {kEntLine, 1}},
       {"0 0 1 0", "pl", "0 1 1 1", "#"}},
      {"attribute change stands inside the bracket",
       {{kEntLine, 1}, {kEntLine, 1, 3}},
       {"pl", "0 0 1 0", "lc3", "0 1 1 1", "#"}},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes the real Escape key out of the test, so a key held on the machine cannot end the walk
    // early.
    EscapeScript never(0);
    TJGdata g;
    BuildItems(g, c.items);
    Settle(g);
    g.S_EntAllp(16, 16, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(Queue(g), c.want);
  }
}

// S_EntAll writes lines through the form without brackets, so the group number is lost in its
// output. Callers that need the groups to survive have to use S_EntAllp.
TEST(ReemitTest, WalkWithoutGroupingWritesGroupLinesPlainInListOrder) {
  EscapeScript never(0);
  TJGdata g;
  BuildItems(g, {{kEntLine, 2}, {kEntCirc, 0}, {kEntLine, 2}});
  Settle(g);
  g.S_EntAll(16, 16, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(Queue(g), (Lines{"0 0 1 0", "ci 1 1 1", "0 2 1 2"}));
}

struct BracketCase {
  const char* name;
  std::vector<Item> items;
  // i is the index in EntLine, j a position in the order list, and cnIn the group whose bracket is
  // open before the call, 0 for none. The entry after j, not j itself, decides whether the bracket
  // is closed.
  int32_t i, j, cnIn;
  Lines want;
  // The open group after the call: the line's group while the bracket stays open, and 0 once "#"
  // has been written or when the line is outside any group.
  int32_t cnOut;
};

// With two lines of group 1, j = 0 looks at entry 1, finds the same group and leaves the bracket
// open. With j = 1 the next entry would be 2, past the end, so "#" follows. Positions as far off
// as 1000 or -5 must close the bracket as well instead of reading outside the list.
TEST(ReemitTest, PolylineFormOpensAndClosesByTheNextOrderEntry) {
  const BracketCase cases[] = {
      {"opens and stays open for the next segment",
       {{kEntLine, 1}, {kEntLine, 1}},
       0,
       0,
       0,
       {"pl", "0 0 1 0"},
       1},
      {"no second opening inside an open group",
       {{kEntLine, 1}, {kEntLine, 1}},
       0,
       0,
       1,
       {"0 0 1 0"},
       1},
      {"closes before another group",
       {{kEntLine, 1}, {kEntLine, 2}},
       0,
       0,
       0,
       {"pl", "0 0 1 0", "#"},
       0},
      {"closes before another kind",
       {{kEntLine, 1}, {kEntCirc, 0}},
       0,
       0,
       0,
       {"pl", "0 0 1 0", "#"},
       0},
      {"closes at the end of the list",
       {{kEntLine, 1}, {kEntLine, 1}},
       1,
       1,
       1,
       {"0 1 1 1", "#"},
       0},
      {"j far past the list closes",
       {{kEntLine, 1}, {kEntLine, 1}},
       0,
       1000,
       0,
       {"pl", "0 0 1 0", "#"},
       0},
      {"negative j closes", {{kEntLine, 1}, {kEntLine, 1}}, 0, -5, 0, {"pl", "0 0 1 0", "#"}, 0},
      {"ungrouped line writes no brackets",
       {{kEntLine, 0}, {kEntLine, 0}},
       0,
       0,
       0,
       {"0 0 1 0"},
       0},
      {"another group opens a bracket of its own",
       {{kEntLine, 2}, {kEntLine, 2}},
       0,
       0,
       1,
       {"pl", "0 0 1 0"},
       2},
  };
  for (const BracketCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    BuildItems(g, c.items);
    Settle(g);
    // A local copy, because S_EntLine writes the new bracket state back through this argument.
    int32_t cn = c.cnIn;
    g.S_EntLine(c.i, c.j, cn, 16, 16, -1, -1, -1);
    EXPECT_EQ(Queue(g), c.want);
    EXPECT_EQ(cn, c.cnOut);
  }
}

// ---- Escape ----

struct AbortCase {
  const char* name;
  int entities;
  int heldFrom;  // probe call from which Escape is held; 0 never
  // Number of times the walk asks for Escape, the call that aborts it included.
  int wantCalls;
  bool aborted;
};

// Samples fall at order positions 0, 100, 200 and so on, so n entities give one sample per started
// hundred: 100 entities give 1, 150 give 2 and 250 give 3. The third sample needs at least 201
// entities. Holding the key from call 2 on has no effect with 100 entities, since that call never
// comes.
TEST(ReemitTest, EscapeIsSampledEveryHundredEntitiesAndDiscardsTheQueue) {
  const AbortCase cases[] = {
      {"held at the start", 150, 1, 1, true},
      {"held at the 100th entity", 150, 2, 2, true},
      {"held at the 200th entity", 201, 3, 3, true},
      {"never held, 250 entities", 250, 0, 3, false},
      {"never held, 100 entities", 100, 0, 1, false},
      {"held after the last sample", 100, 2, 1, false},
  };
  for (const bool polyline : {false, true}) {
    for (const AbortCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (polyline ? " (S_EntAllp)" : " (S_EntAll)"));
      EscapeScript escape(c.heldFrom);
      TJGdata g;
      g.CurLGrp = 1;
      g.CurLay = 2;
      for (int k = 0; k < c.entities; ++k) {
        // Group 0 keeps the second pass of S_EntAllp empty. With curve groups that walk would
        // sample once more for each group number, and wantCalls would no longer fit both walks.
        Add(g, kEntLine, g.EntLine, g.EntLineN, Seg(Att(3, 4, 1, 1, 0), 0, 0, k, 1, k));
      }
      g.S_Init();
      g.S_Comment(u"queued before");
      if (polyline) {
        g.S_EntAllp(16, 16, -1, -1, -1, -1, -1, -1);
      } else {
        g.S_EntAll(16, 16, -1, -1, -1, -1, -1, -1);
      }
      // Also proves that an aborted walk stops at once: the key stays held, and still no further
      // sample is taken.
      EXPECT_EQ(escape.calls(), c.wantCalls);
      const Lines q = Queue(g);
      if (c.aborted) {
        // Everything goes, also what was queued before; then back to the current layer.
        EXPECT_EQ(q, (Lines{"lg1", "ly2"}));
      } else {
        // The 7 extra lines are the comment, the first entity's "lg3", "ly4", "lc1" and "lt1", and
        // the closing "lg1" and "ly2". The later entities share these attributes and add one line
        // each. This is an ASSERT because the indexing from the end below needs the entries to
        // exist.
        ASSERT_EQ(q.size(), static_cast<size_t>(c.entities) + 7);
        EXPECT_EQ(q.front(), "h#queued before");
        // Third from the end, just ahead of the two layer lines: the last entity, so the walk did
        // not stop short.
        EXPECT_EQ(q[q.size() - 3],
                  "0 " + std::to_string(c.entities - 1) + " 1 " + std::to_string(c.entities - 1));
        EXPECT_EQ(q[q.size() - 2], "lg1");
        EXPECT_EQ(q.back(), "ly2");
      }
    }
  }
}

// Numbers without lines cost a sample too, so the count depends on the highest group number and
// not on how many groups exist. Call 1 is position 0 of the first pass, and calls 2, 3 and 4
// belong to groups 1, 2 and 3.
TEST(ReemitTest, PolylineWalkSamplesEscapeOncePerCurveGroupNumber) {
  // Groups 1 and 3 exist, 2 does not: one sample in the first pass, three in the second.
  const struct {
    const char* name;
    int heldFrom;
    bool aborted;
  } cases[] = {
      {"never held", 0, false},
      {"held at group 2, which has no lines", 3, true},
      {"held at group 3", 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EscapeScript escape(c.heldFrom);
    TJGdata g;
    BuildItems(g, {{kEntLine, 1}, {kEntCirc, 0}, {kEntLine, 3}});
    Settle(g);
    g.S_EntAllp(16, 16, -1, -1, -1, -1, -1, -1);
    // An aborted walk makes no call after the one that reported the key, so its count equals
    // heldFrom. A full walk makes 1 + 3 = 4.
    EXPECT_EQ(escape.calls(), c.aborted ? c.heldFrom : 4);
    if (c.aborted) {
      EXPECT_EQ(Queue(g), Lines{});  // the layer was never changed, so nothing closes
    } else {
      EXPECT_EQ(Queue(g), (Lines{"ci 1 1 1", "pl", "0 0 1 0", "#", "pl", "0 2 1 2", "#"}));
    }
  }
}

// ---- The polyline walk against the procedure as plainly described ----

// Other kinds, exactly as the whole-model walk passes its overrides.
void PlainOther(TJGdata& g, const TJwwEntNo& en, const Overrides& o) {
  // Lines are left out here because the caller has to choose their bracket handling. Blocks and
  // unknown kinds end in default and write nothing.
  switch (en.yn) {
    case kEntCirc: g.S_EntCircle(en.no, o.a1, o.a2, o.a3, o.a4, o.a5); break;
    case kEntArc: g.S_EntArc(en.no, o.a1, o.a2, o.a3, o.a4, o.a5); break;
    case kEntText: g.S_EntText(en.no, o.a1, o.a2, o.a6, o.a7); break;
    case kEntPnt: g.S_EntTen(en.no, o.a1, o.a2, o.a3, o.a5); break;
    case kEntMark: g.S_EntMark(en.no, o.a1, o.a2, o.a3, o.a5); break;
    case kEntDim: g.S_EntDim(en.no, o.a1, o.a2, o.a3, o.a4, o.a5, o.a6, o.a7); break;
    // Solids of kinds 2 and E also take a width, and it comes after the colour value: a8 first,
    // then a5. The other solid methods have no width argument.
    case kEntSld2: g.S_EntSolid2(en.no, o.a1, o.a2, o.a3, o.a8, o.a5); break;
    case kEntSld3: g.S_EntSolid3(en.no, o.a1, o.a2, o.a3, o.a8); break;
    case kEntSld4: g.S_EntSolid4(en.no, o.a1, o.a2, o.a3, o.a8); break;
    case kEntSldC: g.S_EntSolidC(en.no, o.a1, o.a2, o.a3, o.a8); break;
    case kEntSldE: g.S_EntSolidD(en.no, o.a1, o.a2, o.a3, o.a8, o.a5); break;
    case kEntSldO: g.S_EntSolidO(en.no, o.a1, o.a2, o.a3, o.a8); break;
    case kEntSldG: g.S_EntSolidG(en.no, o.a1, o.a2, o.a3, o.a8); break;
    default: break;
  }
}

bool IsLineOfGroup(const TJGdata& g, int32_t k, int32_t c) {
  const TJwwEntNo& en = g.EntNo[static_cast<size_t>(k)];
  // The kind has to be tested first: en.no is an index into the list of its own kind, and for a
  // circle it could lie past the end of EntLine.
  return en.yn == kEntLine && g.EntLine[static_cast<size_t>(en.no)].CrvNo == c;
}

// Scans the whole list per group and forward per segment.
void PlainEntAllp(TJGdata& g, const Overrides& o) {
  // The reference walk favours plainness over speed: for each group it scans the whole order list,
  // and for each segment it searches ahead again. It shares S_EntLine and the other members with
  // S_EntAllp, so a comparison of the two tests the order, the brackets and the sampling, not the
  // format of single lines.
  if (g.Zusun) g.SendMem(u"bz");
  int32_t cn = 0;
  int32_t maxGroup = 0;
  bool aborted = false;
  for (int32_t k = 0; k < g.EntN; ++k) {
    // k % 100 is tested first, so the probe is called, and counted, only at positions 0, 100, 200
    // and so on.
    if (k % 100 == 0 && MyFunc::EscapePressed()) {
      aborted = true;
      break;
    }
    const TJwwEntNo en = g.EntNo[static_cast<size_t>(k)];
    if (en.yn == kEntLine) {
      const int32_t crv = g.EntLine[static_cast<size_t>(en.no)].CrvNo;
      if (crv <= 0) {
        // j has no influence here, because a line outside any group neither opens nor closes a
        // bracket; k is passed simply as the line's own position.
        g.S_EntLine(en.no, k, cn, o.a1, o.a2, o.a3, o.a4, o.a5);
      } else {
        // Grouped lines are not written in this pass. Only the highest number is noted, as the
        // limit of the second pass.
        maxGroup = std::max(maxGroup, crv);
      }
    } else {
      PlainOther(g, en, o);
    }
  }
  if (!aborted && maxGroup > 0) {
    for (int32_t c = 1; c <= maxGroup; ++c) {
      // Sampled before looking for lines, so a number without any still costs one call.
      if (MyFunc::EscapePressed()) {
        aborted = true;
        break;
      }
      // Each group starts with no bracket open, so its first line writes "pl".
      cn = 0;
      for (int32_t k = 0; k < g.EntN; ++k) {
        if (!IsLineOfGroup(g, k, c)) continue;
        int32_t next = -1;
        for (int32_t k2 = k + 1; k2 < g.EntN; ++k2) {
          if (IsLineOfGroup(g, k2, c)) {
            next = k2;
            break;
          }
        }
        // S_EntLine looks at the entry after j, so next - 1 makes it see the next line of this
        // group even when other entities lie between. With group 1 at positions 0 and 2 of three
        // entries, the first line gets j = 1 and stays open, and the last gets j = 3 + 1 = 4,
        // which is past the end and closes the bracket.
        const int32_t j = next >= 0 ? next - 1 : g.EntN + 1;
        g.S_EntLine(g.EntNo[static_cast<size_t>(k)].no, j, cn, o.a1, o.a2, o.a3, o.a4, o.a5);
      }
    }
  }
  // Has to come before the two layer calls, or the way back to the current layer would be
  // discarded too. When nothing has changed the layer yet, those calls may add no line at all.
  if (aborted) g.StopJwwGaibu();
  g.S_LGrp(g.CurLGrp);
  g.S_Lay(g.CurLay);
}

struct RandomModel {
  uint32_t seed;
  int entities;
  // Lines draw a number from 0 to groups, so group-free lines occur as well.
  int groups;      // curve-group numbers 1..groups (times stride); 0 none
  // With groups 4 and stride 7 the possible numbers are 0, 7, 14, 21 and 28, which makes the
  // second pass run over many numbers that have no line.
  int stride = 1;  // > 1 leaves numbers without lines
};

void BuildRandom(TJGdata& g, const RandomModel& m) {
  // The seed alone decides the sequence, so two calls with the same model settings fill two
  // objects alike. The comparison of the two walks depends on that.
  std::mt19937 rng(m.seed);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  g.WidF = pick(0, 1) == 1;
  g.Zusun = pick(0, 3) == 0;
  g.CurLGrp = pick(0, 2);
  g.CurLay = pick(0, 2);
  for (int k = 0; k < m.entities; ++k) {
    // One colour in four is 10, so solids with a colour value occur beside plain ones. The small
    // ranges for layer, line type and width make neighbours often share attributes, which
    // exercises the suppression of repeated lines.
    const TJwwEntAttr at = Att(pick(0, 2), pick(0, 2), pick(0, 3) == 0 ? 10 : pick(1, 3),
                               pick(1, 2), pick(0, 1), pick(0, 3) == 0 ? 4 : 0);
    const double x = k;
    // For circles and several other kinds this becomes a zero radius, width or height, so the
    // walks also meet records that may write attributes but no shape.
    const double w = pick(0, 9) == 0 ? 0 : 1;  // now and then a degenerate one
    // Half of the draws are forced to be lines, so that curve groups get enough members to
    // interleave with the other kinds.
    const int kind = pick(0, 1) == 0 ? kEntLine : pick(1, 15);
    switch (kind) {
      case kEntLine:
        Add(g, kEntLine, g.EntLine, g.EntLineN,
            Seg(at, pick(0, m.groups) * m.stride, x, 0, x + w, 1));
        break;
      case kEntCirc: Add(g, kind, g.EntCirc, g.EntCircN, TJwwEntCircle{at, x, 0, w}); break;
      case kEntArc: Add(g, kind, g.EntArc, g.EntArcN, TJwwEntArc{at, x, 0, 1, 0, 90, w, 0}); break;
      case kEntText:
        Add(g, kind, g.EntText, g.EntTextN,
            Txt(at, pick(0, 9), pick(0, 8), pick(0, 3), 2, 2, 0, x, 0, 1, 0, u"<F>", u"t"));
        break;
      case kEntPnt: Add(g, kind, g.EntPnt, g.EntPntN, TJwwEntPnt{at, x, 0}); break;
      case kEntMark:
        Add(g, kind, g.EntMark, g.EntMarkN, TJwwEntMark{at, x, 0, 1, 0, pick(-8, 12)});
        break;
      case kEntDim: {
        TJwwEntDim d;
        d.att = at;
        d.lin = Seg(at, 0, x, 0, x + w, 0);
        d.txt = Txt(at, 2, 0, pick(0, 2), 2, 2, 0, x, 1, 1, 0, u"<F>", pick(0, 1) ? u"" : u"9");
        Add(g, kind, g.EntDim, g.EntDimN, d);
        break;
      }
      case kEntBlk: Add(g, kind, g.EntBlk, g.EntBlkN, TJwwEntBlk{at, x, 0, u"b"}); break;
      case kEntSld2:
        Add(g, kind, g.EntSld2, g.EntSld2N, TJwwEntSld2{at, pick(0, 255), x, 0, x + w, 1});
        break;
      case kEntSld3:
        Add(g, kind, g.EntSld3, g.EntSld3N, TJwwEntSld3{at, 7, x, 0, x + 1, 0, x, w});
        break;
      case kEntSld4:
        Add(g, kind, g.EntSld4, g.EntSld4N, TJwwEntSld4{at, 7, x, 0, x + 1, 0, x + 1, w, x, 1});
        break;
      case kEntSldC:
        Add(g, kind, g.EntSldC, g.EntSldCN,
            TJwwEntSldC{at, 7, x, 0, w, 1, 0, 0, 360, pick(0, 1) ? 5 : 3});
        break;
      case kEntSldE:
        Add(g, kind, g.EntSldE, g.EntSldEN, TJwwEntSldC{at, 7, x, 0, w, 1, 0, 0, 360, 100});
        break;
      case kEntSldO:
        Add(g, kind, g.EntSldO, g.EntSldON, TJwwEntSldD{at, 7, x, 0, 2, 1, 0, 0, 360, w});
        break;
      case kEntSldG:
        Add(g, kind, g.EntSldG, g.EntSldGN, TJwwEntSldD{at, 7, x, 0, 2, 1, 0, 0, 360, 3 * w});
        break;
      // Keeps the switch complete for the compiler; a number without a case would add nothing to
      // the model.
      default: break;
    }
  }
}

TEST(ReemitTest, PolylineWalkMatchesThePlainProcedure) {
  // heldFrom is chosen to hit the named pass. With 260 entities call 3 falls at position 200 of
  // the first pass. With 150 entities the first pass takes calls 1 and 2, so call 5 is group 3 of
  // the second pass.
  const struct {
    const char* name;
    RandomModel model;
    int heldFrom;
    Overrides o;
  } cases[] = {
      {"empty model", {1, 0, 0}, 0, {16, 16, -1, -1, -1, -1, -1, -1}},
      {"no curve groups", {2, 150, 0}, 0, {16, 16, -1, -1, -1, -1, -1, -1}},
      {"one group", {3, 60, 1}, 0, {16, 16, -1, -1, -1, -1, -1, -1}},
      {"many interleaved groups", {4, 400, 9}, 0, {16, 16, -1, -1, -1, -1, -1, -1}},
      {"sparse group numbers", {5, 200, 4, 7}, 0, {16, 16, -1, -1, -1, -1, -1, -1}},
      {"with overrides", {6, 250, 5}, 0, {1, 2, 10, 3, 4, 5, 6, 255}},
      {"Escape at the start", {7, 120, 3}, 1, {16, 16, -1, -1, -1, -1, -1, -1}},
      {"Escape in the first pass", {8, 260, 3}, 3, {16, 16, -1, -1, -1, -1, -1, -1}},
      {"Escape in the second pass", {9, 150, 6}, 5, {16, 16, -1, -1, -1, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Overrides& o = c.o;
    TJGdata fast;
    TJGdata plain;
    BuildRandom(fast, c.model);
    BuildRandom(plain, c.model);
    fast.S_Init();
    plain.S_Init();
    // Queued ahead of the walk, so an abort has something from before to discard in both models.
    fast.S_Comment(u"before");
    plain.S_Comment(u"before");
    int fastCalls = 0;
    {
      // This scope ends before the next script is made, because both use the same static counters.
      // The count has to be saved in fastCalls first, as the next constructor sets it back to 0.
      EscapeScript escape(c.heldFrom);
      fast.S_EntAllp(o.a1, o.a2, o.a3, o.a4, o.a5, o.a6, o.a7, o.a8);
      fastCalls = escape.calls();
    }
    EscapeScript escape(c.heldFrom);
    PlainEntAllp(plain, o);
    // Equal output alone would not show a difference in sampling, so the number of probe calls is
    // compared as well.
    EXPECT_EQ(fastCalls, escape.calls());
    const Lines q = Queue(fast);
    EXPECT_EQ(q, Queue(plain));
    // The case must really reach what its name says.
    if (c.heldFrom > 0) {
      // Guards against a case that passes without testing anything: if the walk made fewer calls
      // than heldFrom, Escape was never reported and the abort path did not run.
      EXPECT_GE(fastCalls, c.heldFrom);
    } else if (c.model.groups > 0) {
      // At least one bracket must be present, otherwise the random model produced no grouped line
      // and the case says nothing about groups.
      EXPECT_NE(std::find(q.begin(), q.end(), "pl"), q.end());
    }
  }
}

// ---- Round trip: read, re-emit with everything kept, read back ----

const char* const kHostFile[] = {
    "file=C:\\jww\\round trip.jww",
    "hk 0",
    "hs 1 50 100 1 1 1 1 1 1 1 1 1 1 1 1 1",
    "hcw 2 2.5 3 3.5 4 5 6 7 8 10",
    "hch 2 2.5 3 3.5 4 5 6 7 8 10",
    "hcd 0 0 0.5 0 0 0 0 0 0 1",
    "hcc 1 2 3 4 5 6 7 8 9 1",
    "bz",
    "lg0",
    "ly1",
    "lc3",
    "lt2",
    "lw1",
    "pn4",
    "cn2",
    "cc0",
    "0 0 100 0",
    "z3",
    "100 0 100 50.5",
    "lg2",
    "lyA",
    "lc5",
    "lt1",
    "lw2",
    "pl",
    "0 0 10 10",
    "10 10 20 0",
    "z2",
    "20 0 30 10",
    "#",
    "ci 50 50 10",
    "ci 50 50 20 0 90 1 0",
    "ci -50 50 20 30 300 0.5 15",
    "cn\"$<ＭＳ 明朝>",
    "cs 10 20 1 0 \"寸法 ABC",
    "cn0 2.5 3.5 0.5 6",
    "cc5",
    "ch 30 40 0 1 \" free  text ",
    "cn3",
    "c2 -1.25 0.125 0.7071 0.7071 \"a=\"b\"",
    "lc1",
    "pt 1 1",
    "pt 2 2 1.5 45 3",
    "pn7",
    "z3",
    "pt 3 3",
    "cn0 2.5 3.5 0.5 6",
    "msg",
    "0 -10 100 -10",
    "cs 50 -8 10 0 \"100",
    "lc10 255",
    "sl 0 0 10 10",
    "sl 0 0 10 0 0 10",
    "sl 0 0 10 0 10 10 0 10",
    "lc7",
    "sl 0 0 10 0 0 5",
    "lc10 65280",
    "sc 5 5 3 1 0 0 360 0",
    "se 5 5 3 1 0 0 360 100",
    "so 5 5 3 1 0 0 360 1",
    "sg 5 5 3 0.5 30 0 180 2",
    "BL 10 10 blockA",
    "lg0",
    "ly1",
    "lc1",
    "lt1",
    "lw1",
    "pl",
    "0 100 10 110",
    "10 110 20 100",
    "#",
    "5 5 6 6",
};

std::string HostFileBytes() {
  // The three bytes are the UTF-8 byte order mark. The fixture contains Japanese text as UTF-8,
  // and the round trip test asserts that MojiCode is set after reading.
  std::string s = "\xEF\xBB\xBF";
  for (const char* line : kHostFile) s += std::string(line) + "\r\n";
  return s;
}

// The attribute fields a kind's re-emission carries: layer group, layer and
// flags always; colour, line type and width only where the kind sends them.
struct Carried {
  // A field set to false is one the output does not carry, so the value read back comes from
  // whatever was current at that moment and must not be compared.
  bool col, ltp, wid;
};

void ExpectAtt(const TJwwEntAttr& got, const TJwwEntAttr& want, Carried c) {
  EXPECT_EQ(got.LGrp, want.LGrp);
  EXPECT_EQ(got.Lay, want.Lay);
  EXPECT_EQ(got.Attr, want.Attr);
  if (c.col) {
    EXPECT_EQ(got.Col, want.Col);
  }
  if (c.ltp) {
    EXPECT_EQ(got.Ltp, want.Ltp);
  }
  if (c.wid) {
    EXPECT_EQ(got.Wid, want.Wid);
  }
}

// Named by use, so kPoint and kSolidWithWidth hold the same values on purpose: both kinds send
// colour and width but no line type, and either can change without the other.
constexpr Carried kPen{true, true, true};
constexpr Carried kPoint{true, false, true};
constexpr Carried kColourOnly{true, false, false};
constexpr Carried kSolidWithWidth{true, false, true};

void ExpectLine(const TJwwEntLine& got, const TJwwEntLine& want) {
  ExpectAtt(got.att, want.att, kPen);
  EXPECT_EQ(got.CrvNo, want.CrvNo);
  // Exact comparison, here and in the helpers below: a number written as text has to read back as
  // the very same double. A fixture value that needs more digits than the output writes would
  // fail.
  EXPECT_EQ(got.x1, want.x1);
  EXPECT_EQ(got.y1, want.y1);
  EXPECT_EQ(got.x2, want.x2);
  EXPECT_EQ(got.y2, want.y2);
}

void ExpectText(const TJwwEntText& got, const TJwwEntText& want) {
  // The layer, flags and colour are compared; line type and width are not part of what a text
  // sends, so they may differ after reading back.
  ExpectAtt(got.att, want.att, kColourOnly);
  EXPECT_EQ(got.no, want.no);
  EXPECT_EQ(got.cc, want.cc);
  EXPECT_EQ(got.cn, want.cn);
  EXPECT_EQ(got.mw, want.mw);
  EXPECT_EQ(got.mh, want.mh);
  EXPECT_EQ(got.md, want.md);
  EXPECT_EQ(got.x1, want.x1);
  EXPECT_EQ(got.y1, want.y1);
  EXPECT_EQ(got.x2, want.x2);
  EXPECT_EQ(got.y2, want.y2);
  EXPECT_EQ(U8(got.fo), U8(want.fo));
  EXPECT_EQ(U8(got.st), U8(want.st));
}

// The solid colour value travels only with colour 10.
template <class T>
void ExpectSolidColour(const T& got, const T& want, Carried c) {
  ExpectAtt(got.att, want.att, c);
  // For other colours the value is not written, so it cannot come back. A solid with colour 7 in
  // the fixture may therefore read back with a different Color.
  if (want.att.Col == 10) {
    EXPECT_EQ(got.Color, want.Color);
  }
}

template <class T, class F>
void ExpectEach(const char* kind, const std::vector<T>& got, int32_t gotN,
                const std::vector<T>& want, int32_t wantN, F expect) {
  SCOPED_TRACE(kind);
  // ASSERT leaves this helper when the counts differ, so the loop does not index past the shorter
  // list. It returns from the helper only; the calling test goes on with the next kind.
  ASSERT_EQ(gotN, wantN);
  for (int32_t k = 0; k < wantN; ++k) {
    SCOPED_TRACE("index " + std::to_string(k));
    expect(got[static_cast<size_t>(k)], want[static_cast<size_t>(k)]);
  }
}

// Compares every kind but lines (whose order the polyline walk changes) and blocks.
void ExpectSameEntities(const TJGdata& b, const TJGdata& a) {
  // b holds what was read back and a is the source, matching the got and want order of ExpectEach.
  // The counters are passed beside the vectors because they, and not size(), say how many records
  // are valid.
  ExpectEach("circles", b.EntCirc, b.EntCircN, a.EntCirc, a.EntCircN,
             [](const TJwwEntCircle& g, const TJwwEntCircle& w) {
               ExpectAtt(g.att, w.att, kPen);
               EXPECT_EQ(g.cx, w.cx);
               EXPECT_EQ(g.cy, w.cy);
               EXPECT_EQ(g.cr, w.cr);
             });
  ExpectEach("arcs", b.EntArc, b.EntArcN, a.EntArc, a.EntArcN,
             [](const TJwwEntArc& g, const TJwwEntArc& w) {
               ExpectAtt(g.att, w.att, kPen);
               EXPECT_EQ(g.cx, w.cx);
               EXPECT_EQ(g.cy, w.cy);
               EXPECT_EQ(g.cr, w.cr);
               EXPECT_EQ(g.sa, w.sa);
               EXPECT_EQ(g.ea, w.ea);
               EXPECT_EQ(g.he, w.he);
               EXPECT_EQ(g.ka, w.ka);
             });
  ExpectEach("texts", b.EntText, b.EntTextN, a.EntText, a.EntTextN, ExpectText);
  ExpectEach("points", b.EntPnt, b.EntPntN, a.EntPnt, a.EntPntN,
             [](const TJwwEntPnt& g, const TJwwEntPnt& w) {
               ExpectAtt(g.att, w.att, kPoint);
               EXPECT_EQ(g.px, w.px);
               EXPECT_EQ(g.py, w.py);
             });
  ExpectEach("markers", b.EntMark, b.EntMarkN, a.EntMark, a.EntMarkN,
             [](const TJwwEntMark& g, const TJwwEntMark& w) {
               ExpectAtt(g.att, w.att, kPoint);
               EXPECT_EQ(g.px, w.px);
               EXPECT_EQ(g.py, w.py);
               EXPECT_EQ(g.bai, w.bai);
               EXPECT_EQ(g.ang, w.ang);
               EXPECT_EQ(g.cod, w.cod);
             });
  ExpectEach("dimensions", b.EntDim, b.EntDimN, a.EntDim, a.EntDimN,
             [](const TJwwEntDim& g, const TJwwEntDim& w) {
               // No pen field is compared for the dimension itself, since its colour, line type
               // and width are not sent. The pen that is sent is checked through lin below.
               ExpectAtt(g.att, w.att, Carried{false, false, false});
               ExpectLine(g.lin, w.lin);
               ExpectText(g.txt, w.txt);
             });
  ExpectEach("solids 2", b.EntSld2, b.EntSld2N, a.EntSld2, a.EntSld2N,
             [](const TJwwEntSld2& g, const TJwwEntSld2& w) {
               ExpectSolidColour(g, w, kSolidWithWidth);
               EXPECT_EQ(g.x1, w.x1);
               EXPECT_EQ(g.y1, w.y1);
               EXPECT_EQ(g.x2, w.x2);
               EXPECT_EQ(g.y2, w.y2);
             });
  ExpectEach("solids 3", b.EntSld3, b.EntSld3N, a.EntSld3, a.EntSld3N,
             [](const TJwwEntSld3& g, const TJwwEntSld3& w) {
               ExpectSolidColour(g, w, kColourOnly);
               EXPECT_EQ(g.x1, w.x1);
               EXPECT_EQ(g.y1, w.y1);
               EXPECT_EQ(g.x2, w.x2);
               EXPECT_EQ(g.y2, w.y2);
               EXPECT_EQ(g.x3, w.x3);
               EXPECT_EQ(g.y3, w.y3);
             });
  ExpectEach("solids 4", b.EntSld4, b.EntSld4N, a.EntSld4, a.EntSld4N,
             [](const TJwwEntSld4& g, const TJwwEntSld4& w) {
               ExpectSolidColour(g, w, kColourOnly);
               EXPECT_EQ(g.x1, w.x1);
               EXPECT_EQ(g.y1, w.y1);
               EXPECT_EQ(g.x2, w.x2);
               EXPECT_EQ(g.y2, w.y2);
               EXPECT_EQ(g.x3, w.x3);
               EXPECT_EQ(g.y3, w.y3);
               EXPECT_EQ(g.x4, w.x4);
               EXPECT_EQ(g.y4, w.y4);
             });
  // A factory, because the C and E lists share a record type but not the attributes they carry: E
  // also sends its width. The inner lambda captures c by value, so it stays valid after the
  // factory returns.
  auto arcSolid = [](Carried c) {
    return [c](const TJwwEntSldC& g, const TJwwEntSldC& w) {
      ExpectSolidColour(g, w, c);
      EXPECT_EQ(g.cx, w.cx);
      EXPECT_EQ(g.cy, w.cy);
      EXPECT_EQ(g.cr, w.cr);
      EXPECT_EQ(g.he, w.he);
      EXPECT_EQ(g.ka, w.ka);
      EXPECT_EQ(g.sa, w.sa);
      EXPECT_EQ(g.da, w.da);
      EXPECT_EQ(g.fl, w.fl);
    };
  };
  ExpectEach("solids C", b.EntSldC, b.EntSldCN, a.EntSldC, a.EntSldCN, arcSolid(kColourOnly));
  ExpectEach("solids E", b.EntSldE, b.EntSldEN, a.EntSldE, a.EntSldEN, arcSolid(kSolidWithWidth));
  // Same fields as the arc solids except that the last one is ri instead of fl; neither of the two
  // ring lists carries a width.
  auto ringSolid = [](const TJwwEntSldD& g, const TJwwEntSldD& w) {
    ExpectSolidColour(g, w, kColourOnly);
    EXPECT_EQ(g.cx, w.cx);
    EXPECT_EQ(g.cy, w.cy);
    EXPECT_EQ(g.cr, w.cr);
    EXPECT_EQ(g.he, w.he);
    EXPECT_EQ(g.ka, w.ka);
    EXPECT_EQ(g.sa, w.sa);
    EXPECT_EQ(g.da, w.da);
    EXPECT_EQ(g.ri, w.ri);
  };
  ExpectEach("solids O", b.EntSldO, b.EntSldON, a.EntSldO, a.EntSldON, ringSolid);
  ExpectEach("solids G", b.EntSldG, b.EntSldGN, a.EntSldG, a.EntSldGN, ringSolid);
}

std::vector<int32_t> Kinds(const TJGdata& g, bool withBlocks) {
  std::vector<int32_t> out;
  for (int32_t k = 0; k < g.EntN; ++k) {
    const int32_t yn = g.EntNo[static_cast<size_t>(k)].yn;
    // Blocks are not re-emitted, so an expectation built from the source leaves them out, while a
    // list taken from the read-back file keeps them in order to reveal one that should not be
    // there.
    if (withBlocks || yn != kEntBlk) out.push_back(yn);
  }
  return out;
}

// Re-emits a with every attribute kept, saves, and reads the file into b.
void ReEmitAndReadBack(TJGdata& a, TJGdata& b, bool polyline, const testsupport::TempDir& dir) {
  EscapeScript never(0);
  a.S_Init();
  if (polyline) {
    // 16 for the layer group and -1 for the layer both lie outside 0 to 15, so each keeps the
    // entity's own value; the remaining -1 values keep the rest.
    a.S_EntAllp(16, -1, -1, -1, -1, -1, -1, -1);
  } else {
    a.S_EntAll(16, -1, -1, -1, -1, -1, -1, -1);
  }
  const std::u16string out = dir.File(u"JWC_TEMP.TXT");
  a.SaveTempFile(out);
  // The output names text kinds by number; the host knows their sizes.
  for (int k = 1; k <= 10; ++k) b.Mojisyu[k] = a.Mojisyu[k];
  b.OpenTempFile(out);
}

TEST(ReemitTest, RoundTripOfAHostFile) {
  testsupport::TempDir dir;
  testsupport::WriteBytes(dir.path() / "host.txt", HostFileBytes());
  // The source is read afresh for each walk, so the second round does not start from the state the
  // first one left behind.
  for (const bool polyline : {false, true}) {
    SCOPED_TRACE(polyline ? "S_EntAllp" : "S_EntAll");
    TJGdata a;
    a.OpenTempFile(dir.File(u"host.txt"));
    // The fixture itself must have been read as meant.
    ASSERT_EQ(a.EntLineN, 8);
    ASSERT_EQ(a.EntCircN, 1);
    ASSERT_EQ(a.EntArcN, 2);
    ASSERT_EQ(a.EntTextN, 3);
    ASSERT_EQ(a.EntPntN, 2);
    ASSERT_EQ(a.EntMarkN, 1);
    ASSERT_EQ(a.EntDimN, 1);
    ASSERT_EQ(a.EntSld2N, 1);
    ASSERT_EQ(a.EntSld3N, 2);
    ASSERT_EQ(a.EntSld4N, 1);
    // Checked as a sum over the four lists; that each solid returns to its own list is covered by
    // the comparison of a and b.
    ASSERT_EQ(a.EntSldCN + a.EntSldEN + a.EntSldON + a.EntSldGN, 4);
    ASSERT_EQ(a.EntBlkN, 1);
    ASSERT_TRUE(a.WidF);
    ASSERT_TRUE(a.MojiCode);
    ASSERT_EQ(a.EntLine[2].CrvNo, 1);
    ASSERT_EQ(a.EntLine[6].CrvNo, 2);

    TJGdata b;
    ReEmitAndReadBack(a, b, polyline, dir);
    EXPECT_TRUE(b.Zusun);
    EXPECT_TRUE(b.MojiCode);
    // The source holds one block, which both walks skip.
    EXPECT_EQ(b.EntBlkN, 0);
    ExpectSameEntities(b, a);

    // Lines: the plain walk keeps their order and drops the groups; the
    // polyline walk puts each group, in number order, after everything else.
    std::vector<TJwwEntLine> want;
    std::vector<int32_t> kinds = Kinds(a, false);
    if (!polyline) {
      for (int32_t k = 0; k < a.EntLineN; ++k) {
        want.push_back(a.EntLine[static_cast<size_t>(k)]);
        // S_EntAll writes no brackets, so each line must read back as outside any group.
        want.back().CrvNo = 0;
      }
    } else {
      // A multimap iterates by ascending key and keeps equal keys in insertion order, which is
      // just the order of the second pass: groups by number, and lines within a group by list
      // position. The group numbers survive unchanged because the source uses 1 and 2 without a
      // gap.
      std::multimap<int32_t, TJwwEntLine> byGroup;
      for (int32_t k = 0; k < a.EntLineN; ++k) {
        const TJwwEntLine& l = a.EntLine[static_cast<size_t>(k)];
        if (l.CrvNo <= 0)
          want.push_back(l);
        else
          byGroup.emplace(l.CrvNo, l);
      }
      for (const auto& entry : byGroup) want.push_back(entry.second);
      const auto grouped = std::count_if(a.EntLine.begin(), a.EntLine.begin() + a.EntLineN,
                                         [](const TJwwEntLine& l) { return l.CrvNo > 0; });
      // Rebuilt for the polyline walk: first the kinds written in the first pass, without blocks
      // and grouped lines, then one line entry for each grouped line, here 3 + 2 = 5.
      kinds.clear();
      for (int32_t k = 0; k < a.EntN; ++k) {
        const TJwwEntNo& en = a.EntNo[static_cast<size_t>(k)];
        if (en.yn == kEntBlk) continue;
        if (en.yn == kEntLine && a.EntLine[static_cast<size_t>(en.no)].CrvNo > 0) continue;
        kinds.push_back(en.yn);
      }
      kinds.insert(kinds.end(), static_cast<size_t>(grouped), kEntLine);
    }
    // Blocks are included on the read-back side, so a block that slipped through would make the
    // lists differ.
    EXPECT_EQ(Kinds(b, true), kinds);
    ExpectEach("lines", b.EntLine, b.EntLineN, want, static_cast<int32_t>(want.size()), ExpectLine);
  }
}

TEST(ReemitTest, RoundTripOfAppendedEntities) {
  testsupport::TempDir dir;
  TJGdata a;
  a.MojiCode = true;
  a.WidF = true;
  // Set up before kind 4 is selected below. ReEmitAndReadBack copies the table to b, so both
  // objects know the same size for "cn4".
  a.Mojisyu[4] = TJwwMojisyu{4.5, 5.5, 0.25, 9};
  a.A_LGrp(3);
  a.A_Lay(12);
  a.A_Col(6, 0);
  a.A_Ltp(4, 0);
  a.A_Wid(2);
  a.A_PCol(5, 0);
  a.A_Line(0, 0, 10, 0.5);
  a.A_Circle(1, 2, 3.25);
  a.A_Arc(1, 2, 3, 45, 135, 0.75, 10);
  // Applies to the point only, as the next A_Attr sets the flags back to 0 before the marker.
  a.A_Attr(4);
  a.A_Ten(7, 8);
  a.A_Attr(0);
  a.A_Mark(7, 8, 2, 90, -7);
  a.A_Mjs(4, 0, 0, 0, 0, 0);
  a.A_Mbs(8);
  a.A_Font(u"<ＭＳ Ｐ明朝>");
  a.A_Text(3, 1, 1, 0, 10, u"縦 text");
  a.A_Mjs(0, 1.5, 2.5, 0.125, 3, 0);
  // Empty text makes the dimension carry its measured length: from (0, 0) to (3, 4) that is the
  // root of 9 + 16, so "5", which the last check of this test expects.
  a.A_Dim(0, 0, 3, 4, 1, 1, 6, 8, u"");
  a.A_Col(10, 0);
  a.A_SCol(8421504);
  a.A_Solid2(0, 0, 5, 5);
  a.A_Solid3(0, 0, 5, 0, 0, 5);
  a.A_Solid4(0, 0, 5, 0, 5, 5, 0, 5);
  // Leaves colour 10 for one solid, so the list holds a solid whose colour value is not sent. The
  // RGB value set next takes effect in the output once colour 10 is selected again.
  a.A_Col(2, 0);
  a.A_SolidC(0, 0, 4, 1, 0, 0, 180, -1);
  a.A_SColRGB(1, 2, 3);
  a.A_Col(10, 0);
  a.A_SolidD(0, 0, 4, 1, 0, 0, 180, 0);
  a.A_SolidO(0, 0, 4, 1, 0, 0, 180, 2);
  a.A_SolidG(0, 0, 4, 1, 0, 0, 180, 3.5);

  TJGdata b;
  // The plain walk is enough here, since none of the calls above opens a curve group. The order of
  // the entities must therefore come back unchanged, lines included.
  ReEmitAndReadBack(a, b, false, dir);
  EXPECT_EQ(Kinds(b, true), Kinds(a, true));
  ExpectEach("lines", b.EntLine, b.EntLineN, a.EntLine, a.EntLineN, ExpectLine);
  ExpectSameEntities(b, a);
  ASSERT_EQ(b.EntDimN, 1);
  EXPECT_EQ(U8(b.EntDim[0].txt.st), "5");
}

}  // namespace
