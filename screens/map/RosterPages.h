// The map screen's pages in the view manager's roster windows: the fleet, army and civilian rosters, what
// each reports when its window closes, and how the strategic map shows the choice.
#pragma once

#include "framework/UViewMgr.h"

// What a roster page chose: the fleet roster's ship (its place in the game's ship list) or sea zone, the
// army roster's province, the civilian roster's tile; -1 for nothing.
RosterChoice ReadRosterChoice(RosterKind kind, TView* page);
// The choice shown on the strategic map; nothing without a map screen.
void ShowRosterChoiceOnMap(RosterKind kind, const RosterChoice& choice);

// Lets the view manager make these pages, read their choice and show it.
void InstallRosterPages();
