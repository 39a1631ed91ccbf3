// Reading JWC_TEMP.TXT into the model: first each line is split into fields
// (SplitTempLine, which knows nothing of meaning), then the fields are applied
// to the model (ApplyLine.cpp, which knows nothing of characters).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ApplyLine.h"
#include "JwwGaibu.h"
#include "MyFunc.h"

namespace {

// The field list holds this many fields; text past the last one is ignored.
constexpr int kMaxFields = 400;

using std::u16string_view;

// Gives the big lists their final capacity from a quick look at each line
// (its first letters and its number of separators), so that a large file is
// not read into a series of doubling copies. When text is only the first part
// of the file, scale is how many times larger the whole is, and the counts
// are taken up by that much and a little more. Only capacity changes: counts
// and the block-wise lengths stay as they are. A wrong guess costs nothing
// but the usual growth, and no more than eight bytes per character of the
// text (four times the text's own size) are ever set aside, whatever it
// holds: enough for a file of nothing but short point lines.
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
      } else if (c0 == u'c' && jwwgaibu::TextCodeOf(text.substr(start, 2)) >= 0) {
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
  if (entities < 2000 || static_cast<double>(bytes) > 8 * textLength) return;
  auto reserve = [](auto& list, int32_t count, size_t more) {
    if (more < 1000) return;
    list.reserve(static_cast<size_t>(count) + more + 1000);
    MyFunc::ExpectLargeFill(list.data(), list.capacity() * sizeof(list[0]));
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

// Whether field 0 begins as a code does ("file=" aside); numbers skip the
// codes and go straight to the plain-line test.
bool MayBeCode(u16string_view f0) {
  return !f0.empty() && f0[0] < jwwgaibu::kCodeFirstLetters.size() &&
         jwwgaibu::kCodeFirstLetters[f0[0]];
}

}  // namespace

// The file is read in pieces of whole lines, each parsed as it comes: a big
// file then never sits in memory whole, neither as bytes nor as text.
bool TJGdata::OpenTempFile(const std::u16string& fn) {
  std::u16string reason;
  return OpenTempFileChecked(fn, reason);
}

bool TJGdata::OpenTempFileChecked(const std::u16string& fn, std::u16string& reason) {
  MojiCode = false;
  reason.clear();
  if (!MyFunc::FileExistsS(fn)) {
    // A folder, a pipe or a device is not opened: reading one could wait for ever.
    if (MyFunc::KindOfPath(fn) != MyFunc::PathKind::None) reason = u"通常のファイルではありません";
    return false;
  }
  MyFunc::TextEncoding encoding = MyFunc::TextEncoding::Ansi;
  bool first = true;
  const bool ok = MyFunc::ReadTextFilePieces(
      fn, encoding,
      [&](u16string_view piece, double share) {
        if (first) ReserveForText(*this, piece, share > 0 ? 1 / share : 1);
        first = false;
        ForEachLine(piece, [this](u16string_view line) { ParseTempLine(line); });
      },
      MyFunc::kTextChunkBytes, &reason);
  std::vector<std::u16string>().swap(fields_);
  if (!ok) {
    // A file that broke off while being read must not pass for the drawing.
    if (!first) DataInit();
    if (reason.empty()) reason = u"読み込めません";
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

bool TJGdata::SplitPlainTempLine(std::u16string_view line, std::u16string_view (&fields)[4],
                                 int& n) {
  n = 1;
  fields[0] = {};
  const size_t len = line.size();
  size_t start = 0;  // of the current field
  bool inField = false;
  for (size_t pos = 0; pos < len; ++pos) {
    const char16_t c = line[pos];
    if (c == u' ' || c == u'\t') {
      if (inField) {
        fields[n - 1] = line.substr(start, pos - start);
        inField = false;
        // Fields only grow in number, whatever the rest of the line holds.
        if (++n > 4) return true;
        fields[n - 1] = {};
      }
    } else if (c < 0x20 || c == u'"' || c == u'=') {
      return false;
    } else if (!inField) {
      start = pos;
      inField = true;
    }
  }
  if (inField) fields[n - 1] = line.substr(start);
  return true;
}

void TJGdata::ParseTempLine(std::u16string_view line) {
  // Most lines of a big selection are plain lines, four numbers: they are
  // read from the line itself, without copying their fields.
  u16string_view plain[4];
  int plainN = 0;
  if (SplitPlainTempLine(line, plain, plainN) && !MayBeCode(plain[0])) {
    if (plainN == 4) {
      jwwgaibu::AddPlainLine(*this, MyFunc::StrToFloatZ(plain[0]), MyFunc::StrToFloatZ(plain[1]),
                             MyFunc::StrToFloatZ(plain[2]), MyFunc::StrToFloatZ(plain[3]));
    }
    return;
  }
  const int n = SplitTempLine(line, fields_);
  if (n == 1 && fields_[0].empty()) return;
  jwwgaibu::Fields f(fields_, n);
  const u16string_view f0 = f[0];
  // The drawing's file name; the host writes "file=" at the start of field 0.
  if (f0.find(u"file=") != u16string_view::npos) {
    ZumenFile = f0.size() > 5 ? f0.substr(5) : u16string_view();
    return;
  }
  if (MayBeCode(f0) &&
      (jwwgaibu::ApplyHeaderLine(*this, f) || jwwgaibu::ApplyStateLine(*this, f) ||
       jwwgaibu::ApplyPointLine(*this, f) || jwwgaibu::ApplyEntityLine(*this, f))) {
    return;
  }
  // Anything else of four fields is a plain line, and the rest is not ours to read.
  if (n == 4) jwwgaibu::AddPlainLine(*this, f);
}
