// How game-state code shows a plain message box; the view manager installs the real one.
#pragma once

#include <string>

extern void (*gShowMessageBox)(const std::string& text);
