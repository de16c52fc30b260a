// The credits screen.
#include "screens/shell/CreditsPicture.h"

#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "platform/ResourceMgr.h"
#include "screens/shell/ShellScreens.h"
#include "world/turn/TSimMgr.h"

// Fills two text columns from consecutive string resources and turns two pages as the picture
// reports clicks. PostCreate starts the shell track and shows the first pair; DoEvent reads
// gCreditsPage to choose between showing the second pair and leaving, when the game's tracks come
// back. The page number lives outside the object and PostCreate does not set it, so it must be 0
// when the screen opens.
const os::RuntimeClass TCreditsPicture::kRuntimeClass =
    os::DeclareClass<TCreditsPicture, TPicture>("TCreditsPicture");

int16_t gCreditsPage = 0;

namespace {

constexpr int16_t kCreditsTrack = 12;
constexpr int32_t kCreditsColor = 11112;
constexpr int32_t kCreditsShadow = 11115;
constexpr int16_t kCreditsFont = 3;
constexpr int32_t kListShellTexts = 10039;
constexpr int32_t kReadOnEntry = 63;
constexpr int32_t kLeaveEntry = 64;

} // namespace

void TCreditsPicture::ShowPage(int32_t firstString)
{
    int32_t n = firstString;
    for (const FourCC id : {MakeFourCC("cred"), MakeFourCC("cre2")}) {
        auto* text = dynamic_cast<TDeluxeText*>(FindSubView(id));
        // Counted even when the column is not found, so each column keeps its own string: from
        // 4018, 'cre2' gets 4019 with or without 'cred'.
        const int32_t string = n++;
        if (!text) continue;
        std::string words;
        if (gResourceMgr) gResourceMgr->GetString(words, string);
        // The second column ends with how a click goes on: to the next page, or out of the credits.
        if (id == MakeFourCC("cre2") && gResourceMgr) {
            std::string hint;
            gResourceMgr->GetIndString(hint, kListShellTexts,
                                       firstString == kCreditsFirstPage ? kReadOnEntry : kLeaveEntry);
            words += "\n\n\n" + hint;
        }
        text->SetTextStyleRec(MakeTextStyleEx(0, 12, kCreditsColor, kCreditsFont), false);
        text->fShadowColor = ColorIdToColorRef(kCreditsShadow);
        text->fShadowFlag = 1;
        text->SetText(words, true);
    }
}

void TCreditsPicture::PostCreate(int32_t context)
{
    TPicture::PostCreate(context);
    PlayShellTracks({kCreditsTrack});
    ShowPage(kCreditsFirstPage);
}

int32_t TCreditsPicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    if (number == kEvtPictureDefault && source == this) {
        if (gCreditsPage == 0) {
            gCreditsPage = 1;
            ShowPage(kCreditsFirstPage + 2);
        } else {
            TSimMgr::PostStep();
            // The next opening shows the first page again, and its first click must turn the page,
            // not leave.
            gCreditsPage = 0;
            PlayGameTracks();
        }
    }
    return TPicture::DoEvent(number, source, event);
}
