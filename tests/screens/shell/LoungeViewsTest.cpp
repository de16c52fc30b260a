// The network screens: the three templates build their pane trees; the lounge's lights, names and clicks
// follow a table of slots; the message window ticks and sends to the right players; the join dialog
// lists sessions and cuts the player's name.
#include "screens/shell/LoungeViews.h"

#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"
#include "net/NetBuilders.h"
#include "screens/shell/GameSetupPicture.h"
#include "screens/shell/MadnessButton.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/MultiplayerTemplates.h"
#include "screens/shell/SetupTemplates.h"
#include "support/TemplateTree.h"
#include "world/text/TLanguageMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using templatetest::IdText;
using templatetest::SubviewIds;
using templatetest::Tree;
using templatetest::panes::ExpectPanes;

// The view of a template as the game makes it: built, then post-created.
Tree Make(int32_t number)
{
    TViewFactory factory;
    factory.AddBuilder(BuildMultiplayerTemplates);
    return Tree(factory.MakeView(number, 0));
}

TView* Find(TView* root, const char (&id)[5])
{
    return root ? root->FindSubView(MakeFourCC(id)) : nullptr;
}

int16_t PictureOf(TView* root, const char (&id)[5])
{
    auto* picture = dynamic_cast<TPicture*>(Find(root, id));
    return picture ? picture->fPictureId : -1;
}

TEST(MultiplayerTemplatesTest, TheJoinDialogIsAModalWindowWithANameFieldAndASessionList)
{
    Tree root(BuildMultiplayerTemplates(nullptr, 1507));
    ASSERT_NE(root, nullptr);
    auto* window = dynamic_cast<TWindow*>(root.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->fLocation, (Point{160, 110}));
    EXPECT_TRUE(window->IsModal());
    auto* dialog = dynamic_cast<TJoinSelectorDialog*>(Find(window, "DLOG"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fPictureId, 4640);
    EXPECT_EQ(SubviewIds(dialog), "tnam|name|tgam|game|okay|canc");
    ExpectPanes(dialog, {{"tnam", "TStaticText", {18, 18}, {270, 18}, true, false},
                         {"name", "TEditText", {18, 39}, {270, 21}, true, true},
                         {"game", "TRadioTextCluster", {18, 97}, {270, 181}, true, false},
                         {"okay", "TUpDownPictureButton", {210, 287}, {61, 24}, true, true},
                         {"canc", "TUpDownPictureButton", {36, 287}, {61, 24}, true, true}});
    EXPECT_EQ(PictureOf(dialog, "okay"), 9410);
    EXPECT_EQ(PictureOf(dialog, "canc"), 9412);
}

TEST(MultiplayerTemplatesTest, TheLoungeHasTwoColumnsOfSlotPanesEachEndingInItsSlotDigit)
{
    Tree root(BuildMultiplayerTemplates(nullptr, 1508));
    ASSERT_NE(root, nullptr);
    auto* lounge = dynamic_cast<TLoungeDialog*>(Find(root.get(), "main"));
    ASSERT_NE(lounge, nullptr);
    EXPECT_EQ(SubviewIds(lounge), "okay|mess|rad0|rad1|rad2|rad3|rad4|rad5|rad6|pik0|pik1|pik2|pik3|pik4|pik5|"
                                  "pik6|nam0|nam1|nam2|nam3|nam4|nam5|nam6|tnam|map |send|coat|cncl|canc|jedi|labl");
    ExpectPanes(lounge, {{"okay", "TTextPictureButton", {323, 415}, {213, 36}, false, false},
                         {"rad0", "TNoHilitePicture", {289, 298}, {25, 36}, true, true},
                         {"rad3", "TNoHilitePicture", {289, 415}, {25, 36}, true, true},
                         {"rad4", "TNoHilitePicture", {511, 298}, {25, 36}, true, true},
                         {"rad6", "TNoHilitePicture", {511, 376}, {25, 36}, true, true},
                         {"pik3", "TNoHilitePicture", {108, 422}, {26, 20}, true, true},
                         {"pik4", "TNoHilitePicture", {329, 307}, {26, 20}, true, true},
                         {"nam3", "TDropShadowText", {136, 427}, {145, 19}, true, true},
                         {"nam4", "TDropShadowText", {358, 309}, {147, 20}, true, true},
                         {"map ", "TMapPreviewView", {302, 14}, {324, 180}, true, false},
                         {"send", "TControl", {230, 204}, {55, 60}, false, true},
                         {"coat", "TPicture", {223, 69}, {63, 94}, false, false},
                         {"jedi", "TControl", {0, 396}, {76, 47}, false, false},
                         {"labl", "TInfoBarText", {33, 26}, {234, 18}, true, false}});
    for (int i = 0; i < 7; ++i) {
        auto* pick = dynamic_cast<TPicture*>(lounge->FindSubView(MakeFourCC("pik0") + FourCC(i)));
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ(pick->fPictureId, 4611 + i);
    }
}

TEST(MultiplayerTemplatesTest, TheMessageWindowFloatsWithARowOfSevenFivePictureBoxes)
{
    Tree root(Make(1511));
    ASSERT_NE(root, nullptr);
    auto* window = dynamic_cast<TFloatWindow*>(root.get());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsModal());
    auto* picture = dynamic_cast<TMultiMessagePicture*>(Find(window, "DLOG"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->fPictureId, 4650);
    EXPECT_EQ(SubviewIds(picture), "okay|cncl|mesg|box0|box1|box2|box3|box4|box5|box6");
    auto* text = dynamic_cast<TEditText*>(Find(picture, "mesg"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fMaxChars, 255);
    for (int k = 0; k < 7; ++k) {
        auto* box = dynamic_cast<TMadnessButton*>(picture->FindSubView(MakeFourCC("box0") + FourCC(k)));
        ASSERT_NE(box, nullptr) << k;
        EXPECT_EQ(box->fLocation, (Point{29 + 41 * k, 62}));
        // The template's picture is the base and shows at once, checked.
        EXPECT_EQ(box->fBasePicture, 4651 + 5 * k);
        EXPECT_EQ(box->fPictureId, 4651 + 5 * k);
        EXPECT_TRUE(box->fChecked);
    }
}

TEST(MultiplayerTemplatesTest, OtherNumbersAreLeftToOtherBuildersAndTheSetUpScreenIsTheirs)
{
    for (int32_t number : {1509, 1500, 1510, 0}) EXPECT_EQ(BuildMultiplayerTemplates(nullptr, number), nullptr);
    Tree setup(BuildSetupTemplates(nullptr, 1509));
    ASSERT_NE(setup, nullptr);
    auto* picture = dynamic_cast<TGameSetupMultiplayerPicture*>(Find(setup.get(), "main"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->fPictureId, 4200);
    EXPECT_EQ(SubviewIds(picture), "load|rand|mult|scen|curs|name|prot|join|spit");
    ExpectPanes(picture, {{"rand", "TControl", {442, 218}, {138, 171}, false, true},
                          {"prot", "TRadioTextCluster", {163, 88}, {256, 175}, true, false},
                          {"join", "TControl", {29, 282}, {160, 152}, false, true},
                          {"spit", "TControl", {390, 256}, {33, 53}, false, false}});
}

// A table of slots the hooks answer from, and what the screens asked of the manager.
struct FakeSession {
    std::array<int64_t, 7> ids{};
    std::array<uint32_t, 7> status{};
    std::array<std::string, 7> names;
    std::array<bool, 7> remote{};
    int64_t local = 0;
    bool running = false;
    bool host = false;
    std::vector<int> claims;
    std::vector<std::pair<std::string, int>> texts; // text, mask
    int sender = -9;
    int returns = 0;
    int starts = 0;
    bool subordinate = false;
};

class LoungeTest : public ::testing::Test {
protected:
    FakeSession fS;
    LoungeHooks fSaved;

    void SetUp() override
    {
        fSaved = GetLoungeHooks();
        LoungeHooks& h = GetLoungeHooks();
        h = LoungeHooks{};
        FakeSession* s = &fS;
        for (int i = 0; i < 7; ++i) {
            s->status[size_t(i)] = kSlotUnassigned;
            s->names[size_t(i)] = "Open";
        }
        h.fPlayerId = [s](int slot) { return s->ids[size_t(slot)]; };
        h.fGetSlotStatus = [s](int slot) {
            if (slot == -1) slot = FindOwnSlot();
            return slot < 0 ? 0u : s->status[size_t(slot)];
        };
        h.fSlotName = [s](int slot) { return s->names[size_t(slot)]; };
        h.fLocalPlayerId = [s] { return s->local; };
        h.fRunning = [s] { return s->running; };
        h.fIsHost = [s] { return s->host; };
        h.fGameName = [] { return std::string("Tea Party"); };
        h.fSetSubordinate = [s](TView*, bool on) { s->subordinate = on; };
        h.fClaimSlot = [s](int slot) { s->claims.push_back(slot); };
        h.fSendText = [s](const std::string& text, uint8_t mask, int sender) {
            s->texts.emplace_back(text, mask);
            s->sender = sender;
        };
        h.fRemoteHuman = [s](int power) { return s->remote[size_t(power)]; };
        h.fReturnToSetup = [s] { ++s->returns; };
        h.fStartFromLounge = [s] { ++s->starts; };
    }
    void TearDown() override { GetLoungeHooks() = fSaved; }

    static void Click(TView* root, const char (&id)[5], int32_t number)
    {
        TView* source = Find(root, id);
        ASSERT_NE(source, nullptr);
        auto* lounge = dynamic_cast<TLoungeDialog*>(Find(root, "main"));
        ASSERT_NE(lounge, nullptr);
        lounge->DoEvent(number, source, nullptr);
    }
};

TEST_F(LoungeTest, LightsAndNamesFollowTheSlotsAndTheLocalNameHasItsColoursSwappedOnAPaperLabel)
{
    fS.local = 501;
    fS.ids = {501, 0, -2, 777, 0, 0, 0};
    fS.status = {kSlotBusy, kSlotUnassigned, kSlotBusy, kSlotReady, kSlotDead, kSlotDeca, 0x7a7a7a7a};
    fS.ids[4] = 12;
    fS.ids[5] = 13;
    fS.ids[6] = 14;
    fS.names = {"Ada", "Open", "Gone Guy", "Bob", "Carl", "Dora", "Eve"};
    Tree root(Make(1508));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(fS.subordinate);
    // busy, free, gone (whatever its word), ready, out, out, an unknown word counts as busy.
    const int16_t wanted[7] = {4606, 4608, 4609, 4607, 4610, 4610, 4606};
    for (int i = 0; i < 7; ++i) {
        auto* light = dynamic_cast<TPicture*>(root->FindSubView(MakeFourCC("rad0") + FourCC(i)));
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->fPictureId, wanted[i]) << i;
        auto* name = dynamic_cast<TDropShadowText*>(root->FindSubView(MakeFourCC("nam0") + FourCC(i)));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->GetText(), fS.names[size_t(i)]) << i;
    }
    auto* own = dynamic_cast<TDropShadowText*>(Find(root.get(), "nam0"));
    auto* other = dynamic_cast<TDropShadowText*>(Find(root.get(), "nam3"));
    auto* out = dynamic_cast<TDropShadowText*>(Find(root.get(), "nam4"));
    EXPECT_EQ(own->fSecondColor, other->fTextStyle.fColor);
    EXPECT_EQ(own->fTextStyle.fColor, other->fSecondColor);
    EXPECT_NE(out->fTextStyle.fColor, other->fTextStyle.fColor);
    // The local name, dark, stands on a paper label a little larger than its pane.
    auto* lounge = dynamic_cast<TLoungeDialog*>(Find(root.get(), "main"));
    EXPECT_EQ(lounge->fLocalNameSlot, 0);
    const Rect label = lounge->NameLabel(0);
    const Rect frame = own->GetFrame();
    EXPECT_TRUE(label.left < frame.left && label.right > frame.right && label.top < frame.top &&
                label.bottom > frame.bottom);

    // A slot frees: the next refresh changes its light and name.
    fS.ids[3] = 0;
    fS.status[3] = kSlotUnassigned;
    fS.names[3] = "Open";
    lounge->DoIdle(0);
    EXPECT_EQ(PictureOf(root.get(), "rad3"), 4608);
    EXPECT_EQ(dynamic_cast<TDropShadowText*>(Find(root.get(), "nam3"))->GetText(), "Open");
    // The player here moves to that slot: the label goes with the name.
    fS.ids[0] = 0;
    fS.names[0] = "Open";
    fS.ids[3] = 501;
    fS.status[3] = kSlotBusy;
    fS.names[3] = "Ada";
    lounge->DoIdle(0);
    EXPECT_EQ(lounge->fLocalNameSlot, 3);
    const auto* free = dynamic_cast<TDropShadowText*>(Find(root.get(), "nam1"));
    EXPECT_EQ(dynamic_cast<TDropShadowText*>(Find(root.get(), "nam3"))->fSecondColor, free->fTextStyle.fColor);
    EXPECT_EQ(dynamic_cast<TDropShadowText*>(Find(root.get(), "nam0"))->fSecondColor, free->fSecondColor);
}

// A name the player typed, of every length the join dialog takes, is stored with the language's class letter,
// travels in the slot record and stands whole in the lounge's name field under the game's grammar table,
// its first letter included; the join dialog shows it again as typed and gives back the same stored name.
TEST_F(LoungeTest, ATypedNameOfEveryLengthStandsWholeInTheLoungeAndTheJoinDialog)
{
    TLanguageMgr language;
    const std::filesystem::path grammar = std::filesystem::path(TV_SOURCE_DIR) / "data" / "grammar";
    ASSERT_TRUE(language.Load("preplut.eng", (grammar / "").string()));
    TLanguageMgr* const saved = gLanguageMgr;
    gLanguageMgr = &language;
    const std::string letters = "netcheckworld";
    Tree lounge(Make(1508));
    ASSERT_NE(lounge, nullptr);
    auto* shown = dynamic_cast<TDropShadowText*>(Find(lounge.get(), "nam2"));
    ASSERT_NE(shown, nullptr);
    Tree join(Make(1507));
    auto* dialog = dynamic_cast<TJoinSelectorDialog*>(Find(join.get(), "DLOG"));
    ASSERT_NE(dialog, nullptr);
    auto* field = dynamic_cast<TEditText*>(Find(dialog, "name"));
    ASSERT_NE(field, nullptr);
    for (size_t length = 1; length <= size_t(TJoinSelectorDialog::kNameChars); ++length) {
        const std::string typed = letters.substr(0, length);
        SCOPED_TRACE(typed);
        const std::string stored = StoredFormOfTypedName(typed);
        NetMessage record = MakeNetMessage(kMsgSlotRecord);
        record.SetText(netf::kSlotRecordName, stored);
        record.SetText(netf::kSlotRecordShownName, stored);
        fS.names[2] = record.GetText(netf::kSlotRecordShownName);
        fS.ids[2] = 40;
        fS.status[2] = kSlotReady;
        dynamic_cast<TLoungeDialog*>(Find(lounge.get(), "main"))->DoIdle(0);
        EXPECT_EQ(shown->GetText(), typed);
        // The join dialog's field holds the display form; confirmed unchanged, the stored name stays.
        field->SetText(language.GetDisplayForm(stored), false);
        EXPECT_EQ(dialog->GetPlayerName(), typed);
        EXPECT_EQ(StoredFormOfTypedName(dialog->GetPlayerName(), stored), stored);
    }
    gLanguageMgr = saved;
}

TEST_F(LoungeTest, BeforeTheGameASlotClickClaimsTheSlotAndTheButtonsLeaveOrStart)
{
    Tree root(Make(1508));
    ASSERT_NE(root, nullptr);
    Click(root.get(), "nam3", 13);
    Click(root.get(), "rad5", 34);
    Click(root.get(), "pik0", 10);
    EXPECT_EQ(fS.claims, (std::vector<int>{3, 5, 0}));
    // A click on a pane that is not a slot's claims nothing.
    Click(root.get(), "tnam", 13);
    EXPECT_EQ(fS.claims.size(), 3u);
    Click(root.get(), "okay", 34);
    EXPECT_EQ(fS.starts, 1);
    // A client leaves at once, without a question.
    Click(root.get(), "cncl", 20);
    EXPECT_EQ(fS.returns, 1);
    // Event 666 hides the start button.
    Find(root.get(), "okay")->SetShown(true, false);
    dynamic_cast<TLoungeDialog*>(Find(root.get(), "main"))->DoEvent(666, nullptr, nullptr);
    EXPECT_FALSE(Find(root.get(), "okay")->fShown);
}

// A joining machine's lounge opens before the host's game information: once that has made the world here, the
// lounge shows the game's name (and the world's preview) as the host's lounge does.
TEST_F(LoungeTest, AJoiningMachinesLoungeShowsTheGameOnceTheHostsInformationMadeTheWorld)
{
    bool made = false;
    GetLoungeHooks().fWorldMade = [&made] { return made; };
    Tree root(Make(1508));
    ASSERT_NE(root, nullptr);
    auto* lounge = dynamic_cast<TLoungeDialog*>(Find(root.get(), "main"));
    ASSERT_NE(lounge, nullptr);
    auto* name = dynamic_cast<TDropShadowText*>(Find(root.get(), "tnam"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), "");
    lounge->DoIdle(0);
    EXPECT_EQ(name->GetText(), "");
    made = true;
    lounge->DoIdle(0);
    EXPECT_EQ(name->GetText(), "Tea Party");
    EXPECT_TRUE(lounge->fGameInfoShown);
}

TEST_F(LoungeTest, DuringTheGameOnlyASlotOfAPersonOnAnotherMachineDoesAnything)
{
    fS.running = true;
    fS.local = 501;
    fS.ids = {501, 0, 0, 777, 0, 0, 0};
    fS.status[0] = kSlotBusy;
    Tree root(Make(1508));
    ASSERT_NE(root, nullptr);
    // No claims while the game runs; slot 1 (a computer power) does nothing.
    Click(root.get(), "nam1", 13);
    EXPECT_TRUE(fS.claims.empty());
}

TEST_F(LoungeTest, WhileAPhaseIsSynchronisedThePictureShowsWhetherThisPlayerMayGoOn)
{
    fS.running = true;
    fS.local = 501;
    fS.ids = {501, 0, 0, 777, 0, 0, 0};
    fS.status[0] = kSlotReady;
    bool saved = false;
    int steps = 0;
    GetLoungeHooks().fSaveFlag = [&saved] { return saved; };
    GetLoungeHooks().fPostStep = [&steps] { ++steps; };
    Tree root(Make(1508));
    ASSERT_NE(root, nullptr);
    auto* lounge = dynamic_cast<TLoungeDialog*>(Find(root.get(), "main"));
    ASSERT_NE(lounge, nullptr);
    // Finished and waiting: the waiting picture.
    EXPECT_EQ(lounge->fPictureId, 4601);
    // Still busy after the host's save: the lounge's own picture, and its door goes back to the phase.
    fS.status[0] = kSlotBusy;
    saved = true;
    lounge->DoIdle(0);
    EXPECT_EQ(lounge->fPictureId, 4600);
    Click(root.get(), "cncl", 20);
    EXPECT_EQ(steps, 1);
}

TEST_F(LoungeTest, TheMessageWindowTicksTheOtherPlayersAndSendsOnlyToEnabledTickedBoxes)
{
    fS.local = 501;
    fS.ids = {0, 501, 600, -2, 700, 0, 0};
    Tree root(Make(1511));
    ASSERT_NE(root, nullptr);
    auto* picture = dynamic_cast<TMultiMessagePicture*>(Find(root.get(), "DLOG"));
    ASSERT_NE(picture, nullptr);
    auto box = [&](int k) {
        return dynamic_cast<TMadnessButton*>(picture->FindSubView(MakeFourCC("box0") + FourCC(k)));
    };

    PrepareMessageComposer(picture, -1);
    for (int k = 0; k < 7; ++k) {
        const bool other = k == 2 || k == 4;
        EXPECT_EQ(bool(box(k)->fEnabled), other) << k;
        EXPECT_EQ(bool(box(k)->fChecked), other) << k;
        EXPECT_EQ(box(k)->fPictureId, other ? 4651 + 5 * k : 4651 + 5 * k + 4) << k;
    }
    EXPECT_EQ(picture->RecipientsMask(), 0x14);

    // Addressed to slot 3 (a gone player): its box is ticked though disabled, and a disabled box is no
    // recipient.
    PrepareMessageComposer(picture, 3);
    EXPECT_TRUE(box(3)->fChecked);
    EXPECT_FALSE(box(3)->fEnabled);
    EXPECT_FALSE(box(2)->fChecked);
    EXPECT_EQ(picture->RecipientsMask(), 0);

    PrepareMessageComposer(picture, 4);
    dynamic_cast<TEditText*>(Find(picture, "mesg"))->SetText("Peace?", false);
    // The window is closed by the send; keep the tree's deleter from closing it twice.
    TView* window = root.release();
    picture->DoEvent(34, Find(picture, "okay"), nullptr);
    ASSERT_EQ(fS.texts.size(), 1u);
    EXPECT_EQ(fS.texts[0].first, "Peace?");
    EXPECT_EQ(fS.texts[0].second, 0x10);
    EXPECT_EQ(fS.sender, 1);
    (void)window;
}

TEST_F(LoungeTest, TheJoinDialogListsTheSessionsAndCutsThePlayerNameToTwelve)
{
    Tree root(Make(1507));
    ASSERT_NE(root, nullptr);
    auto* dialog = dynamic_cast<TJoinSelectorDialog*>(Find(root.get(), "DLOG"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetSelectedEntry(), -1);
    dialog->AddGame("First", 0);
    dialog->AddGame("Second", 1);
    // The newest item is the selection.
    EXPECT_EQ(dialog->GetSelectedEntry(), 1);
    auto* games = dynamic_cast<TRadioTextCluster*>(Find(dialog, "game"));
    ASSERT_NE(games, nullptr);
    EXPECT_EQ(games->fSubViews.size(), 2u);
    auto* name = dynamic_cast<TEditText*>(Find(dialog, "name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->fMaxChars, TJoinSelectorDialog::kNameChars);
    name->SetText("Wilhelmina Bartholomew", false);
    EXPECT_EQ(dialog->GetPlayerName().size(), 12u);
}

} // namespace
