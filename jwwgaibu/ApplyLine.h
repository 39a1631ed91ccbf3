// The second stage of reading: applying the fields of one line to the model.
// It knows nothing of characters; splitting the line is the first stage.
// Each Apply function takes the lines of one kind and returns true when it
// took the line. A line it does not take leaves the model untouched and is
// offered to the next kind, in the order the reader tries them: header,
// state, indicated points, entities, and last the plain line.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "JwwGaibu.h"
#include "MyFunc.h"

namespace jwwgaibu {

// The fields of one line: n of them, read as numbers on demand. Entries of
// the vector past n are left over from earlier lines and never looked at.
class Fields {
 public:
  Fields(std::vector<std::u16string>& f, int n) : f_(f), n_(n) {}
  int n() const { return n_; }
  std::u16string_view operator[](int k) const {
    return k >= 0 && k < n_ ? std::u16string_view(f_[static_cast<size_t>(k)])
                            : std::u16string_view();
  }
  double R(int k) const { return MyFunc::StrToFloatZ((*this)[k]); }
  int32_t I(int k) const { return MyFunc::StrToIntZ((*this)[k]); }
  // Moves field k out (k < n): a text may be very long.
  std::u16string Take(int k) { return std::move(f_[static_cast<size_t>(k)]); }

 private:
  std::vector<std::u16string>& f_;
  int n_;
};

// Text line codes in the order of their numbers ("ch" 0 .. "c2" 9).
inline constexpr std::u16string_view kTextCodes[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                     u"cp", u"ct", u"ck", u"cz", u"c2"};

// The number of a text line code, -1 for any other text.
inline int TextCodeOf(std::u16string_view f0) {
  if (f0.size() != 2) return -1;
  for (int k = 0; k < 10; ++k) {
    if (f0 == kTextCodes[k]) return k;
  }
  return -1;
}

// Every other code that opens a line the Apply functions take, as field 0 or
// its start ("lc5", "lgn" and a name, "z1"). The reader offers a line to the
// Apply functions only when field 0 begins with a first letter of a code, and
// ApplyLine.cpp names each code through LineCode, so a code missing here does
// not compile.
inline constexpr std::u16string_view kLineCodes[] = {
    u"hk", u"hs",  u"hzs", u"hc", u"bz",  u"hn", u"hrgb", u"lgn", u"lyn", u"lg",  u"ly",
    u"lc", u"lt",  u"lw",  u"pn", u"cn$", u"cn", u"cc",   u"z",   u"pl",  u"msg", u"#",
    u"hp", u"hhp", u"ci",  u"pt", u"BL",  u"sl", u"sc",   u"se",  u"so",  u"sg"};

constexpr bool IsLineCode(std::u16string_view code) {
  for (const std::u16string_view c : kLineCodes) {
    if (c == code) return true;
  }
  for (const std::u16string_view c : kTextCodes) {
    if (c == code) return true;
  }
  return false;
}

// code itself; a code of neither table is refused at compile time.
consteval std::u16string_view LineCode(std::u16string_view code) {
  if (!IsLineCode(code)) throw "a line code missing from kLineCodes";
  return code;
}

// By character below 128: whether a code begins with it.
inline constexpr std::array<bool, 128> kCodeFirstLetters = [] {
  std::array<bool, 128> first{};
  for (const std::u16string_view c : kLineCodes) first[c[0]] = true;
  for (const std::u16string_view c : kTextCodes) first[c[0]] = true;
  return first;
}();

// Drawing header: "hk", "hs", "hzs", "hcw"/"hch"/"hcd"/"hcc", "bz", "hn",
// "hrgb", and the names "lgn", "lyn".
bool ApplyHeaderLine(TJGdata& jg, const Fields& f);
// Working attributes and reading state: "lg", "ly", "lc", "lt", "lw", "cn$",
// "cn", "cc", "z1".."z5", "pn", "pl", "msg", "#".
bool ApplyStateLine(TJGdata& jg, const Fields& f);
// Indicated points "hp…" and the number "hhp…" of the next entity.
bool ApplyPointLine(TJGdata& jg, const Fields& f);
// Entities: "ci", the text codes, "pt", "BL", "sl", "sc", "se", "so", "sg".
// A text's field moves out of f.
bool ApplyEntityLine(TJGdata& jg, Fields& f);
// A line of exactly four fields that no code took: a line entity, or the
// line of the dimension being read.
void AddPlainLine(TJGdata& jg, const Fields& f);
// The same with the four fields read already.
void AddPlainLine(TJGdata& jg, double x1, double y1, double x2, double y2);

}  // namespace jwwgaibu
