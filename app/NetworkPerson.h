// The person at a joining machine of a scripted network game (the --join switch): it plays its great power as
// a plain player would on the screens. On the map of every turn it bids on the Board of Trade for the traded
// good it holds least of and offers some of the one it holds most of; it takes a share of each offer the
// trade round puts to it when it can pay, accepts the other powers' proposals, joins the wars its allies ask
// it into and keeps out of those of the nations attacked. On the diplomacy screen it opens a consulate, then
// an embassy with another great power and offers it an alliance; once it has an ally, it declares war on a
// computer power, which its ally is asked to join. Where it has an embassy it grants that power 1,000 a turn,
// and withdraws the grant every fifth turn. On the industry screen it expands its lumber mill while it has
// lumber and steel, and keeps its mill working. What it did is counted.
#pragma once

#include <cstdint>

#include "world/hooks/WorldPromptHooks.h"

class TGreatPower;

struct NetworkPersonCounts {
    int32_t fActions = 0;         // diplomatic actions taken (consulates, embassies, alliances offered)
    int32_t fBids = 0;            // purchases bid on the Board of Trade
    int32_t fSalesOffered = 0;    // goods offered for sale there
    int32_t fSold = 0;            // deals in which its power sold
    int32_t fOffersAnswered = 0;  // offers of the trade round answered
    int32_t fOffersTaken = 0;     // of those, the ones it bought from
    int32_t fProposals = 0;       // other powers' proposals answered
    int32_t fWarsJoined = 0;      // questions to join an ally's war (answered yes)
    int32_t fNationsAttacked = 0; // questions about an attacked nation (answered no)
    int32_t fIndustry = 0;        // expansions and goods orders set on the industry screen
    int32_t fGrants = 0;          // grants given or withdrawn
};

class TNetworkPerson : public TWorldPromptHooks {
public:
    // Installs the person's answers (the prompts, the offer desk, the trade's deals) while it lives; one at a
    // time.
    TNetworkPerson();
    ~TNetworkPerson() override;
    TNetworkPerson(const TNetworkPerson&) = delete;
    TNetworkPerson& operator=(const TNetworkPerson&) = delete;

    // The person's turn on the map: its bids for the coming trade round.
    void PlayMap();
    const NetworkPersonCounts& Counts() const { return fCounts; }

    uint8_t ShowDiplomacyOffer(int power, int kind, int a, int b) override;
    bool ShowDiplomacyFor(int power, int country, int code) override;
    bool AnswersWhileRunningOff() const override { return true; }

private:
    NetworkPersonCounts fCounts;
    // Its diplomacy on the map: consulates, embassies and an alliance, then a war for its ally to join.
    void SeekAnAlly(TGreatPower& power);
    // A renewed grant to a power it has an embassy with, withdrawn every fifth turn.
    void GiveGrant(TGreatPower& power);
    // Its industry: the lumber mill expanded, and lumber made.
    void RunIndustry(TGreatPower& power);
    void (*fSavedOfferDesk)(int, int, int, int, int) = nullptr;
    void (*fSavedDealExecuted)(int, int, int, int32_t, int) = nullptr;

    // The trade round's word to the offer desk, and a deal carried out.
    static void OfferDesk(int buyer, int seller, int quantity, int price, int commodity);
    static void DealExecuted(int buyer, int seller, int amount, int32_t price, int commodity);
};
