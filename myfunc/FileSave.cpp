// Whole-file saving through a temporary file that replaces the target only
// once it is complete and on the disk.
#include <atomic>
#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "MyFunc.h"
#include "Platform.h"

namespace MyFunc {

namespace {

std::atomic<std::size_t> saveByteLimit{std::numeric_limits<std::size_t>::max()};

// Writes in pieces so that a byte limit set by a test fails part-way, as a
// disk running full would, leaving a partial temporary file behind. written
// counts the bytes of the file so far.
bool WriteAll(platform::FileHandle file, std::string_view bytes, std::size_t limit,
              std::size_t& written) {
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t n = bytes.size() - done;
    if (n > kPiece) n = kPiece;
    if (written + n > limit) {
      if (limit > written) platform::WriteBytes(file, bytes.data() + done, limit - written);
      platform::SetDiskFullError();
      return false;
    }
    if (!platform::WriteBytes(file, bytes.data() + done, n)) return false;
    done += n;
    written += n;
  }
  return true;
}

std::u16string NumberText(std::uint64_t v) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
  } while (v != 0);
  return digits;
}

// A temporary file beside the target, created exclusively under a name no
// other file has: target name + ".tmp" + process id + a per-attempt number.
platform::FileHandle CreateTemporaryBeside(const std::u16string& path, std::u16string& tempName) {
  static std::atomic<std::uint64_t> counter{0};
  const auto stamp =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempName = path + u".tmp" + NumberText(platform::ProcessId()) + u"-" +
               NumberText((stamp + counter.fetch_add(1)) % 1000000007u);
    platform::FileHandle file = platform::kNoFile;
    switch (platform::CreateNewFile(tempName, file)) {
      case platform::CreateResult::Created: return file;
      case platform::CreateResult::AlreadyExists: continue;
      case platform::CreateResult::Failed: tempName.clear(); return platform::kNoFile;
    }
  }
  tempName.clear();
  return platform::kNoFile;
}

// The process number in a temporary name made by CreateTemporaryBeside:
// name is target name + ".tmp" + digits + "-" + digits, and nothing else.
std::optional<std::uint32_t> TemporaryOwner(std::u16string_view name,
                                            std::u16string_view targetName) {
  const std::u16string prefix = std::u16string(targetName) + u".tmp";
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
  name.remove_prefix(prefix.size());
  const std::size_t dash = name.find(u'-');
  if (dash == 0 || dash == std::u16string_view::npos || dash > 10 || dash + 1 == name.size()) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i != dash && (name[i] < u'0' || name[i] > u'9')) return std::nullopt;
  }
  std::uint64_t owner = 0;
  for (std::size_t i = 0; i < dash; ++i) owner = owner * 10 + (name[i] - u'0');
  if (owner > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<std::uint32_t>(owner);
}

// Temporaries of earlier saves to path that were cut short (the process was
// killed) would stay for ever. Only this program's own names beside path are
// removed, and only when their process has gone and nothing has touched them
// for a while: a save running at this moment, here or from another machine
// sharing the folder, keeps its file.
void RemoveStaleTemporaries(const std::u16string& path) {
  constexpr std::int64_t kQuietSeconds = 120;
  const std::u16string folder = FolderOf(path);
  const std::u16string targetName = path.substr(folder.size());
  for (const std::u16string& name : platform::FileNamesIn(folder)) {
    const std::optional<std::uint32_t> owner = TemporaryOwner(name, targetName);
    if (!owner || *owner == platform::ProcessId() || platform::ProcessMayBeRunning(*owner)) {
      continue;
    }
    const std::u16string stale = folder + name;
    if (platform::UntouchedFor(stale, kQuietSeconds)) DeleteFileS(stale);
  }
}

}  // namespace

static_assert(std::is_same_v<platform::FileHandle, std::intptr_t> && platform::kNoFile == -1,
              "ReplacingSave keeps its file as a platform::FileHandle");

std::size_t SetSaveByteLimit(std::size_t bytes) { return saveByteLimit.exchange(bytes); }

std::u16string OutOfMemoryText() {
  platform::SetOutOfMemoryError();
  return platform::LastErrorText();
}

bool SaveFileReplacing(const std::u16string& path, std::string_view bytes, std::u16string* reason,
                       SaveStep* step) {
  return SaveFileReplacingPieces(
      path, [bytes](const SavePut& put) { return put(bytes); }, reason, step);
}

bool SaveFileReplacingPieces(const std::u16string& path, const SaveProducer& produce,
                             std::u16string* reason, SaveStep* step) {
  ReplacingSave save(path);
  const bool produced =
      save.Ok() && produce([&save](std::string_view piece) { return save.Put(piece); });
  if (!produced) save.Fail();
  return save.Finish(reason, step);
}

ReplacingSave::ReplacingSave(const std::u16string& path) : path_(path) {
  if (path.empty()) {
    ok_ = false;
    failedStep_ = SaveStep::CreateTemporary;
    return;
  }
  RemoveStaleTemporaries(path);
  file_ = CreateTemporaryBeside(path, tempName_);
  Step(file_ != platform::kNoFile, SaveStep::CreateTemporary);
}

ReplacingSave::~ReplacingSave() {
  if (finished_) return;
  ok_ = false;
  Finish(nullptr);
}

bool ReplacingSave::Put(std::string_view piece) {
  Step(ok_ && WriteAll(file_, piece, saveByteLimit.load(), written_), SaveStep::Write);
  return ok_;
}

void ReplacingSave::Fail() { Step(false, SaveStep::Write); }

bool ReplacingSave::Finish(std::u16string* reason, SaveStep* step) {
  if (finished_) return false;
  finished_ = true;
  if (file_ != platform::kNoFile) {
    if (ok_) Step(platform::FlushToDisk(file_), SaveStep::Write);
    Step(platform::CloseFile(file_), SaveStep::Write);
    file_ = platform::kNoFile;
    if (ok_) Step(platform::RenameReplacing(tempName_, path_), SaveStep::Replace);
  }
  // The target is only ever replaced whole, by the rename: until then it is
  // exactly as it was, and so it stays when anything fails.
  if (!ok_ && !tempName_.empty()) DeleteFileS(tempName_);
  if (reason != nullptr && !ok_ && !reason_.empty()) *reason = reason_;
  if (step != nullptr && !ok_) *step = failedStep_;
  return ok_;
}

CopyResult CopyToNewFile(const std::u16string& from, const std::u16string& to,
                         std::u16string* reason) {
  bool ok = true;
  std::u16string why;
  // The first step that fails says why, before any cleanup call overwrites it.
  const auto step = [&](bool done) {
    if (!done && ok) why = platform::LastErrorText();
    ok = ok && done;
  };
  platform::FileHandle in = platform::kNoFile;
  step(!from.empty() && platform::OpenForReading(from, in));
  platform::FileHandle out = platform::kNoFile;
  if (ok) {
    switch (platform::CreateNewFile(to, out)) {
      case platform::CreateResult::Created: break;
      case platform::CreateResult::AlreadyExists:
        platform::CloseFile(in);
        return CopyResult::Exists;
      case platform::CreateResult::Failed: step(false); break;
    }
  }
  if (ok) {
    std::string buffer(std::size_t{1} << 16, '\0');
    std::size_t written = 0;
    for (std::size_t got = 1; ok && got > 0;) {
      step(platform::ReadSome(in, buffer.data(), buffer.size(), got));
      if (ok && got > 0) {
        step(WriteAll(out, std::string_view(buffer.data(), got), saveByteLimit.load(), written));
      }
    }
    if (ok) step(platform::FlushToDisk(out));
    step(platform::CloseFile(out));
    if (!ok) DeleteFileS(to);
  }
  if (in != platform::kNoFile) platform::CloseFile(in);
  if (ok) return CopyResult::Copied;
  if (reason != nullptr) *reason = why;
  return CopyResult::Failed;
}

// The first step that fails says why, before any cleanup call overwrites it.
void ReplacingSave::Step(bool done, SaveStep at) {
  if (!done && ok_) {
    reason_ = platform::LastErrorText();
    failedStep_ = at;
  }
  ok_ = ok_ && done;
}

}  // namespace MyFunc
