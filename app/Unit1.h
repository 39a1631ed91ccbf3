// The program's run: read the exchange file, show the settings dialog, and on
// a confirmed OK run the engine and remember the settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Controls.h"
#include "Dialog.h"
#include "DimOptions.h"
#include "Engine.h"
#include "JwwGaibu.h"
#include "SettingsFile.h"

// The folder of the program file with a trailing separator; set when the
// dialog is shown. The exchange file is always ExePath + "JWC_TEMP.TXT".
extern std::u16string ExePath;

inline constexpr std::u16string_view kExchangeFileName = u"JWC_TEMP.TXT";

class TForm1 : public DialogEvents {
 public:
  // programPath: the program file's full path; empty asks the system for the
  // running program's own file. firstArg: the first command-line argument.
  TForm1(Dialog& dialog, std::u16string firstArg, std::u16string programPath = {});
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
  PreviewPicture Preview(const ControlState& controls) override;
  std::u16string PreviewPlaceFile() const override { return PreviewFile; }

  void FormClose();
  // Gathers the options from the controls and runs the engine on JG.
  void RunGaibuProc();
  void OpenDatFile();
  void SaveDatFile();

  std::u16string DatFile;
  std::u16string PreviewFile;  // the preview window's size and place, beside DatFile
  bool OKflag = false;
  int32_t Fmx = kDefaultWindowPos;
  int32_t Fmy = kDefaultWindowPos;
  PointList Points;  // pnt / pnn, filled by the engine
  std::unique_ptr<TJGdata> JG;

 private:
  Dialog& dialog_;
  std::u16string firstArg_;
  std::u16string programPath_;
  bool closed_ = false;
};
