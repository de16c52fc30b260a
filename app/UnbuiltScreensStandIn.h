// STAND-IN for the turn's screens that no builder makes yet: while a game is in play, a screen of the turn
// that no builder makes (the trade round, a battle ...) is not shown but answered from the message loop as an
// absent player answers it, so the person's turns run from map to map. It goes when those screens exist.
#pragma once

// Installed after the turn engine's screen hooks, removed before them.
void InstallUnbuiltScreensStandIn();
void RemoveUnbuiltScreensStandIn();
