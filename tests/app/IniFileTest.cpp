/*
 * Checks the text form of the options in both directions: IniLines turns a ControlState and an
 * IniExtras into lines, and ApplyIniLines reads such lines into a pair the caller supplies. The
 * round-trip tests write, read into fresh objects and compare whole structs, while the table tests
 * feed hand-made lines and compare with defaults plus the expected changes. Lines that belong to
 * no control here must land in unknownLines, so that the next write puts them back. The remaining
 * tests set this format against the settings file's, cut the written bytes at each length, and
 * read the older window place format.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "IniFile.h"
#include "MyFunc.h"
#include "SettingsFile.h"
#include "TestSupport.h"

using testsupport::U16;
using testsupport::U8;

namespace {

// Takes null-terminated literals, so a line with a NUL inside cannot be built here and has to be
// put together by hand.
std::vector<std::u16string> Lines(std::initializer_list<const char*> utf8) {
  std::vector<std::u16string> out;
  for (const char* s : utf8) out.push_back(U16(s));
  return out;
}

// With empty extras the output is exactly 18 lines, the header and 17 controls: an unset preview
// place gives no PreviewWindow line at all, not an empty one. The order is part of what is
// checked.
TEST(IniFileTest, DefaultsAndEveryValueComeBack) {
  EXPECT_EQ(
      IniLines(ControlState{}, IniExtras{}),
      Lines({"# kz47 ini 1", "CheckBox10=0", "Edit9=10", "CheckBox11=0", "Edit10=", "ComboBox6=1",
             "Edit11=", "ComboBox7=0", "Edit12=", "ComboBox8=0", "Edit13=", "ComboBox9=0",
             "Edit14=", "Edit15=8", "Edit16=350", "CheckBox12=0", "ComboBox10=0", "CheckBox13=0"}));

  ControlState s;
  s.CheckBox10 = true;
  // A leading blank, a full-width equals sign and a plain one all have to survive, so a reader may
  // neither trim the value nor split at a later =.
  s.Edit9 = U16(" 12.5 ＝=");
  s.CheckBox11 = true;
  // A # starts a comment only at the head of a line; inside a value it is ordinary text.
  s.Edit10 = u"#3";
  IniExtras extras;
  extras.previewPlace = WindowPlace{-1200, -30, 640, 480};
  // Edit1 is a control, but one the settings file keeps, so here it counts as unknown and is
  // written back unchanged after the known lines.
  extras.unknownLines = Lines({"Later=1,2", "Edit1=7"});
  const auto lines = IniLines(s, extras);
  EXPECT_EQ(lines, Lines({"# kz47 ini 1",
                          "CheckBox10=1",
                          "Edit9= 12.5 ＝=",
                          "CheckBox11=1",
                          "Edit10=#3",
                          "ComboBox6=1",
                          "Edit11=",
                          "ComboBox7=0",
                          "Edit12=",
                          "ComboBox8=0",
                          "Edit13=",
                          "ComboBox9=0",
                          "Edit14=",
                          "Edit15=8",
                          "Edit16=350",
                          "CheckBox12=0",
                          "ComboBox10=0",
                          "CheckBox13=0",
                          "PreviewWindow=-1200,-30,640,480",
                          "Later=1,2",
                          "Edit1=7"}));

  ControlState back;
  IniExtras backExtras;
  ASSERT_TRUE(ApplyIniLines(lines, back, backExtras));
  EXPECT_EQ(back, s);
  EXPECT_EQ(backExtras, extras);
}

// Presets stand after the options, a line per control they keep, and come
// back as they were; a line that names no preset control, or no name, is
// somebody else's and kept; a value the control does not take leaves its
// default.
TEST(IniFileTest, PresetsComeBackAndStrayPresetLinesAreKept) {
  IniExtras extras;
  ControlState exterior;
  exterior.ComboBox6 = 4;
  exterior.Edit11 = u"0-2,壁";
  exterior.Edit16 = u"200";
  exterior.CheckBox10 = true;
  // Presets are written in the order they were stored, which fixes the indices used below.
  StorePreset(extras.presets, u"外周", exterior);
  StorePreset(extras.presets, u"a.b", ControlState{});
  const auto lines = IniLines(ControlState{}, extras);
  // 18 option lines come first, as there is no place and no unknown line, then one block per
  // preset. It is an ASSERT because the slice and index below would run past the end of a shorter
  // result.
  ASSERT_EQ(lines.size(), 18u + 2 * PresetControls().size());
  // The first block fills indices 18 to 29, twelve lines, so the second preset starts at 30.
  // CheckBox10 is 1 in the preset although the options were written from a default state.
  EXPECT_EQ(std::vector<std::u16string>(lines.begin() + 18, lines.begin() + 30),
            Lines({"Preset.外周.ComboBox6=4", "Preset.外周.Edit11=0-2,壁",
                   "Preset.外周.ComboBox7=0", "Preset.外周.Edit12=", "Preset.外周.ComboBox8=0",
                   "Preset.外周.Edit13=", "Preset.外周.ComboBox9=0",
                   "Preset.外周.Edit14=", "Preset.外周.Edit15=8", "Preset.外周.Edit16=200",
                   "Preset.外周.CheckBox12=0", "Preset.外周.CheckBox10=1"}));
  // A preset name may hold a dot: this line must come back as control ComboBox6 of preset a.b, not
  // as something belonging to a preset a.
  EXPECT_EQ(lines[30], u"Preset.a.b.ComboBox6=1");
  ControlState back;
  IniExtras backExtras;
  ASSERT_TRUE(ApplyIniLines(lines, back, backExtras));
  EXPECT_EQ(backExtras, extras);
  // Preset values such as ComboBox6=4 must not leak into the current options.
  EXPECT_EQ(back, ControlState{});

  // The first four are strays: a control presets do not keep, an empty name, a name with a leading
  // blank, and no control part. The last two both address one preset, with 9 being a value
  // ComboBox7 refuses.
  const std::vector<std::u16string> stray =
      Lines({"Preset.外周.Edit1=3", "Preset..ComboBox6=2", "Preset. 外周.ComboBox6=2",
             "Preset.外周=1", "Preset.北.ComboBox7=9", "Preset.北.Edit12=壁"});
  std::vector<std::u16string> file = Lines({"# kz47 ini 1"});
  file.insert(file.end(), stray.begin(), stray.end());
  IniExtras read;
  ASSERT_TRUE(ApplyIniLines(file, back, read));
  EXPECT_EQ(read.unknownLines, std::vector<std::u16string>(stray.begin(), stray.begin() + 4));
  ASSERT_EQ(read.presets.size(), 1u);
  EXPECT_EQ(read.presets[0].name, u"北");
  EXPECT_EQ(read.presets[0].values.ComboBox7, 0);
  EXPECT_EQ(read.presets[0].values.Edit12, u"壁");
}

// The .dat file and the ini file each keep their own controls.
TEST(IniFileTest, EachFileKeepsItsOwnControls) {
  // Sets only controls the ini file keeps, so the settings lines must equal those of a default
  // state.
  ControlState more;
  more.CheckBox10 = true;
  more.Edit9 = u"3";
  more.CheckBox11 = true;
  more.Edit10 = u"1";
  EXPECT_EQ(SettingsLines(50, 50, more), SettingsLines(50, 50, ControlState{}));

  ControlState original;
  original.Edit1 = u"2";
  original.CheckBox9 = true;
  EXPECT_EQ(IniLines(original, IniExtras{}), IniLines(ControlState{}, IniExtras{}));

  // Applying either file leaves the other's controls alone.
  ControlState fromDat = more;
  int32_t x = 0, y = 0;
  ApplySettingsLines(SettingsLines(1, 2, original), x, y, fromDat);
  EXPECT_EQ(IniLines(fromDat, IniExtras{}), IniLines(more, IniExtras{}));
  ControlState fromIni = original;
  IniExtras extras;
  // Both values differ from those in original, 9 against 2 and 0 against true, so a line applied
  // by mistake would show in the comparison.
  ApplyIniLines(Lines({"# kz47 ini 1", "Edit1=9", "CheckBox9=0"}), fromIni, extras);
  EXPECT_EQ(fromIni, original);
  EXPECT_EQ(extras.unknownLines, Lines({"Edit1=9", "CheckBox9=0"}));
}

TEST(IniFileTest, DamagedLinesAreSkippedAndTheRestKept) {
  struct Case {
    const char* name;
    std::vector<std::u16string> body;  // after the header
    // Applied to a default ControlState to give the expected one, so each row states only what its
    // lines change.
    std::function<void(ControlState&)> expect;
    std::optional<WindowPlace> place;
    std::vector<std::u16string> unknown;
  };
  const auto none = [](ControlState&) {};
  const auto overall = [](ControlState& s) { s.CheckBox10 = true; };
  const std::u16string withTab = u"Edit9=1\t2";
  const std::u16string withNul = std::u16string(u"Edit10=1") + char16_t(0);
  // A known key with a bad value is dropped, not kept as unknown: CheckBox10=2 leaves the default
  // and an empty unknown list. A place is taken whole or not at all, and 2147483648 is one past
  // the 32-bit maximum. Zero sizes are accepted, so reading does not judge whether a place is
  // usable.
  const Case cases[] = {
      {"check box on", Lines({"CheckBox10=1"}), overall, std::nullopt, {}},
      {"check box 2 is damaged",
       Lines({"CheckBox10=2", "CheckBox11=1"}),
       [](ControlState& s) { s.CheckBox11 = true; },
       std::nullopt,
       {}},
      {"check box with a space is damaged", Lines({"CheckBox10=1 "}), none, std::nullopt, {}},
      {"edit taken as it stands",
       Lines({"Edit9= 12 "}),
       [](ControlState& s) { s.Edit9 = u" 12 "; },
       std::nullopt,
       {}},
      {"edit emptied", Lines({"Edit9="}), [](ControlState& s) { s.Edit9 = u""; }, std::nullopt, {}},
      {"edit keeps what follows the first =",
       Lines({"Edit10=a=b"}),
       [](ControlState& s) { s.Edit10 = u"a=b"; },
       std::nullopt,
       {}},
      {"edit beyond its limit is shown whole",
       Lines({"Edit9=12345678901234567890"}),
       [](ControlState& s) { s.Edit9 = u"12345678901234567890"; },
       std::nullopt,
       {}},
      {"TAB never gets in", {withTab, u"CheckBox10=1"}, overall, std::nullopt, {}},
      {"NUL never gets in", {withNul}, none, std::nullopt, {}},
      {"no =",
       Lines({"CheckBox10", "CheckBox11=1"}),
       [](ControlState& s) { s.CheckBox11 = true; },
       std::nullopt,
       {}},
      {"no key", Lines({"=1"}), none, std::nullopt, {}},
      {"comments and blank lines", Lines({"# CheckBox10=1", "", "  "}), none, std::nullopt, {}},
      {"last line of a key wins",
       Lines({"Edit9=1", "Edit9=2"}),
       [](ControlState& s) { s.Edit9 = u"2"; },
       std::nullopt,
       {}},
      {"names in another case", Lines({"checkbox10=1"}), overall, std::nullopt, {}},
      {"place", Lines({"PreviewWindow=-10,20,640,480"}), none, WindowPlace{-10, 20, 640, 480}, {}},
      {"place of three numbers", Lines({"PreviewWindow=1,2,3"}), none, std::nullopt, {}},
      {"place of five numbers", Lines({"PreviewWindow=1,2,3,4,5"}), none, std::nullopt, {}},
      {"place with a space", Lines({"PreviewWindow=1, 2,3,4"}), none, std::nullopt, {}},
      {"place beyond 32 bits",
       Lines({"PreviewWindow=2147483648,0,300,300"}),
       none,
       std::nullopt,
       {}},
      {"place at the 32-bit ends",
       Lines({"PreviewWindow=-2147483648,2147483647,0,0"}),
       none,
       WindowPlace{INT32_MIN, INT32_MAX, 0, 0},
       {}},
      {"damaged place keeps the one before",
       Lines({"PreviewWindow=1,2,3,4", "PreviewWindow=x"}),
       none,
       WindowPlace{1, 2, 3, 4},
       {}},
      {"unknown keys are kept, known names of the other file too",
       Lines({"Later=yes", "ComboBox1=3"}), none, std::nullopt,
       Lines({"Later=yes", "ComboBox1=3"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> lines = {std::u16string(kIniHeader)};
    lines.insert(lines.end(), c.body.begin(), c.body.end());
    ControlState actual;
    IniExtras extras;
    // Damage in the body does not make the read fail; the result tells only whether the header was
    // accepted.
    EXPECT_TRUE(ApplyIniLines(lines, actual, extras));
    ControlState expected;
    c.expect(expected);
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(extras.previewPlace, c.place);
    EXPECT_EQ(extras.unknownLines, c.unknown);
    // Nothing read back holds a control character, so nothing written does.
    for (const std::u16string& line : IniLines(actual, extras)) {
      EXPECT_FALSE(FindControlCharacter(line)) << U8(line);
    }
  }
}

TEST(IniFileTest, OnlyAFileWithTheHeaderIsRead) {
  // The version is one space, then digits that are not all zero, then nothing but blanks. Its size
  // must not matter: 184467440737095516160 is ten times 2 to the 64th, so a wrapping 64-bit
  // conversion would give 0 and refuse the file.
  const struct {
    const char* header;
    bool read;
  } cases[] = {
      {"# kz47 ini 1", true},
      {"# kz47 ini 2", true},  // later versions only add keys
      {"# kz47 ini 10", true},
      {"# kz47 ini 2147483648", true},  // no version is too large
      {"# kz47 ini 184467440737095516160", true},
      {"# kz47 ini 1 ", true},  // blanks a hand edit left
      {"# kz47 ini 2\t \xE3\x80\x80", true},
      {"# kz47 ini 0", false},
      {"# kz47 ini 000", false},
      {"# kz47 ini -1", false},
      {"# kz47 ini +1", false},
      {"# kz47 ini 2.1", false},
      {"# kz47 ini 1 x", false},
      {"# kz47 ini  1", false},
      {"# kz47 ini", false},
      {"# kz47 ini ", false},
      {"# kz47 ini x", false},
      {"#kz47 ini 1", false},
      {"CheckBox10=1", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    ControlState s;
    IniExtras extras;
    // A refused header must leave both outputs untouched: the check box stays off and Other=1 is
    // not collected, so one flag decides all three checks.
    EXPECT_EQ(ApplyIniLines(Lines({c.header, "CheckBox10=1", "Other=1"}), s, extras), c.read);
    EXPECT_EQ(s.CheckBox10, c.read);
    EXPECT_EQ(extras.unknownLines.size(), c.read ? 1u : 0u);
  }
  ControlState s;
  IniExtras extras;
  // No lines at all means no header, which is a refusal too.
  EXPECT_FALSE(ApplyIniLines({}, s, extras));
}

// A file cut anywhere, even inside a character, is read without harm: what
// it still holds whole is taken, and nothing else.
TEST(IniFileTest, TruncatedFileIsReadAsFarAsItGoes) {
  ControlState s;
  s.CheckBox10 = true;
  // Full-width digits take three bytes each in UTF-8, so some cuts fall inside a character.
  s.Edit9 = U16("１２");
  s.Edit10 = u"3";
  IniExtras extras;
  extras.previewPlace = WindowPlace{10, 20, 300, 400};
  std::string bytes;
  for (const std::u16string& line : IniLines(s, extras)) bytes += U8(line) + "\r\n";
  // Runs from the empty file up to and including the whole one, which the comparison at the end
  // relies on.
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    ControlState back;
    IniExtras backExtras;
    const auto lines = MyFunc::SplitLines(MyFunc::Utf8ToUtf16(bytes.substr(0, cut)));
    // The result is not checked because it depends on the cut: after 11 bytes the header has no
    // version digit and is refused, after 12 it is complete.
    ApplyIniLines(lines, back, backExtras);
    // A cut between \r and \n leaves a bare \r at the end, which must not reach a control.
    EXPECT_FALSE(FindControlCharacter(back));
    if (cut == bytes.size()) {
      EXPECT_EQ(back, s);
      EXPECT_EQ(backExtras, extras);
    }
  }
}

TEST(IniFileTest, OldPlaceFileGivesItsFirstFourLines) {
  // Lines after the fourth are ignored. The parentheses keep the macro from splitting its
  // arguments at the commas inside the braces.
  EXPECT_EQ(PlaceFromOldPreviewFile(Lines({"800", "-50", "640", "480", "extra"})),
            (WindowPlace{800, -50, 640, 480}));
  // Unlike a PreviewWindow line, where one bad number spoils the whole place, a line that is no
  // number counts as 0 here; only fewer than four lines give no place.
  EXPECT_EQ(PlaceFromOldPreviewFile(Lines({"1", "x", "3", "4"})), (WindowPlace{1, 0, 3, 4}));
  EXPECT_EQ(PlaceFromOldPreviewFile(Lines({"1", "2", "3"})), std::nullopt);
}

}  // namespace
