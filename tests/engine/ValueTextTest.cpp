// Value texts: rounding, zeros, unit, grouping, full width, prefix and suffix.
#include <gtest/gtest.h>

#include <string>

#include "Engine.h"
#include "TestSupport.h"

namespace {

using testsupport::U16;
using testsupport::U8;

// Feeds lengths and formatting options to DimValueText and compares the text it returns with the
// one expected. A row holds the full argument list, so it reads as one call, and its name is
// printed when it fails. Unit 1 turns a length in millimetres into metres, so 2500 becomes 2.5.
// Scaling and rounding come first, then trailing zeros are stripped if zeros is 0 and the digits
// are grouped or widened, while prefix and suffix are joined on unchanged.
struct ValueCase {
  const char* name;
  double length;
  int precision;
  int rounding;
  int zeros;
  int unit;
  bool comma;
  bool unitText;
  bool fullWidth;
  const char* prefix;
  const char* suffix;
  const char* expected;
};

// Rounding 0 truncates, 1 rounds up and 2 rounds half up. At 3 places 1234.5674 leaves 0.4 of the
// last unit, so rounding 1 gives 1234.568, while the 0.05 left by 1234.56705 is under a tenth and
// is dropped. Grouping works on the rounded number: 999999.9996 becomes 1000000 and so needs two
// commas.
TEST(DimValueTextTest, FormatsEveryCombination) {
  // The unit text does not follow fullWidth: mm stays half width beside full-width digits, and ｍ
  // is full width even beside half-width ones.
  const ValueCase cases[] = {
      // The worked examples.
      {"grouped, two decimals, half up, mm", 1234.5678, 2, 2, 1, 0, true, true, false, "", "",
       "1,234.57mm"},
      {"metres lose trailing zeros", 2500, 3, 2, 0, 1, false, true, false, "", "", "2.5ｍ"},
      {"full-width grouped digits after a prefix", 1800, 0, 0, 0, 0, true, false, true, "W=", "",
       "W=１，８００"},
      {"truncate keeps 1234.567", 1234.5674, 3, 0, 1, 0, false, false, false, "", "", "1234.567"},
      {"round up raises 0.4 of the last unit", 1234.5674, 3, 1, 1, 0, false, false, false, "", "",
       "1234.568"},
      {"half up keeps 1234.567", 1234.5674, 3, 2, 1, 0, false, false, false, "", "", "1234.567"},
      {"round up drops less than a tenth of the last unit", 1234.56705, 3, 1, 1, 0, false, false,
       false, "", "", "1234.567"},
      {"whole number loses its point", 910, 2, 2, 0, 0, false, true, false, "", "", "910mm"},
      {"metres, grouped, full width, bracketed", 12345.6, 1, 2, 0, 1, true, true, true, "(", ")",
       "(１２．３ｍ)"},
      {"tiny length rounds to 0", 0.0004, 3, 2, 0, 0, false, false, false, "", "", "0"},
      {"400 mm in whole metres is 0", 400, 0, 2, 0, 1, false, false, false, "", "", "0"},
      // Edges around them.
      {"metres with zeros kept", 2500, 3, 2, 1, 1, false, false, false, "", "", "2.500"},
      {"whole number with zeros kept", 910, 2, 2, 1, 0, false, false, false, "", "", "910.00"},
      {"zero with zeros kept keeps its decimals", 0.0004, 3, 2, 1, 0, false, false, false, "", "",
       "0.000"},
      {"zero at eight decimals is still 0", 0.000000001, 8, 2, 0, 0, false, false, false, "", "",
       "0"},
      {"half up carries into the units", 0.9995, 3, 2, 1, 0, false, false, false, "", "", "1.000"},
      {"carry across a thousands group", 999999.9996, 3, 2, 0, 0, true, false, false, "", "",
       "1,000,000"},
      {"grouped metres", 1234567, 3, 2, 0, 1, true, true, false, "", "", "1,234.567ｍ"},
      {"full width digits, half-width mm", 12.5, 1, 2, 0, 0, false, true, true, "", "",
       "１２．５mm"},
      {"zeros stripped before full width", 2500, 3, 2, 0, 1, false, false, true, "", "", "２．５"},
      {"full width keeps zeros when asked", 2500, 3, 2, 1, 1, false, false, true, "", "",
       "２．５００"},
      {"prefix and suffix keep their spaces", 100, 0, 2, 0, 0, false, false, false, " A ", " mm ",
       " A 100 mm "},
      {"prefix and suffix stay half width", 100, 0, 2, 0, 0, false, true, true, "L=", "(1)",
       "L=１００mm(1)"},
      {"negative rounds on its magnitude", -1234.5674, 3, 1, 0, 0, false, false, false, "", "",
       "-1234.568"},
      {"negative in full width", -3, 0, 2, 0, 0, false, false, true, "", "", "－３"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string got =
        DimValueText(U16(c.prefix), U16(c.suffix), c.length, c.precision, c.rounding, c.zeros,
                     c.unit, c.comma, c.unitText, c.fullWidth);
    EXPECT_EQ(U8(got), c.expected);
  }
}

}  // namespace
