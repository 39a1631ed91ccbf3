// File queries, deletion, the Escape probe and path texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MyFunc.h"
#include "TestSupport.h"

using testsupport::TempDir;
using testsupport::U16;
using testsupport::WriteBytes;

namespace {

// Gives each test a new folder with a filled file, an empty file and a subfolder, so a test may
// delete from it without touching what the next one finds.
class PlatformSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(dir_.path() / "file.txt", "x");
    WriteBytes(dir_.path() / "empty.txt", "");
    std::filesystem::create_directory(dir_.path() / "folder");
  }
  std::u16string File(const char* name) const { return dir_.File(U16(name)); }

  TempDir dir_;
};

TEST_F(PlatformSystemTest, FileExistsOnlyForFiles) {
  struct Case {
    const char* name;
    std::u16string path;
    bool exists;
  };
  // An empty file counts as existing, a folder does not. The last path has a NUL after file.txt;
  // passed on as a C string it would end there and wrongly find the real file, so the whole text
  // must count.
  const Case cases[] = {
      {"file", File("file.txt"), true},
      {"empty file", File("empty.txt"), true},
      {"folder", File("folder"), false},
      {"missing file", File("missing.txt"), false},
      {"file in a missing folder", File("missing/file.txt"), false},
      {"empty name", u"", false},
      {"name with a nul before a real file's name", File("file.txt") + u'\0' + u"x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MyFunc::FileExistsS(c.path), c.exists);
  }
}

TEST_F(PlatformSystemTest, DeleteRemovesFilesOnly) {
  struct Case {
    const char* name;
    std::u16string path;
    bool deleted;
  };
  // The order matters: the second case expects the file to be gone because the first deleted it.
  const Case cases[] = {
      {"file", File("file.txt"), true},
      {"same file again", File("file.txt"), false},
      {"folder", File("folder"), false},
      {"missing file", File("missing.txt"), false},
      {"file in a missing folder", File("missing/file.txt"), false},
      {"empty name", u"", false},
      {"blank name", u"   ", false},
      {"nul cuts nothing short", File("empty.txt") + u'\0' + u"x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MyFunc::DeleteFileS(c.path), c.deleted);
  }
  // The return values alone don't prove what happened on disk. The file is gone, the folder was
  // refused, and empty.txt survived the name that had a NUL behind it.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "file.txt"));
  EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "folder"));
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "empty.txt"));
}

// Stands in for the keyboard and reports Escape as held.
bool Pressed() { return true; }

TEST(PlatformEscapeTest, ProbeCanBeReplacedAndRestored) {
  // Setting a probe returns the one before it, here null because none was set. The probe is shared
  // by the whole process, so the test must put null back or later code would see Escape pressed.
  const MyFunc::EscapeProbe old = MyFunc::SetEscapeProbe(&Pressed);
  EXPECT_EQ(old, nullptr);
  EXPECT_TRUE(MyFunc::EscapePressed());
  EXPECT_EQ(MyFunc::SetEscapeProbe(nullptr), &Pressed);
  // Nobody holds Escape while the tests run.
  EXPECT_FALSE(MyFunc::EscapePressed());
}

TEST(PlatformPathTest, ProgramFilePathNamesThisRunner) {
  const std::u16string path = MyFunc::ProgramFilePath();
  EXPECT_TRUE(MyFunc::FileExistsS(path));
  const std::u16string folder = MyFunc::FolderOf(path);
  ASSERT_FALSE(folder.empty());
  // The folder text keeps its final separator, so the file name starts right at its length. Just
  // the 12 characters of the name are compared, which leaves room for an extension.
  EXPECT_EQ(path.substr(folder.size(), 12), u"myfunc_tests");
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(folder)));
}

TEST(PlatformPathTest, FolderAndExtensionWithSlashes) {
  struct Case {
    const char* name;
    std::u16string path;
    std::u16string folder;
    std::u16string datFile;
  };
  // The folder runs up to and including the last slash. Only a dot after that slash starts an
  // extension: in /opt/v1.2/kz47 the dot belongs to the folder, so .dat is appended instead of
  // replacing from there. A name without a dot, even an empty one, gets the extension added.
  const Case cases[] = {
      {"program with extension", u"/opt/kz47/kz47.exe", u"/opt/kz47/", u"/opt/kz47/kz47.dat"},
      {"program without extension", u"/opt/kz47/kz47", u"/opt/kz47/", u"/opt/kz47/kz47.dat"},
      {"dot in a folder name only", u"/opt/v1.2/kz47", u"/opt/v1.2/", u"/opt/v1.2/kz47.dat"},
      {"two dots: the last counts", u"/a/kz47.x.exe", u"/a/", u"/a/kz47.x.dat"},
      {"name ending in a dot", u"/a/kz47.", u"/a/", u"/a/kz47.dat"},
      {"name starting with a dot", u"/a/.kz47", u"/a/", u"/a/.dat"},
      {"no folder", u"kz47.exe", u"", u"kz47.dat"},
      {"root", u"/kz47.exe", u"/", u"/kz47.dat"},
      {"ends in a separator", u"/a/b/", u"/a/b/", u"/a/b/.dat"},
      {"empty", u"", u"", u".dat"},
      {"japanese names", u"/図面/寸法.exe", u"/図面/", u"/図面/寸法.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MyFunc::FolderOf(c.path), c.folder);
    EXPECT_EQ(MyFunc::ChangeExtension(c.path, u".dat"), c.datFile);
  }
}

}  // namespace
