// The program's run: read the exchange file, show the settings dialog, and on
// a confirmed OK run the engine and remember the settings.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Controls.h"
#include "Dialog.h"
#include "DimOptions.h"
#include "Engine.h"
#include "IniFile.h"
#include "JwwGaibu.h"
#include "Presets.h"
#include "Preview.h"
#include "SettingsFile.h"
#include "Shaping.h"

// The folder of the program file with a trailing separator; set when the
// dialog is shown. The exchange file is always ExePath + "JWC_TEMP.TXT".
extern std::u16string ExePath;

inline constexpr std::u16string_view kExchangeFileName = u"JWC_TEMP.TXT";

// What a run came to, for a caller that reports it (the Linux exit status).
enum class RunOutcome {
  Drawn,                  // the chain was written into the exchange file
  NothingDrawn,           // Cancel, the close box, or the engine's message
  Failed,                 // nothing drawn, and an error: the exchange file could not be read or
                          // saved, or a settings file (.dat, .ini) could not be saved
  DrawnSettingsNotSaved,  // the chain was written, but a settings file could not be saved
};

// The message of an exchange file that is there but could not be read: the
// file, the system's reason.
std::u16string ReadFailedMessage(const std::u16string& file, const std::u16string& reason);
// After OK: the ini file was not this program's; it was copied to backup
// before the new settings replaced it.
std::u16string IniKeptAsideMessage(const std::u16string& file, const std::u16string& backup);

// What the saves of a confirmed run came to. Whatever failed is told in one
// message, at the end of the run.
struct SaveReport {
  std::optional<FailedSave> exchange;  // the exchange file's save, when it failed
  // kz47.dat and kz47.ini, or their lock when another run held it.
  std::vector<FailedSave> settings;
  // IniKeptAsideMessage of an ini file copied aside before its save.
  std::optional<std::u16string> keptAside;

  bool Failed() const { return exchange || !settings.empty(); }
};
// The one message of a report with failures: what is lost (the drawing, the
// settings), then each file and the system's reason. When a folder took no
// temporary file, a line asks for the folder (that of program) to be made
// writable; a copy kept aside is told last.
std::u16string SavesFailedMessage(const SaveReport& report, const std::u16string& program,
                                  const std::u16string& folder);
// Why neither settings file was saved: another run held them all the wait long.
std::u16string SettingsBusyReason();
// How long a run waits for another one to finish with the settings files.
inline constexpr int kSettingsLockWaitMilliseconds = 3000;
// Added to the engine's message when there was no exchange file to read.
std::u16string MissingExchangeNote(const std::u16string& file);

class TForm1 : public DialogEvents {
 public:
  // programPath: the program file's full path; empty asks the system for the
  // running program's own file. firstArg: the first command-line argument
  // (mode); directionArg: the second (the chain's direction, see
  // DirectionFromArgument); presetArg: the third (a preset's name, whose tier
  // table the dialog shows and OK keeps in the preset, leaving the ordinary
  // settings' tier table as it was; empty: none).
  TForm1(Dialog& dialog, std::u16string firstArg, std::u16string programPath = {},
         std::u16string directionArg = {}, std::u16string presetArg = {});
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // The whole run: shows the dialog and returns when it has closed.
  void Execute();

  // Dialog events.
  void FormShow() override;
  void Button1Click() override;
  void Button2Click() override;
  // Closes the dialog once: FormClose, then the window goes.
  void Close() override;
  PreviewPicture Preview(const ControlState& controls, PreviewShow show) override;
  std::u16string PointsLine(const ControlState& controls) override;
  bool Shape(const ControlState& controls, ShapeEdit edit, PreviewPoint at) override;
  // Takes back every change as one step, which UndoLastShaping takes back in turn.
  void UndoShaping() override { PointShaping.Record({}); }
  void UndoLastShaping() override { PointShaping.Undo(); }
  std::optional<WindowPlace> PreviewPlace() const override { return iniExtras_.previewPlace; }
  void SavePreviewPlace(const WindowPlace& place) override;
  std::vector<std::u16string> PresetNames() const override;
  std::u16string ChosenPreset() const override { return presetArg_; }
  std::optional<ControlState> LoadPreset(const ControlState& controls,
                                         std::u16string_view name) override;
  bool SavePreset(const ControlState& controls, std::u16string_view name) override;
  bool DeletePreset(std::u16string_view name) override;

  void FormClose();
  // Gathers the options from the controls and runs the engine on JG. A
  // direction argument that names no direction gives its message instead.
  void RunGaibuProc();
  // Both settings files, read and saved under the lock beside the program
  // (LockFile) that keeps two runs at once from mixing them.
  void OpenSettings();
  void SaveSettings();
  void OpenDatFile();
  void SaveDatFile();
  // The program's own settings file: the further options and the preview
  // window's place. Read after the .dat file, saved after it. A file that
  // is there but cannot be read is never replaced (its save fails); one that
  // is not this program's is copied aside first, and the user told where.
  void OpenIniFile();
  void SaveIniFile();
  // Tells what the saves came to, in one message (SaveReport).
  void ReportSaves();

  RunOutcome Outcome() const;
  // Why the settings file could not be saved; empty when it was (or was not
  // due). The old file then stays as it was.
  std::u16string DatSaveError;
  // The same for the program's own settings file, which then stays as it was.
  std::u16string IniSaveError;
  // Why the exchange file, which is there, could not be read; empty when it
  // was read or is missing. The run then ends at once: nothing is drawn or saved.
  std::u16string ExchangeReadError;

  std::u16string DatFile;
  std::u16string IniFile;
  // Where older builds kept the preview window's place; read once, when the
  // ini file has none.
  std::u16string PreviewFile;
  // The lock file of the settings, there only while a run reads or saves them.
  std::u16string LockFile;
  bool OKflag = false;
  int32_t Fmx = kDefaultWindowPos;
  int32_t Fmy = kDefaultWindowPos;
  PointList Points;  // pnt / pnn, filled by the engine
  // The user's changes to this run's point set, step by step; they end with the run.
  ShapingHistory PointShaping;
  std::unique_ptr<TJGdata> JG;

 private:
  Dialog& dialog_;
  std::u16string firstArg_;
  std::u16string programPath_;
  std::u16string directionArg_;
  std::u16string presetArg_;
  // With a preset argument: the preset as the run found it, and the tier
  // table of the ordinary settings, which the saves keep.
  std::optional<Preset> chosenPreset_;
  std::optional<ControlState> ordinaryControls_;
  // What the settings files get: the controls, with the ordinary tier table
  // when a preset was chosen.
  ControlState SavedControls() const;
  // The engine's options from these controls and the direction argument;
  // none when the argument names no direction.
  std::optional<DimOptions> OptionsFor(const ControlState& controls) const;

  // What the pictures of this run's drawing keep between changes of the settings.
  PreviewCache previewCache_;
  bool closed_ = false;
  bool exchangeMissing_ = false;
  std::optional<EngineResult> engineResult_;
  SaveReport saveReport_;
  std::u16string programName_;  // the program file's name, without its folder
  // What the ini file was found to be when it was read, which decides
  // how it may be saved.
  enum class IniFound { None, Ours, Foreign, Unreadable };
  IniFound iniFound_ = IniFound::None;
  // OpenIniFile's reading of a file that is there.
  void ReadIniFile();
  std::u16string iniReadError_;  // why, when Unreadable
  // Its lines beyond the options, and the preview's place since.
  IniExtras iniExtras_;
};
