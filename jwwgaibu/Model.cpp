// The exchange data model: defaults, list growth and attribute helpers.
#include "JwwGaibu.h"

TJGdata::TJGdata() { DataInit(); }

TJGdata::~TJGdata() { DataFree(); }

void TJGdata::DataInit() {
  MojiCode = false;
  Jikukaku = 0.0;
  ZumenFile.clear();
  for (double& s : LGrpScale) s = 1.0;
  ZumenXsize = 1189.0;
  ZumenYsize = 841.0;
  // Kinds are numbered from 1, so the loop leaves slot 0 as it was.
  for (int k = 1; k <= 10; ++k) Mojisyu[k] = TJwwMojisyu{3.0, 3.0, 0.0, 2};
  Zusun = false;
  AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;
  CurLGrp = 0;
  CurLay = 0;
  CurCol = 1;
  CurLtp = 1;
  CurWid = 0;
  CurMjs = 1;
  CurMjsW = 2.0;
  CurMjsH = 2.0;
  CurMjsD = 0.0;
  CurMjsC = 1;
  CurFont.clear();
  LGrpStat.assign(16, 0);
  LGrpName.assign(16, std::u16string());
  LayStat.assign(256, 0);
  LayName.assign(256, std::u16string());
  IPoints.assign(100, TJwwIndPoint{});
  IPointN = 0;
  WidF = false;

  // The working attributes start where the writer's state starts; the
  // per-entity and grouping state is not part of that.
  S_Init();
  w_IPNo = 0;
  w_Attr = 0;
  w_CrvNo = 0;
  w_CrvFl = false;
  w_DimFl = false;

  EntSunLine = TJwwEntLine{};
  EntSunLine.att.Col = 1;
  EntSunLine.att.Ltp = 1;
  EntSunLine.x2 = 1.0;

  // Each count is held apart from its list rather than read from the list's size, so counts and
  // lists have to be reset together.
  EntN = 0;
  EntNo.clear();
  EntLineN = EntCircN = EntArcN = EntTextN = EntPntN = EntMarkN = EntDimN = EntBlkN = 0;
  EntSld2N = EntSld3N = EntSld4N = EntSldCN = EntSldEN = EntSldON = EntSldGN = 0;
  EntLine.clear();
  EntCirc.clear();
  EntArc.clear();
  EntText.clear();
  EntPnt.clear();
  EntMark.clear();
  EntDim.clear();
  EntBlk.clear();
  EntSld2.clear();
  EntSld3.clear();
  EntSld4.clear();
  EntSldC.clear();
  EntSldE.clear();
  EntSldO.clear();
  EntSldG.clear();
  t_MemN = 0;
  t_Mem.clear();
  t_PLineN = 0;
  t_PLine.clear();
  aCol = 0;
  aSCol = 0;
}

namespace {
template <class T>
void Release(std::vector<T>& v) {
  // clear() would keep the capacity. Swapping with an empty temporary passes the buffer to it, and
  // it is freed at the end of the statement.
  std::vector<T>().swap(v);
}
}  // namespace

// Until DataInit runs again a count can exceed the length of its emptied list, so it must not be
// used as an index bound.
void TJGdata::DataFree() {
  // Counts stay as they are; only the storage goes.
  Release(LGrpStat);
  Release(LGrpName);
  Release(LayStat);
  Release(LayName);
  Release(IPoints);
  Release(EntNo);
  Release(EntLine);
  Release(EntCirc);
  Release(EntArc);
  Release(EntText);
  Release(EntPnt);
  Release(EntMark);
  Release(EntDim);
  Release(EntBlk);
  Release(EntSld2);
  Release(EntSld3);
  Release(EntSld4);
  Release(EntSldC);
  Release(EntSldE);
  Release(EntSldO);
  Release(EntSldG);
  t_Mem.clear();
  Release(t_PLine);
}

void TJGdata::SetEntNo(int32_t a_yn, int32_t a_no) {
  TJwwEntNo& e = GrowAppend(EntNo, EntN);
  e.yn = a_yn;
  e.no = a_no;
}

// Copies the working attributes as they stand now; later changes to them do not reach at. The
// curve and dimension state is not carried over here.
void TJGdata::SetEntAttr(TJwwEntAttr& at) const {
  at.IPNo = w_IPNo;
  at.LGrp = w_LGrp;
  at.Lay = w_Lay;
  at.Col = w_Col;
  at.Ltp = w_Ltp;
  at.Wid = w_Wid;
  at.Attr = w_Attr;
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) { a1 = a2; }

// Turns a list position into a colour number, with zero or less meaning the current colour. There
// is no upper limit: 25 gives 116, the last colour GetColorDisp lists, and 26 gives 117, which it
// shows as 0.
int32_t TJGdata::GetColorItems(int32_t col) const {
  if (col <= 0) return CurCol;
  if (col <= 9) return col;
  // List position 10 is colour 101, the first extended colour; wraps like the host's 32-bit sums.
  return static_cast<int32_t>(static_cast<uint32_t>(col) + 91u);
}

int32_t TJGdata::GetLtypeItems(int32_t ltp) const {
  if (ltp <= 0) return CurLtp;
  if (ltp <= 9) return ltp;
  // Number 10 is skipped, so positions 10 to 18 give 11 to 19; position 19 then jumps to 31.
  if (ltp <= 18) return ltp + 1;
  return static_cast<int32_t>(static_cast<uint32_t>(ltp) + 12u);
}

int32_t TJGdata::GetColorDisp(int32_t col) {
  struct Rgb {
    int32_t col, r, g, b;
  };
  static constexpr Rgb kTable[] = {
      {1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},
      {5, 192, 0, 192},     {6, 0, 0, 255},     {7, 0, 128, 128},    {8, 255, 0, 128},
      {9, 255, 128, 255},   {101, 0, 0, 0},     {102, 255, 0, 0},    {103, 0, 255, 0},
      {104, 0, 0, 255},     {105, 255, 255, 0}, {106, 255, 0, 255},  {107, 0, 255, 255},
      {108, 0, 0, 0},       {109, 192, 0, 128}, {110, 192, 128, 64}, {111, 255, 128, 0},
      {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192},
      {116, 128, 128, 128},
  };
  for (const Rgb& e : kTable) {
    // Red goes in the lowest byte: colour 8 gives 255 + 0 * 256 + 128 * 65536 = 8388863.
    if (e.col == col) return e.r + e.g * 256 + e.b * 65536;
  }
  return 0;
}

int32_t TJGdata::ResolveWidth(int32_t wid) const {
  const int32_t w = wid == -1 ? CurWid : wid;
  // The range check also covers a width taken from CurWid. 30000 is kept, while 30001 or -2
  // becomes 0.
  return w < 0 || w > 30000 ? 0 : w;
}

void TJGdata::ResolveTextKind(int32_t& mjs, double& mw, double& mh, double& md, int32_t& col,
                              int32_t mode) const {
  // Done before the early return, so a list position is converted for an explicit kind too.
  if (mode == 1) col = GetColorItems(col);
  if (mjs >= 0 && mjs <= 10) return;
  mjs = CurMjs;
  // Size, spacing and colour are replaced only when the current kind is 0. With mjs -1 and CurMjs
  // 1 the caller gets kind 1 and its own mw, mh and md back; with CurMjs 0 even a colour converted
  // above is overwritten.
  if (mjs != 0) return;
  mw = CurMjsW;
  mh = CurMjsH;
  md = CurMjsD;
  col = CurMjsC;
}
