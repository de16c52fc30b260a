// The prompts in force and their headless defaults.
#include "world/hooks/WorldPromptHooks.h"

#include "world/hooks/MessageHooks.h"
#include "world/hooks/WorldHooks.h"

namespace {
TWorldPromptHooks sHeadlessPrompts;
TWorldPromptHooks* sPrompts = nullptr;
} // namespace

void TWorldPromptHooks::ShowMessageBox(const std::string& text, int)
{
    if (gShowMessageBox) gShowMessageBox(text);
}

// Chosen afresh at each call, so a reference kept across InstallWorldPromptHooks may name prompts
// no longer in force.
TWorldPromptHooks& WorldPromptHooks()
{
    return sPrompts ? *sPrompts : sHeadlessPrompts;
}

void InstallWorldPromptHooks(TWorldPromptHooks* prompts)
{
    sPrompts = prompts;
}

bool PersonAbsent()
{
    // IsAutoPlayRunning is asked first and may set gAutoPlayStopped; the prompts are asked only
    // while turns remain.
    return IsAutoPlayRunning() && !WorldPromptHooks().AnswersWhileRunningOff();
}
