// One confirmed run of the dimensioning engine.
#include "Engine.h"

#include "Layout.h"
#include "Points.h"

void RunGaibuProc(const DimOptions& options, TJGdata& JG, const std::u16string& firstArg,
                  const std::u16string& exePath, PointList& points, const EngineUi& ui) {
  Status(ui, u"点データの取得中です");
  const WorkFrame frame = MakeWorkFrame(JG);
  // Distances are turned into drawing units before anything else is computed.
  const DimOptions prepared = PrepareOptions(options, frame.S);
  CollectPoints(prepared, JG, firstArg, frame, points);

  Status(ui, u"取得した点データの並替え処理中です");
  SortPoints(points);
  KeepOnePointPerPosition(points, frame.hy);

  Status(ui, u"取得した点の数のチェック中です");
  if (CountMeasured(points) < 2) {
    if (ui.ShowMessage) ui.ShowMessage(u"寸法線を作図するには計測点が２つ以上必要です。");
    return;
  }

  QueueDimensionChain(prepared, JG, frame, points, ui);
  Status(ui, u"ファイル生成中です");
  // A failed save is not reported: the host then simply finds no commands.
  JG.SaveTempFile(exePath + u"JWC_TEMP.TXT");
}
