/*
 * Asks getrusage for this process's own peak, child processes not included.
 */
#include <sys/resource.h>

#include "PeakMemory.h"

std::size_t PeakMemoryBytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<std::size_t>(usage.ru_maxrss) * 1024;  // kilobytes on Linux
}
