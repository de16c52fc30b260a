// Surfaces of the window, headless: a fixture that starts the headless back end and makes surfaces filled
// with one value, noting what each receives and what it painted.
#pragma once

#include "oslayer/App.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/Window.h"
#include "oslayer/WindowMessages.h"
#include "oslayer/WindowSurface.h"

#include <gtest/gtest.h>

#include <vector>

class SurfaceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::ResetApp();
        os::headless::ClearInput();
        ASSERT_EQ(os::StartBackend(os::BackendKind::kHeadless), os::BackendKind::kHeadless);
        ASSERT_TRUE(os::OpenMainWindow("Test"));
    }
    void TearDown() override
    {
        os::StopBackend();
        os::ResetApp();
        os::headless::ClearInput();
    }

    // A surface filled with one value that notes what it receives and paints its update region.
    os::SurfaceId MakeSurface(os::IntRect rect, uint8_t fill)
    {
        const os::SurfaceId id = os::CreateSurface(rect);
        os::SetMessageHandler(id, [this, id, fill](const os::Message& m) -> intptr_t {
            fSeen.push_back({id, m.fMessage, m.fWParam, m.fLParam});
            if (m.fMessage == os::WM_PAINT) {
                const os::Region region = os::BeginSurfacePaint(id);
                fPainted.push_back({id, region.Bounds()});
                os::FillRegion(*os::SurfacePixels(id), region, fill);
            }
            return 0;
        });
        os::ShowSurface(id, true);
        return id;
    }

    struct Seen {
        os::SurfaceId fId;
        uint32_t fMessage;
        uintptr_t fWParam;
        intptr_t fLParam;
    };
    struct Painted {
        os::SurfaceId fId;
        os::IntRect fBounds;
    };
    std::vector<Seen> fSeen;
    std::vector<Painted> fPainted;
    os::ScopedVirtualClock fClock{0};
};
