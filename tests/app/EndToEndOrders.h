// The orders a person gives on the map screens, played by clicks at the frame's own coordinates on the
// headless back end: a new world at the Normal level started from the start menu, then the armies, fleets,
// civilians, the battle screen, diplomacy and the turn's end, each checked by what the game did and by what
// the screen told the person (the cursor over a tile, the information bar, a message).
//
// Every test of the suite shares this fixture; the helpers of each kind of order stand in its own section.
#pragma once

#include "EndToEndScript.h"
#include "app/CivScreenHooks.h"
#include "framework/UTextWidgets.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

class EndToEndOrdersTest : public EndToEndScript {
protected:
    // A world of the seed text at Normal (level 2), the power beside a minor nation taken, the capital
    // placed by a click, the first turn's map waiting for orders: the power played, or -1.
    int16_t StartAtNormal(const std::string& seed = "Harrowgate")
    {
        if (!StartWatched()) return -1;
        int16_t power = -1;
        if (!MakeWorldAndPickPower(seed, power, 2)) return -1;
        if (PlaceCapital(power) < 0 || !PlayOnToMap()) return -1;
        return power;
    }

    // The text the information bar shows now ("" when there is no bar).
    static std::string InfoBarText() { return gInfoBar ? gInfoBar->GetText() : std::string(); }

    // ---- Armies ----

    // ---- Fleets ----

    // ---- Civilians ----

    // A person at the screens answers the civilians' dialogs and reads their messages, as under a window
    // (headless, the game's absent player answers them otherwise); put back when the test ends.
    struct CivilianScreens {
        bool fShown = false;
        void Show()
        {
            InstallCivScreenHooks(&ViewMgrCivScreenHooks());
            fShown = true;
        }
        ~CivilianScreens()
        {
            if (fShown) InstallCivScreenHooks(nullptr);
        }
    };
    CivilianScreens fCivilianScreens;

    // A new world at Normal whose civilians' screens a person answers: the power played, or -1.
    int16_t StartWithCivilians()
    {
        const int16_t power = StartAtNormal();
        if (power >= 0) fCivilianScreens.Show();
        return power;
    }
    // The same, and the power's first civilian of the kind picked: that civilian, or null.
    TCivUnit* StartWithCivilianPicked(int kind, int16_t& power)
    {
        power = StartWithCivilians();
        TCivUnit* unit = power >= 0 ? Civilian(power, kind) : nullptr;
        return unit && PickCivilian(unit) ? unit : nullptr;
    }
    // The great power's first civilian of the kind, or null.
    static TCivUnit* Civilian(int16_t power, int kind)
    {
        for (TCivUnit* unit : gGreatPowers[size_t(power)]->fCivilians)
            if (unit->fKind == kind) return unit;
        return nullptr;
    }
    static TMapDialog* MapView() { return MapFrame() ? MapFrame()->fMapView : nullptr; }
    // A point inside the tile's lower left quarter on the map, the map centred on the tile first when it lies
    // beyond the view (as a scroll would bring it).
    Point TilePoint(int32_t tile)
    {
        if (PointOfTile(MapView(), tile, kQuadrantLowerLeft).h < 0) {
            MapFrame()->CenterOnTile(tile);
            Run(100);
        }
        return PointOfTile(MapView(), tile, kQuadrantLowerLeft);
    }
    // The pointer rests on the tile: the information bar's text then.
    std::string HoverText(int32_t tile)
    {
        const Point at = TilePoint(tile);
        os::headless::QueueMouseMove(os::NowMs() + 1, at.h, at.v);
        Run(100);
        return InfoBarText();
    }
    void ClickTile(int32_t tile) { ClickPoint(TilePoint(tile)); }
    // The civilian picked as a person picks it: the civilian toolbar's "later" button passes over the idle
    // civilians before it (a civilian on a capital cannot be clicked: the province's army answers there),
    // else a click on its tile.
    bool PickCivilian(TCivUnit* unit)
    {
        for (int32_t press = 0; press < 8 && gCivMgr->CurrentUnit() && gCivMgr->CurrentUnit() != unit;
             ++press) {
            TView* toolbar = Main() ? Main()->FindSubView(MakeFourCC("uciv")) : nullptr;
            TView* later = toolbar ? toolbar->FindSubView(MakeFourCC("latr")) : nullptr;
            if (!later) break;
            ClickPoint(Centre(later));
        }
        if (gCivMgr->CurrentUnit() != unit) ClickTile(unit->fLocation);
        return gCivMgr->CurrentUnit() == unit;
    }
    // The first tile (by index) where `wanted` holds and a click on the map would give one of the codes;
    // capitals aside, where a click reaches the province's army first. -1 when there is none.
    template <typename Wanted> static int32_t TileWithClick(std::initializer_list<int> codes, Wanted wanted)
    {
        for (int32_t tile = 0; tile < kNumTiles; ++tile) {
            const TileRec& t = gMapMgr->fTiles[size_t(tile)];
            if ((t.fFlags & (kTileNationalCapital | kTileProvinceCapital)) || !wanted(tile)) continue;
            for (int code : codes)
                if (gCivMgr->ClassifyClick(tile, kQuadrantLowerLeft) == code) return tile;
        }
        return -1;
    }
    static int32_t TileWithClick(std::initializer_list<int> codes)
    {
        return TileWithClick(codes, [](int32_t) { return true; });
    }
    static bool AreNeighbours(int32_t a, int32_t b)
    {
        int16_t around[kNumDirections];
        gMapMgr->GetTileNeighbors(a, around);
        return std::find(std::begin(around), std::end(around), b) != std::end(around);
    }
    // The worker develops the tile by a click: picked first, the information bar says `offer` over the tile,
    // the click orders the job and pays its cost, and three turns later the slot the worker develops is one
    // level higher.
    void DevelopByClick(int16_t power, TCivUnit* worker, int32_t tile, const std::string& offer)
    {
        ASSERT_TRUE(PickCivilian(worker));
        const bool mineral = TCivMgr::DevelopsMineralLevel(worker->fKind);
        const int32_t cost = TCivMgr::DevelopCost(tile, mineral);
        EXPECT_EQ(HoverText(tile), offer);
        const int32_t before = gGreatPowers[size_t(power)]->fTreasury;
        const int32_t level = gMapMgr->GetResourceLevel(tile, mineral);
        ClickTile(tile);
        EXPECT_EQ(worker->fOrder, kCivDevelop);
        EXPECT_EQ(before - gGreatPowers[size_t(power)]->fTreasury, cost);
        for (int turn = 0; turn < 3; ++turn) ASSERT_TRUE(EndTurn());
        EXPECT_EQ(gMapMgr->GetResourceLevel(tile, mineral), level + 1) << "the tile is developed";
    }
    // The shade on the screen in the middle of the tile's square: of the pixels of one parity of the
    // checkerboard (the fuller one), the share in percent that are palette index 255.
    int32_t ShadePercent(int32_t tile)
    {
        const Point at = TilePoint(tile);
        Run(100);
        os::ComposeAndPresent();
        const std::vector<uint8_t>& frame = os::ComposedFrame();
        int32_t inParity[2] = {0, 0}, total = 0;
        for (int32_t y = at.v - 40; y < at.v - 8; ++y)
            for (int32_t x = at.h; x < at.h + 32; ++x, ++total)
                inParity[(x + y) & 1] += frame[size_t(y) * os::kFrameWidth + size_t(x)] == 255;
        return std::max(inParity[0], inParity[1]) * 200 / total;
    }
    // The text of the next message box whose text holds `needle` (the other windows on the way are read
    // and closed as a person does), once the loop has shown it; its frame kept as `keepAs` when given.
    void ReadMessageHolding(const std::string& needle, std::string& text, const char* keepAs = nullptr)
    {
        fAnswers.push_back([this, needle, &text, keepAs](TWindow* window) {
            return ReadOrPass(window, needle, text, keepAs);
        });
    }
    bool ReadOrPass(TWindow* window, const std::string& needle, std::string& text, const char* keepAs)
    {
        auto* info = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("info")));
        if (info && info->GetText().find(needle) != std::string::npos) {
            text = info->GetText();
            if (keepAs) KeepFrameNow(keepAs);
        } else {
            ReadMessageHolding(needle, text, keepAs);
        }
        return AnswerAsAPerson(window);
    }
    // The frame as it stands, kept as NAME.bmp in the folder TV_KEEP_FRAMES names (also inside a modal
    // window's loop, where the test's own loop cannot run).
    static void KeepFrameNow(const char* name)
    {
        if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
            os::ComposeAndPresent();
            os::headless::WriteFrameBmp(std::string(keep) + "/" + name + ".bmp");
        }
    }

    // ---- The turn's end ----

    // ---- The battle screen ----

    // ---- Diplomacy ----
};
