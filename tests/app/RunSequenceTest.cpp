/*
 * Plays whole runs of TForm1 against real files in a temporary folder, with a scripted dialog in
 * place of a window. A test writes the input files, gives FakeDialog its steps and executes the
 * form, which calls back into the dialog's Run; there the steps act as the user on the
 * DialogEvents passed in. The form's requests and the clicks go into one log in call order, and
 * tests compare that log and the bytes left on disk. The fixture's dialog outlives a run, so a
 * test with several runs assigns a fresh FakeDialog before each further one, or the old log and
 * the ended flag would carry over. Failing saves are provoked by a byte limit in MyFunc, which has
 * to be put back after the run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "DatFile.h"
#include "MyFunc.h"
#include "TestSupport.h"
#include "Unit1.h"

using testsupport::DatFileLines;
using testsupport::FirstRunDatLines;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::U16;
using testsupport::U8;
using testsupport::WriteBytes;

namespace {

// Kept apart from the text that follows it, because a hex escape takes in every hex digit after
// it: written in one literal with "cn0", the last escape would swallow the c.
constexpr char kBom[] = "\xEF\xBB\xBF";

// Two vertical lines 5 apart and a height point below them: picking the
// near ends gives one dimension.
const std::string kExchange = std::string(kBom) +
                              "cn0 2 2 0 1\r\n"
                              "hp1 0 -10\r\n"
                              "0 0 0 10\r\n"
                              "5 0 5 10\r\n";

// The dialog double: records what the run asks of it and plays a script of
// user actions.
class FakeDialog : public Dialog {
 public:
  using Step = std::function<void(FakeDialog&, DialogEvents&)>;

  // Filling the list drops the choice, as refilling a combo box does. A form that set the controls
  // before the items would therefore end with ComboBox3 at -1.
  void SetTextKindItems(const std::vector<std::u16string>& list) override {
    log.push_back("items");
    items = list;
    controls.ComboBox3 = -1;
  }
  void SetControls(const ControlState& state) override {
    log.push_back("controls");
    controls = state;
  }
  // Not logged, so the expected logs say nothing about when or how often the form reads the
  // controls.
  ControlState GetControls() const override { return controls; }
  void SetPosition(int32_t l, int32_t t) override {
    log.push_back("position " + std::to_string(l) + " " + std::to_string(t));
    left = l;
    top = t;
  }
  // The log entry marks the point where the form collects what it will save. Tests take "get
  // position" as the sign that an OK got past its checks, and its absence as the sign that saving
  // never began.
  void GetPosition(int32_t& l, int32_t& t) const override {
    log.push_back("get position");
    l = left;
    t = top;
  }
  void SetStatus(const std::u16string& text) override { log.push_back("status " + U8(text)); }
  // The first word of the entry tells the kind, and tests find messages by it. Whatever is neither
  // plain nor a question is logged as an error.
  void ShowMessage(const std::u16string& text, MessageKind kind) override {
    const char* head = kind == MessageKind::Plain      ? "message "
                       : kind == MessageKind::Question ? "question "
                                                       : "error ";
    log.push_back(head + U8(text));
  }
  void FocusControl(ControlId id) override { log.push_back("focus " + U8(Info(id).name)); }
  // FormShow comes before any step, so the form has read its files by the time a step runs. If
  // showing already ends the run, no step is played at all.
  void Run(DialogEvents& events) override {
    log.push_back("run");
    events.FormShow();
    // The flag is tested before each step, so steps left over after a successful OK or a Cancel
    // are skipped, while an OK that fails its check lets the script go on.
    for (const Step& step : steps) {
      if (ended) break;
      step(*this, events);
    }
    // A script that runs out without ending the run stands for the user closing the window. This
    // is why a list without Cancel or a passing OK still comes to an end.
    if (!ended) {
      log.push_back("close box");
      events.Close();
    }
  }
  // Only sets the flag: the step that caused it returns normally, and Run stops at its next test.
  void EndRun() override {
    log.push_back("end");
    ended = true;
  }

  std::vector<Step> steps;
  // Mutable because GetPosition is const in the interface but still has to be logged.
  mutable std::vector<std::string> log;
  // Serves both sides: the form fills it through SetControls and reads it through GetControls, and
  // the steps change it as the user would. A step may also pass it to an event that takes the
  // current state.
  ControlState controls;
  std::vector<std::u16string> items;
  int32_t left = -1;
  int32_t top = -1;
  bool ended = false;
};

// Makes a step, it does not click by itself. The click is logged before the event is raised, so
// everything the form does in answer stands after it in the log.
FakeDialog::Step Ok() {
  return [](FakeDialog& d, DialogEvents& e) {
    d.log.push_back("click OK");
    e.Button1Click();
  };
}
FakeDialog::Step Cancel() {
  return [](FakeDialog& d, DialogEvents& e) {
    d.log.push_back("click Cancel");
    e.Button2Click();
  };
}
// Edits the controls without raising an event or logging anything. The form learns of the change
// only when it next reads the controls or is handed them. The function is captured by value
// because the step runs long after this call has returned.
FakeDialog::Step Change(std::function<void(ControlState&)> change) {
  return [change](FakeDialog& d, DialogEvents&) { change(d.controls); };
}
// Moves the window as the user would: the next GetPosition answers with these values, and the log
// shows nothing.
FakeDialog::Step Move(int32_t left, int32_t top) {
  return [left, top](FakeDialog& d, DialogEvents&) {
    d.left = left;
    d.top = top;
  };
}

// The first lines of the message of failed saves: what is lost.
const std::string kDrawingLost = "ファイルを保存できませんでした。寸法線は作図されません。";
// Shown when only settings files failed, whether or not a chain was drawn. It is compared as the
// start of a longer message that goes on with file names and reasons.
const std::string kSettingsLost =
    "設定ファイルを保存できませんでした。前回の設定はそのまま残ります。";
// A wording of its own, not the two texts above joined, so a change to one of them does not carry
// over to this one.
const std::string kBothLost =
    "ファイルを保存できませんでした。寸法線は作図されず、前回の設定はそのまま残ります。";

// A settings file as the program writes it: BOM, each line ended by CR LF.
std::string SettingsBytes(const std::vector<std::string>& lines) {
  // The mark stands once, before the first line; without lines the result is the mark alone.
  std::string bytes = kBom;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The framework makes a new fixture for each test, so each starts with its own folder and an
// unused dialog. Within one test both are shared by all runs, and that is how a later run finds
// what an earlier one saved.
class RunSequenceTest : public ::testing::Test {
 protected:
  std::filesystem::path Exchange() const { return dir.path() / "JWC_TEMP.TXT"; }
  std::filesystem::path Settings() const { return dir.path() / "kz47.dat"; }
  std::filesystem::path Ini() const { return dir.path() / "kz47.ini"; }

  // One call is one launch of the program: the form is new, and only the files and the dialog
  // carry anything over from the run before. Arguments left out are passed as empty text.
  RunOutcome Execute(std::u16string firstArg = {}, std::u16string directionArg = {},
                     std::u16string presetArg = {}) {
    TForm1 form(dialog, std::move(firstArg), dir.File(u"kz47"), std::move(directionArg),
                std::move(presetArg));
    form.Execute();
    EXPECT_EQ(form.JG, nullptr);
    // The form is gone when this function returns, so its error texts are copied to the fixture,
    // where each call overwrites those of the call before.
    datSaveError = form.DatSaveError;
    iniSaveError = form.IniSaveError;
    return form.Outcome();
  }

  std::u16string datSaveError;
  std::u16string iniSaveError;

  TempDir dir;
  FakeDialog dialog;
};

// Pins the order of the showing: status cleared, list filled, controls set, window placed. The
// form is built here instead of through Execute because DatFile is read from it afterwards.
TEST_F(RunSequenceTest, ShowingReadsTheExchangeFileThenTheSettings) {
  WriteBytes(Exchange(), kExchange);
  WriteBytes(Settings(), SettingsBytes(FirstRunDatLines({}, 120, -80)));
  dialog.steps = {Cancel()};
  TForm1 form(dialog, u"", dir.File(u"kz47"));
  form.Execute();

  EXPECT_EQ(dialog.log, (std::vector<std::string>{"run", "status ", "items", "controls",
                                                  "position 120 -80", "click Cancel", "end"}));
  EXPECT_EQ(ExePath, dir.File(u""));
  EXPECT_EQ(form.DatFile, dir.File(u"kz47.dat"));
  // The current text kind at index 0 and the ten numbered ones at 1 to 10. Asserted, because the
  // next line reads an element. "Free" shows that the exchange file was read before the list was
  // filled: without that file the same item says No1.
  ASSERT_EQ(dialog.items.size(), 11u);
  EXPECT_EQ(U8(dialog.items[0]), "現在の文字種(Free)");
  // The saved choice survives because the list was filled first.
  EXPECT_EQ(dialog.controls.ComboBox3, 0);
}

// Only the last extension gives way: my.tool.exe becomes my.tool.dat, while a name without a dot
// gets .dat added. The scripts are empty, so each run ends by the close box.
TEST_F(RunSequenceTest, SettingsFileIsNamedAfterTheProgram) {
  const struct {
    const char16_t* program;
    const char16_t* settings;
  } cases[] = {
      {u"kz47", u"kz47.dat"}, {u"kz47.exe", u"kz47.dat"}, {u"my.tool.exe", u"my.tool.dat"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.program));
    FakeDialog d;
    TForm1 form(d, u"", dir.File(c.program));
    form.Execute();
    EXPECT_EQ(form.DatFile, dir.File(c.settings));
  }
}

// Three ways out that must leave both existing files as they were and create no ini file. The
// changed check box in the first two cases would show up in the settings if leaving saved them.
TEST_F(RunSequenceTest, LeavingWithoutOkWritesNothing) {
  const struct {
    const char* name;
    std::vector<FakeDialog::Step> steps;
  } cases[] = {
      {"cancel", {Change([](ControlState& s) { s.CheckBox5 = true; }), Cancel()}},
      {"close box", {Change([](ControlState& s) { s.CheckBox5 = true; })}},
      {"failed OK, then close box", {Ok()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No text kind: OK stops at its check.
    const std::vector<std::string> saved = FirstRunDatLines({{"ComboBox3", "11"}});
    WriteBytes(Exchange(), kExchange);
    WriteBytes(Settings(), SettingsBytes(saved));
    // Drops the log and the ended flag of the case before; with ended still true, Run would skip
    // every step.
    dialog = FakeDialog();
    dialog.steps = c.steps;
    Execute();
    EXPECT_EQ(ReadBytes(Exchange()), kExchange);
    EXPECT_EQ(ReadBytes(Settings()), SettingsBytes(saved));
    EXPECT_FALSE(std::filesystem::exists(Ini()));
    EXPECT_EQ(dialog.log.back(), "end");
    // The absence is checked entry by entry. The only status text allowed is the empty one that
    // clears the line, since a progress text would mean that the work had started.
    for (const std::string& entry : dialog.log) {
      EXPECT_NE(entry, "get position");
      EXPECT_TRUE(entry.rfind("status ", 0) != 0 || entry == "status ") << entry;
    }
  }
}

// Without a settings file no text kind is chosen, so the first OK stops with a message and moves
// the focus to the control at fault. The run stays open, and the same script then corrects the
// controls and clicks again.
TEST_F(RunSequenceTest, FailedCheckKeepsTheDialogOpenUntilAPassingOk) {
  WriteBytes(Exchange(), kExchange);
  dialog.steps = {Ok(), Change([](ControlState& s) {
                    s.ComboBox3 = 0;
                    s.CheckBox5 = true;
                  }),
                  Move(300, 200), Ok()};
  Execute();
  // Compared as a whole, so nothing may be added or come in another order. There is no "controls"
  // entry because no settings file gave any, and the window opens at the first-run position 50 50.
  // The position is asked for only after the command file, so the file gets 300 200, where the
  // user moved the window.
  const std::vector<std::string> expected = {"run",
                                             "status ",
                                             "items",
                                             "position 50 50",
                                             "click OK",
                                             "message 寸法値の文字種類を指定して下さい",
                                             "focus ComboBox3",
                                             "click OK",
                                             "status 点データの取得中です",
                                             "status 取得した点データの並替え処理中です",
                                             "status 取得した点の数のチェック中です",
                                             "status 処理中です",
                                             "status ファイル生成中です",
                                             "get position",
                                             "end"};
  EXPECT_EQ(dialog.log, expected);
  const std::string written = ReadBytes(Exchange());
  EXPECT_NE(written, kExchange);
  EXPECT_EQ(written.rfind(kBom, 0), 0u);  // UTF-8 in, UTF-8 out
  EXPECT_EQ(ReadBytes(Settings()), SettingsBytes(FirstRunDatLines({{"CheckBox5", "1"}}, 300, 200)));
}

// Having nothing to draw is not a failed check: the run tells the user, then still saves the
// settings and ends. The dialog was not moved, so the saved position is the one it was opened at.
TEST_F(RunSequenceTest, OkWithoutPointsStillSavesTheSettings) {
  // No exchange file at all: the dialog shows the model's initial text kinds.
  dialog.steps = {Change([](ControlState& s) { s.ComboBox3 = 0; }), Ok()};
  Execute();
  EXPECT_EQ(U8(dialog.items[0]), "現在の文字種(No1)");
  EXPECT_EQ(U8(dialog.items[10]), "No10: W3 H3 D0");
  // The message names the file the run looked for.
  const std::vector<std::string> tail(dialog.log.end() - 3, dialog.log.end());
  // The order matters here: the message comes first, then the position is collected for saving,
  // then the dialog closes.
  EXPECT_EQ(tail,
            (std::vector<std::string>{
                "question 寸法線を作図するには計測点が２つ以上必要です。\nファイルがありません: " +
                    U8(dir.File(u"JWC_TEMP.TXT")),
                "get position", "end"}));
  // The run must not leave an exchange file behind where there was none.
  EXPECT_FALSE(std::filesystem::exists(Exchange()));
  EXPECT_EQ(ReadBytes(Settings()), SettingsBytes(FirstRunDatLines()));
}

// A load followed by OK must not tidy up anything: not the blanks around " 約 ", not the full-width
// space after ｍｍ, and not 1e1 into 10. The position goes through unchanged too, even a negative
// left.
TEST_F(RunSequenceTest, SavedSettingsComeBackByteForByte) {
  // Every control away from its default where it can be, the edits with blanks around.
  const std::vector<std::string> saved = DatFileLines(
      {{"ComboBox1", "11"}, {"ComboBox2", "1"},   {"ComboBox3", "10"},  {"ComboBox4", "8"},
       {"ComboBox5", "0"},  {"Edit1", "2.5"},     {"Edit2", " 約 "},    {"Edit3", "ｍｍ　"},
       {"Edit4", "  x "},   {"Edit5", "0"},       {"Edit6", "1e1"},     {"Edit7", "1000"},
       {"Edit8", "179.9"},  {"RadioGroup1", "1"}, {"RadioGroup2", "1"}, {"RadioGroup3", "1"},
       {"CheckBox1", "1"},  {"CheckBox3", "1"},   {"CheckBox5", "1"},   {"CheckBox7", "1"},
       {"CheckBox9", "1"}},
      -20, 3000);
  WriteBytes(Exchange(), kExchange);
  WriteBytes(Settings(), SettingsBytes(saved));
  dialog.steps = {Ok()};
  Execute();
  EXPECT_EQ(dialog.controls.Edit2, U16(" 約 "));
  // Needed as a check of its own, because an OK stopped by a check would also leave the settings
  // bytes equal.
  EXPECT_EQ(dialog.log.end()[-2], "get position");  // the OK went through
  EXPECT_EQ(ReadBytes(Settings()), SettingsBytes(saved));
}

// text with a byte-order mark in UTF-16 of either byte order.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  // Neither mark holds a zero byte, so a plain literal is enough for it. Each code unit is split
  // by shifting, so the result does not depend on the byte order of the machine.
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    const char hi = static_cast<char>(c >> 8);
    const char lo = static_cast<char>(c & 0xFF);
    // Built from two chars with a known length, because ASCII text has zero bytes in UTF-16: the
    // digit 1 is 31 00 in little endian, and a C string would stop or come out empty there.
    bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return bytes;
}

// The same nine lines in five spellings must give the same controls. The cases also vary the line
// ends, and the one with lone CRs has none after its last line, which must still be read.
TEST_F(RunSequenceTest, SettingsFileInAnyEncodingIsRead) {
  const std::u16string kLines = U16("120\r\n80\r\n0\r\n0\r\n0\r\n3\r\n2\r\n1\r\n接頭\r\n");
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"UTF-8 with BOM and LF", std::string(kBom) + "120\n80\n0\n0\n0\n3\n2\n1\n接頭\n"},
      {"lone CR", std::string(kBom) + "120\r80\r0\r0\r0\r3\r2\r1\r接頭"},
      {"UTF-16 LE", Utf16Bytes(kLines, false)},
      {"UTF-16 BE", Utf16Bytes(kLines, true)},
      {"Shift_JIS without BOM", "120\r\n80\r\n0\r\n0\r\n0\r\n3\r\n2\r\n1\r\n\x90\xDA\x93\xAA\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Settings(), c.bytes);
    dialog = FakeDialog();
    // Built here and not through Execute, because the position is read from the form itself.
    TForm1 form(dialog, u"", dir.File(u"kz47"));
    form.Execute();
    // The first two lines are the position, the eighth is Edit1 and the ninth Edit2. A line end
    // taken wrongly would shift them all, so these few controls are enough to tell.
    EXPECT_EQ(form.Fmx, 120);
    EXPECT_EQ(form.Fmy, 80);
    EXPECT_EQ(dialog.controls.ComboBox3, 0);
    EXPECT_EQ(dialog.controls.Edit1, u"1");
    EXPECT_EQ(U8(dialog.controls.Edit2), "接頭");
    EXPECT_EQ(dialog.controls.Edit3, u"");  // the file ends before it
  }
}

// kz47.ini as an editor saves it: UTF-8 without a mark is UTF-8 (what
// Notepad writes today), only what is no UTF-8 is the ANSI code page. The
// .dat file keeps its own reading, above.
TEST_F(RunSequenceTest, IniFileWithoutAMarkIsReadAsUtf8WhenItIsUtf8) {
  // The Shift_JIS case has 96 40 for its second character, and 40 alone is the ASCII sign @, so
  // the bytes must be read in pairs. Half-width kana have to come through as they are, not widened
  // or joined with their voicing mark.
  const struct {
    const char* name;
    std::string bytes;
    const char* edit10;
  } cases[] = {
      {"UTF-8 without mark", "# kz47 ini 1\r\nEdit10=寸法 ｶﾞ ～\r\n", "寸法 ｶﾞ ～"},
      {"UTF-8 with mark", std::string(kBom) + "# kz47 ini 1\r\nEdit10=寸法\r\n", "寸法"},
      {"UTF-16 LE", Utf16Bytes(U16("# kz47 ini 1\r\nEdit10=寸法\r\n"), false), "寸法"},
      {"Shift_JIS without mark", "# kz47 ini 1\r\nEdit10=\x90\xA1\x96\x40 \xB6\xDE\r\n", "寸法 ｶﾞ"},
      {"ASCII", "# kz47 ini 1\nEdit10=12\n", "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Ini(), c.bytes);
    dialog = FakeDialog();
    dialog.steps = {Cancel()};
    Execute();
    EXPECT_EQ(U8(dialog.controls.Edit10), c.edit10);
    // Cancel must not rewrite the file, not even to bring it into the program's own encoding.
    EXPECT_EQ(ReadBytes(Ini()), c.bytes);
  }
}

// Only the argument 1 itself turns the mode on; a leading zero or blank does not. No kind of point
// is ticked, so without the mode there is nothing to measure and the exchange file stays as it
// was.
TEST_F(RunSequenceTest, IndicatedPointModeNeedsTheExactArgument) {
  // hp1 gives the height and is not measured; hp2 to hp4 at x 0, 5 and 12 are the points.
  const std::string indicated = "hp1 0 -10\r\nhp2 0 0\r\nhp3 5 0\r\nhp4 12 0\r\n";
  const struct {
    const char16_t* arg;
    bool writes;
  } cases[] = {{u"1", true}, {u"01", false}, {u" 1", false}, {u"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.arg));
    WriteBytes(Exchange(), indicated);
    dialog = FakeDialog();
    dialog.steps = {Change([](ControlState& s) { s.ComboBox3 = 0; }), Ok()};
    Execute(c.arg);
    // Both directions in one check: the file must change for the exact argument and must not
    // change for the others.
    EXPECT_EQ(ReadBytes(Exchange()) != indicated, c.writes);
  }
}

// A lone CR counts as a line end when the settings are read, so "a\rb" would come back as two
// lines and shift each control after it. OK therefore stops at the edit before anything is
// written, and names the character by its code.
TEST_F(RunSequenceTest, ControlCharacterStopsOkAtItsEdit) {
  WriteBytes(Exchange(), kExchange);
  dialog.steps = {Change([](ControlState& s) {
                    s.ComboBox3 = 0;
                    s.CheckBox5 = true;
                    s.Edit3 = u"a\rb";
                  }),
                  Ok()};
  EXPECT_EQ(Execute(), RunOutcome::NothingDrawn);
  // The script ends after the failed OK, so the close box ends the run. The five last entries show
  // that no status text or save came between.
  const std::vector<std::string> tail(dialog.log.end() - 5, dialog.log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "click OK", "message 「接尾文字」(Edit3) に制御文字 U+000D は入力できません",
                      "focus Edit3", "close box", "end"}));
  EXPECT_EQ(ReadBytes(Exchange()), kExchange);
  EXPECT_FALSE(std::filesystem::exists(Settings()));
}

// Each row ties together what the run reports, the last message the user sees and what is left on
// disk, so that an outcome cannot claim more than the files show.
TEST_F(RunSequenceTest, OutcomeTellsWhatTheRunCameTo) {
  // The least that makes kExchange draw: a text kind and the box for near ends. Rows without the
  // ticked box pass the check but find no points.
  const auto pick = Change([](ControlState& s) {
    s.ComboBox3 = 0;
    s.CheckBox5 = true;
  });
  const std::string notFinite = "question " + U8(kNotFiniteMessage);
  // A byte limit of SIZE_MAX lets every save through and 0 lets none. When exchangeKept is false
  // the file has either new content or, after a failed save, is gone.
  struct Case {
    const char* name;
    std::vector<FakeDialog::Step> steps;
    std::size_t byteLimit;  // saves fail past this many bytes
    RunOutcome outcome;
    std::string message;  // the last message shown, if any
    bool exchangeKept;    // the exchange file as the host wrote it
    bool settingsSaved;
    // Most rows use the plain selection. The row with an infinite text position needs the scaled
    // one: 100 times 1e308 is beyond the largest double, about 1.8e308, while 1e308 alone still
    // fits.
    std::string exchange = kExchange;
  };
  // At a scale of 1:100 a text gap of 1e308 paper mm is infinite in the drawing.
  const std::string scaled =
      kBom + std::string("hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100\r\n") +
      kExchange.substr(3);
  // Six lines at x 0 to 25, 5 apart, give five dimensions instead of one, and that makes the
  // command file outgrow a limit that both settings files stay under.
  const std::string sixPoints =
      kExchange + "10 0 10 10\r\n15 0 15 10\r\n20 0 20 10\r\n25 0 25 10\r\n";
  const Case cases[] = {
      {"cancel", {pick, Cancel()}, SIZE_MAX, RunOutcome::NothingDrawn, "", true, false},
      {"close box", {pick}, SIZE_MAX, RunOutcome::NothingDrawn, "", true, false},
      {"drawn", {pick, Ok()}, SIZE_MAX, RunOutcome::Drawn, "", false, true},
      {"no points",
       {Change([](ControlState& s) { s.ComboBox3 = 0; }), Ok()},
       SIZE_MAX,
       RunOutcome::NothingDrawn,
       "question " + U8(kTooFewPointsMessage),
       true,
       true},
      // The drawing's scale 1 keeps a text gap of 1e308 mm finite; its
      // result is written as it comes.
      {"huge but finite text gap",
       {pick, Change([](ControlState& s) { s.Edit4 = u"1e308"; }), Ok()},
       SIZE_MAX,
       RunOutcome::Drawn,
       "",
       false,
       true},
      {"infinite text position",
       {pick, Change([](ControlState& s) { s.Edit4 = u"1e308"; }), Ok()},
       SIZE_MAX,
       RunOutcome::NothingDrawn,
       notFinite,
       true,
       true,
       scaled},
      // The settings (87 and 216 bytes) fit, the chain of six points does not.
      {"exchange file not saved",
       {pick, Ok()},
       300,
       RunOutcome::Failed,
       "error " + kDrawingLost + "\n" + U8(dir.File(u"JWC_TEMP.TXT")) + "\n",
       false,
       true,
       sixPoints},
      // Every save fails; one message tells them all.
      {"nothing saved",
       {pick, Ok()},
       0,
       RunOutcome::Failed,
       "error " + kBothLost + "\n" + U8(dir.File(u"JWC_TEMP.TXT")) + "\n",
       false,
       false},
      {"settings not saved after the engine's message",
       {Change([](ControlState& s) { s.ComboBox3 = 0; }), Ok()},
       0,
       RunOutcome::Failed,
       "error " + kSettingsLost + "\n" + U8(dir.File(u"kz47.dat")) + "\n",
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Exchange(), c.exchange);
    // The settings are later judged by whether the file exists, so one left by the case before
    // would count as saved.
    std::filesystem::remove(Settings());
    dialog = FakeDialog();
    dialog.steps = c.steps;
    // The limit is not part of the form and would go on to the next case and the next test. It is
    // put back directly after the run, before any check.
    const std::size_t oldLimit = MyFunc::SetSaveByteLimit(c.byteLimit);
    const RunOutcome outcome = Execute();
    MyFunc::SetSaveByteLimit(oldLimit);
    EXPECT_EQ(outcome, c.outcome);
    std::string lastMessage;
    // Later messages replace earlier ones. In the last case the question about too few points
    // comes first and the error about the settings second, so the error is the one compared.
    for (const std::string& entry : dialog.log) {
      if (entry.rfind("message ", 0) == 0 || entry.rfind("question ", 0) == 0 ||
          entry.rfind("error ", 0) == 0) {
        lastMessage = entry;
      }
    }
    // A failed save names the file; the system's reason follows it.
    EXPECT_EQ(lastMessage.substr(0, c.message.size()), c.message);
    // The system's reason differs from machine to machine, so for a failed run only its presence
    // is required: the message must be longer than the expected start. For the other outcomes the
    // lengths must be equal, which makes the comparison above exact.
    EXPECT_EQ(lastMessage.size() > c.message.size(), c.outcome == RunOutcome::Failed);
    if (c.exchangeKept) {
      EXPECT_EQ(ReadBytes(Exchange()), c.exchange);
    } else if (c.outcome == RunOutcome::Failed) {
      EXPECT_FALSE(std::filesystem::exists(Exchange()));  // the host then draws nothing
    } else {
      EXPECT_NE(ReadBytes(Exchange()), c.exchange);
    }
    EXPECT_EQ(std::filesystem::exists(Settings()), c.settingsSaved);
    // Among these cases only the limit 0 stops the .dat file. With 300 it is saved although the
    // exchange file is not.
    EXPECT_EQ(datSaveError.empty(), c.byteLimit != 0);
  }
}

// A settings file that cannot be replaced stays exactly as it was, and the
// user is told; a chain already written is an outcome of its own.
TEST_F(RunSequenceTest, FailedSettingsSaveKeepsTheOldFile) {
  // Edit2 gets a text the old file does not have, so a settings file that was replaced after all
  // would differ from the old bytes.
  const auto pick = Change([](ControlState& s) {
    s.ComboBox3 = 0;
    s.CheckBox5 = true;
    s.Edit2 = u"new";
  });
  // No kind of point is ticked, so there is no chain to write and the settings are the only thing
  // that can fail.
  const auto noPick = Change([](ControlState& s) {
    s.ComboBox3 = 0;
    s.Edit2 = u"new";
  });
  const std::string old = SettingsBytes(FirstRunDatLines());
  struct Case {
    const char* name;
    FakeDialog::Step change;
    std::size_t byteLimit;
    // A folder under the file's name makes this one save fail without a byte limit, which would
    // also stop the chain.
    bool settingsAreAFolder;
    RunOutcome outcome;
  };
  const Case cases[] = {
      // The engine's message: nothing else is saved, the disk is full.
      {"disk full", noPick, 0, false, RunOutcome::Failed},
      {"a folder in the settings file's place, after the chain", pick, SIZE_MAX, true,
       RunOutcome::DrawnSettingsNotSaved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Exchange(), kExchange);
    // remove_all, because the name may be a file or a folder. It has to be cleared before either
    // is put there.
    std::filesystem::remove_all(Settings());
    if (c.settingsAreAFolder) {
      std::filesystem::create_directory(Settings());
    } else {
      WriteBytes(Settings(), old);
    }
    dialog = FakeDialog();
    dialog.steps = {c.change, Ok()};
    const std::size_t oldLimit = MyFunc::SetSaveByteLimit(c.byteLimit);
    const RunOutcome outcome = Execute();
    MyFunc::SetSaveByteLimit(oldLimit);
    EXPECT_EQ(outcome, c.outcome);
    // The exchange file changes exactly when the outcome says the chain was drawn. On the full
    // disk it must still hold the host's bytes.
    EXPECT_EQ(ReadBytes(Exchange()) != kExchange, c.outcome == RunOutcome::DrawnSettingsNotSaved);
    if (c.settingsAreAFolder) {
      EXPECT_TRUE(std::filesystem::is_directory(Settings()));
    } else {
      EXPECT_EQ(ReadBytes(Settings()), old);
    }
    ASSERT_FALSE(datSaveError.empty());
    // The user is told which file and why.
    const std::string shown = "error " + kSettingsLost + "\n" + U8(dir.File(u"kz47.dat")) + "\n";
    // The message has to start with the loss and the file and must go on after that, since the
    // rest is the system's reason and its words are not fixed.
    const auto told = std::find_if(dialog.log.begin(), dialog.log.end(), [&](const std::string& e) {
      return e.rfind(shown, 0) == 0 && e.size() > shown.size();
    });
    EXPECT_NE(told, dialog.log.end());
  }
}

// However many saves of one OK fail, the user gets one message, after the
// run's status text is cleared: what is lost, then every file and the
// system's reason. A folder that takes no new file is named; a copy kept
// aside is told in the same message.
TEST_F(RunSequenceTest, FailedSavesOfOneOkAreToldInOneMessage) {
  // With this change a run makes a chain whenever it gets as far as drawing, so the cases differ
  // only in what can be saved.
  const auto pick = Change([](ControlState& s) {
    s.ComboBox3 = 0;
    s.CheckBox5 = true;
  });
  // Never created. A program path inside it puts both settings files into a folder that does not
  // exist, while the exchange file is read from the path as usual.
  const std::filesystem::path gone = dir.path() / "gone";
  const std::string keptAside =
      "設定ファイルの形式が分からないため、元のファイルを別の名前で残して新しく保存しました。";
  // One row gives the message line by line: the head, then a path and a reason for each file, then
  // the tail. A held lock is told once, under the lock file's name, in place of the two settings
  // files it guards.
  struct Case {
    const char* name;
    std::function<void()> prepare;
    bool lockHeld;  // by another run from the dialog's showing on
    std::filesystem::path program;
    std::size_t byteLimit;  // saves fail past this many bytes
    RunOutcome outcome;
    std::string head;
    // Each file named, with its reason (empty: the system's words, whatever they are).
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    std::vector<std::string> tail;  // the lines after the files
  };
  const Case cases[] = {
      {"the disk takes nothing",
       [] {},
       false,
       dir.path() / "kz47",
       0,
       RunOutcome::Failed,
       kBothLost,
       {{Exchange(), ""}, {Settings(), ""}, {Ini(), ""}},
       {}},
      {"folders in both settings files' places, after the chain",
       [&] {
         std::filesystem::create_directory(Settings());
         std::filesystem::create_directory(Ini());
       },
       false,
       dir.path() / "kz47",
       SIZE_MAX,
       RunOutcome::DrawnSettingsNotSaved,
       kSettingsLost,
       {{Settings(), ""}, {Ini(), ""}},
       {}},
      {"the ini file copied aside, the .dat not saved",
       [&] {
         std::filesystem::create_directory(Settings());
         WriteBytes(Ini(), "[other]\r\n");
       },
       false,
       dir.path() / "kz47",
       SIZE_MAX,
       RunOutcome::DrawnSettingsNotSaved,
       kSettingsLost,
       {{Settings(), ""}},
       {"", keptAside, U8(dir.File(u"kz47.ini")), U8(dir.File(u"kz47.ini.bak"))}},
      // The command file is not written at all: the selection makes no chain.
      {"a folder that takes no new file",
       [] {},
       false,
       gone / "kz47",
       SIZE_MAX,
       RunOutcome::Failed,
       kSettingsLost,
       {{gone / "kz47.dat", ""}, {gone / "kz47.ini", ""}},
       {"kz47 のあるフォルダ（" + U8(testsupport::PathText(gone / "")) +
        "）に新しいファイルを作れません。ファイルは書きかけで残らないよう新しく作ったファイル"
        "と置き換えて保存するため、フォルダを書き込み可能にして下さい。"}},
      {"the settings held by another run, the command file not saved",
       [] {},
       true,
       dir.path() / "kz47",
       100,
       RunOutcome::Failed,
       kBothLost,
       {{Exchange(), ""}, {dir.path() / "kz47.lock", "別の kz47 が設定ファイルを使用中です。"}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These three are the names a case may turn into a file, a folder or a backup. They are
    // cleared before prepare runs, so each case meets only what it set up itself.
    for (const char* name : {"kz47.dat", "kz47.ini", "kz47.ini.bak"}) {
      std::filesystem::remove_all(dir.path() / name);
    }
    WriteBytes(Exchange(), kExchange);
    c.prepare();
    // Declared for the whole pass and filled by a step through a reference, so a lock taken there
    // is still held when OK comes to save.
    MyFunc::FileLock lock;
    dialog = FakeDialog();
    dialog.steps = {pick, Ok()};
    if (c.lockHeld) {
      // Put in front of the other steps but still after FormShow, so the settings are read while
      // the lock is free and only the saving meets it. The assertion leaves just this lambda; the
      // run goes on and the test is marked as failed.
      dialog.steps.insert(dialog.steps.begin(), [&](FakeDialog&, DialogEvents&) {
        ASSERT_EQ(lock.Take(dir.File(u"kz47.lock"), 0), MyFunc::FileLock::Result::Locked);
      });
    }
    const std::size_t oldLimit = MyFunc::SetSaveByteLimit(c.byteLimit);
    // Execute has the program's path built in, so the form is made here to take the path of the
    // case.
    TForm1 form(dialog, u"", testsupport::PathText(c.program));
    form.Execute();
    MyFunc::SetSaveByteLimit(oldLimit);
    EXPECT_EQ(form.Outcome(), c.outcome);

    std::vector<std::string> errors;
    for (const std::string& entry : dialog.log) {
      // Cuts off the six characters of "error ", which the dialog double put in front.
      if (entry.rfind("error ", 0) == 0) errors.push_back(entry.substr(6));
    }
    ASSERT_EQ(errors.size(), 1u);
    // Asserted before the entries are read from the end: the cleared status, the one message, and
    // then the end of the run.
    ASSERT_GE(dialog.log.size(), 3u);
    EXPECT_EQ(dialog.log.end()[-3], "status ");
    EXPECT_EQ(dialog.log.end()[-2], "error " + errors[0]);
    std::vector<std::string> lines;
    // Splits at each line feed and keeps empty lines, because the tail may hold one: "a\n\nb"
    // gives a, an empty line and b. The last piece has no line feed, so at becomes npos and the
    // loop ends after storing it.
    for (std::size_t start = 0, at = 0; at != std::string::npos; start = at + 1) {
      at = errors[0].find('\n', start);
      lines.push_back(errors[0].substr(start, at == std::string::npos ? at : at - start));
    }
    // With three files and no tail this is 7 lines; with one file and a tail of four it is 7 as
    // well. Asserted, because the checks below index into the lines.
    ASSERT_EQ(lines.size(), 1 + 2 * c.files.size() + c.tail.size()) << errors[0];
    EXPECT_EQ(lines[0], c.head);
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      EXPECT_EQ(lines[1 + 2 * i], U8(testsupport::PathText(c.files[i].first)));
      const std::string& reason = lines[2 + 2 * i];
      if (c.files[i].second.empty()) {
        EXPECT_FALSE(reason.empty());
      } else {
        EXPECT_EQ(reason, c.files[i].second);
      }
    }
    // The tail is counted back from the end, which is right only because the number of lines was
    // checked above. Without a tail two empty lists are compared.
    EXPECT_EQ(std::vector<std::string>(lines.end() - std::ptrdiff_t(c.tail.size()), lines.end()),
              c.tail);
  }
}

// An exchange file that is there but cannot be read ends the run before
// anything is asked: the user learns which file and why, nothing is saved.
TEST_F(RunSequenceTest, ExchangeFileThatCannotBeReadEndsTheRun) {
  // A folder under the file's name is a thing that exists but cannot be read as a file, which a
  // missing exchange file is not: that one only leads to the message about too few points.
  std::filesystem::create_directory(Exchange());
  WriteBytes(Settings(), SettingsBytes(FirstRunDatLines()));
  // An OK that would save, were it played. The run ends inside FormShow, so the steps are skipped
  // and the settings stay.
  dialog.steps = {Change([](ControlState& s) { s.ComboBox3 = 0; }), Ok()};
  EXPECT_EQ(Execute(), RunOutcome::Failed);
  // Only run, status, message and end: the list and the controls were never asked for.
  ASSERT_EQ(dialog.log.size(), 4u);
  EXPECT_EQ(dialog.log[0], "run");
  // Called with an empty reason, the function gives the fixed start of the message. The one shown
  // must be longer, by the system's reason.
  const std::string shown = "error " + U8(ReadFailedMessage(dir.File(u"JWC_TEMP.TXT"), u""));
  EXPECT_EQ(dialog.log[2].substr(0, shown.size()), shown);
  EXPECT_GT(dialog.log[2].size(), shown.size());
  EXPECT_EQ(dialog.log[3], "end");
  EXPECT_TRUE(std::filesystem::is_directory(Exchange()));
  EXPECT_EQ(ReadBytes(Settings()), SettingsBytes(FirstRunDatLines()));
}

// The preview and OK must give the same text for a direction that is none. Like too few points, it
// stops the drawing but not the saving of the settings.
TEST_F(RunSequenceTest, DirectionArgumentThatNamesNoDirectionDrawsNothing) {
  WriteBytes(Exchange(), kExchange);
  std::u16string previewMessage;
  dialog.steps = {Change([](ControlState& s) {
                    s.ComboBox3 = 0;
                    s.CheckBox5 = true;
                  }),
                  [&](FakeDialog& d, DialogEvents& e) {
                    previewMessage = e.Preview(d.controls, PreviewShow::Chain).message;
                  },
                  Ok()};
  TForm1 form(dialog, u"", dir.File(u"kz47"), u"up");
  form.Execute();
  const std::string message =
      "寸法線の方向の指定「up」が正しくないため作図できません。v（垂直）か角度（度）を指定して下さ"
      "い。";
  EXPECT_EQ(U8(previewMessage), message);
  // Third from the end, because the position is still collected for the settings after the
  // message.
  EXPECT_EQ(dialog.log.end()[-3], "question " + message);
  EXPECT_EQ(form.Outcome(), RunOutcome::NothingDrawn);
  EXPECT_EQ(ReadBytes(Exchange()), kExchange);
  EXPECT_TRUE(std::filesystem::exists(Settings()));

  // A direction it names draws, and the preview shows the chain.
  dialog = FakeDialog();
  // No controls are changed here: the text kind and the ticked box come from the settings the
  // first run saved. The message variable still holds the first run's text, so finding it empty
  // shows that this preview set it anew.
  dialog.steps = {[&](FakeDialog& d, DialogEvents& e) {
                    previewMessage = e.Preview(d.controls, PreviewShow::Chain).message;
                  },
                  Ok()};
  TForm1 vertical(dialog, u"", dir.File(u"kz47"), u"v");
  vertical.Execute();
  EXPECT_EQ(previewMessage, u"");
  EXPECT_EQ(vertical.Outcome(), RunOutcome::Drawn);
}

// The tier table of a state, as its preset lines would say it.
std::vector<std::u16string> TierTable(const ControlState& s) {
  // Copies just the controls a preset holds, then turns each into text. A difference in any other
  // control does not count, and a failed comparison prints readable values.
  Preset p{u"", {}};
  CopyPresetControls(s, p.values);
  std::vector<std::u16string> values;
  // Each lookup gives null when the control is not of its type, so all three can be tried for
  // every id. The order of the result is the order of PresetControls, so two tables can be
  // compared item by item.
  for (const ControlId id : PresetControls()) {
    if (const int32_t* index = IndexField(p.values, id))
      values.push_back(MyFunc::IntToText(*index));
    if (const std::u16string* text = TextField(p.values, id)) values.push_back(*text);
    if (const bool* flag = CheckField(p.values, id)) values.push_back(*flag ? u"1" : u"0");
  }
  return values;
}

// The launcher's third argument chooses a preset: the dialog shows its tier
// table, OK keeps a changed table in the preset and leaves the ordinary
// settings' table as it was, so the plain launchers draw as before. The
// built-in preset used as it is stays out of the file.
TEST_F(RunSequenceTest, PresetArgumentShowsItsTierTableAndKeepsItApart) {
  WriteBytes(Exchange(), kExchange);
  const auto pick = Change([](ControlState& s) {
    s.ComboBox3 = 0;
    s.CheckBox5 = true;
  });
  // Filled by the look step, which stands before any change and so sees the controls as the form
  // showed them.
  ControlState shown;
  const auto look = [&](FakeDialog& d, DialogEvents&) { shown = d.controls; };
  // What the built-in preset is expected to show: the defaults with these five controls changed.
  // The ones not named here must still have their default value.
  ControlState exterior;
  exterior.ComboBox6 = 4;
  exterior.ComboBox7 = 3;
  exterior.ComboBox8 = 2;
  exterior.CheckBox10 = true;
  exterior.CheckBox12 = true;

  dialog.steps = {look, pick, Ok()};
  // The first argument 0 leaves the indicated-point mode off, and 0 as the direction is an angle;
  // both are given only to reach the third.
  Execute(u"0", u"0", u"外周");
  EXPECT_EQ(TierTable(shown), TierTable(exterior));
  const std::string plainIni = ReadBytes(Ini());
  // A built-in preset used unchanged adds no line. ComboBox6 is saved as 1, the ordinary value,
  // although the dialog showed the preset's 4.
  EXPECT_EQ(plainIni.find("Preset."), std::string::npos) << plainIni;
  EXPECT_NE(plainIni.find("\r\nComboBox6=1\r\n"), std::string::npos) << plainIni;

  dialog = FakeDialog();
  dialog.steps = {pick, Change([](ControlState& s) {
                    s.Edit11 = u"0-2,開口";
                    s.ComboBox9 = 1;
                    s.Edit2 = u"W";  // not the preset's: saved as ever
                  }),
                  Ok()};
  Execute(u"0", u"0", u"外周");
  // The expected preset is the built-in one with the two tier controls changed. Edit2 is left out
  // because it belongs to the ordinary settings.
  ControlState changed = exterior;
  changed.Edit11 = u"0-2,開口";
  changed.ComboBox9 = 1;
  const std::string ini = ReadBytes(Ini());
  EXPECT_NE(ini.find("\r\nPreset.外周.Edit11=0-2,開口\r\nPreset.外周.ComboBox7=3\r\n"),
            std::string::npos)
      << ini;
  // The preset's lines come after the ordinary ones, so the earlier file must be the exact
  // beginning of the new one. A preset value that leaked into the ordinary table would break this.
  EXPECT_EQ(ini.substr(0, plainIni.size()), plainIni) << "the ordinary settings' lines";

  // The plain launcher: the ordinary table; the preset launcher: the changed one.
  dialog = FakeDialog();
  dialog.steps = {look, Cancel()};
  // Started without arguments, the form shows the default tier table, not the preset's. Edit2 is W
  // here too, since it was saved for all launchers.
  Execute();
  EXPECT_EQ(TierTable(shown), TierTable(ControlState{}));
  EXPECT_EQ(U8(shown.Edit2), "W");
  dialog = FakeDialog();
  dialog.steps = {look, Cancel()};
  Execute(u"0", u"0", u"外周");
  EXPECT_EQ(TierTable(shown), TierTable(changed));
  EXPECT_EQ(ReadBytes(Ini()), ini);
}

// A preset nobody saved and none built in: the message names it, nothing is
// drawn or saved.
TEST_F(RunSequenceTest, PresetArgumentThatNamesNoPresetDrawsNothing) {
  // The user sees an error, yet the outcome is NothingDrawn and not Failed: the argument was
  // wrong, no file failed to be read or saved.
  WriteBytes(Exchange(), kExchange);
  dialog.steps = {Ok()};
  EXPECT_EQ(Execute(u"0", u"0", u"北側"), RunOutcome::NothingDrawn);
  EXPECT_EQ(dialog.log.end()[-2], "error " + U8(UnknownPresetMessage(u"北側")));
  // The check above would pass for any text, as both sides come from the same function. This one
  // makes sure that the text really names the preset.
  EXPECT_NE(U8(UnknownPresetMessage(u"北側")).find("「北側」"), std::string::npos);
  EXPECT_EQ(ReadBytes(Exchange()), kExchange);
  EXPECT_FALSE(std::filesystem::exists(Settings()));
  EXPECT_FALSE(std::filesystem::exists(Ini()));
}

// The dialog's preset row: saving under a name (kept with the settings on
// OK), loading it into the tier table, deleting it again.
TEST_F(RunSequenceTest, PresetsAreSavedLoadedAndDeletedThroughTheEvents) {
  WriteBytes(Exchange(), kExchange);
  std::vector<std::u16string> names;
  // Starts as true and becomes false only when both names are turned down, the one with a leading
  // blank and the empty one. If the step never ran, the test would fail.
  bool refused = true;
  dialog.steps = {Change([](ControlState& s) {
                    s.ComboBox3 = 0;
                    // The preset is saved while ComboBox7 is 2, and the control is set to 0 before
                    // OK. The file must then hold both values, each in its own line.
                    s.ComboBox7 = 2;
                    s.Edit12 = u"通り芯";
                  }),
                  [&](FakeDialog& d, DialogEvents& e) {
                    refused = e.SavePreset(d.controls, u" 北側") || e.SavePreset(d.controls, u"");
                    EXPECT_TRUE(e.SavePreset(d.controls, u"北側"));
                    names = e.PresetNames();
                  },
                  Change([](ControlState& s) { s.ComboBox7 = 0; }), Ok()};
  Execute();
  EXPECT_FALSE(refused);
  // Saved presets are listed before the built-in one.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"北側", u"外周"}));
  EXPECT_NE(ReadBytes(Ini()).find("\r\nComboBox7=0\r\n"), std::string::npos);
  EXPECT_NE(ReadBytes(Ini()).find("\r\nPreset.北側.ComboBox7=2\r\n"), std::string::npos);

  std::optional<ControlState> loaded;
  std::optional<ControlState> unknown;
  bool deleted = false;
  bool deletedTwice = true;
  dialog = FakeDialog();
  // LoadPreset hands back a state and the dialog's own controls are left alone; an unknown name
  // gives none. The second deletion must report false because the first took the preset away.
  dialog.steps = {[&](FakeDialog& d, DialogEvents& e) {
                    loaded = e.LoadPreset(d.controls, u"北側");
                    unknown = e.LoadPreset(d.controls, u"南側");
                    deleted = e.DeletePreset(u"北側");
                    deletedTwice = e.DeletePreset(u"北側");
                    names = e.PresetNames();
                  },
                  Cancel()};
  Execute();
  // Asserted, because the next lines read through the optional.
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->ComboBox7, 2);
  EXPECT_EQ(loaded->Edit12, u"通り芯");
  EXPECT_FALSE(unknown);
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(deletedTwice);
  EXPECT_EQ(names, std::vector<std::u16string>{u"外周"});
}

// Reports a preview window's place as the dialog does. The form holds it and writes it only when
// an OK saves the settings.
FakeDialog::Step SavePreviewPlace(WindowPlace place) {
  return [place](FakeDialog&, DialogEvents& e) { e.SavePreviewPlace(place); };
}

// The .dat file has a fixed sequence of lines, so the further options live in kz47.ini and the
// .dat stays what a run without them writes.
TEST_F(RunSequenceTest, FurtherOptionsAreKeptInTheirOwnFile) {
  WriteBytes(Exchange(), kExchange);
  dialog.steps = {Change([](ControlState& s) {
                    s.ComboBox3 = 0;
                    s.CheckBox5 = true;
                    s.CheckBox10 = true;
                    s.Edit9 = u"12";
                    s.CheckBox11 = true;
                    s.Edit10 = u"0.5";
                  }),
                  Ok()};
  EXPECT_EQ(Execute(), RunOutcome::Drawn);
  // The .dat file is what a run without them writes.
  EXPECT_EQ(ReadBytes(Settings()), SettingsBytes(FirstRunDatLines({{"CheckBox5", "1"}})));
  // The whole file in its order, with the options nobody touched at their defaults. There is no
  // PreviewWindow line, because no place was reported.
  const std::string ini = SettingsBytes(
      {"# kz47 ini 1", "CheckBox10=1", "Edit9=12", "CheckBox11=1", "Edit10=0.5", "ComboBox6=1",
       "Edit11=", "ComboBox7=0", "Edit12=", "ComboBox8=0", "Edit13=", "ComboBox9=0",
       "Edit14=", "Edit15=8", "Edit16=350", "CheckBox12=0", "ComboBox10=0", "CheckBox13=0"});
  EXPECT_EQ(ReadBytes(Ini()), ini);

  // The next run shows them; leaving it changes nothing.
  dialog = FakeDialog();
  // The second run has a new form and a new dialog, so what it shows can only come from the two
  // files.
  dialog.steps = {Cancel()};
  Execute();
  EXPECT_TRUE(dialog.controls.CheckBox10);
  EXPECT_EQ(dialog.controls.Edit9, u"12");
  EXPECT_TRUE(dialog.controls.CheckBox11);
  EXPECT_EQ(dialog.controls.Edit10, u"0.5");
  EXPECT_TRUE(dialog.controls.CheckBox5) << "the .dat file's controls are read as well";
  EXPECT_EQ(ReadBytes(Ini()), ini);
}

TEST_F(RunSequenceTest, PreviewPlaceMovesFromItsOldFileIntoTheIniFile) {
  // The old format is one number per line: left, top, width, height. The ini file keeps the same
  // four in one line.
  const std::string oldFile = SettingsBytes({"800", "40", "640", "480"});
  const std::string iniWithPlace =
      SettingsBytes({"# kz47 ini 1", "CheckBox10=1", "Edit9=10", "CheckBox11=0",
                     "Edit10=", "ComboBox6=1", "Edit11=", "ComboBox7=0", "Edit12=", "ComboBox8=0",
                     "Edit13=", "ComboBox9=0", "Edit14=", "Edit15=8", "Edit16=350", "CheckBox12=0",
                     "ComboBox10=0", "CheckBox13=0", "PreviewWindow=5,6,700,500"});
  // The pointers lead into literals or into the two strings above, which outlive the table. Null
  // means that the file is not there.
  struct Case {
    const char* name;
    const char* oldPlace;  // kz47.preview, or null
    const char* ini;       // kz47.ini, or null
    std::optional<WindowPlace> shown;
  };
  const Case cases[] = {
      {"no file", nullptr, nullptr, std::nullopt},
      {"old file only", oldFile.c_str(), nullptr, WindowPlace{800, 40, 640, 480}},
      {"ini file without a place", oldFile.c_str(), "\xEF\xBB\xBF# kz47 ini 1\r\nCheckBox10=1\r\n",
       WindowPlace{800, 40, 640, 480}},
      {"the ini file's place wins", oldFile.c_str(), iniWithPlace.c_str(),
       WindowPlace{5, 6, 700, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir.path() / "kz47.preview");
    std::filesystem::remove(Ini());
    if (c.oldPlace) WriteBytes(dir.path() / "kz47.preview", c.oldPlace);
    if (c.ini) WriteBytes(Ini(), c.ini);
    std::optional<WindowPlace> shown;
    dialog = FakeDialog();
    // The place is asked for in a step because the form answers only during its run, after it has
    // read the files.
    dialog.steps = {[&](FakeDialog&, DialogEvents& e) { shown = e.PreviewPlace(); }, Cancel()};
    Execute();
    EXPECT_EQ(shown, c.shown);
    // Taking the place from the old file is no reason to write: Cancel leaves the ini file as it
    // is, so the next run finds the same two files again.
    if (c.ini) {
      EXPECT_EQ(ReadBytes(Ini()), c.ini);
    }
  }

  // A preview closed before Cancel changes no file: its place is saved with
  // the settings, on OK.
  dialog = FakeDialog();
  dialog.steps = {Change([](ControlState& s) {
                    s.CheckBox10 = false;
                    s.Edit9 = u"3";
                  }),
                  SavePreviewPlace({5, 6, 700, 500}), Cancel()};
  const std::string before =
      SettingsBytes({"# kz47 ini 1", "CheckBox10=1", "PreviewWindow=1,1,400,400"});
  WriteBytes(Ini(), before);
  Execute();
  EXPECT_EQ(ReadBytes(Ini()), before);
  // The old file is still there from the last case of the loop, and Cancel must not remove it.
  EXPECT_EQ(ReadBytes(dir.path() / "kz47.preview"), oldFile);
  EXPECT_FALSE(std::filesystem::exists(Settings()));

  // A confirmed OK saves the options with the place.
  dialog = FakeDialog();
  // CheckBox10 is not set here. It is saved as 1 because the ini file says so, and the change made
  // before the Cancel is gone. Options the file did not have are written with their defaults. A
  // negative left is kept, as on a monitor to the left of the main one.
  dialog.steps = {Change([](ControlState& s) {
                    s.ComboBox3 = 0;
                    s.Edit10 = u"2";
                  }),
                  SavePreviewPlace({-900, 0, 320, 200}), Ok()};
  Execute();
  EXPECT_EQ(
      ReadBytes(Ini()),
      SettingsBytes({"# kz47 ini 1", "CheckBox10=1", "Edit9=10", "CheckBox11=0", "Edit10=2",
                     "ComboBox6=1", "Edit11=", "ComboBox7=0", "Edit12=", "ComboBox8=0",
                     "Edit13=", "ComboBox9=0", "Edit14=", "Edit15=8", "Edit16=350", "CheckBox12=0",
                     "ComboBox10=0", "CheckBox13=0", "PreviewWindow=-900,0,320,200"}));
}

// A file the program does not read as its own is never lost: Cancel leaves
// it, OK first copies it aside (the message names the copy); one that
// cannot be read at all is not replaced.
TEST_F(RunSequenceTest, IniFileNotReadIsNeverLost) {
  // Cancel and OK run one after the other on the same files: first nothing may change, then the
  // copy must be made before the file is replaced.
  WriteBytes(Exchange(), kExchange);
  // What OK writes when nothing was taken from the old file: the defaults, without the unknown
  // line and without CheckBox10=1.
  const std::string defaults = SettingsBytes(
      {"# kz47 ini 1", "CheckBox10=0", "Edit9=10", "CheckBox11=0", "Edit10=", "ComboBox6=1",
       "Edit11=", "ComboBox7=0", "Edit12=", "ComboBox8=0", "Edit13=", "ComboBox9=0",
       "Edit14=", "Edit15=8", "Edit16=350", "CheckBox12=0", "ComboBox10=0", "CheckBox13=0"});
  const struct {
    const char* name;
    std::string ini;
    bool takenFirst;  // kz47.ini.bak exists already
  } cases[] = {
      {"minor version", SettingsBytes({"# kz47 ini 2.1", "CheckBox10=1", "Later=x"}), false},
      {"another program's", "[kz47]\r\nCheckBox10=1\r\n", false},
      {"no line break, no mark", "CheckBox10=1", false},
      {"first backup name taken", SettingsBytes({"# kz47 ini x", "Later=y"}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Backups of the case before would use up names and push the copy to the next number.
    for (const char* name : {"kz47.ini", "kz47.ini.bak", "kz47.ini.bak2"}) {
      std::filesystem::remove(dir.path() / name);
    }
    WriteBytes(Ini(), c.ini);
    if (c.takenFirst) WriteBytes(dir.path() / "kz47.ini.bak", "older");
    dialog = FakeDialog();
    dialog.steps = {Change([](ControlState& s) { s.CheckBox11 = true; }),
                    SavePreviewPlace({5, 6, 700, 500}), Cancel()};
    Execute();
    // Some of these files say CheckBox10=1. It stays off, so no value was taken from a file whose
    // first line was not accepted.
    EXPECT_FALSE(dialog.controls.CheckBox10) << "nothing is taken from it";
    EXPECT_EQ(ReadBytes(Ini()), c.ini);
    // After Cancel a backup exists only where the case put one itself.
    EXPECT_EQ(std::filesystem::exists(dir.path() / "kz47.ini.bak"), c.takenFirst);

    dialog = FakeDialog();
    dialog.steps = {Change([](ControlState& s) { s.ComboBox3 = 0; }), Ok()};
    // A copy kept aside is told as an error but does not make the run fail, since everything was
    // saved. The outcome is NothingDrawn only because no kind of point is ticked.
    EXPECT_EQ(Execute(), RunOutcome::NothingDrawn);
    // With the first name taken the copy gets the next one, and the older backup keeps its
    // content.
    const std::u16string backup = dir.File(c.takenFirst ? u"kz47.ini.bak2" : u"kz47.ini.bak");
    EXPECT_EQ(ReadBytes(std::filesystem::path(U8(backup))), c.ini);
    EXPECT_EQ(ReadBytes(Ini()), defaults);
    if (c.takenFirst) {
      EXPECT_EQ(ReadBytes(dir.path() / "kz47.ini.bak"), "older");
    }
    EXPECT_EQ(dialog.log.end()[-2],
              "error " + U8(IniKeptAsideMessage(dir.File(u"kz47.ini"), backup)));
    EXPECT_TRUE(iniSaveError.empty());
  }

  // What cannot be read is left as it is, and the settings are not saved there.
  for (const char* name : {"kz47.ini", "kz47.ini.bak", "kz47.ini.bak2"}) {
    std::filesystem::remove(dir.path() / name);
  }
  std::filesystem::create_directory(Ini());
  // Something inside the folder shows whether it was moved or emptied on the way.
  WriteBytes(Ini() / "inside", "x");
  dialog = FakeDialog();
  dialog.steps = {Change([](ControlState& s) { s.ComboBox3 = 0; }), Ok()};
  // One settings file that cannot be saved is enough for Failed when nothing was drawn. The .dat
  // file is saved all the same: the two do not depend on each other.
  EXPECT_EQ(Execute(), RunOutcome::Failed);
  // The error begins with the file and a colon; the reason after it is the system's.
  EXPECT_EQ(iniSaveError.rfind(dir.File(u"kz47.ini") + u": ", 0), 0u) << U8(iniSaveError);
  EXPECT_EQ(ReadBytes(Ini() / "inside"), "x");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "kz47.ini.bak"));
  EXPECT_TRUE(datSaveError.empty());
  EXPECT_TRUE(std::filesystem::exists(Settings()));
}

TEST_F(RunSequenceTest, IniFileThatCannotBeSavedStaysAsItWas) {
  WriteBytes(Exchange(), kExchange);
  // A line of a later version, long enough that only this file outgrows the limit.
  const std::string ini =
      SettingsBytes({"# kz47 ini 1", "CheckBox10=1", "Later=" + std::string(2000, 'x')});
  WriteBytes(Ini(), ini);
  dialog.steps = {Change([](ControlState& s) {
                    s.ComboBox3 = 0;
                    s.CheckBox5 = true;
                  }),
                  Ok()};
  // The unknown line is carried over when the file is rewritten, so the new one has over 2000
  // bytes and meets the limit of 1000. Were the line dropped, the save would succeed and the
  // outcome would be Drawn.
  const std::size_t oldLimit = MyFunc::SetSaveByteLimit(1000);
  const RunOutcome outcome = Execute();
  MyFunc::SetSaveByteLimit(oldLimit);
  EXPECT_EQ(outcome, RunOutcome::DrawnSettingsNotSaved);
  // The failed save must leave the old bytes, not a file cut off at the limit.
  EXPECT_EQ(ReadBytes(Ini()), ini);
  EXPECT_EQ(iniSaveError.rfind(dir.File(u"kz47.ini") + u": ", 0), 0u) << U8(iniSaveError);
  EXPECT_TRUE(datSaveError.empty());
  EXPECT_NE(ReadBytes(Exchange()), kExchange);
  EXPECT_TRUE(std::filesystem::exists(Settings()));
}

// Shaping reaches OK and ends with the run. Dropping (0, 0) and adding the
// far end (0, 10) must draw what a selection offering (0, 10) in its place draws.
TEST_F(RunSequenceTest, ShapingReachesOkAndEndsWithTheRun) {
  const auto pick = Change([](ControlState& s) {
    s.ComboBox3 = 0;
    s.CheckBox5 = true;
  });
  // Makes a step that edits the shape near a point and checks whether the form took the edit. The
  // values are captured by copy because the step runs later.
  const auto shape = [](ShapeEdit edit, PreviewPoint at, bool done) {
    return [=](FakeDialog& d, DialogEvents& e) { EXPECT_EQ(e.Shape(d.controls, edit, at), done); };
  };
  // Reads the counts from a preview, so it checks the state between two edits before OK uses it.
  const auto counts = [](const char* line) {
    return [=](FakeDialog& d, DialogEvents& e) {
      EXPECT_EQ(U8(CountsLine(e.Preview(d.controls, PreviewShow::Chain).counts)), line);
    };
  };
  const auto undoLast = [](FakeDialog&, DialogEvents& e) { e.UndoLastShaping(); };
  // The first line now runs from (0, 10) to (0, 20), so its near end is the very point that the
  // shaping adds to kExchange.
  const std::string farEndInstead = std::string(kBom) +
                                    "cn0 2 2 0 1\r\n"
                                    "hp1 0 -10\r\n"
                                    "0 10 0 20\r\n"
                                    "5 0 5 10\r\n";
  // A click need not hit exactly: (0, 0.5) drops (0, 0) and (0.2, 9.5) adds (0, 10), while (3, 3)
  // is near no point and is refused. Undoing everything is itself one change that a single step
  // back takes back, and a step back with nothing left does nothing.
  const struct {
    const char* name;
    std::vector<FakeDialog::Step> steps;
    std::string drawsAs;  // the selection whose plain run draws the same
  } cases[] = {
      {"drop and add",
       {pick, shape(ShapeEdit::Drop, {0, 0.5}, true), shape(ShapeEdit::Drop, {3, 3}, false),
        shape(ShapeEdit::Add, {0.2, 9.5}, true),
        counts("取得点 2（重複 0）　計測点 2　寸法 1（狭い 1）　段 0　重なり 0　除外 1　追加 1"),
        Ok()},
       farEndInstead},
      {"undone",
       {pick, shape(ShapeEdit::Drop, {0, 0}, true),
        [](FakeDialog&, DialogEvents& e) { e.UndoShaping(); }, Ok()},
       kExchange},
      {"a step back brings back the add that a drop took back",
       {pick, shape(ShapeEdit::Drop, {0, 0.5}, true), shape(ShapeEdit::Add, {0.2, 9.5}, true),
        shape(ShapeEdit::Drop, {0, 10}, true), undoLast, Ok()},
       farEndInstead},
      {"a step back after undoing everything",
       {pick, shape(ShapeEdit::Drop, {0, 0.5}, true), shape(ShapeEdit::Add, {0.2, 9.5}, true),
        [](FakeDialog&, DialogEvents& e) { e.UndoShaping(); }, undoLast, Ok()},
       farEndInstead},
      {"no picked points with tiers of their own kinds",
       {pick, Change([](ControlState& s) { s.ComboBox6 = 2; }),
        shape(ShapeEdit::Drop, {0, 0}, false), Change([](ControlState& s) { s.ComboBox6 = 1; }),
        Ok()},
       kExchange},
      {"steps back beyond the first change",
       {pick, shape(ShapeEdit::Drop, {0, 0.5}, true), shape(ShapeEdit::Add, {0.2, 9.5}, true),
        undoLast, undoLast, undoLast, Ok()},
       kExchange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Exchange(), c.drawsAs);
    std::filesystem::remove(Settings());
    dialog = FakeDialog();
    dialog.steps = {pick, Ok()};
    // Asserted in both runs, so that two runs that drew nothing cannot pass by agreeing.
    ASSERT_EQ(Execute(), RunOutcome::Drawn);
    // The program's own output for the plain selection is the expected value, so the test does not
    // depend on how a dimension is written.
    const std::string drawn = ReadBytes(Exchange());
    const std::string settings = ReadBytes(Settings());

    WriteBytes(Exchange(), kExchange);
    // Both runs of a pair have to start from first-run settings, or the saved files would be equal
    // for the wrong reason.
    std::filesystem::remove(Settings());
    dialog = FakeDialog();
    dialog.steps = c.steps;
    ASSERT_EQ(Execute(), RunOutcome::Drawn);
    EXPECT_EQ(ReadBytes(Exchange()), drawn);
    EXPECT_EQ(ReadBytes(Settings()), settings);  // nothing of the shaping is kept
  }
}

// The dialog's line of what the settings measure, as the front ends show it:
// the count, and when it is too few, why.
TEST_F(RunSequenceTest, PointsLineSaysWhatTheSettingsMeasureAndWhyTooFew) {
  // Both ends have x 0, so across the line they are one place: with both kinds ticked the count is
  // 1, not 2.
  const std::string oneLine = std::string(kBom) + "hp1 0 -10\r\n0 0 0 10\r\n";
  // hp1 gives the height, so two points are left to measure, just enough for one dimension.
  const std::string indicated = std::string(kBom) + "hp1 0 -10\r\nhp2 0 0\r\nhp3 5 0\r\n";
  // The boxes are copied: an initializer list's items end with the expression that made it.
  const auto tick = [](std::initializer_list<bool ControlState::*> list) {
    // A pointer to member names a check box without a state to hand, so one helper can tick any
    // set of boxes on the state it is given later.
    return [boxes = std::vector<bool ControlState::*>(list)](ControlState& s) {
      for (bool ControlState::*box : boxes) s.*box = true;
    };
  };
  // Ends with a line feed because the reason goes on a second line. With two points or more there
  // is neither.
  const std::string tooFew = "（２点以上必要）\n";
  const struct {
    const char* name;
    std::optional<std::string> exchange;  // none: no exchange file
    const char16_t* firstArg;
    const char16_t* directionArg;
    std::function<void(ControlState&)> change;
    std::optional<PreviewPoint> drop;
    std::string line;
  } cases[] = {
      {"first run",
       kExchange,
       u"",
       u"",
       [](ControlState&) {},
       {},
       "計測点 0" + tooFew + "取得する点が選ばれていません"},
      {"a kind ticked", kExchange, u"", u"", tick({&ControlState::CheckBox5}), {}, "計測点 2"},
      {"no exchange file",
       std::nullopt,
       u"",
       u"",
       tick({&ControlState::CheckBox5}),
       {},
       "計測点 0" + tooFew + "JWC_TEMP.TXT がありません"},
      {"no points of the ticked kinds",
       kExchange,
       u"",
       u"",
       tick({&ControlState::CheckBox8}),
       {},
       "計測点 0" + tooFew + "選んだ種類の点がありません"},
      {"both ends of one line",
       oneLine,
       u"",
       u"",
       tick({&ControlState::CheckBox5, &ControlState::CheckBox6}),
       {},
       "計測点 1" + tooFew + "点が１か所にしかありません"},
      {"one point dropped by the user", kExchange, u"", u"", tick({&ControlState::CheckBox5}),
       PreviewPoint{0, 0}, "計測点 1" + tooFew + "除外・最小寸法で点が足りません"},
      {"indicated points, no kind ticked",
       indicated,
       u"1",
       u"",
       [](ControlState&) {},
       {},
       "計測点 2"},
      {"no indicated points",
       kExchange,
       u"1",
       u"",
       tick({&ControlState::CheckBox5}),
       {},
       "計測点 0" + tooFew + "指示された点がありません"},
      {"tiers of their own kinds on every side",
       kExchange,
       u"",
       u"",
       [](ControlState& s) {
         // Tiers that choose their own kinds have no common count, so the line names the tiers and
         // sends the user to the preview for the numbers.
         s.ComboBox6 = 4;
         s.ComboBox7 = 3;
         s.CheckBox12 = true;
       },
       {},
       "段 開口・壁芯（4方向）\n段ごとの点の数はプレビューに出ます"},
      {"no tier at all",
       kExchange,
       u"",
       u"",
       [](ControlState& s) { s.ComboBox6 = 0; },
       {},
       "段 なし\n段ごとの点の数はプレビューに出ます"},
      {"a direction that is none",
       kExchange,
       u"",
       u"up",
       tick({&ControlState::CheckBox5}),
       {},
       "計測点 0" + tooFew + "方向の指定が不正です"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Exchange());
    // When the optional is empty nothing is written, and the file of the case before has just been
    // removed: this is the case without an exchange file.
    if (c.exchange) WriteBytes(Exchange(), *c.exchange);
    dialog = FakeDialog();
    std::u16string line;
    // The controls are changed before the drop, because a point can be dropped only from those the
    // settings pick. Cancel at the end saves nothing, so each case starts from first-run settings.
    dialog.steps = {Change(c.change),
                    [&](FakeDialog& d, DialogEvents& e) {
                      if (c.drop) {
                        EXPECT_TRUE(e.Shape(d.controls, ShapeEdit::Drop, *c.drop));
                      }
                      line = e.PointsLine(d.controls);
                    },
                    Cancel()};
    TForm1 form(dialog, c.firstArg, dir.File(u"kz47"), c.directionArg);
    form.Execute();
    EXPECT_EQ(U8(line), c.line);
  }

  // It follows every change of one run, the user's shaping too, and the
  // count is the one OK draws.
  WriteBytes(Exchange(), kExchange);
  dialog = FakeDialog();
  std::vector<std::string> lines;
  // Takes the line for the controls as they are at that moment, so it can stand between the steps
  // and show the effect of each.
  const auto record = [&](FakeDialog& d, DialogEvents& e) {
    lines.push_back(U8(e.PointsLine(d.controls)));
  };
  dialog.steps = {record,
                  Change(tick({&ControlState::CheckBox5})),
                  record,
                  [](FakeDialog& d, DialogEvents& e) {
                    EXPECT_TRUE(e.Shape(d.controls, ShapeEdit::Drop, {5, 0}));
                  },
                  record,
                  [](FakeDialog&, DialogEvents& e) { e.UndoLastShaping(); },
                  record,
                  [](FakeDialog& d, DialogEvents& e) {
                    EXPECT_TRUE(e.Shape(d.controls, ShapeEdit::Drop, {0, 0}));
                  },
                  record,
                  [](FakeDialog&, DialogEvents& e) { e.UndoShaping(); },
                  record,
                  Change([](ControlState& s) { s.CheckBox5 = false; }),
                  record,
                  Cancel()};
  Execute();
  // The count runs 0, 2 when ticked, 1 after a drop, 2 after a step back, 1 after another drop, 2
  // when all shaping is undone, and 0 when unticked. The reason follows the cause: no kind chosen
  // is told differently from points taken away.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "計測点 0" + tooFew + "取得する点が選ばれていません", "計測点 2",
                       "計測点 1" + tooFew + "除外・最小寸法で点が足りません", "計測点 2",
                       "計測点 1" + tooFew + "除外・最小寸法で点が足りません", "計測点 2",
                       "計測点 0" + tooFew + "取得する点が選ばれていません"}));
}

}  // namespace
