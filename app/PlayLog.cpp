// The play log of a windowed game (--play-log): the network turns' digests and what the window shows.
#include "app/PlayLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/DisplayMgr.h"
#include "framework/ScreenNumbers.h"
#include "framework/TWindow.h"
#include "framework/UViewMgr.h"
#include "net/TMultiplayerMgr.h"
#include "oslayer/App.h"
#include "oslayer/CodePage.h"
#include "oslayer/WindowMessages.h"
#include "screens/map/UCitySiteView.h"
#include "screens/map/UMapDialog.h"
#include "screens/map/UMapUberPicture.h"
#include "screens/map/UWorldView.h"
#include "world/hooks/WorldHooks.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"

namespace {

constexpr os::TargetId kPlayLogTarget = 0x7FFF0003; // our own receiver of the watch's timer
constexpr uint32_t kWatchMs = 100;
constexpr int32_t kFrameWidth = 640;
constexpr int32_t kFrameHeight = 480;

using TurnChecked = void (*)(int32_t, const std::string&, bool);

std::FILE* sLog = nullptr;
std::string sLastState;

void WriteLine(const std::string& line)
{
    if (!sLog) return;
    // The game's texts are single bytes; the log is read as UTF-8.
    std::fputs(os::Cp1252ToUtf8(line).c_str(), sLog);
    std::fputc('\n', sLog);
    std::fflush(sLog);
}

std::string IdText(FourCC id)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((id >> shift) & 0xFF);
        text += c == ' ' ? '_' : (c >= 33 && c <= 126 ? c : '?');
    }
    return text;
}

// Every enabled pane with an identifier under the view whose superviews are all shown (the pane itself may be an
// undrawn click zone, which answers where it lies) and that lies in the frame, front-most last as the tree holds
// them. A pane parked off the frame is out of a person's reach.
void ListPanes(TView* view, std::string& out, bool superviewsShown = true)
{
    for (TView* sub : view->fSubViews) {
        const Rect at = sub->GetGlobalFrame();
        const bool inFrame = at.right > at.left && at.bottom > at.top && at.left >= 0 && at.top >= 0 &&
                             at.left < kFrameWidth && at.top < kFrameHeight;
        if (superviewsShown && inFrame && sub->IsEnabled() && sub->fIdentifier != 0 &&
            sub->fIdentifier != MakeFourCC("    ")) {
            char line[96];
            std::snprintf(line, sizeof line, "pane %s %d %d %d %d\n", IdText(sub->fIdentifier).c_str(), int(at.left),
                          int(at.top), int(at.right - at.left), int(at.bottom - at.top));
            out += line;
        }
        ListPanes(sub, out, superviewsShown && sub->fShown);
    }
}

TMapUberPicture* MapFrame()
{
    return gViewMgr ? dynamic_cast<TMapUberPicture*>(gViewMgr->fMapPicture) : nullptr;
}

// Turns run off pass the map by without waiting for orders.
bool MapWaits()
{
    return gViewMgr && gSimMgr && gViewMgr->fCurrentScreen == kScreenMainMap &&
           gSimMgr->fPhase == kPhWaitingToEndTurn && MapFrame() && gModalWindows.empty() && !IsAutoPlayRunning();
}

// A point of the map view inside the tile's quadrant, or (-1, -1) when that part of the tile is not shown.
Point PointOfTile(TMapDialog* map, int32_t tile, int32_t quadrant)
{
    int32_t x = 0, y = 0;
    map->TileToViewPoint(tile, Point{map->fOriginX, map->fOriginY}, y, x, 1);
    const int32_t dx = quadrant == kQuadrantUpperLeft || quadrant == kQuadrantLowerLeft ? 16 : 48;
    const int32_t dy = quadrant == kQuadrantUpperLeft || quadrant == kQuadrantUpperRight ? 16 : 48;
    if (x + dx < 0 || y + dy < 0 || x + dx >= kMapViewWidth || y + dy >= kMapViewHeight) return Point{-1, -1};
    return Point{map->fGlobalOrigin.h + x + dx, map->fGlobalOrigin.v + y + dy};
}

bool GivesWork(int code)
{
    return (code >= kClickConstructHere && code <= kClickDevelop) || code == kClickBuyLand;
}

// The civilian the map offers orders to, a point where a click gives it work (a building on its own tile, which
// asks what to build, only when nothing else is offered), and a point where a click sends it elsewhere, the
// farthest shown place it may go, as the highlighted tiles and the cursor show a person: no point where an army
// or a fleet takes the click first.
std::string CivilianLine()
{
    TCivUnit* civilian = gCivMgr ? gCivMgr->CurrentUnit() : nullptr;
    TMapUberPicture* frame = MapFrame();
    if (!civilian || !frame || !frame->fMapView) return {};
    TMapDialog* map = frame->fMapView;
    Point work{-1, -1}, here{-1, -1}, move{-1, -1};
    const Point at = PointOfTile(map, civilian->fLocation, kQuadrantUpperLeft);
    int64_t farthest = -1;
    // Where an army or a fleet shows its cursor, a click is theirs before the civilian's, as a person sees.
    const MilitaryMapHooks& military = GetMilitaryMapHooks();
    const auto theirs = [&military](int32_t tile, int32_t q) {
        return (military.fArmyCursor && military.fArmyCursor(tile, q) != 0) ||
               (military.fNavyCursor && military.fNavyCursor(tile, q) != 0);
    };
    for (int32_t tile = 0; tile < kNumTiles; ++tile) {
        if (!map->IsTileVisible(tile)) continue;
        for (int32_t q = 1; q <= 4; ++q) {
            if (theirs(tile, q)) continue;
            const int code = gCivMgr->ClassifyClick(tile, q);
            if (GivesWork(code)) {
                Point& found = code == kClickConstructHere ? here : work;
                if (found.h < 0) found = PointOfTile(map, tile, q);
            } else if (code == kClickMove && at.h >= 0) {
                const Point p = PointOfTile(map, tile, q);
                if (p.h < 0) continue;
                const int64_t dx = p.h - at.h, dy = p.v - at.v;
                if (dx * dx + dy * dy > farthest) {
                    farthest = dx * dx + dy * dy;
                    move = p;
                }
            }
        }
    }
    if (work.h < 0) work = here;
    char line[96];
    std::snprintf(line, sizeof line, "civilian %d %d %d %d %d\n", int(civilian->fKind), int(work.h), int(work.v),
                  int(move.h), int(move.v));
    return line;
}

// On the capital's site choice: a point of a highlighted place where the capital may stand, as a person sees them.
std::string SiteLine()
{
    if (!gViewMgr || gViewMgr->fCurrentScreen != kScreenCitySite || !gModalWindows.empty() || !gMapMgr || !gSimMgr)
        return {};
    TView* main = gDisplayMgr ? gDisplayMgr->GetMainView() : nullptr;
    auto* view = main ? dynamic_cast<TCitySiteView*>(main->FindSubView(MakeFourCC("DLOG"))) : nullptr;
    if (!view) return {};
    const int16_t power = gSimMgr->GetCurrentPower();
    for (int32_t tile = 0; tile < kNumTiles; ++tile) {
        const TileRec& t = gMapMgr->fTiles[size_t(tile)];
        if (t.fOwner != power || t.fHighlight != 0 || !IsCapitalTerrain(t.fTerrain) ||
            !gMapMgr->CanHaveOwnWatersPort(tile))
            continue;
        int32_t x = 0, y = 0;
        view->TileToViewPoint(tile, Point{view->fOriginX, view->fOriginY}, y, x, 1);
        if (x + 32 < 0 || y + 40 < 0 || x + 32 >= kMapViewWidth || y + 40 >= kMapViewHeight) continue;
        char line[48];
        std::snprintf(line, sizeof line, "site %d %d\n", int(view->fGlobalOrigin.h + x + 32),
                      int(view->fGlobalOrigin.v + y + 40));
        return line;
    }
    return "site -1 -1\n";
}

std::string StateBlock()
{
    if (!gViewMgr || !gSimMgr) return {};
    TWindow* modal = gModalWindows.empty() ? nullptr : gModalWindows.front();
    std::string modalClass = "-";
    if (modal) {
        TView* dialog = modal->FindSubView(MakeFourCC("DLOG"));
        modalClass = dialog ? dialog->GetRuntimeClass()->fClassName : "window";
    }
    const bool map = MapWaits();
    char head[160];
    std::snprintf(head, sizeof head, "state turn %d phase %d screen %d map %d hold %d modal %s\n",
                  int(gSimMgr->GetTurn()), int(gSimMgr->fPhase), int(gViewMgr->fCurrentScreen), map ? 1 : 0,
                  TScreenHold::IsHeld() ? 1 : 0, modalClass.c_str());
    std::string block = head;
    TView* root = modal ? static_cast<TView*>(modal) : (gDisplayMgr ? gDisplayMgr->GetMainView() : nullptr);
    if (root) ListPanes(root, block);
    if (map) block += CivilianLine();
    block += SiteLine();
    block += "end";
    return block;
}

} // namespace

void LogWhatIsShown()
{
    if (!sLog) return;
    // The digests of a network game come from whichever multiplayer manager the session runs now.
    if (gMultiplayerMgr && !gMultiplayerMgr->fTurnChecked) gMultiplayerMgr->fTurnChecked = TurnChecked(&LogTurnDigest);
    std::string block = StateBlock();
    if (block.empty() || block == sLastState) return;
    sLastState = block;
    WriteLine(block);
}

bool StartPlayLog(const std::string& path, std::string* error)
{
    StopPlayLog();
    sLog = std::fopen(path.c_str(), "w");
    if (!sLog) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    sLastState.clear();
    os::SetMessageHandler(kPlayLogTarget, [](const os::Message& m) -> intptr_t {
        if (m.fMessage == os::WM_TIMER) LogWhatIsShown();
        return 0;
    });
    os::SetTimer(kPlayLogTarget, 1, kWatchMs);
    return true;
}

void StopPlayLog()
{
    if (!sLog) return;
    os::KillTimer(kPlayLogTarget, 1);
    os::SetMessageHandler(kPlayLogTarget, {});
    if (gMultiplayerMgr && gMultiplayerMgr->fTurnChecked.target<TurnChecked>()) gMultiplayerMgr->fTurnChecked = nullptr;
    std::fclose(sLog);
    sLog = nullptr;
}

bool PlayLogOpen()
{
    return sLog != nullptr;
}

void LogTurnDigest(int32_t turn, const std::string& digest, bool agrees)
{
    char line[160];
    std::snprintf(line, sizeof line, "turn %d digest %s%s", turn, digest.c_str(), agrees ? "" : " differs");
    WriteLine(line);
}
