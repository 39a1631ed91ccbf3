// The value text drawn at a dimension line.
#include "ValueText.h"

#include "MyFunc.h"

std::u16string DimValueText(const std::u16string& Prefix, const std::u16string& Suffix,
                            double length, int32_t Precision, int32_t Rounding,
                            int32_t ShowTrailingZeros, int32_t ValueUnit, bool ThousandsComma,
                            bool AppendUnit, bool FullWidth) {
  double v = length;
  if (ValueUnit == 1) v = v / 1000;
  // Rounded first, so that the formatting below only pads or groups.
  const double r = MyFunc::RoundTo(v, Precision, Rounding);
  std::u16string s =
      ThousandsComma ? MyFunc::FormatGrouped(r, Precision) : MyFunc::FormatFixed(r, Precision);
  // Zeros go before the full-width step, which would hide "0" and "." from it.
  if (ShowTrailingZeros == 0) s = MyFunc::StripTrailingZeros(s);
  if (FullWidth) s = MyFunc::ToFullWidth(s);
  std::u16string result = Prefix + s;
  if (AppendUnit) result += ValueUnit == 0 ? u"mm" : u"ｍ";
  result += Suffix;
  return result;
}
