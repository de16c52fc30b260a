// The turn-start event's class record.
#include "world/TTurnStartEvent.h"

// Defines the event's class record with TObject as base, then registers it.
const os::RuntimeClass TTurnStartEvent::kRuntimeClass = os::DeclareClass<TTurnStartEvent, TObject>("TTurnStartEvent");
static const os::ClassRegistrar sRegisterTTurnStartEvent(TTurnStartEvent::kRuntimeClass);
