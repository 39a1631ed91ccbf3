/*
 * Drives the terminal dialog by handing it keys as values and reading back what they caused: the
 * controls, the focus, the bell, a message, the returned UiAction or the rendered lines. Char,
 * Press and Type make the keys, while Visible and RowWith read a rendered screen without or with
 * its attributes. DecodeKey, EditText and StepChoice are also tested alone, as are the text
 * functions that pad, quote and clip. In the dialog tests order matters: controls and mode are set
 * first, then the focus, then keys are sent, and a shown message takes the next typed key for
 * itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "TerminalText.h"
#include "TerminalUi.h"
#include "TestSupport.h"

using testsupport::U16;
using testsupport::U8;

namespace {

TEST(TerminalUiTest, DecodesKeys) {
  struct Case {
    const char* name;
    std::string bytes;
    // True when no further bytes are to be expected, as after a pause. It settles what a lone ESC
    // means: with false it may still begin a sequence and nothing is used, with true it is the
    // Escape key.
    bool complete;
    // The number of bytes the key took from the front; 0 means that more bytes are needed.
    size_t used;
    KeyCode code;
    char32_t ch;
  };
  // The decoder takes one key and leaves the rest: "\x1b[3~x" uses 4 bytes and leaves the x, and
  // ESC ESC [ A gives Escape from the first byte, so that the other three can be read as Up. A
  // modifier is skipped, which makes the 6 bytes of "\x1b[1;5C" a plain Right. Cut sequences and
  // cut characters wait, but a stray continuation byte is used up as U+FFFD, since waiting could
  // not complete it.
  const Case cases[] = {
      {"letter", "y", false, 1, KeyCode::Char, U'y'},
      {"enter", "\r", false, 1, KeyCode::Enter, 0},
      {"tab", "\t", false, 1, KeyCode::Tab, 0},
      {"back tab", "\x1b[Z", false, 3, KeyCode::BackTab, 0},
      {"backspace", "\x7f", false, 1, KeyCode::Backspace, 0},
      {"up", "\x1b[A", false, 3, KeyCode::Up, 0},
      {"left in application mode", "\x1bOD", false, 3, KeyCode::Left, 0},
      {"home", "\x1b[1~", false, 4, KeyCode::Home, 0},
      {"end", "\x1b[F", false, 3, KeyCode::End, 0},
      {"delete", "\x1b[3~x", false, 4, KeyCode::Delete, 0},
      {"ctrl right is right", "\x1b[1;5C", false, 6, KeyCode::Right, 0},
      {"alt y", "\x1by", false, 2, KeyCode::AltChar, U'y'},
      {"lone esc may be a prefix", "\x1b", false, 0, KeyCode::Unknown, 0},
      {"lone esc after a pause", "\x1b", true, 1, KeyCode::Escape, 0},
      {"esc esc", "\x1b\x1b[A", false, 1, KeyCode::Escape, 0},
      {"cut sequence waits", "\x1b[1", false, 0, KeyCode::Unknown, 0},
      {"kanji", "\xe5\xaf\xb8!", false, 3, KeyCode::Char, U'寸'},
      {"cut kanji waits", "\xe5\xaf", false, 0, KeyCode::Unknown, 0},
      {"beyond the BMP", "\xf0\x9f\x98\x80", false, 4, KeyCode::Char, U'\U0001F600'},
      {"stray continuation byte", "\x80y", false, 1, KeyCode::Char, U'\uFFFD'},
      {"ctrl c", "\x03", false, 1, KeyCode::CtrlC, 0},
      {"paste starts", "\x1b[200~ab", false, 6, KeyCode::PasteStart, 0},
      {"paste ends", "\x1b[201~", false, 6, KeyCode::PasteEnd, 0},
      {"cut paste bracket waits", "\x1b[20", false, 0, KeyCode::Unknown, 0},
      {"nothing", "", true, 0, KeyCode::Unknown, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Key key;
    EXPECT_EQ(DecodeKey(c.bytes, c.complete, key), c.used);
    // Without a complete key there is nothing to compare; the code in those rows just fills the
    // field.
    if (c.used == 0) continue;
    EXPECT_EQ(key.code, c.code);
    EXPECT_EQ(key.ch, c.ch);
  }
}

// Builds the key for a typed character. Keys with a name of their own come from Press instead and
// carry 0 as their character.
Key Char(char32_t c) { return Key{KeyCode::Char, c}; }
Key Press(KeyCode code) { return Key{code, 0}; }

// Sends one key per UTF-16 unit, so the text must hold no surrogate pairs. A character outside the
// BMP is sent as a single Char by the tests that need one.
void Type(TerminalUi& ui, std::u16string_view text) {
  for (char16_t c : text) ui.HandleKey(Char(c));
}

TEST(TerminalUiTest, TabFollowsTheDialogOrder) {
  TerminalUi ui;
  // Several controls are passed over while another setting makes them useless, such as Edit9 while
  // CheckBox10 is off. The values set here bring them all into the ring, so that the Tab order can
  // be compared in full.
  ControlState everyControlCounts;
  everyControlCounts.CheckBox10 = true;
  everyControlCounts.ComboBox6 = 2;  // each tier reads lines of its layers
  everyControlCounts.ComboBox7 = 3;
  everyControlCounts.ComboBox8 = 4;
  everyControlCounts.ComboBox9 = 2;
  everyControlCounts.ComboBox10 = 1;
  ui.SetControls(everyControlCounts);
  std::vector<ControlId> seen;
  for (int i = 0; i < kControlCount; ++i) {
    seen.push_back(*ui.Focused());
    ui.HandleKey(Press(KeyCode::Tab));
  }
  EXPECT_EQ(seen, std::vector<ControlId>(TabOrder().begin(), TabOrder().end()));
  EXPECT_FALSE(ui.Focused().has_value());  // the OK button
  // Two stops follow the last control, OK and Cancel. The first Tab goes from OK to Cancel, the
  // second from Cancel round to ComboBox1.
  ui.HandleKey(Press(KeyCode::Tab));
  ui.HandleKey(Press(KeyCode::Tab));
  EXPECT_EQ(ui.Focused(), ControlId::ComboBox1);
  ui.HandleKey(Press(KeyCode::BackTab));
  EXPECT_FALSE(ui.Focused().has_value());  // back to the Cancel button
  // Enter presses the button that has the focus here, whereas Enter on a list or in an edit means
  // OK.
  EXPECT_EQ(ui.HandleKey(Press(KeyCode::Enter)), UiAction::Cancel);
}

// The controls Tab visits from ComboBox1 round to it again.
std::vector<ControlId> TabRound(TerminalUi& ui) {
  ui.Focus(ControlId::ComboBox1);
  std::vector<ControlId> seen;
  // The test comes at the end because the round starts on the very control that ends it. The
  // buttons have no ControlId and are left out of the result. The bound on the size ends the loop
  // if the focus keeps visiting controls without coming back to ComboBox1.
  do {
    if (ui.Focused()) seen.push_back(*ui.Focused());
    ui.HandleKey(Press(KeyCode::Tab));
  } while (ui.Focused() != ControlId::ComboBox1 && seen.size() <= kControlCount);
  return seen;
}

// The screen's text without attributes, one line each.
std::u16string Visible(const std::string& line);

// The screen's row that shows text, with its attributes.
std::string RowWith(TerminalUi& ui, std::u16string_view text) {
  // The text is looked for without attributes, but the raw row is returned, so that callers can
  // search it for an attribute such as "\x1b[2m". That attribute counts wherever it stands in the
  // row. A text that is not found gives an empty string, which then reads as "not dim".
  for (const std::string& line : ui.Render(120, 45).lines) {
    if (Visible(line).find(text) != std::u16string::npos) return line;
  }
  return {};
}

TEST(TerminalUiTest, ControlsThatDoNothingAreDimAndPassedOver) {
  // With the tier table at its defaults its layers, the wall limit and the 0
  // of the running form do nothing either.
  const auto without = [](std::initializer_list<ControlId> left) {
    // Edit15 is missing from this list on purpose: Tab is expected to stop there even with the
    // tier table at its defaults.
    const ControlId tierTable[] = {ControlId::Edit11, ControlId::Edit12, ControlId::Edit13,
                                   ControlId::Edit14, ControlId::Edit16, ControlId::CheckBox13};
    std::vector<ControlId> ids;
    // Going through TabOrder and leaving controls out keeps the expected list in Tab order,
    // whatever the order of the arguments.
    for (const ControlId id : TabOrder()) {
      if (std::find(left.begin(), left.end(), id) == left.end() &&
          std::find(std::begin(tierTable), std::end(tierTable), id) == std::end(tierTable)) {
        ids.push_back(id);
      }
    }
    return ids;
  };
  const struct {
    const char* name;
    // "1" stands for indicated points, where CheckBox5 to CheckBox9 do nothing; the empty argument
    // and "0" both give range selection.
    const char* firstArg;
    bool overall;  // CheckBox10
    std::vector<ControlId> visited;
  } cases[] = {
      {"range selection, overall dimension off", "", false, without({ControlId::Edit9})},
      {"range selection, overall dimension on", "0", true, without({})},
      {"indicated points", "1", true,
       without({ControlId::CheckBox5, ControlId::CheckBox6, ControlId::CheckBox7,
                ControlId::CheckBox8, ControlId::CheckBox9})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalUi ui;
    ui.SetMode(DialogModeFor(U16(c.firstArg), u""));
    ControlState s;
    s.CheckBox10 = c.overall;
    s.CheckBox7 = true;  // kept as it is where it does nothing
    ui.SetControls(s);
    EXPECT_EQ(TabRound(ui), c.visited);
    // Two samples with different causes: CheckBox7 depends on the mode, Edit9 on whether
    // CheckBox10 is ticked.
    for (const ControlId id : {ControlId::CheckBox7, ControlId::Edit9}) {
      const bool passedOver = std::find(c.visited.begin(), c.visited.end(), id) == c.visited.end();
      SCOPED_TRACE(U8(Info(id).name));
      EXPECT_EQ(RowWith(ui, Info(id).caption).find("\x1b[2m") != std::string::npos, passedOver);
      // A check that fails may name it: the focus goes to the box that would
      // bring it in, else it stays there and takes no key.
      ui.Focus(id);
      EXPECT_EQ(ui.Focused(), passedOver && id == ControlId::Edit9 ? ControlId::CheckBox10 : id);
      const ControlState before = ui.Controls();
      // The key is one that would change the control if it were active: a space toggles a check
      // box and a 5 goes into an edit. When Edit9 is passed over, the focus is on CheckBox10,
      // where the 5 must change nothing.
      ui.HandleKey(Char(Info(id).kind == ControlKind::Check ? U' ' : U'5'));
      EXPECT_EQ(ui.Controls() == before, passedOver);
      // Reading the bell also clears it, so the ring from one control does not show up in the
      // check of the next.
      EXPECT_EQ(ui.TakeBell(), passedOver);
      // Puts the controls back, because an active control has just been changed by the key.
      ui.SetControls(s);
    }
    const bool frameDim = RowWith(ui, kGroupBox1Caption).find("\x1b[2m") != std::string::npos;
    EXPECT_EQ(frameDim, std::string(c.firstArg) == "1");
  }
  // Ticking the overall dimension brings its gap into the Tab ring.
  TerminalUi ui;
  ui.Focus(ControlId::CheckBox10);
  ui.HandleKey(Press(KeyCode::Tab));
  EXPECT_EQ(ui.Focused(), ControlId::CheckBox11);
  // Goes back to CheckBox10 to tick it. The same Tab that led to CheckBox11 before must now stop
  // at Edit9.
  ui.HandleKey(Press(KeyCode::BackTab));
  ui.HandleKey(Char(U' '));
  ui.HandleKey(Press(KeyCode::Tab));
  EXPECT_EQ(ui.Focused(), ControlId::Edit9);
}

TEST(TerminalUiTest, LabelsNameTheChainsDirection) {
  // An empty argument means horizontal, "v" vertical and a number an angle, which the title shows.
  // An argument that can't be read still gives a dialog: its title says so, and the other labels
  // take the same neutral wording as a turned chain.
  const struct {
    const char* name;
    const char* directionArg;
    const char* title;
    const char* notice;
    const char* gap;  // Edit4
  } cases[] = {
      {"horizontal", "", "kz47－一括水平寸法線の作図", "◇一括水平寸法線の設定は",
       "寸法値と水平線との距離"},
      {"vertical", "v", "kz47－一括垂直寸法線の作図", "◇一括垂直寸法線の設定は",
       "寸法値と垂直線との距離"},
      {"turned", "30", "kz47－一括寸法線の作図（30°）", "◇一括寸法線の設定は",
       "寸法値と寸法線との距離"},
      {"wrong direction", "x", "kz47－一括寸法線の作図（方向の指定が不正）", "◇一括寸法線の設定は",
       "寸法値と寸法線との距離"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalUi ui;
    ui.SetCaption(AppCaptionFor(U16(c.directionArg)));
    ui.SetMode(DialogModeFor(u"", U16(c.directionArg)));
    // The layout depends on the width, so each direction is rendered both ways. The 60 rows leave
    // room for the notice below the controls.
    for (const bool narrow : {false, true}) {
      // The notice beside the controls, and below them on a narrow screen.
      std::u16string all;
      for (const std::string& line : ui.Render(narrow ? 60 : 120, 60).lines) {
        all += Visible(line) + u"\n";
      }
      // Position 1 of the joined text is the second character of the first row, so this fixes the
      // title's place as well as its wording.
      EXPECT_EQ(all.find(U16(c.title)), 1u);
      EXPECT_NE(all.find(U16(c.notice)), std::u16string::npos) << U8(all);
      EXPECT_NE(all.find(U16(c.gap)), std::u16string::npos);
    }
  }
}

TEST(TerminalUiTest, PointsLineStandsWhereAMessageWould) {
  TerminalUi ui;
  ui.SetPointsLine(U16("計測点 0（２点以上必要）\n取得する点が選ばれていません"));
  // Renders afresh on each call and reads the third row from the bottom, which the points line and
  // a message share.
  const auto footer = [&] {
    const TerminalUi::Screen screen = ui.Render(80, 24);
    return U8(Visible(screen.lines[screen.lines.size() - 3]));
  };
  // The line break in the points line has become a full-width space, since the footer has a single
  // row for it.
  EXPECT_EQ(footer(), "  計測点 0（２点以上必要）　取得する点が選ばれていません");
  ui.ShowMessage(u"寸法値の文字種類を指定して下さい", MessageKind::Plain);
  EXPECT_NE(footer().find("寸法値の文字種類を指定して下さい"), std::string::npos);
  // Closes the message. The points line set after that shows in the row again.
  ui.HandleKey(Char(U' '));
  ui.SetPointsLine(u"計測点 12");
  EXPECT_EQ(footer(), "  計測点 12");
}

TEST(TerminalUiTest, ButtonsAndTheirKeys) {
  struct Case {
    const char* name;
    ControlId focus;
    Key key;
    UiAction action;
  };
  // A plain y or n is a button key wherever it can't be text. In an edit it is typed, and Alt
  // makes it a button key there too; the N row shows that upper case works as well.
  const Case cases[] = {
      {"enter on a list", ControlId::ComboBox1, Press(KeyCode::Enter), UiAction::Ok},
      {"enter in an edit", ControlId::Edit2, Press(KeyCode::Enter), UiAction::Ok},
      {"esc", ControlId::Edit2, Press(KeyCode::Escape), UiAction::Cancel},
      {"y on a check box", ControlId::CheckBox3, Char(U'y'), UiAction::Ok},
      {"n on a radio group", ControlId::RadioGroup1, Char(U'n'), UiAction::Cancel},
      {"y in an edit is text", ControlId::Edit2, Char(U'y'), UiAction::None},
      {"alt y in an edit", ControlId::Edit2, Key{KeyCode::AltChar, U'y'}, UiAction::Ok},
      {"alt n in an edit", ControlId::Edit3, Key{KeyCode::AltChar, U'N'}, UiAction::Cancel},
      {"ctrl c closes", ControlId::ComboBox3, Press(KeyCode::CtrlC), UiAction::Close},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new dialog for each row, so that no row starts with a message, text or focus left by
    // another.
    TerminalUi ui;
    ui.Focus(c.focus);
    EXPECT_EQ(ui.HandleKey(c.key), c.action);
  }
}

TEST(TerminalUiTest, EditsKeepTheirInputLimit) {
  TerminalUi ui;
  ui.Focus(ControlId::Edit2);
  // Edit2 holds 32 units. After 31 of them the emoji would make 33 and is refused whole, 寸 fills
  // the last place, and the y after it rings.
  Type(ui, std::u16string(31, u'a'));
  EXPECT_FALSE(ui.TakeBell());
  // A character outside the BMP needs two code units: only one is left.
  ui.HandleKey(Char(U'\U0001F600'));
  EXPECT_TRUE(ui.TakeBell());
  Type(ui, U16("寸y"));
  EXPECT_TRUE(ui.TakeBell());
  EXPECT_EQ(ui.Controls().Edit2, std::u16string(31, u'a') + U16("寸"));

  // Editing in the middle, by code point.
  ui.Focus(ControlId::Edit7);
  // Backspace leaves the edit empty. "12" typed, then Home and Delete, gives "2", and "0." in
  // front makes "0.2". Of "345678" five digits fit into the 8 units, which gives "0.234567", and
  // the 8 rings.
  ui.HandleKey(Press(KeyCode::Backspace));
  Type(ui, u"12");
  ui.HandleKey(Press(KeyCode::Home));
  ui.HandleKey(Press(KeyCode::Delete));
  Type(ui, u"0.");
  ui.HandleKey(Press(KeyCode::End));
  Type(ui, u"345678");
  EXPECT_EQ(ui.Controls().Edit7, u"0.234567");
  EXPECT_TRUE(ui.TakeBell());

  ui.Focus(ControlId::Edit3);
  ui.HandleKey(Char(U'\U0001F600'));
  // Left has to pass both units of the pair, or the x would land between them. Backspace at the
  // end then removes both, and x alone remains.
  ui.HandleKey(Press(KeyCode::Left));
  ui.HandleKey(Char(U'x'));
  ui.HandleKey(Press(KeyCode::End));
  ui.HandleKey(Press(KeyCode::Backspace));
  EXPECT_EQ(ui.Controls().Edit3, u"x");
}

// A surrogate pair is one character to every edit key; a lone surrogate is
// one unit like any other.
TEST(TerminalUiTest, EditKeysTakeASurrogatePairWhole) {
  const std::u16string pair = u"\U0001F600";
  struct Case {
    const char* name;
    std::u16string text;
    // Counted in UTF-16 units, not characters: after "a" and a pair the caret stands at 3, and one
    // step to the left brings it to 1.
    size_t caret;
    Key key;
    bool taken;
    std::u16string after;
    size_t caretAfter;
  };
  // The limit is 4 units. "abc" and a pair would need 5 and is refused, while "ab" and a pair
  // fills exactly 4. In the row with the lone high surrogate the literal is split because b is a
  // hex digit and would otherwise become part of the escape.
  const Case cases[] = {
      {"left over a pair", u"a" + pair, 3, Press(KeyCode::Left), true, u"a" + pair, 1},
      {"right over a pair", pair + u"b", 0, Press(KeyCode::Right), true, pair + u"b", 2},
      {"backspace removes a pair", u"a" + pair, 3, Press(KeyCode::Backspace), true, u"a", 1},
      {"delete removes a pair", pair + u"b", 0, Press(KeyCode::Delete), true, u"b", 0},
      {"left over a lone low surrogate", u"a\xDE00", 2, Press(KeyCode::Left), true, u"a\xDE00", 1},
      {"backspace after a lone high surrogate",
       u"\xD83D"
       u"b",
       2, Press(KeyCode::Backspace), true, u"\xD83D", 1},
      {"a pair needs two units of room", u"abc", 3, Char(U'\U0001F600'), false, u"abc", 3},
      {"a pair typed in the middle", u"ab", 1, Char(U'\U0001F600'), true, u"a" + pair + u"b", 3},
      {"control characters are refused", u"ab", 1, Char(U'\t'), false, u"ab", 1},
      {"caret past the end is brought back", u"ab", 9, Press(KeyCode::Backspace), true, u"a", 1},
      {"backspace at the start", u"ab", 0, Press(KeyCode::Backspace), false, u"ab", 0},
      {"delete at the end", u"ab", 2, Press(KeyCode::Delete), false, u"ab", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string text = c.text;
    size_t caret = c.caret;
    // The result tells whether the key had an effect. When it is false, text and caret must be as
    // before, which the next two checks cover for the refused rows.
    EXPECT_EQ(EditText(text, caret, c.key, 4), c.taken);
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(caret, c.caretAfter);
  }
}

TEST(TerminalUiTest, ChoiceKeysStopAtTheEnds) {
  struct Case {
    const char* name;
    // An index of -1 means that nothing is selected. Either arrow then goes to the first item,
    // since there is no place to step from.
    int32_t index;
    Key key;
    bool taken;
    int32_t after;
  };
  const Case cases[] = {
      {"right from nothing selected", -1, Press(KeyCode::Right), true, 0},
      {"left from nothing selected", -1, Press(KeyCode::Left), true, 0},
      {"space moves on", 1, Char(U' '), true, 2},
      {"right at the last item", 2, Press(KeyCode::Right), false, 2},
      {"left at the first item", 0, Press(KeyCode::Left), false, 0},
      {"end", 0, Press(KeyCode::End), true, 2},
      {"home at the first item", 0, Press(KeyCode::Home), false, 0},
      {"a letter", 1, Char(U'a'), false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t index = c.index;
    // The list has 3 items, so 2 is the last index. The choice does not wrap round, and a key that
    // would leave the index where it is counts as not taken, even Home on the first item.
    EXPECT_EQ(StepChoice(index, 3, c.key), c.taken);
    EXPECT_EQ(index, c.after);
  }
}

// A saved text above the limit is kept as it is, not cut on loading. With 40 units nothing can be
// added, and after one Backspace the 39 that remain are still above 32, so the second q is refused
// as well.
TEST(TerminalUiTest, LongSavedTextCanOnlyBeShortened) {
  TerminalUi ui;
  ControlState s;
  s.Edit2 = std::u16string(40, u'p');
  ui.SetControls(s);
  ui.Focus(ControlId::Edit2);
  ui.HandleKey(Char(U'q'));
  EXPECT_EQ(ui.Controls().Edit2.size(), 40u);
  ui.HandleKey(Press(KeyCode::Backspace));
  ui.HandleKey(Char(U'q'));
  EXPECT_EQ(ui.Controls().Edit2, std::u16string(39, u'p'));
}

TEST(TerminalUiTest, ListsRadioGroupsAndCheckBoxes) {
  TerminalUi ui;
  // The list gets its items from the caller. With these 11 the last index is 10, which is where
  // End goes and where Right rings.
  ui.SetTextKindItems({u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j", u"k"});
  ui.Focus(ControlId::ComboBox3);
  EXPECT_EQ(ui.Controls().ComboBox3, -1);
  ui.HandleKey(Press(KeyCode::Right));
  EXPECT_EQ(ui.Controls().ComboBox3, 0);
  ui.HandleKey(Press(KeyCode::End));
  ui.HandleKey(Press(KeyCode::Right));
  EXPECT_EQ(ui.Controls().ComboBox3, 10);
  EXPECT_TRUE(ui.TakeBell());

  ui.Focus(ControlId::RadioGroup2);
  ui.HandleKey(Char(U' '));
  EXPECT_EQ(ui.Controls().RadioGroup2, 1);
  ui.HandleKey(Press(KeyCode::Left));
  EXPECT_EQ(ui.Controls().RadioGroup2, 0);

  ui.Focus(ControlId::CheckBox7);
  ui.HandleKey(Char(U' '));
  EXPECT_TRUE(ui.Controls().CheckBox7);
  ui.HandleKey(Char(U' '));
  EXPECT_FALSE(ui.Controls().CheckBox7);
}

TEST(TerminalUiTest, AMessageTakesTheNextKey) {
  TerminalUi ui;
  ui.ShowMessage(u"m", MessageKind::Plain);
  EXPECT_TRUE(ui.MessageShown());
  // The Enter that closes the message must not press OK as well. The second Enter, with no message
  // in the way, does.
  EXPECT_EQ(ui.HandleKey(Press(KeyCode::Enter)), UiAction::None);
  EXPECT_FALSE(ui.MessageShown());
  EXPECT_EQ(ui.HandleKey(Press(KeyCode::Enter)), UiAction::Ok);
}

TEST(TerminalUiTest, AControlCharacterInAnEditIsRefusedWithAMessage) {
  TerminalUi ui;
  ui.Focus(ControlId::Edit2);
  ui.HandleKey(Char(U'a'));
  // This is a CR that arrives as a character. The Enter key has a code of its own and would press
  // OK here. The refusal shows a message, where a full edit just rings.
  EXPECT_EQ(ui.HandleKey(Char(U'\r')), UiAction::None);
  EXPECT_TRUE(ui.MessageShown());
  ui.HandleKey(Char(U'b'));  // closes the message only
  ui.HandleKey(Char(U'c'));
  EXPECT_EQ(ui.Controls().Edit2, u"ac");
}

// Pasted text is text: it goes into the focused edit as far as the edit
// takes it, and nothing in it presses a button.
TEST(TerminalUiTest, PastedTextNeverPressesAButton) {
  const Key start = Press(KeyCode::PasteStart);
  const Key end = Press(KeyCode::PasteEnd);
  struct Case {
    const char* name;
    ControlId focus;
    std::vector<Key> paste;
    std::u16string prefix;  // Edit2 afterwards
    bool checked;           // CheckBox3 afterwards
  };
  // A line break ends what the edit takes: of a, b, Enter, c the c is lost, and Enter presses
  // nothing. Other keys and refused characters are dropped, and the text after them goes on, so
  // both of those rows give "ab". Unlike typed ones, refused characters raise no message here. The
  // row with the empty paste has its keys sent by the test itself.
  const Case cases[] = {
      {"a line break ends what the edit takes",
       ControlId::Edit2,
       {Char(U'a'), Char(U'b'), Press(KeyCode::Enter), Char(U'c'), Press(KeyCode::Enter)},
       u"ab",
       false},
      {"escapes, tabs and Alt keys are dropped",
       ControlId::Edit2,
       {Char(U'a'), Press(KeyCode::Escape), Key{KeyCode::AltChar, U'y'}, Press(KeyCode::Tab),
        Press(KeyCode::CtrlC), Char(U'b')},
       u"ab",
       false},
      {"refused characters are dropped without a message",
       ControlId::Edit2,
       {Char(U'a'), Char(U'\u0085'), Char(U'\u202e'), Char(U'b')},
       u"ab",
       false},
      {"y and space on a check box", ControlId::CheckBox3, {Char(U'y'), Char(U' ')}, u"", false},
      {"y on the buttons", ControlId::Edit2, {}, u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalUi ui;
    ui.Focus(c.focus);
    if (c.paste.empty()) {  // the OK button
      for (int i = 0; i < kControlCount; ++i) ui.HandleKey(Press(KeyCode::Tab));
    }
    EXPECT_EQ(ui.HandleKey(start), UiAction::None);
    for (const Key& k : c.paste) EXPECT_EQ(ui.HandleKey(k), UiAction::None);
    if (c.paste.empty()) {
      EXPECT_EQ(ui.HandleKey(Char(U'y')), UiAction::None);
      EXPECT_EQ(ui.HandleKey(Press(KeyCode::Enter)), UiAction::None);
    }
    // The end marker must be handled even when nothing was pasted, or the Enter typed below would
    // still count as pasted text.
    EXPECT_EQ(ui.HandleKey(end), UiAction::None);
    EXPECT_EQ(ui.Controls().Edit2, c.prefix);
    EXPECT_EQ(ui.Controls().CheckBox3, c.checked);
    EXPECT_FALSE(ui.MessageShown());
    // Typed keys work again once the paste is over.
    EXPECT_EQ(ui.HandleKey(Press(KeyCode::Enter)), UiAction::Ok);
  }

  // A message stays until a key is typed: a paste does not close it.
  TerminalUi ui;
  ui.ShowMessage(u"m", MessageKind::Plain);
  ui.HandleKey(start);
  // Typed outside a paste, this x would close the message.
  ui.HandleKey(Char(U'x'));
  ui.HandleKey(end);
  EXPECT_TRUE(ui.MessageShown());
}

// The visible columns of a rendered line.
std::u16string Visible(const std::string& line) {
  std::string plain;
  for (size_t i = 0; i < line.size(); ++i) {
    // Skips from ESC to the next m, which fits the attribute sequences that Render writes but no
    // other kind of escape sequence. The loop's own step then passes the m.
    if (line[i] == '\x1b') {
      while (i < line.size() && line[i] != 'm') ++i;
      continue;
    }
    plain += line[i];
  }
  // Converted once the attributes are out, so that positions found in the result count UTF-16
  // units of the visible text.
  return U16(plain);
}

// Rows line up only when a padded text takes exactly its columns, whatever
// the widths of its characters.
TEST(TerminalTextTest, PaddedTextTakesExactlyItsColumns) {
  struct Case {
    const char* name;
    std::u16string text;
    int columns;
    std::string padded;
  };
  // Wide characters take 2 columns and the ellipsis 1. 寸法線 in 4 columns has room for 寸 and "…",
  // which makes 3, so a blank fills the fourth; in 5 columns 寸法 and "…" fit exactly. An escape
  // counts as written: a, \x1B and [2J take 1 + 4 + 3 = 8 columns, and a ninth is padded. In 6
  // columns the text is cut after the whole escape, at 1 + 4 + 1.
  const Case cases[] = {
      {"short", u"ab", 4, "ab  "},
      {"exact", u"abcd", 4, "abcd"},
      {"cut with an ellipsis", u"abcde", 4, "abc…"},
      {"wide characters cut at an odd column", u"寸法線", 4, "寸… "},
      {"wide characters cut at an even column", u"寸法線", 5, "寸法…"},
      {"a pair is one wide character", u"\U00020BB7a", 3,
       "\xF0\xA0\xAE\xB7"
       "a"},
      {"control characters show as escapes", u"a\x1b[2J", 9, "a\\x1B[2J "},
      {"an escape is never cut", u"a\x1b[2J", 6, "a\\x1B…"},
      {"C1 and bidirectional controls", u"\u009b\u202e", 11, "\\x9B\\u202E "},
      {"one column", u"寸", 1, "…"},
      {"no room", u"a", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string padded = PadColumns(c.text, c.columns);
    EXPECT_EQ(padded, c.padded);
    // The width is measured again on the output, so the expected text and the width function must
    // agree with each other.
    EXPECT_EQ(DisplayWidth(U16(padded)), std::max(c.columns, 0));
  }
}

// Whatever a file, a script or the system hands over shows on a terminal as
// plain visible text: no character can move the cursor, colour the screen,
// ring, set a title or turn the text around.
TEST(TerminalTextTest, UntrustedTextIsQuoted) {
  struct Case {
    const char* name;
    std::u16string text;
    // Counts characters of the input, not columns of the output: an escape of four columns and a
    // surrogate pair count as one each. SIZE_MAX means no cut.
    size_t maxChars;
    std::string shown;
  };
  const Case cases[] = {
      {"plain", U16("寸法 1,820mm"), SIZE_MAX, "寸法 1,820mm"},
      {"title and clear screen", u"\x1b]0;PWNED\x07\x1b[2J", SIZE_MAX,
       "\\x1B]0;PWNED\\x07\\x1B[2J"},
      {"line break", u"a\r\nb", SIZE_MAX, "a\\x0D\\x0Ab"},
      {"C1 CSI and next line", u"ab\u0085\u009b31mcd", SIZE_MAX, "ab\\x85\\x9B31mcd"},
      {"separators, bidirectional controls, marks", u"\u2028\u2029\u202e\u2066\ufeff\uffff",
       SIZE_MAX, "\\u2028\\u2029\\u202E\\u2066\\uFEFF\\uFFFF"},
      {"a byte of a path that is no UTF-8", std::u16string{u'/', 0xDCFF, u'x'}, SIZE_MAX,
       "/\\xFFx"},
      {"lone surrogate", std::u16string{0xD800}, SIZE_MAX, "\\uD800"},
      {"pair", u"\U0001F600", SIZE_MAX, "\xF0\x9F\x98\x80"},
      {"cut after maxChars characters", u"abcdef", 4, "abcd…"},
      {"a pair is one character", u"\U0001F600\U0001F600x", 2, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80…"},
      {"an escape is one character", u"\x1b\x1b\x1b", 2, "\\x1B\\x1B…"},
      {"exactly maxChars", u"abcd", 4, "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U8(QuoteForTerminal(c.text, c.maxChars)), c.shown);
    // TerminalText is the same quoting without a cut, so the uncut rows check both functions.
    if (c.maxChars == SIZE_MAX) {
      EXPECT_EQ(TerminalText(c.text), c.shown);
    }
  }
  // What the screen counts is what it shows.
  EXPECT_EQ(DisplayWidth(u"a\x1b\u202e"), 1 + 4 + 6);
}

TEST(TerminalTextTest, ClippedLinesKeepAttributesAndWholeCharacters) {
  struct Case {
    const char* name;
    std::string line;
    int columns;
    std::string clipped;
  };
  // Escape sequences pass through without taking columns. A cut adds a reset at the end, even to a
  // line without attributes, so that no colour runs on into what is written next; a line that fits
  // is returned unchanged. The wide character that would need columns 2 and 3 is dropped, which
  // leaves that line one column short.
  const Case cases[] = {
      {"fits", "ab", 2, "ab"},
      {"attributes take no room", "\x1b[7mab\x1b[0m", 2, "\x1b[7mab\x1b[0m"},
      {"cut ends the attributes", "\x1b[7mabc", 2, "\x1b[7mab\x1b[0m"},
      {"a wide character is not halved", "a寸", 2, "a\x1b[0m"},
      {"wide characters that fit", "寸法", 4, "寸法"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClipLine(c.line, c.columns), c.clipped);
  }
}

// The tier table reads as a table: a row per tier, its kind and its layers;
// the caret stands in the layers' field, and Tab passes over the layers of a
// tier whose kind reads none.
TEST(TerminalUiTest, TierTableHasARowPerTier) {
  TerminalUi ui;
  ControlState s;
  // Gives tier 2 a kind that reads layers. Without it Edit12 would be passed over and take no key.
  s.ComboBox7 = 2;
  ui.SetControls(s);
  ui.Focus(ControlId::Edit12);
  ui.HandleKey(Char(U'壁'));
  EXPECT_EQ(ui.Controls().Edit12, u"壁");
  const TerminalUi::Screen screen = ui.Render(120, 47);
  int row = -1;
  for (size_t i = 0; i < screen.lines.size(); ++i) {
    if (Visible(screen.lines[i]).find(u"2段目") != std::u16string::npos) row = static_cast<int>(i);
  }
  // Stops the test when the row is not there, since -1 would be a huge index after the cast below.
  ASSERT_GE(row, 0);
  const std::u16string line = Visible(screen.lines[static_cast<size_t>(row)]);
  const size_t field = line.find(u"画層 [壁");
  ASSERT_NE(field, std::u16string::npos) << U8(line);
  EXPECT_NE(line.find(u"[芯"), std::u16string::npos) << U8(line);
  EXPECT_EQ(screen.cursorRow, row);
  // The 5 covers the units of 画層, the space, the bracket and 壁, so the caret belongs right after
  // the typed character. The text is measured in columns, because each of the three wide
  // characters takes two.
  EXPECT_EQ(screen.cursorCol, DisplayWidth(line.substr(0, field + 5)));
  // Tier 3 has no kind that reads layers: its layers are dim and passed over.
  EXPECT_NE(RowWith(ui, u"3段目").find("\x1b[2m"), std::string::npos);
  ui.HandleKey(Press(KeyCode::Tab));
  EXPECT_EQ(ui.Focused(), ControlId::ComboBox8);
  // Tab goes from the kind of tier 3 straight to that of tier 4, past the dim Edit13.
  ui.HandleKey(Press(KeyCode::Tab));
  EXPECT_EQ(ui.Focused(), ControlId::ComboBox9);
}

TEST(TerminalUiTest, ScreenFitsAndFollowsTheFocus) {
  struct Size {
    int width;
    int height;
  };
  const Size sizes[] = {{80, 24}, {60, 20}, {120, 45}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    TerminalUi ui;
    ControlState s;
    s.Edit2 = std::u16string(32, u'寸');  // wider than its field
    ui.SetControls(s);
    // Two more than the controls, for the two buttons. Controls that are passed over make the
    // round shorter, so this covers at least one full round.
    for (int stop = 0; stop < kControlCount + 2; ++stop) {
      const TerminalUi::Screen screen = ui.Render(size.width, size.height);
      // An assertion that stops the test, since the first line is read next.
      ASSERT_EQ(static_cast<int>(screen.lines.size()), size.height);
      EXPECT_EQ(Visible(screen.lines[0]).find(kAppCaption), 1u);
      int focusRows = 0;
      for (const std::string& line : screen.lines) {
        const std::u16string text = Visible(line);
        EXPECT_LE(DisplayWidth(text), size.width) << line;
        if (text.find(u"▶") != std::u16string::npos) ++focusRows;
      }
      // Exactly one row bears the mark at each stop, on the buttons too. On the small screens this
      // proves that the view scrolls along with the focus.
      EXPECT_EQ(focusRows, 1) << "stop " << stop;
      // A negative row means that there is no caret to check at this stop.
      if (screen.cursorRow >= 0) {
        EXPECT_LT(screen.cursorRow, size.height);
        EXPECT_LT(screen.cursorCol, size.width);
      }
      ui.HandleKey(Press(KeyCode::Tab));
    }
  }

  // With room, everything shows at once: every control and the whole notice.
  // The tier table takes a row per tier.
  TerminalUi ui;
  std::u16string all;
  const TerminalUi::Screen whole = ui.Render(120, 47);
  for (const std::string& line : whole.lines) all += Visible(line) + u"\n";
  for (std::u16string_view notice : kNoticeLines) {
    EXPECT_NE(all.find(notice), std::u16string::npos) << U8(notice);
  }
  // Controls that are passed over must show as well: being dim does not hide them.
  for (ControlId id : TabOrder()) {
    EXPECT_NE(all.find(Info(id).caption), std::u16string::npos) << U8(Info(id).caption);
  }
  // The further options follow the base ones under a heading of their own.
  const size_t heading = all.find(kMoreOptionsCaption);
  ASSERT_NE(heading, std::u16string::npos);
  EXPECT_LT(all.find(Info(ControlId::CheckBox9).caption), heading);
  EXPECT_GT(all.find(Info(ControlId::CheckBox10).caption), heading);
}

TEST(TerminalUiTest, CaretStaysInTheField) {
  TerminalUi ui;
  ui.Focus(ControlId::Edit2);
  // Twenty wide characters need 40 columns, more than the field has, so the view inside the field
  // has to shift to keep the caret in it.
  Type(ui, std::u16string(20, u'寸'));
  const TerminalUi::Screen screen = ui.Render(80, 24);
  ASSERT_GE(screen.cursorRow, 0);
  const std::u16string row = Visible(screen.lines[static_cast<size_t>(screen.cursorRow)]);
  // The caret sits just after the last character shown, inside the brackets.
  EXPECT_NE(row.find(U16("寸寸寸寸寸寸寸")), std::u16string::npos);
  // The sum is 44, so the caret may stand in column 43 at most. A field that did not shift would
  // put it at least 40 columns past the field's own start.
  EXPECT_LT(screen.cursorCol, 2 + 24 + 1 + 1 + 16);
}

}  // namespace
