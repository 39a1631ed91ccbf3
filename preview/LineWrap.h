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

// items joined by separator, in lines of at most maxWidth: a line breaks only
// between two items, the separator ending the line before the break, so that
// no item is split; only an item wider than maxWidth on its own is broken, as
// WrapLine breaks it. Joined again, the lines give the joined items back.
std::vector<std::u16string> WrapItems(const std::vector<std::u16string>& items,
                                      std::u16string_view separator, double maxWidth,
                                      const std::function<double(std::u16string_view)>& widthOf);
