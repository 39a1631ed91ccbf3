// The writer's queue keeps its lines packed in chunks: every line must read
// back exactly as queued wherever it lies, also after the queue is cut back,
// and a saved queue must be the bytes of its lines saved one by one.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "LineQueue.h"
#include "MyFunc.h"
#include "TestSupport.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;

// Lines at the edges of how a line is kept: lengths around the one-byte
// limit (255 bytes), characters of every UTF-8 length, surrogates without
// their partner, and line breaks and NUL inside a line.
std::vector<std::u16string> EdgeLines() {
  return {
      u"",
      u"z3",
      std::u16string(254, u'a'),
      std::u16string(255, u'b'),
      std::u16string(256, u'c'),
      std::u16string(85, u'寸'),  // 255 bytes
      u"cs 0 0 10 0 \"寸法\U00020BB7",
      u"ä and ß",
      u"a\xD842",
      u"\xDFB7"
      u"b",
      std::u16string(u"in\r\nside\0", 9),
  };
}

// Several chunks' worth (a chunk holds 4 MiB, filled about line 153000):
// numbers, the edge lines now and then, a repeated non-ASCII prefix, and one
// line longer than a chunk.
std::vector<std::u16string> ManyLines(bool unpaired) {
  std::vector<std::u16string> lines;
  std::vector<std::u16string> edge = EdgeLines();
  if (!unpaired) edge.resize(8);
  for (int i = 0; i < 200000; ++i) {
    if (i % 997 == 3) {
      lines.push_back(edge[static_cast<size_t>(i / 997) % edge.size()]);
    } else if (i % 5 == 0) {
      lines.push_back(u"cs 1 2 10 0 \"全角の前置き" + MyFunc::IntToText(i));
    } else {
      lines.push_back(MyFunc::IntToText(i) + u" 0.25 " + MyFunc::IntToText(-i) + u" 1E-5");
    }
    if (i == 180000) lines.push_back(std::u16string(size_t{5} << 20, u'L'));
  }
  return lines;
}

LineQueue Queued(const std::vector<std::u16string>& lines) {
  LineQueue q;
  for (const std::u16string& line : lines) q.Append(line);
  return q;
}

void ExpectLines(const LineQueue& q, const std::vector<std::u16string>& lines, size_t count) {
  ASSERT_EQ(q.Count(), count);
  for (size_t i = 0; i < count; ++i) {
    if (q[i] != lines[i]) {
      ADD_FAILURE() << "line " << i << " differs";
      return;
    }
  }
}

TEST(LineQueueTest, EveryLineReadsBackAsQueued) {
  const std::vector<std::u16string> lines = ManyLines(true);
  const LineQueue q = Queued(lines);
  ExpectLines(q, lines, lines.size());
  EXPECT_EQ(q[lines.size()], u"");  // past the end: an empty line
  EXPECT_EQ(std::vector<std::u16string>(q.begin(), q.begin() + 1000),
            std::vector<std::u16string>(lines.begin(), lines.begin() + 1000));
  EXPECT_TRUE(q.HasUnpairedSurrogate());
  EXPECT_FALSE(Queued(ManyLines(false)).HasUnpairedSurrogate());
}

// Cut points at group edges (a line's place is kept for every 64th), at the
// line longer than a chunk and right after it, and at both ends. After each
// cut a line appended goes right after the lines kept.
TEST(LineQueueTest, TruncateKeepsTheLinesBeforeTheCut) {
  const std::vector<std::u16string> lines = ManyLines(true);
  LineQueue q = Queued(lines);
  const size_t longLine = 180001;
  ASSERT_EQ(lines[longLine].size(), size_t{5} << 20);
  const size_t cuts[] = {lines.size(),
                         lines.size() - 1,
                         longLine + 2,
                         longLine + 1,
                         longLine,
                         longLine - 1,
                         129,
                         128,
                         127,
                         65,
                         64,
                         63,
                         1,
                         0};
  for (const size_t cut : cuts) {
    SCOPED_TRACE(cut);
    q.Truncate(cut);
    ASSERT_EQ(q.Count(), cut);
    if (cut > 0) {
      EXPECT_EQ(q[cut - 1], lines[cut - 1]);
    }
    q.Append(u"after the cut 寸");
    EXPECT_EQ(q[cut], u"after the cut 寸");
    q.Truncate(cut);
  }
  q.Truncate(lines.size());  // nothing to cut
  EXPECT_EQ(q.Count(), 0u);
  for (const std::u16string& line : EdgeLines()) q.Append(line);
  ExpectLines(q, EdgeLines(), EdgeLines().size());
}

TEST(LineQueueTest, MovedQueueLeavesAnEmptyOne) {
  LineQueue a = Queued(EdgeLines());
  LineQueue b(std::move(a));
  EXPECT_EQ(a.Count(), 0u);
  a.Append(u"new");
  EXPECT_EQ(a[0], u"new");
  ExpectLines(b, EdgeLines(), EdgeLines().size());
}

// The queue is saved chunk by chunk with only its non-ASCII runs encoded;
// the bytes must be those of saving the same lines one by one, in both
// encodings, with and without lone surrogates (which UTF-8 replaces).
TEST(LineQueueTest, SavedQueueIsItsLinesSavedOneByOne) {
  TempDir dir;
  for (const bool unpaired : {false, true}) {
    const std::vector<std::u16string> lines = ManyLines(unpaired);
    TJGdata jg;
    for (const std::u16string& line : lines) jg.SendMem(line);
    for (const bool utf8 : {false, true}) {
      SCOPED_TRACE(std::string(unpaired ? "lone surrogates, " : "") + (utf8 ? "UTF-8" : "ANSI"));
      jg.MojiCode = utf8;
      ASSERT_TRUE(MyFunc::SaveTextLines(dir.File(u"expected.txt"), lines, utf8));
      jg.SaveTempFile(dir.File(u"JWC_TEMP.TXT"));
      EXPECT_TRUE(ReadBytes(dir.path() / "JWC_TEMP.TXT") == ReadBytes(dir.path() / "expected.txt"));
    }
  }
}

// The count is the writer's: lines past a count lowered by hand are gone for
// good, and a count raised by hand stands for empty lines.
TEST(LineQueueTest, WriterFollowsTheCount) {
  TempDir dir;
  TJGdata jg;
  jg.S_Init();
  jg.S_Ten(1, 1);
  jg.S_Ten(2, 2);
  jg.S_Ten(3, 3);
  jg.t_MemN = 1;
  jg.S_Ten(4, 4);
  EXPECT_EQ(jg.t_MemN, 2);
  EXPECT_EQ(jg.t_Mem[1], u"pt 4 4");
  jg.t_MemN = 4;
  jg.SaveTempFile(dir.File(u"JWC_TEMP.TXT"));
  EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "pt 1 1\r\npt 4 4\r\n\r\n\r\n");
  jg.S_Ten(5, 5);
  EXPECT_EQ(jg.t_Mem[2], u"");
  EXPECT_EQ(jg.t_Mem[4], u"pt 5 5");
}

// A save begun before the lines are queued writes every full block as it
// goes and must give the very file the whole queue saved at the end gives: in
// both encodings, with a lone surrogate first seen in a later block (blocks
// before it went out as stored), and with a count raised by hand at the end.
TEST(LineQueueTest, SaveWhileQueueingIsTheSameFile) {
  TempDir dir;
  struct Row {
    const char* name;
    size_t unpairedAt;  // where a line with a lone surrogate goes; none past the end
  };
  const Row rows[] = {{"no lone surrogate", SIZE_MAX}, {"lone surrogate after a block", 170000}};
  for (const Row& r : rows) {
    std::vector<std::u16string> lines = ManyLines(false);
    if (r.unpairedAt < lines.size()) lines.insert(lines.begin() + r.unpairedAt, u"a\xD842z");
    for (const bool utf8 : {false, true}) {
      SCOPED_TRACE(std::string(r.name) + (utf8 ? ", UTF-8" : ", ANSI"));
      std::vector<std::u16string> expected = lines;
      expected.resize(lines.size() + 2);
      ASSERT_TRUE(MyFunc::SaveTextLines(dir.File(u"expected.txt"), expected, utf8));
      TJGdata jg;
      jg.MojiCode = utf8;
      CommandFileSave save(jg, dir.File(u"JWC_TEMP.TXT"));
      for (const std::u16string& line : lines) jg.SendMem(line);
      EXPECT_GT(jg.t_Mem.Drained(), 100000u);
      EXPECT_EQ(jg.t_Mem.Count(), lines.size());
      jg.t_MemN += 2;
      std::u16string reason;
      ASSERT_TRUE(save.Finish(reason)) << MyFunc::Utf16ToUtf8(reason);
      EXPECT_TRUE(ReadBytes(dir.path() / "JWC_TEMP.TXT") == ReadBytes(dir.path() / "expected.txt"));
    }
  }
}

// A save given up or failed part-way leaves no temporary; given up, the
// host's file stays as it was; failed, there is no command file at all.
TEST(LineQueueTest, SaveWhileQueueingFailsCleanly) {
  struct Row {
    const char* name;
    size_t byteLimit;
    bool finish;    // false: the save is given up (the object ends unfinished)
    bool takeBack;  // the lines are taken back (the writer rewound) before finishing
    bool fileStays;
  };
  const Row rows[] = {
      {"given up", SIZE_MAX, false, false, true},
      {"disk full part-way", size_t{1} << 20, true, false, false},
      {"lines already written taken back", SIZE_MAX, true, true, false},
  };
  const std::vector<std::u16string> lines = ManyLines(false);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TempDir dir;
    testsupport::WriteBytes(dir.path() / "JWC_TEMP.TXT", "old commands\r\n");
    const size_t old = MyFunc::SetSaveByteLimit(r.byteLimit);
    {
      TJGdata jg;
      const TJGdata::WriterMark mark = jg.MarkWriter();
      CommandFileSave save(jg, dir.File(u"JWC_TEMP.TXT"));
      for (const std::u16string& line : lines) jg.SendMem(line);
      if (r.takeBack) {
        jg.RewindWriter(mark);
        jg.SendMem(u"pt 1 1");
      }
      std::u16string reason;
      if (r.finish) {
        EXPECT_FALSE(save.Finish(reason));
        EXPECT_FALSE(reason.empty());
      }
    }
    MyFunc::SetSaveByteLimit(old);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      names.push_back(e.path().filename().string());
    EXPECT_EQ(names,
              r.fileStays ? std::vector<std::string>{"JWC_TEMP.TXT"} : std::vector<std::string>{});
    if (r.fileStays) {
      EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "old commands\r\n");
    }
  }
}

}  // namespace
