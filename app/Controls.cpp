#include "Controls.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <utility>

#include "Engine.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Points.h"
#include "TierPoints.h"

using MyFunc::FloatToText;
using MyFunc::IntToText;
using MyFunc::StrToFloatZ;

const std::u16string_view kNoticeLines[16] = {
    u"◇一括水平寸法線の設定は",
    u"　水平・垂直寸法線等の",
    u"　設定とは別に呼出・",
    u"　登録しており、",
    u"　それらの設定を",
    u"　共有利用していません",
    u"　",
    u"◆ブロック図形内のもの",
    u"　は処理出来ませんので",
    u"　御注意下さい。",
    u"　ブロック編集内で行う",
    u"　場合には、本ソフトを",
    u"　Jw_cadのインストール・",
    u"　フォルダに配置して",
    u"　実行を行う必要がある",
    u"　場合があります。",
};

namespace {

using Items = std::vector<std::u16string_view>;

// Made where the table is built: the table may be first asked for while
// other files' globals are made, before a global of this file would be.
Items MarkItems() {
  return {u"線矢印", u"△", u"□", u"Ｏ", u"○", u"■", u"▲", u"●", u"～", u"＞", u"／", u"△"};
}

constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// What OK asks of a control. Lists and radio groups: an item selected.
// Edits: the number the text reads as lies between low and high (each bound
// included or not).
struct OkCheck {
  int order = 0;  // its place among the OK checks, from 1; 0: not checked
  std::u16string_view message;
  double low = -kNoLimit;
  bool lowIncluded = true;
  double high = kNoLimit;
  bool highIncluded = true;
};

// How an edit's text reads as a number.
enum class Reading : uint8_t {
  // The base dialog's edits: StrToFloatZ, so a text that is no number reads as 0.
  Loose,
  // The further options' edits: a plain decimal number, which may have blanks
  // around it and be typed in full-width characters; anything else is no
  // number (NaN, refused by any check). Empty reads as 0 where that means
  // "none", else as no number.
  Typed,
  TypedEmptyIsZero,
};

// Everything about one control: what the front ends show, its state in
// ControlState and its designed default, its OK check, what it gives the
// engine and where it is kept (ControlInfo::datLine).
struct Row {
  ControlInfo info;
  std::u16string_view initial;  // the default as the settings files write it
  int32_t ControlState::*index = nullptr;
  std::u16string ControlState::*text = nullptr;
  bool ControlState::*flag = nullptr;
  OkCheck check;
  Reading reading = Reading::Loose;
  // What DimOptions takes from it; none for a control the engine does not read.
  int32_t DimOptions::*toIndex = nullptr;
  bool DimOptions::*toFlag = nullptr;
  std::u16string DimOptions::*toText = nullptr;
  double DimOptions::*toNumber = nullptr;

  Row&& Dat(int32_t line) && {
    info.datLine = line;
    return std::move(*this);
  }
  Row&& Initially(std::u16string_view value) && {
    initial = value;
    return std::move(*this);
  }
  // Lists and radio groups: refused with message unless an item is selected.
  Row&& Needs(int order, std::u16string_view message) && {
    check.order = order;
    check.message = message;
    return std::move(*this);
  }
  // Edits: refused with message unless low < number (low <= with lowIncluded)
  // and number < high (<= with highIncluded).
  Row&& Needs(int order, std::u16string_view message, double low, bool lowIncluded,
              double high = kNoLimit, bool highIncluded = true) && {
    check = {order, message, low, lowIncluded, high, highIncluded};
    return std::move(*this);
  }
  // Does nothing unless the check box is on.
  Row&& EnabledBy(ControlId box) && {
    info.enabledBy = box;
    info.enabledByLast = box;
    return std::move(*this);
  }
  // Does nothing unless one of the lists first..last has one of the items selected.
  Row&& EnabledBy(ControlId first, ControlId last, std::initializer_list<int> items) && {
    info.enabledBy = first;
    info.enabledByLast = last;
    for (const int item : items) info.enablingItems |= uint32_t{1} << item;
    return std::move(*this);
  }
  Row&& Reads(Reading how) && {
    reading = how;
    return std::move(*this);
  }
  Row&& Gives(int32_t DimOptions::*to) && {
    toIndex = to;
    return std::move(*this);
  }
  Row&& Gives(bool DimOptions::*to) && {
    toFlag = to;
    return std::move(*this);
  }
  Row&& Gives(std::u16string DimOptions::*to) && {
    toText = to;
    return std::move(*this);
  }
  Row&& Gives(double DimOptions::*to) && {
    toNumber = to;
    return std::move(*this);
  }
};

Row List(ControlId id, int32_t ControlState::*field, std::u16string_view name,
         std::u16string_view caption, Items items, int32_t count) {
  Row r;
  r.info = {id,
            ControlKind::List,
            name,
            caption,
            u"",
            u"",
            std::move(items),
            count,
            0,
            false,
            -1,
            ControlId::Count,
            ControlId::Count,
            0};
  r.index = field;
  return r;
}
Row Edit(ControlId id, std::u16string ControlState::*field, std::u16string_view name,
         std::u16string_view caption, std::u16string_view unit, std::u16string_view note,
         int32_t maxLength, bool ime) {
  Row r;
  r.info = {id,
            ControlKind::Edit,
            name,
            caption,
            unit,
            note,
            {},
            0,
            maxLength,
            ime,
            -1,
            ControlId::Count,
            ControlId::Count,
            0};
  r.text = field;
  return r;
}
Row Radio(ControlId id, int32_t ControlState::*field, std::u16string_view name,
          std::u16string_view caption, Items items) {
  const auto n = static_cast<int32_t>(items.size());
  Row r;
  r.info = {id,
            ControlKind::Radio,
            name,
            caption,
            u"",
            u"",
            std::move(items),
            n,
            0,
            false,
            -1,
            ControlId::Count,
            ControlId::Count,
            0};
  r.index = field;
  return r;
}
Row Check(ControlId id, bool ControlState::*field, std::u16string_view name,
          std::u16string_view caption) {
  Row r;
  r.info = {id,
            ControlKind::Check,
            name,
            caption,
            u"",
            u"",
            {},
            0,
            0,
            false,
            -1,
            ControlId::Count,
            ControlId::Count,
            0};
  r.flag = field;
  return r;
}

using S = ControlState;
using D = DimOptions;
using I = ControlId;

// The items of the tier kinds and of the dimension form that bring other
// controls in.
constexpr int kTierCentres = 2;   // 芯
constexpr int kTierWalls = 3;     // 壁芯
constexpr int kTierOpenings = 4;  // 開口
constexpr int kRunningForm = 1;   // 累進

// One row per control, in the dialog's keyboard order. The further options
// come after the base dialog's controls and have no .dat line (the .ini file
// keeps them by name); their OK checks come after the base dialog's twelve,
// which keep their numbers.
// clang-format off
std::vector<Row> MakeRows() {
  std::vector<Row> rows;
  rows.push_back(List(I::ComboBox1, &S::ComboBox1, u"ComboBox1", u"始点", MarkItems(), 12)
      .Dat(2).Initially(u"0").Needs(1, u"始点側の端点・矢印を指定して下さい")
      .Gives(&D::StartMark));
  rows.push_back(List(I::ComboBox2, &S::ComboBox2, u"ComboBox2", u"終点", MarkItems(), 12)
      .Dat(3).Initially(u"0").Needs(2, u"終点側の端点・矢印を指定して下さい")
      .Gives(&D::EndMark));
  // Items come from the drawing each run; nothing is selected until the user picks one.
  rows.push_back(List(I::ComboBox3, &S::ComboBox3, u"ComboBox3", u"寸法値の文字種", {}, 11)
      .Dat(4).Initially(u"-1").Needs(6, u"寸法値の文字種類を指定して下さい")
      .Gives(&D::TextKind));
  rows.push_back(Edit(I::Edit1, &S::Edit1, u"Edit1", u"端点倍率", u"",
                      u"（点マーカ　線矢印を除く）", 16, false)
      .Dat(7).Initially(u"1").Needs(3, u"端点（点マーカ）の倍率を指定して下さい", 0, false)
      .Gives(&D::MarkerScale));
  rows.push_back(Edit(I::Edit2, &S::Edit2, u"Edit2", u"接頭文字", u"", u"", 32, true)
      .Dat(8).Gives(&D::Prefix));
  rows.push_back(Edit(I::Edit3, &S::Edit3, u"Edit3", u"接尾文字", u"", u"", 32, true)
      .Dat(9).Gives(&D::Suffix));
  // Never checked: any number, and a text that is none reads as 0.
  rows.push_back(Edit(I::Edit4, &S::Edit4, u"Edit4", u"寸法値と水平線との距離", u"図寸mm", u"",
                      16, false)
      .Dat(10).Initially(u"0.5").Gives(&D::TextGap));
  rows.push_back(List(I::ComboBox4, &S::ComboBox4, u"ComboBox4", u"寸法値の精度",
                      {u"1", u"0.1", u"0.01", u"0.001", u"0.0001", u"0.00001", u"0.000001",
                       u"0.0000001", u"0.00000001"}, 9)
      .Dat(5).Initially(u"3").Needs(7, u"寸法値の精度を指定して下さい")
      .Gives(&D::Precision));
  rows.push_back(Edit(I::Edit7, &S::Edit7, u"Edit7", u"長さ", u"図寸mm", u"（線矢印）", 8, false)
      .Dat(13).Initially(u"3").Needs(4, u"矢印の長さを入力して下さい", 0, false, 1000, true)
      .Gives(&D::ArrowLength));
  rows.push_back(Edit(I::Edit8, &S::Edit8, u"Edit8", u"角度", u"°", u"（線矢印）", 8, false)
      .Dat(14).Initially(u"15").Needs(5, u"矢印の角度を入力して下さい", 0, false, 180, false)
      .Gives(&D::ArrowAngle));
  rows.push_back(Check(I::CheckBox1, &S::CheckBox1, u"CheckBox1", u"３桁毎カンマ付加")
      .Dat(17).Initially(u"0").Gives(&D::ThousandsComma));
  rows.push_back(Check(I::CheckBox2, &S::CheckBox2, u"CheckBox2", u"単位の付加")
      .Dat(18).Initially(u"0").Gives(&D::AppendUnit));
  rows.push_back(List(I::ComboBox5, &S::ComboBox5, u"ComboBox5", u"寸法値の丸め",
                      {u"切り捨て", u"切り上げ", u"四捨五入"}, 3)
      .Dat(6).Initially(u"2").Needs(8, u"寸法値の丸め方法を指定して下さい")
      .Gives(&D::Rounding));
  rows.push_back(Radio(I::RadioGroup1, &S::RadioGroup1, u"RadioGroup1", u"小数点以下の０表示",
                       {u"無", u"有"})
      .Dat(15).Initially(u"0").Needs(9, u"寸法値の小数点以下０表示を無しか有りか指定して下さい")
      .Gives(&D::ShowTrailingZeros));
  rows.push_back(Radio(I::RadioGroup2, &S::RadioGroup2, u"RadioGroup2", u"寸法値の単位",
                       {u"mm", u"ｍ"})
      .Dat(16).Initially(u"0").Needs(10, u"寸法値の単位をmmかｍか指定して下さい")
      .Gives(&D::ValueUnit));
  rows.push_back(Check(I::CheckBox3, &S::CheckBox3, u"CheckBox3", u"寸法値を全角化")
      .Dat(19).Initially(u"0").Gives(&D::FullWidth));
  rows.push_back(Check(I::CheckBox4, &S::CheckBox4, u"CheckBox4", u"寸法図形化")
      .Dat(20).Initially(u"0").Gives(&D::AsDimensionEntity));
  rows.push_back(Edit(I::Edit5, &S::Edit5, u"Edit5", u"計測点と寸法補助線の距離", u"図寸mm", u"",
                      16, false)
      .Dat(11).Initially(u"2").Needs(11, u"計測点と寸法補助線の距離　を入力して下さい", 0, true)
      .Gives(&D::ExtensionOffset));
  rows.push_back(Edit(I::Edit6, &S::Edit6, u"Edit6", u"寸法補助線のはみ出し距離", u"図寸mm", u"",
                      16, false)
      .Dat(12).Initially(u"2").Needs(12, u"寸法補助線のはみ出し距離　を入力して下さい", 0, true)
      .Gives(&D::ExtensionOvershoot));
  rows.push_back(Radio(I::RadioGroup3, &S::RadioGroup3, u"RadioGroup3", u"寸法間隔が狭い場合",
                       {u"斜線(／)", u"黒丸(点)"})
      .Dat(21).Initially(u"0").Gives(&D::NarrowMark));
  rows.push_back(Check(I::CheckBox5, &S::CheckBox5, u"CheckBox5", u"高さ点側の線分の端点")
      .Dat(22).Initially(u"0").Gives(&D::PickNearEnds));
  rows.push_back(Check(I::CheckBox6, &S::CheckBox6, u"CheckBox6", u"高さ点反対側の線分の端点")
      .Dat(23).Initially(u"0").Gives(&D::PickFarEnds));
  rows.push_back(Check(I::CheckBox7, &S::CheckBox7, u"CheckBox7", u"点・点マーカの配置点")
      .Dat(24).Initially(u"0").Gives(&D::PickPoints));
  rows.push_back(Check(I::CheckBox8, &S::CheckBox8, u"CheckBox8", u"円弧の中心点")
      .Dat(25).Initially(u"0").Gives(&D::PickArcCenters));
  rows.push_back(Check(I::CheckBox9, &S::CheckBox9, u"CheckBox9", u"円弧の端点")
      .Dat(26).Initially(u"0").Gives(&D::PickArcEnds));
  // The further options.
  rows.push_back(Check(I::CheckBox10, &S::CheckBox10, u"CheckBox10", u"全体寸法を追加")
      .Initially(u"0").Gives(&D::OverallDimension));
  rows.push_back(Edit(I::Edit9, &S::Edit9, u"Edit9", u"全体寸法の間隔", u"図寸mm", u"", 16, false)
      .Initially(u"10").Reads(Reading::Typed).Needs(13, u"全体寸法の間隔　を入力して下さい", 0, false)
      .EnabledBy(I::CheckBox10).Gives(&D::OverallGap));
  rows.push_back(Check(I::CheckBox11, &S::CheckBox11, u"CheckBox11", u"寸法値の重なりを避ける")
      .Initially(u"0").Gives(&D::AvoidCollisions));
  // Empty reads as 0: no shortest span.
  rows.push_back(Edit(I::Edit10, &S::Edit10, u"Edit10", u"最小寸法", u"図寸mm", u"", 16, false)
      .Reads(Reading::TypedEmptyIsZero).Needs(14, u"最小寸法　を入力して下さい", 0, true)
      .Gives(&D::MinimumSpan));
  // The tier table: a kind and a layer filter a tier, in the order a row shows them.
  const std::u16string_view tierRows[4][3] = {
      {u"ComboBox6", u"1段目", u"Edit11"},
      {u"ComboBox7", u"2段目", u"Edit12"},
      {u"ComboBox8", u"3段目", u"Edit13"},
      {u"ComboBox9", u"4段目", u"Edit14"}};
  const I tierKinds[4] = {I::ComboBox6, I::ComboBox7, I::ComboBox8, I::ComboBox9};
  int32_t S::*const tierKindStates[4] = {&S::ComboBox6, &S::ComboBox7, &S::ComboBox8,
                                         &S::ComboBox9};
  int32_t D::*const tierKindOptions[4] = {&D::Tier1Kind, &D::Tier2Kind, &D::Tier3Kind,
                                          &D::Tier4Kind};
  const I tierLayers[4] = {I::Edit11, I::Edit12, I::Edit13, I::Edit14};
  std::u16string S::*const tierLayerStates[4] = {&S::Edit11, &S::Edit12, &S::Edit13, &S::Edit14};
  std::u16string D::*const tierLayerOptions[4] = {&D::Tier1Layers, &D::Tier2Layers,
                                                  &D::Tier3Layers, &D::Tier4Layers};
  const std::u16string_view tierMessages[4] = {
      u"1段目の寸法の種類を指定して下さい", u"2段目の寸法の種類を指定して下さい",
      u"3段目の寸法の種類を指定して下さい", u"4段目の寸法の種類を指定して下さい"};
  for (int k = 0; k < 4; ++k) {
    rows.push_back(List(tierKinds[k], tierKindStates[k], tierRows[k][0], tierRows[k][1],
                        Items(std::begin(kTierKindNames), std::end(kTierKindNames)),
                        kTierKindCount)
        .Initially(k == 0 ? u"1" : u"0").Needs(15 + k, tierMessages[k])
        .Gives(tierKindOptions[k]));
    // The picked points take no layers: only the kinds that read lines do.
    rows.push_back(Edit(tierLayers[k], tierLayerStates[k], tierRows[k][2], u"画層", u"",
                        u"（空欄：全画層）", 64, true)
        .EnabledBy(tierKinds[k], tierKinds[k], {kTierCentres, kTierWalls, kTierOpenings})
        .Gives(tierLayerOptions[k]));
  }
  rows.push_back(Edit(I::Edit15, &S::Edit15, u"Edit15", u"段の間隔", u"図寸mm", u"", 16, false)
      .Initially(u"8").Reads(Reading::Typed).Needs(19, u"段の間隔　を入力して下さい", 0, false)
      .Gives(&D::TierGap));
  rows.push_back(Edit(I::Edit16, &S::Edit16, u"Edit16", u"壁厚の上限", u"実寸mm", u"", 16, false)
      .Initially(u"350").Reads(Reading::Typed).Needs(20, u"壁厚の上限　を入力して下さい", 0, false)
      .EnabledBy(I::ComboBox6, I::ComboBox9, {kTierWalls, kTierOpenings})
      .Gives(&D::WallThicknessMax));
  rows.push_back(Check(I::CheckBox12, &S::CheckBox12, u"CheckBox12", u"外周寸法（4方向）")
      .Initially(u"0").Gives(&D::AllSides));
  rows.push_back(List(I::ComboBox10, &S::ComboBox10, u"ComboBox10", u"寸法の形式",
                      {u"直列", u"累進"}, 2)
      .Initially(u"0").Needs(21, u"寸法の形式を指定して下さい").Gives(&D::DimensionForm));
  rows.push_back(Check(I::CheckBox13, &S::CheckBox13, u"CheckBox13", u"起点に0を記入")
      .Initially(u"0").EnabledBy(I::ComboBox10, I::ComboBox10, {kRunningForm})
      .Gives(&D::RunningZeroAtBase));
  return rows;
}
// clang-format on

struct Tables {
  std::vector<Row> rows;                            // keyboard order
  std::array<const Row*, kControlCount> byId{};     // indexed by ControlId
  std::array<ControlId, kControlCount> tabOrder{};  // the rows' ids
  std::vector<const Row*> checks;                   // the checked rows, in check order
};

const Tables& TheTables() {
  static const Tables tables = [] {
    Tables t;
    t.rows = MakeRows();
    for (size_t n = 0; n < t.rows.size(); ++n) {
      const Row& r = t.rows[n];
      t.byId[static_cast<size_t>(r.info.id)] = &r;
      t.tabOrder[n] = r.info.id;
      if (r.check.order > 0) t.checks.push_back(&r);
    }
    std::sort(t.checks.begin(), t.checks.end(),
              [](const Row* a, const Row* b) { return a->check.order < b->check.order; });
    return t;
  }();
  return tables;
}

const Row& RowOf(ControlId id) { return *TheTables().byId[static_cast<size_t>(id)]; }

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\u3000'; }

// A full-width digit, sign or point as its ASCII twin; any other character as it is.
char16_t HalfWidth(char16_t c) {
  if (c >= u'０' && c <= u'９') return static_cast<char16_t>(u'0' + (c - u'０'));
  switch (c) {
    case u'．': return u'.';
    case u'＋': return u'+';
    case u'－':
    case u'\u2212': return u'-';  // the minus sign
    default: return c;
  }
}

// A sign, digits and at most one point, with a digit somewhere; blanks
// around it. No exponent, no "inf" or "nan": a length is typed as digits.
double TypedNumber(std::u16string_view text, bool emptyIsZero) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return emptyIsZero ? 0 : kNone;
  std::string ascii;
  bool digit = false;
  bool point = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = HalfWidth(text[i]);
    if (c >= u'0' && c <= u'9') {
      digit = true;
    } else if (c == u'.' && !point) {
      point = true;
    } else if (!((c == u'+' || c == u'-') && i == 0)) {
      return kNone;
    }
    ascii += static_cast<char>(c);
  }
  if (!digit) return kNone;
  // from_chars takes no "+".
  const char* first = ascii.data() + (ascii.front() == '+' ? 1 : 0);
  const char* last = ascii.data() + ascii.size();
  double v = 0;
  const auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || end != last || !std::isfinite(v)) return kNone;
  return v;
}

// The number an edit's text gives the engine and the OK check.
double NumberOf(const Row& r, const ControlState& s) {
  switch (r.reading) {
    case Reading::Loose: return StrToFloatZ(s.*r.text);
    case Reading::Typed: return TypedNumber(s.*r.text, false);
    case Reading::TypedEmptyIsZero: return TypedNumber(s.*r.text, true);
  }
  return StrToFloatZ(s.*r.text);
}

bool Passes(const Row& r, const ControlState& s) {
  if (r.index != nullptr) {
    const int32_t index = s.*r.index;
    return index >= 0 && index < r.info.itemCount;
  }
  const OkCheck& c = r.check;
  const double v = NumberOf(r, s);
  // NaN fails both bounds.
  const bool aboveLow = c.lowIncluded ? v >= c.low : v > c.low;
  const bool belowHigh = c.highIncluded ? v <= c.high : v < c.high;
  return aboveLow && belowHigh;
}

}  // namespace

ControlState::ControlState() {
  for (const Row& r : TheTables().rows) {
    if (r.index != nullptr) this->*r.index = MyFunc::StrToIntZ(r.initial);
    if (r.text != nullptr) this->*r.text = std::u16string(r.initial);
    if (r.flag != nullptr) this->*r.flag = r.initial == u"1";
  }
}

const ControlInfo& Info(ControlId id) { return RowOf(id).info; }

bool IsMoreOption(ControlId id) { return Info(id).datLine < 0; }

const std::array<ControlId, kControlCount>& TabOrder() { return TheTables().tabOrder; }

std::optional<ControlId> ControlByName(std::u16string_view name) {
  for (const Row& r : TheTables().rows) {
    if (SameNameIgnoringCase(r.info.name, name)) return r.info.id;
  }
  return std::nullopt;
}

const int32_t* IndexField(const ControlState& s, ControlId id) {
  const Row& r = RowOf(id);
  return r.index != nullptr ? &(s.*r.index) : nullptr;
}
int32_t* IndexField(ControlState& s, ControlId id) {
  return const_cast<int32_t*>(IndexField(static_cast<const ControlState&>(s), id));
}

const std::u16string* TextField(const ControlState& s, ControlId id) {
  const Row& r = RowOf(id);
  return r.text != nullptr ? &(s.*r.text) : nullptr;
}
std::u16string* TextField(ControlState& s, ControlId id) {
  return const_cast<std::u16string*>(TextField(static_cast<const ControlState&>(s), id));
}

const bool* CheckField(const ControlState& s, ControlId id) {
  const Row& r = RowOf(id);
  return r.flag != nullptr ? &(s.*r.flag) : nullptr;
}
bool* CheckField(ControlState& s, ControlId id) {
  return const_cast<bool*>(CheckField(static_cast<const ControlState&>(s), id));
}

bool IsControlCharacter(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF ||
         c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF);
}

std::optional<size_t> FindControlCharacter(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (MyFunc::PairAt(text, i)) {
      ++i;
      continue;
    }
    if (IsControlCharacter(text[i])) return i;
  }
  return std::nullopt;
}

std::u16string ControlCharacterMessage(ControlId id, char16_t c) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string code = u"U+";
  for (int shift = 12; shift >= 0; shift -= 4) code += kHex[(c >> shift) & 0xF];
  const ControlInfo& info = Info(id);
  return u"「" + std::u16string(info.caption) + u"」(" + std::u16string(info.name) +
         u") に制御文字 " + code + u" は入力できません";
}

std::optional<ControlCharacterFault> FindControlCharacter(const ControlState& s) {
  for (const ControlId id : TabOrder()) {
    const std::u16string* text = TextField(s, id);
    if (!text) continue;
    if (const auto at = FindControlCharacter(*text)) return ControlCharacterFault{id, (*text)[*at]};
  }
  return std::nullopt;
}

std::u16string LimitText(std::u16string_view text, int32_t maxLength) {
  if (maxLength < 0) maxLength = 0;
  if (text.size() <= static_cast<size_t>(maxLength)) return std::u16string(text);
  size_t n = static_cast<size_t>(maxLength);
  // Keep pairs whole: a high surrogate whose partner falls beyond the limit goes too.
  if (n > 0 && MyFunc::SurrogateKind(text[n - 1]) == 1) --n;
  return std::u16string(text.substr(0, n));
}

namespace {

// The ways a chain can run, as the dialog names them.
enum class Heading { Horizontal, Vertical, Other };

Heading HeadingOf(std::u16string_view directionArg) {
  if (directionArg.empty()) return Heading::Horizontal;
  if (directionArg == u"v" || directionArg == u"V") return Heading::Vertical;
  return Heading::Other;
}

// What the title and the notice call the chain.
std::u16string_view ChainName(Heading heading) {
  switch (heading) {
    case Heading::Horizontal: return u"一括水平寸法線";
    case Heading::Vertical: return u"一括垂直寸法線";
    case Heading::Other: return u"一括寸法線";
  }
  return u"一括寸法線";
}

}  // namespace

std::u16string AppCaptionFor(std::u16string_view directionArg) {
  const Heading heading = HeadingOf(directionArg);
  const std::u16string title = u"kz47－" + std::u16string(ChainName(heading)) + u"の作図";
  if (heading != Heading::Other) return title;
  const std::optional<double> degrees = DirectionFromArgument(directionArg);
  if (!degrees) return title + u"（方向の指定が不正）";
  return title + u"（" + FloatToText(*degrees) + u"°）";
}

DialogMode DialogModeFor(std::u16string_view firstArg, std::u16string_view directionArg) {
  return DialogMode{IsIndicatedPointMode(firstArg), std::u16string(directionArg)};
}

bool IsRangePick(ControlId id) { return id >= ControlId::CheckBox5 && id <= ControlId::CheckBox9; }

bool RangePicksEnabled(const DialogMode& mode) { return !mode.indicatedPoints; }

bool IsEnabled(ControlId id, const ControlState& s, const DialogMode& mode) {
  if (IsRangePick(id) && !RangePicksEnabled(mode)) return false;
  const ControlInfo& info = Info(id);
  if (info.enabledBy == ControlId::Count) return true;
  for (auto n = static_cast<int>(info.enabledBy); n <= static_cast<int>(info.enabledByLast); ++n) {
    const auto by = static_cast<ControlId>(n);
    if (const bool* box = CheckField(s, by)) {
      if (*box) return true;
    } else {
      const int32_t item = *IndexField(s, by);
      if (item >= 0 && item < 32 && (info.enablingItems >> item & 1u) != 0) return true;
    }
  }
  return false;
}

bool StandsBesideThePrevious(ControlId id) {
  const auto& order = TabOrder();
  const auto at = std::find(order.begin(), order.end(), id);
  if (at == order.begin() || at == order.end()) return false;
  const ControlId previous = *(at - 1);
  const ControlInfo& info = Info(id);
  return info.enabledBy == previous && info.enabledByLast == previous &&
         Info(previous).kind == ControlKind::List;
}

ControlId FocusableFor(ControlId id, const ControlState& s, const DialogMode& mode) {
  if (IsEnabled(id, s, mode)) return id;
  const ControlId by = Info(id).enabledBy;
  return by != ControlId::Count && IsEnabled(by, s, mode) ? by : id;
}

std::u16string CaptionFor(ControlId id, std::u16string_view directionArg) {
  const std::u16string_view caption = Info(id).caption;
  if (id != ControlId::Edit4) return std::u16string(caption);
  switch (HeadingOf(directionArg)) {
    case Heading::Horizontal: return std::u16string(caption);
    case Heading::Vertical: return u"寸法値と垂直線との距離";
    case Heading::Other: return u"寸法値と寸法線との距離";
  }
  return std::u16string(caption);
}

std::vector<std::u16string> NoticeLinesFor(std::u16string_view directionArg) {
  std::vector<std::u16string> lines(std::begin(kNoticeLines), std::end(kNoticeLines));
  lines[0] = u"◇" + std::u16string(ChainName(HeadingOf(directionArg))) + u"の設定は";
  return lines;
}

std::vector<std::u16string> BuildTextKindItems(const TJGdata& JG) {
  std::vector<std::u16string> items;
  items.reserve(11);
  if (JG.CurMjs == 0) {
    items.push_back(u"現在の文字種(Free)");
  } else {
    items.push_back(u"現在の文字種(No" + IntToText(JG.CurMjs) + u")");
  }
  for (int32_t i = 1; i <= 10; ++i) {
    const TJwwMojisyu& k = JG.Mojisyu[i];
    items.push_back(u"No" + IntToText(i) + u": W" + FloatToText(k.W) + u" H" + FloatToText(k.H) +
                    u" D" + FloatToText(k.D));
  }
  return items;
}

std::optional<CheckFailure> FirstFailingCheck(const ControlState& s) {
  for (const Row* r : TheTables().checks) {
    if (!Passes(*r, s)) return CheckFailure{r->check.order, r->check.message, r->info.id};
  }
  return std::nullopt;
}

DimOptions DeriveOptions(const ControlState& s) {
  DimOptions o;
  for (const Row& r : TheTables().rows) {
    if (r.toIndex != nullptr) o.*r.toIndex = s.*r.index;
    if (r.toFlag != nullptr) o.*r.toFlag = s.*r.flag;
    if (r.toText != nullptr) o.*r.toText = s.*r.text;
    if (r.toNumber != nullptr) o.*r.toNumber = NumberOf(r, s);
  }
  return o;
}
