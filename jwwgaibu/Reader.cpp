// Reading JWC_TEMP.TXT into the model: first each line is split into fields
// (SplitTempLine, which knows nothing of meaning), then the fields are applied
// to the model (ParseTempLine, which knows nothing of characters).
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "JwwGaibu.h"
#include "MyFunc.h"

namespace {

// The field list holds this many fields; text past the last one is ignored.
constexpr int kMaxFields = 400;
// Number of entries of the "hrgb" colour table.
constexpr int kRgbCount = 356;
// Two solid corners within this distance (per coordinate) are one point.
constexpr double kSolidSame = 1e-12;

using std::u16string_view;

bool StartsWith(u16string_view s, u16string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// The part of s after its first k code units (empty when s is shorter).
u16string_view RestAfter(u16string_view s, size_t k) {
  return k < s.size() ? s.substr(k) : u16string_view();
}

// One hexadecimal digit; anything else gives 0.
int32_t HexDigitOr0(u16string_view s, size_t at) {
  if (at >= s.size()) return 0;
  const char16_t c = s[at];
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return 0;
}

// Text line codes in the order of their numbers ("ch" 0 .. "c2" 9).
constexpr u16string_view kTextCodes[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                         u"cp", u"ct", u"ck", u"cz", u"c2"};

int TextCodeOf(u16string_view f0) {
  if (f0.size() != 2) return -1;
  for (int k = 0; k < 10; ++k) {
    if (f0 == kTextCodes[k]) return k;
  }
  return -1;
}

struct Pt {
  double x, y;
};

bool Same(const Pt& a, const Pt& b) {
  return std::fabs(a.x - b.x) <= kSolidSame && std::fabs(a.y - b.y) <= kSolidSame;
}

// The fields of one line: n of them, read as numbers on demand. Entries of
// the vector past n are left over from earlier lines and never looked at.
class Fields {
 public:
  Fields(const std::vector<std::u16string>& f, int n) : f_(f), n_(n) {}
  int n() const { return n_; }
  u16string_view operator[](int k) const {
    return k >= 0 && k < n_ ? u16string_view(f_[static_cast<size_t>(k)]) : u16string_view();
  }
  double R(int k) const { return MyFunc::StrToFloatZ((*this)[k]); }
  int32_t I(int k) const { return MyFunc::StrToIntZ((*this)[k]); }
  Pt P(int k) const { return Pt{R(k), R(k + 1)}; }

 private:
  const std::vector<std::u16string>& f_;
  int n_;
};

// Rest of field 0 after "lgn"/"lyn", then every further field after one space.
std::u16string JoinName(const Fields& f, size_t codeLen) {
  std::u16string name(RestAfter(f[0], codeLen));
  for (int k = 1; k < f.n(); ++k) {
    name += u' ';
    name += f[k];
  }
  return name;
}

// A line of exactly four fields that no code took: a line entity, or the
// line of the dimension being read. Either way a curve group or dimension
// goes on past it.
void AddPlainLine(TJGdata& jg, const Fields& f) {
  if (jg.w_DimFl) {
    TJwwEntLine& l = jg.EntSunLine;
    jg.SetEntAttr(l.att);
    l.CrvNo = 0;
    l.x1 = f.R(0);
    l.y1 = f.R(1);
    l.x2 = f.R(2);
    l.y2 = f.R(3);
  } else {
    TJwwEntLine& l = jg.NewEntity(kEntLine, jg.EntLine, jg.EntLineN);
    l.CrvNo = jg.w_CrvFl ? jg.w_CrvNo : 0;
    l.x1 = f.R(0);
    l.y1 = f.R(1);
    l.x2 = f.R(2);
    l.y2 = f.R(3);
  }
  jg.w_Attr = 0;
  jg.w_IPNo = 0;
}

// Gives the big lists their final capacity from a quick look at each line
// (its first letters and its number of separators), so that a large file is
// not read into a series of doubling copies. When text is only the first part
// of the file, scale is how many times larger the whole is, and the counts
// are taken up by that much and a little more. Only capacity changes: counts
// and the block-wise lengths stay as they are. A wrong guess costs nothing
// but the usual growth, and no more than four bytes per character of the
// text (twice the text's own size) are ever set aside, whatever it holds.
void ReserveForText(TJGdata& jg, u16string_view text, double scale) {
  size_t lines = 0, circles = 0, arcs = 0, texts = 0, points = 0, markers = 0;
  size_t pos = 0;
  const size_t len = text.size();
  while (pos < len) {
    const size_t start = pos;
    int separators = 0;
    while (pos < len && text[pos] != u'\r' && text[pos] != u'\n') {
      if (text[pos] == u' ' || text[pos] == u'\t') ++separators;
      ++pos;
    }
    if (pos - start >= 6) {
      // Separators of each kind: "1 2 3 4", "ci 1 2 3", "ci" and seven numbers,
      // "ch 1 2 3 4 x", "pt 1 2", "pt" and five numbers.
      const char16_t c0 = text[start], c1 = text[start + 1];
      if ((c0 >= u'0' && c0 <= u'9') || c0 == u'-' || c0 == u'+' || c0 == u'.') {
        if (separators >= 3) ++lines;
      } else if (c0 == u'c' && c1 == u'i') {
        if (separators >= 7) {
          ++arcs;
        } else if (separators >= 3) {
          ++circles;
        }
      } else if (c0 == u'c' && TextCodeOf(text.substr(start, 2)) >= 0) {
        if (separators >= 5) ++texts;
      } else if (c0 == u'p' && c1 == u't') {
        if (separators >= 5) {
          ++markers;
        } else if (separators >= 2) {
          ++points;
        }
      }
    }
    ++pos;
  }
  if (scale > 1) {
    // Capacity that goes unused is never touched and costs no memory; a
    // list that outgrows it is copied whole.
    const auto more = [scale](size_t& count) {
      count = static_cast<size_t>(static_cast<double>(count) * scale * 1.125);
    };
    for (size_t* count : {&lines, &circles, &arcs, &texts, &points, &markers}) more(*count);
  }
  const double textLength = static_cast<double>(text.size()) * (scale > 1 ? scale : 1);
  const size_t entities = lines + circles + arcs + texts + points + markers;
  const size_t bytes = entities * sizeof(TJwwEntNo) + lines * sizeof(TJwwEntLine) +
                       circles * sizeof(TJwwEntCircle) + arcs * sizeof(TJwwEntArc) +
                       texts * sizeof(TJwwEntText) + points * sizeof(TJwwEntPnt) +
                       markers * sizeof(TJwwEntMark);
  if (entities < 2000 || static_cast<double>(bytes) > 4 * textLength) return;
  auto reserve = [](auto& list, int32_t count, size_t more) {
    if (more >= 1000) list.reserve(static_cast<size_t>(count) + more + 1000);
  };
  reserve(jg.EntNo, jg.EntN, entities);
  reserve(jg.EntLine, jg.EntLineN, lines);
  reserve(jg.EntCirc, jg.EntCircN, circles);
  reserve(jg.EntArc, jg.EntArcN, arcs);
  reserve(jg.EntText, jg.EntTextN, texts);
  reserve(jg.EntPnt, jg.EntPntN, points);
  reserve(jg.EntMark, jg.EntMarkN, markers);
}

// Calls f for each line of text. Lines end at CR LF, a lone CR or a lone LF;
// they are views into the text, so a million-line file costs no allocation
// per line.
template <class F>
void ForEachLine(u16string_view text, F f) {
  size_t pos = 0;
  const size_t len = text.size();
  while (pos < len) {
    size_t end = pos;
    while (end < len && text[end] != u'\r' && text[end] != u'\n') ++end;
    f(text.substr(pos, end - pos));
    if (end < len && text[end] == u'\r' && end + 1 < len && text[end + 1] == u'\n') ++end;
    pos = end + 1;
  }
}

}  // namespace

// The file is read in pieces of whole lines, each parsed as it comes: a big
// file then never sits in memory whole, neither as bytes nor as text.
bool TJGdata::OpenTempFile(const std::u16string& fn) {
  MojiCode = false;
  if (!MyFunc::FileExistsS(fn)) return false;
  MyFunc::TextEncoding encoding = MyFunc::TextEncoding::Ansi;
  bool first = true;
  const bool ok = MyFunc::ReadTextFilePieces(fn, encoding, [&](u16string_view piece, double share) {
    if (first) ReserveForText(*this, piece, share > 0 ? 1 / share : 1);
    first = false;
    ForEachLine(piece, [this](u16string_view line) { ParseTempLine(line); });
  });
  std::vector<std::u16string>().swap(fields_);
  if (!ok) {
    // A file that broke off while being read must not pass for the drawing.
    if (!first) DataInit();
    return false;
  }
  MojiCode = encoding == MyFunc::TextEncoding::Utf8Bom;
  return true;
}

void TJGdata::ParseTempText(std::u16string_view text) {
  ReserveForText(*this, text, 1);
  ForEachLine(text, [this](u16string_view line) { ParseTempLine(line); });
  // One huge line must not keep its copy alive for the rest of the run.
  std::vector<std::u16string>().swap(fields_);
}

// Fields 0 .. n-1 of the line go into fields; later entries keep what earlier
// lines left there, so that their storage is reused from line to line. Past
// the 400th field the rest of the line is ignored: no line the host writes
// comes near, and joining the rest onto the last field would invent a value.
int TJGdata::SplitTempLine(std::u16string_view line, std::vector<std::u16string>& fields) {
  if (fields.empty()) fields.emplace_back();
  fields[0].clear();
  size_t i = 0;
  bool quoteFlag = true;  // until the first double quote or equals sign
  const size_t len = line.size();
  size_t pos = 0;
  while (pos < len) {
    // Copy the run of characters that go into the field unchanged in one go.
    size_t run = pos;
    if (quoteFlag) {
      while (run < len) {
        const char16_t c = line[run];
        if (c < 0x20 || c == u' ' || c == u'"' || c == u'=') break;
        ++run;
      }
    } else {
      while (run < len && line[run] >= 0x20) ++run;
    }
    if (run > pos) {
      fields[i].append(line.substr(pos, run - pos));
      pos = run;
      if (pos >= len) break;
    }
    // Only characters below U+0020, the quote, the equals sign and the space
    // end a run; every other character is text whatever the quote flag says.
    const char16_t c = line[pos++];
    if (quoteFlag && c == u'"') {
      quoteFlag = false;
    } else if (quoteFlag && c == u'=') {
      fields[i] += c;
      quoteFlag = false;
    } else if (quoteFlag && (c == u' ' || c == u'\t')) {
      if (!fields[i].empty()) {
        if (i + 1 == static_cast<size_t>(kMaxFields)) break;  // the rest is ignored
        ++i;
        if (fields.size() <= i) {
          fields.emplace_back();
        } else {
          fields[i].clear();
        }
      }
    } else if (c >= 0x20) {
      fields[i] += c;
    }
  }
  return static_cast<int>(i) + 1;
}

void TJGdata::EndEntity() {
  w_Attr = 0;
  w_IPNo = 0;
  w_CrvFl = false;
  w_DimFl = false;
}

void TJGdata::AddTextFields(TJwwEntText& t, int32_t code, const std::vector<std::u16string>& f) {
  t.no = code;
  t.cc = w_Mbs;
  t.cn = w_Mjs;
  if (w_Mjs >= 1 && w_Mjs <= 10) {
    const TJwwMojisyu& m = Mojisyu[w_Mjs];
    t.mw = m.W;
    t.mh = m.H;
    t.md = m.D;
    t.att.Col = m.C;
  } else {
    t.mw = w_MjsW;
    t.mh = w_MjsH;
    t.md = w_MjsD;
    t.att.Col = w_MjsC;
  }
  // Callers pass lines of at least six fields.
  t.x1 = MyFunc::StrToFloatZ(f[1]);
  t.y1 = MyFunc::StrToFloatZ(f[2]);
  t.x2 = MyFunc::StrToFloatZ(f[3]);
  t.y2 = MyFunc::StrToFloatZ(f[4]);
  t.fo = w_Font;
  // The text is field 5, which the caller moves in: it may be very long.
}

void TJGdata::ParseTempLine(std::u16string_view line) {
  const int n = SplitTempLine(line, fields_);
  if (n == 1 && fields_[0].empty()) return;
  const Fields f(fields_, n);
  const u16string_view f0 = f[0];

  // ---- Header lines ----
  if (f0.find(u"file=") != u16string_view::npos) {
    ZumenFile = RestAfter(f0, 5);
    return;
  }
  // Every other code begins with one of these letters; numbers skip the
  // list of codes and go straight to the plain-line test.
  if (f0.empty() || u16string_view(u"hblczpmBs#").find(f0[0]) == u16string_view::npos) {
    if (n == 4) AddPlainLine(*this, f);
    return;
  }
  if (f0 == u"hk" && n >= 2) {
    Jikukaku = f.R(1);
    return;
  }
  if (f0 == u"hs" && n >= 17) {
    for (int g = 0; g < 16; ++g) LGrpScale[g] = f.R(g + 1);
    return;
  }
  if (f0 == u"hzs" && n >= 3) {
    ZumenXsize = f.R(1);
    ZumenYsize = f.R(2);
    return;
  }
  if (f0 == u"hcw" && n >= 11) {
    for (int k = 1; k <= 10; ++k) Mojisyu[k].W = f.R(k);
    return;
  }
  if (f0 == u"hch" && n >= 11) {
    for (int k = 1; k <= 10; ++k) Mojisyu[k].H = f.R(k);
    return;
  }
  if (f0 == u"hcd" && n >= 11) {
    for (int k = 1; k <= 10; ++k) Mojisyu[k].D = f.R(k);
    return;
  }
  if (f0 == u"hcc" && n >= 11) {
    for (int k = 1; k <= 10; ++k) Mojisyu[k].C = f.I(k);
    return;
  }
  if (f0 == u"bz") {
    Zusun = true;
    return;
  }
  if (f0 == u"hn" && n >= 5) {
    AreaX1 = f.R(1);
    AreaY1 = f.R(2);
    AreaX2 = f.R(3);
    AreaY2 = f.R(4);
    return;
  }
  if (f0 == u"hrgb" && n >= 9) {
    // The table has 356 entries; further values have nowhere to go.
    for (int k = 1; k < n && k <= kRgbCount; ++k) RGB[k - 1] = f.I(k);
    return;
  }
  if (StartsWith(f0, u"lgn")) {
    if (w_LGrp >= 0 && w_LGrp < 16) LGrpName[static_cast<size_t>(w_LGrp)] = JoinName(f, 3);
    return;
  }
  if (StartsWith(f0, u"lyn")) {
    const int32_t idx = w_LGrp * 16 + w_Lay;
    if (idx >= 0 && idx < 256) LayName[static_cast<size_t>(idx)] = JoinName(f, 3);
    return;
  }

  // ---- Attribute and state lines ----
  if (StartsWith(f0, u"lg")) {
    const int32_t g = HexDigitOr0(f0, 2);
    if (w_FlgLGrp) {
      CurLGrp = g;
      w_FlgLGrp = false;
    }
    w_LGrp = g;
    if (n >= 2) LGrpStat[static_cast<size_t>(g)] = f.I(1);
    w_CrvFl = false;
    return;
  }
  if (StartsWith(f0, u"ly")) {
    const int32_t l = HexDigitOr0(f0, 2);
    if (w_FlgLay) {
      CurLay = l;
      w_FlgLay = false;
    }
    w_Lay = l;
    // w_LGrp is 0..15 when read from a file, but the appender can set any
    // group before more text is parsed.
    if (n >= 2 && w_LGrp >= 0 && w_LGrp < 16) {
      LayStat[static_cast<size_t>(w_LGrp * 16 + l)] = f.I(1);
    }
    w_CrvFl = false;
    return;
  }
  if (StartsWith(f0, u"lc")) {
    const int32_t c = MyFunc::StrToIntZ(RestAfter(f0, 2));
    if (w_FlgCol) {
      CurCol = c;
      w_FlgCol = false;
    }
    w_Col = c;
    if (c == 10 && n >= 2) w_SlCol = f.I(1);
    w_CrvFl = false;
    return;
  }
  if (StartsWith(f0, u"lt")) {
    const int32_t t = MyFunc::StrToIntZ(RestAfter(f0, 2));
    if (w_FlgLtp) {
      CurLtp = t;
      w_FlgLtp = false;
    }
    w_Ltp = t;
    w_CrvFl = false;
    return;
  }
  if (StartsWith(f0, u"lw")) {
    const int32_t w = MyFunc::StrToIntZ(RestAfter(f0, 2));
    if (w_FlgWid) {
      CurWid = w;
      w_FlgWid = false;
    }
    w_Wid = w;
    WidF = true;
    w_CrvFl = false;
    return;
  }
  if (StartsWith(f0, u"cn$")) {
    const u16string_view font = RestAfter(f0, 3);
    if (CurFont.empty()) CurFont = font;
    w_Font = font;
    w_CrvFl = false;
    return;
  }
  if (StartsWith(f0, u"cn")) {
    const int32_t k = MyFunc::StrToIntZ(RestAfter(f0, 2));
    const bool freeSize = k == 0 && n >= 5;
    if (w_FlgMjs) {
      CurMjs = k;
      if (freeSize) {
        CurMjsW = f.R(1);
        CurMjsH = f.R(2);
        CurMjsD = f.R(3);
        CurMjsC = f.I(4);
      }
      w_FlgMjs = false;
    }
    w_Mjs = k;
    if (freeSize) {
      w_MjsW = f.R(1);
      w_MjsH = f.R(2);
      w_MjsD = f.R(3);
      w_MjsC = f.I(4);
    }
    w_CrvFl = false;
    return;
  }
  if (StartsWith(f0, u"cc")) {
    int32_t b = 0;
    if (f0.size() > 2 && f0[2] >= u'0' && f0[2] <= u'8') b = f0[2] - u'0';
    w_Mbs = b;
    w_CrvFl = false;
    return;
  }
  if (f0.size() == 2 && f0[0] == u'z' && f0[1] >= u'1' && f0[1] <= u'5') {
    w_Attr |= 1 << (f0[1] - u'1');
    return;
  }
  if (StartsWith(f0, u"pn")) {
    w_PtCol = MyFunc::StrToIntZ(RestAfter(f0, 2));
    w_CrvFl = false;
    return;
  }
  if (f0 == u"pl") {
    // Wraps rather than overflowing on absurd inputs.
    w_CrvNo = static_cast<int32_t>(static_cast<uint32_t>(w_CrvNo) + 1u);
    w_CrvFl = true;
    w_DimFl = false;
    return;
  }
  if (f0 == u"msg") {
    w_DimFl = true;
    w_CrvFl = false;
    return;
  }
  if (f0 == u"#") {
    w_CrvFl = false;
    w_DimFl = false;
    return;
  }

  // ---- Indicated points ----
  if (StartsWith(f0, u"hp") && n >= 3) {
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
      TJwwIndPoint& ip = IPoints[static_cast<size_t>(p)];
      ip.flg = true;
      ip.x = f.R(1);
      ip.y = f.R(2);
      ip.sta = sta;
      ++IPointN;
    }
    return;
  }
  if (StartsWith(f0, u"hhp")) {
    size_t e = f0.size();
    for (u16string_view marker :
         {u16string_view(u"ln"), u16string_view(u"ci"), u16string_view(u"ch")}) {
      const size_t at = f0.find(marker);
      if (at != u16string_view::npos && at >= 3) e = at - 3;
    }
    w_IPNo = MyFunc::StrToIntZ(f0.substr(3, e));
    return;
  }

  // ---- Entities ----
  if (f0 == u"ci" && n == 4) {
    TJwwEntCircle& c = NewEntity(kEntCirc, EntCirc, EntCircN);
    c.cx = f.R(1);
    c.cy = f.R(2);
    c.cr = f.R(3);
    EndEntity();
    return;
  }
  if (f0 == u"ci" && n >= 8) {
    TJwwEntArc& a = NewEntity(kEntArc, EntArc, EntArcN);
    a.cx = f.R(1);
    a.cy = f.R(2);
    a.cr = f.R(3);
    a.sa = f.R(4);
    a.ea = f.R(5);
    a.he = f.R(6);
    a.ka = f.R(7);
    EndEntity();
    return;
  }
  if (const int code = TextCodeOf(f0); code >= 0 && n >= 6) {
    if (code == 2 && w_DimFl) {
      TJwwEntDim& d = NewEntity(kEntDim, EntDim, EntDimN);
      CopyEntAttr(d.lin.att, EntSunLine.att);
      d.lin.CrvNo = 0;
      d.lin.x1 = EntSunLine.x1;
      d.lin.y1 = EntSunLine.y1;
      d.lin.x2 = EntSunLine.x2;
      d.lin.y2 = EntSunLine.y2;
      SetEntAttr(d.txt.att);
      AddTextFields(d.txt, 2, fields_);
      d.txt.st = std::move(fields_[5]);
    } else {
      TJwwEntText& t = NewEntity(kEntText, EntText, EntTextN);
      AddTextFields(t, code, fields_);
      t.st = std::move(fields_[5]);
    }
    EndEntity();
    return;
  }
  if (f0 == u"pt" && (n == 3 || n >= 6)) {
    if (n == 3) {
      TJwwEntPnt& p = NewEntity(kEntPnt, EntPnt, EntPntN);
      p.px = f.R(1);
      p.py = f.R(2);
      p.att.Col = w_PtCol;
    } else {
      TJwwEntMark& m = NewEntity(kEntMark, EntMark, EntMarkN);
      m.px = f.R(1);
      m.py = f.R(2);
      m.att.Col = w_PtCol;
      m.bai = f.R(3);
      m.ang = f.R(4);
      m.cod = f.I(5);
    }
    EndEntity();
    return;
  }
  if (f0 == u"BL" && n >= 4) {
    TJwwEntBlk& b = NewEntity(kEntBlk, EntBlk, EntBlkN);
    b.px = f.R(1);
    b.py = f.R(2);
    b.nam = f[3];
    EndEntity();
    return;
  }
  if (f0 == u"sl" && (n == 5 || n == 7 || n >= 9)) {
    const Pt p1 = f.P(1), p2 = f.P(3), p3 = f.P(5), p4 = f.P(7);
    auto solid2 = [this](const Pt& a, const Pt& b) {
      TJwwEntSld2& s = NewEntity(kEntSld2, EntSld2, EntSld2N);
      s.Color = w_SlCol;
      s.x1 = a.x, s.y1 = a.y, s.x2 = b.x, s.y2 = b.y;
    };
    auto solid3 = [this](const Pt& a, const Pt& b, const Pt& c) {
      TJwwEntSld3& s = NewEntity(kEntSld3, EntSld3, EntSld3N);
      s.Color = w_SlCol;
      s.x1 = a.x, s.y1 = a.y, s.x2 = b.x, s.y2 = b.y, s.x3 = c.x, s.y3 = c.y;
    };
    if (n == 5) {
      solid2(p1, p2);
    } else if (n == 7) {
      if (Same(p1, p2)) {
        solid2(p1, p3);
      } else if (Same(p2, p3)) {
        solid2(p1, p2);
      } else {
        solid3(p1, p2, p3);
      }
    } else if (Same(p1, p2) && Same(p1, p3)) {
      solid2(p1, p4);
    } else if (Same(p2, p3) && Same(p2, p4)) {
      solid2(p1, p2);
    } else if (Same(p1, p2) && Same(p3, p4)) {
      solid2(p1, p3);
    } else if (Same(p4, p1) || Same(p4, p2) || Same(p4, p3)) {
      solid3(p1, p2, p3);
    } else if (Same(p3, p1) || Same(p3, p2)) {
      solid3(p1, p2, p4);
    } else if (Same(p2, p1)) {
      solid3(p1, p3, p4);
    } else {
      TJwwEntSld4& s = NewEntity(kEntSld4, EntSld4, EntSld4N);
      s.Color = w_SlCol;
      s.x1 = p1.x, s.y1 = p1.y, s.x2 = p2.x, s.y2 = p2.y;
      s.x3 = p3.x, s.y3 = p3.y, s.x4 = p4.x, s.y4 = p4.y;
    }
    EndEntity();
    return;
  }
  if ((f0 == u"sc" || f0 == u"se") && n >= 9) {
    const bool isC = f0 == u"sc";
    TJwwEntSldC& s =
        isC ? NewEntity(kEntSldC, EntSldC, EntSldCN) : NewEntity(kEntSldE, EntSldE, EntSldEN);
    s.Color = w_SlCol;
    s.cx = f.R(1);
    s.cy = f.R(2);
    s.cr = f.R(3);
    s.he = f.R(4);
    s.ka = f.R(5);
    s.sa = f.R(6);
    s.da = f.R(7);
    s.fl = f.I(8);
    EndEntity();
    return;
  }
  if ((f0 == u"so" || f0 == u"sg") && n >= 9) {
    const bool isO = f0 == u"so";
    TJwwEntSldD& s =
        isO ? NewEntity(kEntSldO, EntSldO, EntSldON) : NewEntity(kEntSldG, EntSldG, EntSldGN);
    s.Color = w_SlCol;
    s.cx = f.R(1);
    s.cy = f.R(2);
    s.cr = f.R(3);
    s.he = f.R(4);
    s.ka = f.R(5);
    s.sa = f.R(6);
    s.da = f.R(7);
    s.ri = f.R(8);
    EndEntity();
    return;
  }

  if (n == 4) AddPlainLine(*this, f);
  // Anything else is not ours to read.
}
