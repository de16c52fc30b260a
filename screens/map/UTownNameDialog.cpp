/*
 * Offers a randomly chosen town name when the dialog is built, and paints a box behind the name
 * field on each draw. Both steps find the field by its 'name' identifier; if it is missing, setup
 * reports that and stops, and drawing leaves out the box.
 */
#include "screens/map/UTownNameDialog.h"

#include "framework/PaneBuilder.h"
#include "framework/USmallViews.h"
#include "framework/UViewMgr.h"
#include "platform/QuickDraw.h"
#include "platform/RunTimeRandom.h"

const os::RuntimeClass TTownNameDialog::kRuntimeClass =
    os::DeclareClass<TTownNameDialog, TNoHilitePicture>("TTownNameDialog");
const os::RuntimeClass TTerrainInfoDialog::kRuntimeClass =
    os::DeclareClass<TTerrainInfoDialog, TNoHilitePicture>("TTerrainInfoDialog");

namespace {

constexpr const char* kSource = "UTownNameDialog";
constexpr int32_t kListTownNames = 7250; // entries 1-8: the proposals
constexpr int32_t kProposals = 8;
constexpr int16_t kBackColour = 80;
constexpr int32_t kBoxColourCode = 15;

} // namespace

void TTownNameDialog::PostCreate(int32_t context)
{
    TView::PostCreate(context);
    auto* name = dynamic_cast<TStaticText*>(FindSubView(templates::Id("name")));
    if (!name) {
        ReportNilPointer(kSource);
        return;
    }
    // The remainder is 0 to 7, so adding 1 gives entries 1 to 8; a random 10 picks entry 3.
    name->SetTextFromResource(kListTownNames, 1 + RunTimeRand() % kProposals, true);
    BackColorIndex(kBackColour);
    if (auto* edit = dynamic_cast<TEditText*>(name)) {
        edit->BecomeTarget();
        // Selects the whole proposal, so typing replaces it.
        edit->SetSelection(0, 32767);
    }
}

void TTownNameDialog::Draw(const Rect& rect)
{
    TPicture::Draw(rect);
    if (TView* name = FindSubView(templates::Id("name"))) {
        if (gViewMgr) gViewMgr->SetForeColorCode(kBoxColourCode);
        PaintRect(Rect{name->fLocation.h, name->fLocation.v, name->fLocation.h + name->fSize.h,
                       name->fLocation.v + name->fSize.v});
        ForeColorIndex(0);
    }
    BackColorIndex(kBackColour);
}
