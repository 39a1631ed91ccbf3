// Saving the command queue: exact bytes in both encodings, and failures that
// must leave no command file for the host to run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Expected only when MojiCode is true; the Shift_JIS form begins directly with the first command.
const std::string kBom = "\xEF\xBB\xBF";

// The twelve example lines; only the font line differs between encodings.
std::string ExampleBytes(const std::string& font) {
  // Fourteen calls in QueueExample give these twelve lines: S_Wid(0) and the closing S_Mjs, which
  // repeats the values already sent, add none. S_Attr(4) is sent both times, hence two z3 lines.
  return "lg0\r\nly2\r\nlc3\r\npn3\r\nlt1\r\ncn\"$<" + font +
         ">\r\nz3\r\n0 0 100 0\r\ncn2\r\ncc0\r\nz3\r\ncs 50 1.5 10 0 \"100\r\n";
}
// "ＭＳ ゴシック" in Shift_JIS and in UTF-8.
const std::string kFontSjis = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";
// The same seven characters take 19 bytes here and 13 in Shift_JIS, so a mix-up of encodings
// cannot pass the byte comparison.
const std::string kFontUtf8 =
    "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";

// A directory iterator promises no order, so the names are sorted to compare equal to a fixed
// list. Folders are listed too, but not their contents.
std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Restores the unlimited disk even when a check fails.
class ByteLimit {
 public:
  // SetSaveByteLimit hands back the limit it replaces, which is kept for the destructor, so nested
  // limits unwind correctly. Copying is deleted because a second owner would restore the old limit
  // too early.
  explicit ByteLimit(std::size_t bytes) : old_(MyFunc::SetSaveByteLimit(bytes)) {}
  ~ByteLimit() { MyFunc::SetSaveByteLimit(old_); }
  ByteLimit(const ByteLimit&) = delete;
  ByteLimit& operator=(const ByteLimit&) = delete;

 private:
  std::size_t old_;
};

// GoogleTest builds a new fixture for each test, so no queue, MojiCode setting or folder content
// carries over from one test to the next.
class WriterSaveTest : public ::testing::Test {
 protected:
  void SetUp() override { jg.S_Init(); }

  void QueueExample() {
    jg.S_LGrp(0);
    jg.S_Lay(2);
    jg.S_Col(3, 0);
    jg.S_PCol(3, 0);
    jg.S_Ltp(1, 0);
    jg.S_Wid(0);
    jg.S_Font(u"<ＭＳ ゴシック>");
    jg.S_Attr(4);
    jg.S_Line(0, 0, 100, 0);
    jg.S_Mjs(2, 0, 0, 0, 0, 0);
    jg.S_Mbs(0);
    jg.S_Attr(4);
    // The leading 2 does not show in the saved line, which holds only the four numbers and the
    // text after a quote: cs 50 1.5 10 0 "100.
    jg.S_Text(2, 50, 1.5, 10, 0, u"100");
    jg.S_Mjs(2, 0, 0, 0, 0, 0);
  }

  TJGdata jg;
  TempDir dir;
};

TEST_F(WriterSaveTest, ExampleRunSavedByteForByteInTheInputsEncoding) {
  struct Row {
    const char* name;
    bool mojiCode;
    std::string bytes;
  };
  const Row rows[] = {
      {"ANSI (Shift_JIS)", false, ExampleBytes(kFontSjis)},
      {"UTF-8 with byte-order mark", true, kBom + ExampleBytes(kFontUtf8)},
  };
  // Queued once for both rows: the second save works from the same twelve lines, which shows that
  // saving neither empties nor re-encodes the queue.
  QueueExample();
  ASSERT_EQ(jg.t_MemN, 12);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    jg.MojiCode = r.mojiCode;
    const std::u16string fn = dir.File(u"JWC_TEMP.TXT");
    EXPECT_FALSE(jg.SaveTempFile(fn));  // the result carries no meaning
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), r.bytes);
    EXPECT_EQ(jg.t_MemN, 12);
    // A single entry also proves that the temporary file is gone after a successful save.
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"JWC_TEMP.TXT"});
  }
}

TEST_F(WriterSaveTest, EmptyQueueSavesQuitCommand) {
  const std::u16string fn = dir.File(u"JWC_TEMP.TXT");
  // The hq line goes to the file only. It must not enter the queue, or the second save and the
  // count of 0 at the end would show it.
  jg.SaveTempFile(fn);
  EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "hq\r\n");
  jg.MojiCode = true;
  jg.SaveTempFile(fn);
  EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), kBom + "hq\r\n");
  EXPECT_EQ(jg.t_MemN, 0);
}

TEST_F(WriterSaveTest, ReplacesTheHostsFileAndKeepsTheQueue) {
  const fs::path target = dir.path() / "JWC_TEMP.TXT";
  // Far longer than the 23 bytes saved over it, so an overwrite without truncation would leave a
  // tail of x.
  WriteBytes(target, std::string(5000, 'x'));
  jg.SendMem(u"pt 1 2");
  jg.SendMem(u"cs 0 0 10 0 \"");  // a line ending in a quote is nothing special
  jg.SaveTempFile(dir.File(u"JWC_TEMP.TXT"));
  // Saving twice must give the same file, not the commands appended a second time.
  jg.SaveTempFile(dir.File(u"JWC_TEMP.TXT"));
  EXPECT_EQ(ReadBytes(target), "pt 1 2\r\ncs 0 0 10 0 \"\r\n");
  EXPECT_EQ(jg.t_MemN, 2);
  EXPECT_EQ(jg.t_Mem[1], u"cs 0 0 10 0 \"");
}

TEST_F(WriterSaveTest, QueueBeyondOneBlockSavedWhole) {
  std::string expected;
  for (int i = 0; i < 1001; ++i) {
    jg.S_Ten(i, 0);
    expected += "pt " + std::to_string(i) + " 0\r\n";
  }
  jg.SaveTempFile(dir.File(u"JWC_TEMP.TXT"));
  EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), expected);
  EXPECT_EQ(jg.t_MemN, 1001);
  // t_Mem is storage with spare entries and t_MemN the number in use: of 2000 entries only the
  // first 1001 may reach the file.
  EXPECT_EQ(jg.t_Mem.size(), 2000u);
}

TEST_F(WriterSaveTest, FailedSaveLeavesNoCommandFileAndThrowsNothing) {
  struct Row {
    const char* name;
    std::size_t byteLimit;  // bytes the disk takes before it is full
    // Prepares the folder and returns the target's path.
    std::function<fs::path(const fs::path&)> prepare;
    // Sorted names expected in the folder afterwards, in the form Entries returns.
    std::vector<std::string> remaining;
  };
  constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
  const Row rows[] = {
      {"disk full part-way, old file gone",
       8,
       [](const fs::path& d) {
         // The old commands must go even though the save fails, or the host would run them again.
         // The limit of 8 bytes lets through lg0 with its line end (5 bytes) and stops inside the
         // second line.
         WriteBytes(d / "JWC_TEMP.TXT", "old commands\r\n");
         return d / "JWC_TEMP.TXT";
       },
       {}},
      {"disk full at the first byte, old file gone",
       0,
       [](const fs::path& d) {
         WriteBytes(d / "JWC_TEMP.TXT", "old commands\r\n");
         return d / "JWC_TEMP.TXT";
       },
       {}},
      {"target is a folder, which is left alone",
       kNoLimit,
       [](const fs::path& d) {
         fs::create_directory(d / "JWC_TEMP.TXT");
         return d / "JWC_TEMP.TXT";
       },
       {"JWC_TEMP.TXT"}},
      {"folder that does not exist",
       kNoLimit,
       [](const fs::path& d) { return d / "missing" / "JWC_TEMP.TXT"; },
       {}},
      {"folder that is a file and cannot hold one",
       kNoLimit,
       [](const fs::path& d) {
         WriteBytes(d / "notafolder", "x");
         return d / "notafolder" / "JWC_TEMP.TXT";
       },
       {"notafolder"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TempDir d;
    TJGdata g;
    g.S_Init();
    g.SendMem(u"lg0");
    g.S_Line(0, 0, 100, 0);
    const fs::path target = r.prepare(d.path());
    {
      // Set after prepare has run and lifted before the checks, so that it covers the save alone.
      ByteLimit limit(r.byteLimit);
      EXPECT_NO_THROW(EXPECT_FALSE(g.SaveTempFile(testsupport::PathText(target))));
    }
    EXPECT_EQ(Entries(d.path()), r.remaining);
    EXPECT_EQ(g.t_MemN, 2);
    // True for the last row only: the file standing where a folder was needed must keep its
    // content.
    if (fs::is_regular_file(d.path() / "notafolder")) {
      EXPECT_EQ(ReadBytes(d.path() / "notafolder"), "x");
    }
  }
}

// A failed save tells where it stopped, with a queue and with nothing queued
// alike: a folder that took no temporary file is told apart from a write or a
// replacement that failed.
TEST_F(WriterSaveTest, FailedSaveTellsTheStepItStoppedAt) {
  using MyFunc::SaveStep;
  const struct {
    const char* name;
    bool queued;
    std::size_t byteLimit;
    const char* folderAtTarget;  // a folder made in the target's place
    const char* target;
    SaveStep step;
  } rows[] = {
      {"disk full", true, 0, nullptr, "JWC_TEMP.TXT", SaveStep::Write},
      {"disk full, nothing queued", false, 0, nullptr, "JWC_TEMP.TXT", SaveStep::Write},
      {"a folder in the file's place", true, SIZE_MAX, "JWC_TEMP.TXT", "JWC_TEMP.TXT",
       SaveStep::Replace},
      {"no folder for the temporary", true, SIZE_MAX, nullptr, "missing/JWC_TEMP.TXT",
       SaveStep::CreateTemporary},
      {"no folder for the temporary, nothing queued", false, SIZE_MAX, nullptr,
       "missing/JWC_TEMP.TXT", SaveStep::CreateTemporary},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TempDir d;
    if (r.folderAtTarget != nullptr) fs::create_directory(d.path() / r.folderAtTarget);
    TJGdata g;
    g.S_Init();
    // With nothing queued the save still has the hq line to write, so a full disk stops it at the
    // same step.
    if (r.queued) g.S_Line(0, 0, 100, 0);
    ByteLimit limit(r.byteLimit);
    std::u16string reason;
    // Starts as a step other than the expected one, so a Finish that never sets it fails the
    // check.
    SaveStep step = r.step == SaveStep::Write ? SaveStep::Replace : SaveStep::Write;
    EXPECT_FALSE(
        CommandFileSave(g, testsupport::PathText(d.path() / r.target)).Finish(reason, &step));
    EXPECT_EQ(step, r.step);
    EXPECT_FALSE(reason.empty());
  }
}

TEST_F(WriterSaveTest, ReadOnlyFolderLeavesNoTemporaryFile) {
  const fs::path target = dir.path() / "JWC_TEMP.TXT";
  WriteBytes(target, "old commands\r\n");
  // Without write permission no entry can be created in the folder, while Entries could still read
  // it.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  {
    // Administrators (and Windows, where the attribute does not guard a
    // folder) can still write here; the case then tells nothing.
    std::ofstream probe(dir.path() / "probe");
    // The probe is closed before removal because Windows refuses to delete an open file, and the
    // permissions are put back before the skip, which leaves the test at once.
    if (probe) {
      probe.close();
      fs::remove(dir.path() / "probe");
      fs::permissions(dir.path(), fs::perms::owner_all);
      GTEST_SKIP() << "the folder stays writable for this user";
    }
  }
  jg.SendMem(u"lg0");
  EXPECT_NO_THROW(jg.SaveTempFile(dir.File(u"JWC_TEMP.TXT")));
  // Restored before the check, so that a failure there does not leave behind a folder whose
  // entries cannot be deleted.
  fs::permissions(dir.path(), fs::perms::owner_all);
  // No temporary file was left behind.
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"JWC_TEMP.TXT"});
}

}  // namespace
