/*
 * Computes the preview window's opening rectangle from plain numbers, without asking the system
 * for anything. The size is cut to the work area first, then a side is chosen, and Within finally
 * moves the result inside.
 */
#include "PreviewPlace.h"

#include <algorithm>

namespace {

// left moved so that [left, left + size) lies within [low, high), as far as it can.
int32_t Within(int32_t left, int32_t size, int32_t low, int32_t high) {
  // Within(900, 300, 0, 1000) gives 700. The outer max lets the low edge win if size exceeds the
  // range.
  return std::max(low, std::min(left, high - size));
}

}  // namespace

WindowPlace PlacePreview(const PreviewPlaceRequest& r) {
  const ScreenRect& work = r.work;
  const int32_t workWidth = std::max(0, work.right - work.left);
  const int32_t workHeight = std::max(0, work.bottom - work.top);
  // Sharing just an edge does not count as touching.
  if (const std::optional<WindowPlace>& s = r.saved;
      s && s->left < work.right && s->left + s->width > work.left && s->top < work.bottom &&
      s->top + s->height > work.top) {
    const int32_t w = std::clamp(s->width, 0, workWidth);
    const int32_t h = std::clamp(s->height, 0, workHeight);
    return {Within(s->left, w, work.left, work.right), Within(s->top, h, work.top, work.bottom), w,
            h};
  }
  int32_t w = std::clamp(r.width, 0, workWidth);
  const int32_t h = std::clamp(r.height, 0, workHeight);
  // Either room is negative when the dialog reaches past that edge.
  const int32_t rightRoom = work.right - (r.dialog.right + r.gap);
  const int32_t leftRoom = (r.dialog.left - r.gap) - work.left;
  const bool rightSide = rightRoom >= leftRoom;
  int32_t left = 0;
  if (rightRoom >= w) {
    left = r.dialog.right + r.gap;
  } else if (leftRoom >= w) {
    left = r.dialog.left - r.gap - w;
  } else if (std::max(rightRoom, leftRoom) >= std::min(r.narrowest, w)) {
    // With work 0 to 1000, dialog 200 to 600, gap 4, width 640 and narrowest 320, the rooms are
    // 396 and 196, so the window becomes 396 wide at 604.
    w = std::max(rightRoom, leftRoom);
    left = rightSide ? r.dialog.right + r.gap : work.left;
  } else {
    left = rightSide ? work.right - w : work.left;
  }
  return {Within(left, w, work.left, work.right), Within(r.dialog.top, h, work.top, work.bottom), w,
          h};
}
