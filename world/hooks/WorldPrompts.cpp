// The prompts in force and their headless defaults.
#include "world/hooks/WorldPrompts.h"

#include "world/hooks/MessageHooks.h"

namespace {
TWorldPrompts sHeadlessPrompts;
TWorldPrompts* sPrompts = nullptr;
} // namespace

void TWorldPrompts::ShowMessageBox(const std::string& text, int)
{
    if (gShowMessageBox) gShowMessageBox(text);
}

TWorldPrompts& WorldPrompts() { return sPrompts ? *sPrompts : sHeadlessPrompts; }

void InstallWorldPrompts(TWorldPrompts* prompts) { sPrompts = prompts; }
