// Keyboard query with a replaceable probe, so tests and front ends can
// stand in for the real keyboard.
#include <atomic>

#include "MyFunc.h"
#include "Platform.h"

namespace MyFunc {

namespace {
std::atomic<EscapeProbe> escapeProbe{nullptr};
}  // namespace

bool EscapePressed() {
  const EscapeProbe probe = escapeProbe.load();
  return probe != nullptr ? probe() : platform::EscapeKeyDown();
}

EscapeProbe SetEscapeProbe(EscapeProbe probe) { return escapeProbe.exchange(probe); }

}  // namespace MyFunc
