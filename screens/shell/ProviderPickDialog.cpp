// The provider pick dialog.
#include "screens/shell/ProviderPickDialog.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "framework/McAppUI.h"
#include "framework/TWindow.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "framework/ViewTemplates.h"
#include "platform/ResourceMgr.h"
#include "platform/WAssetMgr.h"
#include "screens/shell/MapPreview.h"

// Shows the network providers in a sorted radio list and turns the chosen line back into an index
// of the caller's list. PickProviderInDialog starts the dialog with DoModal, and Run does the
// work: it makes the window, has the 'DLOG' view list the providers, poses the window and reads
// the selection before freeing it. A line's id and value are the provider's place in the caller's
// list, not its place on the screen, so sorting does not change the answer.
const os::RuntimeClass TProviderPickDialog::kRuntimeClass =
    os::DeclareClass<TProviderPickDialog, TNoHilitePicture>("TProviderPickDialog");

void RegisterProviderPickClasses()
{
    os::detail::RegisterClass(&TProviderPickDialog::kRuntimeClass);
}

namespace {

constexpr int32_t kColorNormal = 11115;
constexpr int32_t kColorShadow = 11116;
constexpr int32_t kLineHeight = 18;
constexpr FourCC kOkay = MakeFourCC("okay");

std::string Entry(int32_t entry)
{
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, kListProviderPick, entry);
    return text;
}

// The casts matter because tolower must not be given a negative char, which an accented letter can
// be. Names that differ only in case, such as "Modem" and "modem", count as equal.
bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

TRadioTextCluster* TProviderPickDialog::Lines()
{
    return dynamic_cast<TRadioTextCluster*>(FindSubView(MakeFourCC("prov")));
}

void TProviderPickDialog::DoPostCreate(int32_t context)
{
    TNoHilitePicture::DoPostCreate(context);
    if (auto* caption = dynamic_cast<TStaticText*>(FindSubView(MakeFourCC("capt")))) {
        caption->SetTextStyle(MakeTextStyle(0, 12, kColorShadow), false);
        caption->SetJustification(0, false);
        caption->SetText(Entry(1), false);
    }
    if (TRadioTextCluster* lines = Lines()) {
        lines->fFrameColor = int16_t(kColorNormal);
        lines->fMargin = 2;
        SetHelpString(kListProviderPick, 2, lines);
    }
}

void TProviderPickDialog::ListProviders(const std::vector<NetGuidEntry>& providers)
{
    TRadioTextCluster* lines = Lines();
    if (!lines) return;
    // The places are sorted, not the entries. Names "B", "a", "C" give the order 1, 0, 2, so the
    // top line is "a" with id and value 1.
    std::vector<size_t> order(providers.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // A stable sort keeps providers with equal names in the caller's order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return LessIgnoringCase(providers[a].fName, providers[b].fName); });
    for (const size_t i : order)
        if (TRadioText* item = lines->AddItem(FourCC(i), int32_t(i), providers[i].fName, kLineHeight, -1)) {
            SetDropShadowTextStyle(item, 0, 12, kColorShadow, kColorNormal);
            item->SetJustification(-2, false);
        }
    // This is the top line after sorting, which need not be provider 0.
    if (!order.empty()) lines->SelectItem(FourCC(order.front()), false);
    // With no line to take, OK cannot be pressed: only Cancel ends the dialog then.
    if (TView* ok = FindSubView(kOkay)) ok->SetEnabledRedraw(!order.empty(), false);
}

int32_t TProviderPickDialog::GetSelectedEntry()
{
    // The cluster gives the id of the selected item, and the item found by it carries the index.
    // The window must still exist when this is called.
    TRadioTextCluster* lines = Lines();
    if (!lines || lines->GetItemSelection() == TRadioTextCluster::kNone) return -1;
    TView* item = lines->FindSubView(lines->GetItemSelection());
    return item ? item->fUserValue : -1;
}


int32_t CProviderPickDialog::Run()
{
    fChosen = -1;
    // The asset manager makes the window when its hook is installed, otherwise the view factory
    // does. With neither, made stays null and the answer is -1.
    TObject* made = gAssetMgr && GetAssetMgrHooks().fMakeView
                        ? gAssetMgr->MakeView(kProviderPickTemplate)
                        : (gViewFactory ? gViewFactory->MakeView(kProviderPickTemplate, 0) : nullptr);
    auto* window = dynamic_cast<TWindow*>(made);
    auto* dialog = window ? dynamic_cast<TProviderPickDialog*>(window->FindSubView(MakeFourCC("DLOG"))) : nullptr;
    // Anything made that is not a window with this dialog in it is freed here, since nothing else
    // takes it over.
    if (!dialog) {
        if (made) made->Free();
        return -1;
    }
    // Listed before Open, so the window comes up with its lines in place.
    dialog->ListProviders(fProviders);
    window->Open();
    const FourCC answer = window->PoseModally();
    // A window freed while it was posed (the program ending) is gone already.
    if (std::find(gWindowList.begin(), gWindowList.end(), window) == gWindowList.end()) return 2;
    // The dialog is a view inside the window, so its selection has to be read before CloseAndFree.
    if (answer == kOkay) fChosen = dialog->GetSelectedEntry();
    window->CloseAndFree();
    // OK without a selected line answers 2, the same as Cancel.
    return fChosen >= 0 ? 1 : 2;
}

int PickProviderInDialog(const std::vector<NetGuidEntry>& providers)
{
    // The dialog keeps a reference to the caller's vector, which therefore has to live until
    // DoModal returns.
    CProviderPickDialog dialog(providers);
    return dialog.DoModal() == 1 ? dialog.fChosen : -1;
}
