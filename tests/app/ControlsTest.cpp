/*
 * Pins down how the dialog's control values are checked at OK, turned into the drawing options,
 * and described to the user. Most tests build a ControlState, change one or a few fields, and pass
 * it to FirstFailingCheck or DeriveOptions, which read the same texts: the first decides whether
 * OK goes through, the second what the engine would get. Further tests compare captions, notice
 * lines, list items, limits, focus and keyboard order with fixed Japanese texts and ids. Tables
 * drive the larger tests, with a fresh state built for each row, so no row sees the changes of
 * another. Texts are UTF-16 in the controls, and U8 and U16 convert where a test compares or
 * writes them as UTF-8.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Controls.h"
#include "JwwGaibu.h"
#include "TestSupport.h"

using testsupport::U16;
using testsupport::U8;

namespace {

// The designed defaults plus the one choice a first run needs.
ControlState Confirmable() {
  ControlState s;
  // Index 0 is the item for the current text kind. Any index in the list would satisfy check 6,
  // but the tables below count on every other field keeping its default, so that a row's own
  // change is the sole cause of a failure.
  s.ComboBox3 = 0;
  return s;
}

// The checks run in number order and stop at the first refusal, so getting number 6 from an
// untouched state also shows that the defaults get through checks 1 to 5. That the later checks
// pass as well is shown by the "all pass" row of the next test.
TEST(ControlsTest, DesignedDefaultsFailOnlyForTheTextKind) {
  const auto failed = FirstFailingCheck(ControlState{});
  // ASSERT leaves the test here when there is no result, because the lines below dereference the
  // optional.
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(failed->number, 6);
  EXPECT_EQ(U8(failed->message), "寸法値の文字種類を指定して下さい");
  EXPECT_EQ(failed->focus, ControlId::ComboBox3);
}

TEST(ControlsTest, OkChecksStopAtTheFirstFailure) {
  struct Case {
    const char* name;
    // Applied to a confirmable state just before the check. A row that changes nothing passes an
    // empty lambda, not a null function, since the loop calls it unconditionally.
    std::function<void(ControlState&)> change;
    int number;  // 0: every check passes
    const char* message;
    // Read only when number is not 0; in passing rows it merely fills the initializer.
    ControlId focus;
  };
  // Rows follow the check numbers 1 to 14, with values on both sides of the limits: an arrow
  // length of 1000 passes and 1000.5 fails, an angle of 179.9 passes and 180 fails. A text that is
  // no complete number counts as 0 in the base edits. So "1.5 " fails the scale, which must be
  // above 0, while "abc" passes as an offset, which may be 0.
  const Case cases[] = {
      {"all pass", [](ControlState&) {}, 0, "", ControlId::ComboBox1},
      {"no start mark", [](ControlState& s) { s.ComboBox1 = -1; }, 1,
       "始点側の端点・矢印を指定して下さい", ControlId::ComboBox1},
      {"no end mark", [](ControlState& s) { s.ComboBox2 = -1; }, 2,
       "終点側の端点・矢印を指定して下さい", ControlId::ComboBox2},
      {"scale 0", [](ControlState& s) { s.Edit1 = u"0"; }, 3,
       "端点（点マーカ）の倍率を指定して下さい", ControlId::Edit1},
      {"scale with trailing space", [](ControlState& s) { s.Edit1 = u"1.5 "; }, 3,
       "端点（点マーカ）の倍率を指定して下さい", ControlId::Edit1},
      {"scale 0.001", [](ControlState& s) { s.Edit1 = u"0.001"; }, 0, "", ControlId::Edit1},
      {"arrow length 1000", [](ControlState& s) { s.Edit7 = u"1000"; }, 0, "", ControlId::Edit7},
      {"arrow length 1000.5", [](ControlState& s) { s.Edit7 = u"1000.5"; }, 4,
       "矢印の長さを入力して下さい", ControlId::Edit7},
      {"arrow length 0", [](ControlState& s) { s.Edit7 = u"0"; }, 4, "矢印の長さを入力して下さい",
       ControlId::Edit7},
      {"arrow angle 179.9", [](ControlState& s) { s.Edit8 = u"179.9"; }, 0, "", ControlId::Edit8},
      {"arrow angle 180", [](ControlState& s) { s.Edit8 = u"180"; }, 5,
       "矢印の角度を入力して下さい", ControlId::Edit8},
      {"arrow angle not a number", [](ControlState& s) { s.Edit8 = u"abc"; }, 5,
       "矢印の角度を入力して下さい", ControlId::Edit8},
      {"no text kind", [](ControlState& s) { s.ComboBox3 = -1; }, 6,
       "寸法値の文字種類を指定して下さい", ControlId::ComboBox3},
      {"no precision", [](ControlState& s) { s.ComboBox4 = -1; }, 7, "寸法値の精度を指定して下さい",
       ControlId::ComboBox4},
      {"no rounding", [](ControlState& s) { s.ComboBox5 = -1; }, 8,
       "寸法値の丸め方法を指定して下さい", ControlId::ComboBox5},
      {"no zeros choice", [](ControlState& s) { s.RadioGroup1 = -1; }, 9,
       "寸法値の小数点以下０表示を無しか有りか指定して下さい", ControlId::RadioGroup1},
      {"no unit choice", [](ControlState& s) { s.RadioGroup2 = -1; }, 10,
       "寸法値の単位をmmかｍか指定して下さい", ControlId::RadioGroup2},
      {"negative offset", [](ControlState& s) { s.Edit5 = u"-0.1"; }, 11,
       "計測点と寸法補助線の距離　を入力して下さい", ControlId::Edit5},
      {"offset not a number passes as 0", [](ControlState& s) { s.Edit5 = u"abc"; }, 0, "",
       ControlId::Edit5},
      {"negative overshoot", [](ControlState& s) { s.Edit6 = u"-1"; }, 12,
       "寸法補助線のはみ出し距離　を入力して下さい", ControlId::Edit6},
      {"text gap is never checked", [](ControlState& s) { s.Edit4 = u"-5x"; }, 0, "",
       ControlId::Edit4},
      {"negative overall gap", [](ControlState& s) { s.Edit9 = u"-0.5"; }, 13,
       "全体寸法の間隔　を入力して下さい", ControlId::Edit9},
      {"overall gap checked with the option off", [](ControlState& s) { s.Edit9 = u"-1"; }, 13,
       "全体寸法の間隔　を入力して下さい", ControlId::Edit9},
      {"overall gap 0", [](ControlState& s) { s.Edit9 = u"0"; }, 13,
       "全体寸法の間隔　を入力して下さい", ControlId::Edit9},
      {"shortest span empty", [](ControlState& s) { s.Edit10 = u""; }, 0, "", ControlId::Edit10},
      {"shortest span 0.5", [](ControlState& s) { s.Edit10 = u"0.5"; }, 0, "", ControlId::Edit10},
      {"negative shortest span", [](ControlState& s) { s.Edit10 = u"-2"; }, 14,
       "最小寸法　を入力して下さい", ControlId::Edit10},
      {"the base dialog's checks come first",
       [](ControlState& s) {
         // Three checks would fail here: 14 for Edit10, 13 for Edit9 and 12 for Edit6. The lowest
         // number is reported, and the fields are set from the highest down to show that the order
         // of assignment plays no part.
         s.Edit10 = u"-2";
         s.Edit9 = u"-1";
         s.Edit6 = u"-1";
       },
       12, "寸法補助線のはみ出し距離　を入力して下さい", ControlId::Edit6},
      {"first failure wins",
       [](ControlState& s) {
         // These break checks 12, 4 and 2 in that order, and 2 is the one expected.
         s.Edit6 = u"-1";
         s.Edit7 = u"2000";
         s.ComboBox2 = -1;
       },
       2, "終点側の端点・矢印を指定して下さい", ControlId::ComboBox2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new state for each row; reusing one would let an earlier row's bad value fail first and
    // hide the check under test.
    ControlState s = Confirmable();
    c.change(s);
    const auto failed = FirstFailingCheck(s);
    // Passing rows must leave the loop body here, since the assertion below demands a failure.
    if (c.number == 0) {
      EXPECT_FALSE(failed.has_value());
      continue;
    }
    // A missing failure ends the whole test, not just this row, so later rows stay unchecked until
    // it is resolved.
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->number, c.number);
    EXPECT_EQ(U8(failed->message), c.message);
    EXPECT_EQ(failed->focus, c.focus);
  }
}

// The overall gap and the minimum span take a number as Japanese users type
// it (blanks around it, full-width digits) and refuse anything else at OK,
// where the base dialog's edits read such a text as 0.
TEST(ControlsTest, FurtherEditsTakeTypedNumbersAndRefuseTheRest) {
  struct Case {
    const char* name;
    const char* text;
    bool passes;
    // Compared exactly, without a tolerance. That holds because the passing values, such as 2.5
    // and 0.5, are exact in binary. It is not read for refused rows.
    double value;  // what the engine gets when it passes
  };
  // Four hundred digits exceed the largest double, about 1.8e308. The table stores only the
  // pointer from c_str(), so this string has to outlive it.
  const std::string nines(400, '9');
  // The accepted form is narrower than in the base edits: an exponent such as "1e1" is refused
  // here, although Edit6 takes "1e2" as 100. Blanks are dropped at the ends only, so "1 0" fails.
  // The gap must also be above 0, which makes "0" and an empty text failures of check 13.
  const Case gaps[] = {
      {"plain", "10", true, 10},
      {"blank after", "10 ", true, 10},
      {"blanks around, ideographic too", "\xE3\x80\x80 2.5 ", true, 2.5},
      {"full-width digits", "１０", true, 10},
      {"full-width point and sign", "＋１．５", true, 1.5},
      {"point first", ".5", true, 0.5},
      {"0", "0", false, 0},
      {"negative", "-1", false, 0},
      {"empty", "", false, 0},
      {"blank only", " ", false, 0},
      {"unit typed", "10mm", false, 0},
      {"exponent", "1e1", false, 0},
      {"too large", "1e400", false, 0},
      {"400 digits", nines.c_str(), false, 0},
      {"NaN", "NaN", false, 0},
      {"inf", "inf", false, 0},
      {"two points", "1.2.3", false, 0},
      {"two signs", "+-3", false, 0},
      {"blank inside", "1 0", false, 0},
  };
  for (const Case& c : gaps) {
    SCOPED_TRACE(std::string("Edit9 ") + c.name);
    ControlState s = Confirmable();
    s.Edit9 = U16(c.text);
    const auto failed = FirstFailingCheck(s);
    EXPECT_EQ(!failed.has_value(), c.passes);
    if (failed) {
      EXPECT_EQ(failed->number, 13);
      EXPECT_EQ(failed->focus, ControlId::Edit9);
    } else {
      // The options are derived only once the check has passed, which ties the two readers
      // together: "１０" must be accepted and also arrive as the number 10.
      EXPECT_EQ(DeriveOptions(s).OverallGap, c.value);
    }
  }
  // Unlike the gap, the span may be empty, blank or 0, and each of these gives 0, which means no
  // minimum. Negative numbers and texts that are no number still fail, now as check 14.
  const Case spans[] = {
      {"empty is none", "", true, 0},   {"blank only is none", "　", true, 0},
      {"0 is none", "0", true, 0},      {"full-width", "２０", true, 20},
      {"blank after", "20 ", true, 20}, {"negative", "-2", false, 0},
      {"letters", "abc", false, 0},     {"nan", "nan", false, 0},
      {"too large", "1e309", false, 0},
  };
  for (const Case& c : spans) {
    SCOPED_TRACE(std::string("Edit10 ") + c.name);
    ControlState s = Confirmable();
    s.Edit10 = U16(c.text);
    const auto failed = FirstFailingCheck(s);
    EXPECT_EQ(!failed.has_value(), c.passes);
    if (failed) {
      EXPECT_EQ(failed->number, 14);
      EXPECT_EQ(failed->focus, ControlId::Edit10);
    } else {
      EXPECT_EQ(DeriveOptions(s).MinimumSpan, c.value);
    }
  }
}

// The number in the title is the parsed value printed again, not the typed text: "+30.50" appears
// as 30.5 and "-1e1" as -10. An argument of "0" is titled as an angle of 0°, and only the empty
// one gets the word for horizontal. A text that is no direction gets a fixed remark.
TEST(ControlsTest, CaptionNamesTheDirection) {
  const struct {
    const char16_t* arg;
    const char* caption;
  } cases[] = {
      {u"", "kz47－一括水平寸法線の作図"},
      {u"v", "kz47－一括垂直寸法線の作図"},
      {u"V", "kz47－一括垂直寸法線の作図"},
      {u"30", "kz47－一括寸法線の作図（30°）"},
      {u"+30.50", "kz47－一括寸法線の作図（30.5°）"},
      {u"-1e1", "kz47－一括寸法線の作図（-10°）"},
      {u"0", "kz47－一括寸法線の作図（0°）"},
      {u"x", "kz47－一括寸法線の作図（方向の指定が不正）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.arg));
    EXPECT_EQ(U8(AppCaptionFor(c.arg)), c.caption);
  }
  // The title never repeats the argument itself, however long it is.
  EXPECT_EQ(U8(AppCaptionFor(std::u16string(100000, u'3'))),
            "kz47－一括寸法線の作図（方向の指定が不正）");
  // Length alone does not make an argument invalid: 100000 zeros before "30" still parse to 30,
  // while the 100000 threes above lie beyond the range of a double.
  EXPECT_EQ(U8(AppCaptionFor(std::u16string(100000, u'0') + u"30")),
            "kz47－一括寸法線の作図（30°）");
}

// Only the chain's own direction changes words: a horizontal chain keeps the
// base dialog's texts, and no other one speaks of the horizontal (the
// notice's second line names the host's horizontal and vertical settings).
TEST(ControlsTest, LabelsAndNoticeNameTheDirection) {
  // Copied into a vector because NoticeLinesFor returns one and the two are compared whole.
  std::vector<std::u16string> base(std::begin(kNoticeLines), std::end(kNoticeLines));
  EXPECT_EQ(NoticeLinesFor(u""), base);
  // Control ids run without gaps from 0 to kControlCount - 1, so the cast reaches each control
  // once. A gap in the enumeration would break this loop and the ones like it below.
  for (int n = 0; n < kControlCount; ++n) {
    const auto id = static_cast<ControlId>(n);
    EXPECT_EQ(CaptionFor(id, u""), Info(id).caption) << U8(Info(id).name);
  }
  // "0" belongs here although it means a level chain, because it was given as an angle. The
  // invalid "x" must not bring back the horizontal wording either.
  for (const char16_t* arg : {u"v", u"V", u"30", u"0", u"x"}) {
    SCOPED_TRACE(U8(arg));
    const std::vector<std::u16string> notice = NoticeLinesFor(arg);
    // Stops here on a different line count, because base is indexed with the positions of notice
    // below.
    ASSERT_EQ(notice.size(), base.size());
    for (size_t i = 0; i < notice.size(); ++i) {
      if (i != 1) {
        EXPECT_EQ(notice[i].find(u"水平"), std::u16string::npos) << U8(notice[i]);
      }
      if (i != 0) {
        EXPECT_EQ(notice[i], base[i]);
      }
    }
    for (int n = 0; n < kControlCount; ++n) {
      const std::u16string caption = CaptionFor(static_cast<ControlId>(n), arg);
      EXPECT_EQ(caption.find(u"水平"), std::u16string::npos) << U8(caption);
      // The replaced wording has to take as many UTF-16 units as the horizontal one, so a caption
      // keeps its length for any direction.
      EXPECT_EQ(caption.size(), Info(static_cast<ControlId>(n)).caption.size());
    }
  }
}

// Item 0 stands for the current kind and items 1 to 10 for the numbered ones, so a list index is
// also the kind's number. This makes up the 11 entries that the limits test expects of ComboBox3.
TEST(ControlsTest, TextKindItemsFollowTheModel) {
  TJGdata fresh;
  const auto items = BuildTextKindItems(fresh);
  ASSERT_EQ(items.size(), 11u);
  EXPECT_EQ(U8(items[0]), "現在の文字種(No1)");
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(U8(items[i]), "No" + std::to_string(i) + ": W3 H3 D0");
  }

  TJGdata free;
  // A current kind of 0 is shown as Free; any other number is shown as No with that number, as the
  // case of 3 below does.
  free.CurMjs = 0;
  free.Mojisyu[1] = {3, 3, 0.5, 2};
  // The first three fields appear as W, H and D, and the fourth does not show. The small height
  // checks that 0.0001 is printed in plain decimals rather than with an exponent.
  free.Mojisyu[10] = {2.5, 0.0001, -1, 2};
  const auto freeItems = BuildTextKindItems(free);
  EXPECT_EQ(U8(freeItems[0]), "現在の文字種(Free)");
  EXPECT_EQ(U8(freeItems[1]), "No1: W3 H3 D0.5");
  EXPECT_EQ(U8(freeItems[10]), "No10: W2.5 H0.0001 D-1");

  TJGdata third;
  third.CurMjs = 3;
  EXPECT_EQ(U8(BuildTextKindItems(third)[0]), "現在の文字種(No3)");
}

// List and radio indexes reach the options unchanged. The prefix keeps its blanks, while the base
// number edits give 0 for a text that is not a complete number: "1.5 " and "abc" both become 0,
// and "1e2" becomes 100.
TEST(ControlsTest, OptionsComeFromTheControls) {
  ControlState s;
  s.ComboBox1 = 11;
  s.ComboBox2 = 4;
  s.ComboBox3 = 10;
  s.ComboBox4 = 8;
  s.ComboBox5 = 1;
  s.Edit1 = u"1.5 ";  // not a complete number
  s.Edit2 = u"  約 ";
  s.Edit3 = u"mm";
  s.Edit4 = u"-0.25";
  s.Edit5 = u"abc";
  s.Edit6 = u"1e2";
  s.Edit7 = u"2.5";
  s.Edit8 = u"30";
  s.RadioGroup1 = 1;
  s.RadioGroup2 = 1;
  s.RadioGroup3 = 1;
  // A snapshot: later changes to s do not reach o, which is why o.MinimumSpan can still be checked
  // for its default after Edit9 has been changed.
  const DimOptions o = DeriveOptions(s);
  EXPECT_EQ(o.StartMark, 11);
  EXPECT_EQ(o.EndMark, 4);
  EXPECT_EQ(o.TextKind, 10);
  EXPECT_EQ(o.Precision, 8);
  EXPECT_EQ(o.Rounding, 1);
  EXPECT_EQ(o.MarkerScale, 0);
  EXPECT_EQ(o.Prefix, U16("  約 "));
  EXPECT_EQ(o.Suffix, u"mm");
  EXPECT_EQ(o.TextGap, -0.25);
  EXPECT_EQ(o.ExtensionOffset, 0);
  EXPECT_EQ(o.ExtensionOvershoot, 100);
  EXPECT_EQ(o.ArrowLength, 2.5);
  EXPECT_EQ(o.ArrowAngle, 30);
  EXPECT_EQ(o.ShowTrailingZeros, 1);
  EXPECT_EQ(o.ValueUnit, 1);
  EXPECT_EQ(o.NarrowMark, 1);
  // Edit9 was not touched above, so this is its default text "10" read as a number.
  EXPECT_EQ(o.OverallGap, 10);
  s.Edit9 = u"2.5";
  EXPECT_EQ(DeriveOptions(s).OverallGap, 2.5);
  s.Edit9 = U16("　１２．５ ");
  EXPECT_EQ(DeriveOptions(s).OverallGap, 12.5);
  // The minimum span: empty (the default) is off.
  EXPECT_EQ(o.MinimumSpan, 0);
  s.Edit10 = u"7.5";
  EXPECT_EQ(DeriveOptions(s).MinimumSpan, 7.5);

  // Each check box drives its own option and no other.
  struct Box {
    ControlId id;
    // A pointer to member lets one loop read a different option for each row.
    bool DimOptions::*field;
  };
  const Box boxes[] = {
      {ControlId::CheckBox1, &DimOptions::ThousandsComma},
      {ControlId::CheckBox2, &DimOptions::AppendUnit},
      {ControlId::CheckBox3, &DimOptions::FullWidth},
      {ControlId::CheckBox4, &DimOptions::AsDimensionEntity},
      {ControlId::CheckBox5, &DimOptions::PickNearEnds},
      {ControlId::CheckBox6, &DimOptions::PickFarEnds},
      {ControlId::CheckBox7, &DimOptions::PickPoints},
      {ControlId::CheckBox8, &DimOptions::PickArcCenters},
      {ControlId::CheckBox9, &DimOptions::PickArcEnds},
      {ControlId::CheckBox10, &DimOptions::OverallDimension},
      {ControlId::CheckBox11, &DimOptions::AvoidCollisions},
  };
  for (const Box& box : boxes) {
    SCOPED_TRACE(U8(Info(box.id).name));
    // Starts with every box off, so exactly one is on when the options are derived.
    ControlState one;
    *CheckField(one, box.id) = true;
    const DimOptions options = DeriveOptions(one);
    // Checks 11 options for each of 11 boxes. A box wired to the wrong option fails twice, once
    // for the option it misses and once for the one it sets.
    for (const Box& other : boxes) EXPECT_EQ(options.*(other.field), other.id == box.id);
  }
}

TEST(ControlsTest, ControlsDescribeTheirLimits) {
  struct Case {
    ControlId id;
    ControlKind kind;
    // Lists and radio groups give their number of items here, edits and check boxes 0. In the same
    // way, maxLength is above 0 only for edits.
    int32_t count;
    int32_t maxLength;
    bool ime;
  };
  const Case cases[] = {
      {ControlId::ComboBox1, ControlKind::List, 12, 0, false},
      {ControlId::ComboBox3, ControlKind::List, 11, 0, false},
      {ControlId::ComboBox4, ControlKind::List, 9, 0, false},
      {ControlId::ComboBox5, ControlKind::List, 3, 0, false},
      {ControlId::Edit1, ControlKind::Edit, 0, 16, false},
      {ControlId::Edit2, ControlKind::Edit, 0, 32, true},
      {ControlId::Edit3, ControlKind::Edit, 0, 32, true},
      {ControlId::Edit6, ControlKind::Edit, 0, 16, false},
      {ControlId::Edit7, ControlKind::Edit, 0, 8, false},
      {ControlId::Edit8, ControlKind::Edit, 0, 8, false},
      {ControlId::RadioGroup3, ControlKind::Radio, 2, 0, false},
      {ControlId::CheckBox9, ControlKind::Check, 0, 0, false},
      {ControlId::CheckBox10, ControlKind::Check, 0, 0, false},
      {ControlId::Edit9, ControlKind::Edit, 0, 16, false},
      {ControlId::CheckBox11, ControlKind::Check, 0, 0, false},
      {ControlId::Edit10, ControlKind::Edit, 0, 16, false},
  };
  for (const Case& c : cases) {
    const ControlInfo& info = Info(c.id);
    SCOPED_TRACE(U8(info.name));
    EXPECT_EQ(info.id, c.id);
    EXPECT_EQ(info.kind, c.kind);
    EXPECT_EQ(info.itemCount, c.count);
    EXPECT_EQ(info.maxLength, c.maxLength);
    EXPECT_EQ(info.imeAllowed, c.ime);
    // The name must lead back to the same id, since scripts address controls by name.
    EXPECT_EQ(ControlByName(info.name), c.id);
  }
  // Index 11 is the last of the 12 marks, so this also shows that the item array is filled to its
  // end.
  EXPECT_EQ(U8(Info(ControlId::ComboBox2).items[11]), "△");
  EXPECT_EQ(U8(Info(ControlId::RadioGroup2).items[1]), "ｍ");
  // Names are matched without regard to case.
  EXPECT_EQ(ControlByName(u"checkbox5"), ControlId::CheckBox5);
  // The further options: after the base controls, in the keyboard order too.
  EXPECT_EQ(U8(Info(ControlId::CheckBox10).caption), "全体寸法を追加");
  EXPECT_EQ(U8(Info(ControlId::Edit9).caption), "全体寸法の間隔");
  EXPECT_EQ(U8(Info(ControlId::Edit9).unit), "図寸mm");
  EXPECT_EQ(U8(Info(ControlId::CheckBox11).caption), "寸法値の重なりを避ける");
  EXPECT_EQ(U8(Info(ControlId::Edit10).caption), "最小寸法");
  EXPECT_EQ(U8(Info(ControlId::Edit10).unit), "図寸mm");
  const ControlState defaults;
  EXPECT_FALSE(defaults.CheckBox10);
  EXPECT_EQ(defaults.Edit9, u"10");
  EXPECT_FALSE(defaults.CheckBox11);
  EXPECT_EQ(defaults.Edit10, u"");
  // The last base control and the 17 further ones. Both calls must refer to the same container,
  // because the vector is built from an iterator pair; a TabOrder that returned a new vector each
  // time would break this.
  const std::vector<ControlId> tail(TabOrder().end() - 18, TabOrder().end());
  EXPECT_EQ(tail,
            (std::vector<ControlId>{
                ControlId::CheckBox9, ControlId::CheckBox10, ControlId::Edit9,
                ControlId::CheckBox11, ControlId::Edit10, ControlId::ComboBox6, ControlId::Edit11,
                ControlId::ComboBox7, ControlId::Edit12, ControlId::ComboBox8, ControlId::Edit13,
                ControlId::ComboBox9, ControlId::Edit14, ControlId::Edit15, ControlId::Edit16,
                ControlId::CheckBox12, ControlId::ComboBox10, ControlId::CheckBox13}));
  for (int n = 0; n < kControlCount; ++n) {
    // Further options are recognised by position alone, so a new one has to come after the base
    // controls in the enumeration. Inserting it earlier would move the boundary at
    // kDatControlCount.
    EXPECT_EQ(IsMoreOption(static_cast<ControlId>(n)), n >= kDatControlCount) << n;
  }
  EXPECT_EQ(static_cast<int>(ControlId::CheckBox10), kDatControlCount);
  // Edit16 is the last edit, so the next number must not be found. Adding another edit means
  // raising this name.
  EXPECT_FALSE(ControlByName(u"Edit17").has_value());
  EXPECT_FALSE(ControlByName(u"").has_value());
}

// A tier's layers count only for the kinds that read lines, the wall limit
// only while some tier looks for walls, the 0 at the base only in running
// form; a disabled control keeps its value and sends the focus to what brings
// it in.
TEST(ControlsTest, TierControlsDoNothingUntilTheirKindOrFormBringsThemIn) {
  using I = ControlId;
  const DialogMode range;
  const struct {
    const char* name;
    std::function<void(ControlState&)> set;
    std::vector<ControlId> enabled;  // of Edit11..Edit14, Edit16, CheckBox13
  } cases[] = {
      {"defaults: tier 1 the picked points, the rest none", [](ControlState&) {}, {}},
      {"tier 1 centre lines", [](ControlState& s) { s.ComboBox6 = 2; }, {I::Edit11}},
      {"tier 2 wall centres", [](ControlState& s) { s.ComboBox7 = 3; }, {I::Edit12, I::Edit16}},
      {"tier 4 openings", [](ControlState& s) { s.ComboBox9 = 4; }, {I::Edit14, I::Edit16}},
      {"every kind once",
       [](ControlState& s) {
         // Kinds 4, 3 and 2 read lines and bring in Edit11, Edit12 and Edit13. Kind 1, the picked
         // points, leaves Edit14 disabled. Edit16 comes in through the kinds that look for walls,
         // 3 and 4.
         s.ComboBox6 = 4;
         s.ComboBox7 = 3;
         s.ComboBox8 = 2;
         s.ComboBox9 = 1;
       },
       {I::Edit11, I::Edit12, I::Edit13, I::Edit16}},
      {"no tier selected", [](ControlState& s) { s.ComboBox6 = -1; }, {}},
      {"running form", [](ControlState& s) { s.ComboBox10 = 1; }, {I::CheckBox13}},
  };
  // The expected lists are compared in order, so they must name their controls in the order given
  // here.
  const ControlId watched[] = {I::Edit11, I::Edit12, I::Edit13,
                               I::Edit14, I::Edit16, I::CheckBox13};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ControlState s;
    s.Edit11 = u"0-1";
    c.set(s);
    std::vector<ControlId> enabled;
    for (const ControlId id : watched) {
      if (IsEnabled(id, s, range)) enabled.push_back(id);
    }
    EXPECT_EQ(enabled, c.enabled);
    // Holds in the rows where Edit11 is disabled too: the layers text is still passed on, and
    // disabling a control does not clear it.
    EXPECT_EQ(DeriveOptions(s).Tier1Layers, u"0-1");
  }
  ControlState s;
  EXPECT_EQ(FocusableFor(I::Edit12, s, range), I::ComboBox7);
  EXPECT_EQ(FocusableFor(I::CheckBox13, s, range), I::ComboBox10);
  // The wall limit serves all four tiers, so no single list owns it; the focus goes to the first
  // tier's kind.
  EXPECT_EQ(FocusableFor(I::Edit16, s, range), I::ComboBox6);
  // The tier controls count in indicated-point mode too.
  s.ComboBox6 = 2;
  EXPECT_TRUE(IsEnabled(I::Edit11, s, DialogModeFor(u"1", u"")));
}

TEST(ControlsTest, LimitTextKeepsSurrogatePairsWhole) {
  const std::u16string face = U16("😀");  // two code units
  struct Case {
    const char* name;
    std::u16string text;
    int32_t limit;
    std::u16string expected;
  };
  // The limit counts UTF-16 units. Seven letters and the pair make 9 units, and a plain cut at 8
  // would leave half a character, so the result has 7. With six letters the pair ends exactly at 8
  // and stays.
  const Case cases[] = {
      {"short", u"abc", 8, u"abc"},
      {"exact", u"abcdefgh", 8, u"abcdefgh"},
      {"cut", u"123456789", 8, u"12345678"},
      {"pair fits", u"abcdef" + face, 8, u"abcdef" + face},
      {"pair would be split", u"abcdefg" + face, 8, u"abcdefg"},
      {"zero", u"abc", 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LimitText(c.text, c.limit), c.expected);
  }
}

// A text is refused at its first control character or unpaired surrogate, and the position counts
// UTF-16 units from 0. The rows test the edges of each refused range together with the neighbours
// just outside it, such as U+2027 and U+202F around the bidirectional controls. In the row with
// two high halves, position 0 is reported although the second half forms a valid pair with what
// follows.
TEST(ControlsTest, ControlCharactersAreFoundAndNamed) {
  struct Case {
    const char* name;
    std::u16string text;
    std::optional<size_t> at;
  };
  const Case cases[] = {
      {"plain", u"a b　c", std::nullopt},
      {"empty", u"", std::nullopt},
      {"NUL", std::u16string(u"a") + char16_t(0), 1},
      {"TAB", u"\tx", 0},
      {"CR", u"a\rb", 1},
      {"LF", u"ab\n", 2},
      {"ESC", u"\x1b[2J", 0},
      {"unit separator", u"x\x1f", 1},
      {"DEL", u"1\x7f", 1},
      {"space and tilde pass", u" ~", std::nullopt},
      {"first of C1", u"a\u0080", 1},
      {"next line (C1)", u"ab\u0085", 2},
      {"CSI (C1)", u"\u009b31m", 0},
      {"last of C1", u"\u009f", 0},
      {"no-break space after C1 passes", u"\u00a0", std::nullopt},
      {"line separator", u"a\u2028b", 1},
      {"paragraph separator", u"\u2029", 0},
      {"before the bidirectional controls passes", u"\u2027\u2065", std::nullopt},
      {"left-to-right embedding", u"x\u202a", 1},
      {"right-to-left override", u"abc\u202e", 3},
      {"left-to-right isolate", u"\u2066", 0},
      {"pop directional isolate", u"\u2069x", 0},
      {"after the bidirectional controls passes", u"\u202f\u206a", std::nullopt},
      {"byte-order mark", u"\ufeff1", 0},
      {"noncharacter U+FFFE", u"1\ufffe", 1},
      {"noncharacter U+FFFF", u"1\uffff", 1},
      {"replacement character passes", u"\ufffd", std::nullopt},
      {"pair passes", u"\U0001F600\U00020BB7", std::nullopt},
      {"pair whose low half is in the escape range passes", std::u16string{0xD800, 0xDC80},
       std::nullopt},
      {"lone high surrogate", std::u16string{u'a', 0xD83D}, 1},
      {"lone low surrogate", std::u16string{0xDE00, u'a'}, 0},
      {"two high halves", std::u16string{0xD83D, 0xD83D, 0xDE00}, 0},
      {"low half before high", std::u16string{0xDE00, 0xD83D}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The explicit view selects the overload for a single text; the one used further down takes a
    // whole ControlState and also tells which edit is at fault.
    EXPECT_EQ(FindControlCharacter(std::u16string_view(c.text)), c.at);
  }
  // The message names both the caption and the control's id, and gives the character as at least
  // four hexadecimal digits instead of printing it.
  EXPECT_EQ(U8(ControlCharacterMessage(ControlId::Edit2, u'\r')),
            "「接頭文字」(Edit2) に制御文字 U+000D は入力できません");
  EXPECT_EQ(U8(ControlCharacterMessage(ControlId::Edit8, 0x7F)),
            "「角度」(Edit8) に制御文字 U+007F は入力できません");
  EXPECT_EQ(U8(ControlCharacterMessage(ControlId::Edit3, 0x2028)),
            "「接尾文字」(Edit3) に制御文字 U+2028 は入力できません");
  EXPECT_EQ(U8(ControlCharacterMessage(ControlId::Edit3, 0xDC80)),
            "「接尾文字」(Edit3) に制御文字 U+DC80 は入力できません");

  // In a whole state: the first edit in the keyboard order.
  ControlState s;
  EXPECT_FALSE(FindControlCharacter(s));
  // Edit6 is given its fault first, but Edit3 comes earlier in the keyboard order and must be the
  // one reported.
  s.Edit6 = u"2\x1b";
  s.Edit3 = u"\n";
  const auto fault = FindControlCharacter(s);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->edit, ControlId::Edit3);
  EXPECT_EQ(fault->character, u'\n');
}

}  // namespace
