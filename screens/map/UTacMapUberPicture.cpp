/*
 * Passes keys and edge scrolling to the 'DLOG' battlefield view. DoPostCreate looks the view up
 * and BattleView retries while it is still null, so the handlers call BattleView before using
 * fBattleView. Without the view, keys go to the base class and scrolling is ignored.
 */
#include "screens/map/UTacMapUberPicture.h"

#include "military/UTacNavyViews.h"

const os::RuntimeClass TTacMapUberPicture::kRuntimeClass =
    os::DeclareClass<TTacMapUberPicture, TMapUberUberPicture>("TTacMapUberPicture");

void TTacMapUberPicture::DoPostCreate(int32_t context)
{
    TMapUberUberPicture::DoPostCreate(context);
    fBattleView = dynamic_cast<TTacticalBattleView*>(FindSubView(MakeFourCC("DLOG")));
}

TTacticalBattleView* TTacMapUberPicture::BattleView()
{
    if (!fBattleView) fBattleView = dynamic_cast<TTacticalBattleView*>(FindSubView(MakeFourCC("DLOG")));
    return fBattleView;
}

int32_t TTacMapUberPicture::DoKeyEvent(KeyEventRec& key)
{
    if (BattleView()) return PassKey(fBattleView, key);
    return TMapUberUberPicture::DoKeyEvent(key);
}

void TTacMapUberPicture::EdgeScroll(int32_t edges)
{
    if (!BattleView()) return;
    if (edges & 8) fBattleView->ScrollByKey(8);
    if (edges & 4) fBattleView->ScrollByKey(4);
}

void RegisterTacScreenClasses()
{
    // The static initialiser runs once, so repeated calls register nothing twice.
    static const bool done = [] {
        RegisterMapScreenClasses();
        RegisterTacNavyViewClasses(); // the land's view classes with the sea's
        os::detail::RegisterClass(&TTacMapUberPicture::kRuntimeClass);
        return true;
    }();
    (void)done;
}
