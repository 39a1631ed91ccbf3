// The preview as an SVG picture: the same display list the Windows window
// paints, with real text elements so that the values can be searched.
#pragma once

#include <string>

#include "Preview.h"

// The picture as an SVG document in UTF-8, fitted into at most maxSide pixels
// on its longer side, with the counts line below it. A picture with a message
// and nothing to show shows the message alone; one whose extent is beyond the
// range of doubles shows only its message (or, without one, that it is too
// large to show).
std::string PreviewSvg(const PreviewPicture& picture, int maxSide = 1200);
