// Shared helpers of the economy, trade and diplomacy tests: a world with the trade and news
// managers, great powers and minor nations made to order, and prompts that answer from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "tests/world/MapTestSupport.h"
#include "world/hooks/StrengthHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/industry/UCity.h"
#include "world/managers/TNewsMgr.h"
#include "world/managers/TTradeMgr.h"

namespace diptest {

// Answers questions from a script (default "no") and keeps what was shown.
class TScriptedPrompts : public TWorldPromptHooks {
public:
    std::vector<std::string> fMessages;
    std::deque<uint8_t> fOfferAnswers; // for ShowDiplomacyOffer
    std::deque<bool> fIncomingAnswers; // for ShowDiplomacyFor
    struct Asked {
        int power, kind, a, b;
    };
    std::vector<Asked> fOffers;
    std::vector<Asked> fIncoming; // {power, code, country, 0}
    int fKindMessages = 0;
    std::vector<std::string> fKindTitles, fKindTexts;

    void ShowMessageBox(const std::string& text, int) override { fMessages.push_back(text); }
    void ShowMessageOfKind(int, const std::string& title, const std::string& text) override
    {
        ++fKindMessages;
        fKindTitles.push_back(title);
        fKindTexts.push_back(text);
    }
    uint8_t ShowDiplomacyOffer(int power, int kind, int a, int b) override
    {
        fOffers.push_back({power, kind, a, b});
        if (fOfferAnswers.empty()) return 0;
        const uint8_t answer = fOfferAnswers.front();
        fOfferAnswers.pop_front();
        return answer;
    }
    bool ShowDiplomacyFor(int power, int country, int code) override
    {
        fIncoming.push_back({power, code, country, 0});
        if (fIncomingAnswers.empty()) return false;
        const bool answer = fIncomingAnswers.front();
        fIncomingAnswers.pop_front();
        return answer;
    }
};

// A minor nation as the diplomacy asks it: a country with its trade partners.
class TTestNation : public TCountry {
public:
    std::vector<int> fPartners;
    std::vector<DiplomaticNoticeRec> fOffers;
    std::vector<DiplomaticNoticeRec> fNoticesReceived;
    bool IsTradePartner(int country) const override
    {
        for (int p : fPartners)
            if (p == country) return true;
        return false;
    }
    void AddIncomingOffer(int country, int code) override
    {
        fOffers.push_back({int16_t(code), int16_t(country)});
    }
    void ReceiveDiplomaticNotice(int from, int code) override
    {
        fNoticesReceived.push_back({int16_t(code), int16_t(from)});
    }
};

class DipWorld : public maptest::TestWorld {
public:
    TTradeMgr fTrade;
    TNewsMgr fNews;
    TScriptedPrompts fPrompts;
    // The service hooks as the test found them; tests may replace them, the world puts them back.
    decltype(gGetResourceOutput) fSavedOutput = gGetResourceOutput;
    decltype(gHasOpenSeaAccess) fSavedSeaAccess = gHasOpenSeaAccess;
    decltype(gListShipsOf) fSavedShips = gListShipsOf;
    decltype(gPostNextPhase) fSavedPostNext = gPostNextPhase;
    decltype(gMinorWarSetup) fSavedWarSetup = gMinorWarSetup;
    decltype(gNewsEventPosted) fSavedNewsPosted = gNewsEventPosted;

    DipWorld()
    {
        gTradeMgr = &fTrade;
        gNewsMgr = &fNews;
        PostedEvents().clear();
        gNewsEventPosted = [](int kind, int a, int b) { PostedEvents().push_back({kind, a, b}); };
        InstallWorldPromptHooks(&fPrompts);
        ClearDevelopmentMarkers();
        gAutoPlayTurns = 0;
        fSim.fStringLists[10059] = {"lenders0", "lenders1", "lenders2", "lenders3", "lenders4"};
    }
    ~DipWorld()
    {
        // Countries go first, while the managers they call still exist.
        for (auto*& c : gCountries) {
            if (c) c->Free();
            c = nullptr;
        }
        InstallWorldPromptHooks(nullptr);
        gGetResourceOutput = fSavedOutput;
        gHasOpenSeaAccess = fSavedSeaAccess;
        gListShipsOf = fSavedShips;
        gPostNextPhase = fSavedPostNext;
        gMinorWarSetup = fSavedWarSetup;
        gAutoPlayTurns = 0;
        gTradeMgr = nullptr;
        gNewsMgr = nullptr;
        gNewsEventPosted = fSavedNewsPosted;
    }

    TGreatPower* MakePower(int id, bool human = true)
    {
        auto* p = new TGreatPower;
        p->Init(id, human ? 1 : 0);
        gCountries[id] = p;
        gGreatPowers[id] = p;
        return p;
    }

    TTestNation* MakeNation(int id)
    {
        auto* n = new TTestNation;
        n->Init(id);
        gCountries[id] = n;
        return n;
    }

    // Whether the newspaper was told of the event, as it was posted (before its own merging).
    bool HasEvent(int kind, int a, int b) const
    {
        for (const PostedNews& e : PostedEvents())
            if (e.fKind == kind && e.fA == a && e.fB == b) return true;
        return false;
    }
    struct PostedNews {
        int fKind, fA, fB;
    };
    static std::vector<PostedNews>& PostedEvents()
    {
        static std::vector<PostedNews> posted;
        return posted;
    }
};

} // namespace diptest
