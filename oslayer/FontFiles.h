// The font files of the faces the game maps (oslayer/GfxText.h), checked before any text is drawn.
#pragma once

#include <string>
#include <vector>

namespace os {

// The file names (as the font folder has them) of the mapped faces' files that are in the folder but cannot
// serve as a font: not a plain file, or not a scalable font the renderer can open (a damaged file). Texts
// of such a face would be drawn as boxes. A file that is not there is not listed; nor is anything without
// FreeType, where every text is drawn as boxes. Sorted.
std::vector<std::string> UnusableFontFiles();

} // namespace os
