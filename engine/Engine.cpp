// One confirmed run of the dimensioning engine.
#include "Engine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "Layout.h"
#include "MyFunc.h"
#include "Overall.h"
#include "PointStage.h"
#include "Points.h"
#include "Tiers.h"

ChainResult QueueChain(const DimOptions& options, TJGdata& JG, const std::u16string& firstArg,
                       PointList& points, const EngineUi& ui, const Shaping& shaping,
                       ShapeReport* report, ChainShapes* shapes) {
  const bool listOffered = report != nullptr && report->listOffered;
  if (NeedsPickedPoints(options)) {
    RunPointStage(PointStageKeyOf(options, firstArg, shaping, listOffered), JG, points, ui, report);
  } else {
    // Tiers of their own kinds only: the picked points are not worked out.
    points = PointList{};
    if (report != nullptr) {
      *report = ShapeReport{};
      report->listOffered = listOffered;
    }
  }
  return QueueChainOfPoints(options, JG, points, ui, shapes, nullptr, firstArg);
}

ChainResult QueueChainOfPoints(const DimOptions& options, TJGdata& JG, const PointList& points,
                               const EngineUi& ui, ChainShapes* shapes, ChainPainter* painter,
                               const std::u16string& firstArg, std::vector<TierAccount>* accounts) {
  if (UsesTiers(options)) {
    return QueueTiers(options, JG, firstArg, points, ui, shapes, painter, accounts);
  }
  const WorkFrame frame = MakeWorkFrame(JG, options.Direction);
  // Distances are turned into drawing units before anything else is computed.
  const DrawingOptions prepared = PrepareOptions(options, frame.S);
  Status(ui, u"取得した点の数のチェック中です");
  if (CountMeasured(points) < 2) return ChainResult::TooFewPoints;

  // Every number of every queued line, the value texts included, is turned
  // into text by the number helpers, which count the non-finite ones.
  const TJGdata::WriterMark mark = JG.MarkWriter();
  const MyFunc::NonFiniteWatch watch;
  const std::optional<OverallChain> overall = OverallChainOf(prepared, frame, points);
  ChainReach reach;
  ChainSurroundings around;
  around.reach = &reach;
  // With overlaps avoided the chain keeps clear of the overall's extension
  // lines, and the overall's value of what the chain drew.
  ChainShapes drawn;
  ChainShapes* chainShapes = shapes;
  if (overall) {
    around.outerSide = overall->side;
    around.outerPoints = &overall->points;
    if (prepared.AvoidCollisions && chainShapes == nullptr) chainShapes = &drawn;
  }
  QueueDimensionChain(prepared, JG, frame, points, ui, chainShapes, std::nullopt, painter, &around);
  if (overall) {
    QueueOverallDimension(prepared, JG, *overall, frame.hy, reach,
                          prepared.AvoidCollisions ? chainShapes : nullptr, shapes, painter);
  }
  if (watch.Count() > 0) {
    JG.RewindWriter(mark);
    if (shapes != nullptr) *shapes = ChainShapes{};
    return ChainResult::NotFinite;
  }
  return ChainResult::Queued;
}

namespace {

// Whether a decimal number that from_chars found out of range is too small
// for a double rather than too large: its first nonzero digit stands at a
// negative power of ten. A huge exponent saturates, far beyond any double.
bool BelowEveryDouble(std::string_view s) {
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  const auto digit = [&s](size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
  long long order = -1;  // the power of ten of the first nonzero digit
  bool seen = false;
  size_t i = 0;
  for (; digit(i); ++i) {
    seen = seen || s[i] != '0';
    if (seen) ++order;
  }
  if (i < s.size() && s[i] == '.') {
    for (long long place = -1; digit(++i); --place) {
      if (!seen && s[i] != '0') {
        seen = true;
        order = place;
      }
    }
  }
  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    for (; digit(i); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000'000LL);
    if (negative) exponent = -exponent;
  }
  return order + exponent < 0;
}

}  // namespace

std::optional<double> DirectionFromArgument(std::u16string_view arg) {
  if (arg.empty()) return 0.0;
  if (arg == u"v" || arg == u"V") return 90.0;
  // The whole argument is a decimal number (digits, a point, an exponent) with
  // at most one sign, "+" or "-", before it. Its value is the double nearest
  // to it: one too small for a double is 0 or the subnormal it rounds to,
  // whatever its digits; one too large is refused, as are infinity and NaN.
  if (arg.front() == u'+') {
    arg.remove_prefix(1);
    if (!arg.empty() && arg.front() == u'-') return std::nullopt;
  }
  std::string ascii;
  for (const char16_t c : arg) {
    if (c > 0x7F) return std::nullopt;
    ascii += static_cast<char>(c);
  }
  double degrees = 0;
  const char* end = ascii.data() + ascii.size();
  const auto [ptr, ec] = std::from_chars(ascii.data(), end, degrees);
  if (ec == std::errc::result_out_of_range && ptr == end && BelowEveryDouble(ascii)) {
    return ascii.front() == '-' ? -0.0 : 0.0;
  }
  if (ec != std::errc() || ptr != end || !std::isfinite(degrees)) return std::nullopt;
  return degrees;
}

std::u16string BadDirectionMessage(std::u16string_view arg) {
  return u"寸法線の方向の指定「" + MyFunc::CutText(arg) +
         u"」が正しくないため作図できません。v（垂直）か角度（度）を指定して下さい。";
}

EngineResult RunGaibuProc(const DimOptions& options, TJGdata& JG, const std::u16string& firstArg,
                          const std::u16string& exePath, PointList& points, const EngineUi& ui,
                          const Shaping& shaping, FailedSave* failed) {
  const std::u16string file = exePath + u"JWC_TEMP.TXT";
  // The save begins before the chain is queued, so that the lines of a huge
  // chain go to the file as they come; given up, it leaves the file as it was.
  CommandFileSave save(JG, file);
  switch (QueueChain(options, JG, firstArg, points, ui, shaping)) {
    case ChainResult::TooFewPoints:
      if (ui.ShowMessage) ui.ShowMessage(std::u16string(kTooFewPointsMessage));
      return EngineResult::TooFewPoints;
    case ChainResult::NotFinite:
      if (ui.ShowMessage) ui.ShowMessage(std::u16string(kNotFiniteMessage));
      return EngineResult::NotFinite;
    case ChainResult::Queued: break;
  }
  Status(ui, u"ファイル生成中です");
  std::u16string reason;
  MyFunc::SaveStep step = MyFunc::SaveStep::Write;
  // A failed save leaves no file of its making, so the host draws nothing.
  if (!save.Finish(reason, &step)) {
    if (failed != nullptr) *failed = FailedSave{file, reason, step};
    return EngineResult::SaveFailed;
  }
  return EngineResult::Written;
}
