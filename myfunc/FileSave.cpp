// Whole-file saving through a temporary file that replaces the target only
// once it is complete and on the disk.
#include <atomic>
#include <chrono>
#include <limits>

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

}  // namespace

std::size_t SetSaveByteLimit(std::size_t bytes) { return saveByteLimit.exchange(bytes); }

bool SaveFileReplacing(const std::u16string& path, std::string_view bytes) {
  return SaveFileReplacingPieces(path, [bytes](const SavePut& put) { return put(bytes); });
}

bool SaveFileReplacingPieces(const std::u16string& path, const SaveProducer& produce) {
  if (path.empty()) return false;
  std::u16string tempName;
  platform::FileHandle file = CreateTemporaryBeside(path, tempName);
  bool ok = file != platform::kNoFile;
  if (ok) {
    const std::size_t limit = saveByteLimit.load();
    std::size_t written = 0;
    bool wrote = true;
    ok = produce([&](std::string_view piece) {
      wrote = wrote && WriteAll(file, piece, limit, written);
      return wrote;
    });
    ok = ok && wrote;
    ok = ok && platform::FlushToDisk(file);
    ok = platform::CloseFile(file) && ok;
    ok = ok && platform::RenameReplacing(tempName, path);
  }
  if (!ok) {
    // A half-written file must not be left for the reader to act upon: the
    // temporary goes, and so does the old target.
    if (!tempName.empty()) DeleteFileS(tempName);
    if (FileExistsS(path)) DeleteFileS(path);
  }
  return ok;
}

}  // namespace MyFunc
