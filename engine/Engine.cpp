// One confirmed run of the dimensioning engine.
#include "Engine.h"

#include "Layout.h"
#include "MyFunc.h"
#include "Points.h"

ChainResult QueueChain(const DimOptions& options, TJGdata& JG, const std::u16string& firstArg,
                       PointList& points, const EngineUi& ui, ChainShapes* shapes) {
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

  // Every number of every queued line, the value texts included, is turned
  // into text by the number helpers, which count the non-finite ones.
  const TJGdata::WriterMark mark = JG.MarkWriter();
  const MyFunc::NonFiniteWatch watch;
  QueueDimensionChain(prepared, JG, frame, points, ui, shapes);
  if (watch.Count() > 0) {
    JG.RewindWriter(mark);
    if (shapes != nullptr) *shapes = ChainShapes{};
    return ChainResult::NotFinite;
  }
  return ChainResult::Queued;
}

std::u16string SaveFailedMessage(const std::u16string& file, const std::u16string& reason) {
  return u"ファイルを保存できませんでした。寸法線は作図されません。\n" + file + u"\n" + reason;
}

EngineResult RunGaibuProc(const DimOptions& options, TJGdata& JG, const std::u16string& firstArg,
                          const std::u16string& exePath, PointList& points, const EngineUi& ui) {
  switch (QueueChain(options, JG, firstArg, points, ui)) {
    case ChainResult::TooFewPoints:
      if (ui.ShowMessage) ui.ShowMessage(std::u16string(kTooFewPointsMessage));
      return EngineResult::TooFewPoints;
    case ChainResult::NotFinite:
      if (ui.ShowMessage) ui.ShowMessage(std::u16string(kNotFiniteMessage));
      return EngineResult::NotFinite;
    case ChainResult::Queued: break;
  }
  Status(ui, u"ファイル生成中です");
  const std::u16string file = exePath + u"JWC_TEMP.TXT";
  std::u16string reason;
  // A failed save leaves no file, so the host draws nothing; the user is told why.
  if (!JG.SaveTempFileChecked(file, reason)) {
    if (ui.ShowError) ui.ShowError(SaveFailedMessage(file, reason));
    return EngineResult::SaveFailed;
  }
  return EngineResult::Written;
}
