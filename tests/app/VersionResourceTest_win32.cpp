// The version the built program shows in its file properties.
#include <windows.h>
// The header below needs windows.h first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controls.h"

#if defined(KZ47_PROGRAM) && defined(KZ47_VERSION)

namespace {

// A text of the program's Japanese version block; empty when missing.
std::wstring VersionText(const std::vector<char>& info, const wchar_t* name) {
  // The key's hex digits are the language, 0x0411, and the code page, 0x04B0 = 1200 (UTF-16).
  const std::wstring key = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
  void* value = nullptr;
  UINT length = 0;
  // An empty value must stop here, or length - 1 would wrap round.
  if (!::VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0) return {};
  // The length counts the closing null: "1.2.3" reports 6 and yields 5 characters.
  return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

// The resource holds the version twice, as binary numbers and as strings, which can disagree, so
// both are compared with KZ47_VERSION.
TEST(VersionResourceTest, ShowsTheProjectVersion) {
  // The empty wide literal widens the narrow literal joined to it.
  const wchar_t* program = L"" KZ47_PROGRAM;
  const DWORD size = ::GetFileVersionInfoSizeW(program, nullptr);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(::GetFileVersionInfoW(program, 0, size, info.data()));

  void* fixed = nullptr;
  UINT length = 0;
  // The root block's pointer leads into info, which must outlive it.
  ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", &fixed, &length));
  const auto* numbers = static_cast<const VS_FIXEDFILEINFO*>(fixed);
  const std::string text = KZ47_VERSION;
  // Each DWORD packs two parts: 1.2.3 is MS 0x00010002 and LS 0x00030000.
  const std::string fromNumbers = std::to_string(HIWORD(numbers->dwFileVersionMS)) + "." +
                                  std::to_string(LOWORD(numbers->dwFileVersionMS)) + "." +
                                  std::to_string(HIWORD(numbers->dwFileVersionLS));
  EXPECT_EQ(fromNumbers, text);
  EXPECT_EQ(LOWORD(numbers->dwFileVersionLS), 0);
  EXPECT_EQ(numbers->dwProductVersionMS, numbers->dwFileVersionMS);
  EXPECT_EQ(numbers->dwProductVersionLS, numbers->dwFileVersionLS);

  // Widening char by char suits ASCII only, enough for digits and dots.
  const std::wstring wide(text.begin(), text.end());
  EXPECT_EQ(VersionText(info, L"FileVersion"), wide);
  EXPECT_EQ(VersionText(info, L"ProductVersion"), wide);
  // The application title.
  EXPECT_EQ(VersionText(info, L"FileDescription"),
            std::wstring(kAppCaption.begin(), kAppCaption.end()));
  EXPECT_EQ(VersionText(info, L"OriginalFilename"), L"kz47.exe");
}

}  // namespace

#endif
