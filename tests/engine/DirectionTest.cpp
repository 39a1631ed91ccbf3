// The chain in another direction against the chain of a drawing whose axis
// angle is raised by that much, on generated selections and options.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "DimOptions.h"
#include "Engine.h"
#include "EngineRuns.h"
#include "TestSupport.h"

namespace {

using enginetest::ShortestText;

struct Generated {
  std::string input;  // UTF-8 with a byte-order mark, CR LF
  DimOptions options;
  std::u16string firstArg;
};

class Generator {
 public:
  explicit Generator(uint64_t seed) : rng_(seed) {}

  Generated Next() {
    Generated g;
    std::string& in = g.input;
    in = "\xEF\xBB\xBF";
    switch (Pick(5)) {
      case 0: break;  // no axis angle given
      case 1: in += "hk 90\r\n"; break;
      case 2: in += "hk -30\r\n"; break;
      default: in += "hk " + ShortestText(Uniform(-720, 720)) + "\r\n"; break;
    }
    if (Pick(3) == 0) {
      in += "hs";
      for (int k = 0; k < 16; ++k) in += " " + std::string(Pick(2) ? "100" : "50");
      in += "\r\n";
    }
    in += "hp1 " + Coord() + " " + Coord() + "\r\n";
    const int count = 1 + Pick(10);
    if (Pick(4) == 0) {
      g.firstArg = u"1";
      for (int k = 2; k < 2 + count; ++k) {
        in += "hp" + std::to_string(k) + " " + Coord() + " " + Coord() + "\r\n";
      }
    }
    for (int k = 0; k < count; ++k) {
      switch (Pick(5)) {
        case 0: in += "pt " + Coord() + " " + Coord() + "\r\n"; break;
        case 1: in += "pt " + Coord() + " " + Coord() + " 1 0 3\r\n"; break;
        case 2: in += "ci " + Coord() + " " + Coord() + " " + Size() + "\r\n"; break;
        case 3:
          in += "ci " + Coord() + " " + Coord() + " " + Size() + " " +
                ShortestText(std::round(Uniform(0, 360))) + " " +
                ShortestText(std::round(Uniform(0, 360))) + " 1 0\r\n";
          break;
        default: in += Coord() + " " + Coord() + " " + Coord() + " " + Coord() + "\r\n"; break;
      }
    }
    DimOptions& o = g.options;
    o.StartMark = Pick(12);
    o.EndMark = Pick(12);
    o.MarkerScale = Uniform(0.5, 2);
    o.ArrowLength = Uniform(1, 5);
    o.ArrowAngle = Uniform(5, 80);
    o.TextKind = Pick(11);
    o.Prefix = Pick(4) == 0 ? u"約" : u"";
    o.Suffix = Pick(4) == 0 ? u"mm" : u"";
    o.Precision = Pick(9);
    o.Rounding = Pick(3);
    o.ShowTrailingZeros = Pick(2);
    o.ValueUnit = Pick(2);
    o.ThousandsComma = Pick(2);
    o.AppendUnit = Pick(2);
    o.FullWidth = Pick(2);
    o.AsDimensionEntity = Pick(4) == 0;
    o.TextGap = Uniform(0, 2);
    o.ExtensionOffset = Uniform(0, 3);
    o.ExtensionOvershoot = Uniform(0, 3);
    o.NarrowMark = Pick(2);
    o.PickNearEnds = Pick(2);
    o.PickFarEnds = Pick(2);
    o.PickPoints = Pick(3) != 0;
    o.PickArcCenters = Pick(2);
    o.PickArcEnds = Pick(2);
    o.OverallDimension = Pick(2);
    o.OverallGap = Uniform(0, 20);
    return g;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  // Mostly on a grid, so that points share positions and heights.
  std::string Coord() {
    return ShortestText(Pick(3) == 0 ? Uniform(-500, 500) : 10 * std::round(Uniform(-50, 50)));
  }
  std::string Size() { return ShortestText(Pick(2) ? Uniform(1, 200) : 50); }

  std::mt19937_64 rng_;
};

TEST(DirectionTest, ArgumentGivesTheDirection) {
  const struct {
    const char16_t* arg;
    std::optional<double> degrees;
  } cases[] = {
      {u"", 0.0},
      {u"v", 90.0},
      {u"V", 90.0},
      {u"30", 30.0},
      {u"-45", -45.0},
      {u"+45", 45.0},
      {u"12.5", 12.5},
      {u"1e1", 10.0},
      {u"0", 0.0},
      {u"-0", -0.0},
      {u"vv", std::nullopt},
      {u"h", std::nullopt},
      {u" 30", std::nullopt},
      {u"30 ", std::nullopt},
      {u"30°", std::nullopt},
      {u"1e400", std::nullopt},
      {u"inf", std::nullopt},
      {u"nan", std::nullopt},
      {u"0x10", std::nullopt},
      {u"+", std::nullopt},
      {u"++1", std::nullopt},
      {u"３０", std::nullopt},
      // At most one sign, either one.
      {u"+-30", std::nullopt},
      {u"-+30", std::nullopt},
      {u"--30", std::nullopt},
      {u"+ 30", std::nullopt},
      {u"-", std::nullopt},
      // The double nearest to the number: too small for a double is 0 or the
      // subnormal it rounds to, too large is refused.
      {u"1e-320", 1e-320},
      {u"-1e-320", -1e-320},
      {u"4.9e-324", 4.9e-324},
      {u"2e-324", 0.0},
      {u"1e-400", 0.0},
      {u"-1e-400", -0.0},
      {u"+0.00001e-99999999999999999999", 0.0},
      {u"1e308", 1e308},
      {u"1.7976931348623158e308", 1.7976931348623158e308},
      {u"1.8e308", std::nullopt},
      {u"-1e400", std::nullopt},
      {u"0.0001e+99999999999999999999", std::nullopt},
      {u"1e-400x", std::nullopt},
      {u"1e-400.5", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::U8(c.arg));
    const std::optional<double> degrees = DirectionFromArgument(c.arg);
    EXPECT_EQ(degrees, c.degrees);
    if (degrees && c.degrees) {
      EXPECT_EQ(std::signbit(*degrees), std::signbit(*c.degrees));
    }
  }
  // Digits beyond any double's range, written out: the order of the first
  // nonzero digit decides, not the count of digits.
  const std::u16string zeros(400, u'0');
  EXPECT_EQ(DirectionFromArgument(u"0." + zeros + u"1"), 0.0);
  EXPECT_EQ(DirectionFromArgument(u"-" + zeros + u"." + zeros + u"1"), -0.0);
  EXPECT_EQ(DirectionFromArgument(u"1" + zeros), std::nullopt);
  EXPECT_EQ(DirectionFromArgument(zeros + u"30"), 30.0);
  EXPECT_EQ(testsupport::U8(BadDirectionMessage(u"h")),
            "寸法線の方向の指定「h」が正しくないため作図できません。"
            "v（垂直）か角度（度）を指定して下さい。");
  // A long argument is repeated as far as a script's values are.
  EXPECT_EQ(testsupport::U8(BadDirectionMessage(std::u16string(100000, u'h'))),
            "寸法線の方向の指定「" + std::string(80, 'h') +
                "…」が正しくないため作図できません。v（垂直）か角度（度）を指定して下さい。");
}

TEST(DirectionTest, GeneratedChainsMatchARaisedAxisAngle) {
  Generator generate(20240521);
  int drawn = 0;
  for (int n = 0; n < 200; ++n) {
    const Generated g = generate.Next();
    for (const double theta : {90.0, 30.0, -137.35}) {
      SCOPED_TRACE("case " + std::to_string(n) + ", direction " + ShortestText(theta) + "\n" +
                   g.input);
      DimOptions turned = g.options;
      turned.Direction = theta;
      const enginetest::QueuedRun run = enginetest::QueueOnText(g.input, turned, g.firstArg);
      const enginetest::QueuedRun raised = enginetest::QueueOnText(
          enginetest::WithAxisAngleRaised(g.input, theta), g.options, g.firstArg);
      ASSERT_EQ(run.result, raised.result);
      ASSERT_EQ(run.lines, raised.lines);
      if (run.result == ChainResult::Queued) ++drawn;
    }
  }
  // The generator is no use if it rarely makes a chain.
  EXPECT_GT(drawn, 300);
}

// Beyond 1.5e10 degrees the turn is the argument's remainder of a whole turn:
// a huge direction draws as that remainder, on every build alike, with the
// axis angle kept.
TEST(DirectionTest, HugeDirectionsDrawAsTheirRemainderOfATurn) {
  const double max = std::numeric_limits<double>::max();
  Generator generate(26);
  int drawn = 0;
  for (int n = 0; n < 40; ++n) {
    const Generated g = generate.Next();
    for (const double theta : {2e10, -2e10, 1.23e29, 1e308, -1e308, max}) {
      SCOPED_TRACE("case " + std::to_string(n) + ", direction " + ShortestText(theta) + "\n" +
                   g.input);
      DimOptions huge = g.options, reduced = g.options;
      huge.Direction = theta;
      reduced.Direction = std::fmod(theta, 360.0);
      const enginetest::QueuedRun run = enginetest::QueueOnText(g.input, huge, g.firstArg);
      ASSERT_EQ(run, enginetest::QueueOnText(g.input, reduced, g.firstArg));
      if (run.result == ChainResult::Queued) ++drawn;
    }
  }
  EXPECT_GT(drawn, 100);
}

}  // namespace
