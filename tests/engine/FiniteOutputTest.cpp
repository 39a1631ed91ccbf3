// Numbers the host cannot draw (infinities, NaN, texts that read back as
// something else) never reach the queue: the whole chain is refused instead,
// and results it can read stay as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Engine.h"
#include "JwwGaibu.h"
#include "TestSupport.h"

using testsupport::U16;
using testsupport::U8;

namespace {

// Four vertical lines and a height point below them: the near ends give
// three spans.
const char kDrawing[] =
    "hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100\n"
    "cn3\n"
    "hp1 0 -1200\n"
    "0 0 0 3000\n"
    "1820 0 1820 3000\n"
    "3640 0 3640 3000\n"
    "3700 0 3700 3000\n";

struct Queued {
  ChainResult result;
  std::vector<std::string> lines;
};

Queued Queue(const std::string& drawing, const std::function<void(DimOptions&)>& change,
             TJGdata& JG) {
  JG.ParseTempText(U16(drawing));
  JG.S_Init();
  DimOptions o;
  o.TextKind = 0;
  o.PickNearEnds = true;
  change(o);
  PointList points;
  Queued run{QueueChain(o, JG, u"", points, EngineUi{}), {}};
  for (int32_t i = 0; i < JG.t_MemN; ++i) run.lines.push_back(U8(JG.t_Mem[size_t(i)]));
  return run;
}

bool HasNonFiniteText(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.find("INF") != std::string::npos || line.find("NAN") != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(FiniteOutputTest, NonFiniteNumbersRefuseTheWholeChain) {
  struct Case {
    const char* name;
    std::string drawing;
    std::function<void(DimOptions&)> change;
  };
  const auto same = [](DimOptions&) {};
  const Case cases[] = {
      {"text gap 1e308: text positions", kDrawing, [](DimOptions& o) { o.TextGap = 1e308; }},
      {"overshoot 1e308: extension lines", kDrawing,
       [](DimOptions& o) { o.ExtensionOvershoot = 1e308; }},
      {"offset -1e308: extension lines", kDrawing,
       [](DimOptions& o) { o.ExtensionOffset = -1e308; }},
      {"marker scale 1e308: slash sizes", kDrawing,
       [](DimOptions& o) {
         o.StartMark = 4;
         o.EndMark = 4;
         o.MarkerScale = 1e308;
       }},
      {"arrow length 1e308: barbs", kDrawing, [](DimOptions& o) { o.ArrowLength = 1e308; }},
      {"free text kind of 1e308: text widths", "cn0 1e308 1e308 1e308 99\n" + std::string(kDrawing),
       same},
      // Each coordinate is finite, their midpoint is not.
      {"coordinates near the limit: midpoints",
       std::string(kDrawing) + "1e308 0 1e308 3000\n1.7e308 0 1.7e308 3000\n", same},
      {"coordinates 1e308 apart: value text", "hp1 0 -10\n-1e308 0 -1e308 10\n1e308 0 1e308 10\n",
       same},
      {"dimension entities", kDrawing,
       [](DimOptions& o) {
         o.AsDimensionEntity = true;
         o.TextGap = 1e308;
       }},
      // Finite, but its 15 digits read back as infinity (and as 0 by the reader).
      {"extension lines from the largest double",
       "hp1 0 -10\npt 0 1.7976931348623157e308\npt 1820 1.7976931348623157e308\n",
       [](DimOptions& o) {
         o.PickNearEnds = false;
         o.PickPoints = true;
       }},
      // Values whose integer part needs more digits than a double holds.
      {"coordinate 1e308: value of 309 digits", "hp1 0 -1200\n0 0 0 3000\n1e308 0 1e308 3000\n",
       same},
      {"value of 16 digits", "hp1 0 -10\n0 0 0 10\n1e15 0 1e15 10\n",
       [](DimOptions& o) { o.Precision = 0; }},
      {"value rounded up to 16 digits, grouped", "hp1 0 -10\n0 0 0 10\n999999999999999.5 0 0 10\n",
       [](DimOptions& o) {
         o.Precision = 0;
         o.ThousandsComma = true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata JG;
    TJGdata fresh;
    fresh.ParseTempText(U16(c.drawing));
    fresh.S_Init();
    const Queued run = Queue(c.drawing, c.change, JG);
    EXPECT_EQ(run.result, ChainResult::NotFinite);
    EXPECT_EQ(JG.t_MemN, 0);
    // The write state is back where S_Init left it: nothing was told the host.
    const TJGdata::WriterMark after = JG.MarkWriter();
    const TJGdata::WriterMark before = fresh.MarkWriter();
    EXPECT_EQ(after.flgLGrp, before.flgLGrp);
    EXPECT_EQ(after.flgFont, before.flgFont);
    EXPECT_EQ(after.flgMjs, before.flgMjs);
    EXPECT_EQ(after.font, before.font);
    EXPECT_EQ(after.mjs, before.mjs);
  }
}

TEST(FiniteOutputTest, HugeButFiniteResultsAreWrittenAsBefore) {
  struct Case {
    const char* name;
    std::string drawing;
    std::function<void(DimOptions&)> change;
    std::string held;  // a text one of the queued lines holds
  };
  const Case cases[] = {
      // A tiny layer-group scale makes offsets of about 1e-300.
      {"scale 1e-300 in the entities' group",
       "hs 1 1e-300 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nhp1 0 -10\nlg1\n0 0 0 10\n9.1 0 9.1 10\n",
       [](DimOptions& o) { o.TextKind = 1; }, "0 -2E-300 0 -10"},
      {"text gap 1e300", kDrawing, [](DimOptions& o) { o.TextGap = 1e300; }, " 1E302 "},
      // The largest coordinates whose 15 digits still read back.
      {"extension lines from just below the largest double",
       "hp1 0 -10\npt 0 1.797693134862315e308\npt 1820 1.797693134862315e308\n",
       [](DimOptions& o) {
         o.PickNearEnds = false;
         o.PickPoints = true;
       },
       "0 1.79769313486231E308 0 -12"},
      // 15 integer digits are as many as a double holds, and pass.
      {"value of 15 digits", "hp1 0 -10\n0 0 0 10\n999999999999999 0 999999999999999 10\n",
       [](DimOptions& o) {
         o.Precision = 0;
         o.ThousandsComma = true;
       },
       "\"999,999,999,999,999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata JG;
    const Queued run = Queue(c.drawing, c.change, JG);
    EXPECT_EQ(run.result, ChainResult::Queued);
    EXPECT_GT(run.lines.size(), 5u);
    EXPECT_FALSE(HasNonFiniteText(run.lines));
    bool held = false;
    for (const std::string& line : run.lines) held = held || line.find(c.held) != std::string::npos;
    EXPECT_TRUE(held) << c.held;
  }
}

TEST(FiniteOutputTest, RefusedChainShowsOneMessageAndSavesNothing) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir.path() / "exe");
  const std::u16string exePath = testsupport::PathText(dir.path() / "exe" / "");
  TJGdata JG;
  JG.ParseTempText(U16(kDrawing));
  JG.S_Init();
  DimOptions o;
  o.TextKind = 0;
  o.PickNearEnds = true;
  o.TextGap = 1e308;
  std::vector<std::u16string> status, messages;
  EngineUi ui;
  ui.ShowStatus = [&](const std::u16string& s) { status.push_back(s); };
  ui.ShowMessage = [&](const std::u16string& s) { messages.push_back(s); };
  PointList points;
  FailedSave failed;
  EXPECT_EQ(RunGaibuProc(o, JG, u"", exePath, points, ui, {}, &failed), EngineResult::NotFinite);
  EXPECT_EQ(messages, std::vector<std::u16string>{std::u16string(kNotFiniteMessage)});
  EXPECT_TRUE(failed.file.empty());
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(U8(status.back()), "処理中です");  // never got to saving
  // Neither a command file nor the temporary the save had begun with.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "exe"));
  // Too few points: the host's own file stays as it was, alone.
  testsupport::WriteBytes(dir.path() / "exe" / "JWC_TEMP.TXT", "hd\r\n");
  TJGdata empty;
  empty.S_Init();
  PointList none;
  EXPECT_EQ(RunGaibuProc(o, empty, u"", exePath, none, EngineUi{}), EngineResult::TooFewPoints);
  EXPECT_EQ(testsupport::ReadBytes(dir.path() / "exe" / "JWC_TEMP.TXT"), "hd\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "exe"),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
