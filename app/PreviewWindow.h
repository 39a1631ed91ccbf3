// The preview window beside the settings dialog (Windows): the picture of
// the run the current settings would make, redrawn as they change. The
// header stays free of Win32 types.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "IniFile.h"
#include "Preview.h"

class PreviewWindow {
 public:
  virtual ~PreviewWindow() = default;
  // Opens the window beside owner (the dialog's window handle), or brings it
  // to the front when it is open.
  virtual void Open(void* owner) = 0;
  virtual bool IsOpen() const = 0;
  // A setting changed: the picture is rebuilt after a short pause, once for
  // a burst of changes.
  virtual void Changed() = 0;
  // Closes the window, remembering its size and place.
  virtual void Close() = 0;
};

// What the window asks of the run.
struct PreviewSource {
  // The picture of the settings as they stand.
  std::function<PreviewPicture(PreviewShow)> picture;
  // A drop or an add at a drawing position; true when the point set changed.
  std::function<bool(ShapeEdit, PreviewPoint)> shape;
  // Takes back every change of the point set.
  std::function<void()> undoShaping;
  // Takes back the last change of the point set alone.
  std::function<void()> undoLastShaping;
  // Enter in the window: the dialog's OK.
  std::function<void()> ok;
  // Alt with a letter in the window: the dialog presses its button with that
  // access key (OK, Cancel, or the one that opens and closes this window);
  // false when none has it.
  std::function<bool(char16_t)> accessKey;
  // The size and place to open with (none: beside the dialog).
  std::function<std::optional<WindowPlace>()> loadPlace;
  // Keeps them when the window closes.
  std::function<void(const WindowPlace&)> savePlace;
};

// Any member of source may be empty. A click on a measured point drops it, a
// click on a dropped or offered point adds it; the keys below (and the context
// menu) show the offered points and take changes back. Esc closes the window
// and gives the keyboard back to the dialog where it was.
std::unique_ptr<PreviewWindow> MakePreviewWindow(PreviewSource source);

// For code that drives the real window (tests, automation).
namespace previewwindow {

inline constexpr std::u16string_view kClassName = u"kz47Preview";
inline constexpr std::u16string_view kCaption = u"kz47 プレビュー";
// The line along the bottom: the counts, or the message that stands in for
// the picture.
inline constexpr int kCountsLineId = 1;
// Keys of the window (virtual-key codes): show or hide the offered points,
// take back every drop and add, take back the last one (with Ctrl, or the
// second key alone).
inline constexpr unsigned kShowOfferedKey = 'O';
inline constexpr unsigned kUndoShapingKey = 'U';
inline constexpr unsigned kUndoLastShapingKey = 'Z';
inline constexpr unsigned kUndoLastShapingKey2 = 0x08;  // Backspace

}  // namespace previewwindow
