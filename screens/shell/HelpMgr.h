// The help manager: the table of help topics tied to the screens, which of them the player has seen and when,
// the briefing on a screen's first showing in a turn, the screen's help on request, the terrain window for a
// tile, the civilian tips' counters and the offer desk's explanation mode; saved with the game.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/TPtrList.h"
#include "platform/TObject.h"

class TStream;
class THelpWindow;
class TTerrainHelpWindow;

// One help topic; its saved form is these 14 bytes as they stand, little-endian.
struct HelpTopicRec {
    int16_t fId = 0;        // the topic's strings are group fId; its items' long texts fId + 1 onward
    int16_t fPrevId = 0;    // previous topic of a chain, 0 none
    int16_t fNextId = 0;    // next topic of a chain, 0 none
    int16_t fScreenId = 0;  // the screen (template number) or pseudo-screen of the topic
    int16_t fTurnMark = 0;  // turn in which it was shown last
    uint8_t fShown = 0;     // 1 once shown
    uint8_t fPad = 0;       // kept as read
    int16_t fItemCount = 0; // items on its contents page, 1 to 5
};
constexpr int32_t kHelpTopicSize = 14;
constexpr int32_t kMaxHelpTopicItems = 5;
constexpr int32_t kMaxSavedHelpTopics = 256; // a saved table holds the built one's 30 rows; more is damage

// Pseudo-screens of the topic table.
constexpr int16_t kHelpReferenceScreen = 6666;
constexpr int16_t kHelpStatusTabScreen = 6667; // 6667 + n, n = 0, 1, 2

// String lists of the help pages.
constexpr int32_t kListHelpTexts = 10057;
constexpr int32_t kListTerrainFacts = 10069;
constexpr int32_t kListTerrainExplanations = 10070;
// Help template numbers.
constexpr int32_t kHelpWindowTemplate = 3000;
constexpr int32_t kTerrainHelpTemplate = 3005;
// The saved-game versions from which the help manager holds its counters and the offer desk mode.
constexpr int32_t kVersionHelpTipCounts = 43;
constexpr int32_t kVersionOfferTextMode = 55;

void PackHelpTopic(const HelpTopicRec& topic, uint8_t out[kHelpTopicSize]);
HelpTopicRec UnpackHelpTopic(const uint8_t in[kHelpTopicSize]);
// The topics as the manager builds them for a new game, in table order.
const std::vector<HelpTopicRec>& DefaultHelpTopics();

class THelpMgr : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TPtrList* fTopics = nullptr;                  // owned; made by BuildTopics
    THelpWindow* fHelpWindow = nullptr;           // made on first use; none once closed
    TTerrainHelpWindow* fTerrainWindow = nullptr; // likewise
    std::array<int16_t, 5> fTipCounts{};          // how often each civilian-tip case occurred
    int16_t fOfferTextMode = 0;                   // the offer desk's explanation mode 0, 1 or 2

    THelpMgr() = default;
    THelpMgr(const THelpMgr&) = delete;
    THelpMgr& operator=(const THelpMgr&) = delete;
    ~THelpMgr() override;

    // The table in its built order (empty while a saved game is being opened: Read fills it).
    virtual void BuildTopics();
    virtual void ResetTopics();
    void Write(TStream& s) const override;
    // Replaces the table and the counters; a table whose element size, count or item counts are out of
    // bounds marks the stream failed and leaves the manager as it was.
    void Read(TStream& s) override;
    void Free() override;

    int32_t TopicCount() const;
    HelpTopicRec* TopicAt(int32_t index) const; // 1-based; none outside
    HelpTopicRec* FindTopic(int16_t id) const;  // the first of that id; the last topic when none has it

    virtual void ShowTopic(HelpTopicRec* topic);
    virtual void ShowScreenHelp();
    virtual void ShowGameHelp();
    virtual void ShowTabHelp(int16_t n);
    virtual bool BriefScreen(int16_t screen);
    virtual void NoteScreenShown(int16_t screen) { (void)screen; }
    virtual void NoteCountryAction(int16_t action, int16_t country, bool accepted)
    {
        (void)action, (void)country, (void)accepted;
    }
    virtual void ShowTileInfo(int16_t tile);
    virtual void CycleOfferTextMode();
    // A one-time tip when an idle civilian of that kind carrying that sound is selected.
    virtual void ShowCivilianTip(int32_t unitKind, int32_t sound);
    // Closes and frees both windows (the application at exit, before Free, which leaves them).
    void CloseWindows()
    {
        CloseHelpWindow();
        CloseTerrainWindow();
    }
    // The help windows are closing: forget them.
    void ForgetHelpWindow() { fHelpWindow = nullptr; }
    void ForgetTerrainWindow() { fTerrainWindow = nullptr; }

private:
    void CloseHelpWindow();
    void CloseTerrainWindow();
    std::vector<HelpTopicRec*> TopicsOf(int16_t screen) const;
};

extern THelpMgr* gHelpMgr;

// Makes the help manager (or, while a saved game is opened, an empty one) and its topics.
THelpMgr* MakeHelpMgr();
// The help manager's part of the saved game: its table and counters after the map views.
void InstallHelpSavedGamePart();
void RemoveHelpSavedGamePart();
// Screen changes: the turn-start hints, the briefing and the note, when the power at the controls plays.
void HelpOnScreenShown(int32_t screen);
