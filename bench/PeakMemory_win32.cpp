#include <windows.h>
// psapi.h needs the types of windows.h first.
#include <psapi.h>

#include "PeakMemory.h"

std::size_t PeakMemoryBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return counters.PeakWorkingSetSize;
}
