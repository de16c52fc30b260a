// The world's send hooks pointed at the transport's builders: each sends only in a network game, since the
// world calls several of them in single play too.
#pragma once

void InstallNetSenders();
void RemoveNetSenders();
