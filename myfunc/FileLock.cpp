// A lock between processes, on a file, with a short wait for its holder.
#include <chrono>
#include <string>

#include "MyFunc.h"
#include "Platform.h"

namespace MyFunc {

// Polls for the lock until it is taken, fails outright or the wait runs out; file_ differs from
// kNoFile only while this object holds it.
FileLock::~FileLock() { Release(); }

FileLock::Result FileLock::Take(const std::u16string& path, int waitMilliseconds,
                                std::u16string* reason) {
  Release();
  constexpr int kStepMilliseconds = 20;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
  for (;;) {
    platform::FileHandle file = platform::kNoFile;
    switch (platform::TryLockFile(path, file)) {
      case platform::LockResult::Locked:
        path_ = path;
        file_ = file;
        return Result::Locked;
      case platform::LockResult::Failed:
        if (reason != nullptr) *reason = platform::LastErrorText();
        return Result::Failed;
      case platform::LockResult::Busy: break;
    }
    // Checked after the attempt, so a wait of 0 still tries once. With 50, tries fall at about 0,
    // 20, 40 and 60 ms, then Busy, leaving reason untouched.
    if (std::chrono::steady_clock::now() >= until) return Result::Busy;
    platform::SleepMilliseconds(kStepMilliseconds);
  }
}

void FileLock::Release() {
  // Makes a repeated call harmless, as when the destructor follows an explicit Release.
  if (file_ == platform::kNoFile) return;
  platform::UnlockFile(path_, file_);
  file_ = platform::kNoFile;
  path_.clear();
}

}  // namespace MyFunc
