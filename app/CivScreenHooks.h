// The civilian manager's screens in the running game: its dialogs, reports and messages are the view
// manager's, shown only when a real window can show them.
#pragma once

class TCivScreenHooks;

void InstallViewMgrCivScreenHooks();
void RemoveViewMgrCivScreenHooks();
// The view manager's side of the civilian manager's screens (what InstallViewMgrCivScreenHooks installs).
TCivScreenHooks& ViewMgrCivScreenHooks();
