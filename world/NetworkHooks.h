// What the countries tell the other machines of a network game; the multiplayer work installs it.
#pragma once

// A country surrendered: sent to all machines by the host before it takes effect here.
extern void (*gSendCountryEvent)(int country, int to, int mode);
