// The plain procedures the engine's faster ones are checked against.
#include "PlainProcedures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "Layout.h"
#include "MyFunc.h"

namespace plain {

namespace {

using MyFunc::kTol;

// Degrees to radians for the engine's own trigonometry (full pi).
double Rad(double deg) { return deg / 180 * std::numbers::pi; }

struct Pt {
  double x = 0;
  double y = 0;
};

Pt Rot(double x, double y, double deg) {
  Pt p;
  MyFunc::RotateDeg(p.x, p.y, x, y, 0, 0, deg);
  return p;
}

// The text kind the value texts are written with.
struct TextKindValues {
  int32_t mjs = 1;
  double W = 3, Ht = 3, D = 0;
  int32_t C = 2;
};

TextKindValues ChooseTextKind(int32_t textKind, const TJGdata& JG) {
  TextKindValues t;
  int32_t mjs = 0;
  if (textKind >= 1 && textKind <= 10) {
    mjs = textKind;
  } else if (JG.CurMjs == 0) {
    // The drawing's current kind is a free size.
    t.mjs = 0;
    t.W = JG.CurMjsW;
    t.Ht = JG.CurMjsH;
    t.D = JG.CurMjsD;
    t.C = JG.CurMjsC;
    return t;
  } else {
    mjs = JG.CurMjs < 1 || JG.CurMjs > 10 ? 1 : JG.CurMjs;
  }
  t.mjs = mjs;
  t.W = JG.Mojisyu[mjs].W;
  t.Ht = JG.Mojisyu[mjs].H;
  t.D = JG.Mojisyu[mjs].D;
  t.C = JG.Mojisyu[mjs].C;
  return t;
}

std::u16string BareText(const DimOptions& o, double length) {
  return DimValueText(u"", u"", length, o.Precision, o.Rounding, 0, o.ValueUnit, false, false,
                      false);
}

std::u16string FullText(const DimOptions& o, double length) {
  return DimValueText(o.Prefix, o.Suffix, length, o.Precision, o.Rounding, o.ShowTrailingZeros,
                      o.ValueUnit, o.ThousandsComma, o.AppendUnit, o.FullWidth);
}

// One end of a wide span: a line arrow's two barbs, or a point marker.
void QueueEndMark(TJGdata& JG, const DimOptions& o, double S, int32_t kind, Pt at, double dir) {
  if (kind == 0) {
    for (const double phi : {dir + 180 + o.ArrowAngle, dir + 180 - o.ArrowAngle}) {
      const double len = o.ArrowLength * S;
      const double bx = at.x + len * MyFunc::Cos(Rad(phi));
      const double by = at.y + len * MyFunc::Sin(Rad(phi));
      JG.S_Attr(4);
      JG.S_Line(at.x, at.y, bx, by);
    }
  } else {
    JG.S_Attr(4);
    JG.S_Mark(at.x, at.y, o.MarkerScale, dir, kind);
  }
}

void QueueNarrowMark(TJGdata& JG, const DimOptions& o, double slashScale, Pt at, double dir) {
  JG.S_Attr(4);
  if (o.NarrowMark == 0) {
    JG.S_Mark(at.x, at.y, slashScale, dir, 10);
  } else {
    JG.S_Ten(at.x, at.y);
  }
}

}  // namespace

// The list is searched from its first entry for one within 1e-10 in x and in
// y; a new point goes at the end with mode 1, and the list's length is the
// next multiple of 100 that holds it.
void AddPoint(PointList& points, double x, double y) {
  const auto first = points.pnt.begin();
  const auto last = first + points.pnn;
  const auto samePosition = [&](const T1pField& p) {
    return std::abs(p.x - x) <= kTol && std::abs(p.y - y) <= kTol;
  };
  if (std::find_if(first, last, samePosition) != last) return;
  ++points.pnn;
  const auto count = static_cast<size_t>(points.pnn);
  if (points.pnt.size() < count) points.pnt.resize((count + 99) / 100 * 100);
  points.pnt[count - 1] = T1pField{x, y, 1};
}

void SortPoints(PointList& points) {
  for (int32_t i = 0; i + 1 < points.pnn; ++i) {
    T1pField& a = points.pnt[static_cast<size_t>(i)];
    double bx = a.x, by = a.y;
    int32_t chosen = -1;
    for (int32_t j = i + 1; j < points.pnn; ++j) {
      const T1pField& b = points.pnt[static_cast<size_t>(j)];
      const bool take = std::abs(bx - b.x) <= kTol ? by > b.y : bx > b.x;
      if (take) {
        bx = b.x;
        by = b.y;
        chosen = j;
      }
    }
    if (chosen >= 0) {
      T1pField& c = points.pnt[static_cast<size_t>(chosen)];
      MyFunc::SwapReal(a.x, c.x);
      MyFunc::SwapReal(a.y, c.y);
    }
  }
}

// The sorted list cut into runs first: a run ends at the first entry whose x
// is not within 1e-10 of the run's first entry's. Then each run is cleared,
// and its entry nearest to hy is measured: a later entry is nearer only when
// strictly so, so on a tie the first one wins.
void KeepOnePointPerPosition(PointList& points, double hy) {
  const auto first = points.pnt.begin();
  const auto last = first + points.pnn;
  std::vector<std::vector<T1pField>::iterator> runStarts;
  for (auto run = first; run != last;) {
    runStarts.push_back(run);
    const double x0 = run->x;
    run = std::find_if_not(run + 1, last,
                           [x0](const T1pField& p) { return std::abs(p.x - x0) <= kTol; });
  }
  runStarts.push_back(last);
  const auto distance = [hy](const T1pField& p) { return std::abs(p.y - hy); };
  for (size_t r = 0; r + 1 < runStarts.size(); ++r) {
    const auto begin = runStarts[r], end = runStarts[r + 1];
    for (auto p = begin; p != end; ++p) p->mode = 0;
    auto nearest = begin;
    for (auto p = begin + 1; p != end; ++p) {
      if (distance(*p) < distance(*nearest)) nearest = p;
    }
    nearest->mode = 1;
  }
}

void QueueDimensionChain(const DimOptions& o, TJGdata& JG, const WorkFrame& f,
                         const PointList& points) {
  const double S = f.S;
  const double J = f.Jikukaku;

  // Spans between neighbouring measured points.
  std::vector<int32_t> spanPoint;
  for (int32_t i = 0; i < points.pnn; ++i) {
    if (points.pnt[static_cast<size_t>(i)].mode != 0) spanPoint.push_back(i);
  }
  const size_t m = spanPoint.size() - 1;
  auto Q = [&](size_t k) -> const T1pField& {
    return points.pnt[static_cast<size_t>(spanPoint[k])];
  };
  std::vector<double> spanLen(m);
  std::vector<int32_t> spanRow(m, 0);
  // Far left of every text, so the first text always finds row 1 free.
  std::vector<double> rowEnd(m, points.pnt[0].x - 1000000 * S);
  std::vector<bool> endRoom(m + 1, false);
  for (size_t k = 0; k < m; ++k) spanLen[k] = std::abs(Q(k + 1).x - Q(k).x);

  const TextKindValues tk = ChooseTextKind(o.TextKind, JG);

  auto Extent = [&](int32_t kind) {
    MarkerExtent e = MarkerExtentOf(kind, o.ArrowLength, o.ArrowAngle);
    if (kind > 0) {
      e.along = e.along * o.MarkerScale;
      e.across = e.across * o.MarkerScale;
    }
    e.along = e.along * S;
    e.across = e.across * S;
    return e;
  };
  const MarkerExtent start = Extent(o.StartMark);
  const MarkerExtent end = Extent(o.EndMark);
  const double across = start.across > end.across ? end.across : start.across;
  const double slashScale = across / (std::sqrt(2.0) * 1.25 * S);
  const double markRoom = start.along + end.along;

  // Rows for texts wider than their span: the first row whose last text ends
  // (gap included) strictly left of this text.
  for (size_t i = 0; i < m; ++i) {
    if (BareText(o, spanLen[i]) == u"0") continue;
    const double tw = MyFunc::TextWidthUnits(FullText(o, spanLen[i]), tk.W, tk.D) * S;
    if (spanLen[i] >= tw) continue;
    const double left = 0.5 * spanLen[i] + Q(i).x - 0.5 * tw;
    spanRow[i] = 1;
    for (size_t r = 1; r <= m; ++r) {
      if (rowEnd[r - 1] < left) {
        rowEnd[r - 1] = left + tw + (tk.W + tk.D) * S;
        spanRow[i] = static_cast<int32_t>(r);
        break;
      }
    }
  }

  for (size_t i = 0; i < m; ++i) {
    if (markRoom < spanLen[i]) {
      endRoom[i] = true;
      endRoom[i + 1] = true;
    }
  }

  const double theta = TextAngle(J);

  JG.S_LGrp(JG.CurLGrp);
  JG.S_Lay(JG.CurLay);
  JG.S_Col(JG.CurCol, 0);
  JG.S_PCol(JG.CurCol, 0);
  JG.S_Ltp(JG.CurLtp, 0);
  JG.S_Wid(JG.CurWid);
  JG.S_Font(JG.CurFont);

  // Extension lines, from just off each point to just past the dimension line.
  for (size_t k = 0; k <= m; ++k) {
    const double x = Q(k).x, y = Q(k).y;
    if (std::abs(f.hy - y) - o.ExtensionOffset <= kTol) continue;
    Pt a, b;
    if (f.hy >= y) {
      a = Rot(x, y + o.ExtensionOffset, J);
      b = Rot(x, f.hy + o.ExtensionOvershoot, J);
    } else {
      a = Rot(x, y - o.ExtensionOffset, J);
      b = Rot(x, f.hy - o.ExtensionOvershoot, J);
    }
    JG.S_Attr(4);
    JG.S_Line(a.x, a.y, b.x, b.y);
  }

  // Dimension line segments with their texts and leaders.
  for (size_t i = 0; i < m; ++i) {
    const Pt L1 = Rot(Q(i).x, f.hy, J);
    const Pt L2 = Rot(Q(i).x + spanLen[i], f.hy, J);
    const Pt M{(L1.x + L2.x) / 2, (L1.y + L2.y) / 2};
    if (BareText(o, spanLen[i]) == u"0") {
      JG.S_Attr(4);
      JG.S_Line(L1.x, L1.y, L2.x, L2.y);
      continue;
    }
    const std::u16string t = FullText(o, spanLen[i]);
    const double tw = MyFunc::TextWidthUnits(t, tk.W, tk.D) * S;
    const int32_t r = spanRow[i];
    const double g = o.TextGap;
    Pt off;
    double leader = 0;
    if (r == 0) {
      off = Rot(-tw / 2, g, theta);
    } else {
      // The text goes to the side of the point where the height point lies,
      // judged in the text's own frame.
      const Pt h = Rot(f.hx, f.hy, J);
      const Pt hText = Rot(h.x, h.y, -theta);
      const Pt q = Rot(Q(i).x, Q(i).y, J);
      const Pt qText = Rot(q.x, q.y, -theta);
      const double step = tk.Ht * S + g;
      if (hText.y >= qText.y) {
        off = Rot(-tw / 2, step * r + g, theta);
        leader = step * r;
      } else {
        off = Rot(-tw / 2, -step * (r + 1), theta);
        leader = -step * r;
      }
    }
    const Pt T{M.x + off.x, M.y + off.y};
    const Pt V{10 * MyFunc::Cos(Rad(theta)), 10 * MyFunc::Sin(Rad(theta))};
    if (!o.AsDimensionEntity) {
      JG.S_Attr(4);
      JG.S_Line(L1.x, L1.y, L2.x, L2.y);
      JG.S_Mjs(tk.mjs, tk.W, tk.Ht, tk.D, tk.C, 0);
      JG.S_Mbs(0);
      JG.S_Attr(4);
      JG.S_Text(2, T.x, T.y, V.x, V.y, t);
    } else {
      JG.S_Mjs(tk.mjs, tk.W, tk.Ht, tk.D, tk.C, 0);
      JG.S_Dim(L1.x, L1.y, L2.x, L2.y, T.x, T.y, V.x, V.y, t);
    }
    if (r >= 1) {
      const Pt e = Rot(0, leader, theta);
      JG.S_Attr(4);
      JG.S_Line(M.x, M.y, M.x + e.x, M.y + e.y);
    }
  }

  // End markers: each wide span carries both its own, so an inner point between
  // two wide spans gets two; a point whose spans are all narrow gets one mark.
  for (size_t i = 0; i < m; ++i) {
    const Pt L1 = Rot(Q(i).x, f.hy, J);
    const Pt L2 = Rot(Q(i).x + spanLen[i], f.hy, J);
    if (markRoom < spanLen[i]) {
      QueueEndMark(JG, o, S, o.StartMark, L1, MyFunc::AngleDeg(L1.x - L2.x, L1.y - L2.y));
      QueueEndMark(JG, o, S, o.EndMark, L2, MyFunc::AngleDeg(L2.x - L1.x, L2.y - L1.y));
    } else {
      const double a = MyFunc::AngleDeg(L2.x - L1.x, L2.y - L1.y);
      if (!endRoom[i]) QueueNarrowMark(JG, o, slashScale, L1, a);
      if (i == m - 1 && !endRoom[m]) QueueNarrowMark(JG, o, slashScale, L2, a);
    }
  }

  JG.S_Mjs(JG.CurMjs, JG.CurMjsW, JG.CurMjsH, JG.CurMjsD, JG.CurMjsC, 0);
}

}  // namespace plain
