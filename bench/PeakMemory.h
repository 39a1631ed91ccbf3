// The most memory the process has held so far.
#pragma once

#include <cstddef>

// Peak resident set (working set on Windows) in bytes; 0 when unknown.
std::size_t PeakMemoryBytes();
