// Breaking a line of text into lines no wider than a given width, for the
// counts line of the preview: every character stays, none is cut off.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// text in lines of at most maxWidth as widthOf measures them. Lines break
// after a space (U+0020 or U+3000) where one falls on the line, else between
// characters (never inside a surrogate pair); a line always holds at least
// one character, so a character wider than maxWidth stands on a line alone.
// Joined again, the lines give text back.
std::vector<std::u16string> WrapLine(std::u16string_view text, double maxWidth,
                                     const std::function<double(std::u16string_view)>& widthOf);

// The width of a text in a font of size px where a full-width character is
// px wide and a half-width one half as wide, as the host's fonts are.
double EstimatedTextWidth(std::u16string_view text, double px);
