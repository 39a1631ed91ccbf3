// One confirmed run of the dimensioning engine.
#include "Engine.h"

#include "Layout.h"
#include "Points.h"

ChainResult QueueChain(const DimOptions& options, TJGdata& JG, const std::u16string& firstArg,
                       PointList& points, const EngineUi& ui) {
  Status(ui, u"点データの取得中です");
  const WorkFrame frame = MakeWorkFrame(JG);
  // Distances are turned into drawing units before anything else is computed.
  const DimOptions prepared = PrepareOptions(options, frame.S);
  CollectPoints(prepared, JG, firstArg, frame, points);

  Status(ui, u"取得した点データの並替え処理中です");
  SortPoints(points);
  KeepOnePointPerPosition(points, frame.hy);

  Status(ui, u"取得した点の数のチェック中です");
  if (CountMeasured(points) < 2) return ChainResult::TooFewPoints;

  QueueDimensionChain(prepared, JG, frame, points, ui);
  return ChainResult::Queued;
}

void RunGaibuProc(const DimOptions& options, TJGdata& JG, const std::u16string& firstArg,
                  const std::u16string& exePath, PointList& points, const EngineUi& ui) {
  if (QueueChain(options, JG, firstArg, points, ui) == ChainResult::TooFewPoints) {
    if (ui.ShowMessage) ui.ShowMessage(std::u16string(kTooFewPointsMessage));
    return;
  }
  Status(ui, u"ファイル生成中です");
  // A failed save is not reported: the host then simply finds no commands.
  JG.SaveTempFile(exePath + u"JWC_TEMP.TXT");
}
