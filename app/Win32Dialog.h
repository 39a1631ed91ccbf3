// The settings dialog as a native Windows window. The header stays free of
// Win32 types so that callers see only the Dialog seam.
#pragma once

#include <memory>
#include <string>

#include "Controls.h"
#include "Dialog.h"

// A fixed-size dialog laid out in 96-dpi design pixels, scaled to the
// system's dpi. Run shows it modally and returns when EndRun was called.
// mode: what the command line says; its title (AppCaptionFor), which its
// message boxes show too, the labels that name the direction, and the
// controls that do nothing in it.
std::unique_ptr<Dialog> MakeWin32Dialog(DialogMode mode = {});

// Window identifiers of the dialog's children, for code that drives the real
// window (tests, automation). The buttons use the system's OK and Cancel ids,
// so Enter and Esc reach them through the dialog manager.
namespace win32dialog {

inline constexpr int kOkId = 1;      // Button1
inline constexpr int kCancelId = 2;  // Button2
inline constexpr int kMemoId = 90;
inline constexpr int kStatusId = 91;       // LabelM
inline constexpr int kGroupBox1Id = 92;    // frame around CheckBox5..CheckBox9
inline constexpr int kPreviewId = 93;      // opens the preview window
inline constexpr int kMoreOptionsId = 94;  // frame around CheckBox10 and the later options
inline constexpr int kPointsLineId = 95;   // what the settings measure (DialogEvents::PointsLine)
// The row of presets above the tier table: the names (typed or chosen; a
// choice loads the preset into the table), save under the name, delete it.
inline constexpr int kPresetListId = 96;
inline constexpr int kPresetSaveId = 97;
inline constexpr int kPresetDeleteId = 98;

// The control itself; for a radio group, its frame.
constexpr int ControlWindowId(ControlId id) { return 100 + 16 * static_cast<int>(id); }
// The button of one radio group item.
constexpr int RadioItemWindowId(ControlId group, int item) {
  return ControlWindowId(group) + 1 + item;
}

}  // namespace win32dialog
