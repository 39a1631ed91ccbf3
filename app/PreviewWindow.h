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

// source gives the picture of the settings as they stand; loadPlace gives the
// size and place to open with (none: beside the dialog) and savePlace keeps
// them when the window closes. Either may be empty.
std::unique_ptr<PreviewWindow> MakePreviewWindow(
    std::function<PreviewPicture()> source, std::function<std::optional<WindowPlace>()> loadPlace,
    std::function<void(const WindowPlace&)> savePlace);

// For code that drives the real window (tests, automation).
namespace previewwindow {

inline constexpr std::u16string_view kClassName = u"kz47Preview";
inline constexpr std::u16string_view kCaption = u"kz47 プレビュー";
// The line along the bottom: the counts, or the message that stands in for
// the picture.
inline constexpr int kCountsLineId = 1;

}  // namespace previewwindow
