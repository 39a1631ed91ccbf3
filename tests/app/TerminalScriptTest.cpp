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
      {"edit cut to its limit", u"set Edit7 123456789", ScriptAction::None, false,
       [](ControlState& s) { s.Edit7 = u"12345678"; }},
      {"prefix cut to 32 units", U16("set Edit2 ") + std::u16string(40, u'寸'), ScriptAction::None,
       false, [](ControlState& s) { s.Edit2 = std::u16string(32, u'寸'); }},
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
      {"unknown control", u"set Edit9 1", ScriptAction::None, true, none},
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

}  // namespace
