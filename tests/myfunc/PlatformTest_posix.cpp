// What only POSIX systems have: links, permission bits, file size limits and
// backslashes inside names.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "MyFunc.h"
#include "TestSupport.h"

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::U16;
using testsupport::WriteBytes;

namespace {

TEST(PlatformPosixTest, FileExistsFollowsLinks) {
  TempDir dir;
  WriteBytes(dir.path() / "file.txt", "x");
  std::filesystem::create_directory(dir.path() / "folder");
  std::filesystem::create_symlink(dir.path() / "file.txt", dir.path() / "to-file");
  std::filesystem::create_symlink(dir.path() / "folder", dir.path() / "to-folder");
  std::filesystem::create_symlink(dir.path() / "gone.txt", dir.path() / "dangling");
  struct Case {
    const char* name;
    const char* file;
    bool exists;
  };
  const Case cases[] = {
      {"link to a file", "to-file", true},
      {"link to a folder", "to-folder", false},
      {"dangling link", "dangling", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MyFunc::FileExistsS(dir.File(U16(c.file))), c.exists);
  }
}

TEST(PlatformPosixTest, BackslashIsPartOfAName) {
  EXPECT_EQ(MyFunc::FolderOf(u"/opt/a\\b.exe"), u"/opt/");
  EXPECT_EQ(MyFunc::ChangeExtension(u"/opt/v1.2\\kz47", u".dat"), u"/opt/v1.dat");
}

// A real write error from the system, not the test seam: the file size
// limit makes write() fail part-way, as a full disk does.
TEST(PlatformPosixTest, WriteErrorFromTheSystemDeletesEverything) {
  TempDir dir;
  WriteBytes(dir.path() / "JWC_TEMP.TXT", "old content");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4096;
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool savedOk =
      MyFunc::SaveFileReplacing(dir.File(u"JWC_TEMP.TXT"), std::string(65536, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(savedOk);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(PlatformPosixTest, FolderWithoutWritePermission) {
  TempDir dir;
  const auto folder = dir.path() / "locked";
  std::filesystem::create_directory(folder);
  WriteBytes(folder / "JWC_TEMP.TXT", "old content");
  std::filesystem::permissions(
      folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (std::ofstream(folder / "probe").is_open()) {
    std::filesystem::remove(folder / "probe");
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    GTEST_SKIP() << "permission bits do not stop this user (root) from writing";
  }
  const bool ok = MyFunc::SaveTextLines(dir.File(u"locked/JWC_TEMP.TXT"), {u"hq"}, false);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  EXPECT_FALSE(ok);
  // The old file cannot be deleted either; it stays as it was, alone.
  EXPECT_EQ(ReadBytes(folder / "JWC_TEMP.TXT"), "old content");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
