// The game's own linear generator: its state on a stream.
#include "platform/SeededRandom.h"

#include "platform/McAppStream.h"

void SeededRandom::Write(TStream& s) const { s.WriteLong(static_cast<int32_t>(fState)); }

void SeededRandom::Read(TStream& s) { fState = static_cast<uint32_t>(s.ReadLong()); }
