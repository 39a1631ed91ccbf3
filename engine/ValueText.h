// The value text of one dimension: the length formatted as the options say.
#pragma once

#include <cstdint>
#include <string>

// The text drawn at a dimension line for one length.
std::u16string DimValueText(const std::u16string& Prefix, const std::u16string& Suffix,
                            double length, int32_t Precision, int32_t Rounding,
                            int32_t ShowTrailingZeros, int32_t ValueUnit, bool ThousandsComma,
                            bool AppendUnit, bool FullWidth);
