// The game shell's view templates as data: the main game window, the message box, the text-entry dialog, the
// movie screen, the help and terrain help windows, the great-power status screen (more shell windows join
// this family as their screens are written) and the event notice.
#pragma once

#include <cstdint>

#include "framework/ViewTemplates.h"

// The shell family's tables, in the form every screen family uses.
const TemplateFamily& ShellTemplates();
const TemplateFamily& NoticeTemplates();

// The builders the game document registers: each answers only its own template numbers.
TView* BuildShellTemplates(CHostWindow* host, int32_t number);
TView* BuildNoticeTemplate(CHostWindow* host, int32_t number);
