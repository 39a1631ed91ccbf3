#include "Unit1.h"

#include <functional>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "MyFunc.h"
#include "Tiers.h"

std::u16string ExePath;

std::u16string ReadFailedMessage(const std::u16string& file, const std::u16string& reason) {
  return u"ファイルを読み込めませんでした。寸法線は作図されません。\n" + file + u"\n" + reason;
}

namespace {

// Why every save goes through a new file beside its target: a file written in
// place could be left half-written, and the host would run a partial command
// list. A folder that takes no new file therefore saves nothing.
std::u16string FolderNotWritableNote(const std::u16string& program, const std::u16string& folder) {
  return program + u" のあるフォルダ（" + folder +
         u"）に新しいファイルを作れません。ファイルは書きかけで残らないよう新しく作ったファイルと"
         u"置き換えて保存するため、フォルダを書き込み可能にして下さい。";
}

}  // namespace

std::u16string SavesFailedMessage(const SaveReport& report, const std::u16string& program,
                                  const std::u16string& folder) {
  std::u16string text =
      !report.exchange ? u"設定ファイルを保存できませんでした。前回の設定はそのまま残ります。"
      : report.settings.empty()
          ? u"ファイルを保存できませんでした。寸法線は作図されません。"
          : u"ファイルを保存できませんでした。寸法線は作図されず、前回の設定はそのまま残ります。";
  bool temporaryRefused = false;
  const auto add = [&](const FailedSave& failed) {
    text += u"\n" + failed.file + u"\n" + failed.reason;
    temporaryRefused = temporaryRefused || failed.step == MyFunc::SaveStep::CreateTemporary;
  };
  if (report.exchange) add(*report.exchange);
  for (const FailedSave& failed : report.settings) add(failed);
  if (temporaryRefused) text += u"\n" + FolderNotWritableNote(program, folder);
  if (report.keptAside) text += u"\n\n" + *report.keptAside;
  return text;
}

std::u16string SettingsBusyReason() { return u"別の kz47 が設定ファイルを使用中です。"; }

std::u16string MissingExchangeNote(const std::u16string& file) {
  return u"\nファイルがありません: " + file;
}

TForm1::TForm1(Dialog& dialog, std::u16string firstArg, std::u16string programPath,
               std::u16string directionArg, std::u16string presetArg)
    : dialog_(dialog),
      firstArg_(std::move(firstArg)),
      programPath_(std::move(programPath)),
      directionArg_(std::move(directionArg)),
      presetArg_(std::move(presetArg)) {}

TForm1::~TForm1() = default;

void TForm1::Execute() {
  dialog_.Run(*this);
  // A front end that stops without closing has closed its window all the same.
  Close();
}

void TForm1::FormShow() {
  // The program's own location, never the current directory: Jw_cad starts
  // the tool from its own folder.
  const std::u16string program = programPath_.empty() ? MyFunc::ProgramFilePath() : programPath_;
  ExePath = MyFunc::FolderOf(program);
  programName_ = program.substr(ExePath.size());
  DatFile = MyFunc::ChangeExtension(program, u".dat");
  IniFile = MyFunc::ChangeExtension(program, u".ini");
  PreviewFile = MyFunc::ChangeExtension(program, u".preview");
  LockFile = MyFunc::ChangeExtension(program, u".lock");
  dialog_.SetStatus(u"");
  OKflag = false;
  JG = std::make_unique<TJGdata>();
  previewCache_ = PreviewCache{};
  const std::u16string exchange = ExePath + std::u16string(kExchangeFileName);
  std::u16string reason;
  if (!JG->OpenTempFileChecked(exchange, reason) && !reason.empty()) {
    // The host's selection is there but out of reach: no run could use it.
    ExchangeReadError = exchange + u": " + reason;
    dialog_.ShowMessage(ReadFailedMessage(exchange, reason), MessageKind::Error);
    Close();
    return;
  }
  exchangeMissing_ = !MyFunc::FileExistsS(exchange);
  JG->S_Init();
  // The list must be filled before the settings pick an item of it.
  dialog_.SetTextKindItems(BuildTextKindItems(*JG));
  OpenSettings();
  dialog_.SetPosition(Fmx, Fmy);
  if (presetArg_.empty()) return;
  chosenPreset_ = FindPreset(iniExtras_.presets, presetArg_);
  if (!chosenPreset_) {
    // A launcher that names no preset would draw with tiers nobody chose.
    dialog_.ShowMessage(UnknownPresetMessage(presetArg_), MessageKind::Error);
    Close();
    return;
  }
  ordinaryControls_ = dialog_.GetControls();
  ControlState shown = *ordinaryControls_;
  CopyPresetControls(chosenPreset_->values, shown);
  dialog_.SetControls(shown);
}

std::vector<std::u16string> TForm1::PresetNames() const {
  return ::PresetNames(iniExtras_.presets);
}

std::optional<ControlState> TForm1::LoadPreset(const ControlState& controls,
                                               std::u16string_view name) {
  const std::optional<Preset> preset = FindPreset(iniExtras_.presets, name);
  if (!preset) return std::nullopt;
  ControlState loaded = controls;
  CopyPresetControls(preset->values, loaded);
  return loaded;
}

bool TForm1::SavePreset(const ControlState& controls, std::u16string_view name) {
  if (!IsPresetName(name)) return false;
  StorePreset(iniExtras_.presets, name, controls);
  return true;
}

bool TForm1::DeletePreset(std::u16string_view name) {
  return RemovePreset(iniExtras_.presets, name);
}

ControlState TForm1::SavedControls() const {
  ControlState saved = dialog_.GetControls();
  if (ordinaryControls_) CopyPresetControls(*ordinaryControls_, saved);
  return saved;
}

void TForm1::Button1Click() {
  const ControlState controls = dialog_.GetControls();
  // Front ends refuse control characters as they come in; whatever got past
  // them stops here, before the engine or the settings file could see it.
  if (auto bad = FindControlCharacter(controls)) {
    dialog_.ShowMessage(ControlCharacterMessage(bad->edit, bad->character), MessageKind::Plain);
    dialog_.FocusControl(bad->edit);
    return;
  }
  if (auto failed = FirstFailingCheck(controls)) {
    dialog_.ShowMessage(std::u16string(failed->message), MessageKind::Plain);
    dialog_.FocusControl(failed->focus);
    return;
  }
  OKflag = true;
  Close();
}

void TForm1::Button2Click() {
  OKflag = false;
  Close();
}

void TForm1::Close() {
  if (closed_) return;
  closed_ = true;
  FormClose();
  dialog_.EndRun();
}

void TForm1::FormClose() {
  if (OKflag) {
    if (chosenPreset_) {
      // The tier table goes back to its preset only when it changed, so a
      // built-in preset used as it is stays out of the file.
      Preset now = *chosenPreset_;
      CopyPresetControls(dialog_.GetControls(), now.values);
      if (!(now == *chosenPreset_)) StorePreset(iniExtras_.presets, presetArg_, now.values);
    }
    RunGaibuProc();
    dialog_.GetPosition(Fmx, Fmy);
    SaveSettings();
    ReportSaves();
  }
  previewCache_ = PreviewCache{};
  JG.reset();
}

std::optional<DimOptions> TForm1::OptionsFor(const ControlState& controls) const {
  const std::optional<double> direction = DirectionFromArgument(directionArg_);
  if (!direction) return std::nullopt;
  DimOptions options = DeriveOptions(controls);
  options.Direction = *direction;
  return options;
}

PreviewPicture TForm1::Preview(const ControlState& controls, PreviewShow show) {
  // The same checks as OK; their message stands over the selection.
  if (auto failed = FirstFailingCheck(controls)) {
    std::u16string message(failed->message);
    return JG ? previewCache_.Selection(*JG, std::move(message))
              : MessagePicture(std::move(message));
  }
  if (!JG) return {};
  const std::optional<DimOptions> options = OptionsFor(controls);
  if (!options) return previewCache_.Selection(*JG, BadDirectionMessage(directionArg_));
  return previewCache_.Build(*options, *JG, firstArg_, PointShaping.Current(), show);
}

namespace {

bool AnyRangePick(const ControlState& controls) {
  for (const ControlId id : TabOrder()) {
    if (IsRangePick(id) && *CheckField(controls, id)) return true;
  }
  return false;
}

// Why the point stage of these counts measures fewer than two points.
std::u16string TooFewPointsReason(const PreviewCounts& c, bool indicated, bool anyRangePick) {
  if (!indicated && !anyRangePick && c.added == 0) return u"取得する点が選ばれていません";
  if (c.pointsFound == 0)
    return indicated ? u"指示された点がありません" : u"選んだ種類の点がありません";
  if (c.pointsFound - c.merged <= 1) return u"点が１か所にしかありません";
  return u"除外・最小寸法で点が足りません";
}

// With tiers the line names them: their points are the preview's to count,
// which finds each tier's on every side.
std::u16string TiersLine(const DimOptions& options) {
  std::u16string line = u"段 ";
  bool first = true;
  for (const TierSpec& t : TierSpecsOf(options)) {
    if (t.kind == TierKind::None) continue;
    if (!first) line += u"・";
    line += kTierKindNames[static_cast<size_t>(t.kind)];
    first = false;
  }
  if (first) line += u"なし";
  if (options.AllSides) line += u"（4方向）";
  return line + u"\n段ごとの点の数はプレビューに出ます";
}

}  // namespace

std::u16string TForm1::PointsLine(const ControlState& controls) {
  if (!JG) return {};
  int32_t measured = 0;
  std::u16string why;
  const std::optional<DimOptions> options = OptionsFor(controls);
  if (exchangeMissing_) {
    why = std::u16string(kExchangeFileName) + u" がありません";
  } else if (!options) {
    why = u"方向の指定が不正です";
  } else if (UsesTiers(*options)) {
    return TiersLine(*options);
  } else {
    // The points come from the settings alone, as for the preview and OK.
    const PreviewCounts c =
        previewCache_.PointCounts(*options, *JG, firstArg_, PointShaping.Current());
    measured = c.measured;
    if (measured < 2) {
      why = TooFewPointsReason(c, IsIndicatedPointMode(firstArg_), AnyRangePick(controls));
    }
  }
  std::u16string line = u"計測点 " + MyFunc::IntToText(measured);
  if (measured < 2) line += u"（２点以上必要）\n" + why;
  return line;
}

bool TForm1::Shape(const ControlState& controls, ShapeEdit edit, PreviewPoint at) {
  if (!JG) return false;
  // The points come from the settings alone; a check that fails concerns the layout.
  const std::optional<DimOptions> options = OptionsFor(controls);
  // Tiers of their own kinds only: no picked point is drawn to drop or add.
  if (!options || !NeedsPickedPoints(*options)) return false;
  Shaping next = PointShaping.Current();
  if (!ShapeAt(next, *options, *JG, firstArg_, edit, {at.x, at.y})) return false;
  PointShaping.Record(next);
  return true;
}

void TForm1::RunGaibuProc() {
  if (!JG) return;
  const std::optional<DimOptions> options = OptionsFor(dialog_.GetControls());
  if (!options) {
    dialog_.ShowMessage(BadDirectionMessage(directionArg_), MessageKind::Question);
    return;
  }
  EngineUi ui;
  ui.ShowStatus = [this](const std::u16string& text) { dialog_.SetStatus(text); };
  // Without an exchange file there was nothing to measure; the message says
  // which file the run looked for.
  const std::u16string note =
      exchangeMissing_ ? MissingExchangeNote(ExePath + std::u16string(kExchangeFileName)) : u"";
  ui.ShowMessage = [this, note](const std::u16string& text) {
    dialog_.ShowMessage(text + note, MessageKind::Question);
  };
  FailedSave failed;
  engineResult_ = ::RunGaibuProc(*options, *JG, firstArg_, ExePath, Points, ui,
                                 PointShaping.Current(), &failed);
  if (engineResult_ == EngineResult::SaveFailed) saveReport_.exchange = std::move(failed);
}

void TForm1::ReportSaves() {
  if (!saveReport_.Failed() && !saveReport_.keptAside) return;
  // The run's last step ("ファイル生成中です") would stand under the message
  // as if the run were still going.
  dialog_.SetStatus(u"");
  dialog_.ShowMessage(saveReport_.Failed() ? SavesFailedMessage(saveReport_, programName_, ExePath)
                                           : *saveReport_.keptAside,
                      MessageKind::Error);
}

RunOutcome TForm1::Outcome() const {
  const bool drawn = engineResult_ == EngineResult::Written;
  if (!DatSaveError.empty() || !IniSaveError.empty()) {
    return drawn ? RunOutcome::DrawnSettingsNotSaved : RunOutcome::Failed;
  }
  if (engineResult_ == EngineResult::SaveFailed || !ExchangeReadError.empty()) {
    return RunOutcome::Failed;
  }
  return drawn ? RunOutcome::Drawn : RunOutcome::NothingDrawn;
}

void TForm1::OpenSettings() {
  // Both files as one run saved them. Reading harms nothing, so a lock still
  // held after the wait, or none to be had, does not stop it.
  MyFunc::FileLock lock;
  lock.Take(LockFile, kSettingsLockWaitMilliseconds);
  OpenDatFile();
  OpenIniFile();
}

void TForm1::SaveSettings() {
  // Two runs at once in one folder each save both files while the other
  // waits, so the pair on the disk always comes from one run. Where no lock
  // can be had (a folder that takes no new file) the saves meet their own
  // failure.
  MyFunc::FileLock lock;
  if (lock.Take(LockFile, kSettingsLockWaitMilliseconds) == MyFunc::FileLock::Result::Busy) {
    const std::u16string reason = SettingsBusyReason();
    DatSaveError = DatFile + u": " + reason;
    IniSaveError = IniFile + u": " + reason;
    saveReport_.settings.push_back({LockFile, reason});
    return;
  }
  SaveDatFile();
  SaveIniFile();
}

void TForm1::OpenDatFile() {
  Fmx = kDefaultWindowPos;
  Fmy = kDefaultWindowPos;
  if (!MyFunc::FileExistsS(DatFile)) return;
  MyFunc::LoadedText loaded;
  if (!MyFunc::ReadTextFile(DatFile, loaded)) return;
  ControlState state = dialog_.GetControls();
  ApplySettingsLines(MyFunc::SplitLines(loaded.text), Fmx, Fmy, state);
  dialog_.SetControls(state);
}

namespace {

// Saves the lines that make gives. Memory running out on the way is a failed
// save like a full disk: the temporary file goes as the stack unwinds, and
// the old file stays.
bool SaveSettingsLines(const std::u16string& file,
                       const std::function<std::vector<std::u16string>()>& make,
                       FailedSave& failed) {
  try {
    return MyFunc::SaveTextLines(file, make(), true, &failed.reason, &failed.step);
  } catch (const std::bad_alloc&) {
    failed.reason = MyFunc::OutOfMemoryText();
    failed.step = MyFunc::SaveStep::Write;
    return false;
  }
}

}  // namespace

void TForm1::SaveDatFile() {
  // The file is replaced only once the new one is whole: a failed save keeps
  // the last good settings for the next run, and the user is told.
  FailedSave failed{DatFile, {}};
  if (!SaveSettingsLines(
          DatFile, [this] { return SettingsLines(Fmx, Fmy, SavedControls()); }, failed)) {
    DatSaveError = DatFile + u": " + failed.reason;
    saveReport_.settings.push_back(std::move(failed));
  }
}

namespace {

std::optional<std::vector<std::u16string>> ReadLines(const std::u16string& file) {
  MyFunc::LoadedText loaded;
  if (!MyFunc::FileExistsS(file) || !MyFunc::ReadTextFile(file, loaded)) return std::nullopt;
  return MyFunc::SplitLines(loaded.text);
}

// Copies file to the first free name of file.bak, file.bak2, ... and returns
// that name; none when no copy could be made (reason says why).
std::optional<std::u16string> KeepAside(const std::u16string& file, std::u16string& reason) {
  for (int32_t n = 1; n <= 100; ++n) {
    const std::u16string backup = file + u".bak" + (n == 1 ? u"" : MyFunc::IntToText(n));
    switch (MyFunc::CopyToNewFile(file, backup, &reason)) {
      case MyFunc::CopyResult::Copied: return backup;
      case MyFunc::CopyResult::Exists: continue;
      case MyFunc::CopyResult::Failed: return std::nullopt;
    }
  }
  reason = u"控えの名前がすべて使われています: " + file + u".bak";
  return std::nullopt;
}

}  // namespace

std::u16string IniKeptAsideMessage(const std::u16string& file, const std::u16string& backup) {
  return u"設定ファイルの形式が分からないため、元のファイルを別の名前で残して新しく保存しました。"
         u"\n" +
         file + u"\n" + backup;
}

void TForm1::OpenIniFile() {
  iniExtras_ = IniExtras{};
  iniFound_ = IniFound::None;
  iniReadError_.clear();
  if (MyFunc::KindOfPath(IniFile) != MyFunc::PathKind::None) {
    try {
      ReadIniFile();
    } catch (const std::bad_alloc&) {
      // Too big to hold: like a file that cannot be read, it is left alone.
      iniExtras_ = IniExtras{};
      iniFound_ = IniFound::Unreadable;
      iniReadError_ = MyFunc::OutOfMemoryText();
    }
  }
  // The older place file is left as it is; it is no longer written.
  if (!iniExtras_.previewPlace) {
    if (const auto lines = ReadLines(PreviewFile)) {
      iniExtras_.previewPlace = PlaceFromOldPreviewFile(*lines);
    }
  }
}

void TForm1::ReadIniFile() {
  MyFunc::LoadedText loaded;
  // Hand edits come back as an editor saved them, UTF-8 without a mark or not.
  if (!MyFunc::ReadTextFileUtf8First(IniFile, loaded, &iniReadError_)) {
    iniFound_ = IniFound::Unreadable;
  } else if (!loaded.text.empty()) {
    ControlState state = dialog_.GetControls();
    // Only the further options come from this file; IniLines writes only them.
    if (ApplyIniLines(MyFunc::SplitLines(loaded.text), state, iniExtras_)) {
      iniFound_ = IniFound::Ours;
      dialog_.SetControls(state);
    } else {
      iniFound_ = IniFound::Foreign;
    }
  }
}

void TForm1::SaveIniFile() {
  FailedSave failed{IniFile, {}};
  std::optional<std::u16string> backup;
  bool saved = false;
  if (iniFound_ == IniFound::Unreadable) {
    // What cannot be read might be anything: it is never replaced.
    failed.reason = u"読み込めないファイルは上書きしません（" + iniReadError_ + u"）";
  } else if (iniFound_ == IniFound::Foreign && !(backup = KeepAside(IniFile, failed.reason))) {
    // Without its copy the file stays as it is, and so do these settings.
  } else {
    // A failed save keeps the file as it was.
    saved = SaveSettingsLines(
        IniFile, [this] { return IniLines(SavedControls(), iniExtras_); }, failed);
  }
  if (!saved) {
    IniSaveError = IniFile + u": " + failed.reason;
    saveReport_.settings.push_back(std::move(failed));
  } else if (backup) {
    saveReport_.keptAside = IniKeptAsideMessage(IniFile, *backup);
  }
}

void TForm1::SavePreviewPlace(const WindowPlace& place) {
  // Kept with the settings, which only a confirmed OK saves.
  iniExtras_.previewPlace = place;
}
