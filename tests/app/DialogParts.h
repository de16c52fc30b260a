// The modal window in front as a person meets it, one step a tick of a watcher's timer inside its loop: the
// pointer rested on each of the parts asked for, the information bar read there, then a key pressed that
// should close the window.
#pragma once

#include "framework/TWindow.h"
#include "framework/UTextWidgets.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"

#include <string>
#include <vector>

namespace dialogparts {

// The view's rectangle in the 640 x 480 frame, wherever its window stands.
inline Rect FrameRectOf(const TView* view)
{
    const Rect global = view->GetGlobalFrame();
    const TView* root = view;
    while (root->fSuperView) root = root->fSuperView;
    Point origin{0, 0};
    if (CHostWindow* host = root->GetHostWindow(); host && host->HasHandle()) origin = host->FrameOrigin();
    return Rect{global.left + origin.h - root->fGlobalOrigin.h, global.top + origin.v - root->fGlobalOrigin.v,
                global.right + origin.h - root->fGlobalOrigin.h,
                global.bottom + origin.v - root->fGlobalOrigin.v};
}

class Walk {
public:
    // The parts to rest on, by identifier, and the key pressed after the last (0: none).
    Walk(std::vector<FourCC> parts, int closingKey) : fParts(std::move(parts)), fKey(closingKey) {}

    // One tick on the window in front; true once the closing key has been pressed (fTicksSinceKey counts the
    // ticks since, for a watcher that closes a window the key left standing).
    bool Tick(TWindow* window)
    {
        const size_t part = fStep / 2;
        if (part < fParts.size()) {
            TView* view = window->FindSubView(fParts[part]);
            if (fStep % 2 == 0) {
                if (!view) {
                    fSaid.push_back("(no such part)");
                    fStep += 2;
                    return false;
                }
                // The bar emptied first, so that each reading is the part's own; the pointer comes to rest
                // on the part's middle.
                if (gInfoBar) gInfoBar->ShowText(std::string());
                const Rect r = FrameRectOf(view);
                const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
                os::headless::QueueMouseMove(os::NowMs() + 1, x - 1, y);
                os::headless::QueueMouseMove(os::NowMs() + 2, x, y);
            } else {
                fSaid.push_back(gInfoBar ? gInfoBar->GetText() : std::string("(no bar)"));
            }
            ++fStep;
            return false;
        }
        if (fStep == 2 * fParts.size()) {
            if (fKey != 0) os::headless::QueueKey(os::NowMs() + 1, fKey);
            ++fStep;
            return fKey != 0;
        }
        ++fTicksSinceKey;
        return true;
    }

    std::vector<std::string> fSaid; // the bar's text with the pointer on each part, in order
    int fTicksSinceKey = 0;

private:
    std::vector<FourCC> fParts;
    int fKey = 0;
    size_t fStep = 0;
};

} // namespace dialogparts
