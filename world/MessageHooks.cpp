// The message-box hook, empty until the view manager installs it.
#include "world/MessageHooks.h"

void (*gShowMessageBox)(const std::string& text) = nullptr;
