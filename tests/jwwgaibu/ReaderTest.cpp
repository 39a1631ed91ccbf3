// Reading JWC_TEMP.TXT: the field splitter alone, then the line parser on
// small texts, then whole files in each encoding, truncated and broken ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "TestSupport.h"

namespace {

using namespace std::string_literals;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::U16;
using testsupport::WriteBytes;

// SplitTempLine returns how many fields are valid, and the list may be longer than that because it
// is meant to be reused. The surplus is cut off here so that whole lists can be compared.
std::vector<std::u16string> Split(std::u16string_view line) {
  std::vector<std::u16string> fields;
  const int n = TJGdata::SplitTempLine(line, fields);
  EXPECT_GE(fields.size(), static_cast<size_t>(n));
  fields.resize(static_cast<size_t>(n));
  return fields;
}

// Parses text directly, with no file and no decoding involved. A new object for each call keeps
// the current values, flags and open groups of one case out of the next.
std::unique_ptr<TJGdata> Read(std::u16string_view text) {
  auto jg = std::make_unique<TJGdata>();
  jg->ParseTempText(text);
  return jg;
}

// head followed by " 1 2 3 ... count" (just the numbers when head is empty).
std::u16string Numbers(int count, std::u16string_view head = u"") {
  std::u16string s(head);
  for (int k = 1; k <= count; ++k) {
    // The blank goes between fields and never at the end, since a trailing separator would count
    // as one more, empty field. Numbers(3) is "1 2 3" and Numbers(3, u"hs") is "hs 1 2 3".
    if (!s.empty()) s += u' ';
    for (char c : std::to_string(k)) s += static_cast<char16_t>(c);
  }
  return s;
}

// Ties an entity kind to the count of its list. A kind without a case here gives -1, which can
// never equal a number of entries seen, so ExpectConsistent fails for it.
int32_t KindCount(const TJGdata& jg, int32_t yn) {
  switch (yn) {
    case kEntLine: return jg.EntLineN;
    case kEntCirc: return jg.EntCircN;
    case kEntArc: return jg.EntArcN;
    case kEntText: return jg.EntTextN;
    case kEntPnt: return jg.EntPntN;
    case kEntMark: return jg.EntMarkN;
    case kEntDim: return jg.EntDimN;
    case kEntBlk: return jg.EntBlkN;
    case kEntSld2: return jg.EntSld2N;
    case kEntSld3: return jg.EntSld3N;
    case kEntSld4: return jg.EntSld4N;
    case kEntSldC: return jg.EntSldCN;
    case kEntSldE: return jg.EntSldEN;
    case kEntSldO: return jg.EntSldON;
    case kEntSldG: return jg.EntSldGN;
    default: return -1;
  }
}

// The order list names every entity once, each kind counting 0, 1, 2, ...
void ExpectConsistent(const TJGdata& jg) {
  // Indexed by kind; kinds run from 1 to 15, so entry 0 stays unused.
  int32_t seen[16] = {};
  int32_t total = 0;
  ASSERT_GE(jg.EntNo.size(), static_cast<size_t>(jg.EntN));
  for (int32_t i = 0; i < jg.EntN; ++i) {
    const TJwwEntNo& e = jg.EntNo[static_cast<size_t>(i)];
    // These two bounds have to be fatal and come first, because the kind is used as an index into
    // seen on the lines below.
    ASSERT_GE(e.yn, 1) << "entry " << i;
    ASSERT_LE(e.yn, 15) << "entry " << i;
    // The index must equal the number of entries of the same kind met before. For a line, a circle
    // and another line the order list has to hold 0, 0, 1.
    ASSERT_EQ(e.no, seen[e.yn]) << "entry " << i;
    ++seen[e.yn];
  }
  for (int32_t yn = 1; yn <= 15; ++yn) {
    // Catches a record appended without an order entry as well as an order entry without its
    // record, since either makes the two numbers differ.
    EXPECT_EQ(seen[yn], KindCount(jg, yn)) << "kind " << yn;
    total += KindCount(jg, yn);
  }
  EXPECT_EQ(total, jg.EntN);
}

// One text and what must hold after parsing it. The check is a function so that each row can look
// at different members while RunCases does the shared work.
struct ParseCase {
  const char* name;
  std::u16string text;
  std::function<void(const TJGdata&)> check;
};

// Each case gets its own object, and the order list is checked after the case's own check, so rows
// need not repeat that. An ASSERT failing inside a check leaves that check alone; the remaining
// cases still run.
void RunCases(const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto jg = Read(c.text);
    c.check(*jg);
    ExpectConsistent(*jg);
  }
}

// ---- Splitting a line into fields ------------------------------------------

TEST(SplitTempLineTest, FieldsOfOneLine) {
  struct Row {
    const char* name;
    std::u16string line;
    std::vector<std::u16string> fields;
  };
  // A separator closes a field that has begun, so leading and repeated ones add nothing, but the
  // end of the line always closes one. Hence "a b " has three fields and an empty line has one. A
  // quote ends splitting without opening a field itself: after a code the text joins the code,
  // after a blank it becomes a field of its own.
  const Row rows[] = {
      {"empty line", u"", {u""}},
      {"separators only", u"  \t ", {u""}},
      {"four numbers", u"1 2 3 4", {u"1", u"2", u"3", u"4"}},
      {"tabs separate like spaces", u"1\t2\t\t3 \t4", {u"1", u"2", u"3", u"4"}},
      {"leading and repeated separators make no field", u"  a   b", {u"a", u"b"}},
      {"trailing separator leaves an empty last field", u"a b ", {u"a", u"b", u""}},
      {"quote is dropped and the rest is one field",
       u"ch 1 2 3 4 \"a  b= \"c\" ",
       {u"ch", u"1", u"2", u"3", u"4", u"a  b= \"c\" "}},
      {"quote right after a code joins the code", u"cn\"$ＭＳ ゴシック", {u"cn$ＭＳ ゴシック"}},
      {"equals sign is kept and ends splitting",
       u"file=C:\\a b\\c \"d\".jww",
       {u"file=C:\\a b\\c \"d\".jww"}},
      {"equals sign after the quote is plain text", u"\"a=b c", {u"a=b c"}},
      {"tab after the quote is dropped", u"x \"a\tb", {u"x", u"ab"}},
      {"a lone quote makes nothing", u"\"", {u""}},
      {"a quote after a separator opens an empty last field", u"a \"", {u"a", u""}},
      {"control characters are dropped",
       u"a\x01"
       u"b\x1F c",
       {u"ab", u"c"}},
      {"NUL is dropped", std::u16string(u"a\0b c", 5), {u"ab", u"c"}},
      {"DEL is kept", u"a\x7F b", {u"a\x7F", u"b"}},
      {"Japanese text", u"ch 日本語 テキスト", {u"ch", u"日本語", u"テキスト"}},
      {"ideographic space does not separate", u"壁　芯 x", {u"壁　芯", u"x"}},
      {"half-width katakana", u"ｶﾀ ｶﾅﾞ", {u"ｶﾀ", u"ｶﾅﾞ"}},
      {"surrogate pair", u"a 𠮷野家", {u"a", u"𠮷野家"}},
      {"lone surrogates are kept", u"\xD842 \xDFB7", {u"\xD842", u"\xDFB7"}},
      {"full-width quote and equals are text", u"”a ＝b", {u"”a", u"＝b"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Split(row.line), row.fields);
  }
}

TEST(SplitTempLineTest, ReusedListHoldsOnlyTheNewLine) {
  std::vector<std::u16string> fields;
  TJGdata::SplitTempLine(u"aaa bbb ccc ddd", fields);
  // The second field must read as empty where "bbb" stood a call earlier. Only as many fields as
  // the returned count belong to the new line, so a caller has to go by that number and not by the
  // size of the list.
  EXPECT_EQ(TJGdata::SplitTempLine(u"x ", fields), 2);
  EXPECT_EQ(fields[0], u"x");
  EXPECT_EQ(fields[1], u"");
  EXPECT_EQ(TJGdata::SplitTempLine(u"\"q r", fields), 1);
  EXPECT_EQ(fields[0], u"q r");
}

// Past the 400th field the rest of the line is ignored: merging it into the
// last field would invent a value, and no line the host writes comes near.
TEST(SplitTempLineTest, KeepsAtMostFourHundredFields) {
  struct Row {
    const char* name;
    std::u16string line;
    int n;
    std::u16string last;
  };
  // The limit is tested from both sides. At 400 fields a trailing separator adds nothing, although
  // on a shorter line it would add an empty field, and a quote that comes later no longer changes
  // the 400th.
  const Row rows[] = {
      {"399 fields", Numbers(399), 399, u"399"},
      {"400 fields", Numbers(400), 400, u"400"},
      {"400 fields and a trailing separator", Numbers(400) + u" ", 400, u"400"},
      {"401 fields", Numbers(401), 400, u"400"},
      {"a quote past the 400th field changes nothing", Numbers(400) + u" \"a b", 400, u"400"},
      {"a million fields", Numbers(1000000), 400, u"400"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<std::u16string> f = Split(row.line);
    // This has to be fatal, because an empty list would make the element accesses below invalid.
    ASSERT_EQ(static_cast<int>(f.size()), row.n);
    EXPECT_EQ(f[0], u"1");
    EXPECT_EQ(f.back(), row.last);
  }
}

// The plain splitter must cut exactly where the full one does, on every line
// it takes: the named lines, then random lines of the characters that matter
// (blanks, codes' letters, digits, quotes, equals signs, control and
// non-ASCII characters).
TEST(SplitTempLineTest, PlainSplitterCutsLikeTheFullOne) {
  struct Row {
    const char* name;
    std::u16string line;
    bool plain;
  };
  const Row rows[] = {
      {"empty line", u"", true},
      {"separators only", u" \t ", true},
      {"four numbers", u"1 2.5 -3 4e2", true},
      {"tabs and leading blanks", u"\t 1\t2  3 \t4", true},
      {"trailing separator", u"1 2 3 4 ", true},
      {"three fields", u"1 2 3", true},
      {"five fields", u"1 2 3 4 5", true},
      {"a quote past the fourth field", u"1 2 3 4 \"a b", true},
      {"a quote in the fourth field", u"1 2 3 \"4", false},
      {"an equals sign", u"file=C:\\a.jww", false},
      {"a control character", u"1 2\x01 3 4", false},
      {"Japanese text", u"壁　芯 x 日本 語", true},
      {"a code", u"ci 1 2 3", true},
  };
  // Runs both splitters on one line. The plain one reports through its result whether it took the
  // line. A refused line ends the check, as its output is then not meant to be used.
  const auto check = [](std::u16string_view line, bool* taken) {
    // The fields are views into the line itself, not copies, so they are valid only as long as the
    // line is.
    std::u16string_view plain[4];
    int n = 0;
    *taken = TJGdata::SplitPlainTempLine(line, plain, n);
    if (!*taken) return;
    const std::vector<std::u16string> full = Split(line);
    // The plain splitter stops counting at 5, which stands for five or more: a line of seven
    // fields gives 5. That is also why a quote after the fourth field does not make it refuse the
    // line.
    ASSERT_EQ(n, std::min(static_cast<int>(full.size()), 5));
    // There is room for four fields, so with a count of 5 the first four are compared.
    for (int k = 0; k < std::min(n, 4); ++k) EXPECT_EQ(plain[k], full[static_cast<size_t>(k)]) << k;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    bool taken = false;
    check(row.line, &taken);
    EXPECT_EQ(taken, row.plain);
  }
  // Blank and tab stand in the list twice and are drawn twice as often as the other characters,
  // which gives the short lines several fields.
  constexpr char16_t kAlphabet[] = u"  \t\t0123456789.-eEhcl\"=\x01\x7F壁　";
  // The fixed seed gives the same lines in every run, so a failure can be repeated.
  std::mt19937 random(19);
  int taken = 0;
  for (int i = 0; i < 20000; ++i) {
    std::u16string line(random() % 16, u' ');
    // One less than the array size leaves out the NUL that ends the literal.
    for (char16_t& c : line) c = kAlphabet[random() % (std::size(kAlphabet) - 1)];
    SCOPED_TRACE(testsupport::U8(line));
    bool plain = false;
    check(line, &plain);
    taken += plain ? 1 : 0;
  }
  // Without this check the random part would also pass if the plain splitter refused every line,
  // since refused lines are not compared.
  EXPECT_GT(taken, 1000);
}

// ---- Lines of a text ---------------------------------------------------------

TEST(ReaderTest, LineEnds) {
  struct Row {
    const char* name;
    std::u16string text;
    int32_t lines;
  };
  // Lines are counted by the entities they make, so a break that is missed or found twice changes
  // the number. LF CR makes an empty line between the two, and empty lines are skipped, so the
  // count stays 2.
  const Row rows[] = {
      {"empty text", u"", 0},
      {"CR LF", u"1 2 3 4\r\n5 6 7 8\r\n", 2},
      {"lone LF", u"1 2 3 4\n5 6 7 8\n", 2},
      {"lone CR", u"1 2 3 4\r5 6 7 8\r", 2},
      {"last line without a break", u"1 2 3 4\r\n5 6 7 8", 2},
      {"LF CR is two breaks", u"1 2 3 4\n\r5 6 7 8", 2},
      {"blank lines are skipped", u"\r\n\r\n1 2 3 4\r\n\r\n", 1},
      {"a break inside would split the numbers", u"1 2\r\n3 4", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto jg = Read(row.text);
    EXPECT_EQ(jg->EntLineN, row.lines);
    if (row.lines == 2) {
      // The second line's last number shows that nothing of a break or of a neighbouring line got
      // into the field.
      EXPECT_EQ(jg->EntLine[1].y2, 8.0);
    }
  }
}

// ---- Header lines ---------------------------------------------------------------

TEST(ReaderTest, HeaderLines) {
  // A header line is taken only with enough fields. One that is too short goes on to the later
  // tests, and if it has exactly four fields it ends up as a plain line whose code reads as 0: "hs
  // 5 6 7" becomes the line from (0, 5) to (6, 7).
  const std::vector<ParseCase> cases = {
      {"hk sets the axis angle", u"hk 30", [](const TJGdata& jg) { EXPECT_EQ(jg.Jikukaku, 30.0); }},
      {"hk without a value changes nothing", u"hk",
       [](const TJGdata& jg) {
         EXPECT_EQ(jg.Jikukaku, 0.0);
         EXPECT_EQ(jg.EntN, 0);
       }},
      {"hs with sixteen scales", Numbers(16, u"hs"),
       [](const TJGdata& jg) {
         for (int g = 0; g < 16; ++g) EXPECT_EQ(jg.LGrpScale[g], g + 1.0) << g;
       }},
      {"hs with more values ignores the rest", Numbers(20, u"hs"),
       [](const TJGdata& jg) { EXPECT_EQ(jg.LGrpScale[15], 16.0); }},
      {"hs with fifteen scales is ignored", Numbers(15, u"hs"),
       [](const TJGdata& jg) {
         for (int g = 0; g < 16; ++g) EXPECT_EQ(jg.LGrpScale[g], 1.0) << g;
         EXPECT_EQ(jg.EntN, 0);
       }},
      {"hs with three numbers is a line", u"hs 5 6 7",
       [](const TJGdata& jg) {
         ASSERT_EQ(jg.EntLineN, 1);
         EXPECT_EQ(jg.LGrpScale[0], 1.0);
         const TJwwEntLine& l = jg.EntLine[0];
         EXPECT_EQ(l.x1, 0.0);
         EXPECT_EQ(l.y1, 5.0);
         EXPECT_EQ(l.x2, 6.0);
         EXPECT_EQ(l.y2, 7.0);
       }},
      {"hzs sets the sheet", u"hzs 420 297",
       [](const TJGdata& jg) {
         EXPECT_EQ(jg.ZumenXsize, 420.0);
         EXPECT_EQ(jg.ZumenYsize, 297.0);
       }},
      {"text kinds",
       u"hcw 1 2 3 4 5 6 7 8 9 10\nhch 11 12 13 14 15 16 17 18 19 20\n"
       u"hcd 0.5 0 0 0 0 0 0 0 0 1.5\nhcc 9 8 7 6 5 4 3 2 1 0",
       [](const TJGdata& jg) {
         // The first value after the code belongs to text kind 1, so the value's place in the line
         // is also the index in the table.
         EXPECT_EQ(jg.Mojisyu[1].W, 1.0);
         EXPECT_EQ(jg.Mojisyu[10].W, 10.0);
         EXPECT_EQ(jg.Mojisyu[1].H, 11.0);
         EXPECT_EQ(jg.Mojisyu[10].H, 20.0);
         EXPECT_EQ(jg.Mojisyu[1].D, 0.5);
         EXPECT_EQ(jg.Mojisyu[10].D, 1.5);
         EXPECT_EQ(jg.Mojisyu[1].C, 9);
         EXPECT_EQ(jg.Mojisyu[10].C, 0);
       }},
      {"hcw with nine values is ignored", u"hcw 1 2 3 4 5 6 7 8 9",
       [](const TJGdata& jg) { EXPECT_EQ(jg.Mojisyu[1].W, 3.0); }},
      {"bz", u"bz", [](const TJGdata& jg) { EXPECT_TRUE(jg.Zusun); }},
      {"hn sets the area", u"hn -1.5 -2 300 400.25",
       [](const TJGdata& jg) {
         EXPECT_EQ(jg.AreaX1, -1.5);
         EXPECT_EQ(jg.AreaY1, -2.0);
         EXPECT_EQ(jg.AreaX2, 300.0);
         EXPECT_EQ(jg.AreaY2, 400.25);
       }},
      {"hn with three numbers is a line", u"hn 1 2 3",
       [](const TJGdata& jg) {
         EXPECT_EQ(jg.AreaX1, 0.0);
         EXPECT_EQ(jg.EntLineN, 1);
       }},
      {"hrgb with eight values", Numbers(8, u"hrgb"),
       [](const TJGdata& jg) {
         EXPECT_EQ(jg.RGB[0], 1);
         EXPECT_EQ(jg.RGB[7], 8);
         EXPECT_EQ(jg.RGB[8], 0);
       }},
      {"hrgb with seven values is ignored", Numbers(7, u"hrgb"),
       [](const TJGdata& jg) { EXPECT_EQ(jg.RGB[0], 0); }},
      {"hrgb fills 356 entries and drops the rest", Numbers(380, u"hrgb"),
       [](const TJGdata& jg) {
         EXPECT_EQ(jg.RGB[0], 1);
         // Entry 355 is the last one, so it takes the 356th value; the 24 values after it must not
         // be written anywhere.
         EXPECT_EQ(jg.RGB[355], 356);
         EXPECT_EQ(jg.EntN, 0);
       }},
      {"hrgb with thousands of values", Numbers(5000, u"hrgb"),
       [](const TJGdata& jg) { EXPECT_EQ(jg.RGB[355], 356); }},
      {"file= keeps the whole path", u"file=C:\\jww\\my drawing 1.jww",
       [](const TJGdata& jg) { EXPECT_EQ(jg.ZumenFile, u"C:\\jww\\my drawing 1.jww"); }},
      {"group and layer names", u"lg2\nly3\nlgn 一階  平面\nlyn壁",
       [](const TJGdata& jg) {
         // The name is put together again from the fields, with one blank before each. The two
         // blanks in the line therefore come back as one, and the blank after the code stays at
         // the front of the name.
         EXPECT_EQ(jg.LGrpName[2], u" 一階 平面");
         // The layer name goes under the group in force when the line is read, here group 2 and
         // layer 3, which is entry 35.
         EXPECT_EQ(jg.LayName[2 * 16 + 3], u"壁");
         EXPECT_EQ(jg.LGrpName[0], u"");
       }},
  };
  RunCases(cases);
}

// ---- Attribute and state lines ---------------------------------------------------

TEST(ReaderTest, AttributeLines) {
  // The first line of a sort sets the Cur member and also the working one; later lines change the
  // working member alone. Most cases therefore give two lines of a sort and check both members.
  const std::vector<ParseCase> cases = {
      {"first lg is the current group", u"lg3 2\nlg5",
       [](const TJGdata& jg) {
         EXPECT_EQ(jg.CurLGrp, 3);
         EXPECT_EQ(jg.w_LGrp, 5);
         EXPECT_EQ(jg.LGrpStat[3], 2);
         EXPECT_EQ(jg.LGrpStat[5], 0);
         // The flag starts as true and is false once an lg line has been read.
         EXPECT_FALSE(jg.w_FlgLGrp);
       }},
      {"hex digit A", u"lgA", [](const TJGdata& jg) { EXPECT_EQ(jg.w_LGrp, 10); }},
      {"hex digit f", u"lgf", [](const TJGdata& jg) { EXPECT_EQ(jg.w_LGrp, 15); }},
      {"letter z is group 0", u"lg7\nlgz", [](const TJGdata& jg) { EXPECT_EQ(jg.w_LGrp, 0); }},
      {"no digit is group 0", u"lg7\nlg", [](const TJGdata& jg) { EXPECT_EQ(jg.w_LGrp, 0); }},
      {"layer state is indexed by group", u"lg2\nly4 7\nlyB",
       [](const TJGdata& jg) {
         EXPECT_EQ(jg.CurLay, 4);
         EXPECT_EQ(jg.w_Lay, 11);
         // The state belongs to layer 4 of group 2, which is entry 2 * 16 + 4 = 36; the lg line
         // has to come first for that.
         EXPECT_EQ(jg.LayStat[2 * 16 + 4], 7);
       }},
      {"colour, line type and width", u"lc2\nlc5\nlt3\nlt4\nlw6\nlw1",
       [](const TJGdata& jg) {
         EXPECT_EQ(jg.CurCol, 2);
         EXPECT_EQ(jg.w_Col, 5);
         EXPECT_EQ(jg.CurLtp, 3);
         EXPECT_EQ(jg.w_Ltp, 4);
         EXPECT_EQ(jg.CurWid, 6);
         EXPECT_EQ(jg.w_Wid, 1);
         EXPECT_TRUE(jg.WidF);
       }},
      {"no lw line leaves the width flag off", u"lc2",
       [](const TJGdata& jg) { EXPECT_FALSE(jg.WidF); }},
      {"lc10 with a value sets the solid colour", u"lc10 255\nsl 0 0 1 1",
       [](const TJGdata& jg) {
         EXPECT_EQ(jg.w_Col, 10);
         ASSERT_EQ(jg.EntSld2N, 1);
         // The solid keeps two colours: the number 10 in its attributes and the value from the
         // second field of the lc10 line in its own Color.
         EXPECT_EQ(jg.EntSld2[0].Color, 255);
         EXPECT_EQ(jg.EntSld2[0].att.Col, 10);
       }},
      {"lc10 alone keeps the solid colour", u"lc10 255\nlc10\nsl 0 0 1 1",
       [](const TJGdata& jg) { EXPECT_EQ(jg.EntSld2[0].Color, 255); }},
      {"a second field of another colour is no solid colour", u"lc5 99\nsl 0 0 1 1",
       [](const TJGdata& jg) { EXPECT_EQ(jg.EntSld2[0].Color, 0); }},
      {"first non-empty font is the current one", u"cn$\ncn\"$ＭＳ 明朝\ncn$Arial",
       [](const TJGdata& jg) {
         // The empty name of the first line does not count as the first font. The quote in the
         // second line keeps the blank inside the name, which would otherwise split it.
         EXPECT_EQ(jg.CurFont, u"ＭＳ 明朝");
         EXPECT_EQ(jg.w_Font, u"Arial");
       }},
      {"first cn with a free size", u"cn0 4 5 0.5 6\ncn3\ncn0 7 8 1 9",
       [](const TJGdata& jg) {
         // The first cn line fixes the kind and the free size together. The third line changes the
         // working size to 7 by 8 but leaves the current one at 4 by 5.
         EXPECT_EQ(jg.CurMjs, 0);
         EXPECT_EQ(jg.CurMjsW, 4.0);
         EXPECT_EQ(jg.CurMjsH, 5.0);
         EXPECT_EQ(jg.CurMjsD, 0.5);
         EXPECT_EQ(jg.CurMjsC, 6);
         EXPECT_EQ(jg.w_Mjs, 0);
         EXPECT_EQ(jg.w_MjsW, 7.0);
         EXPECT_EQ(jg.w_MjsH, 8.0);
         EXPECT_EQ(jg.w_MjsD, 1.0);
         EXPECT_EQ(jg.w_MjsC, 9);
       }},
      {"free size needs four values", u"cn0 4 5 0.5",
       [](const TJGdata& jg) {
         // Kind 0 is taken even though the size is incomplete; the three values are dropped
         // together and the defaults of 2 stay in force.
         EXPECT_EQ(jg.CurMjs, 0);
         EXPECT_EQ(jg.CurMjsW, 2.0);
         EXPECT_EQ(jg.w_MjsW, 2.0);
       }},
      {"a text kind does not take the free size", u"cn3 4 5 0.5 6",
       [](const TJGdata& jg) {
         EXPECT_EQ(jg.CurMjs, 3);
         EXPECT_EQ(jg.CurMjsW, 2.0);
       }},
      {"base point 4", u"cc4", [](const TJGdata& jg) { EXPECT_EQ(jg.w_Mbs, 4); }},
      {"base point 8", u"cc8", [](const TJGdata& jg) { EXPECT_EQ(jg.w_Mbs, 8); }},
      {"base point 9 is 0", u"cc4\ncc9", [](const TJGdata& jg) { EXPECT_EQ(jg.w_Mbs, 0); }},
      {"base point without digit is 0", u"cc4\ncc",
       [](const TJGdata& jg) { EXPECT_EQ(jg.w_Mbs, 0); }},
      {"point colour", u"pn7\npt 1 2",
       [](const TJGdata& jg) { EXPECT_EQ(jg.EntPnt[0].att.Col, 7); }},
      {"attribute bits are set once and end with the entity", u"z3\nz3\nz5\n0 0 1 1\n0 0 2 2",
       [](const TJGdata& jg) {
         ASSERT_EQ(jg.EntLineN, 2);
         // z3 sets the bit worth 4 and z5 the one worth 16. The bits are combined and not added
         // up, so the second z3 changes nothing and the result is 20.
         EXPECT_EQ(jg.EntLine[0].att.Attr, 4 + 16);
         // The bits were used up by the first line, so the second one starts without them.
         EXPECT_EQ(jg.EntLine[1].att.Attr, 0);
       }},
      {"z6 is no attribute", u"z6\n0 0 1 1",
       [](const TJGdata& jg) { EXPECT_EQ(jg.EntLine[0].att.Attr, 0); }},
      {"entities carry the working attributes", u"lg2\nly3\nlc4\nlt5\nlw6\n1 2 3 4",
       [](const TJGdata& jg) {
         const TJwwEntAttr& a = jg.EntLine[0].att;
         EXPECT_EQ(a.LGrp, 2);
         EXPECT_EQ(a.Lay, 3);
         EXPECT_EQ(a.Col, 4);
         EXPECT_EQ(a.Ltp, 5);
         EXPECT_EQ(a.Wid, 6);
       }},
  };
  RunCases(cases);
}

// ---- Indicated points ---------------------------------------------------------------

TEST(ReaderTest, IndicatedPoints) {
  struct Row {
    const char* name;
    std::u16string text;
    int index;  // 0: no point given
    double x, y;
    int32_t sta;
    int32_t count;
  };
  // The state is 0 for a plain point, 1 for a dash, 2 for ln, 3 for ci and 4 for ch. Numbers 1 to
  // 99 are accepted. A point given twice overwrites its slot but raises the count again, so the
  // count can exceed the number of slots in use.
  const Row rows[] = {
      {"plain point", u"hp1 10 20", 1, 10, 20, 0, 1},
      {"dash", u"hp4- 1 2", 4, 1, 2, 1, 1},
      {"line end", u"hp5ln 1 2", 5, 1, 2, 2, 1},
      {"circle", u"hp6ci 1 2", 6, 1, 2, 3, 1},
      {"crossing", u"hp7ch 1 2", 7, 1, 2, 4, 1},
      {"a later marker test overrides the dash", u"hp8ln- 1 2", 8, 1, 2, 2, 1},
      {"last number", u"hp99 3 4", 99, 3, 4, 0, 1},
      {"number 0", u"hp0 1 2", 0, 0, 0, 0, 0},
      {"number 100", u"hp100 1 2", 0, 0, 0, 0, 0},
      {"no number", u"hp 1 2", 0, 0, 0, 0, 0},
      {"one coordinate only", u"hp1 5", 0, 0, 0, 0, 0},
      {"given twice keeps the later and counts twice", u"hp2 1 1\nhp2 8 9", 2, 8, 9, 0, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto jg = Read(row.text);
    EXPECT_EQ(jg->IPointN, row.count);
    // Point lines fill the table and make no entity, whether they are accepted or not.
    EXPECT_EQ(jg->EntN, 0);
    for (int p = 0; p < 100; ++p) {
      const TJwwIndPoint& ip = jg->IPoints[static_cast<size_t>(p)];
      // Rows without a point use index 0, and then slot 0 must be unset too. The second condition
      // keeps it from being taken for the slot that was given.
      if (p != row.index || row.index == 0) {
        EXPECT_FALSE(ip.flg) << p;
        continue;
      }
      EXPECT_TRUE(ip.flg);
      EXPECT_EQ(ip.x, row.x);
      EXPECT_EQ(ip.y, row.y);
      EXPECT_EQ(ip.sta, row.sta);
    }
  }
}

TEST(ReaderTest, IndicatedPointNumberGoesToTheNextEntityOnly) {
  struct Row {
    const char* name;
    std::u16string line;
    int32_t ipno;
  };
  const Row rows[] = {
      {"with circle suffix", u"hhp2ci", 2},
      {"with line suffix", u"hhp12ln", 12},
      {"with crossing suffix", u"hhp3ch", 3},
      {"the crossing test comes last and wins", u"hhp6ch1ln", 6},
      {"plain number", u"hhp7", 7},
      {"no number", u"hhp", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Two circles follow so that the first can show the number and the second can show that it was
    // used up.
    const auto jg = Read(row.line + u"\nci 0 0 5\nci 1 1 5");
    ASSERT_EQ(jg->EntCircN, 2);
    EXPECT_EQ(jg->EntCirc[0].att.IPNo, row.ipno);
    EXPECT_EQ(jg->EntCirc[1].att.IPNo, 0);
  }
}

// ---- Entities -------------------------------------------------------------------------

TEST(ReaderTest, CirclesArcsPointsAndBlocks) {
  // The number of fields decides what a ci line becomes: three numbers make a circle, seven or
  // more an arc, four or five nothing. With two numbers it has three fields in all, which is also
  // too few for a plain line, so no line is counted.
  const std::vector<ParseCase> cases = {
      {"circle", u"ci 1 2 3",
       [](const TJGdata& jg) {
         ASSERT_EQ(jg.EntCircN, 1);
         EXPECT_EQ(jg.EntCirc[0].cx, 1.0);
         EXPECT_EQ(jg.EntCirc[0].cy, 2.0);
         EXPECT_EQ(jg.EntCirc[0].cr, 3.0);
         EXPECT_EQ(jg.EntCirc[0].att.Col, 1);
       }},
      {"arc", u"ci 1 2 3 4 5 0.5 7",
       [](const TJGdata& jg) {
         ASSERT_EQ(jg.EntArcN, 1);
         const TJwwEntArc& a = jg.EntArc[0];
         EXPECT_EQ(a.cx, 1.0);
         EXPECT_EQ(a.cy, 2.0);
         EXPECT_EQ(a.cr, 3.0);
         EXPECT_EQ(a.sa, 4.0);
         EXPECT_EQ(a.ea, 5.0);
         EXPECT_EQ(a.he, 0.5);
         EXPECT_EQ(a.ka, 7.0);
       }},
      {"arc with an extra field", u"ci 1 2 3 4 5 6 7 8",
       [](const TJGdata& jg) { EXPECT_EQ(jg.EntArcN, 1); }},
      {"ci with four numbers is ignored", u"ci 1 2 3 4",
       [](const TJGdata& jg) { EXPECT_EQ(jg.EntN, 0); }},
      {"ci with five numbers is ignored", u"ci 1 2 3 4 5",
       [](const TJGdata& jg) { EXPECT_EQ(jg.EntN, 0); }},
      {"ci with two numbers is a line", u"ci 1 2 3\nci 1 2",
       [](const TJGdata& jg) { EXPECT_EQ(jg.EntLineN, 0); }},
      {"point in the point colour", u"pn6\nlc3\npt 1.5 -2",
       [](const TJGdata& jg) {
         ASSERT_EQ(jg.EntPntN, 1);
         EXPECT_EQ(jg.EntPnt[0].px, 1.5);
         EXPECT_EQ(jg.EntPnt[0].py, -2.0);
         // Points take their colour from the pn line. The lc3 line just before sets the working
         // colour and must not show here.
         EXPECT_EQ(jg.EntPnt[0].att.Col, 6);
       }},
      {"point marker", u"pn6\npt 1 2 3 45 7",
       [](const TJGdata& jg) {
         ASSERT_EQ(jg.EntMarkN, 1);
         const TJwwEntMark& m = jg.EntMark[0];
         EXPECT_EQ(m.px, 1.0);
         EXPECT_EQ(m.py, 2.0);
         EXPECT_EQ(m.bai, 3.0);
         EXPECT_EQ(m.ang, 45.0);
         EXPECT_EQ(m.cod, 7);
         EXPECT_EQ(m.att.Col, 6);
       }},
      {"pt with three numbers is a line", u"pt 1 2 3",
       [](const TJGdata& jg) {
         ASSERT_EQ(jg.EntLineN, 1);
         // The code pt takes the place of the first number and reads as 0, so the three numbers
         // become y1, x2 and y2.
         EXPECT_EQ(jg.EntLine[0].x1, 0.0);
         EXPECT_EQ(jg.EntLine[0].y2, 3.0);
       }},
      {"pt with four numbers is ignored", u"pt 1 2 3 4",
       [](const TJGdata& jg) { EXPECT_EQ(jg.EntN, 0); }},
      {"block", u"BL 10 20 ブロック 1",
       [](const TJGdata& jg) {
         ASSERT_EQ(jg.EntBlkN, 1);
         EXPECT_EQ(jg.EntBlk[0].px, 10.0);
         EXPECT_EQ(jg.EntBlk[0].py, 20.0);
         EXPECT_EQ(jg.EntBlk[0].nam, u"ブロック");
       }},
      {"lower-case bl is no block", u"bl 10 20 x",
       [](const TJGdata& jg) { EXPECT_EQ(jg.EntBlkN, 0); }},
  };
  RunCases(cases);
}

TEST(ReaderTest, Texts) {
  const std::vector<ParseCase> cases = {
      {"quoted text keeps spaces, equals and quotes",
       u"cc3\ncn\"$ＭＳ 明朝\nch 1 2 3 4 \"a  b=c \"d\" ",
       [](const TJGdata& jg) {
         ASSERT_EQ(jg.EntTextN, 1);
         const TJwwEntText& t = jg.EntText[0];
         // After the quote the rest of the line is taken as it is: both blanks, the equals sign,
         // the inner quotes and the blank at the end.
         EXPECT_EQ(t.st, u"a  b=c \"d\" ");
         EXPECT_EQ(t.no, 0);
         EXPECT_EQ(t.cc, 3);
         EXPECT_EQ(t.fo, u"ＭＳ 明朝");
         EXPECT_EQ(t.x1, 1.0);
         EXPECT_EQ(t.y1, 2.0);
         EXPECT_EQ(t.x2, 3.0);
         EXPECT_EQ(t.y2, 4.0);
       }},
      {"size and colour come from the text kind",
       u"hcw 1 2 3 4 5 6 7 8 9 10\n"
       u"hch 1 2 3 4 5 6 7 8 9 10\n"
       u"hcc 1 2 3 4 5 6 7 8 9 10\n"
       u"lc7\ncn4\ncs 0 0 1 0 \"日本語",
       [](const TJGdata& jg) {
         const TJwwEntText& t = jg.EntText[0];
         EXPECT_EQ(t.cn, 4);
         EXPECT_EQ(t.mw, 4.0);
         EXPECT_EQ(t.mh, 4.0);
         EXPECT_EQ(t.md, 0.0);
         // The colour comes from the hcc value of text kind 4 and not from the lc7 line. The same
         // holds for width and height, which the header lines set to the number of the kind.
         EXPECT_EQ(t.att.Col, 4);
         EXPECT_EQ(t.st, u"日本語");
       }},
      {"free size text", u"lc7\ncn0 4 5 0.5 6\nch 0 0 1 0 \"x",
       [](const TJGdata& jg) {
         const TJwwEntText& t = jg.EntText[0];
         EXPECT_EQ(t.cn, 0);
         EXPECT_EQ(t.mw, 4.0);
         EXPECT_EQ(t.mh, 5.0);
         EXPECT_EQ(t.md, 0.5);
         // With the free size the colour is the fourth value of the cn0 line, again in place of
         // the working colour 7.
         EXPECT_EQ(t.att.Col, 6);
       }},
      {"text kind 11 counts as free size", u"cn11\nch 0 0 1 0 \"x",
       [](const TJGdata& jg) {
         // Text kinds end at 10, so 11 has no entry to take a size from. The number is kept in the
         // text, while size and colour are those of the free size, here its defaults 2 and 1.
         EXPECT_EQ(jg.EntText[0].cn, 11);
         EXPECT_EQ(jg.EntText[0].mw, 2.0);
         EXPECT_EQ(jg.EntText[0].att.Col, 1);
       }},
      {"default font", u"ch 0 0 1 0 \"x",
       [](const TJGdata& jg) { EXPECT_EQ(jg.EntText[0].fo, u"<ＭＳ ゴシック>"); }},
      {"without a quote only field 5 is the text", u"ch 0 0 1 0 abc def",
       [](const TJGdata& jg) { EXPECT_EQ(jg.EntText[0].st, u"abc"); }},
      {"empty text after the quote", u"ch 0 0 1 0 \"",
       [](const TJGdata& jg) {
         ASSERT_EQ(jg.EntTextN, 1);
         EXPECT_EQ(jg.EntText[0].st, u"");
       }},
      {"text line with four fields is a line", u"ch 1 2 3",
       [](const TJGdata& jg) {
         EXPECT_EQ(jg.EntTextN, 0);
         EXPECT_EQ(jg.EntLineN, 1);
       }},
      {"text line with five fields is ignored", u"ch 1 2 3 4",
       [](const TJGdata& jg) { EXPECT_EQ(jg.EntN, 0); }},
  };
  RunCases(cases);

  // Each code gives its own line code number.
  const char16_t* codes[] = {u"ch", u"cv", u"cs", u"cr", u"co", u"cp", u"ct", u"ck", u"cz", u"c2"};
  // A code's place in the list is the number expected for it, cs at place 2 for one, so the order
  // of the list matters.
  for (int32_t k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    const auto jg = Read(std::u16string(codes[k]) + u" 0 0 1 0 \"x");
    ASSERT_EQ(jg->EntTextN, 1);
    EXPECT_EQ(jg->EntText[0].no, k);
  }
}

TEST(ReaderTest, PlainLines) {
  // A plain line needs exactly four fields. Three are too few, and a trailing blank adds an empty
  // fifth one that makes the line count for nothing.
  const std::vector<ParseCase> cases = {
      {"four numbers", u"1 2.5 -3 4e2",
       [](const TJGdata& jg) {
         ASSERT_EQ(jg.EntLineN, 1);
         const TJwwEntLine& l = jg.EntLine[0];
         EXPECT_EQ(l.x1, 1.0);
         EXPECT_EQ(l.y1, 2.5);
         EXPECT_EQ(l.x2, -3.0);
         EXPECT_EQ(l.y2, 400.0);
         EXPECT_EQ(l.CrvNo, 0);
         EXPECT_EQ(l.att.Col, 1);
       }},
      {"a trailing space makes five fields", u"1 2 3 4 ",
       [](const TJGdata& jg) { EXPECT_EQ(jg.EntN, 0); }},
      {"tabs separate", u"1\t2\t3\t4", [](const TJGdata& jg) { EXPECT_EQ(jg.EntLineN, 1); }},
      {"unreadable numbers read as 0", u"a 1,5 ３ 4",
       [](const TJGdata& jg) {
         ASSERT_EQ(jg.EntLineN, 1);
         EXPECT_EQ(jg.EntLine[0].x1, 0.0);
         // "1,5" gives 0 and not the 1 before the comma: a field that is not a number as a whole
         // is not read in part. The full-width digit in the next field reads as 0 too.
         EXPECT_EQ(jg.EntLine[0].y1, 0.0);
         EXPECT_EQ(jg.EntLine[0].x2, 0.0);
         EXPECT_EQ(jg.EntLine[0].y2, 4.0);
       }},
      {"three numbers are ignored", u"1 2 3", [](const TJGdata& jg) { EXPECT_EQ(jg.EntN, 0); }},
  };
  RunCases(cases);
}

// A code line of four fields that its kind does not take (too few fields)
// must reach the plain-line test untouched by every kind tried before.
TEST(ReaderTest, ShortCodeLinesAreReadAsPlainLines) {
  for (const char* code : {"hs", "hcw", "hcc", "hn", "hrgb", "cs", "pt", "sl", "sc", "so"}) {
    SCOPED_TRACE(code);
    const auto jg = Read(U16(code) + u" 5 6 7");
    ASSERT_EQ(jg->EntN, 1);
    ASSERT_EQ(jg->EntLineN, 1);
    const TJwwEntLine& l = jg->EntLine[0];
    EXPECT_EQ(l.x1, 0.0);
    EXPECT_EQ(l.y1, 5.0);
    EXPECT_EQ(l.y2, 7.0);
    // A kind that finds too few fields must not have stored anything before giving the line up. An
    // hs line taken in part would leave 5 in the first scale.
    EXPECT_EQ(jg->LGrpScale[0], 1.0);
    EXPECT_EQ(jg->Mojisyu[1].W, 3.0);
    EXPECT_EQ(jg->Mojisyu[1].C, 2);
    EXPECT_EQ(jg->AreaX2, 0.0);
    EXPECT_EQ(jg->RGB[0], 0);
    ExpectConsistent(*jg);
  }
}

TEST(ReaderTest, Solids) {
  struct Row {
    const char* name;
    std::u16string line;
    int32_t kind;
    std::vector<double> coords;
  };
  // Kind 0 stands for a line that makes no solid. Points that agree within 1e-12 in both
  // coordinates are merged, the first of them is kept, and the points left over stay in their
  // order: A, B, A, C becomes the triangle A, B, C. What is left decides between the lists for
  // two, three and four points.
  const Row rows[] = {
      {"two points", u"sl 1 2 3 4", kEntSld2, {1, 2, 3, 4}},
      {"three points, first two the same", u"sl 0 0 0 0 5 5", kEntSld2, {0, 0, 5, 5}},
      {"three points, last two the same", u"sl 0 0 5 5 5 5", kEntSld2, {0, 0, 5, 5}},
      {"three distinct points", u"sl 0 0 1 0 1 1", kEntSld3, {0, 0, 1, 0, 1, 1}},
      {"within 1e-12 is the same", u"sl 0 0 1e-12 -1e-12 5 5", kEntSld2, {0, 0, 5, 5}},
      {"beyond 1e-12 differs", u"sl 0 0 2e-12 0 5 5", kEntSld3, {0, 0, 2e-12, 0, 5, 5}},
      {"four distinct points", u"sl 0 0 1 0 1 1 0 1", kEntSld4, {0, 0, 1, 0, 1, 1, 0, 1}},
      {"first three the same", u"sl 0 0 0 0 0 0 7 7", kEntSld2, {0, 0, 7, 7}},
      {"last three the same", u"sl 0 0 7 7 7 7 7 7", kEntSld2, {0, 0, 7, 7}},
      {"two pairs", u"sl 0 0 0 0 7 7 7 7", kEntSld2, {0, 0, 7, 7}},
      {"fourth equals the first", u"sl 0 0 1 0 1 1 0 0", kEntSld3, {0, 0, 1, 0, 1, 1}},
      {"fourth equals the second", u"sl 0 0 1 0 1 1 1 0", kEntSld3, {0, 0, 1, 0, 1, 1}},
      {"fourth equals the third", u"sl 0 0 1 0 1 1 1 1", kEntSld3, {0, 0, 1, 0, 1, 1}},
      {"third equals the first", u"sl 0 0 1 0 0 0 1 1", kEntSld3, {0, 0, 1, 0, 1, 1}},
      {"third equals the second", u"sl 0 0 1 0 1 0 1 1", kEntSld3, {0, 0, 1, 0, 1, 1}},
      {"second equals the first", u"sl 0 0 0 0 1 0 1 1", kEntSld3, {0, 0, 1, 0, 1, 1}},
      {"fields after the eighth number are ignored",
       u"sl 0 0 1 0 1 1 0 1 9 9",
       kEntSld4,
       {0, 0, 1, 0, 1, 1, 0, 1}},
      {"five numbers are nothing", u"sl 0 0 1 0 1", 0, {}},
      {"seven numbers are nothing", u"sl 0 0 1 0 1 1 0", 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The lc10 line gives the solid's colour and z2 its attribute bit. The plain line at the end
    // shows afterwards whether the solid used up the bit.
    const auto jg = Read(u"lc10 4321\nz2\n" + row.line + u"\n0 0 1 1");
    ExpectConsistent(*jg);
    // The bits end with the solid; a line that is no solid leaves them for the next entity.
    ASSERT_EQ(jg->EntLineN, 1);
    EXPECT_EQ(jg->EntLine[0].att.Attr, row.kind == 0 ? 2 : 0);
    std::vector<double> got;
    int32_t color = 0;
    TJwwEntAttr att;
    // If the solid landed in another list, none of these branches is taken, the coordinates stay
    // empty and the comparison below fails. The count in the condition also guards the access to
    // the first record.
    if (row.kind == kEntSld2 && jg->EntSld2N == 1) {
      const TJwwEntSld2& s = jg->EntSld2[0];
      got = {s.x1, s.y1, s.x2, s.y2};
      color = s.Color;
      att = s.att;
    } else if (row.kind == kEntSld3 && jg->EntSld3N == 1) {
      const TJwwEntSld3& s = jg->EntSld3[0];
      got = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
      color = s.Color;
      att = s.att;
    } else if (row.kind == kEntSld4 && jg->EntSld4N == 1) {
      const TJwwEntSld4& s = jg->EntSld4[0];
      got = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
      color = s.Color;
      att = s.att;
    }
    // The plain line at the end is always counted, so a solid makes it two entities.
    EXPECT_EQ(jg->EntN, row.kind == 0 ? 1 : 2);
    if (row.kind == 0) continue;
    EXPECT_EQ(jg->EntNo[0].yn, row.kind);
    EXPECT_EQ(got, row.coords);
    EXPECT_EQ(color, 4321);
    EXPECT_EQ(att.Col, 10);
    EXPECT_EQ(att.Attr, 2);
  }
}

TEST(ReaderTest, CircularSolids) {
  // The numbers rise from field to field, so a value stored in the wrong member shows. The se line
  // has a ninth value that is ignored, and the last sc line has seven values, one too few, and
  // must add nothing.
  const auto jg = Read(
      u"lc10 77\n"
      u"sc 1 2 3 4 5 6 7 8\n"
      u"se 11 12 13 14 15 16 17 18 99\n"
      u"so 21 22 23 24 25 26 27 28.5\n"
      u"sg 31 32 33 34 35 36 37 38.5\n"
      u"sc 1 2 3 4 5 6 7\n");
  ExpectConsistent(*jg);
  ASSERT_EQ(jg->EntSldCN, 1);
  ASSERT_EQ(jg->EntSldEN, 1);
  ASSERT_EQ(jg->EntSldON, 1);
  ASSERT_EQ(jg->EntSldGN, 1);
  EXPECT_EQ(jg->EntN, 4);
  const TJwwEntSldC& c = jg->EntSldC[0];
  EXPECT_EQ(std::vector<double>({c.cx, c.cy, c.cr, c.he, c.ka, c.sa, c.da}),
            std::vector<double>({1, 2, 3, 4, 5, 6, 7}));
  // For sc and se the last value is the whole number fl. The so and sg records hold the fractional
  // value ri in its place, which is why their lines end in .5.
  EXPECT_EQ(c.fl, 8);
  EXPECT_EQ(c.Color, 77);
  const TJwwEntSldC& e = jg->EntSldE[0];
  EXPECT_EQ(e.cx, 11.0);
  EXPECT_EQ(e.fl, 18);
  const TJwwEntSldD& o = jg->EntSldO[0];
  EXPECT_EQ(std::vector<double>({o.cx, o.cy, o.cr, o.he, o.ka, o.sa, o.da, o.ri}),
            std::vector<double>({21, 22, 23, 24, 25, 26, 27, 28.5}));
  EXPECT_EQ(o.Color, 77);
  const TJwwEntSldD& g = jg->EntSldG[0];
  EXPECT_EQ(g.cx, 31.0);
  EXPECT_EQ(g.ri, 38.5);
  const int32_t order[] = {kEntSldC, kEntSldE, kEntSldO, kEntSldG};
  // Four separate lists are filled, and it is the order list alone that still tells in which order
  // the lines came.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(jg->EntNo[static_cast<size_t>(i)].yn, order[i]);
}

// ---- Curve groups and dimensions -------------------------------------------------

TEST(ReaderTest, CurveGroups) {
  struct Row {
    const char* name;
    std::u16string text;
    std::vector<int32_t> crvNo;  // of each line read, in order
  };
  // A line outside any group has number 0. Each pl line opens the next group, even while one is
  // open, and the number goes on counting through the file. Lines that do not end a group include
  // the unknown code xx.
  const Row rows[] = {
      {"group ends at #", u"pl\n0 0 1 0\n1 0 1 1\n1 1 0 1\n#\n5 5 6 6", {1, 1, 1, 0}},
      {"groups count over the file", u"pl\n0 0 1 0\npl\n0 0 1 0\n#\npl\n0 0 1 0", {1, 2, 3}},
      {"attribute line ends it", u"pl\n0 0 1 0\nlc3\n0 0 1 0", {1, 0}},
      {"point colour line ends it", u"pl\n0 0 1 0\npn3\n0 0 1 0", {1, 0}},
      {"another entity ends it", u"pl\n0 0 1 0\npt 0 0\n0 0 1 0", {1, 0}},
      {"header, name, bit and point lines keep it open",
       u"pl\n0 0 1 0\nhk 5\nlgnA\nz1\nhp1 0 0\nhhp2\nxx\n0 0 1 0",
       {1, 1}},
      {"msg ends it", u"pl\n0 0 1 0\nmsg\n#\n0 0 1 0", {1, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto jg = Read(row.text);
    std::vector<int32_t> got;
    // The lines are read from their own list, so other entities in the text, such as the point in
    // one of the rows, do not shift the numbers.
    for (int32_t i = 0; i < jg->EntLineN; ++i)
      got.push_back(jg->EntLine[static_cast<size_t>(i)].CrvNo);
    EXPECT_EQ(got, row.crvNo);
  }
}

TEST(ReaderTest, Dimensions) {
  const std::vector<ParseCase> cases = {
      {"msg, a line and a cs text make one dimension",
       u"lc3\nmsg\nz3\n0 -100 1000 -100\nlc5\ncs 500 -95 1 0 \"1,000",
       [](const TJGdata& jg) {
         EXPECT_EQ(jg.EntN, 1);
         // After msg a plain line is held back for the dimension and not put in the list of lines,
         // so the two parts count as a single entity.
         EXPECT_EQ(jg.EntLineN, 0);
         ASSERT_EQ(jg.EntDimN, 1);
         const TJwwEntDim& d = jg.EntDim[0];
         // The line keeps the attributes in force when it was read, colour 3 and the z3 bit. The
         // dimension itself gets those at the cs line, colour 5 and no bit.
         EXPECT_EQ(d.att.Col, 5);
         EXPECT_EQ(d.lin.att.Col, 3);
         EXPECT_EQ(d.lin.att.Attr, 4);
         EXPECT_EQ(d.att.Attr, 0);
         EXPECT_EQ(d.lin.x1, 0.0);
         EXPECT_EQ(d.lin.y1, -100.0);
         EXPECT_EQ(d.lin.x2, 1000.0);
         EXPECT_EQ(d.lin.y2, -100.0);
         EXPECT_EQ(d.lin.CrvNo, 0);
         EXPECT_EQ(d.txt.no, 2);
         EXPECT_EQ(d.txt.x1, 500.0);
         EXPECT_EQ(d.txt.y1, -95.0);
         EXPECT_EQ(d.txt.st, u"1,000");
         EXPECT_EQ(d.txt.att.Col, 2);  // colour of text kind 1
         EXPECT_FALSE(jg.w_DimFl);
       }},
      {"without its own line the default line is used", u"msg\ncs 0 0 1 0 \"5",
       [](const TJGdata& jg) {
         ASSERT_EQ(jg.EntDimN, 1);
         // No line came between msg and cs, so the line from (0, 0) to (1, 0) that a new object
         // starts with is used.
         EXPECT_EQ(jg.EntDim[0].lin.x2, 1.0);
         EXPECT_EQ(jg.EntDim[0].lin.att.Col, 1);
       }},
      {"a later line replaces the pending one", u"msg\n1 1 2 2\n3 3 4 4\ncs 0 0 1 0 \"5",
       [](const TJGdata& jg) {
         EXPECT_EQ(jg.EntLineN, 0);
         EXPECT_EQ(jg.EntDim[0].lin.x1, 3.0);
       }},
      {"the pending line is never cleared", u"msg\n5 5 6 6\ncs 0 0 1 0 \"a\nmsg\ncs 0 0 1 0 \"b",
       [](const TJGdata& jg) {
         ASSERT_EQ(jg.EntDimN, 2);
         // The second msg brings no line of its own, so its dimension repeats the line from (5, 5)
         // that the first one used.
         EXPECT_EQ(jg.EntDim[1].lin.x1, 5.0);
         EXPECT_EQ(jg.EntDim[1].txt.st, u"b");
       }},
      {"another text code makes a text and closes", u"msg\n0 0 1 0\nch 0 0 1 0 \"a\ncs 0 0 1 0 \"b",
       [](const TJGdata& jg) {
         EXPECT_EQ(jg.EntDimN, 0);
         // The ch line ended the dimension, so the cs line after it is an ordinary text as well.
         EXPECT_EQ(jg.EntTextN, 2);
       }},
      {"# closes", u"msg\n#\ncs 0 0 1 0 \"b",
       [](const TJGdata& jg) {
         EXPECT_EQ(jg.EntDimN, 0);
         EXPECT_EQ(jg.EntTextN, 1);
       }},
      {"pl closes", u"msg\npl\ncs 0 0 1 0 \"b",
       [](const TJGdata& jg) { EXPECT_EQ(jg.EntDimN, 0); }},
      {"another entity closes", u"msg\nci 0 0 1\ncs 0 0 1 0 \"b",
       [](const TJGdata& jg) { EXPECT_EQ(jg.EntDimN, 0); }},
      {"attribute lines keep it open", u"msg\nlc4\ncs 0 0 1 0 \"b",
       [](const TJGdata& jg) { EXPECT_EQ(jg.EntDimN, 1); }},
      {"a short cs line is the pending line", u"msg\ncs 1 2 3\ncs 0 0 1 0 \"b",
       [](const TJGdata& jg) {
         ASSERT_EQ(jg.EntDimN, 1);
         // With four fields the short cs line is read as a plain line from (0, 1) to (2, 3). The
         // dimension is still open, so it becomes the held-back line.
         EXPECT_EQ(jg.EntDim[0].lin.y1, 1.0);
         EXPECT_EQ(jg.EntDim[0].lin.y2, 3.0);
       }},
  };
  RunCases(cases);
}

TEST(ReaderTest, EntityEndsResetTheWorkingState) {
  // A bit, a point number, a curve group and a dimension are all open when the circle arrives. It
  // takes the first two and ends all four, so the line after it has to be an ordinary one in the
  // list.
  const auto jg = Read(u"z1\nhhp4\npl\nmsg\nci 0 0 1\n0 0 1 1");
  EXPECT_EQ(jg->EntCirc[0].att.Attr, 1);
  EXPECT_EQ(jg->EntCirc[0].att.IPNo, 4);
  ASSERT_EQ(jg->EntLineN, 1);
  EXPECT_EQ(jg->EntLine[0].att.Attr, 0);
  EXPECT_EQ(jg->EntLine[0].att.IPNo, 0);
  EXPECT_EQ(jg->EntLine[0].CrvNo, 0);
  // The group counter is not reset with the rest. The next pl line would open group 2, which keeps
  // group numbers unique within a file.
  EXPECT_EQ(jg->w_CrvNo, 1);
}

// A selection big enough for the reader to size its lists ahead still grows
// them in blocks of 1000 and reads every entity.
TEST(ReaderTest, LargeSelection) {
  std::u16string text;
  auto num = [&text](int v) {
    for (char c : std::to_string(v)) text += static_cast<char16_t>(c);
  };
  for (int i = 0; i < 2500; ++i) {
    num(i);
    text += u" 0 ";
    num(i);
    text += u" 1\r\n";
    if (i < 1500) {
      text += u"ci ";
      num(i);
      text += u" 0 5\r\n";
    }
    if (i < 1200) {
      // The letter changes with the index. Text 1199 gets place 1199 - 46 * 26 = 3, the letter D
      // checked at the end.
      text += u"ch 0 0 1 0 \"通り芯 " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
      text += std::u16string(200, u' ') + u"\r\n";  // long lines, as notes in a drawing
    }
    if (i < 1001) text += u"pt 1 2 3 4 5\r\n";
  }
  const auto jg = Read(text);
  ExpectConsistent(*jg);
  EXPECT_EQ(jg->EntLineN, 2500);
  EXPECT_EQ(jg->EntCircN, 1500);
  EXPECT_EQ(jg->EntTextN, 1200);
  EXPECT_EQ(jg->EntMarkN, 1001);
  // The sum of the four kinds: 2500 + 1500 + 1200 + 1001.
  EXPECT_EQ(jg->EntN, 6201);
  EXPECT_EQ(jg->EntLine.size(), 3000u);
  EXPECT_EQ(jg->EntCirc.size(), 2000u);
  EXPECT_EQ(jg->EntText.size(), 2000u);
  // 1001 markers need a second block of 1000. In the same way the 6201 order entries below take
  // seven blocks.
  EXPECT_EQ(jg->EntMark.size(), 2000u);
  EXPECT_EQ(jg->EntNo.size(), 7000u);
  EXPECT_EQ(jg->EntLine[2499].x2, 2499.0);
  EXPECT_EQ(jg->EntCirc[1499].cx, 1499.0);
  EXPECT_EQ(jg->EntText[1199].st, u"通り芯 D" + std::u16string(200, u' '));
}

// ---- Whole files ----------------------------------------------------------------------

std::filesystem::path DataFile(const char* name) {
  return std::filesystem::path(KZ47_TEST_DATA_DIR) / "reader" / name;
}

// The object is returned even when opening fails, so that a test can look at what it holds then. A
// caller that does not need the result leaves ok null.
std::unique_ptr<TJGdata> Open(const std::u16string& fn, bool* ok = nullptr) {
  auto jg = std::make_unique<TJGdata>();
  const bool result = jg->OpenTempFile(fn);
  if (ok) *ok = result;
  return jg;
}

// Each call overwrites the same file in the folder. Objects loaded earlier stay usable, since a
// test may still compare against one after the file has changed.
std::unique_ptr<TJGdata> OpenBytes(const TempDir& dir, std::string_view bytes) {
  const std::u16string fn = dir.File(u"JWC_TEMP.TXT");
  WriteBytes(std::filesystem::path(fn), bytes);
  return Open(fn);
}

// Everything the reader can fill, as text, to compare two loads.
std::string Describe(const TJGdata& jg) {
  // Two loads are compared by comparing these strings. MojiCode is left out on purpose, as it
  // differs between encodings of the same text and is checked on its own. A member added to the
  // reader has to be added here to take part in the comparison.
  std::string s;
  // std::to_string writes six decimals, so smaller differences do not show: 2e-12 comes out as
  // 0.000000.
  auto num = [&s](double v) { s += std::to_string(v) + ' '; };
  // The bar marks where a text ends. Without it the names "a", "b" and "ab", "" would give the
  // same string.
  auto txt = [&s](const std::u16string& t) { s += testsupport::U8(t) + '|'; };
  auto att = [&](const TJwwEntAttr& a) {
    for (int32_t v : {a.IPNo, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr}) num(v);
  };
  num(jg.Jikukaku);
  txt(jg.ZumenFile);
  for (double v : jg.LGrpScale) num(v);
  num(jg.ZumenXsize);
  num(jg.ZumenYsize);
  for (int k = 1; k <= 10; ++k) {
    for (double v : {jg.Mojisyu[k].W, jg.Mojisyu[k].H, jg.Mojisyu[k].D}) num(v);
    num(jg.Mojisyu[k].C);
  }
  for (int32_t v : jg.RGB) num(v);
  for (double v : {jg.AreaX1, jg.AreaY1, jg.AreaX2, jg.AreaY2}) num(v);
  num(jg.Zusun);
  for (int32_t v :
       {jg.CurLGrp, jg.CurLay, jg.CurCol, jg.CurLtp, jg.CurWid, jg.CurMjs, jg.CurMjsC, jg.IPointN})
    num(v);
  for (double v : {jg.CurMjsW, jg.CurMjsH, jg.CurMjsD}) num(v);
  txt(jg.CurFont);
  num(jg.WidF);
  for (const TJwwIndPoint& p : jg.IPoints) {
    num(p.flg);
    num(p.x);
    num(p.y);
    num(p.sta);
  }
  for (int32_t v : jg.LGrpStat) num(v);
  for (int32_t v : jg.LayStat) num(v);
  for (const std::u16string& t : jg.LGrpName) txt(t);
  for (const std::u16string& t : jg.LayName) txt(t);
  s += '\n';
  // Entities are written in the order of the file and not list by list, so a change of order
  // between two loads shows as well.
  for (int32_t i = 0; i < jg.EntN; ++i) {
    const TJwwEntNo& e = jg.EntNo[static_cast<size_t>(i)];
    const size_t k = static_cast<size_t>(e.no);
    num(e.yn);
    switch (e.yn) {
      case kEntLine: {
        const TJwwEntLine& l = jg.EntLine[k];
        att(l.att);
        for (double v : {l.x1, l.y1, l.x2, l.y2}) num(v);
        num(l.CrvNo);
        break;
      }
      case kEntCirc:
        att(jg.EntCirc[k].att);
        num(jg.EntCirc[k].cr);
        break;
      case kEntArc:
        att(jg.EntArc[k].att);
        num(jg.EntArc[k].ka);
        break;
      case kEntText: {
        const TJwwEntText& t = jg.EntText[k];
        att(t.att);
        txt(t.st);
        txt(t.fo);
        num(t.mh);
        break;
      }
      case kEntDim:
        att(jg.EntDim[k].lin.att);
        txt(jg.EntDim[k].txt.st);
        break;
      case kEntBlk: txt(jg.EntBlk[k].nam); break;
      default: break;
    }
    s += '\n';
  }
  return s;
}

std::u16string Utf16Of(const std::string& utf8Bytes) {
  std::string_view body(utf8Bytes);
  // The mark is removed because Utf16Bytes puts its own in front; left in place it would become a
  // character of the first line.
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  return U16(body);
}

std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
  for (char16_t c : text) {
    // Each unit is written as two bytes in the order asked for: U+65E5 becomes E5 65 little-endian
    // and 65 E5 big-endian.
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  }
  return bytes;
}

TEST(ReaderFileTest, HostSample) {
  bool ok = false;
  const auto jg = Open(testsupport::PathText(DataFile("host_sample.txt")), &ok);
  EXPECT_TRUE(ok);
  ExpectConsistent(*jg);
  EXPECT_FALSE(jg->MojiCode);

  EXPECT_EQ(jg->ZumenFile, u"C:\\jww\\サンプル 図面 1.jww");
  EXPECT_EQ(jg->Jikukaku, 30.0);
  EXPECT_EQ(jg->LGrpScale[0], 1.0);
  EXPECT_EQ(jg->LGrpScale[1], 100.0);
  EXPECT_EQ(jg->LGrpScale[2], 50.0);
  EXPECT_EQ(jg->LGrpScale[15], 20.0);
  EXPECT_EQ(jg->ZumenXsize, 420.0);
  EXPECT_EQ(jg->ZumenYsize, 297.0);
  EXPECT_EQ(jg->Mojisyu[2].W, 2.5);
  EXPECT_EQ(jg->Mojisyu[10].H, 10.1);
  EXPECT_EQ(jg->Mojisyu[3].D, 0.5);
  EXPECT_EQ(jg->Mojisyu[10].C, 10);
  EXPECT_EQ(jg->AreaX1, -100.5);
  EXPECT_EQ(jg->AreaY2, 200.25);
  EXPECT_EQ(jg->RGB[1], 8421504);
  EXPECT_EQ(jg->RGB[9], 32768);
  EXPECT_EQ(jg->RGB[10], 0);
  EXPECT_TRUE(jg->Zusun);

  EXPECT_EQ(jg->CurLGrp, 1);
  EXPECT_EQ(jg->LGrpStat[1], 2);
  EXPECT_EQ(jg->LGrpName[1], u" 一階 平面");
  EXPECT_EQ(jg->CurLay, 2);
  // Group 1 and layer 2 are in force, which is entry 1 * 16 + 2 = 18.
  EXPECT_EQ(jg->LayStat[18], 3);
  EXPECT_EQ(jg->LayName[18], u"壁芯");
  EXPECT_EQ(jg->CurCol, 2);
  EXPECT_EQ(jg->CurLtp, 1);
  EXPECT_EQ(jg->CurWid, 3);
  EXPECT_TRUE(jg->WidF);
  EXPECT_EQ(jg->CurMjs, 3);
  EXPECT_EQ(jg->CurFont, u"ＭＳ ゴシック");

  EXPECT_EQ(jg->IPointN, 3);
  EXPECT_TRUE(jg->IPoints[1].flg);
  EXPECT_EQ(jg->IPoints[1].y, 1000.0);
  EXPECT_EQ(jg->IPoints[2].sta, 2);
  EXPECT_EQ(jg->IPoints[3].sta, 3);
  EXPECT_EQ(jg->IPoints[3].x, 200.0);
  EXPECT_FALSE(jg->IPoints[0].flg);

  // Order of all entities as read.
  const std::vector<int32_t> order = {
      kEntCirc, kEntLine, kEntLine, kEntArc,  kEntArc,  kEntText, kEntText, kEntText, kEntText,
      kEntDim,  kEntLine, kEntLine, kEntLine, kEntLine, kEntPnt,  kEntMark, kEntBlk,  kEntSld4,
      kEntSld2, kEntSld3, kEntSld2, kEntSldC, kEntSldE, kEntSldO, kEntSldG, kEntLine};
  std::vector<int32_t> got;
  for (int32_t i = 0; i < jg->EntN; ++i) got.push_back(jg->EntNo[static_cast<size_t>(i)].yn);
  EXPECT_EQ(got, order);

  const TJwwEntCircle& c = jg->EntCirc[0];
  EXPECT_EQ(c.cx, 100.0);
  EXPECT_EQ(c.cr, 50.0);
  EXPECT_EQ(c.att.IPNo, 2);
  EXPECT_EQ(c.att.LGrp, 1);
  EXPECT_EQ(c.att.Lay, 2);
  EXPECT_EQ(c.att.Col, 2);
  EXPECT_EQ(c.att.Wid, 3);

  // Fatal, because the checks below read the lines up to index 6.
  ASSERT_EQ(jg->EntLineN, 7);
  EXPECT_EQ(jg->EntLine[0].att.Attr, 4);
  EXPECT_EQ(jg->EntLine[0].att.IPNo, 0);
  EXPECT_EQ(jg->EntLine[1].att.Attr, 0);
  EXPECT_EQ(jg->EntLine[1].y2, 500.0);
  for (size_t i : {2u, 3u, 4u}) EXPECT_EQ(jg->EntLine[i].CrvNo, 1) << i;
  EXPECT_EQ(jg->EntLine[5].CrvNo, 0);
  const TJwwEntLine& last = jg->EntLine[6];
  EXPECT_EQ(last.att.LGrp, 3);
  EXPECT_EQ(last.att.Lay, 4);
  EXPECT_EQ(last.att.Col, 7);
  EXPECT_EQ(last.att.Attr, 1);
  EXPECT_EQ(last.x2, -1.0);

  EXPECT_EQ(jg->EntArc[1].sa, 45.0);
  EXPECT_EQ(jg->EntArc[1].he, 0.5);
  EXPECT_EQ(jg->EntArc[1].ka, 30.0);

  ASSERT_EQ(jg->EntTextN, 4);
  const TJwwEntText& t0 = jg->EntText[0];
  EXPECT_EQ(t0.st, u"日本語の表示 A=B \"ソ\"");
  EXPECT_EQ(t0.fo, u"ＭＳ ゴシック");
  EXPECT_EQ(t0.cc, 1);
  EXPECT_EQ(t0.cn, 3);
  EXPECT_EQ(t0.mw, 3.0);
  EXPECT_EQ(t0.mh, 3.1);
  EXPECT_EQ(t0.md, 0.5);
  EXPECT_EQ(t0.att.Col, 3);
  EXPECT_EQ(jg->EntText[1].no, 2);
  EXPECT_EQ(jg->EntText[1].st, u"ｶﾀｶﾅ");
  EXPECT_EQ(jg->EntText[2].no, 1);
  EXPECT_EQ(jg->EntText[2].st, u"縦書き");
  const TJwwEntText& t3 = jg->EntText[3];
  EXPECT_EQ(t3.no, 6);
  EXPECT_EQ(t3.cn, 0);
  EXPECT_EQ(t3.mw, 4.0);
  EXPECT_EQ(t3.mh, 5.0);
  EXPECT_EQ(t3.att.Col, 6);
  // This text uses the free size, so its 4 by 5 size and colour 6 come from a cn0 line and not
  // from the table of text kinds.
  EXPECT_EQ(t3.st, u"自由サイズ");

  const TJwwEntDim& d = jg->EntDim[0];
  EXPECT_EQ(d.lin.y1, -100.0);
  EXPECT_EQ(d.lin.x2, 1000.0);
  EXPECT_EQ(d.txt.st, u"1,000");
  EXPECT_EQ(d.txt.cn, 1);
  EXPECT_EQ(d.txt.mh, 2.1);

  EXPECT_EQ(jg->EntPnt[0].att.Col, 4);
  EXPECT_EQ(jg->EntMark[0].cod, 3);
  EXPECT_EQ(jg->EntBlk[0].nam, u"ブロック1");

  EXPECT_EQ(jg->EntSld4[0].Color, 255);
  EXPECT_EQ(jg->EntSld4[0].y3, 10.0);
  EXPECT_EQ(jg->EntSld2[0].x2, 5.0);
  EXPECT_EQ(jg->EntSld3[0].y3, 1.0);
  EXPECT_EQ(jg->EntSld2[1].y2, 1.0);
  EXPECT_EQ(jg->EntSldC[0].fl, 1);
  EXPECT_EQ(jg->EntSldE[0].da, 180.0);
  EXPECT_EQ(jg->EntSldO[0].ri, 2.0);
  EXPECT_EQ(jg->EntSldG[0].ri, 3.0);
  EXPECT_EQ(jg->EntSldG[0].att.Col, 10);
}

TEST(ReaderFileTest, EveryEncodingReadsTheSameModel) {
  const auto ansi = Open(testsupport::PathText(DataFile("host_sample.txt")));
  // The ANSI file is the reference. The UTF-16 rows are made from the UTF-8 file, so the two
  // stored files have to hold the same text.
  const std::string expected = Describe(*ansi);
  const std::string utf8 = ReadBytes(DataFile("host_sample_utf8.txt"));
  const std::u16string text = Utf16Of(utf8);
  // If the reference did not load, the descriptions could agree on nothing but defaults. The known
  // number of entities rules that out.
  ASSERT_EQ(ansi->EntN, 26);

  struct Row {
    const char* name;
    std::string bytes;
    bool mojiCode;
  };
  const Row rows[] = {
      {"UTF-8 with byte-order mark", utf8, true},
      {"UTF-16 little-endian", Utf16Bytes(text, false), false},
      {"UTF-16 big-endian", Utf16Bytes(text, true), false},
  };
  TempDir dir;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto jg = OpenBytes(dir, row.bytes);
    EXPECT_EQ(jg->MojiCode, row.mojiCode);
    EXPECT_EQ(Describe(*jg), expected);
  }
}

TEST(ReaderFileTest, UnreadableFilesLeaveTheDefaults) {
  TempDir dir;
  // What a new object looks like. A failed open must leave exactly this, whatever the reason for
  // the failure.
  const std::string fresh = Describe(TJGdata());
  struct Row {
    const char* name;
    std::u16string fn;
  };
  const Row rows[] = {
      {"empty name", u""},
      {"missing file", dir.File(u"JWC_TEMP.TXT")},
      {"a folder", testsupport::PathText(dir.path())},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TJGdata jg;
    jg.MojiCode = true;  // left over from an earlier read
    EXPECT_FALSE(jg.OpenTempFile(row.fn));
    // Checked on its own because Describe does not contain it. The failed open itself has to reset
    // the value set two lines before.
    EXPECT_FALSE(jg.MojiCode);
    EXPECT_EQ(Describe(jg), fresh);
  }
}

TEST(ReaderFileTest, UtfEightWithoutMarkIsNoUtfEight) {
  TempDir dir;
  // Without the mark the three bytes are decoded as ANSI, so the text's characters are not
  // compared. What counts is that the line break after them survives and the line that follows is
  // still read.
  const auto jg = OpenBytes(dir, "hk 30\r\nch 0 0 1 0 \"\xE6\x97\xA5\r\n1 2 3 4\r\n");
  EXPECT_FALSE(jg->MojiCode);
  EXPECT_EQ(jg->Jikukaku, 30.0);
  EXPECT_EQ(jg->EntTextN, 1);
  EXPECT_EQ(jg->EntLineN, 1);
}

// A file cut anywhere, even inside a multi-byte character, loads without harm.
TEST(ReaderFileTest, TruncatedAtEveryByte) {
  TempDir dir;
  for (const char* name : {"host_sample.txt", "host_sample_utf8.txt"}) {
    const std::string bytes = ReadBytes(DataFile(name));
    ASSERT_FALSE(bytes.empty());
    const auto full = OpenBytes(dir, bytes);
    // Runs from the empty file to the whole one, both included.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
      SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
      const auto jg = OpenBytes(dir, std::string_view(bytes).substr(0, cut));
      ExpectConsistent(*jg);
      // The cut line may be read as one entity the full line is not.
      ASSERT_LE(jg->EntN, full->EntN + 1);
      // An ASSERT inside ExpectConsistent returns from that function only. This check stops the
      // loop, so a single fault is not reported again for each later cut.
      if (HasFatalFailure()) return;
    }
  }
}

TEST(ReaderFileTest, BadBytesLoadWithoutHarm) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    // The multiplication wraps around, which is defined for unsigned numbers, and the fixed start
    // gives the same bytes on every run. The result uses higher bits because the low bits of such
    // a generator repeat after a short period.
    seed = seed * 1103515245u + 12345u;
    return static_cast<char>(seed >> 16);
  };
  std::string garbage;
  for (int i = 0; i < 1 << 20; ++i) garbage += next();
  std::string digits;  // random digits, separators and codes, the reader's own alphabet
  const char alphabet[] = "0123456789 .-\t\r\n\"=eEhpclsz#";
  for (int i = 0; i < 1 << 20; ++i) {
    // The byte may be negative as a char, and its remainder would then be an index before the
    // array. The cast prevents that, and the size less one leaves out the ending NUL.
    digits += alphabet[static_cast<unsigned char>(next()) % (sizeof alphabet - 1)];
  }

  std::string manyFields;
  for (int i = 0; i < 1000000; ++i) manyFields += "1 ";

  struct Row {
    const char* name;
    std::string bytes;
  };
  // The suffix s keeps the NUL bytes inside a literal, where a plain C string would end at the
  // first. Some literals are split because an escape would otherwise swallow the next character:
  // \0 followed by 2 would be read as the single escape \02.
  const Row rows[] = {
      {"binary garbage", garbage},
      {"garbage after a UTF-8 mark", "\xEF\xBB\xBF" + garbage},
      {"garbage after a UTF-16 mark", "\xFF\xFE" + garbage},
      {"reader alphabet", digits},
      {"NUL bytes", "1 2\0 3 4\r\n\0\0\0\r\n5 6 7 8"s},
      {"UTF-16 with an odd byte count",
       "\xFF\xFE"
       "1\0 \0"
       "2\0 \0"
       "3\0 \0"
       "4\0\n"s},
      {"invalid UTF-8 after the mark",
       "\xEF\xBB\xBF"
       "ch 0 0 1 0 \"\xC3\x28\xFF\xE6\x97\r\n"},
      {"one long line without a break", std::string(8 << 20, '7')},
      {"a long text line", "ch 0 0 1 0 \"" + std::string(4 << 20, 'a')},
      {"a line of a million fields", manyFields},
      {"hrgb with thousands of values", "hrgb " + manyFields.substr(0, 20000)},
  };
  TempDir dir;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto jg = OpenBytes(dir, row.bytes);
    // No particular model is expected from such bytes; the lists only have to agree with the order
    // list and its counts.
    ExpectConsistent(*jg);
  }
}

// A file larger than what is read at a time: lines of every ending run over
// the boundaries, and a curve group, a layer and a font go on across them.
TEST(ReaderFileTest, BigFileReadsAsItsTextParsedWhole) {
  struct Row {
    const char* name;
    bool utf8;
    std::u16string_view lineEnd;
  };
  const Row rows[] = {
      {"shift_jis, CR LF", false, u"\r\n"},
      {"utf8 with mark, LF", true, u"\n"},
      {"shift_jis, lone CR", false, u"\r"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::u16string text = u"hk 0" + std::u16string(row.lineEnd) + u"cn\"$ＭＳ ゴシック";
    // The text is measured in UTF-16 units, and each character takes at least as many bytes as it
    // has ASCII units here. At five quarters of the chunk size the file is therefore longer than
    // one chunk.
    for (int i = 0; text.size() < MyFunc::kTextChunkBytes * 5 / 4; ++i) {
      const std::u16string n = U16(std::to_string(i));
      const std::u16string lines[] = {u"ly" + U16(std::to_string(i % 16)),
                                      u"pl",
                                      n + u" 1.5 " + n + u" -2",
                                      u"ci " + n + u" 2 3 0 90 1 0",
                                      u"ch " + n + u" 0 1 0 \"通り芯 " + n,
                                      u"#",
                                      u"pt 1 " + n};
      for (const std::u16string& line : lines) {
        // The line end goes before each line, so the last line of the file has none and must still
        // be read.
        text += row.lineEnd;
        text += line;
      }
    }
    const std::string bytes =
        row.utf8 ? "\xEF\xBB\xBF" + testsupport::U8(text) : MyFunc::EncodeAnsi(text);
    TempDir dir;
    const auto jg = OpenBytes(dir, bytes);
    EXPECT_EQ(jg->MojiCode, row.utf8);
    EXPECT_GT(jg->EntN, static_cast<int32_t>(MyFunc::kTextChunkBytes / 32));  // several pieces
    // The expected model comes from parsing the same text in one piece in memory. A line cut at a
    // boundary, or a group, layer or font lost there, makes the descriptions differ.
    EXPECT_EQ(Describe(*jg), Describe(*Read(text)));
  }
}

// The appender may leave a layer group outside 0..15 in force; text parsed
// after that must not write outside the layer tables.
TEST(ReaderStateTest, LayerLineAfterAnOutOfRangeGroupFromTheAppender) {
  TJGdata jg;
  // With group 20, layer 3 would be entry 20 * 16 + 3 = 323, beyond the 256 entries of the layer
  // tables.
  jg.A_LGrp(20);
  jg.ParseTempText(u"ly3 7\r\nlyn far\r\n0 0 1 1\r\n");
  // The layer itself is still taken over; it is the state and the name that have no slot to go to.
  EXPECT_EQ(jg.w_Lay, 3);
  EXPECT_EQ(jg.EntLineN, 1);
  // The entity keeps the group as it was set, not brought back into 0 to 15.
  EXPECT_EQ(jg.EntLine[0].att.LGrp, 20);
  // No slot may have changed, which also rules out that the state 7 was stored under some other
  // group.
  for (int32_t stat : jg.LayStat) EXPECT_EQ(stat, 0);
}

}  // namespace
