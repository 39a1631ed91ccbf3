// The plans drawn as architects draw them, dimensioned on all four sides in
// tiers as the exterior-dimension preset sets them: the picture says what a
// drafter reads. KZ47_PLAN_PICTURES=<folder> writes each picture there (SVG).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DimOptions.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Plans.h"
#include "Preview.h"
#include "Svg.h"
#include "TestSupport.h"

namespace {

std::string Num(double v) { return MyFunc::Utf16ToUtf8(MyFunc::FloatToText(v)); }

// The plan as the host would hand it over, for the program itself: its
// lines and arcs with their layers and line types (the texts, the dimensions
// and the lines of an earlier chain left out), the height point, and the
// dimensions layer 0-6 as the current one.
std::string ExchangeText(const TJGdata& JG) {
  std::string t = "hk " + Num(JG.Jikukaku) + "\nhs";
  for (const double s : JG.LGrpScale) t += " " + Num(s);
  t += "\nhcw 2 2.5 3 4 5 6 7 8 9 10\nhch 2 2.5 3 4 5 6 7 8 9 10\n";
  t += "lg0\nly6\nlc1\nlt1\nlw1\ncn1\n";
  for (size_t i = 0; i < 16; ++i) {
    if (!JG.LayName[i].empty()) {
      t += "ly" + std::string(1, "0123456789ABCDEF"[i]) + "\nlyn " +
           MyFunc::Utf16ToUtf8(JG.LayName[i]) + "\n";
    }
  }
  t += "hp1 " + Num(JG.IPoints[1].x) + " " + Num(JG.IPoints[1].y) + "\n";
  const auto attributes = [&t](const TJwwEntAttr& a) {
    t += "lg" + std::string(1, "0123456789ABCDEF"[a.LGrp & 15]) + "\nly" +
         std::string(1, "0123456789ABCDEF"[a.Lay & 15]) + "\nlt" + std::to_string(a.Ltp) + "\n";
  };
  for (int32_t i = 0; i < JG.EntLineN; ++i) {
    const TJwwEntLine& e = JG.EntLine[static_cast<size_t>(i)];
    if (e.att.Attr != 0) continue;
    attributes(e.att);
    t += Num(e.x1) + " " + Num(e.y1) + " " + Num(e.x2) + " " + Num(e.y2) + "\n";
  }
  for (int32_t i = 0; i < JG.EntArcN; ++i) {
    const TJwwEntArc& a = JG.EntArc[static_cast<size_t>(i)];
    attributes(a.att);
    t += "ci " + Num(a.cx) + " " + Num(a.cy) + " " + Num(a.cr) + " " + Num(a.sa) + " " + Num(a.ea) +
         " " + Num(a.he) + " " + Num(a.ka) + "\n";
  }
  for (int32_t i = 0; i < JG.EntCircN; ++i) {
    const TJwwEntCircle& c = JG.EntCirc[static_cast<size_t>(i)];
    attributes(c.att);
    t += "ci " + Num(c.cx) + " " + Num(c.cy) + " " + Num(c.cr) + "\n";
  }
  return t;
}

struct PlanCase {
  const char* name;
  void (*draw)(TJGdata&);
  double heightX, heightY;  // the height point, below the plan
};

void Office(TJGdata& JG) { OfficePlan(JG); }
void OfficeTurned(TJGdata& JG) { OfficePlan(JG, 30); }

// Tiers of openings, wall centres and centre lines, with the overall beyond,
// on every side, the values kept clear of everything.
DimOptions Exterior() {
  DimOptions o;
  o.TextKind = 1;
  o.Tier1Kind = 4;
  o.Tier2Kind = 3;
  o.Tier3Kind = 2;
  o.OverallDimension = true;
  o.AllSides = true;
  o.AvoidCollisions = true;
  return o;
}

TEST(PlanPicturesTest, EverySideOfEveryPlanIsClear) {
  const PlanCase kPlans[] = {
      {"office", Office, 0, -3000},
      {"office-turned", OfficeTurned, 1500, -2598},  // (0, -3000) turned by 30 degrees
      {"double-line", DoubleLinePlan, 0, -2500},
      {"repeat", RepeatPlan, 0, -3000},
  };
  const char* folder = std::getenv("KZ47_PLAN_PICTURES");
  for (const PlanCase& p : kPlans) {
    SCOPED_TRACE(p.name);
    TJGdata JG;
    p.draw(JG);
    JG.IPoints[1].flg = true;
    JG.IPoints[1].x = p.heightX;
    JG.IPoints[1].y = p.heightY;
    JG.S_Init();
    const PreviewPicture pic = BuildPreview(Exterior(), JG, u"");
    ASSERT_TRUE(pic.hasChain) << MyFunc::Utf16ToUtf8(pic.notice);
    EXPECT_EQ(pic.counts.overlapping, 0);
    bool facing[4] = {};
    for (const TierAccount& t : pic.counts.tiers) {
      if (t.fate == TierFate::Drawn) facing[t.facing & 3] = true;
    }
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(facing[s]) << "side " << s;
    if (std::string(p.name) == "office") {
      // The counts line tells each tier of each side.
      EXPECT_TRUE(CountsLine(pic.counts)
                      .starts_with(u"重なり 0　下 1段目 開口 8点　下 2段目 壁芯 7点　下 3段目 芯 "
                                   u"4点　右 1段目 開口 6点"))
          << MyFunc::Utf16ToUtf8(CountsLine(pic.counts));
    }
    if (folder != nullptr && *folder != '\0') {
      testsupport::WriteBytes(std::filesystem::path(folder) / (std::string(p.name) + ".svg"),
                              PreviewSvg(pic, 1600));
      testsupport::WriteBytes(std::filesystem::path(folder) / (std::string(p.name) + ".txt"),
                              ExchangeText(JG));
    }
  }
}

// The office plan in running form: each tier's positions from its first one,
// on every side, nothing overlapping.
TEST(PlanPicturesTest, RunningFormOnEverySide) {
  TJGdata JG;
  OfficePlan(JG);
  JG.IPoints[1].flg = true;
  JG.IPoints[1].x = 0;
  JG.IPoints[1].y = -3000;
  JG.S_Init();
  DimOptions o = Exterior();
  o.DimensionForm = 1;
  o.Tier1Kind = 3;  // wall centres, then the grid
  o.Tier2Kind = 2;
  o.Tier3Kind = 0;
  const PreviewPicture pic = BuildPreview(o, JG, u"");
  ASSERT_TRUE(pic.hasChain) << MyFunc::Utf16ToUtf8(pic.notice);
  EXPECT_EQ(pic.counts.overlapping, 0);
  const char* folder = std::getenv("KZ47_PLAN_PICTURES");
  if (folder != nullptr && *folder != '\0') {
    testsupport::WriteBytes(std::filesystem::path(folder) / "office-running.svg",
                            PreviewSvg(pic, 1600));
  }
}

}  // namespace
