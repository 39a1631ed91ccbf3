// The seam between the run sequence and whatever shows the settings dialog
// (the Win32 window, the terminal front end, a test double). Plain data only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Controls.h"
#include "IniFile.h"
#include "Preview.h"

// The dialog's events, handled by the run sequence (TForm1).
class DialogEvents {
 public:
  virtual ~DialogEvents() = default;
  // The dialog is about to become visible; called once, first thing in Run.
  virtual void FormShow() = 0;
  // The OK button (also Enter).
  virtual void Button1Click() = 0;
  // The Cancel button (also Esc).
  virtual void Button2Click() = 0;
  // The close box, Alt+F4, or anything else that closes the window.
  virtual void Close() = 0;
  // The picture of the run these controls would make, for a preview; the
  // default has nothing to show. Changes nothing that a run reads or writes.
  virtual PreviewPicture Preview(const ControlState&, PreviewShow) { return {}; }
  // The dialog's own line of what these controls would measure: "計測点 N",
  // and when that is fewer than two, "（２点以上必要）" and a second line that
  // says why. Cheap enough to ask on every change; the default says nothing.
  virtual std::u16string PointsLine(const ControlState&) { return {}; }
  // Changes this run's point set at a drawing position (see EditShaping),
  // for OK and every later picture of this run; false when no point of the
  // kind is near.
  virtual bool Shape(const ControlState&, ShapeEdit, PreviewPoint) { return false; }
  // Takes back every change of this run's point set.
  virtual void UndoShaping() {}
  // Takes back the last change of this run's point set alone (a drop, an add,
  // or UndoShaping), leaving it exactly as it was before; nothing when none is left.
  virtual void UndoLastShaping() {}
  // The preview window's size and place as last remembered; none: not known.
  virtual std::optional<WindowPlace> PreviewPlace() const { return std::nullopt; }
  // Remembers the preview window's size and place when it closes.
  virtual void SavePreviewPlace(const WindowPlace&) {}
  // The presets (Presets.h) the user can load: the saved ones, then the
  // built-in ones; and the one the launcher chose (empty: none).
  virtual std::vector<std::u16string> PresetNames() const { return {}; }
  virtual std::u16string ChosenPreset() const { return {}; }
  // The controls with the tier table of the preset called name; none when
  // there is no such preset.
  virtual std::optional<ControlState> LoadPreset(const ControlState&, std::u16string_view) {
    return std::nullopt;
  }
  // Keeps the tier table of these controls as the preset called name (saved
  // with the settings on OK); false, with nothing kept, for a name that can
  // name no preset (IsPresetName).
  virtual bool SavePreset(const ControlState&, std::u16string_view) { return false; }
  // Forgets the saved preset called name; false when none is saved so.
  virtual bool DeletePreset(std::u16string_view) { return false; }
};

enum class MessageKind {
  Plain,     // validation prompts: no icon
  Question,  // the engine's message: question icon
  Error,     // a failure the user must know of (a failed save): error icon
};

class Dialog {
 public:
  virtual ~Dialog() = default;

  // Replaces the items of the text-kind list; leaves it without a selection.
  virtual void SetTextKindItems(const std::vector<std::u16string>& items) = 0;
  // Sets every control; GetControls returns them as they stand now.
  virtual void SetControls(const ControlState& state) = 0;
  virtual ControlState GetControls() const = 0;
  // Left and top edge of the window in screen pixels.
  virtual void SetPosition(int32_t left, int32_t top) = 0;
  virtual void GetPosition(int32_t& left, int32_t& top) const = 0;
  // Sets the status line and repaints it before returning.
  virtual void SetStatus(const std::u16string& text) = 0;
  // Shows text with one OK button (caption: the application title) and
  // returns when the user has closed it.
  virtual void ShowMessage(const std::u16string& text, MessageKind kind) = 0;
  // Moves the keyboard focus to a control.
  virtual void FocusControl(ControlId id) = 0;
  // Shows the dialog and delivers its events to events, starting with
  // FormShow, until EndRun is called.
  virtual void Run(DialogEvents& events) = 0;
  // Closes the window: Run returns once the current event has been handled.
  virtual void EndRun() = 0;
};
