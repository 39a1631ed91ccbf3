// kz47.dat as the tests write and read it: by control name, laid out by the
// controls' table through SettingsLines, so that a test says which controls
// it sets and the file's layout has its one home in the program.
// Call these inside a test, not to initialise a global: the controls' table
// is built from other globals, which may not be made yet at that time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// Controls by name with their values as the file keeps them: an item index
// (any number, also one the list does not have), 0 or 1 for a check box, the
// text for an edit (UTF-8). A later entry for a control wins.
using ControlValues = std::vector<std::pair<std::string_view, std::string>>;

// The file's 27 lines (UTF-8) for the window at (fmx, fmy) and every control
// at its default but those given. A name that is no control, or a value its
// control cannot hold, throws: the test is wrong.
std::vector<std::string> DatFileLines(const ControlValues& values, int32_t fmx = 50,
                                      int32_t fmy = 50);

// The same after a first run in which only the text kind was chosen (its
// first item), with the given controls set as well.
std::vector<std::string> FirstRunDatLines(const ControlValues& more = {}, int32_t fmx = 50,
                                          int32_t fmy = 50);

// The line (0-based) that keeps the named control.
std::size_t DatLine(std::string_view name);

}  // namespace testsupport
