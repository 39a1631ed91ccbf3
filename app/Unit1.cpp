#include "Unit1.h"

#include <utility>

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
  PreviewFile = MyFunc::ChangeExtension(program, u".preview");
  dialog_.SetStatus(u"");
  OKflag = false;
  JG = std::make_unique<TJGdata>();
  JG->OpenTempFile(ExePath + std::u16string(kExchangeFileName));
  JG->S_Init();
  // The list must be filled before the settings pick an item of it.
  dialog_.SetTextKindItems(BuildTextKindItems(*JG));
  OpenDatFile();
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
  if (engineResult_ == EngineResult::SaveFailed || !DatSaveError.empty()) return RunOutcome::Failed;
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
