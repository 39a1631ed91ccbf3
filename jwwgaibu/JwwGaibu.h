// TJGdata: everything Jw_cad hands over in JWC_TEMP.TXT, and the command
// queue that goes back. One object per run; plain public fields.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "LineQueue.h"
#include "MyFunc.h"

// Entity kind numbers (TJwwEntNo::yn).
enum : int32_t {
  kEntLine = 1,
  kEntCirc = 2,
  kEntArc = 3,
  kEntText = 4,
  kEntPnt = 5,
  kEntMark = 6,
  kEntDim = 7,
  kEntBlk = 8,
  kEntSld2 = 9,
  kEntSld3 = 10,
  kEntSld4 = 11,
  kEntSldC = 12,
  kEntSldE = 13,
  kEntSldO = 14,
  kEntSldG = 15,
};

struct TJwwEntAttr {
  int32_t IPNo = 0;
  int32_t LGrp = 0;
  int32_t Lay = 0;
  int32_t Col = 0;
  int32_t Ltp = 0;
  int32_t Wid = 0;
  int32_t Attr = 0;
};

struct TJwwEntLine {
  TJwwEntAttr att;
  int32_t CrvNo = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntCircle {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0;
};

struct TJwwEntArc {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0, sa = 0, ea = 0, he = 0, ka = 0;
};

struct TJwwEntText {
  TJwwEntAttr att;
  int32_t no = 0;  // text line code 0..9 ("ch" .. "c2")
  int32_t cc = 0;  // base point 0..8
  int32_t cn = 0;  // text kind
  double mw = 0, mh = 0, md = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::u16string fo;
  std::u16string st;
};

struct TJwwEntPnt {
  TJwwEntAttr att;
  double px = 0, py = 0;
};

struct TJwwEntMark {
  TJwwEntAttr att;
  double px = 0, py = 0, bai = 0, ang = 0;
  int32_t cod = 0;
};

struct TJwwEntDim {
  TJwwEntAttr att;
  TJwwEntLine lin;
  TJwwEntText txt;
};

struct TJwwEntBlk {
  TJwwEntAttr att;
  double px = 0, py = 0;
  std::u16string nam;
};

struct TJwwEntSld2 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntSld3 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

struct TJwwEntSld4 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};

struct TJwwEntSldC {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  int32_t fl = 0;
};

struct TJwwEntSldD {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0, ri = 0;
};

struct TJwwPLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwIndPoint {
  bool flg = false;
  double x = 0, y = 0;
  int32_t sta = 0;  // 0 plain, 1 "-", 2 "ln", 3 "ci", 4 "ch"
};

struct TJwwEntNo {
  int32_t yn = 0;  // entity kind
  int32_t no = 0;  // index in that kind's list
};

struct TJwwMojisyu {
  double W = 0, H = 0, D = 0;
  int32_t C = 0;
};

// Appends one zeroed element to a growable list whose count is authoritative:
// the count rises by one and the list's length grows in blocks of 1000.
template <class T>
T& GrowAppend(std::vector<T>& list, int32_t& count) {
  ++count;
  if (count % 1000 == 1) {
    const size_t n = static_cast<size_t>(count) + 999;
    // The new block is written at once (zeroed); within the room a list has
    // its pages are mapped in one go.
    if (n <= list.capacity() && n > list.size()) {
      MyFunc::MapForFill(list.data() + list.size(), (n - list.size()) * sizeof(T));
    }
    list.resize(n);
  }
  T& e = list[static_cast<size_t>(count) - 1];
  e = T{};
  return e;
}

class TJGdata {
 public:
  TJGdata();   // Create: runs DataInit
  ~TJGdata();  // Destroy: runs DataFree
  TJGdata(const TJGdata&) = delete;
  TJGdata& operator=(const TJGdata&) = delete;

  // ---- Model (working attributes, header, tables, selection) ----
  bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true, w_FlgWid = true,
       w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true, w_FlgPCol = true, w_FlgSCol = true;
  int32_t w_IPNo = 0;
  int32_t w_LGrp = 0;
  int32_t w_Lay = 0;
  int32_t w_Col = 1;
  int32_t w_Ltp = 1;
  int32_t w_Wid = 0;
  int32_t w_Mjs = 1;
  double w_MjsW = 2.0, w_MjsH = 2.0, w_MjsD = 0.0;
  int32_t w_MjsC = 1;
  int32_t w_Mbs = 0;
  std::u16string w_Font;
  int32_t w_Attr = 0;
  int32_t w_CrvNo = 0;
  bool w_CrvFl = false;
  bool w_DimFl = false;
  int32_t w_PtCol = 1;
  int32_t w_SlCol = 0;

  bool MojiCode = false;
  double Jikukaku = 0.0;
  std::u16string ZumenFile;
  double LGrpScale[16] = {};
  double ZumenXsize = 1189.0, ZumenYsize = 841.0;
  TJwwMojisyu Mojisyu[11] = {};  // index 1..10; element 0 unused
  int32_t RGB[356] = {};
  bool Zusun = false;
  double AreaX1 = 0, AreaY1 = 0, AreaX2 = 0, AreaY2 = 0;
  int32_t CurLGrp = 0, CurLay = 0, CurCol = 1, CurLtp = 1, CurWid = 0, CurMjs = 1;
  double CurMjsW = 2.0, CurMjsH = 2.0, CurMjsD = 0.0;
  int32_t CurMjsC = 1;
  std::u16string CurFont;
  std::vector<TJwwIndPoint> IPoints;  // length 100, entries 1..99
  int32_t IPointN = 0;
  bool WidF = false;
  std::vector<int32_t> LGrpStat;         // 16
  std::vector<std::u16string> LGrpName;  // 16
  std::vector<int32_t> LayStat;          // 256, index group*16 + layer
  std::vector<std::u16string> LayName;   // 256

  int32_t EntN = 0;
  std::vector<TJwwEntNo> EntNo;
  int32_t EntLineN = 0;
  std::vector<TJwwEntLine> EntLine;
  TJwwEntLine EntSunLine;
  int32_t EntCircN = 0;
  std::vector<TJwwEntCircle> EntCirc;
  int32_t EntArcN = 0;
  std::vector<TJwwEntArc> EntArc;
  int32_t EntTextN = 0;
  std::vector<TJwwEntText> EntText;
  int32_t EntPntN = 0;
  std::vector<TJwwEntPnt> EntPnt;
  int32_t EntMarkN = 0;
  std::vector<TJwwEntMark> EntMark;
  int32_t EntDimN = 0;
  std::vector<TJwwEntDim> EntDim;
  int32_t EntBlkN = 0;
  std::vector<TJwwEntBlk> EntBlk;
  int32_t EntSld2N = 0;
  std::vector<TJwwEntSld2> EntSld2;
  int32_t EntSld3N = 0;
  std::vector<TJwwEntSld3> EntSld3;
  int32_t EntSld4N = 0;
  std::vector<TJwwEntSld4> EntSld4;
  int32_t EntSldCN = 0;
  std::vector<TJwwEntSldC> EntSldC;
  int32_t EntSldEN = 0;
  std::vector<TJwwEntSldC> EntSldE;
  int32_t EntSldON = 0;
  std::vector<TJwwEntSldD> EntSldO;
  int32_t EntSldGN = 0;
  std::vector<TJwwEntSldD> EntSldG;

  int32_t t_MemN = 0;
  LineQueue t_Mem;
  int32_t t_PLineN = 0;
  std::vector<TJwwPLine> t_PLine;

  int32_t aCol = 0;
  int32_t aSCol = 0;

  // ---- Model methods ----
  void DataInit();
  // Adds one entity as both the reader and the appender do: its order entry,
  // a new zeroed record, the working attributes. Returns the new record.
  template <class T>
  T& NewEntity(int32_t kind, std::vector<T>& list, int32_t& count) {
    SetEntNo(kind, count);
    T& e = GrowAppend(list, count);
    SetEntAttr(e.att);
    return e;
  }
  void DataFree();
  void SetEntNo(int32_t a_yn, int32_t a_no);
  void SetEntAttr(TJwwEntAttr& at) const;
  static void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);
  int32_t GetColorItems(int32_t col) const;
  int32_t GetLtypeItems(int32_t ltp) const;
  static int32_t GetColorDisp(int32_t col);
  // A line width as the writer and the appender take it: -1 is the drawing's
  // current width, and one outside 0..30000 is 0.
  int32_t ResolveWidth(int32_t wid) const;
  // A text kind as the writer and the appender take it, in place: with mode 1
  // col is a list position; a kind outside 0..10 is the drawing's current
  // one, which brings the current free size and colour when it is 0.
  void ResolveTextKind(int32_t& mjs, double& mw, double& mh, double& md, int32_t& col,
                       int32_t mode) const;

  // ---- Reader ----
  // Reads fn into the model. Missing or unreadable files leave the defaults.
  // True when the file was read (no caller needs it).
  bool OpenTempFile(const std::u16string& fn);
  // The same reading, telling a missing file (false, reason empty) from one
  // that is there but cannot be read (false, reason: why).
  bool OpenTempFileChecked(const std::u16string& fn, std::u16string& reason);
  // Applies already-decoded text line by line (CR LF, CR or LF end a line),
  // as OpenTempFile does after loading; leaves MojiCode alone.
  void ParseTempText(std::u16string_view text);

  // ---- Command writer ----
  void S_Init();
  void SendMem(const std::u16string& s);
  void S_Comment(const std::u16string& s);
  void S_Area();
  void S_LGrp(int32_t lgrp);
  void S_Lay(int32_t lay);
  void S_Col(int32_t col, int32_t mode);
  void S_Ltp(int32_t ltp, int32_t mode);
  void S_Wid(int32_t wid);
  void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  void S_Mbs(int32_t mbs);
  void S_Font(const std::u16string& fnt);
  void S_PCol(int32_t col, int32_t mode);
  void S_SCol(int32_t col);
  void S_SColRGB(int32_t r, int32_t g, int32_t b);
  void S_Attr(int32_t att);
  void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
  void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);
  void S_Line(double x1, double y1, double x2, double y2);
  void S_Ten(double x, double y);
  void S_Mark(double x, double y, double bai, double ang, int32_t cod);
  void S_Circle(double x, double y, double r);
  void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
  void S_Text(int32_t no, double x1, double y1, double x2, double y2, const std::u16string& m);
  void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, const std::u16string& m);
  void S_Solid2(double x1, double y1, double x2, double y2);
  void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
  void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void S_PLineStart();
  void S_PLineEnd();
  void S_PLineSet(double px1, double py1, double px2, double py2);
  void S_PLine();
  void S_PLineReset();
  // Writes the queue to fn (safely replaced). Always returns false, as the
  // host-facing contract leaves the result unused.
  bool SaveTempFile(const std::u16string& fn);
  // The same save, telling whether it succeeded; on failure reason holds the
  // system's explanation (fn is deleted all the same).
  bool SaveTempFileChecked(const std::u16string& fn, std::u16string& reason);

  // The queue's length and the write state at one moment. RewindWriter drops
  // every line queued since and makes the writer suppress again exactly what
  // it suppressed then, as if the calls in between had not been made.
  struct WriterMark {
    int32_t memN = 0;
    bool flgLGrp = true, flgLay = true, flgCol = true, flgLtp = true, flgWid = true, flgMjs = true,
         flgMbs = true, flgFont = true, flgPCol = true, flgSCol = true;
    int32_t lGrp = 0, lay = 0, col = 1, ltp = 1, wid = 0, mjs = 1;
    double mjsW = 2.0, mjsH = 2.0, mjsD = 0.0;
    int32_t mjsC = 1, mbs = 0;
    std::u16string font;
    int32_t ptCol = 1, slCol = 0;
  };
  WriterMark MarkWriter() const;
  void RewindWriter(const WriterMark& mark);

  // ---- Entity re-emission ----
  void S_EntLine(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntLine(int32_t i, int32_t j, int32_t& cn, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                 int32_t a5);
  void S_EntCircle(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntArc(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntTen(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
  void S_EntMark(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
  void S_EntText(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntDim(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                int32_t a7);
  void S_EntSolid2(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntSolid3(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntSolid4(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntSolidC(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntSolidD(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntSolidO(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntSolidG(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                int32_t a8);
  void S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                 int32_t a8);
  void StopJwwGaibu();

  // ---- Entity append ----
  void A_LGrp(int32_t lgrp);
  void A_Lay(int32_t lay);
  void A_Col(int32_t col, int32_t mode);
  void A_Ltp(int32_t ltp, int32_t mode);
  void A_Wid(int32_t wid);
  void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  void A_Mbs(int32_t mbs);
  void A_Font(const std::u16string& fnt);
  void A_PCol(int32_t col, int32_t mode);
  void A_SCol(int32_t col);
  void A_SColRGB(int32_t r, int32_t g, int32_t b);
  void A_Attr(int32_t att);

  void A_Line(double ax1, double ay1, double ax2, double ay2);
  void A_Line(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2);
  void A_Ten(double ax, double ay);
  void A_Ten(TJwwEntAttr at, double ax, double ay);
  void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
  void A_Mark(TJwwEntAttr at, double ax, double ay, double abai, double aang, int32_t acod);
  void A_Circle(double ax, double ay, double ar);
  void A_Circle(TJwwEntAttr at, double ax, double ay, double ar);
  void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
  void A_Arc(TJwwEntAttr at, double ax, double ay, double ar, double asa, double aea, double ah,
             double aka);
  void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
              const std::u16string& am);
  void A_Text(TJwwEntAttr at, int32_t ano, double ax1, double ay1, double ax2, double ay2,
              const std::u16string& am);
  void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, const std::u16string& m);
  void A_Dim(TJwwEntAttr at, double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
             double tx2, double ty2, const std::u16string& m);
  void A_Solid2(double ax1, double ay1, double ax2, double ay2);
  void A_Solid2(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2);
  void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
  void A_Solid3(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3);
  void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4,
                double ay4);
  void A_Solid4(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3, double ax4, double ay4);
  void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int32_t acod);
  void A_SolidC(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa,
                double ada, int32_t acod);
  void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int32_t acod);
  void A_SolidD(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa,
                double ada, int32_t acod);
  void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidO(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa,
                double ada, double ari);
  void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidG(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa,
                double ada, double ari);

  // Splits one line into fields (at most 400); the first stage of reading,
  // public so it can be tested on its own. Returns n, the field count.
  static int SplitTempLine(std::u16string_view line, std::vector<std::u16string>& fields);
  // The same for a line of plain fields (no character below U+0020 but the
  // tab, no double quote, no equals sign before its fifth field), which
  // splitting cuts at its blanks alone: the first four fields as views into
  // the line, and n as SplitTempLine counts it, or 5 for any n above 4. False,
  // leaving fields and n unspecified, for any other line.
  static bool SplitPlainTempLine(std::u16string_view line, std::u16string_view (&fields)[4],
                                 int& n);

 private:
  void ParseTempLine(std::u16string_view line);
  // Default text of a dimension whose text is blank: its length rounded to 10 decimals.
  static std::u16string DimLengthText(double lx1, double ly1, double lx2, double ly2);

  std::vector<std::u16string> fields_;  // reused across lines
};

// The save of a TJGdata's queue to its command file, begun before the lines
// are queued: while it lives, whenever the queue fills a block its lines are
// encoded into the file's temporary and their memory is used again, so that
// a chain of millions of lines is never held whole. Finish then writes the
// rest and replaces the file exactly as SaveTempFileChecked does, which is
// this save begun and finished at once. Ended unfinished (the chain was given
// up), it removes its temporary and leaves the file as it was. The TJGdata
// must outlive it, and its queue must not be truncated below what has been
// written meanwhile (Finish then fails).
class CommandFileSave {
 public:
  CommandFileSave(TJGdata& JG, const std::u16string& fn);
  ~CommandFileSave();
  CommandFileSave(const CommandFileSave&) = delete;
  CommandFileSave& operator=(const CommandFileSave&) = delete;

  // step, when given, receives the step a failed save stopped at.
  bool Finish(std::u16string& reason, MyFunc::SaveStep* step = nullptr);

 private:
  class Stream;
  TJGdata& JG_;
  std::u16string fn_;
  std::unique_ptr<Stream> stream_;
};
