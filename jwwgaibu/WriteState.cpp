#include "WriteState.h"

#include <utility>

WriteStateAside::WriteStateAside(TJGdata& JG)
    : JG_(JG),
      flgLGrp_(JG.w_FlgLGrp),
      flgLay_(JG.w_FlgLay),
      flgCol_(JG.w_FlgCol),
      flgLtp_(JG.w_FlgLtp),
      flgWid_(JG.w_FlgWid),
      flgMjs_(JG.w_FlgMjs),
      flgMbs_(JG.w_FlgMbs),
      flgFont_(JG.w_FlgFont),
      flgPCol_(JG.w_FlgPCol),
      flgSCol_(JG.w_FlgSCol),
      ipNo_(JG.w_IPNo),
      lGrp_(JG.w_LGrp),
      lay_(JG.w_Lay),
      col_(JG.w_Col),
      ltp_(JG.w_Ltp),
      wid_(JG.w_Wid),
      mjs_(JG.w_Mjs),
      mjsW_(JG.w_MjsW),
      mjsH_(JG.w_MjsH),
      mjsD_(JG.w_MjsD),
      mjsC_(JG.w_MjsC),
      mbs_(JG.w_Mbs),
      font_(JG.w_Font),
      attr_(JG.w_Attr),
      crvNo_(JG.w_CrvNo),
      crvFl_(JG.w_CrvFl),
      dimFl_(JG.w_DimFl),
      ptCol_(JG.w_PtCol),
      slCol_(JG.w_SlCol),
      memN_(JG.t_MemN),
      mem_(std::move(JG.t_Mem)),
      pLineN_(JG.t_PLineN),
      pLine_(std::move(JG.t_PLine)) {
  JG.t_MemN = 0;
  JG.t_Mem.clear();
  JG.t_PLineN = 0;
  JG.t_PLine.clear();
}

WriteStateAside::~WriteStateAside() {
  TJGdata& JG = JG_;
  JG.w_FlgLGrp = flgLGrp_;
  JG.w_FlgLay = flgLay_;
  JG.w_FlgCol = flgCol_;
  JG.w_FlgLtp = flgLtp_;
  JG.w_FlgWid = flgWid_;
  JG.w_FlgMjs = flgMjs_;
  JG.w_FlgMbs = flgMbs_;
  JG.w_FlgFont = flgFont_;
  JG.w_FlgPCol = flgPCol_;
  JG.w_FlgSCol = flgSCol_;
  JG.w_IPNo = ipNo_;
  JG.w_LGrp = lGrp_;
  JG.w_Lay = lay_;
  JG.w_Col = col_;
  JG.w_Ltp = ltp_;
  JG.w_Wid = wid_;
  JG.w_Mjs = mjs_;
  JG.w_MjsW = mjsW_;
  JG.w_MjsH = mjsH_;
  JG.w_MjsD = mjsD_;
  JG.w_MjsC = mjsC_;
  JG.w_Mbs = mbs_;
  JG.w_Font = std::move(font_);
  JG.w_Attr = attr_;
  JG.w_CrvNo = crvNo_;
  JG.w_CrvFl = crvFl_;
  JG.w_DimFl = dimFl_;
  JG.w_PtCol = ptCol_;
  JG.w_SlCol = slCol_;
  JG.t_MemN = memN_;
  JG.t_Mem = std::move(mem_);
  JG.t_PLineN = pLineN_;
  JG.t_PLine = std::move(pLine_);
}
