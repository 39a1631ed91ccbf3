// Text on a terminal: the columns characters take, and texts cut or padded
// to a number of columns. Rendered lines are UTF-8 with SGR attributes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The code point at i and its length in code units (a lone surrogate is one
// unit, as it stands).
char32_t CodePointAt(std::u16string_view s, size_t i, size_t& units);

// Columns a text takes on a terminal: 2 for wide East Asian characters.
int DisplayWidth(std::u16string_view text);

// The longest front part of s that fits in columns.
std::u16string_view FitColumns(std::u16string_view s, int columns);

// Text as terminal output: control characters become "?" so they cannot move
// the cursor.
std::string TerminalText(std::u16string_view s);

// s in exactly columns: cut with "…" when too wide, else padded with spaces.
std::string PadColumns(std::u16string_view s, int columns);

// A rendered line cut to columns; SGR sequences pass through and take no room.
std::string ClipLine(const std::string& line, int columns);
