#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TerminalScript.h"
#include "TestSupport.h"

using testsupport::U16;
using testsupport::U8;

namespace {

TEST(TerminalScriptTest, LinesActOnTheControls) {
  struct Case {
    const char* name;
    std::u16string line;
    ScriptAction action;
    bool error;
    std::function<void(ControlState&)> expect;  // changes from the designed defaults
  };
  const auto none = [](ControlState&) {};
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
      {"unknown control", u"set Edit11 1", ScriptAction::None, true, none},
      {"buttons are no controls", u"set Button1 1", ScriptAction::None, true, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlState actual;
    std::u16string error = u"stale";
    EXPECT_EQ(RunScriptLine(c.line, actual, error), c.action);
    EXPECT_EQ(!error.empty(), c.error) << U8(error);
    ControlState expected;
    c.expect(expected);
    EXPECT_EQ(actual, expected);
  }
}

TEST(TerminalScriptTest, CheckBoxCanBeClearedAgain) {
  ControlState s;
  std::u16string error;
  RunScriptLine(u"set CheckBox9 1", s, error);
  RunScriptLine(u"set CheckBox9 0", s, error);
  EXPECT_FALSE(s.CheckBox9);
  EXPECT_TRUE(error.empty());
}

TEST(TerminalScriptTest, ControlCharacterErrorNamesTheControl) {
  ControlState s;
  std::u16string error;
  RunScriptLine(u"set Edit2 a\rb", s, error);
  EXPECT_EQ(U8(error), "「接頭文字」(Edit2) に制御文字 U+000D は入力できません");
}

}  // namespace
