// Entity re-emission: writes the entities the model holds back to the host
// through the command writer, each attribute either kept or replaced.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "JwwGaibu.h"
#include "MyFunc.h"

namespace {

// Layer group and layer overrides apply only within 0..15.
int32_t PickLayer(int32_t over, int32_t own) { return over >= 0 && over <= 15 ? over : own; }

// Every other override keeps the entity's own value with -1.
int32_t PickValue(int32_t over, int32_t own) { return over == -1 ? own : over; }

// The record at index i, or nullptr when i lies outside the list.
template <class T>
const T* Entity(const std::vector<T>& list, int32_t count, int32_t i) {
  if (i < 0 || i >= count || static_cast<size_t>(i) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(i)];
}

int32_t OrderCount(const TJGdata& g) {
  return static_cast<int32_t>(
      std::min<size_t>(static_cast<size_t>(std::max(g.EntN, 0)), g.EntNo.size()));
}

void SendLayer(TJGdata& g, const TJwwEntAttr& at, int32_t a1, int32_t a2) {
  g.S_LGrp(PickLayer(a1, at.LGrp));
  g.S_Lay(PickLayer(a2, at.Lay));
}

void SendPen(TJGdata& g, const TJwwEntAttr& at, int32_t col, int32_t ltp, int32_t wid) {
  g.S_Col(PickValue(col, at.Col), 0);
  g.S_Ltp(PickValue(ltp, at.Ltp), 0);
  g.S_Wid(PickValue(wid, at.Wid));
}

// A colour override turns the text into a free-size text of its own size.
void SendTextSettings(TJGdata& g, const TJwwEntText& t, int32_t col, int32_t mbs) {
  if (col == -1) {
    g.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
  } else {
    g.S_Mjs(0, t.mw, t.mh, t.md, col, 0);
  }
  g.S_Mbs(PickValue(mbs, t.cc));
  g.S_Font(t.fo);
}

// Colour 10 carries the solid's RGB value; any other colour is a plain one.
void SendSolidColour(TJGdata& g, const TJwwEntAttr& at, int32_t color, int32_t col, int32_t scol) {
  if (col == -1) {
    if (at.Col == 10) {
      g.S_SCol(color);
    } else {
      g.S_Col(at.Col, 0);
    }
  } else if (col == 10) {
    g.S_SCol(scol);
  } else {
    g.S_Col(col, 0);
  }
}

struct Overrides {
  int32_t a1, a2, a3, a4, a5, a6, a7, a8;
};

// Writes one entity of the order list by its kind; lines are left to the caller.
void SendOther(TJGdata& g, const TJwwEntNo& en, const Overrides& o) {
  const int32_t no = en.no;
  switch (en.yn) {
    case kEntCirc: g.S_EntCircle(no, o.a1, o.a2, o.a3, o.a4, o.a5); break;
    case kEntArc: g.S_EntArc(no, o.a1, o.a2, o.a3, o.a4, o.a5); break;
    case kEntText: g.S_EntText(no, o.a1, o.a2, o.a6, o.a7); break;
    case kEntPnt: g.S_EntTen(no, o.a1, o.a2, o.a3, o.a5); break;
    case kEntMark: g.S_EntMark(no, o.a1, o.a2, o.a3, o.a5); break;
    case kEntDim: g.S_EntDim(no, o.a1, o.a2, o.a3, o.a4, o.a5, o.a6, o.a7); break;
    case kEntSld2: g.S_EntSolid2(no, o.a1, o.a2, o.a3, o.a8, o.a5); break;
    case kEntSld3: g.S_EntSolid3(no, o.a1, o.a2, o.a3, o.a8); break;
    case kEntSld4: g.S_EntSolid4(no, o.a1, o.a2, o.a3, o.a8); break;
    case kEntSldC: g.S_EntSolidC(no, o.a1, o.a2, o.a3, o.a8); break;
    case kEntSldE: g.S_EntSolidD(no, o.a1, o.a2, o.a3, o.a8, o.a5); break;
    case kEntSldO: g.S_EntSolidO(no, o.a1, o.a2, o.a3, o.a8); break;
    case kEntSldG: g.S_EntSolidG(no, o.a1, o.a2, o.a3, o.a8); break;
    default: break;  // block references and unknown kinds are not written back
  }
}

// Whether the order-list entry after j is a line of the open curve group cn.
bool GroupGoesOn(const TJGdata& g, int32_t j, int32_t cn) {
  if (cn <= 0) return false;
  const int64_t next = int64_t{j} + 1;
  if (next < 0 || next >= OrderCount(g)) return false;
  const TJwwEntNo& en = g.EntNo[static_cast<size_t>(next)];
  if (en.yn != kEntLine) return false;
  const TJwwEntLine* l = Entity(g.EntLine, g.EntLineN, en.no);
  return l != nullptr && l->CrvNo == cn;
}

}  // namespace

void TJGdata::S_EntLine(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const TJwwEntLine* e = Entity(EntLine, EntLineN, i);
  if (e == nullptr) return;
  SendLayer(*this, e->att, a1, a2);
  SendPen(*this, e->att, a3, a4, a5);
  S_Attr(e->att.Attr);
  S_Line(e->x1, e->y1, e->x2, e->y2);
}

void TJGdata::S_EntLine(int32_t i, int32_t j, int32_t& cn, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4, int32_t a5) {
  const TJwwEntLine* e = Entity(EntLine, EntLineN, i);
  if (e == nullptr) return;
  SendLayer(*this, e->att, a1, a2);
  SendPen(*this, e->att, a3, a4, a5);
  if (e->CrvNo > 0 && e->CrvNo != cn) {
    S_PLineStart();
    cn = e->CrvNo;
  }
  S_Attr(e->att.Attr);
  S_Line(e->x1, e->y1, e->x2, e->y2);
  if (!GroupGoesOn(*this, j, cn)) {
    if (cn > 0) S_PLineEnd();
    cn = 0;
  }
}

void TJGdata::S_EntCircle(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const TJwwEntCircle* e = Entity(EntCirc, EntCircN, i);
  if (e == nullptr) return;
  SendLayer(*this, e->att, a1, a2);
  SendPen(*this, e->att, a3, a4, a5);
  S_Attr(e->att.Attr);
  S_Circle(e->cx, e->cy, e->cr);
}

void TJGdata::S_EntArc(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const TJwwEntArc* e = Entity(EntArc, EntArcN, i);
  if (e == nullptr) return;
  SendLayer(*this, e->att, a1, a2);
  SendPen(*this, e->att, a3, a4, a5);
  S_Attr(e->att.Attr);
  S_Arc(e->cx, e->cy, e->cr, e->sa, e->ea, e->he, e->ka);
}

void TJGdata::S_EntTen(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
  const TJwwEntPnt* e = Entity(EntPnt, EntPntN, i);
  if (e == nullptr) return;
  SendLayer(*this, e->att, a1, a2);
  S_PCol(PickValue(a3, e->att.Col), 0);
  S_Wid(PickValue(a5, e->att.Wid));
  S_Attr(e->att.Attr);
  S_Ten(e->px, e->py);
}

void TJGdata::S_EntMark(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
  const TJwwEntMark* e = Entity(EntMark, EntMarkN, i);
  if (e == nullptr) return;
  SendLayer(*this, e->att, a1, a2);
  S_PCol(PickValue(a3, e->att.Col), 0);
  S_Wid(PickValue(a5, e->att.Wid));
  S_Attr(e->att.Attr);
  S_Mark(e->px, e->py, e->bai, e->ang, e->cod);
}

void TJGdata::S_EntText(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  const TJwwEntText* e = Entity(EntText, EntTextN, i);
  if (e == nullptr) return;
  SendLayer(*this, e->att, a1, a2);
  SendTextSettings(*this, *e, a3, a4);
  S_Attr(e->att.Attr);
  S_Text(e->no, e->x1, e->y1, e->x2, e->y2, e->st);
}

// Layer and flags come from the dimension, the pen from its line, the text
// settings from its text.
void TJGdata::S_EntDim(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                       int32_t a6, int32_t a7) {
  const TJwwEntDim* e = Entity(EntDim, EntDimN, i);
  if (e == nullptr) return;
  SendLayer(*this, e->att, a1, a2);
  SendPen(*this, e->lin.att, a3, a4, a5);
  SendTextSettings(*this, e->txt, a6, a7);
  S_Attr(e->att.Attr);
  S_Dim(e->lin.x1, e->lin.y1, e->lin.x2, e->lin.y2, e->txt.x1, e->txt.y1, e->txt.x2, e->txt.y2,
        e->txt.st);
}

void TJGdata::S_EntSolid2(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const TJwwEntSld2* e = Entity(EntSld2, EntSld2N, i);
  if (e == nullptr) return;
  SendLayer(*this, e->att, a1, a2);
  SendSolidColour(*this, e->att, e->Color, a3, a4);
  S_Wid(PickValue(a5, e->att.Wid));
  S_Attr(e->att.Attr);
  S_Solid2(e->x1, e->y1, e->x2, e->y2);
}

void TJGdata::S_EntSolid3(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  const TJwwEntSld3* e = Entity(EntSld3, EntSld3N, i);
  if (e == nullptr) return;
  SendLayer(*this, e->att, a1, a2);
  SendSolidColour(*this, e->att, e->Color, a3, a4);
  S_Attr(e->att.Attr);
  S_Solid3(e->x1, e->y1, e->x2, e->y2, e->x3, e->y3);
}

void TJGdata::S_EntSolid4(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  const TJwwEntSld4* e = Entity(EntSld4, EntSld4N, i);
  if (e == nullptr) return;
  SendLayer(*this, e->att, a1, a2);
  SendSolidColour(*this, e->att, e->Color, a3, a4);
  S_Attr(e->att.Attr);
  S_Solid4(e->x1, e->y1, e->x2, e->y2, e->x3, e->y3, e->x4, e->y4);
}

void TJGdata::S_EntSolidC(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  const TJwwEntSldC* e = Entity(EntSldC, EntSldCN, i);
  if (e == nullptr) return;
  SendLayer(*this, e->att, a1, a2);
  SendSolidColour(*this, e->att, e->Color, a3, a4);
  S_Attr(e->att.Attr);
  S_SolidC(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->fl);
}

void TJGdata::S_EntSolidD(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const TJwwEntSldC* e = Entity(EntSldE, EntSldEN, i);
  if (e == nullptr) return;
  SendLayer(*this, e->att, a1, a2);
  SendSolidColour(*this, e->att, e->Color, a3, a4);
  S_Wid(PickValue(a5, e->att.Wid));
  S_Attr(e->att.Attr);
  S_SolidD(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->fl);
}

void TJGdata::S_EntSolidO(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  const TJwwEntSldD* e = Entity(EntSldO, EntSldON, i);
  if (e == nullptr) return;
  SendLayer(*this, e->att, a1, a2);
  SendSolidColour(*this, e->att, e->Color, a3, a4);
  S_Attr(e->att.Attr);
  S_SolidO(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->ri);
}

void TJGdata::S_EntSolidG(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  const TJwwEntSldD* e = Entity(EntSldG, EntSldGN, i);
  if (e == nullptr) return;
  SendLayer(*this, e->att, a1, a2);
  SendSolidColour(*this, e->att, e->Color, a3, a4);
  S_Attr(e->att.Attr);
  S_SolidG(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->ri);
}

void TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                       int32_t a7, int32_t a8) {
  const Overrides o{a1, a2, a3, a4, a5, a6, a7, a8};
  if (Zusun) SendMem(u"bz");
  const int32_t n = OrderCount(*this);
  for (int32_t k = 0; k < n; ++k) {
    // The key is sampled only now and then: it costs a system call.
    if (k % 100 == 0 && MyFunc::EscapePressed()) {
      StopJwwGaibu();
      break;
    }
    const TJwwEntNo en = EntNo[static_cast<size_t>(k)];
    if (en.yn == kEntLine) {
      S_EntLine(en.no, a1, a2, a3, a4, a5);
    } else {
      SendOther(*this, en, o);
    }
  }
  // Back to the host's current layer, also after an abort.
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}

void TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                        int32_t a7, int32_t a8) {
  const Overrides o{a1, a2, a3, a4, a5, a6, a7, a8};
  if (Zusun) SendMem(u"bz");
  int32_t cn = 0;
  int32_t maxGroup = 0;
  bool aborted = false;
  // (curve group, order-list position) of every grouped line, in list order.
  std::vector<std::pair<int32_t, int32_t>> segments;

  const int32_t n = OrderCount(*this);
  for (int32_t k = 0; k < n; ++k) {
    if (k % 100 == 0 && MyFunc::EscapePressed()) {
      aborted = true;
      break;
    }
    const TJwwEntNo en = EntNo[static_cast<size_t>(k)];
    if (en.yn != kEntLine) {
      SendOther(*this, en, o);
      continue;
    }
    const TJwwEntLine* e = Entity(EntLine, EntLineN, en.no);
    if (e == nullptr) continue;
    if (e->CrvNo <= 0) {
      S_EntLine(en.no, k, cn, a1, a2, a3, a4, a5);
    } else {
      maxGroup = std::max(maxGroup, e->CrvNo);
      segments.emplace_back(e->CrvNo, k);
    }
  }

  if (!aborted && maxGroup > 0) {
    // Each group's segments are bucketed once, so the walk stays linear in the
    // list instead of rescanning it for every group and segment.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    size_t p = 0;
    for (int64_t c = 1; c <= maxGroup; ++c) {
      if (MyFunc::EscapePressed()) {
        aborted = true;
        break;
      }
      cn = 0;
      for (; p < segments.size() && segments[p].first == c; ++p) {
        const int32_t k = segments[p].second;
        const bool more = p + 1 < segments.size() && segments[p + 1].first == c;
        // j is the position just before the next segment; past the list when none follows.
        const int32_t j = more ? segments[p + 1].second - 1 : n;
        S_EntLine(EntNo[static_cast<size_t>(k)].no, j, cn, a1, a2, a3, a4, a5);
      }
    }
  }

  if (aborted) StopJwwGaibu();
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}

void TJGdata::StopJwwGaibu() {
  // Only the queue goes; the write state still records what was last sent.
  t_MemN = 0;
  t_Mem.clear();
}
