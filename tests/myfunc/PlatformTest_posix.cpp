// What only POSIX systems have: links, permission bits, file size limits and
// backslashes inside names.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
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
// limit makes write() fail part-way, as a full disk does. The temporary goes;
// the old file stays exactly as it was.
TEST(PlatformPosixTest, WriteErrorFromTheSystemKeepsTheOldFile) {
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
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "old content");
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

// File names are bytes: a folder whose name is no valid UTF-8 is reached
// through its path text, each stray byte carried as U+DC80..U+DCFF.
TEST(PlatformPosixTest, NamesThatAreNoUtf8AreKeptAsBytes) {
  TempDir dir;
  const std::string bad = "bad\xE9name\xFF\xC3";  // stray bytes and a cut sequence
  std::filesystem::create_directory(dir.path() / bad);
  const std::u16string folder = testsupport::PathText(dir.path()) + u"/bad" + char16_t(0xDCE9) +
                                u"name" + char16_t(0xDCFF) + char16_t(0xDCC3) + u"/";
  const std::u16string file = folder + U16("寸法.txt");
  EXPECT_TRUE(MyFunc::SaveTextLines(file, {u"hq"}, true));
  EXPECT_EQ(ReadBytes(dir.path() / bad / "寸法.txt"), "\xEF\xBB\xBFhq\r\n");
  EXPECT_TRUE(MyFunc::FileExistsS(file));
  MyFunc::LoadedText loaded;
  EXPECT_TRUE(MyFunc::ReadTextFile(file, loaded));
  EXPECT_EQ(loaded.text, u"hq\r\n");
  // A character whose low half falls in the escape range is a character.
  const std::u16string pair = folder + char16_t(0xD800) + char16_t(0xDC80) + u".txt";
  EXPECT_TRUE(MyFunc::SaveTextLines(pair, {u"x"}, true));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / bad / "\xF0\x90\x82\x80.txt"));
  EXPECT_TRUE(MyFunc::DeleteFileS(file));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / bad / "寸法.txt"));
}

// What a name is, as a save that must not replace anything but a file sees
// it: a link is not followed, whatever it leads to.
TEST(PlatformPosixTest, KindOfPathDoesNotFollowLinks) {
  TempDir dir;
  WriteBytes(dir.path() / "file", "x");
  std::filesystem::create_directory(dir.path() / "folder");
  std::filesystem::create_symlink(dir.path() / "file", dir.path() / "link");
  std::filesystem::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");
  ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  const struct {
    const char* name;
    MyFunc::PathKind kind;
  } cases[] = {
      {"file", MyFunc::PathKind::File},  {"folder", MyFunc::PathKind::Other},
      {"link", MyFunc::PathKind::Other}, {"dangling", MyFunc::PathKind::Other},
      {"pipe", MyFunc::PathKind::Other}, {"missing", MyFunc::PathKind::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MyFunc::KindOfPath(dir.File(U16(c.name))), c.kind);
  }
  EXPECT_EQ(MyFunc::KindOfPath(u"/dev/null"), MyFunc::PathKind::Other);
  EXPECT_EQ(MyFunc::KindOfPath(u""), MyFunc::PathKind::None);
}

// Bytes from a script name the file they spell, UTF-8 or not.
TEST(PlatformPosixTest, PathFromSystemBytesNamesThatFile) {
  TempDir dir;
  const std::string name = "p\xFF\xE9\xE5\xAF\xB8.svg";  // two stray bytes, then 寸
  const std::u16string path = MyFunc::PathFromSystemBytes((dir.path() / "").string() + name);
  EXPECT_EQ(path, testsupport::PathText(dir.path()) + u"/p" + char16_t(0xDCFF) + char16_t(0xDCE9) +
                      U16("寸") + u".svg");
  EXPECT_TRUE(MyFunc::SaveFileReplacing(path, "x"));
  EXPECT_EQ(ReadBytes(dir.path() / name), "x");
}

// A file that is there but cannot be read says why.
TEST(PlatformPosixTest, UnreadableFileGivesTheReason) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "folder");
  MyFunc::TextEncoding encoding = MyFunc::TextEncoding::Ansi;
  std::u16string reason;
  EXPECT_FALSE(MyFunc::ReadTextFilePieces(
      dir.File(u"folder"), encoding, [](std::u16string_view, double) {}, MyFunc::kTextChunkBytes,
      &reason));
  EXPECT_EQ(reason, U16(std::strerror(EISDIR)));
  EXPECT_FALSE(MyFunc::ReadTextFilePieces(
      dir.File(u"missing"), encoding, [](std::u16string_view, double) {}, MyFunc::kTextChunkBytes,
      &reason));
  EXPECT_EQ(reason, U16(std::strerror(ENOENT)));
}

TEST(PlatformPosixTest, TemporaryOfARunningProcessStays) {
  TempDir dir;
  const std::string running = "out.txt.tmp" + std::to_string(::getppid()) + "-3";
  WriteBytes(dir.path() / running, "being written");
  std::filesystem::last_write_time(
      dir.path() / running, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  EXPECT_TRUE(MyFunc::SaveFileReplacing(dir.File(u"out.txt"), "new"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / running));
}

}  // namespace
