// Filling entity records from the working state: the reader and the appender
// must give the same record for the same entity.
#pragma once

#include <cstdint>
#include <type_traits>

#include "JwwGaibu.h"

namespace jwwgaibu {

// The working text kind: a fixed kind (1..10) brings its size and colour,
// any other kind takes the free size.
inline void SetTextKind(const TJGdata& g, TJwwEntText& t) {
  t.cc = g.w_Mbs;
  t.cn = g.w_Mjs;
  if (g.w_Mjs >= 1 && g.w_Mjs <= 10) {
    const TJwwMojisyu& k = g.Mojisyu[g.w_Mjs];
    t.mw = k.W;
    t.mh = k.H;
    t.md = k.D;
    t.att.Col = k.C;
  } else {
    t.mw = g.w_MjsW;
    t.mh = g.w_MjsH;
    t.md = g.w_MjsD;
    t.att.Col = g.w_MjsC;
  }
}

// Straight-edged solids: the colour and two, three or four corners.
inline void FillSolid(TJwwEntSld2& e, int32_t color, double x1, double y1, double x2, double y2) {
  e.Color = color;
  e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
}

inline void FillSolid(TJwwEntSld3& e, int32_t color, double x1, double y1, double x2, double y2,
                      double x3, double y3) {
  e.Color = color;
  e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2, e.x3 = x3, e.y3 = y3;
}

inline void FillSolid(TJwwEntSld4& e, int32_t color, double x1, double y1, double x2, double y2,
                      double x3, double y3, double x4, double y4) {
  e.Color = color;
  e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2, e.x3 = x3, e.y3 = y3, e.x4 = x4, e.y4 = y4;
}

// Circular solids carry their values as given; the last one is a code (C, E)
// or an inner radius (O, G).
template <class Record, class Last>
void FillRoundSolid(Record& e, int32_t color, double cx, double cy, double r, double h, double ka,
                    double sa, double da, Last last) {
  e.Color = color;
  e.cx = cx;
  e.cy = cy;
  e.cr = r;
  e.he = h;
  e.ka = ka;
  e.sa = sa;
  e.da = da;
  if constexpr (std::is_same_v<Record, TJwwEntSldC>) {
    e.fl = last;
  } else {
    e.ri = last;
  }
}

}  // namespace jwwgaibu
