#include "Controls.h"

#include <array>

#include "Engine.h"
#include "JwwGaibu.h"
#include "MyFunc.h"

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

const ControlId kTabOrder[kControlCount] = {
    ControlId::ComboBox1, ControlId::ComboBox2,   ControlId::ComboBox3,   ControlId::Edit1,
    ControlId::Edit2,     ControlId::Edit3,       ControlId::Edit4,       ControlId::ComboBox4,
    ControlId::Edit7,     ControlId::Edit8,       ControlId::CheckBox1,   ControlId::CheckBox2,
    ControlId::ComboBox5, ControlId::RadioGroup1, ControlId::RadioGroup2, ControlId::CheckBox3,
    ControlId::CheckBox4, ControlId::Edit5,       ControlId::Edit6,       ControlId::RadioGroup3,
    ControlId::CheckBox5, ControlId::CheckBox6,   ControlId::CheckBox7,   ControlId::CheckBox8,
    ControlId::CheckBox9, ControlId::CheckBox10,  ControlId::Edit9,       ControlId::CheckBox11,
    ControlId::Edit10,
};

namespace {

using Items = std::vector<std::u16string_view>;

const Items kMarkItems = {u"線矢印", u"△", u"□",  u"Ｏ", u"○",  u"■",
                          u"▲",      u"●", u"～", u"＞", u"／", u"△"};

ControlInfo List(ControlId id, std::u16string_view name, std::u16string_view caption, Items items,
                 int32_t count) {
  return {id, ControlKind::List, name, caption, u"", u"", std::move(items), count, 0, false};
}
ControlInfo Edit(ControlId id, std::u16string_view name, std::u16string_view caption,
                 std::u16string_view unit, std::u16string_view note, int32_t maxLength, bool ime) {
  return {id, ControlKind::Edit, name, caption, unit, note, {}, 0, maxLength, ime};
}
ControlInfo Radio(ControlId id, std::u16string_view name, std::u16string_view caption,
                  Items items) {
  const auto n = static_cast<int32_t>(items.size());
  return {id, ControlKind::Radio, name, caption, u"", u"", std::move(items), n, 0, false};
}
ControlInfo Check(ControlId id, std::u16string_view name, std::u16string_view caption) {
  return {id, ControlKind::Check, name, caption, u"", u"", {}, 0, 0, false};
}

// Indexed by ControlId.
const std::array<ControlInfo, kControlCount>& Table() {
  static const std::array<ControlInfo, kControlCount> table = {
      List(ControlId::ComboBox1, u"ComboBox1", u"始点", kMarkItems, 12),
      List(ControlId::ComboBox2, u"ComboBox2", u"終点", kMarkItems, 12),
      // Items come from the drawing each run.
      List(ControlId::ComboBox3, u"ComboBox3", u"寸法値の文字種", {}, 11),
      List(ControlId::ComboBox4, u"ComboBox4", u"寸法値の精度",
           {u"1", u"0.1", u"0.01", u"0.001", u"0.0001", u"0.00001", u"0.000001", u"0.0000001",
            u"0.00000001"},
           9),
      List(ControlId::ComboBox5, u"ComboBox5", u"寸法値の丸め",
           {u"切り捨て", u"切り上げ", u"四捨五入"}, 3),
      Edit(ControlId::Edit1, u"Edit1", u"端点倍率", u"", u"（点マーカ　線矢印を除く）", 16, false),
      Edit(ControlId::Edit2, u"Edit2", u"接頭文字", u"", u"", 32, true),
      Edit(ControlId::Edit3, u"Edit3", u"接尾文字", u"", u"", 32, true),
      Edit(ControlId::Edit4, u"Edit4", u"寸法値と水平線との距離", u"図寸mm", u"", 16, false),
      Edit(ControlId::Edit5, u"Edit5", u"計測点と寸法補助線の距離", u"図寸mm", u"", 16, false),
      Edit(ControlId::Edit6, u"Edit6", u"寸法補助線のはみ出し距離", u"図寸mm", u"", 16, false),
      Edit(ControlId::Edit7, u"Edit7", u"長さ", u"図寸mm", u"（線矢印）", 8, false),
      Edit(ControlId::Edit8, u"Edit8", u"角度", u"°", u"（線矢印）", 8, false),
      Radio(ControlId::RadioGroup1, u"RadioGroup1", u"小数点以下の０表示", {u"無", u"有"}),
      Radio(ControlId::RadioGroup2, u"RadioGroup2", u"寸法値の単位", {u"mm", u"ｍ"}),
      Radio(ControlId::RadioGroup3, u"RadioGroup3", u"寸法間隔が狭い場合",
            {u"斜線(／)", u"黒丸(点)"}),
      Check(ControlId::CheckBox1, u"CheckBox1", u"３桁毎カンマ付加"),
      Check(ControlId::CheckBox2, u"CheckBox2", u"単位の付加"),
      Check(ControlId::CheckBox3, u"CheckBox3", u"寸法値を全角化"),
      Check(ControlId::CheckBox4, u"CheckBox4", u"寸法図形化"),
      Check(ControlId::CheckBox5, u"CheckBox5", u"高さ点側の線分の端点"),
      Check(ControlId::CheckBox6, u"CheckBox6", u"高さ点反対側の線分の端点"),
      Check(ControlId::CheckBox7, u"CheckBox7", u"点・点マーカの配置点"),
      Check(ControlId::CheckBox8, u"CheckBox8", u"円弧の中心点"),
      Check(ControlId::CheckBox9, u"CheckBox9", u"円弧の端点"),
      Check(ControlId::CheckBox10, u"CheckBox10", u"全体寸法を追加"),
      Edit(ControlId::Edit9, u"Edit9", u"全体寸法の間隔", u"図寸mm", u"", 16, false),
      Check(ControlId::CheckBox11, u"CheckBox11", u"寸法値の重なりを避ける"),
      Edit(ControlId::Edit10, u"Edit10", u"最小寸法", u"図寸mm", u"", 16, false),
  };
  return table;
}

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool HasSelection(int32_t index, ControlId id) { return index >= 0 && index < Info(id).itemCount; }

}  // namespace

const ControlInfo& Info(ControlId id) { return Table()[static_cast<size_t>(id)]; }

std::optional<ControlId> ControlByName(std::u16string_view name) {
  for (const ControlInfo& c : Table()) {
    if (SameNameIgnoringCase(c.name, name)) return c.id;
  }
  return std::nullopt;
}

const int32_t* IndexField(const ControlState& s, ControlId id) {
  switch (id) {
    case ControlId::ComboBox1: return &s.ComboBox1;
    case ControlId::ComboBox2: return &s.ComboBox2;
    case ControlId::ComboBox3: return &s.ComboBox3;
    case ControlId::ComboBox4: return &s.ComboBox4;
    case ControlId::ComboBox5: return &s.ComboBox5;
    case ControlId::RadioGroup1: return &s.RadioGroup1;
    case ControlId::RadioGroup2: return &s.RadioGroup2;
    case ControlId::RadioGroup3: return &s.RadioGroup3;
    default: return nullptr;
  }
}
int32_t* IndexField(ControlState& s, ControlId id) {
  return const_cast<int32_t*>(IndexField(static_cast<const ControlState&>(s), id));
}

const std::u16string* TextField(const ControlState& s, ControlId id) {
  switch (id) {
    case ControlId::Edit1: return &s.Edit1;
    case ControlId::Edit2: return &s.Edit2;
    case ControlId::Edit3: return &s.Edit3;
    case ControlId::Edit4: return &s.Edit4;
    case ControlId::Edit5: return &s.Edit5;
    case ControlId::Edit6: return &s.Edit6;
    case ControlId::Edit7: return &s.Edit7;
    case ControlId::Edit8: return &s.Edit8;
    case ControlId::Edit9: return &s.Edit9;
    case ControlId::Edit10: return &s.Edit10;
    default: return nullptr;
  }
}
std::u16string* TextField(ControlState& s, ControlId id) {
  return const_cast<std::u16string*>(TextField(static_cast<const ControlState&>(s), id));
}

const bool* CheckField(const ControlState& s, ControlId id) {
  switch (id) {
    case ControlId::CheckBox1: return &s.CheckBox1;
    case ControlId::CheckBox2: return &s.CheckBox2;
    case ControlId::CheckBox3: return &s.CheckBox3;
    case ControlId::CheckBox4: return &s.CheckBox4;
    case ControlId::CheckBox5: return &s.CheckBox5;
    case ControlId::CheckBox6: return &s.CheckBox6;
    case ControlId::CheckBox7: return &s.CheckBox7;
    case ControlId::CheckBox8: return &s.CheckBox8;
    case ControlId::CheckBox9: return &s.CheckBox9;
    case ControlId::CheckBox10: return &s.CheckBox10;
    case ControlId::CheckBox11: return &s.CheckBox11;
    default: return nullptr;
  }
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
  for (const ControlId id : kTabOrder) {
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

std::u16string AppCaptionFor(std::u16string_view directionArg) {
  if (directionArg.empty()) return std::u16string(kAppCaption);
  if (directionArg == u"v" || directionArg == u"V") return u"kz47－一括垂直寸法線の作図";
  const std::optional<double> degrees = DirectionFromArgument(directionArg);
  if (!degrees) return u"kz47－一括寸法線の作図（方向の指定が不正）";
  return u"kz47－一括寸法線の作図（" + FloatToText(*degrees) + u"°）";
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
  const double scale = StrToFloatZ(s.Edit1);
  const double length = StrToFloatZ(s.Edit7);
  const double angle = StrToFloatZ(s.Edit8);
  const struct {
    bool passes;
    std::u16string_view message;
    ControlId focus;
  } checks[] = {
      {HasSelection(s.ComboBox1, ControlId::ComboBox1), u"始点側の端点・矢印を指定して下さい",
       ControlId::ComboBox1},
      {HasSelection(s.ComboBox2, ControlId::ComboBox2), u"終点側の端点・矢印を指定して下さい",
       ControlId::ComboBox2},
      {scale > 0, u"端点（点マーカ）の倍率を指定して下さい", ControlId::Edit1},
      {length > 0 && length <= 1000, u"矢印の長さを入力して下さい", ControlId::Edit7},
      {angle > 0 && angle < 180, u"矢印の角度を入力して下さい", ControlId::Edit8},
      {HasSelection(s.ComboBox3, ControlId::ComboBox3), u"寸法値の文字種類を指定して下さい",
       ControlId::ComboBox3},
      {HasSelection(s.ComboBox4, ControlId::ComboBox4), u"寸法値の精度を指定して下さい",
       ControlId::ComboBox4},
      {HasSelection(s.ComboBox5, ControlId::ComboBox5), u"寸法値の丸め方法を指定して下さい",
       ControlId::ComboBox5},
      {HasSelection(s.RadioGroup1, ControlId::RadioGroup1),
       u"寸法値の小数点以下０表示を無しか有りか指定して下さい", ControlId::RadioGroup1},
      {HasSelection(s.RadioGroup2, ControlId::RadioGroup2), u"寸法値の単位をmmかｍか指定して下さい",
       ControlId::RadioGroup2},
      {StrToFloatZ(s.Edit5) >= 0, u"計測点と寸法補助線の距離　を入力して下さい", ControlId::Edit5},
      {StrToFloatZ(s.Edit6) >= 0, u"寸法補助線のはみ出し距離　を入力して下さい", ControlId::Edit6},
      // The further options come after the base dialog's twelve, which keep their numbers.
      {StrToFloatZ(s.Edit9) >= 0, u"全体寸法の間隔　を入力して下さい", ControlId::Edit9},
      // Empty reads as 0: no shortest span.
      {StrToFloatZ(s.Edit10) >= 0, u"最小寸法　を入力して下さい", ControlId::Edit10},
  };
  int number = 0;
  for (const auto& c : checks) {
    ++number;
    if (!c.passes) return CheckFailure{number, c.message, c.focus};
  }
  return std::nullopt;
}

DimOptions DeriveOptions(const ControlState& s) {
  DimOptions o;
  o.StartMark = s.ComboBox1;
  o.EndMark = s.ComboBox2;
  o.MarkerScale = StrToFloatZ(s.Edit1);
  o.ArrowLength = StrToFloatZ(s.Edit7);
  o.ArrowAngle = StrToFloatZ(s.Edit8);
  o.TextKind = s.ComboBox3;
  o.Prefix = s.Edit2;
  o.Suffix = s.Edit3;
  o.Precision = s.ComboBox4;
  o.Rounding = s.ComboBox5;
  o.ShowTrailingZeros = s.RadioGroup1;
  o.ValueUnit = s.RadioGroup2;
  o.ThousandsComma = s.CheckBox1;
  o.AppendUnit = s.CheckBox2;
  o.FullWidth = s.CheckBox3;
  o.AsDimensionEntity = s.CheckBox4;
  o.TextGap = StrToFloatZ(s.Edit4);
  o.ExtensionOffset = StrToFloatZ(s.Edit5);
  o.ExtensionOvershoot = StrToFloatZ(s.Edit6);
  o.NarrowMark = s.RadioGroup3;
  o.PickNearEnds = s.CheckBox5;
  o.PickFarEnds = s.CheckBox6;
  o.PickPoints = s.CheckBox7;
  o.PickArcCenters = s.CheckBox8;
  o.PickArcEnds = s.CheckBox9;
  o.OverallDimension = s.CheckBox10;
  o.OverallGap = StrToFloatZ(s.Edit9);
  o.MinimumSpan = StrToFloatZ(s.Edit10);
  o.AvoidCollisions = s.CheckBox11;
  return o;
}
