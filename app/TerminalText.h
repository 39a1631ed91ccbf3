// Text on a terminal: the columns characters take, and texts cut or padded
// to a number of columns. Rendered lines are UTF-8 with SGR attributes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The code point at i and its length in code units (a lone surrogate is one
// unit, as it stands).
char32_t CodePointAt(std::u16string_view s, size_t i, size_t& units);

// Columns a text takes on a terminal: 2 for wide East Asian characters.
int DisplayWidth(std::u16string_view text);

// The longest front part of s that fits in columns.
std::u16string_view FitColumns(std::u16string_view s, int columns);

// Text from outside the program (a file, a script, the system) as a terminal
// may show it: every character the edits refuse (IsControlCharacter) becomes
// a visible escape, "\x1B" below U+0100, else "\u2028", so that nothing shown
// can move the cursor, change colours or turn text around. A lone
// U+DC80..U+DCFF, which is how a path carries a byte that is no UTF-8, shows
// as that byte ("\xFF"). A text of more than maxChars characters is cut
// after that many and ends in "…".
std::u16string QuoteForTerminal(std::u16string_view text, size_t maxChars = SIZE_MAX);

// QuoteForTerminal(s) as terminal output (UTF-8).
std::string TerminalText(std::u16string_view s);

// s in exactly columns: cut with "…" when too wide, else padded with spaces.
std::string PadColumns(std::u16string_view s, int columns);

// A rendered line cut to columns; SGR sequences pass through and take no room.
std::string ClipLine(const std::string& line, int columns);
