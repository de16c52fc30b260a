// The network transport as the application sets it up: the transport object, its settings, and the
// game's send hooks routed to the message builders.
#pragma once

// Makes gNetMgr (with no session open) and routes the game's send hooks to the builders; each hook sends
// only in a network game.
void InstallNetworkHooks();
void RemoveNetworkHooks();
