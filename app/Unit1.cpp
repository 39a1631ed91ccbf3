#include "Unit1.h"

#include <optional>
#include <utility>
#include <vector>

#include "MyFunc.h"

std::u16string ExePath;

std::u16string ReadFailedMessage(const std::u16string& file, const std::u16string& reason) {
  return u"ファイルを読み込めませんでした。寸法線は作図されません。\n" + file + u"\n" + reason;
}

std::u16string SettingsSaveFailedMessage(const std::u16string& file, const std::u16string& reason) {
  return u"設定ファイルを保存できませんでした。前回の設定はそのまま残ります。\n" + file + u"\n" +
         reason;
}

std::u16string MissingExchangeNote(const std::u16string& file) {
  return u"\nファイルがありません: " + file;
}

TForm1::TForm1(Dialog& dialog, std::u16string firstArg, std::u16string programPath,
               std::u16string directionArg)
    : dialog_(dialog),
      firstArg_(std::move(firstArg)),
      programPath_(std::move(programPath)),
      directionArg_(std::move(directionArg)) {}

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
  DatFile = MyFunc::ChangeExtension(program, u".dat");
  IniFile = MyFunc::ChangeExtension(program, u".ini");
  PreviewFile = MyFunc::ChangeExtension(program, u".preview");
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
  OpenDatFile();
  OpenIniFile();
  dialog_.SetPosition(Fmx, Fmy);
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
    RunGaibuProc();
    dialog_.GetPosition(Fmx, Fmy);
    SaveDatFile();
    SaveIniFile();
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
  return previewCache_.Build(*options, *JG, firstArg_, PointShaping, show);
}

namespace {

bool AnyRangePick(const ControlState& controls) {
  for (const ControlId id : TabOrder()) {
    if (IsRangePick(id) && *CheckField(controls, id)) return true;
  }
  return false;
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
  } else {
    // The points come from the settings alone, as for the preview and OK.
    const PreviewCounts c = previewCache_.PointCounts(*options, *JG, firstArg_, PointShaping);
    measured = c.measured;
    const bool indicated = IsIndicatedPointMode(firstArg_);
    if (measured >= 2) {
    } else if (!indicated && !AnyRangePick(controls) && c.added == 0) {
      why = u"取得する点が選ばれていません";
    } else if (c.pointsFound == 0) {
      why = indicated ? u"指示された点がありません" : u"選んだ種類の点がありません";
    } else if (c.pointsFound - c.merged <= 1) {
      why = u"点が１か所にしかありません";
    } else {
      why = u"除外・最小寸法で点が足りません";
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
  return options && ShapeAt(PointShaping, *options, *JG, firstArg_, edit, {at.x, at.y});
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
  ui.ShowError = [this](const std::u16string& text) {
    dialog_.ShowMessage(text, MessageKind::Error);
  };
  engineResult_ = ::RunGaibuProc(*options, *JG, firstArg_, ExePath, Points, ui, PointShaping);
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

void TForm1::SaveDatFile() {
  // The file is replaced only once the new one is whole: a failed save keeps
  // the last good settings for the next run, and the user is told.
  std::u16string reason;
  if (!MyFunc::SaveTextLines(DatFile, SettingsLines(Fmx, Fmy, dialog_.GetControls()), true,
                             &reason)) {
    DatSaveError = DatFile + u": " + reason;
    dialog_.ShowMessage(SettingsSaveFailedMessage(DatFile, reason), MessageKind::Error);
  }
}

namespace {

std::optional<std::vector<std::u16string>> ReadLines(const std::u16string& file) {
  MyFunc::LoadedText loaded;
  if (!MyFunc::FileExistsS(file) || !MyFunc::ReadTextFile(file, loaded)) return std::nullopt;
  return MyFunc::SplitLines(loaded.text);
}

}  // namespace

void TForm1::OpenIniFile() {
  iniControls_ = ControlState{};
  iniExtras_ = IniExtras{};
  if (const auto lines = ReadLines(IniFile)) {
    ControlState state = dialog_.GetControls();
    // Only the further options come from this file; IniLines writes only them.
    if (ApplyIniLines(*lines, state, iniExtras_)) {
      iniControls_ = state;
      dialog_.SetControls(state);
    }
  }
  // The older place file is left as it is; it is no longer written.
  if (!iniExtras_.previewPlace) {
    if (const auto lines = ReadLines(PreviewFile)) {
      iniExtras_.previewPlace = PlaceFromOldPreviewFile(*lines);
    }
  }
}

void TForm1::SaveIniFile() {
  iniControls_ = dialog_.GetControls();
  std::u16string reason;
  // A failed save keeps the file as it was, and the user is told.
  if (!MyFunc::SaveTextLines(IniFile, IniLines(iniControls_, iniExtras_), true, &reason)) {
    IniSaveError = IniFile + u": " + reason;
    dialog_.ShowMessage(SettingsSaveFailedMessage(IniFile, reason), MessageKind::Error);
  }
}

void TForm1::SavePreviewPlace(const WindowPlace& place) {
  iniExtras_.previewPlace = place;
  // As before the ini file took the place over, a failure here is not told.
  if (IniFile.empty()) return;
  MyFunc::SaveTextLines(IniFile, IniLines(iniControls_, iniExtras_), true);
}
