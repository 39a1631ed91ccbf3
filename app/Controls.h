// The settings dialog's controls as plain data: their states, what each one
// offers (items, labels, input limits), the OK checks and the options they give.
// Every front end (Win32 window, terminal, test double) works on this model.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DimOptions.h"

class TJGdata;

// The dialog's title bar and the application title.
inline constexpr std::u16string_view kAppCaption = u"kz47－一括水平寸法線の作図";
// The same for the chain's direction given as the second command-line
// argument: kAppCaption without one, the vertical chain's title for "v", the
// degrees for a number, and a title that says the argument is wrong otherwise.
std::u16string AppCaptionFor(std::u16string_view directionArg);

// What the command line tells the dialog: whether the points are the
// indicated ones (first argument) and the chain's direction (second argument,
// as AppCaptionFor reads it).
struct DialogMode {
  bool indicatedPoints = false;
  std::u16string directionArg;
};
DialogMode DialogModeFor(std::u16string_view firstArg, std::u16string_view directionArg);

// Captions of the buttons ("&" marks the access key), of the frame around
// CheckBox5..CheckBox9 and of the strip that holds the options from
// CheckBox10 on.
inline constexpr std::u16string_view kButton1Caption = u"ＯＫ (&Y)";
inline constexpr std::u16string_view kButton2Caption = u"キャンセル (&N)";
inline constexpr std::u16string_view kGroupBox1Caption = u"範囲選択時の取得する点";
inline constexpr std::u16string_view kMoreOptionsCaption = u"その他の設定";

// The read-only notice beside the controls, one text per line.
extern const std::u16string_view kNoticeLines[16];

// Every control whose state the run keeps, by its name in the dialog. A new
// option is a name here, a field in ControlState and one row of the table in
// Controls.cpp, which says everything else about it.
enum class ControlId {
  ComboBox1,
  ComboBox2,
  ComboBox3,
  ComboBox4,
  ComboBox5,
  Edit1,
  Edit2,
  Edit3,
  Edit4,
  Edit5,
  Edit6,
  Edit7,
  Edit8,
  RadioGroup1,
  RadioGroup2,
  RadioGroup3,
  CheckBox1,
  CheckBox2,
  CheckBox3,
  CheckBox4,
  CheckBox5,
  CheckBox6,
  CheckBox7,
  CheckBox8,
  CheckBox9,
  // Options beyond the base dialog: remembered in the program's own
  // settings file (IniFile.h), never in the 27 lines of the .dat file.
  CheckBox10,
  Edit9,
  CheckBox11,
  Edit10,
  // The tiers: a kind and a layer filter for each of four.
  ComboBox6,
  ComboBox7,
  ComboBox8,
  ComboBox9,
  Edit11,
  Edit12,
  Edit13,
  Edit14,
  Edit15,
  Edit16,
  CheckBox12,
  ComboBox10,
  CheckBox13,
  // Not a control: how many there are. New names go above it.
  Count,
};
inline constexpr int kControlCount = static_cast<int>(ControlId::Count);
// The controls up to CheckBox9, the ones the .dat file records; every later
// one is a further option (see IsMoreOption).
inline constexpr int kDatControlCount = 25;

enum class ControlKind { List, Edit, Radio, Check };

// The states of all controls. A new state holds every control's designed
// default (the table's initial values). A list or radio group index of -1
// means nothing is selected.
struct ControlState {
  ControlState();

  int32_t ComboBox1;     // start mark
  int32_t ComboBox2;     // end mark
  int32_t ComboBox3;     // text kind: nothing selected until the user picks one
  int32_t ComboBox4;     // precision
  int32_t ComboBox5;     // rounding
  std::u16string Edit1;  // end-mark scale
  std::u16string Edit2;  // prefix
  std::u16string Edit3;  // suffix
  std::u16string Edit4;  // text gap
  std::u16string Edit5;  // extension offset
  std::u16string Edit6;  // extension overshoot
  std::u16string Edit7;  // arrow length
  std::u16string Edit8;  // arrow angle
  int32_t RadioGroup1;   // trailing zeros shown
  int32_t RadioGroup2;   // unit
  int32_t RadioGroup3;   // narrow-span mark
  bool CheckBox1;
  bool CheckBox2;
  bool CheckBox3;
  bool CheckBox4;
  bool CheckBox5;
  bool CheckBox6;
  bool CheckBox7;
  bool CheckBox8;
  bool CheckBox9;
  bool CheckBox10;        // overall dimension
  std::u16string Edit9;   // overall dimension's gap, paper mm
  bool CheckBox11;        // keep value texts from overlapping
  std::u16string Edit10;  // minimum dimension, paper mm; empty or 0: off
  int32_t ComboBox6;      // tier 1's kind
  int32_t ComboBox7;      // tier 2's kind
  int32_t ComboBox8;      // tier 3's kind
  int32_t ComboBox9;      // tier 4's kind
  std::u16string Edit11;  // tier 1's layers; empty: every layer
  std::u16string Edit12;  // tier 2's layers
  std::u16string Edit13;  // tier 3's layers
  std::u16string Edit14;  // tier 4's layers
  std::u16string Edit15;  // gap between tiers, paper mm
  std::u16string Edit16;  // thickest wall, in the drawing's own mm
  bool CheckBox12;        // tiers on all four sides
  int32_t ComboBox10;     // dimension form: chain or running
  bool CheckBox13;        // running form: "0" at the base point

  bool operator==(const ControlState&) const = default;
};

// What a control shows and accepts, and where it is kept.
struct ControlInfo {
  ControlId id;
  ControlKind kind;
  std::u16string_view name;                // "ComboBox1"
  std::u16string_view caption;             // label, radio group caption or check box text
  std::u16string_view unit;                // unit label after an edit ("図寸mm"), or empty
  std::u16string_view note;                // explanatory note, or empty
  std::vector<std::u16string_view> items;  // lists and radio groups; empty for ComboBox3
  int32_t itemCount;                       // number of items (lists, radio groups), else 0
  int32_t maxLength;                       // edits: input limit in UTF-16 code units, else 0
  bool imeAllowed;                         // edits: whether the input method may be used
  // Its line in the .dat file (0-based; lines 0 and 1 are the window's
  // place), or -1 for a further option, kept in the .ini file by its name.
  int32_t datLine;
  // The control without which it does nothing, or ControlId::Count when it
  // always counts: a check box that must be on (the control stands under it),
  // or a list whose selected item must be one of enablingItems. With
  // enabledByLast after it, any of the lists from enabledBy to enabledByLast
  // (in ControlId order) brings it in.
  ControlId enabledBy;
  ControlId enabledByLast;
  uint32_t enablingItems;  // lists: bit i set when item i brings it in
};

// Whether the control is one of the options beyond the base dialog.
bool IsMoreOption(ControlId id);

const ControlInfo& Info(ControlId id);

// Whether the control is one of GroupBox1's check boxes, which choose the
// points of a range selection and do nothing in indicated-point mode.
bool IsRangePick(ControlId id);
// Whether the control does anything with these settings in this mode; one
// that does not is shown disabled, keeps its value and is saved as it is.
bool IsEnabled(ControlId id, const ControlState& s, const DialogMode& mode);
// The same for GroupBox1, the frame of the range picks.
bool RangePicksEnabled(const DialogMode& mode);
// Whether the control stands on the row of the one before it in the Tab
// order: that list alone brings it in (a tier's layers beside its kind, the
// running form's 0 beside the form), so the two read as one row of a table.
bool StandsBesideThePrevious(ControlId id);
// Where the focus goes for a control: itself, or when it does nothing the
// check box that would bring it in (a failed OK check may name a disabled one).
ControlId FocusableFor(ControlId id, const ControlState& s, const DialogMode& mode);

// A control's caption (Info(id).caption) for the chain's direction argument:
// a label that speaks of the horizontal says vertical or dimension line
// instead when the chain runs another way.
std::u16string CaptionFor(ControlId id, std::u16string_view directionArg);
// The notice's lines (kNoticeLines) for the chain's direction argument.
std::vector<std::u16string> NoticeLinesFor(std::u16string_view directionArg);
// The control named name (ASCII letters compared without case); none when unknown.
std::optional<ControlId> ControlByName(std::u16string_view name);

// The keyboard (Tab) order of the dialog, buttons excluded: the table's order.
const std::array<ControlId, kControlCount>& TabOrder();

// Typed access to a control's state; nullptr when the control is of another kind.
int32_t* IndexField(ControlState& s, ControlId id);  // lists and radio groups
const int32_t* IndexField(const ControlState& s, ControlId id);
std::u16string* TextField(ControlState& s, ControlId id);  // edits
const std::u16string* TextField(const ControlState& s, ControlId id);
bool* CheckField(ControlState& s, ControlId id);  // check boxes
const bool* CheckField(const ControlState& s, ControlId id);

// Edit values never hold control characters: the settings file keeps one
// value a line and the exchange file one command a line, so a line break
// would split them, and the others have no business in a drawing, where
// they would move a terminal's cursor, turn text around or hide in it.
// Refused are C0 (U+0000..U+001F), DEL, C1 (U+0080..U+009F), the line and
// paragraph separators, the bidirectional controls (U+202A..U+202E,
// U+2066..U+2069), U+FEFF, the noncharacters U+FFFE and U+FFFF, and a
// surrogate that is not half of a pair. This is the one rule: every way into
// an edit (each front end, the script, the settings file) refuses by it.
// c is a code point; a lone surrogate comes as its own value.
bool IsControlCharacter(char32_t c);
// Index of the first refused character in text (a whole pair is one
// character and never refused); none when it has none.
std::optional<size_t> FindControlCharacter(std::u16string_view text);
// The refusal: names the control and the character ("U+000D", "U+2028").
std::u16string ControlCharacterMessage(ControlId id, char16_t c);
// The first edit (in the keyboard order) whose text holds a control
// character, and that character.
struct ControlCharacterFault {
  ControlId edit;
  char16_t character;
};
std::optional<ControlCharacterFault> FindControlCharacter(const ControlState& s);

// text cut to at most maxLength UTF-16 code units, never splitting a surrogate pair.
std::u16string LimitText(std::u16string_view text, int32_t maxLength);

// The eleven texts of the text-kind list for this model.
std::vector<std::u16string> BuildTextKindItems(const TJGdata& JG);

// One OK check that failed: its number (1.. in the order of the checks),
// message and the control to focus.
struct CheckFailure {
  int number;
  std::u16string_view message;
  ControlId focus;
};

// The first OK check that fails, in the dialog's order; none when all pass.
std::optional<CheckFailure> FirstFailingCheck(const ControlState& s);

// The options the engine reads, from the controls as they stand.
DimOptions DeriveOptions(const ControlState& s);
