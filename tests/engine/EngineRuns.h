// Whole engine runs on exchange files, for tests that compare one run with
// another: the bytes saved, the messages shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DimOptions.h"
#include "Engine.h"

namespace enginetest {

struct SavedRun {
  EngineResult result = EngineResult::Written;
  std::vector<std::u16string> messages;
  std::optional<std::string> bytes;  // the exchange file saved; none when nothing was
  bool operator==(const SavedRun&) const = default;
};

// One confirmed run on an exchange file of these bytes, in a folder of its own.
SavedRun RunOnFile(const std::string& input, const DimOptions& options,
                   const std::u16string& firstArg);

// The same without files: what the engine queues for an exchange file of
// these bytes (UTF-8 with a byte-order mark), which the save writes out line
// by line as it stands.
struct QueuedRun {
  ChainResult result = ChainResult::Queued;
  std::vector<std::u16string> lines;
  bool operator==(const QueuedRun&) const = default;
};
QueuedRun QueueOnText(const std::string& input, const DimOptions& options,
                      const std::u16string& firstArg);

// The shortest text that reads back as v.
std::string ShortestText(double v);

// The same exchange file (UTF-8 with a byte-order mark, CR LF) for a drawing
// whose axis angle is theta degrees larger: its "hk" lines give way to one
// with the sum, first.
std::string WithAxisAngleRaised(const std::string& input, double theta);

}  // namespace enginetest
