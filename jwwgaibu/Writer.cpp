// The command writer: every drawing request becomes command lines queued in
// t_Mem, and SaveTempFile hands the whole queue back to Jw_cad at the end.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Degenerate.h"
#include "JwwGaibu.h"
#include "MyFunc.h"

namespace {

using jwwgaibu::Coincide;
using jwwgaibu::kTol;
bool IsZero(double v) { return jwwgaibu::NearZero(v); }
bool NonZero(double v) { return std::fabs(v) > kTol; }

// The queue's count is t_MemN, which callers may set: lines past it are
// gone, and a count raised by hand stands for that many empty lines.
LineQueue& QueueAtCount(TJGdata& g) {
  const size_t n = g.t_MemN > 0 ? static_cast<size_t>(g.t_MemN) : 0;
  g.t_Mem.Truncate(n);
  while (g.t_Mem.Count() < n) g.t_Mem.AppendAscii({});
  return g.t_Mem;
}

void Queue(TJGdata& g, std::u16string_view line) {
  QueueAtCount(g).Append(line);
  g.t_MemN = static_cast<int32_t>(g.t_Mem.Count());
}

void QueueAscii(TJGdata& g, std::string_view line) {
  QueueAtCount(g).AppendAscii(line);
  g.t_MemN = static_cast<int32_t>(g.t_Mem.Count());
}

// Lines are composed in one buffer kept from line to line and queued from
// there, so a line costs no allocation of its own. Each composer starts the
// buffer afresh; the line it hands out stays valid until the next one.
std::string& Ascii() {
  thread_local std::string line;
  return line;
}

void AppendInt(std::string& line, int32_t v) {
  char buf[16];
  line.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Layer groups and layers are sent as the 32-bit pattern in upper-case hex.
std::string_view HexLine(std::string_view head, int32_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string& line = Ascii();
  line.assign(head);
  char buf[8];
  int n = 0;
  auto u = static_cast<uint32_t>(v);
  do {
    buf[n++] = kDigits[u & 0xFu];
    u >>= 4;
  } while (u != 0);
  while (n > 0) line.push_back(buf[--n]);
  return line;
}

// Room for WriteReals: the head, and each value with its blank.
size_t RealsRoom(std::string_view head, std::initializer_list<double> values) {
  return head.size() + values.size() * (1 + MyFunc::kFloatTextMax);
}

// head followed by each value after one space; without a head the line
// starts with the first value ("0 0 100 0"). Written at o, which has
// RealsRoom; returns the end.
char* WriteReals(char* o, std::string_view head, std::initializer_list<double> values) {
  o = std::copy(head.begin(), head.end(), o);
  bool first = head.empty();
  for (const double v : values) {
    if (!first) *o++ = ' ';
    first = false;
    o += MyFunc::WriteFloatText(v, o);
  }
  return o;
}

std::string_view RealLine(std::string_view head, std::initializer_list<double> values) {
  std::string& line = Ascii();
  line.resize(RealsRoom(head, values));
  line.resize(static_cast<size_t>(WriteReals(line.data(), head, values) - line.data()));
  return line;
}

// RealLine, with one integer after the values when last is given, composed
// straight into the queue: most of a chain's lines are such lines.
void QueueRealLine(TJGdata& g, std::string_view head, std::initializer_list<double> values,
                   std::optional<int32_t> last = std::nullopt) {
  constexpr size_t kIntMax = 12;  // a blank and a 32-bit integer
  LineQueue& queue = QueueAtCount(g);
  char* const line = queue.ReserveAscii(RealsRoom(head, values) + kIntMax);
  char* o = WriteReals(line, head, values);
  if (last) {
    *o++ = ' ';
    o = std::to_chars(o, o + kIntMax, *last).ptr;
  }
  queue.CommitAscii(static_cast<size_t>(o - line));
  g.t_MemN = static_cast<int32_t>(g.t_Mem.Count());
}

std::string_view HeadInt(std::string_view head, int32_t v) {
  std::string& line = Ascii();
  line.assign(head);
  AppendInt(line, v);
  return line;
}

// Head of a text line for its line code; codes outside 1..9 fall back to "ch".
std::string_view TextHead(int32_t no) {
  static constexpr std::string_view kHeads[] = {"ch", "cv", "cs", "cr", "co",
                                                "cp", "ct", "ck", "cz", "c2"};
  return (no >= 1 && no <= 9) ? kHeads[no] : kHeads[0];
}

// head x1 y1 x2 y2 "m: the text runs to the end of the line, with no closing quote.
void QueueTextLine(TJGdata& g, std::string_view head, double x1, double y1, double x2, double y2,
                   std::u16string_view m) {
  RealLine(head, {x1, y1, x2, y2});
  std::string& line = Ascii();
  line += " \"";
  if (std::all_of(m.begin(), m.end(), [](char16_t c) { return c < 0x80; })) {
    for (const char16_t c : m) line.push_back(static_cast<char>(c));
    QueueAscii(g, line);
    return;
  }
  thread_local std::u16string text;
  text.assign(line.begin(), line.end());
  text += m;
  Queue(g, text);
}

// head followed directly by text.
void QueueHeadText(TJGdata& g, std::u16string_view head, std::u16string_view text) {
  thread_local std::u16string line;
  line.assign(head);
  line += text;
  Queue(g, line);
}

}  // namespace

// ---- State and queue --------------------------------------------------------

void TJGdata::S_Init() {
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
  w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
  w_LGrp = 0;
  w_Lay = 0;
  w_Col = 1;
  w_Ltp = 1;
  w_Wid = 0;
  w_Mjs = 1;
  w_MjsW = 2.0;
  w_MjsH = 2.0;
  w_MjsD = 0.0;
  w_MjsC = 1;
  w_Mbs = 0;
  w_Font = u"<ＭＳ ゴシック>";
  w_PtCol = 1;
  w_SlCol = 0;
}

void TJGdata::SendMem(const std::u16string& s) { Queue(*this, s); }

void TJGdata::S_Comment(const std::u16string& s) { QueueHeadText(*this, u"h#", s); }

void TJGdata::S_Area() { QueueRealLine(*this, "hn", {AreaX1, AreaY1, AreaX2, AreaY2}); }

// ---- Attributes ---------------------------------------------------------------
// Each command is sent when its force flag is up or the value differs from the
// one last sent; S_Init raises every flag so a run starts by stating them all.

void TJGdata::S_LGrp(int32_t lgrp) {
  if (!w_FlgLGrp && lgrp == w_LGrp) return;
  QueueAscii(*this, HexLine("lg", lgrp));
  w_LGrp = lgrp;
  w_FlgLGrp = false;
  // The host's current layer belongs to the group, so it has to be stated again.
  w_FlgLay = true;
}

void TJGdata::S_Lay(int32_t lay) {
  if (!w_FlgLay && lay == w_Lay) return;
  QueueAscii(*this, HexLine("ly", lay));
  w_Lay = lay;
  w_FlgLay = false;
}

void TJGdata::S_Col(int32_t col, int32_t mode) {
  const int32_t c = (mode == 1) ? GetColorItems(col) : col;
  if (!w_FlgCol && c == w_Col) return;
  QueueAscii(*this, HeadInt("lc", c));
  w_Col = c;
  w_FlgCol = false;
  // A plain "lc10" leaves the host's solid colour at the value last sent.
  w_FlgSCol = false;
}

void TJGdata::S_Ltp(int32_t ltp, int32_t mode) {
  const int32_t t = (mode == 1) ? GetLtypeItems(ltp) : ltp;
  if (!w_FlgLtp && t == w_Ltp) return;
  QueueAscii(*this, HeadInt("lt", t));
  w_Ltp = t;
  w_FlgLtp = false;
}

void TJGdata::S_Wid(int32_t wid) {
  // A drawing that gave no widths gets none back.
  if (!WidF) return;
  const int32_t w = ResolveWidth(wid);
  if (!w_FlgWid && w == w_Wid) return;
  QueueAscii(*this, HeadInt("lw", w));
  w_Wid = w;
  w_FlgWid = false;
}

void TJGdata::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  ResolveTextKind(mjs, mw, mh, md, col, mode);
  // Exact comparisons: any change of the free size, however small, is sent.
  const bool sizeChanged =
      mjs == 0 && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC);
  if (!w_FlgMjs && mjs == w_Mjs && !sizeChanged) return;
  if (mjs != 0) {
    QueueAscii(*this, HeadInt("cn", mjs));
  } else {
    QueueRealLine(*this, "cn0", {mw, mh, md}, col);
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
  }
  w_Mjs = mjs;
  w_FlgMjs = false;
}

void TJGdata::S_Mbs(int32_t mbs) {
  const int32_t m = (mbs < 0 || mbs > 8) ? 0 : mbs;
  if (!w_FlgMbs && m == w_Mbs) return;
  QueueAscii(*this, HeadInt("cc", m));
  w_Mbs = m;
  w_FlgMbs = false;
}

void TJGdata::S_Font(const std::u16string& fnt) {
  const std::u16string& f = (fnt.empty() || fnt == u"<>") ? CurFont : fnt;
  if (!w_FlgFont && f == w_Font) return;
  QueueHeadText(*this, u"cn\"$", f);
  w_Font = f;
  w_FlgFont = false;
}

void TJGdata::S_PCol(int32_t col, int32_t mode) {
  const int32_t c = (mode == 1) ? GetColorItems(col) : col;
  if (!w_FlgPCol && c == w_PtCol) return;
  QueueAscii(*this, HeadInt("pn", c));
  w_PtCol = c;
  w_FlgPCol = false;
}

void TJGdata::S_SCol(int32_t col) {
  const int32_t c = (col < 0 || col > 16777215) ? 0 : col;
  // The solid colour rides on line colour 10, so any other line colour sent
  // since the last one means it has to be stated again.
  if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && c == w_SlCol) return;
  QueueAscii(*this, HeadInt("lc10 ", c));
  w_SlCol = c;
  w_FlgSCol = false;
  w_Col = 10;
  w_FlgCol = false;
}

void TJGdata::S_SColRGB(int32_t r, int32_t g, int32_t b) {
  auto component = [](int32_t v) { return (v < 0 || v > 255) ? 0 : v; };
  S_SCol(component(r) + 256 * component(g) + 65536 * component(b));
}

void TJGdata::S_Attr(int32_t att) {
  S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
  if (at1) QueueAscii(*this, "z1");
  if (at2) QueueAscii(*this, "z2");
  if (at3) QueueAscii(*this, "z3");
  // z5 includes what z4 says; the host wants only one of them.
  if (at4 && !at5) QueueAscii(*this, "z4");
  if (at5) QueueAscii(*this, "z5");
}

void TJGdata::S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5) {
  S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}

// ---- Entities -----------------------------------------------------------------
// Degenerate geometry is dropped here, since the host would draw nothing
// sensible from it.

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
  if (Coincide(x1, y1, x2, y2)) return;
  QueueRealLine(*this, "", {x1, y1, x2, y2});
}

void TJGdata::S_Ten(double x, double y) { QueueRealLine(*this, "pt", {x, y}); }

void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod) {
  if (cod < -7 || cod > 11) cod = -3;
  if (IsZero(bai)) bai = 1.0;
  QueueRealLine(*this, "pt", {x, y, bai, ang}, cod);
}

void TJGdata::S_Circle(double x, double y, double r) {
  if (!(r > kTol)) return;
  QueueRealLine(*this, "ci", {x, y, r});
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
  if (!(r > kTol && NonZero(h))) return;
  QueueRealLine(*this, "ci", {x, y, r, sa, ea, h, ka});
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2,
                     const std::u16string& m) {
  // (x2, y2) is the base line's direction; a zero vector has none.
  if (IsZero(x2) && IsZero(y2)) return;
  if (MyFunc::IsBlank(m)) return;
  QueueTextLine(*this, TextHead(no), x1, y1, x2, y2, m);
}

std::u16string TJGdata::DimLengthText(double lx1, double ly1, double lx2, double ly2) {
  const double d = MyFunc::Distance(lx1, ly1, lx2, ly2);
  // Rounded half up to 10 decimals in extended precision; where long double
  // is only 64 bits (MSVC) the last digit can differ above about 900000 units.
  const long double units = std::trunc(static_cast<long double>(d) / 1e-10L + 0.5L);
  return MyFunc::FloatToText(static_cast<double>(units * 1e-10L));
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
  if (Coincide(lx1, ly1, lx2, ly2)) return;
  if (IsZero(tx2) && IsZero(ty2)) return;
  const std::u16string t = MyFunc::IsBlank(m) ? DimLengthText(lx1, ly1, lx2, ly2) : m;
  // "msg" makes the host read the next line and text line as one dimension.
  QueueAscii(*this, "msg");
  QueueRealLine(*this, "", {lx1, ly1, lx2, ly2});
  QueueTextLine(*this, "cs", tx1, ty1, tx2, ty2, t);
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
  if (Coincide(x1, y1, x2, y2)) return;
  QueueRealLine(*this, "sl", {x1, y1, x2, y2});
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  if (Coincide(x1, y1, x2, y2) || Coincide(x2, y2, x3, y3) || Coincide(x3, y3, x1, y1)) return;
  QueueRealLine(*this, "sl", {x1, y1, x2, y2, x3, y3});
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
  switch (jwwgaibu::FoldSolid4(x1, y1, x2, y2, x3, y3, x4, y4)) {
    case jwwgaibu::Solid4Fold::Tri134: S_Solid3(x1, y1, x3, y3, x4, y4); break;
    case jwwgaibu::Solid4Fold::Tri123: S_Solid3(x1, y1, x2, y2, x3, y3); break;
    case jwwgaibu::Solid4Fold::Tri124: S_Solid3(x1, y1, x2, y2, x4, y4); break;
    case jwwgaibu::Solid4Fold::Drop: break;
    case jwwgaibu::Solid4Fold::Quad:
      QueueRealLine(*this, "sl", {x1, y1, x2, y2, x3, y3, x4, y4});
      break;
  }
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
  if (!(r > kTol && NonZero(h))) return;
  if (cod != 100 && cod != 5 && cod != 0 && cod != -1) return;
  QueueRealLine(*this, "sc", {x, y, r, h, ka, sa, da}, cod);
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
  if (!(r > kTol && NonZero(h))) return;
  if (cod != 100 && cod != 0) return;
  QueueRealLine(*this, "se", {x, y, r, h, ka, sa, da}, cod);
}

namespace {
// A ring needs an inner radius clearly inside the outer one.
bool RingOk(double r, double h, double ri) {
  return r > kTol && ri > kTol && ri < r - kTol && NonZero(h);
}
}  // namespace

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (!RingOk(r, h, ri)) return;
  QueueRealLine(*this, "so", {x, y, r, h, ka, sa, da, ri});
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (!RingOk(r, h, ri)) return;
  QueueRealLine(*this, "sg", {x, y, r, h, ka, sa, da, ri});
}

// ---- Polylines ------------------------------------------------------------------

void TJGdata::S_PLineStart() { QueueAscii(*this, "pl"); }

void TJGdata::S_PLineEnd() { QueueAscii(*this, "#"); }

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
  t_PLine.resize(static_cast<size_t>(t_PLineN) + 1);
  t_PLine[static_cast<size_t>(t_PLineN)] = TJwwPLine{px1, py1, px2, py2};
  ++t_PLineN;
}

void TJGdata::S_PLine() {
  if (t_PLineN <= 0) return;
  if (t_PLineN == 1) {
    // A single segment is an ordinary line; brackets would only add noise.
    const TJwwPLine& p = t_PLine[0];
    S_Line(p.x1, p.y1, p.x2, p.y2);
    return;
  }
  S_PLineStart();
  for (int32_t i = 0; i < t_PLineN; ++i) {
    const TJwwPLine& p = t_PLine[static_cast<size_t>(i)];
    S_Line(p.x1, p.y1, p.x2, p.y2);
  }
  S_PLineEnd();
}

void TJGdata::S_PLineReset() {
  t_PLineN = 0;
  std::vector<TJwwPLine>().swap(t_PLine);
}

// ---- Saving ---------------------------------------------------------------------

bool TJGdata::SaveTempFile(const std::u16string& fn) {
  std::u16string reason;
  SaveTempFileChecked(fn, reason);
  return false;
}

namespace {

// The queued lines as bytes of the file: ASCII as it stands, every run of
// other characters in UTF-8 or the ANSI code page. A run repeated from the
// one before (a prefix on every value) is encoded once.
class SaveEncoder {
 public:
  SaveEncoder(const MyFunc::SavePut& put, bool utf8, const LineQueue& queue)
      : put_(put), utf8_(utf8), queue_(queue) {}

  bool Put(std::string_view stored, bool ascii) {
    // Stored bytes are UTF-8 already unless a lone surrogate is among them
    // (or among the lines queued so far, which include these).
    if (ascii || (utf8_ && !queue_.HasUnpairedSurrogate())) return Flush() && put_(stored);
    size_t i = 0;
    while (i < stored.size()) {
      size_t end = i;
      while (end < stored.size() && static_cast<unsigned char>(stored[end]) < 0x80) ++end;
      pending_.append(stored.substr(i, end - i));
      i = end;
      while (end < stored.size() && static_cast<unsigned char>(stored[end]) >= 0x80) ++end;
      if (end > i) AppendRun(stored.substr(i, end - i));
      i = end;
      if (pending_.size() >= kPendingBytes && !Flush()) return false;
    }
    return true;
  }

  bool PutAscii(std::string_view bytes) {
    pending_.append(bytes);
    return pending_.size() < kPendingBytes || Flush();
  }

  bool Flush() {
    if (pending_.empty()) return true;
    const bool ok = put_(pending_);
    pending_.clear();
    return ok;
  }

 private:
  static constexpr size_t kPendingBytes = size_t{1} << 20;

  void AppendRun(std::string_view run) {
    if (run != lastRun_) {
      text_.clear();
      MyFunc::AppendWtf8Decoded(run, text_);
      lastRun_.assign(run);
      lastBytes_ = utf8_ ? MyFunc::Utf16ToUtf8(text_) : MyFunc::EncodeAnsi(text_);
    }
    pending_ += lastBytes_;
  }

  const MyFunc::SavePut& put_;
  bool utf8_;
  const LineQueue& queue_;
  std::string pending_;
  std::u16string text_;
  std::string lastRun_;
  std::string lastBytes_;
};

}  // namespace

bool TJGdata::SaveTempFileChecked(const std::u16string& fn, std::u16string& reason) {
  return CommandFileSave(*this, fn).Finish(reason);
}

// The temporary file and the encoder, with the queue draining into them.
class CommandFileSave::Stream {
 public:
  Stream(TJGdata& JG, const std::u16string& fn)
      : queue_(JG.t_Mem), save_(fn), encoder_(put_, JG.MojiCode, JG.t_Mem) {
    if (JG.MojiCode) save_.Put("\xEF\xBB\xBF");
    if (!save_.Ok()) return;
    queue_.DrainWhenFull([this](std::string_view bytes, bool ascii) {
      try {
        return encoder_.Put(bytes, ascii);
      } catch (...) {
        outOfMemory_ = true;
        return false;
      }
    });
  }
  ~Stream() { queue_.DrainWhenFull(nullptr); }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Lines [Drained(), lines) with a count raised past the queue by hand
  // standing for empty lines, then the file replaced.
  bool Finish(size_t lines, std::u16string& reason, MyFunc::SaveStep& step) {
    queue_.DrainWhenFull(nullptr);
    // Unfinished, the save removes its temporary when the stream ends.
    if (queue_.DrainedLinesDropped() || lines < queue_.Drained()) {
      // Lines already in the file were taken back: it cannot be this queue.
      reason = u"the queue changed while it was being saved";
      return false;
    }
    bool ok = !outOfMemory_ && save_.Ok() &&
              queue_.ForEachPiece(lines, [this](std::string_view bytes, bool ascii) {
                return encoder_.Put(bytes, ascii);
              });
    for (size_t i = queue_.Count(); ok && i < lines; ++i) ok = encoder_.PutAscii("\r\n");
    ok = ok && encoder_.Flush();
    if (outOfMemory_) return false;
    if (!ok) save_.Fail();
    return save_.Finish(&reason, &step);
  }

 private:
  LineQueue& queue_;
  MyFunc::ReplacingSave save_;
  const MyFunc::SavePut put_ = [this](std::string_view bytes) { return save_.Put(bytes); };
  SaveEncoder encoder_;
  bool outOfMemory_ = false;
};

CommandFileSave::CommandFileSave(TJGdata& JG, const std::u16string& fn) : JG_(JG), fn_(fn) {
  try {
    stream_ = std::make_unique<Stream>(JG_, fn_);
  } catch (...) {
    stream_.reset();
  }
}

CommandFileSave::~CommandFileSave() = default;

bool CommandFileSave::Finish(std::u16string& reason, MyFunc::SaveStep* step) {
  bool saved = false;
  reason.clear();
  // Whatever fails before the temporary's own steps is a failure to make the bytes.
  MyFunc::SaveStep failedStep = MyFunc::SaveStep::Write;
  try {
    if (JG_.t_MemN <= 0) {
      stream_.reset();  // its temporary goes
      // The host expects a command file; "hq" alone tells it there is nothing to do.
      saved = MyFunc::SaveTextLines(fn_, {u"hq"}, JG_.MojiCode, &reason, &failedStep);
    } else if (stream_) {
      saved = stream_->Finish(static_cast<size_t>(JG_.t_MemN), reason, failedStep);
    }
  } catch (...) {
  }
  stream_.reset();
  // A partly written or stale command file would be run by the host; no file
  // makes it draw nothing.
  if (!saved && MyFunc::FileExistsS(fn_)) MyFunc::DeleteFileS(fn_);
  // Out of memory while encoding leaves no word from the system.
  if (!saved && reason.empty()) reason = u"not enough memory";
  if (!saved && step != nullptr) *step = failedStep;
  return saved;
}

TJGdata::WriterMark TJGdata::MarkWriter() const {
  return WriterMark{t_MemN,   w_FlgLGrp, w_FlgLay,  w_FlgCol,  w_FlgLtp, w_FlgWid, w_FlgMjs,
                    w_FlgMbs, w_FlgFont, w_FlgPCol, w_FlgSCol, w_LGrp,   w_Lay,    w_Col,
                    w_Ltp,    w_Wid,     w_Mjs,     w_MjsW,    w_MjsH,   w_MjsD,   w_MjsC,
                    w_Mbs,    w_Font,    w_PtCol,   w_SlCol};
}

void TJGdata::RewindWriter(const WriterMark& m) {
  if (m.memN >= 0 && m.memN < t_MemN) {
    t_MemN = m.memN;
    t_Mem.Truncate(static_cast<size_t>(t_MemN));
  }
  w_FlgLGrp = m.flgLGrp;
  w_FlgLay = m.flgLay;
  w_FlgCol = m.flgCol;
  w_FlgLtp = m.flgLtp;
  w_FlgWid = m.flgWid;
  w_FlgMjs = m.flgMjs;
  w_FlgMbs = m.flgMbs;
  w_FlgFont = m.flgFont;
  w_FlgPCol = m.flgPCol;
  w_FlgSCol = m.flgSCol;
  w_LGrp = m.lGrp;
  w_Lay = m.lay;
  w_Col = m.col;
  w_Ltp = m.ltp;
  w_Wid = m.wid;
  w_Mjs = m.mjs;
  w_MjsW = m.mjsW;
  w_MjsH = m.mjsH;
  w_MjsD = m.mjsD;
  w_MjsC = m.mjsC;
  w_Mbs = m.mbs;
  w_Font = m.font;
  w_PtCol = m.ptCol;
  w_SlCol = m.slCol;
}
