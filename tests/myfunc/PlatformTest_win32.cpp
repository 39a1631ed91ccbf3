// What only Windows has: backslash paths and the system's code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "MyFunc.h"

namespace {

// Shift_JIS results elsewhere in these tests assume a Japanese system; the
// wine wrapper sets one up.
TEST(PlatformWin32Test, AnsiCodePageIs932) { EXPECT_EQ(::GetACP(), 932u); }

TEST(PlatformWin32Test, BackslashSeparatesFolders) {
  struct Case {
    const char* name;
    std::u16string path;
    std::u16string folder;
    std::u16string datFile;
  };
  const Case cases[] = {
      {"backslashes", u"C:\\Jww\\kz47\\kz47.exe", u"C:\\Jww\\kz47\\", u"C:\\Jww\\kz47\\kz47.dat"},
      {"mixed separators", u"C:/Jww\\kz47/kz47.exe", u"C:/Jww\\kz47/", u"C:/Jww\\kz47/kz47.dat"},
      {"dot in a folder name only", u"C:\\v1.2\\kz47", u"C:\\v1.2\\", u"C:\\v1.2\\kz47.dat"},
      {"network share", u"\\\\pc\\share\\kz47.exe", u"\\\\pc\\share\\", u"\\\\pc\\share\\kz47.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MyFunc::FolderOf(c.path), c.folder);
    EXPECT_EQ(MyFunc::ChangeExtension(c.path, u".dat"), c.datFile);
  }
}

}  // namespace
