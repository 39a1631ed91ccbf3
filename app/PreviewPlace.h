// Where the preview window opens: wholly on the work area of a monitor (the
// screen without the task bar), beside the dialog where there is room.
#pragma once

#include <cstdint>
#include <optional>

#include "IniFile.h"

// A rectangle on the screen in pixels; right and bottom lie just outside.
struct ScreenRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const ScreenRect&) const = default;
};

struct PreviewPlaceRequest {
  ScreenRect work;    // the monitor's work area
  ScreenRect dialog;  // the dialog's window
  int32_t width = 0;  // the size wanted
  int32_t height = 0;
  int32_t gap = 0;        // between the dialog and the window beside it
  int32_t narrowest = 0;  // the narrowest window beside the dialog worth having
  // Where the user left the window last time; used when it touches the work
  // area, moved and cut down to lie wholly on it.
  std::optional<WindowPlace> saved;
};

// The place to open at, never beyond the work area. Without a saved place:
// right of the dialog, else left of it, at the dialog's top; where neither
// side has room for the width wanted, narrower on the roomier side down to
// narrowest; else over the dialog at the work area's edge on that side.
WindowPlace PlacePreview(const PreviewPlaceRequest& request);
