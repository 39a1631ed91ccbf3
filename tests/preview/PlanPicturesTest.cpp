// The plans drawn as architects draw them, dimensioned on all four sides in
// tiers as the exterior-dimension preset sets them: the picture says what a
// drafter reads. KZ47_PLAN_PICTURES=<folder> writes each picture there (SVG).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DimOptions.h"
#include "JwwGaibu.h"
#include "Plans.h"
#include "Preview.h"
#include "Svg.h"
#include "TestSupport.h"

namespace {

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
    if (folder != nullptr && *folder != '\0') {
      testsupport::WriteBytes(std::filesystem::path(folder) / (std::string(p.name) + ".svg"),
                              PreviewSvg(pic, 1600));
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
