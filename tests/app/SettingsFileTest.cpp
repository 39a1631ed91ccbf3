/*
 * Checks how the controls' state and a window position turn into the ordered lines of a settings
 * file and back, through SettingsLines and ApplySettingsLines. One test pins the exact text of a
 * first run, one runs a table of short, odd and overlong inputs, one makes a round trip, and the
 * last feeds in files whose edit texts hold characters the edits refuse. The tables mostly start
 * from the output of SettingsLines and change a single line, so a failure points at the rule for
 * that line. Expected states are built from the designed defaults of ControlState plus the few
 * fields that should differ.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MyFunc.h"
#include "SettingsFile.h"
#include "TestSupport.h"

using testsupport::U16;
using testsupport::U8;

namespace {

// Takes UTF-8 literals so that expected lines can be written as plain strings, and converts each
// with U16 to the type SettingsLines returns.
std::vector<std::u16string> Lines(std::initializer_list<const char*> utf8) {
  std::vector<std::u16string> out;
  for (const char* s : utf8) out.push_back(U16(s));
  return out;
}

// The controls after a first run in which only the text kind was chosen.
ControlState Saved() {
  ControlState s;
  s.ComboBox3 = 0;
  return s;
}

// The lines of that first run, with the line of control id replaced.
std::vector<std::u16string> DefaultsWith(ControlId id, const std::u16string& value) {
  // The position 50, 50 equals the starting position in the table test, so these cases change
  // nothing but the control. The index comes from datLine unchecked, so id must name a control
  // that has a line.
  auto lines = SettingsLines(50, 50, Saved());
  lines[static_cast<size_t>(Info(id).datLine)] = value;
  return lines;
}

TEST(SettingsFileTest, FirstRunLines) {
  ControlState s;
  s.ComboBox3 = 0;
  const auto lines = SettingsLines(50, 50, s);
  EXPECT_EQ(lines, Lines({"50", "50", "0", "0", "0", "3", "2", "1", "",  "",  "0.5", "2", "2", "3",
                          "15", "0",  "0", "0", "0", "0", "0", "0", "0", "0", "0",   "0", "0"}));
}

TEST(SettingsFileTest, LinesAreAppliedByTheirRules) {
  // Each case names only what differs from its base state. An empty expect function therefore
  // claims that nothing else moved, not that nothing is checked.
  struct Case {
    const char* name;
    std::vector<std::u16string> lines;
    int32_t fmx;
    int32_t fmy;
    std::function<void(ControlState&)> expect;  // changes from the designed defaults
    bool full = true;  // the file reaches every line: the text kind is chosen
  };
  // The rules differ by kind of control. A list index above the range gives -1, no selection
  // (ComboBox4 takes 8 but not 9), while a radio group stops at its last choice, so 5 becomes 1.
  // Below the range both go to 0. Text that is no number reads as 0: ComboBox5 with "x" ends at 0,
  // not at its default 2. A check box is set by a number other than 0, but "1 " with its trailing
  // space is no number and leaves it clear.
  const Case cases[] = {
      {"empty file keeps everything", {}, 50, 50, [](ControlState&) {}, false},
      {"two lines set only the position", Lines({"120", "-80"}), 120, -80, [](ControlState&) {},
       false},
      {"position that is no number reads 0", Lines({"x", "7 "}), 0, 0, [](ControlState&) {}, false},
      {"short file stops at the first missing line",
       Lines({"1", "2", "5", "6", "10", "8", "0", "2.5", "pre"}), 1, 2,
       [](ControlState& s) {
         s.ComboBox1 = 5;
         s.ComboBox2 = 6;
         s.ComboBox3 = 10;
         s.ComboBox4 = 8;
         s.ComboBox5 = 0;
         s.Edit1 = u"2.5";
         s.Edit2 = u"pre";
       },
       false},
      {"text kind 11 leaves no selection", DefaultsWith(ControlId::ComboBox3, u"11"), 50, 50,
       [](ControlState& s) { s.ComboBox3 = -1; }},
      {"start mark 12 leaves no selection", DefaultsWith(ControlId::ComboBox1, u"12"), 50, 50,
       [](ControlState& s) { s.ComboBox1 = -1; }},
      {"start mark -3 selects the first", DefaultsWith(ControlId::ComboBox1, u"-3"), 50, 50,
       [](ControlState&) {}},
      {"precision 9 leaves no selection", DefaultsWith(ControlId::ComboBox4, u"9"), 50, 50,
       [](ControlState& s) { s.ComboBox4 = -1; }},
      {"rounding that is no number selects the first", DefaultsWith(ControlId::ComboBox5, u"x"), 50,
       50, [](ControlState& s) { s.ComboBox5 = 0; }},
      {"zeros shown 5 selects the last", DefaultsWith(ControlId::RadioGroup1, u"5"), 50, 50,
       [](ControlState& s) { s.RadioGroup1 = 1; }},
      {"unit -1 selects the first", DefaultsWith(ControlId::RadioGroup2, u"-1"), 50, 50,
       [](ControlState&) {}},
      {"narrow mark 2 selects the last", DefaultsWith(ControlId::RadioGroup3, u"2"), 50, 50,
       [](ControlState& s) { s.RadioGroup3 = 1; }},
      {"check box 2 sets it", DefaultsWith(ControlId::CheckBox1, u"2"), 50, 50,
       [](ControlState& s) { s.CheckBox1 = true; }},
      {"check box -1 sets it", DefaultsWith(ControlId::CheckBox9, u"-1"), 50, 50,
       [](ControlState& s) { s.CheckBox9 = true; }},
      {"check box 1 with a space stays clear", DefaultsWith(ControlId::CheckBox5, u"1 "), 50, 50,
       [](ControlState&) {}},
      {"check box line empty stays clear", DefaultsWith(ControlId::CheckBox4, u""), 50, 50,
       [](ControlState&) {}},
      {"edit keeps its spaces", DefaultsWith(ControlId::Edit2, u"  pre "), 50, 50,
       [](ControlState& s) { s.Edit2 = u"  pre "; }},
      {"edit beyond its limit is kept whole", DefaultsWith(ControlId::Edit7, u"1234567890"), 50, 50,
       [](ControlState& s) { s.Edit7 = u"1234567890"; }},
      {"lines after the last are ignored",
       [] {
         // Two lines beyond the 27 known ones; neither may reach a control or disturb the ones
         // before.
         auto l = SettingsLines(50, 50, Saved());
         l.push_back(u"1");
         l.push_back(u"junk");
         return l;
       }(),
       50, 50, [](ControlState&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The position is passed in and out: with an empty file these values must come back as they
    // went in, which is why they are 50 and not left unset.
    int32_t fmx = 50;
    int32_t fmy = 50;
    ControlState actual;
    ApplySettingsLines(c.lines, fmx, fmy, actual);
    // A file that ends early never reaches some controls, so its base is the untouched defaults; a
    // full one also carries the chosen text kind, so its base is Saved().
    ControlState expected = c.full ? Saved() : ControlState{};
    c.expect(expected);
    EXPECT_EQ(fmx, c.fmx);
    EXPECT_EQ(fmy, c.fmy);
    // Both states are turned into lines with the same position 0, 0, so only controls can differ,
    // and a field that has no line would not be noticed here.
    EXPECT_EQ(SettingsLines(0, 0, actual), SettingsLines(0, 0, expected));
  }
}

TEST(SettingsFileTest, EveryLineLandsInItsOwnControl) {
  // Distinct values on every line: a swapped pair of lines shows up here.
  ControlState s;
  s.ComboBox1 = 1;
  s.ComboBox2 = 2;
  s.ComboBox3 = 3;
  s.ComboBox4 = 4;
  s.ComboBox5 = 1;
  s.Edit1 = u"e1";
  s.Edit2 = U16(" 接頭 ");
  s.Edit3 = U16("ｍｍ");
  s.Edit4 = u"e4";
  s.Edit5 = u"e5";
  s.Edit6 = u"e6";
  s.Edit7 = u"e7";
  s.Edit8 = u"e8";
  s.RadioGroup1 = 1;
  s.RadioGroup2 = 0;
  s.RadioGroup3 = 1;
  // The check boxes are not stored in the order of their numbers: CheckBox1 is set, yet the first
  // flag line expected below is "0". Go by datLine when adding or moving one.
  s.CheckBox1 = true;
  s.CheckBox3 = true;
  s.CheckBox5 = true;
  s.CheckBox8 = true;
  const auto lines = SettingsLines(-20, 3000, s);
  // Stops here on a wrong count, since the comparisons after it would only repeat the same
  // failure.
  ASSERT_EQ(lines.size(), 27u);
  EXPECT_EQ(lines, Lines({"-20",  "3000", "1",  "2",  "3",  "4",  "1", "e1", " 接頭 ",
                          "ｍｍ", "e4",   "e5", "e6", "e7", "e8", "1", "0",  "1",
                          "0",    "1",    "0",  "1",  "1",  "0",  "0", "1",  "0"}));
  // Starts away from -20 and 3000, so the position can only be right if it was read from the
  // lines.
  int32_t fmx = 0;
  int32_t fmy = 0;
  ControlState back;
  ApplySettingsLines(lines, fmx, fmy, back);
  EXPECT_EQ(fmx, -20);
  EXPECT_EQ(fmy, 3000);
  EXPECT_EQ(back, s);
}

// Files an older build wrote with control characters in edit texts: a line
// break split the value and moved every later line down.
TEST(SettingsFileTest, ControlCharactersFromAnOlderBuildDoNotShiftOrEnter) {
  ControlState user = Saved();
  // These values differ from the first-run defaults, so a kept value can be told from one that
  // fell back, such as Edit1 "2" against "1".
  user.ComboBox1 = 3;
  user.Edit1 = u"2";
  user.Edit4 = u"1.5";
  user.Edit7 = u"4";
  user.Edit8 = u"20";
  user.RadioGroup2 = 1;
  user.CheckBox4 = true;
  user.CheckBox5 = true;
  user.CheckBox9 = true;
  // As the older build saved them: the edit's text went out as it stood.
  auto written = [&](ControlId edit, const std::u16string& text) {
    // The text replaces a finished line, so it goes out raw whatever SettingsLines does with edit
    // texts. Joining and splitting again then lets a break inside it act as in a real file:
    // "2\n\n" in Edit1 adds two lines, and the RadioGroup2 value moves from index 16 to 18.
    auto l = SettingsLines(10, 20, user);
    l[static_cast<size_t>(Info(edit).datLine)] = text;
    std::u16string joined;
    for (const auto& x : l) joined += x + u"\r\n";
    return MyFunc::SplitLines(joined);
  };
  // What survives: position, lists and the flags as the user left them; the
  // edits keep their designed defaults when a split moved the lines.
  ControlState shiftedBack = user;
  const ControlState defaults;
  // Every edit falls back, even those before the break: with a break in Edit2, Edit1 still returns
  // to "1". TextField gives null for controls that hold no text, which skips the lists and flags.
  for (ControlId id : TabOrder()) {
    if (auto* t = TextField(shiftedBack, id)) *t = *TextField(defaults, id);
  }
  // Without a break only the damaged edit falls back, and as a whole: "4" followed by ESC in Edit7
  // becomes the default "3", not a stripped "4". The id must name an edit, as the pointer is not
  // tested.
  auto userWithDefault = [&](ControlId id) {
    ControlState s = user;
    *TextField(s, id) = *TextField(defaults, id);
    return s;
  };
  struct Case {
    const char* name;
    std::vector<std::u16string> lines;
    ControlState expected;
  };
  const Case cases[] = {
      {"CR inside the prefix", written(ControlId::Edit2, u"a\rb"), shiftedBack},
      {"CR LF inside the suffix", written(ControlId::Edit3, u"a\r\nb"), shiftedBack},
      {"two breaks in the first edit", written(ControlId::Edit1, u"2\n\n"), shiftedBack},
      {"break in the last edit", written(ControlId::Edit8, u"2\r0.5"), shiftedBack},
      // A control character that breaks no line leaves that one edit alone.
      {"NUL", written(ControlId::Edit2, std::u16string(u"a") + char16_t(0) + u"b"),
       userWithDefault(ControlId::Edit2)},
      {"ESC", written(ControlId::Edit7, u"4\x1b"), userWithDefault(ControlId::Edit7)},
      {"DEL", written(ControlId::Edit4, u"1\x7f"), userWithDefault(ControlId::Edit4)},
      {"TAB", written(ControlId::Edit1, u"\t2"), userWithDefault(ControlId::Edit1)},
      // Nor does any other character the edits refuse.
      {"next line (C1)", written(ControlId::Edit2, u"ab\u0085\u009b31mcd"),
       userWithDefault(ControlId::Edit2)},
      {"line separator", written(ControlId::Edit3, u"mm\u2028"), userWithDefault(ControlId::Edit3)},
      {"right-to-left override", written(ControlId::Edit3, u"\u202emm"),
       userWithDefault(ControlId::Edit3)},
      {"byte-order mark", written(ControlId::Edit6, u"\ufeff2"), userWithDefault(ControlId::Edit6)},
      {"noncharacter", written(ControlId::Edit5, u"2\uffff"), userWithDefault(ControlId::Edit5)},
      {"lone surrogate", written(ControlId::Edit2, std::u16string{u'a', 0xD800}),
       userWithDefault(ControlId::Edit2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t fmx = 50;
    int32_t fmy = 50;
    ControlState actual;
    ApplySettingsLines(c.lines, fmx, fmy, actual);
    // The position stands before the first edit, so no break can move it and it must be read even
    // from a shifted file.
    EXPECT_EQ(fmx, 10);
    EXPECT_EQ(fmy, 20);
    EXPECT_EQ(SettingsLines(0, 0, actual), SettingsLines(0, 0, c.expected));
    // Whatever the file held, the state handed to the controls must be free of the characters this
    // search finds.
    EXPECT_FALSE(FindControlCharacter(actual));
  }
}

}  // namespace
