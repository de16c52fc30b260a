// A person reading every modal box the game poses while the loop runs: each box's text is kept and its OK
// pressed. While a reader lives, a timer of its own looks for a box every 20 ms.
#pragma once

#include "framework/TWindow.h"
#include "framework/UTextWidgets.h"
#include "oslayer/WindowMessages.h"

#include <string>
#include <vector>

class TBoxReader {
public:
    explicit TBoxReader(os::TargetId timer) : fTimer(timer)
    {
        Texts().clear();
        os::SetMessageHandler(fTimer, [](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            TWindow* box = gModalWindows.front();
            if (auto* info = dynamic_cast<TStaticText*>(box->FindSubView(MakeFourCC("info"))))
                Texts().push_back(info->GetText());
            box->Dismiss(MakeFourCC("okay"), true);
            return 0;
        });
        os::SetTimer(fTimer, 1, 20);
    }
    ~TBoxReader()
    {
        os::KillTimer(fTimer, 1);
        os::SetMessageHandler(fTimer, {});
    }
    TBoxReader(const TBoxReader&) = delete;
    TBoxReader& operator=(const TBoxReader&) = delete;

    // The texts of the boxes read, as they came.
    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> texts;
        return texts;
    }

private:
    os::TargetId fTimer;
};
