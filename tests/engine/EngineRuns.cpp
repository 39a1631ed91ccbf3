/*
 * Feeds one exchange text to the engine in two ways and returns plain values that tests compare
 * with ==. Both runs load the text into a fresh TJGdata, call S_Init, then start the engine with
 * an empty point list, so no state passes between runs. The text helpers build the second input of
 * such a comparison.
 */
#include "EngineRuns.h"

#include <charconv>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "JwwGaibu.h"
#include "TestSupport.h"

namespace enginetest {

SavedRun RunOnFile(const std::string& input, const DimOptions& options,
                   const std::u16string& firstArg) {
  testsupport::TempDir dir;
  testsupport::WriteBytes(dir.path() / "input.txt", input);
  std::filesystem::create_directory(dir.path() / "exe");
  TJGdata JG;
  JG.OpenTempFile(dir.File(u"input.txt"));
  JG.S_Init();
  SavedRun run;
  EngineUi ui;
  ui.ShowMessage = [&](const std::u16string& text) { run.messages.push_back(text); };
  PointList points;
  // The empty last component makes the path end in a separator.
  run.result = RunGaibuProc(options, JG, firstArg, testsupport::PathText(dir.path() / "exe" / ""),
                            points, ui);
  const std::filesystem::path saved = dir.path() / "exe" / "JWC_TEMP.TXT";
  if (std::filesystem::exists(saved)) run.bytes = testsupport::ReadBytes(saved);
  return run;
}

QueuedRun QueueOnText(const std::string& input, const DimOptions& options,
                      const std::u16string& firstArg) {
  TJGdata JG;
  // Skips the three mark bytes unchecked; input shorter than that makes substr throw.
  JG.ParseTempText(testsupport::U16(std::string_view(input).substr(3)));
  JG.S_Init();
  PointList points;
  QueuedRun run;
  run.result = QueueChain(options, JG, firstArg, points, EngineUi{});
  // t_MemN, not the size of t_Mem, says how many lines are queued.
  run.lines.assign(JG.t_Mem.begin(), JG.t_Mem.begin() + JG.t_MemN);
  return run;
}

std::string ShortestText(double v) {
  char text[32];
  // to_chars writes no terminator, so its end pointer bounds the string; a double needs at most 24
  // characters.
  const auto end = std::to_chars(std::begin(text), std::end(text), v).ptr;
  return std::string(text, end);
}

std::string WithAxisAngleRaised(const std::string& input, double theta) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  TJGdata JG;
  JG.ParseTempText(testsupport::U16(std::string_view(input).substr(kBom.size())));
  // The sum isn't reduced to one turn: 350 raised by 30 gives "hk 380".
  std::string out = std::string(kBom) + "hk " + ShortestText(JG.Jikukaku + theta) + "\r\n";
  std::string_view rest = std::string_view(input).substr(kBom.size());
  while (!rest.empty()) {
    const size_t end = rest.find("\r\n");
    const std::string_view line = rest.substr(0, end);
    // A last line without CR LF is taken whole and ends the loop.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
    if (line == "hk" || line.starts_with("hk ")) continue;
    out += std::string(line) + "\r\n";
  }
  return out;
}

}  // namespace enginetest
