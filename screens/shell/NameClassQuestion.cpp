// The grammatical-class question.
#include "screens/shell/NameClassQuestion.h"

#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "framework/UUtilities.h"
#include "platform/WAssetMgr.h"
#include "screens/shell/MapPreview.h"

namespace {

constexpr int32_t kNameClassTemplate = 966;
constexpr int32_t kQuestionColor = 11115;
constexpr int32_t kItemColor = 11116;       // cream
constexpr int32_t kItemShadowColor = 11114; // dark brown
constexpr int32_t kItemHeight = 15;
constexpr FourCC kFirstItem = MakeFourCC("frm0"); // + the row
constexpr int32_t kListStartMenu = 10039;
constexpr int32_t kListHelp = 80; // the list's, then the OK's

} // namespace

int AskNameClassInDialog(const std::string& question, const std::vector<NameClassChoice>& choices)
{
    TObject* made = gAssetMgr ? gAssetMgr->MakeView(kNameClassTemplate) : nullptr;
    auto* window = dynamic_cast<TWindow*>(made);
    auto* text = window ? dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("ques"))) : nullptr;
    auto* form = window ? dynamic_cast<TRadioTextCluster*>(window->FindSubView(MakeFourCC("form"))) : nullptr;
    if (!text || !form || choices.empty()) {
        if (made) made->Free();
        return -1;
    }
    text->SetTextStyle(MakeTextStyle(0, 12, kQuestionColor), false);
    text->SetJustification(1, false);
    text->SetText(question, false);
    form->fMargin = 2;
    form->SetBarsForLightText();
    for (const NameClassChoice& choice : choices) {
        TRadioText* item =
            form->AddItem(kFirstItem + FourCC(choice.fRow), choice.fRow, choice.fSample, kItemHeight, -1);
        if (!item) continue;
        // Cream letters over a dark shadow on the list's dark well (the question's navy reads on the paper
        // above it, not on the well).
        SetDropShadowTextStyle(item, 0, 12, kItemColor, kItemShadowColor);
        item->SetJustification(1, false);
    }
    form->SelectItem(kFirstItem + FourCC(choices.front().fRow), false);
    // The list and the OK say in the information bar what a click on them does.
    SetHelpString(kListStartMenu, kListHelp, form);
    if (TView* okay = window->FindSubView(MakeFourCC("okay")))
        SetHelpString(kListStartMenu, kListHelp + 1, okay);
    window->SetModal(true);
    window->SetDefaultAndCancel(MakeFourCC("okay"), kNoIdentifier);
    window->PoseModally();
    if (!IsLiveWindow(window)) return choices.front().fRow; // freed while posed: the first row stays chosen
    const int row = int(form->GetItemSelection() - kFirstItem);
    window->Close();
    window->Free();
    return row;
}
