/*
 * Checks what one line of a script does: set a control, press a button, name a preview file, or
 * add or drop a point, and which error a refused line leaves. A result comes back in up to three
 * places: the returned ScriptAction, the changed ControlState, and an error string that is empty
 * when the line was taken. Decoded text goes to RunScriptLine and raw bytes to RunScriptBytes,
 * while RunScriptCommand also takes a DialogEvents, to which it hands the shape lines.
 * ParsePreviewCommand and ParseShapeCommand are tried alone, without a state. Table rows start
 * from fresh values, so their order is free; the tests that run several lines on one state depend
 * on their order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Controls.h"
#include "TerminalScript.h"
#include "TestSupport.h"

using testsupport::U16;
using testsupport::U8;

namespace {

// Each row runs on a default ControlState and the whole state is compared afterwards, not just the
// control named. A line that sets the right control but disturbs another therefore fails as well,
// and so does a refused line that has already stored part of its value.
TEST(TerminalScriptTest, LinesActOnTheControls) {
  struct Case {
    const char* name;
    std::u16string line;
    ScriptAction action;
    bool error;
    std::function<void(ControlState&)> expect;  // changes from the designed defaults
  };
  // Stands for "the state stays at its defaults". Rows that press a button or hold a comment use
  // it as well as the refused rows, so the error flag is what tells those apart.
  const auto none = [](ControlState&) {};
  // One space ends the control's name and the rest is value: "set Edit2   a b " has three spaces,
  // so Edit2 becomes "  a b " with two in front. A CR at the end of the line is dropped as part of
  // the line break, but one inside the value is refused. Limits count UTF-16 units: "12345678"
  // fills the 8 units of Edit7, and "1000.0001" has 9. Index ranges differ by list: 11 is good for
  // ComboBox1 and too high for ComboBox3. The NUL row appends its character as a string of length
  // 1, because a literal converted from a pointer would end at it.
  const Case cases[] = {
      {"ok", u"y", ScriptAction::Ok, false, none},
      {"cancel", u"n", ScriptAction::Cancel, false, none},
      {"ok with CR LF", u"y\r", ScriptAction::Ok, false, none},
      {"blank", u"   ", ScriptAction::None, false, none},
      {"comment", u"# set Edit7 5", ScriptAction::None, false, none},
      {"unknown command", u"yes", ScriptAction::None, true, none},
      {"edit", u"set Edit7 5", ScriptAction::None, false, [](ControlState& s) { s.Edit7 = u"5"; }},
      {"edit name in other case", u"set edit7 4", ScriptAction::None, false,
       [](ControlState& s) { s.Edit7 = u"4"; }},
      {"edit keeps spaces after the first", u"set Edit2   a b ", ScriptAction::None, false,
       [](ControlState& s) { s.Edit2 = u"  a b "; }},
      {"edit emptied", u"set Edit1 ", ScriptAction::None, false,
       [](ControlState& s) { s.Edit1 = u""; }},
      {"edit without value is emptied", u"set Edit4", ScriptAction::None, false,
       [](ControlState& s) { s.Edit4 = u""; }},
      {"edit without CR", u"set Edit3 mm\r", ScriptAction::None, false,
       [](ControlState& s) { s.Edit3 = u"mm"; }},
      {"edit at its limit", u"set Edit7 12345678", ScriptAction::None, false,
       [](ControlState& s) { s.Edit7 = u"12345678"; }},
      {"edit beyond its limit", u"set Edit7 1000.0001", ScriptAction::None, true, none},
      {"prefix of 32 units", U16("set Edit2 ") + std::u16string(32, u'寸'), ScriptAction::None,
       false, [](ControlState& s) { s.Edit2 = std::u16string(32, u'寸'); }},
      {"prefix beyond 32 units", U16("set Edit2 ") + std::u16string(33, u'寸'), ScriptAction::None,
       true, none},
      {"CR inside an edit value", u"set Edit2 a\rb", ScriptAction::None, true, none},
      {"NUL in an edit value", u"set Edit3 a" + std::u16string(1, u'\0'), ScriptAction::None, true,
       none},
      {"ESC in an edit value", u"set Edit4 \x1b", ScriptAction::None, true, none},
      {"DEL in an edit value", u"set Edit4 1\x7f", ScriptAction::None, true, none},
      {"TAB in an edit value", u"set Edit2 \tx", ScriptAction::None, true, none},
      {"C1 in an edit value", u"set Edit2 ab\u0085\u009b31mcd", ScriptAction::None, true, none},
      {"line separator in an edit value", u"set Edit3 mm\u2028", ScriptAction::None, true, none},
      {"right-to-left override in an edit value", u"set Edit3 \u202emm", ScriptAction::None, true,
       none},
      {"byte-order mark in an edit value", u"set Edit7 \ufeff5", ScriptAction::None, true, none},
      {"noncharacter in an edit value", u"set Edit2 \ufffe", ScriptAction::None, true, none},
      {"lone surrogate in an edit value", u"set Edit2 a" + std::u16string(1, char16_t(0xDC00)),
       ScriptAction::None, true, none},
      {"a pair in an edit value", u"set Edit2 \U0001F600", ScriptAction::None, false,
       [](ControlState& s) { s.Edit2 = u"\U0001F600"; }},
      {"leading blanks before set", u"  \tset Edit7 5", ScriptAction::None, false,
       [](ControlState& s) { s.Edit7 = u"5"; }},
      {"leading blanks before y", u"  y", ScriptAction::Ok, false, none},
      {"leading blanks before n", u"\tn", ScriptAction::Cancel, false, none},
      {"leading blanks before a comment", u"  # set Edit7 5", ScriptAction::None, false, none},
      {"list", u"set ComboBox3 0", ScriptAction::None, false,
       [](ControlState& s) { s.ComboBox3 = 0; }},
      {"list last item", u"set ComboBox1 11", ScriptAction::None, false,
       [](ControlState& s) { s.ComboBox1 = 11; }},
      {"list past the end", u"set ComboBox3 11", ScriptAction::None, true, none},
      {"list negative", u"set ComboBox1 -1", ScriptAction::None, true, none},
      {"list not a number", u"set ComboBox4 x", ScriptAction::None, true, none},
      {"list without value", u"set ComboBox4", ScriptAction::None, true, none},
      {"radio", u"set RadioGroup2 1", ScriptAction::None, false,
       [](ControlState& s) { s.RadioGroup2 = 1; }},
      {"radio past the end", u"set RadioGroup2 2", ScriptAction::None, true, none},
      {"check on", u"set CheckBox5 1", ScriptAction::None, false,
       [](ControlState& s) { s.CheckBox5 = true; }},
      {"check 2", u"set CheckBox5 2", ScriptAction::None, true, none},
      {"overall dimension on", u"set CheckBox10 1", ScriptAction::None, false,
       [](ControlState& s) { s.CheckBox10 = true; }},
      {"overall gap", u"set Edit9 12.5", ScriptAction::None, false,
       [](ControlState& s) { s.Edit9 = u"12.5"; }},
      {"overall gap beyond its limit", u"set Edit9 12345678901234567", ScriptAction::None, true,
       none},
      {"keeping values apart on", u"set CheckBox11 1", ScriptAction::None, false,
       [](ControlState& s) { s.CheckBox11 = true; }},
      {"shortest span", u"set Edit10 3", ScriptAction::None, false,
       [](ControlState& s) { s.Edit10 = u"3"; }},
      {"unknown control", u"set Edit17 1", ScriptAction::None, true, none},
      {"buttons are no controls", u"set Button1 1", ScriptAction::None, true, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlState actual;
    // Starts non-empty so that a line that succeeds has to clear it. Code that wrote the error on
    // failure alone would leave "stale" here and fail each row that expects no error.
    std::u16string error = u"stale";
    EXPECT_EQ(RunScriptLine(c.line, actual, error), c.action);
    EXPECT_EQ(!error.empty(), c.error) << U8(error);
    // The expected state is built by applying the row's change to the defaults, so a row has to
    // name just what differs. A new control with a default needs no change in the table.
    ControlState expected;
    c.expect(expected);
    EXPECT_EQ(actual, expected);
  }
}

// The tier table and the form, set line by line as a script sets them, are
// what the run derives; what a control does not take is refused.
TEST(TerminalScriptTest, TierTableSetByTheScriptIsWhatTheRunDerives) {
  // One state is carried through all the lines below, as in a script, so a later line must not
  // undo an earlier one.
  ControlState s;
  std::u16string error;
  // "set Edit12 " ends in the separating space and so stores an empty text: tier 2 then has kind 3
  // and no layers. ComboBox8 and Edit13 are left out, which keeps tier 3 at its defaults.
  for (const char16_t* line :
       {u"set ComboBox6 2", u"set Edit11 0-2,壁", u"set ComboBox7 3", u"set Edit12 ",
        u"set ComboBox9 4", u"set Edit14 柱・壁,1-F", u"set Edit15 12.5", u"set Edit16 200",
        u"set CheckBox12 1", u"set ComboBox10 1", u"set CheckBox13 1"}) {
    SCOPED_TRACE(U8(line));
    RunScriptLine(line, s, error);
    // Checked after each line, not once at the end, since the next line that succeeds would clear
    // the error.
    EXPECT_EQ(error, u"");
  }
  // List indices become kinds unchanged, so ComboBox6 at 2 gives Tier1Kind 2, while the texts of
  // Edit15 and Edit16 are turned into numbers: "12.5" becomes 12.5 and "200" becomes 200.
  const DimOptions o = DeriveOptions(s);
  EXPECT_EQ(o.Tier1Kind, 2);
  EXPECT_EQ(o.Tier1Layers, u"0-2,壁");
  EXPECT_EQ(o.Tier2Kind, 3);
  EXPECT_EQ(o.Tier2Layers, u"");
  EXPECT_EQ(o.Tier3Kind, 0);
  EXPECT_EQ(o.Tier4Kind, 4);
  EXPECT_EQ(o.Tier4Layers, u"柱・壁,1-F");
  EXPECT_EQ(o.TierGap, 12.5);
  EXPECT_EQ(o.WallThicknessMax, 200);
  EXPECT_TRUE(o.AllSides);
  EXPECT_EQ(o.DimensionForm, 1);
  EXPECT_TRUE(o.RunningZeroAtBase);
  // The first two strings are spelled out as std::u16string because the elements of a braced list
  // in a range-for must share one type, and the third is already the result of a concatenation.
  for (const std::u16string& line :
       {std::u16string(u"set ComboBox6 5"), std::u16string(u"set ComboBox10 2"),
        u"set Edit11 " + std::u16string(65, u'壁')}) {
    SCOPED_TRACE(U8(line));
    // The copy is taken inside the loop, from a state that already holds values other than the
    // defaults. After "set ComboBox6 5" the list must still stand at 2; falling back to the
    // default would be a failure too.
    const ControlState before = s;
    RunScriptLine(line, s, error);
    EXPECT_NE(error, u"");
    EXPECT_EQ(s, before);
  }
}

// Both lines run on one state, so the second has to undo the first. Code that read the mere
// presence of a set line as "tick the box" would leave it ticked.
TEST(TerminalScriptTest, CheckBoxCanBeClearedAgain) {
  ControlState s;
  std::u16string error;
  RunScriptLine(u"set CheckBox9 1", s, error);
  RunScriptLine(u"set CheckBox9 0", s, error);
  EXPECT_FALSE(s.CheckBox9);
  EXPECT_TRUE(error.empty());
}

// The message gives the caption, the control's name and the code point of the refused character.
// The CR appears as U+000D and not as itself, because printed raw it would send the cursor back to
// the start of the line.
TEST(TerminalScriptTest, ControlCharacterErrorNamesTheControl) {
  ControlState s;
  std::u16string error;
  RunScriptLine(u"set Edit2 a\rb", s, error);
  EXPECT_EQ(U8(error), "「接頭文字」(Edit2) に制御文字 U+000D は入力できません");
}

// A script is UTF-8: a line that is not is refused whole, never read with
// replacement characters in it.
TEST(TerminalScriptTest, LinesThatAreNoUtf8AreErrors) {
  // The refused bytes cover the different ways UTF-8 can fail. C0 80 spells U+0000 in two bytes
  // instead of one, ED A0 80 would be U+D800, F4 90 80 80 would be U+110000, and E5 AF lacks the
  // third byte of E5 AF B8, which is 寸. The comment row is refused as well, so the bytes must be
  // checked before the line is recognised as a comment.
  const struct {
    const char* name;
    std::string line;
    bool error;
  } cases[] = {
      {"stray byte", "set Edit2 a\xFF", true},
      {"overlong NUL", "set Edit2 \xC0\x80", true},
      {"surrogate", "set Edit2 \xED\xA0\x80", true},
      {"beyond U+10FFFF", "set Edit2 \xF4\x90\x80\x80", true},
      {"cut sequence", "set Edit2 \xE5\xAF", true},
      {"in a comment too", "# \xFF", true},
      {"kanji", "set Edit2 \xE5\xAF\xB8", false},
      {"four bytes", "set Edit2 \xF0\x9F\x98\x80", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ControlState s;
    std::u16string error;
    EXPECT_EQ(RunScriptBytes(c.line, s, error), ScriptAction::None);
    EXPECT_EQ(!error.empty(), c.error) << U8(error);
    if (c.error) {
      // In the first row the good "a" comes before the bad byte, and it must not reach Edit2
      // either.
      EXPECT_EQ(s, ControlState());
      // Searching backwards from position 0 can match at the very start alone, so this tests for a
      // prefix. What follows the prefix is left open here.
      EXPECT_EQ(U8(error).rfind("a line that is not UTF-8: ", 0), 0u);
    }
  }
}

// What an error repeats of the line is quoted and short, however hostile.
TEST(TerminalScriptTest, ErrorsEchoTheLineQuotedAndCut) {
  // A repeated value is cut after 80 characters and marked with "…", so ten million digits give a
  // message as short as 81 would. Control characters are written out as escapes: U+009B followed
  // by the digit 1 reads \x9B1.
  const struct {
    const char* name;
    std::u16string line;
    std::string error;
  } cases[] = {
      {"escape sequences", u"\x1b]0;PWNED\x07\x1b[2J",
       "unknown command: \\x1B]0;PWNED\\x07\\x1B[2J (use y, n, set NAME VALUE, preview FILE, "
       "drop X Y, add X Y, undo, preset save NAME or preset load NAME)"},
      {"C1 in a control name", u"set Edit\u009b1 x", "unknown control: Edit\\x9B1"},
      {"huge value", u"set Edit7 " + std::u16string(10000000, u'9'),
       "value too long for Edit7: \"" + std::string(80, '9') + "…\" (at most 8 characters)"},
      {"huge index", u"set ComboBox1 " + std::u16string(100, u'x'),
       "invalid value for ComboBox1: \"" + std::string(80, 'x') +
           "…\" (expected an index from 0 to 11)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ControlState s;
    std::u16string error;
    RunScriptLine(c.line, s, error);
    // The whole message is compared, so a change to the wording, to the list of commands or to a
    // limit named in it has to be made here too.
    EXPECT_EQ(U8(error), c.error);
  }
}

// The file of a preview line is bytes, as the file system takes them.
TEST(TerminalScriptTest, PreviewFileIsTakenAsBytes) {
  // Lines and files are std::string because a path need not be valid UTF-8: the byte FF has to
  // come out exactly as it went in. Blanks and a CR around the path are dropped, while the space
  // inside "/tmp/a b.svg" stays.
  const struct {
    const char* name;
    std::string line;
    bool preview;
    std::string file;
  } cases[] = {
      {"plain", "preview out.svg", true, "out.svg"},
      {"blanks around, CR LF", "  preview  /tmp/a b.svg \r", true, "/tmp/a b.svg"},
      {"bytes that are no UTF-8", "preview /x/\xFF/p.svg", true, "/x/\xFF/p.svg"},
      {"no file", "preview   ", false, ""},
      {"another command", "set Edit2 preview x", false, ""},
      {"no space", "preview", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file;
    EXPECT_EQ(ParsePreviewCommand(c.line, file), c.preview);
    // The file is compared for preview lines alone; what the string holds after a line was turned
    // down is not fixed here.
    if (c.preview) {
      EXPECT_EQ(file, c.file);
    }
  }
}

TEST(TerminalScriptTest, ShapeLinesGiveAnEditAndAPosition) {
  // Two answers are kept apart: whether the line is a shape line at all, and whether it is a good
  // one. "drop 1" is a shape line with an error, while "drop" alone and "dropped 1 2" are none and
  // leave the error empty.
  const struct {
    const char* name;
    std::u16string line;
    bool shapeLine;
    bool error;
    ShapeEdit edit;
    PreviewPoint at;
  } cases[] = {
      {"drop", u"drop 1820 0", true, false, ShapeEdit::Drop, {1820, 0}},
      {"add with decimals and exponent",
       u"add -1.5e3 2.25",
       true,
       false,
       ShapeEdit::Add,
       {-1500, 2.25}},
      {"blanks and CR", u"  drop\t1  -2 \r", true, false, ShapeEdit::Drop, {1, -2}},
      {"shortest text of a double", u"add 0.1 1e-300", true, false, ShapeEdit::Add, {0.1, 1e-300}},
      {"one number", u"drop 1", true, true, ShapeEdit::Drop, {}},
      {"three numbers", u"drop 1 2 3", true, true, ShapeEdit::Drop, {}},
      {"no number", u"add x 2", true, true, ShapeEdit::Add, {}},
      {"plus sign", u"add +1 2", true, true, ShapeEdit::Add, {}},
      {"comma decimal", u"add 1,5 2", true, true, ShapeEdit::Add, {}},
      {"full-width digits", u"drop １ 2", true, true, ShapeEdit::Drop, {}},
      {"infinity", u"drop inf 0", true, true, ShapeEdit::Drop, {}},
      {"not a number", u"drop 0 nan", true, true, ShapeEdit::Drop, {}},
      {"beyond a double", u"drop 1e999 0", true, true, ShapeEdit::Drop, {}},
      {"word alone is no shape line", u"drop", false, false, ShapeEdit::Drop, {}},
      {"other word", u"dropped 1 2", false, false, ShapeEdit::Drop, {}},
      {"a set line", u"set Edit2 drop 1 2", false, false, ShapeEdit::Drop, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeEdit edit = ShapeEdit::Drop;
    // No accepted row expects -7, so a parser that reports success without writing the position
    // fails.
    PreviewPoint at{-7, -7};
    std::u16string error = u"stale";
    EXPECT_EQ(ParseShapeCommand(c.line, edit, at, error), c.shapeLine);
    EXPECT_EQ(!error.empty(), c.error) << U8(error);
    if (c.shapeLine && !c.error) {
      EXPECT_EQ(edit, c.edit);
      // Compared exactly, without a tolerance: "0.1" must give the same double as the literal 0.1,
      // and "-1.5e3" exactly -1500.
      EXPECT_EQ(at.x, c.at.x);
      EXPECT_EQ(at.y, c.at.y);
    }
  }
}

// Shape lines go to the run; one that finds no point is an error.
TEST(TerminalScriptTest, ShapeLinesReachTheRun) {
  // Stands in for the dialog's events: it records the shape calls and ignores the other events.
  struct Run : DialogEvents {
    void FormShow() override {}
    void Button1Click() override {}
    void Button2Click() override {}
    void Close() override {}
    bool Shape(const ControlState& s, ShapeEdit edit, PreviewPoint at) override {
      // std::to_string writes six decimals, so 5 is recorded as "5.000000". The text about
      // CheckBox5 proves that the current controls arrive together with the edit.
      seen.push_back(std::string(edit == ShapeEdit::Drop ? "drop " : "add ") +
                     std::to_string(at.x) + " " + (s.CheckBox5 ? "near ends" : ""));
      // The sign of x decides whether a point counts as found, which lets a script line choose the
      // outcome.
      return at.x >= 0;
    }
    std::vector<std::string> seen;
  } run;
  ControlState state;
  state.CheckBox5 = true;
  std::u16string error;
  EXPECT_EQ(RunScriptCommand("drop 5 0", state, run, error), ScriptAction::None);
  EXPECT_EQ(error, u"");
  EXPECT_EQ(RunScriptCommand("add -5 0", state, run, error), ScriptAction::None);
  EXPECT_EQ(U8(error), "no offered point within 1 mm (paper) of -5 0");
  EXPECT_EQ(RunScriptCommand("drop -2.5 1e3", state, run, error), ScriptAction::None);
  // The message tells the two edits apart, "measured" for drop and "offered" for add, and prints
  // the parsed numbers, so 1e3 comes back as 1000.
  EXPECT_EQ(U8(error), "no measured point within 1 mm (paper) of -2.5 1000");
  EXPECT_EQ(RunScriptCommand("drop x 0", state, run, error), ScriptAction::None);
  EXPECT_NE(error, u"");
  // Four shape lines were run but three are recorded: "drop x 0" has no valid number and must fail
  // before the run is asked.
  EXPECT_EQ(run.seen,
            (std::vector<std::string>{"drop 5.000000 near ends", "add -5.000000 near ends",
                                      "drop -2.500000 near ends"}));
  // The other lines as before.
  EXPECT_EQ(RunScriptCommand("y", state, run, error), ScriptAction::Ok);
  EXPECT_EQ(RunScriptCommand("set CheckBox5 0", state, run, error), ScriptAction::None);
  EXPECT_FALSE(state.CheckBox5);
}

}  // namespace
