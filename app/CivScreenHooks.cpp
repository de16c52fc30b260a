// The civilian manager's screens in the running game.
#include "app/CivScreenHooks.h"

#include "app/PanelHooks.h"
#include "framework/UCivToolbar.h"
#include "framework/UTextWidgets.h"
#include "framework/UViewMgr.h"
#include "oslayer/Window.h"
#include "screens/map/UMapUberPicture.h"
#include "screens/shell/HelpMgr.h"
#include "world/hooks/WorldHooks.h"
#include "world/units/TCivMgr.h"
#include "world/units/TCivUnit.h"

namespace {

// The strategic map's frame selects, centres and redraws; the dialogs, reports, messages and the toolbar are
// the view manager's.
class TViewMgrCivScreenHooks : public TCivScreenHooks {
public:
    bool HasMapPicture() override { return gViewMgr && gViewMgr->fMapPicture; }
    // The strategic map's frame selects, centres and redraws.
    void SetMapMode(int mode) override
    {
        if (TMapUberPicture* frame = Frame()) frame->SetMode(mode);
    }
    void ShowTile(int tile) override
    {
        if (TMapUberPicture* frame = Frame()) frame->BringTileIntoView(tile);
    }
    void RedrawTile(int tile) override
    {
        if (TMapUberPicture* frame = Frame()) frame->RefreshTile(tile);
    }
    void CenterOnTile(int tile) override
    {
        if (TMapUberPicture* frame = Frame()) frame->CenterOnTile(tile);
    }
    bool MapHasSelection() override
    {
        TMapUberPicture* frame = Frame();
        return frame && frame->HasSelection();
    }
    void SelectNextUnit() override
    {
        if (TMapUberPicture* frame = Frame()) frame->SelectNextUnit();
    }
    // The civilian toolbar of the screen shown takes the current unit.
    void ShowUnitInfo(TCivUnit* unit) override
    {
        if (TCivToolbar* toolbar = FindCivToolbar()) {
            const CivilianFacts facts = CivilianFactsOf(std::any(unit));
            toolbar->ShowUnit(unit ? &facts : nullptr);
        }
    }
    void ShowHint(const std::string& text) override
    {
        if (gInfoBar) gInfoBar->ShowText(text);
    }
    void RefreshToolbar() override
    {
        if (gViewMgr) gViewMgr->RefreshToolbar();
    }
    void ShowMessageBox(const std::string& text, int pictureIndex) override
    {
        if (Shown()) gViewMgr->ShowMessageBox(text, MessagePictureSpec{}, pictureIndex, false);
    }
    bool ShowMessageOfKind(int kind, const std::string& title, const std::string& text, int pictureIndex,
                           bool withCancel) override
    {
        if (!Shown()) return TCivScreenHooks::ShowMessageOfKind(kind, title, text, pictureIndex, withCancel);
        return gViewMgr->ShowMessageOfKind(kind, title, text, MessagePictureSpec{}, pictureIndex, withCancel);
    }
    void ShowCivilianTip(int kind, int sound) override
    {
        if (gHelpMgr) gHelpMgr->ShowCivilianTip(kind, sound);
    }
    uint32_t RunEngineerDialog(int tile) override
    {
        return Shown() ? gViewMgr->RunEngineerDialog(tile) : TCivScreenHooks::RunEngineerDialog(tile);
    }
    bool ShowCivReport(TCivUnit* unit) override
    {
        return Shown() ? gViewMgr->ShowCivReport(std::any(unit)) : TCivScreenHooks::ShowCivReport(unit);
    }

private:
    static TMapUberPicture* Frame()
    {
        return gViewMgr ? dynamic_cast<TMapUberPicture*>(gViewMgr->fMapPicture) : nullptr;
    }
    // Nobody could answer a box while turns are played automatically.
    static bool Shown() { return gViewMgr && !IsAutoPlayRunning(); }
};

TViewMgrCivScreenHooks gViewMgrCivScreenHooks;

} // namespace

void InstallViewMgrCivScreenHooks()
{
    // Headless, the absent player's defaults answer, as for every other question of game state.
    if (!os::IsHeadless()) InstallCivScreenHooks(&gViewMgrCivScreenHooks);
}

TCivScreenHooks& ViewMgrCivScreenHooks()
{
    return gViewMgrCivScreenHooks;
}

void RemoveViewMgrCivScreenHooks()
{
    if (&CivScreenHooks() == &gViewMgrCivScreenHooks) InstallCivScreenHooks(nullptr);
}
