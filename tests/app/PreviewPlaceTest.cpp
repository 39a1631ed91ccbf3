// Where the preview window opens, on a monitor's work area.
#include <gtest/gtest.h>

#include <optional>

#include "PreviewPlace.h"

// Found by the test framework beside the type.
static void PrintTo(const WindowPlace& p, std::ostream* os) {
  *os << "{" << p.left << ", " << p.top << ", " << p.width << " x " << p.height << "}";
}

namespace {

// Each case fixes the exact rectangle, then checks that it stays inside the work area. The window
// wants 640 x 480 with a gap of 4 to the dialog, and may be narrowed beside it down to 320.
TEST(PreviewPlaceTest, OpensWhollyOnTheWorkArea) {
  // 1366 x 768 with a task bar of 40 at the bottom; the dialog 764 x 480.
  const ScreenRect work{0, 0, 1366, 728};
  // The dialog's size is fixed, so a case varies only its corner. At x 100 its right edge is 864,
  // and the gap of 4 puts the preview at 868.
  const auto dialogAt = [](int32_t left, int32_t top) {
    return ScreenRect{left, top, left + 764, top + 480};
  };
  // With the dialog at x 300, 296 pixels are free on the left and 1366 - 1064 - 4 = 298 on the
  // right. Both are under 320, so the preview covers the dialog at the right edge, 1366 - 640 =
  // 726. At x 310 the left has 306 against 288 and wins. A saved place needs one pixel of overlap
  // to count: left 1365 is pulled in to 966, left 1400 is ignored.
  const struct {
    const char* name;
    ScreenRect work;
    ScreenRect dialog;
    std::optional<WindowPlace> saved;
    WindowPlace place;
  } cases[] = {
      {"room on the right", {0, 0, 1920, 1040}, dialogAt(100, 50), {}, {868, 50, 640, 480}},
      {"room on the left only", {0, 0, 1920, 1040}, dialogAt(1100, 50), {}, {456, 50, 640, 480}},
      {"the right wins when both have room",
       {0, 0, 3000, 1040},
       dialogAt(1000, 0),
       {},
       {1768, 0, 640, 480}},
      // The dialog at x 500 leaves 98 pixels on the right and 496 on the left.
      {"narrower on the roomier side", work, dialogAt(500, 100), {}, {0, 100, 496, 480}},
      {"no room on either side: over the dialog at the roomier edge",
       work,
       dialogAt(300, 100),
       {},
       {726, 100, 640, 480}},
      {"over the dialog at the left edge", work, dialogAt(310, 100), {}, {0, 100, 640, 480}},
      {"a dialog low on the screen: moved up", work, dialogAt(0, 500), {}, {768, 248, 598, 480}},
      {"a dialog partly off the screen", work, dialogAt(-400, -50), {}, {368, 0, 640, 480}},
      {"a work area smaller than the window",
       {0, 0, 600, 400},
       dialogAt(0, 0),
       {},
       {0, 0, 600, 400}},
      {"a work area that does not start at 0",
       {1366, 30, 2646, 1054},
       dialogAt(1400, 40),
       {},
       {1400 + 768, 40, 478, 480}},
      {"the saved place as it is", work, dialogAt(500, 100), WindowPlace{20, 30, 400, 300},
       WindowPlace{20, 30, 400, 300}},
      {"a saved place half off the screen: moved on", work, dialogAt(500, 100),
       WindowPlace{1200, 600, 400, 300}, WindowPlace{966, 428, 400, 300}},
      {"a saved place bigger than the work area: cut down", work, dialogAt(500, 100),
       WindowPlace{-100, -100, 2000, 1000}, WindowPlace{0, 0, 1366, 728}},
      {"a saved place off the work area: beside the dialog", work, dialogAt(0, 100),
       WindowPlace{1400, 100, 400, 300}, WindowPlace{768, 100, 598, 480}},
      {"a saved place just touching the work area", work, dialogAt(0, 100),
       WindowPlace{1365, 100, 400, 300}, WindowPlace{966, 100, 400, 300}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PreviewPlaceRequest r;
    r.work = c.work;
    r.dialog = c.dialog;
    r.width = 640;
    r.height = 480;
    r.gap = 4;
    r.narrowest = 320;
    r.saved = c.saved;
    const WindowPlace p = PlacePreview(r);
    EXPECT_EQ(p, c.place);
    // These bounds hold for every row, so a wrong expected value in the table cannot hide a window
    // that sticks out.
    EXPECT_GE(p.left, c.work.left);
    EXPECT_GE(p.top, c.work.top);
    EXPECT_LE(p.left + p.width, c.work.right);
    EXPECT_LE(p.top + p.height, c.work.bottom);
  }
}

}  // namespace
