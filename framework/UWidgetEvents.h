// The event numbers the widgets send, with the widget as source, up the handler chain (the framework's own
// numbers are beside the event handlers).
#pragma once

#include <cstdint>

// The widgets' event numbers, sent with the widget as source up the handler chain.
enum WidgetEvent : int32_t {
    kEvtStepUp = 100,      // one more (up or right)
    kEvtStepDown = 101,    // one less (down or left)
    kEvtToggleOff = 103,   // a toggle turned off
    kEvtToggleOn = 104,    // a toggle turned on
    kEvtOfferOpened = 105, // a trade offer card opened
    kEvtOfferClosed = 106, // and closed
    kEvtHotspot = 107,     // a hotspot clicked
    kEvtIconSlider = 108,  // an icon slider changed
};
