// The message-box hook, empty until the view manager installs it.
#include "world/hooks/MessageHooks.h"

void (*gShowMessageBox)(const std::string& text) = nullptr;
