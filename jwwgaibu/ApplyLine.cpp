// Applying the fields of one JWC_TEMP.TXT line to the model, one function
// per kind of line.
#include "ApplyLine.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Records.h"

namespace jwwgaibu {
namespace {

// Number of entries of the "hrgb" colour table.
constexpr int kRgbCount = 356;
// Two solid corners within this distance (per coordinate) are one point.
constexpr double kSolidSame = 1e-12;

using std::u16string_view;

// The part of s after its first k code units (empty when s is shorter).
u16string_view RestAfter(u16string_view s, size_t k) {
  return k < s.size() ? s.substr(k) : u16string_view();
}

// The number written right after a code ("lc5", "lw12").
int32_t NumberAfter(u16string_view s, size_t k) { return MyFunc::StrToIntZ(RestAfter(s, k)); }

// One hexadecimal digit; anything else gives 0.
int32_t HexDigitOr0(u16string_view s, size_t at) {
  if (at >= s.size()) return 0;
  const char16_t c = s[at];
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return 0;
}

// Rest of field 0 after "lgn"/"lyn", then every further field after one space.
std::u16string JoinName(const Fields& f, size_t codeLen) {
  std::u16string name(RestAfter(f[0], codeLen));
  for (int k = 1; k < f.n(); ++k) {
    name += u' ';
    name += f[k];
  }
  return name;
}

// The first line of a kind also sets the drawing's current value.
template <class T>
void SetFirst(bool& first, T& current, const T& value) {
  if (!first) return;
  current = value;
  first = false;
}

struct Pt {
  double x, y;
};

Pt PointAt(const Fields& f, int k) { return Pt{f.R(k), f.R(k + 1)}; }

bool Same(const Pt& a, const Pt& b) {
  return std::fabs(a.x - b.x) <= kSolidSame && std::fabs(a.y - b.y) <= kSolidSame;
}

// ---- Header lines ----

// "hcw", "hch", "hcd", "hcc": one value for each of the ten fixed text kinds.
bool ApplyTextKindTable(TJGdata& jg, const Fields& f) {
  const u16string_view f0 = f[0];
  if (f.n() < 11 || f0.size() != 3 || !f0.starts_with(LineCode(u"hc"))) return false;
  const char16_t which = f0[2];
  if (which != u'w' && which != u'h' && which != u'd' && which != u'c') return false;
  for (int k = 1; k <= 10; ++k) {
    TJwwMojisyu& m = jg.Mojisyu[k];
    switch (which) {
      case u'w': m.W = f.R(k); break;
      case u'h': m.H = f.R(k); break;
      case u'd': m.D = f.R(k); break;
      default: m.C = f.I(k); break;
    }
  }
  return true;
}

// ---- Attribute and state lines ----

// "lg" and "ly": the layer group and the layer, each with its state.
bool ApplyLayerLine(TJGdata& jg, const Fields& f) {
  const u16string_view f0 = f[0];
  const bool group = f0.starts_with(LineCode(u"lg"));
  if (!group && !f0.starts_with(LineCode(u"ly"))) return false;
  const int32_t k = HexDigitOr0(f0, 2);
  if (group) {
    SetFirst(jg.w_FlgLGrp, jg.CurLGrp, k);
    jg.w_LGrp = k;
    if (f.n() >= 2) jg.LGrpStat[static_cast<size_t>(k)] = f.I(1);
  } else {
    SetFirst(jg.w_FlgLay, jg.CurLay, k);
    jg.w_Lay = k;
    // w_LGrp is 0..15 when read from a file, but the appender can set any
    // group before more text is parsed.
    if (f.n() >= 2 && jg.w_LGrp >= 0 && jg.w_LGrp < 16) {
      jg.LayStat[static_cast<size_t>(jg.w_LGrp * 16 + k)] = f.I(1);
    }
  }
  jg.w_CrvFl = false;
  return true;
}

// "lc", "lt", "lw" and "pn": line colour (10 with a solid colour), line type,
// line width, point colour.
bool ApplyPenLine(TJGdata& jg, const Fields& f) {
  const u16string_view f0 = f[0];
  if (f0.starts_with(LineCode(u"lc"))) {
    const int32_t c = NumberAfter(f0, 2);
    SetFirst(jg.w_FlgCol, jg.CurCol, c);
    jg.w_Col = c;
    if (c == 10 && f.n() >= 2) jg.w_SlCol = f.I(1);
  } else if (f0.starts_with(LineCode(u"lt"))) {
    const int32_t t = NumberAfter(f0, 2);
    SetFirst(jg.w_FlgLtp, jg.CurLtp, t);
    jg.w_Ltp = t;
  } else if (f0.starts_with(LineCode(u"lw"))) {
    const int32_t w = NumberAfter(f0, 2);
    SetFirst(jg.w_FlgWid, jg.CurWid, w);
    jg.w_Wid = w;
    jg.WidF = true;
  } else if (f0.starts_with(LineCode(u"pn"))) {
    jg.w_PtCol = NumberAfter(f0, 2);
  } else {
    return false;
  }
  jg.w_CrvFl = false;
  return true;
}

// Fields 1..4 of a "cn0" line: the free text size and colour.
void ReadFreeSize(const Fields& f, double& w, double& h, double& d, int32_t& c) {
  w = f.R(1);
  h = f.R(2);
  d = f.R(3);
  c = f.I(4);
}

// "cn$" font, "cn" text kind (0 with its free size), "cc" base point.
bool ApplyTextStateLine(TJGdata& jg, const Fields& f) {
  const u16string_view f0 = f[0];
  if (f0.starts_with(LineCode(u"cn$"))) {
    const u16string_view font = RestAfter(f0, 3);
    if (jg.CurFont.empty()) jg.CurFont = font;
    jg.w_Font = font;
  } else if (f0.starts_with(LineCode(u"cn"))) {
    const int32_t k = NumberAfter(f0, 2);
    const bool freeSize = k == 0 && f.n() >= 5;
    if (jg.w_FlgMjs) {
      jg.CurMjs = k;
      if (freeSize) ReadFreeSize(f, jg.CurMjsW, jg.CurMjsH, jg.CurMjsD, jg.CurMjsC);
      jg.w_FlgMjs = false;
    }
    jg.w_Mjs = k;
    if (freeSize) ReadFreeSize(f, jg.w_MjsW, jg.w_MjsH, jg.w_MjsD, jg.w_MjsC);
  } else if (f0.starts_with(LineCode(u"cc"))) {
    int32_t b = 0;
    if (f0.size() > 2 && f0[2] >= u'0' && f0[2] <= u'8') b = f0[2] - u'0';
    jg.w_Mbs = b;
  } else {
    return false;
  }
  jg.w_CrvFl = false;
  return true;
}

// "z1".."z5" attribute bits of the next entity; "pl" opens a curve group,
// "msg" a dimension, "#" closes either.
bool ApplyModeLine(TJGdata& jg, const Fields& f) {
  const u16string_view f0 = f[0];
  if (f0.size() == 2 && f0.starts_with(LineCode(u"z")) && f0[1] >= u'1' && f0[1] <= u'5') {
    jg.w_Attr |= 1 << (f0[1] - u'1');
  } else if (f0 == LineCode(u"pl")) {
    // Wraps rather than overflowing on absurd inputs.
    jg.w_CrvNo = static_cast<int32_t>(static_cast<uint32_t>(jg.w_CrvNo) + 1u);
    jg.w_CrvFl = true;
    jg.w_DimFl = false;
  } else if (f0 == LineCode(u"msg")) {
    jg.w_DimFl = true;
    jg.w_CrvFl = false;
  } else if (f0 == LineCode(u"#")) {
    jg.w_CrvFl = false;
    jg.w_DimFl = false;
  } else {
    return false;
  }
  return true;
}

// ---- Entities ----

// After an entity, its attribute bits and point number are used up, and a
// curve group or dimension ends.
void EndEntity(TJGdata& jg) {
  jg.w_Attr = 0;
  jg.w_IPNo = 0;
  jg.w_CrvFl = false;
  jg.w_DimFl = false;
}

// "ci" with four fields is a circle, with eight or more an arc.
void AddCircleOrArc(TJGdata& jg, const Fields& f) {
  if (f.n() == 4) {
    TJwwEntCircle& c = jg.NewEntity(kEntCirc, jg.EntCirc, jg.EntCircN);
    c.cx = f.R(1);
    c.cy = f.R(2);
    c.cr = f.R(3);
    return;
  }
  TJwwEntArc& a = jg.NewEntity(kEntArc, jg.EntArc, jg.EntArcN);
  a.cx = f.R(1);
  a.cy = f.R(2);
  a.cr = f.R(3);
  a.sa = f.R(4);
  a.ea = f.R(5);
  a.he = f.R(6);
  a.ka = f.R(7);
}

// A text; "cs" inside a dimension is instead its value text, which makes the
// dimension with the line read before it.
void AddText(TJGdata& jg, Fields& f, int code) {
  TJwwEntText* t = nullptr;
  if (code == 2 && jg.w_DimFl) {
    TJwwEntDim& d = jg.NewEntity(kEntDim, jg.EntDim, jg.EntDimN);
    const TJwwEntLine& line = jg.EntSunLine;
    TJGdata::CopyEntAttr(d.lin.att, line.att);
    d.lin.CrvNo = 0;
    d.lin.x1 = line.x1;
    d.lin.y1 = line.y1;
    d.lin.x2 = line.x2;
    d.lin.y2 = line.y2;
    jg.SetEntAttr(d.txt.att);
    t = &d.txt;
  } else {
    t = &jg.NewEntity(kEntText, jg.EntText, jg.EntTextN);
  }
  t->no = code;
  SetTextKind(jg, *t);
  t->x1 = f.R(1);
  t->y1 = f.R(2);
  t->x2 = f.R(3);
  t->y2 = f.R(4);
  t->fo = jg.w_Font;
  t->st = f.Take(5);
}

// "pt" with three fields is a point, with six or more a marker.
void AddPointOrMark(TJGdata& jg, const Fields& f) {
  if (f.n() == 3) {
    TJwwEntPnt& p = jg.NewEntity(kEntPnt, jg.EntPnt, jg.EntPntN);
    p.px = f.R(1);
    p.py = f.R(2);
    p.att.Col = jg.w_PtCol;
    return;
  }
  TJwwEntMark& m = jg.NewEntity(kEntMark, jg.EntMark, jg.EntMarkN);
  m.px = f.R(1);
  m.py = f.R(2);
  m.att.Col = jg.w_PtCol;
  m.bai = f.R(3);
  m.ang = f.R(4);
  m.cod = f.I(5);
}

void AddBlock(TJGdata& jg, const Fields& f) {
  TJwwEntBlk& b = jg.NewEntity(kEntBlk, jg.EntBlk, jg.EntBlkN);
  b.px = f.R(1);
  b.py = f.R(2);
  b.nam = f[3];
}

void AddSolid2(TJGdata& jg, const Pt& a, const Pt& b) {
  FillSolid(jg.NewEntity(kEntSld2, jg.EntSld2, jg.EntSld2N), jg.w_SlCol, a.x, a.y, b.x, b.y);
}

void AddSolid3(TJGdata& jg, const Pt& a, const Pt& b, const Pt& c) {
  FillSolid(jg.NewEntity(kEntSld3, jg.EntSld3, jg.EntSld3N), jg.w_SlCol, a.x, a.y, b.x, b.y, c.x,
            c.y);
}

// "sl" with two, three or four corners; repeated corners make the solid one
// of fewer corners.
void AddSolid(TJGdata& jg, const Fields& f) {
  const int n = f.n();
  const Pt p1 = PointAt(f, 1), p2 = PointAt(f, 3), p3 = PointAt(f, 5), p4 = PointAt(f, 7);
  if (n == 5) {
    AddSolid2(jg, p1, p2);
  } else if (n == 7) {
    if (Same(p1, p2)) {
      AddSolid2(jg, p1, p3);
    } else if (Same(p2, p3)) {
      AddSolid2(jg, p1, p2);
    } else {
      AddSolid3(jg, p1, p2, p3);
    }
  } else if (Same(p1, p2) && Same(p1, p3)) {
    AddSolid2(jg, p1, p4);
  } else if (Same(p2, p3) && Same(p2, p4)) {
    AddSolid2(jg, p1, p2);
  } else if (Same(p1, p2) && Same(p3, p4)) {
    AddSolid2(jg, p1, p3);
  } else if (Same(p4, p1) || Same(p4, p2) || Same(p4, p3)) {
    AddSolid3(jg, p1, p2, p3);
  } else if (Same(p3, p1) || Same(p3, p2)) {
    AddSolid3(jg, p1, p2, p4);
  } else if (Same(p2, p1)) {
    AddSolid3(jg, p1, p3, p4);
  } else {
    FillSolid(jg.NewEntity(kEntSld4, jg.EntSld4, jg.EntSld4N), jg.w_SlCol, p1.x, p1.y, p2.x, p2.y,
              p3.x, p3.y, p4.x, p4.y);
  }
}

bool IsRoundSolidCode(u16string_view f0) {
  return f0 == LineCode(u"sc") || f0 == LineCode(u"se") || f0 == LineCode(u"so") ||
         f0 == LineCode(u"sg");
}

// "sc", "se", "so", "sg": circular solids, read as the appender fills them.
void AddRoundSolid(TJGdata& jg, const Fields& f) {
  const u16string_view f0 = f[0];
  const auto fill = [&](auto& record, auto last) {
    FillRoundSolid(record, jg.w_SlCol, f.R(1), f.R(2), f.R(3), f.R(4), f.R(5), f.R(6), f.R(7),
                   last);
  };
  if (f0 == LineCode(u"sc")) {
    fill(jg.NewEntity(kEntSldC, jg.EntSldC, jg.EntSldCN), f.I(8));
  } else if (f0 == LineCode(u"se")) {
    fill(jg.NewEntity(kEntSldE, jg.EntSldE, jg.EntSldEN), f.I(8));
  } else if (f0 == LineCode(u"so")) {
    fill(jg.NewEntity(kEntSldO, jg.EntSldO, jg.EntSldON), f.R(8));
  } else {
    fill(jg.NewEntity(kEntSldG, jg.EntSldG, jg.EntSldGN), f.R(8));
  }
}

}  // namespace

bool ApplyHeaderLine(TJGdata& jg, const Fields& f) {
  if (ApplyTextKindTable(jg, f)) return true;
  const u16string_view f0 = f[0];
  const int n = f.n();
  if (f0 == LineCode(u"hk") && n >= 2) {
    jg.Jikukaku = f.R(1);
  } else if (f0 == LineCode(u"hs") && n >= 17) {
    for (int g = 0; g < 16; ++g) jg.LGrpScale[g] = f.R(g + 1);
  } else if (f0 == LineCode(u"hzs") && n >= 3) {
    jg.ZumenXsize = f.R(1);
    jg.ZumenYsize = f.R(2);
  } else if (f0 == LineCode(u"bz")) {
    jg.Zusun = true;
  } else if (f0 == LineCode(u"hn") && n >= 5) {
    jg.AreaX1 = f.R(1);
    jg.AreaY1 = f.R(2);
    jg.AreaX2 = f.R(3);
    jg.AreaY2 = f.R(4);
  } else if (f0 == LineCode(u"hrgb") && n >= 9) {
    // The table has 356 entries; further values have nowhere to go.
    for (int k = 1; k < n && k <= kRgbCount; ++k) jg.RGB[k - 1] = f.I(k);
  } else if (f0.starts_with(LineCode(u"lgn"))) {
    if (jg.w_LGrp >= 0 && jg.w_LGrp < 16) {
      jg.LGrpName[static_cast<size_t>(jg.w_LGrp)] = JoinName(f, 3);
    }
  } else if (f0.starts_with(LineCode(u"lyn"))) {
    const int32_t idx = jg.w_LGrp * 16 + jg.w_Lay;
    if (idx >= 0 && idx < 256) jg.LayName[static_cast<size_t>(idx)] = JoinName(f, 3);
  } else {
    return false;
  }
  return true;
}

bool ApplyStateLine(TJGdata& jg, const Fields& f) {
  return ApplyLayerLine(jg, f) || ApplyPenLine(jg, f) || ApplyTextStateLine(jg, f) ||
         ApplyModeLine(jg, f);
}

bool ApplyPointLine(TJGdata& jg, const Fields& f) {
  const u16string_view f0 = f[0];
  if (f0.starts_with(LineCode(u"hp")) && f.n() >= 3) {
    // The number sits between "hp" and the first kind marker; a later marker
    // test overrides an earlier one.
    u16string_view s = f0.substr(2);
    int32_t sta = 0;
    static constexpr u16string_view kMarkers[] = {u"-", u"ln", u"ci", u"ch"};
    for (int m = 0; m < 4; ++m) {
      const size_t at = f0.find(kMarkers[m]);
      if (at != u16string_view::npos) {
        s = f0.substr(2, at - 2);  // at >= 2: field 0 begins with "hp"
        sta = m + 1;
      }
    }
    const int32_t p = MyFunc::StrToIntZ(s);
    if (p >= 1 && p <= 99) {
      TJwwIndPoint& ip = jg.IPoints[static_cast<size_t>(p)];
      ip.flg = true;
      ip.x = f.R(1);
      ip.y = f.R(2);
      ip.sta = sta;
      ++jg.IPointN;
    }
    return true;
  }
  if (f0.starts_with(LineCode(u"hhp"))) {
    size_t e = f0.size();
    for (u16string_view marker :
         {u16string_view(u"ln"), u16string_view(u"ci"), u16string_view(u"ch")}) {
      const size_t at = f0.find(marker);
      if (at != u16string_view::npos && at >= 3) e = at - 3;
    }
    jg.w_IPNo = MyFunc::StrToIntZ(f0.substr(3, e));
    return true;
  }
  return false;
}

bool ApplyEntityLine(TJGdata& jg, Fields& f) {
  const u16string_view f0 = f[0];
  const int n = f.n();
  if (f0 == LineCode(u"ci") && (n == 4 || n >= 8)) {
    AddCircleOrArc(jg, f);
  } else if (const int code = TextCodeOf(f0); code >= 0 && n >= 6) {
    AddText(jg, f, code);
  } else if (f0 == LineCode(u"pt") && (n == 3 || n >= 6)) {
    AddPointOrMark(jg, f);
  } else if (f0 == LineCode(u"BL") && n >= 4) {
    AddBlock(jg, f);
  } else if (f0 == LineCode(u"sl") && (n == 5 || n == 7 || n >= 9)) {
    AddSolid(jg, f);
  } else if (IsRoundSolidCode(f0) && n >= 9) {
    AddRoundSolid(jg, f);
  } else {
    return false;
  }
  EndEntity(jg);
  return true;
}

void AddPlainLine(TJGdata& jg, const Fields& f) {
  AddPlainLine(jg, f.R(0), f.R(1), f.R(2), f.R(3));
}

void AddPlainLine(TJGdata& jg, double x1, double y1, double x2, double y2) {
  TJwwEntLine& l = jg.w_DimFl ? jg.EntSunLine : jg.NewEntity(kEntLine, jg.EntLine, jg.EntLineN);
  if (jg.w_DimFl) jg.SetEntAttr(l.att);
  l.CrvNo = jg.w_CrvFl && !jg.w_DimFl ? jg.w_CrvNo : 0;
  l.x1 = x1;
  l.y1 = y1;
  l.x2 = x2;
  l.y2 = y2;
  // A curve group or a dimension goes on past its lines.
  jg.w_Attr = 0;
  jg.w_IPNo = 0;
}

}  // namespace jwwgaibu
