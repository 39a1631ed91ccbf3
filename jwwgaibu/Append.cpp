// Entity append: adds entities to the model as if they had been read, with
// the working attribute set or with an explicit one.
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Degenerate.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Records.h"

namespace {

using jwwgaibu::Coincide;
using jwwgaibu::FillRoundSolid;
using jwwgaibu::FillSolid;
using jwwgaibu::kTol;
using jwwgaibu::NearZero;
using jwwgaibu::SetTextKind;

// Written as "is a radius" so that a NaN radius counts as none.
bool IsRadius(double r) { return r > kTol; }

// Runs an append and, when it added a record, gives that record the attributes at.
template <class T, class Append>
void AppendWith(const TJwwEntAttr& at, std::vector<T>& list, const int32_t& count, Append append) {
  // count is a reference to the model's own counter, so append moves it while this copy stays
  // behind. A refused append leaves the two equal, and the record added by an earlier call keeps
  // its attributes.
  const int32_t before = count;
  append();
  // The newest record is found by the count, not by the end of the list, so this holds even if the
  // list is longer than the count.
  if (count > before) list[static_cast<size_t>(count) - 1].att = at;
}

// A code outside these sets makes the solid be refused, whereas A_Mark replaces an unknown code.
bool SolidCCode(int32_t cod) { return cod == 100 || cod == 5 || cod == 0 || cod == -1; }
bool SolidDCode(int32_t cod) { return cod == 100 || cod == 0; }

// The ring must be wider than the tolerance: with r = 100, an ri of 100 is refused. A NaN in
// either radius fails as well, because every radius test is written as the condition to be met.
bool RingFits(double r, double h, double ri) {
  return IsRadius(r) && IsRadius(ri) && ri < r - kTol && !NearZero(h);
}

}  // namespace

// ---- Setters: the working attribute set, normalised like the writer's ----

void TJGdata::A_LGrp(int32_t lgrp) { w_LGrp = lgrp; }

void TJGdata::A_Lay(int32_t lay) { w_Lay = lay; }

void TJGdata::A_Col(int32_t col, int32_t mode) {
  const int32_t c = mode == 1 ? GetColorItems(col) : col;
  w_Col = c;
  // aCol is shared with A_Mjs and A_PCol, so it shows whichever of the three was called last.
  aCol = GetColorDisp(c);
}

void TJGdata::A_Ltp(int32_t ltp, int32_t mode) { w_Ltp = mode == 1 ? GetLtypeItems(ltp) : ltp; }

void TJGdata::A_Wid(int32_t wid) { w_Wid = ResolveWidth(wid); }

void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  // Must come before the stores below. The parameters are this method's own copies, so whatever is
  // resolved in them goes into the working set and never back to the caller.
  ResolveTextKind(mjs, mw, mh, md, col, mode);
  w_Mjs = mjs;
  w_MjsW = mw;
  w_MjsH = mh;
  w_MjsD = md;
  w_MjsC = col;
  aCol = GetColorDisp(col);
}

// A value out of range becomes 0, not the nearest limit: both -1 and 9 give 0.
void TJGdata::A_Mbs(int32_t mbs) { w_Mbs = mbs < 0 || mbs > 8 ? 0 : mbs; }

void TJGdata::A_Font(const std::u16string& fnt) {
  // The current font is looked up when the setter runs, not when a text is appended.
  w_Font = fnt.empty() || fnt == u"<>" ? CurFont : fnt;
}

void TJGdata::A_PCol(int32_t col, int32_t mode) {
  const int32_t c = mode == 1 ? GetColorItems(col) : col;
  w_PtCol = c;
  aCol = GetColorDisp(c);
}

void TJGdata::A_SCol(int32_t col) {
  // 16777215 is 255 + 256 * 255 + 65536 * 255, the largest value A_SColRGB can build.
  const int32_t c = col < 0 || col > 16777215 ? 0 : col;
  w_SlCol = c;
  aSCol = GetColorDisp(c);
}

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
  auto component = [](int32_t v) { return v < 0 || v > 255 ? 0 : v; };
  // Red is the lowest byte: 255, 128, 0 gives 255 + 32768 = 33023. A component out of range
  // becomes 0 by itself and the others stay, so 300, 128, 0 gives 32768.
  const int32_t c = component(r) + 256 * component(g) + 65536 * component(b);
  w_SlCol = c;
  aSCol = c;
}

void TJGdata::A_Attr(int32_t att) {
  // Bit 8 and bit 16 exclude each other; bit 16 wins, as in the writer.
  int32_t bits = att & (1 | 2 | 4 | 16);
  // The mask above leaves bit 8 out, so it can enter only here: 24 (8 + 16) becomes 16, and 9 (8 +
  // 1) stays 9.
  if ((att & 16) == 0) bits |= att & 8;
  w_Attr = bits;
}

// ---- Entities with the working attributes ----

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
  // The refusal has to come before NewEntity, which adds the record and raises the count. The
  // overload with explicit attributes relies on an unchanged count to see that nothing was added.
  if (Coincide(ax1, ay1, ax2, ay2)) return;
  // e refers into the list, so it must be filled before another line is appended, which may move
  // the records.
  TJwwEntLine& e = NewEntity(kEntLine, EntLine, EntLineN);
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
}

void TJGdata::A_Ten(double ax, double ay) {
  TJwwEntPnt& e = NewEntity(kEntPnt, EntPnt, EntPntN);
  // Points and marks take their colour from w_PtCol, so A_Col does not change it; this has to
  // follow NewEntity to have the last word.
  e.att.Col = w_PtCol;
  e.px = ax;
  e.py = ay;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod) {
  TJwwEntMark& e = NewEntity(kEntMark, EntMark, EntMarkN);
  e.att.Col = w_PtCol;
  e.px = ax;
  e.py = ay;
  e.bai = NearZero(abai) ? 1.0 : abai;
  e.ang = aang;
  // Codes from -7 to 11 pass. Any other, such as 12, is stored as -3 and the mark is still added.
  e.cod = acod < -7 || acod > 11 ? -3 : acod;
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
  if (!IsRadius(ar)) return;
  TJwwEntCircle& e = NewEntity(kEntCirc, EntCirc, EntCircN);
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
}

// Unlike the writer, a flat arc is kept, as a circular one.
void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
  if (!IsRadius(ar)) return;
  TJwwEntArc& e = NewEntity(kEntArc, EntArc, EntArcN);
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
  e.sa = asa;
  e.ea = aea;
  e.he = NearZero(ah) ? 1.0 : ah;
  e.ka = aka;
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     const std::u16string& am) {
  // The second pair is tested against zero and not against the first point, because it is a
  // direction and not an end point: 100, 50, 0, 0 adds nothing, while 100, 50, 100, 50 is kept.
  if ((NearZero(ax2) && NearZero(ay2)) || MyFunc::IsBlank(am)) return;
  // Copied first: am may be the text of a listed entity, which growing the list moves.
  std::u16string st = am;
  TJwwEntText& e = NewEntity(kEntText, EntText, EntTextN);
  e.no = ano < 0 || ano > 9 ? 0 : ano;
  SetTextKind(*this, e);
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
  e.fo = w_Font;
  e.st = std::move(st);
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
  if (Coincide(lx1, ly1, lx2, ly2) || (NearZero(tx2) && NearZero(ty2))) return;
  // A blank text is replaced by the measured length, where A_Text would add nothing. Making t
  // before NewEntity also keeps the text intact if m belongs to a listed dimension.
  std::u16string t = MyFunc::IsBlank(m) ? DimLengthText(lx1, ly1, lx2, ly2) : m;
  TJwwEntDim& e = NewEntity(kEntDim, EntDim, EntDimN);
  // The line and the text inside a dimension have attributes of their own, apart from the
  // record's, so each is set separately.
  SetEntAttr(e.lin.att);
  e.lin.CrvNo = 0;
  e.lin.x1 = lx1;
  e.lin.y1 = ly1;
  e.lin.x2 = lx2;
  e.lin.y2 = ly2;
  SetEntAttr(e.txt.att);
  e.txt.no = 2;
  SetTextKind(*this, e.txt);
  e.txt.x1 = tx1;
  e.txt.y1 = ty1;
  e.txt.x2 = tx2;
  e.txt.y2 = ty2;
  e.txt.fo = w_Font;
  e.txt.st = std::move(t);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
  if (Coincide(ax1, ay1, ax2, ay2)) return;
  FillSolid(NewEntity(kEntSld2, EntSld2, EntSld2N), w_SlCol, ax1, ay1, ax2, ay2);
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
  // Any two equal corners refuse the triangle. Three different corners on one straight line are
  // not refused here.
  if (Coincide(ax1, ay1, ax2, ay2) || Coincide(ax2, ay2, ax3, ay3) ||
      Coincide(ax3, ay3, ax1, ay1)) {
    return;
  }
  FillSolid(NewEntity(kEntSld3, EntSld3, EntSld3N), w_SlCol, ax1, ay1, ax2, ay2, ax3, ay3);
}

// A quadrilateral with two equal corners folds to a triangle, or to nothing
// when the equal corners are opposite ones.
void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
  // Each Tri case names the corners that are kept. The triangle goes through A_Solid3, whose own
  // corner checks still apply, so it lands in EntSld3 and EntSld4N does not change.
  switch (jwwgaibu::FoldSolid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4)) {
    case jwwgaibu::Solid4Fold::Tri134: A_Solid3(ax1, ay1, ax3, ay3, ax4, ay4); return;
    case jwwgaibu::Solid4Fold::Tri123: A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); return;
    case jwwgaibu::Solid4Fold::Tri124: A_Solid3(ax1, ay1, ax2, ay2, ax4, ay4); return;
    case jwwgaibu::Solid4Fold::Drop: return;
    case jwwgaibu::Solid4Fold::Quad: break;
  }
  FillSolid(NewEntity(kEntSld4, EntSld4, EntSld4N), w_SlCol, ax1, ay1, ax2, ay2, ax3, ay3, ax4,
            ay4);
}

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
  // A near-zero ah refuses the solid, whereas A_Arc turns it into 1.0.
  if (!IsRadius(ar) || NearZero(ah) || !SolidCCode(acod)) return;
  FillRoundSolid(NewEntity(kEntSldC, EntSldC, EntSldCN), w_SlCol, ax, ay, ar, ah, aka, asa, ada,
                 acod);
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
  // The codes are narrower than in A_SolidC: 5 and -1 are refused here. The record goes into
  // EntSldE.
  if (!IsRadius(ar) || NearZero(ah) || !SolidDCode(acod)) return;
  FillRoundSolid(NewEntity(kEntSldE, EntSldE, EntSldEN), w_SlCol, ax, ay, ar, ah, aka, asa, ada,
                 acod);
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (!RingFits(ar, ah, ari)) return;
  // The inner radius is passed where A_SolidC passes its code.
  FillRoundSolid(NewEntity(kEntSldO, EntSldO, EntSldON), w_SlCol, ax, ay, ar, ah, aka, asa, ada,
                 ari);
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (!RingFits(ar, ah, ari)) return;
  FillRoundSolid(NewEntity(kEntSldG, EntSldG, EntSldGN), w_SlCol, ax, ay, ar, ah, aka, asa, ada,
                 ari);
}

// ---- Entities with explicit attributes ----
// The explicit set replaces the record's whole att, its colour included.

void TJGdata::A_Line(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2) {
  // at is passed by value, so it may be the attributes of a record in this same list, which can
  // move while the line is added.
  AppendWith(at, EntLine, EntLineN, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Ten(TJwwEntAttr at, double ax, double ay) {
  AppendWith(at, EntPnt, EntPntN, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_Mark(TJwwEntAttr at, double ax, double ay, double abai, double aang, int32_t acod) {
  AppendWith(at, EntMark, EntMarkN, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_Circle(TJwwEntAttr at, double ax, double ay, double ar) {
  AppendWith(at, EntCirc, EntCircN, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(TJwwEntAttr at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
  AppendWith(at, EntArc, EntArcN, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(TJwwEntAttr at, int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     const std::u16string& am) {
  // Only att is replaced; the font still comes from the working set. Unlike in A_Dim, the colour
  // in at stands even for a fixed text kind.
  AppendWith(at, EntText, EntTextN, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

void TJGdata::A_Dim(TJwwEntAttr at, double lx1, double ly1, double lx2, double ly2, double tx1,
                    double ty1, double tx2, double ty2, const std::u16string& m) {
  // AppendWith would set only the record's own att, and a dimension has three to set, so the count
  // is compared here by hand.
  const int32_t before = EntDimN;
  A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
  if (EntDimN <= before) return;
  TJwwEntDim& e = EntDim[static_cast<size_t>(EntDimN) - 1];
  e.att = at;
  e.lin.att = at;
  e.txt.att = at;
  // The value text keeps the colour of a fixed text kind.
  if (e.txt.cn >= 1 && e.txt.cn <= 10) e.txt.att.Col = Mojisyu[e.txt.cn].C;
}

void TJGdata::A_Solid2(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2) {
  AppendWith(at, EntSld2, EntSld2N, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3,
                       double ay3) {
  AppendWith(at, EntSld3, EntSld3N, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

// Only a four-point result takes at; a solid folded to three points keeps the
// working attributes.
void TJGdata::A_Solid4(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3,
                       double ay3, double ax4, double ay4) {
  // Only EntSld4N is watched, and a folded solid raises EntSld3N instead, so at is not applied to
  // it.
  AppendWith(at, EntSld4, EntSld4N, [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
}

void TJGdata::A_SolidC(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, int32_t acod) {
  AppendWith(at, EntSldC, EntSldCN, [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, int32_t acod) {
  // The list and count must be the ones A_SolidD fills, which are EntSldE's; with another pair the
  // count would not move and at would be lost.
  AppendWith(at, EntSldE, EntSldEN, [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, double ari) {
  AppendWith(at, EntSldO, EntSldON, [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, double ari) {
  // A ring refused by RingFits leaves EntSldGN as it was, so at is dropped and the ring added
  // before it is not touched.
  AppendWith(at, EntSldG, EntSldGN, [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}
