// The provider pick dialog: its template builds a modal window with the caption, the list and the two
// buttons where its picture draws their fields; the list is sorted by name, each line naming its place in
// the provider list; OK takes the selected line and is ignored while nothing can be selected.
#include "screens/shell/ProviderPickDialog.h"
#include "screens/shell/ProviderPickLines.h"

#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/MultiplayerTemplates.h"
#include "support/TemplateTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using templatetest::SubviewIds;
using templatetest::Tree;
using templatetest::panes::ExpectPanes;

Tree Make()
{
    TViewFactory factory;
    factory.AddBuilder(BuildMultiplayerTemplates);
    return Tree(factory.MakeView(kProviderPickTemplate, 0));
}

TProviderPickDialog* DialogOf(const Tree& root)
{
    return root ? dynamic_cast<TProviderPickDialog*>(root->FindSubView(MakeFourCC("DLOG"))) : nullptr;
}

std::vector<NetGuidEntry> Providers(std::initializer_list<const char*> names)
{
    std::vector<NetGuidEntry> out;
    uint8_t n = 0;
    for (const char* name : names) {
        NetGuidEntry e;
        e.fGuid[0] = ++n;
        e.fName = name;
        out.push_back(e);
    }
    return out;
}

TEST(ProviderPickDialogTest, TheTemplateIsAModalWindowWithACaptionAListAndTwoButtons)
{
    Tree root(BuildMultiplayerTemplates(nullptr, kProviderPickTemplate));
    ASSERT_NE(root, nullptr);
    auto* window = dynamic_cast<TWindow*>(root.get());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsModal());
    EXPECT_EQ(window->fLocation, (Point{147, 115}));
    EXPECT_EQ(window->fSize, (Point{346, 250}));
    auto* dialog = dynamic_cast<TProviderPickDialog*>(window->FindSubView(MakeFourCC("DLOG")));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fPictureId, 4641);
    EXPECT_EQ(SubviewIds(dialog), "capt|prov|okay|canc");
    // The places the picture's caption plate, list field and button wells are drawn under.
    ExpectPanes(dialog, {{"capt", "TStaticText", {12, 8}, {322, 18}, true, false},
                         {"prov", "TRadioTextCluster", {12, 34}, {241, 204}, true, false},
                         {"okay", "TUpDownPictureButton", {273, 34}, {61, 24}, true, true},
                         {"canc", "TUpDownPictureButton", {273, 64}, {61, 24}, true, true}});
    EXPECT_EQ(dynamic_cast<TPicture*>(dialog->FindSubView(MakeFourCC("okay")))->fPictureId, 9410);
    EXPECT_EQ(dynamic_cast<TPicture*>(dialog->FindSubView(MakeFourCC("canc")))->fPictureId, 9412);
}

TEST(ProviderPickDialogTest, TheListIsSortedByNameAndEachLineNamesItsProvider)
{
    Tree root(Make());
    TProviderPickDialog* dialog = DialogOf(root);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetSelectedEntry(), -1);
    dialog->ListProviders(Providers({"this computer only", "Internet TCP/IP Connection", "Modem"}));
    EXPECT_EQ(providerpicktest::Lines(dialog),
              (std::vector<std::string>{"Internet TCP/IP Connection", "Modem", "this computer only"}));
    // The first line is selected at first; its value is the provider's place in the list given.
    EXPECT_EQ(dialog->GetSelectedEntry(), 1);
    auto* list = dynamic_cast<TRadioTextCluster*>(dialog->FindSubView(MakeFourCC("prov")));
    ASSERT_NE(list, nullptr);
    list->SelectItem(FourCC(0), false);
    EXPECT_EQ(dialog->GetSelectedEntry(), 0);
}

struct ButtonCase {
    const char* name;
    size_t providers;
    FourCC button;
    bool dismissed;
    bool accepted;
};

TEST(ProviderPickDialogTest, OkTakesTheSelectedLineCancelNoneAndOkWithoutALineIsIgnored)
{
    const ButtonCase cases[] = {
        {"OK with a line", 2, MakeFourCC("okay"), true, true},
        {"Cancel with a line", 2, MakeFourCC("canc"), true, false},
        {"OK with no line", 0, MakeFourCC("okay"), false, false},
        {"Cancel with no line", 0, MakeFourCC("canc"), true, false},
    };
    for (const ButtonCase& c : cases) {
        Tree root(Make());
        TProviderPickDialog* dialog = DialogOf(root);
        ASSERT_NE(dialog, nullptr) << c.name;
        const std::vector<NetGuidEntry> all = Providers({"B", "A"});
        dialog->ListProviders(std::vector<NetGuidEntry>(all.begin(), all.begin() + std::ptrdiff_t(c.providers)));
        auto* window = dynamic_cast<TWindow*>(root.get());
        // As the modal run starts it; then a click as the window's event loop gives it (a disabled button
        // drops it).
        window->fDialogBehavior.fDismissed = 0;
        window->fDialogBehavior.fDismisser = kNoIdentifier;
        TView* button = dialog->FindSubView(c.button);
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->IsEnabled(), c.button != MakeFourCC("okay") || c.providers > 0) << c.name;
        if (button->IsEnabled()) button->HandleEvent(button->GetEventNumber(), button, nullptr);
        EXPECT_EQ(window->IsDismissed(), c.dismissed) << c.name;
        if (c.dismissed) {
            EXPECT_EQ(window->fDialogBehavior.fDismisser == MakeFourCC("okay"), c.accepted) << c.name;
        }
    }
}

} // namespace
