// The grammatical-class question (template 966): when the language asks, a person picks the class of a name
// they typed by seeing it in a sample form. The language manager asks through it in the running game.
#pragma once

#include <string>
#include <vector>

#include "world/text/TLanguageMgr.h"

// Poses the question modally with one item for each offered class, the first selected; the row of the
// chosen one, or -1 when the dialog cannot be made.
int AskNameClassInDialog(const std::string& question, const std::vector<NameClassChoice>& choices);
