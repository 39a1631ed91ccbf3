// The exchange data model: defaults, list growth, attribute copies and the
// colour and line-type lookups.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "JwwGaibu.h"

namespace {

// Two sets of defaults are checked: the Cur members and the working w_ members. They do not always
// agree. CurFont is empty while w_Font already names a font, and the reader later fills CurFont
// from the first non-empty font line.
TEST(ModelTest, FreshObjectHasTheDefaults) {
  const auto jg = std::make_unique<TJGdata>();
  EXPECT_FALSE(jg->MojiCode);
  EXPECT_EQ(jg->Jikukaku, 0.0);
  EXPECT_TRUE(jg->ZumenFile.empty());
  for (int g = 0; g < 16; ++g) EXPECT_EQ(jg->LGrpScale[g], 1.0) << "group " << g;
  EXPECT_EQ(jg->ZumenXsize, 1189.0);
  EXPECT_EQ(jg->ZumenYsize, 841.0);
  // Text kinds count from 1, so entry 0 of the table is left out here.
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE("text kind " + std::to_string(k));
    EXPECT_EQ(jg->Mojisyu[k].W, 3.0);
    EXPECT_EQ(jg->Mojisyu[k].H, 3.0);
    EXPECT_EQ(jg->Mojisyu[k].D, 0.0);
    EXPECT_EQ(jg->Mojisyu[k].C, 2);
  }
  for (int k = 0; k < 356; ++k) EXPECT_EQ(jg->RGB[k], 0) << "entry " << k;
  EXPECT_FALSE(jg->Zusun);
  EXPECT_EQ(jg->CurLGrp, 0);
  EXPECT_EQ(jg->CurLay, 0);
  EXPECT_EQ(jg->CurCol, 1);
  EXPECT_EQ(jg->CurLtp, 1);
  EXPECT_EQ(jg->CurWid, 0);
  EXPECT_EQ(jg->CurMjs, 1);
  EXPECT_EQ(jg->CurMjsW, 2.0);
  EXPECT_EQ(jg->CurMjsH, 2.0);
  EXPECT_EQ(jg->CurMjsD, 0.0);
  EXPECT_EQ(jg->CurMjsC, 1);
  EXPECT_TRUE(jg->CurFont.empty());
  EXPECT_FALSE(jg->WidF);

  ASSERT_EQ(jg->IPoints.size(), 100u);
  for (const TJwwIndPoint& p : jg->IPoints) EXPECT_FALSE(p.flg);
  EXPECT_EQ(jg->IPointN, 0);
  EXPECT_EQ(jg->LGrpStat.size(), 16u);
  EXPECT_EQ(jg->LGrpName.size(), 16u);
  // Layers of all groups share one flat table of 16 groups times 16 layers. The reader finds a
  // slot by group * 16 + layer, so layer 3 of group 2 is entry 35.
  EXPECT_EQ(jg->LayStat.size(), 256u);
  EXPECT_EQ(jg->LayName.size(), 256u);

  for (bool flag : {jg->w_FlgLGrp, jg->w_FlgLay, jg->w_FlgCol, jg->w_FlgLtp, jg->w_FlgWid,
                    jg->w_FlgMjs, jg->w_FlgMbs, jg->w_FlgFont, jg->w_FlgPCol, jg->w_FlgSCol}) {
    EXPECT_TRUE(flag);
  }
  EXPECT_EQ(jg->w_Col, 1);
  EXPECT_EQ(jg->w_Ltp, 1);
  EXPECT_EQ(jg->w_Mjs, 1);
  EXPECT_EQ(jg->w_MjsW, 2.0);
  EXPECT_EQ(jg->w_MjsC, 1);
  EXPECT_EQ(jg->w_PtCol, 1);
  EXPECT_EQ(jg->w_SlCol, 0);
  EXPECT_EQ(jg->w_Font, u"<ＭＳ ゴシック>");
  EXPECT_FALSE(jg->w_CrvFl);
  EXPECT_FALSE(jg->w_DimFl);

  // This line from (0, 0) to (1, 0) is what a dimension gets when no line was read for it, so its
  // default is visible in what the reader produces.
  const TJwwEntLine& sun = jg->EntSunLine;
  EXPECT_EQ(sun.att.Col, 1);
  EXPECT_EQ(sun.att.Ltp, 1);
  EXPECT_EQ(sun.att.Attr, 0);
  EXPECT_EQ(sun.x1, 0.0);
  EXPECT_EQ(sun.y1, 0.0);
  EXPECT_EQ(sun.x2, 1.0);
  EXPECT_EQ(sun.y2, 0.0);

  for (int32_t count :
       {jg->EntN, jg->EntLineN, jg->EntCircN, jg->EntArcN, jg->EntTextN, jg->EntPntN, jg->EntMarkN,
        jg->EntDimN, jg->EntBlkN, jg->EntSld2N, jg->EntSld3N, jg->EntSld4N, jg->EntSldCN,
        jg->EntSldEN, jg->EntSldON, jg->EntSldGN, jg->t_MemN, jg->t_PLineN}) {
    EXPECT_EQ(count, 0);
  }
}

// One member of each sort is changed first: a header value, a working value, its flag, a point and
// a list with its order entry. DataInit has to put back every one of them, the counts included.
TEST(ModelTest, DataInitClearsWhatWasRead) {
  TJGdata jg;
  jg.Jikukaku = 30;
  jg.w_Col = 7;
  jg.w_FlgCol = false;
  jg.IPoints[5].flg = true;
  jg.SetEntNo(kEntLine, 0);
  GrowAppend(jg.EntLine, jg.EntLineN).x1 = 5;
  jg.DataInit();
  EXPECT_EQ(jg.Jikukaku, 0.0);
  EXPECT_EQ(jg.w_Col, 1);
  EXPECT_TRUE(jg.w_FlgCol);
  EXPECT_FALSE(jg.IPoints[5].flg);
  EXPECT_EQ(jg.EntN, 0);
  EXPECT_EQ(jg.EntLineN, 0);
  // The next append starts a fresh block with zeroed records.
  GrowAppend(jg.EntLine, jg.EntLineN);
  EXPECT_EQ(jg.EntLine[0].x1, 0.0);
}

TEST(ModelTest, ListsGrowInBlocksOfAThousand) {
  struct Row {
    const char* name;
    int32_t appends;
    size_t capacity;
  };
  const Row rows[] = {
      {"first entity opens the first block", 1, 1000},
      {"1000th still fits the first block", 1000, 1000},
      {"1001st opens the second block", 1001, 2000},
      {"2000th fills the second block", 2000, 2000},
      {"2001st opens the third block", 2001, 3000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TJGdata jg;
    for (int32_t i = 0; i < row.appends; ++i) {
      // The order entry takes the index the record is about to get, which is the count before the
      // append. Called after GrowAppend, it would enter the first point as 1 instead of 0.
      jg.SetEntNo(kEntPnt, jg.EntPntN);
      // The reference is used up before the next append, because a list that grows may move its
      // records.
      TJwwEntPnt& p = GrowAppend(jg.EntPnt, jg.EntPntN);
      jg.SetEntAttr(p.att);
      p.px = i;
    }
    EXPECT_EQ(jg.EntPntN, row.appends);
    EXPECT_EQ(jg.EntPnt.size(), row.capacity);
    EXPECT_EQ(jg.EntN, row.appends);
    EXPECT_EQ(jg.EntNo.size(), row.capacity);
    // Growing keeps every earlier record and its order entry.
    for (int32_t i = 0; i < row.appends; ++i) {
      // ASSERT ends the test at the first bad record; with EXPECT one broken growth could print
      // thousands of failures.
      ASSERT_EQ(jg.EntPnt[static_cast<size_t>(i)].px, i);
      ASSERT_EQ(jg.EntPnt[static_cast<size_t>(i)].att.Col, 1);
      ASSERT_EQ(jg.EntNo[static_cast<size_t>(i)].yn, kEntPnt);
      ASSERT_EQ(jg.EntNo[static_cast<size_t>(i)].no, i);
    }
    // Slots past the count are zeroed.
    for (size_t i = static_cast<size_t>(row.appends); i < row.capacity; ++i) {
      ASSERT_EQ(jg.EntPnt[i].px, 0.0);
      // Colour 0 tells an unused slot from an appended one, which got the default working colour 1
      // from SetEntAttr. The list's size is therefore room, not content, and loops have to stop at
      // the count.
      ASSERT_EQ(jg.EntPnt[i].att.Col, 0);
    }
  }
}

// The members get different values, 2 to 7 and 20, so that two attributes swapped in either copy
// function show up.
TEST(ModelTest, SetEntAttrCopiesTheWorkingAttributes) {
  TJGdata jg;
  jg.w_IPNo = 2;
  jg.w_LGrp = 3;
  jg.w_Lay = 4;
  jg.w_Col = 5;
  jg.w_Ltp = 6;
  jg.w_Wid = 7;
  jg.w_Attr = 4 | 16;
  TJwwEntAttr at;
  jg.SetEntAttr(at);
  EXPECT_EQ(at.IPNo, 2);
  EXPECT_EQ(at.LGrp, 3);
  EXPECT_EQ(at.Lay, 4);
  EXPECT_EQ(at.Col, 5);
  EXPECT_EQ(at.Ltp, 6);
  EXPECT_EQ(at.Wid, 7);
  EXPECT_EQ(at.Attr, 20);

  TJwwEntAttr copy;
  TJGdata::CopyEntAttr(copy, at);
  EXPECT_EQ(copy.IPNo, 2);
  EXPECT_EQ(copy.LGrp, 3);
  EXPECT_EQ(copy.Lay, 4);
  EXPECT_EQ(copy.Col, 5);
  EXPECT_EQ(copy.Ltp, 6);
  EXPECT_EQ(copy.Wid, 7);
  EXPECT_EQ(copy.Attr, 20);
}

TEST(ModelTest, ColourAndLineTypeListPositions) {
  TJGdata jg;
  jg.CurCol = 6;
  jg.CurLtp = 4;
  struct Row {
    const char* name;
    int32_t position;
    int32_t colour;
    int32_t ltype;
  };
  // From position 10 on, a colour is the position plus 91, so 25 gives 116. A line type is the
  // position plus 1 up to 18, which gives 19, and the position plus 12 from 19 on, which gives 31.
  // Positions 18 and 19 stand on both sides of that jump.
  const Row rows[] = {
      {"zero is the current value", 0, 6, 4},
      {"negative is the current value", -5, 6, 4},
      {"first plain position", 1, 1, 1},
      {"last plain position", 9, 9, 9},
      {"first extended position", 10, 101, 11},
      {"second extended position", 11, 102, 12},
      {"last line type of the second run", 18, 109, 19},
      {"first line type of the third run", 19, 110, 31},
      {"far position", 25, 116, 37},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(jg.GetColorItems(row.position), row.colour);
    EXPECT_EQ(jg.GetLtypeItems(row.position), row.ltype);
  }
}

TEST(ModelTest, DisplayColourOfEachColourNumber) {
  struct Row {
    int32_t col, r, g, b;
  };
  // clang-format off
  const Row rows[] = {
      {1, 0, 192, 192},     {2, 0, 0, 0},         {3, 0, 192, 0},       {4, 192, 192, 0},
      {5, 192, 0, 192},     {6, 0, 0, 255},       {7, 0, 128, 128},     {8, 255, 0, 128},
      {9, 255, 128, 255},   {101, 0, 0, 0},       {102, 255, 0, 0},     {103, 0, 255, 0},
      {104, 0, 0, 255},     {105, 255, 255, 0},   {106, 255, 0, 255},   {107, 0, 255, 255},
      {108, 0, 0, 0},       {109, 192, 0, 128},   {110, 192, 128, 64},  {111, 255, 128, 0},
      {112, 128, 192, 128}, {113, 0, 128, 255},   {114, 128, 64, 255},  {115, 192, 192, 192},
      {116, 128, 128, 128},
      // Numbers without an entry are black.
      {0, 0, 0, 0},         {-1, 0, 0, 0},        {10, 0, 0, 0},        {100, 0, 0, 0},
      {117, 0, 0, 0},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE("colour " + std::to_string(row.col));
    // Red lies in the low byte, then green, then blue. Colour 1 with 0, 192, 192 is 192 * 256 +
    // 192 * 65536 = 12632064.
    EXPECT_EQ(TJGdata::GetColorDisp(row.col), row.r + row.g * 256 + row.b * 65536);
  }
}

}  // namespace
