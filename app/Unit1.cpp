#include "Unit1.h"

#include <optional>
#include <utility>
#include <vector>

#include "MyFunc.h"

std::u16string ExePath;

TForm1::TForm1(Dialog& dialog, std::u16string firstArg, std::u16string programPath)
    : dialog_(dialog), firstArg_(std::move(firstArg)), programPath_(std::move(programPath)) {}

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
  JG->OpenTempFile(ExePath + std::u16string(kExchangeFileName));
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
  JG.reset();
}

PreviewPicture TForm1::Preview(const ControlState& controls) {
  // The same checks as OK; their message stands over the selection.
  if (auto failed = FirstFailingCheck(controls)) {
    std::u16string message(failed->message);
    return JG ? SelectionPicture(*JG, std::move(message)) : MessagePicture(std::move(message));
  }
  if (!JG) return {};
  return BuildPreview(DeriveOptions(controls), *JG, firstArg_);
}

void TForm1::RunGaibuProc() {
  if (!JG) return;
  const DimOptions options = DeriveOptions(dialog_.GetControls());
  EngineUi ui;
  ui.ShowStatus = [this](const std::u16string& text) { dialog_.SetStatus(text); };
  ui.ShowMessage = [this](const std::u16string& text) {
    dialog_.ShowMessage(text, MessageKind::Question);
  };
  ui.ShowError = [this](const std::u16string& text) {
    dialog_.ShowMessage(text, MessageKind::Error);
  };
  engineResult_ = ::RunGaibuProc(options, *JG, firstArg_, ExePath, Points, ui);
}

RunOutcome TForm1::Outcome() const {
  if (engineResult_ == EngineResult::SaveFailed || !DatSaveError.empty() || !IniSaveError.empty()) {
    return RunOutcome::Failed;
  }
  if (engineResult_ == EngineResult::Written) return RunOutcome::Drawn;
  return RunOutcome::NothingDrawn;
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
  // SaveTextLines deletes the file when the write fails, so a later run starts
  // from the defaults instead of a half-written file.
  std::u16string reason;
  if (!MyFunc::SaveTextLines(DatFile, SettingsLines(Fmx, Fmy, dialog_.GetControls()), true,
                             &reason)) {
    DatSaveError = DatFile + u": " + reason;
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
  // A failed save keeps the file as it was: nothing of it can be half-read.
  if (!MyFunc::SaveTextLines(IniFile, IniLines(iniControls_, iniExtras_), true, &reason,
                             MyFunc::FailedSave::KeepTarget)) {
    IniSaveError = IniFile + u": " + reason;
  }
}

void TForm1::SavePreviewPlace(const WindowPlace& place) {
  iniExtras_.previewPlace = place;
  // As before the ini file took the place over, a failure here is not told.
  if (IniFile.empty()) return;
  MyFunc::SaveTextLines(IniFile, IniLines(iniControls_, iniExtras_), true, nullptr,
                        MyFunc::FailedSave::KeepTarget);
}
