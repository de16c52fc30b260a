// Great powers: their side of diplomacy — pending actions and grants toward each country, trade
// policy and embargoes, offers and notices received, wars declared and joined, the empire of minor
// nations, and the end of a power that is conquered.
#include "world/countries/UGreatPower.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "oslayer/Bytes.h"
#include "world/WorldHelpers.h"
#include "world/countries/Ministers.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/NetworkHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/industry/UCity.h"
#include "world/managers/TNewsMgr.h"
#include "world/map/UMap.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace {

// The treasury must be above this, not equal to it, before RaiseSubsidy goes from 75 down to 50.
constexpr int32_t kRichEnoughForDeepSubsidy = 10000;
constexpr int kNoticeSurrendered = 9;
constexpr int kNoticeBigEmpire = 12;
constexpr int kNoticeVeterans = 6;
// A notice can still be raised while its state is below this value, so 50 allows it and 51 stops
// it.
constexpr int kNoticeShown = 51;
constexpr int kProvincesForBigEmpire = 9;
constexpr int kRelationOfFavour = 250;
constexpr int kItemGrantWarningTitle = 68;
constexpr int kItemGrantWarningText = 69;
constexpr int kItemGrantsEndedTitle = 78;
constexpr int kItemGrantsEndedText = 79;
constexpr int kMessageKindDiplomatic = 5;
constexpr int kRelationAfterConquest = 49;
constexpr int kRelationFreedNation = 110;
constexpr uint32_t kControlName = 0x6E616D65;   // 'name'
constexpr int kEveryMachineAndThis = -3;

bool IsActive(int country) { return IsCountryInPlay(country); }

// Gives null for any id outside the great powers as well as for an empty or inactive slot, so
// callers may pass a minor nation's id and just test the result.
TGreatPower* ActivePower(int id)
{
    return id >= 0 && id < kNumGreatPowers && gGreatPowers[id] && IsActive(id) ? gGreatPowers[id] : nullptr;
}

// Without a diplomacy manager each pair reads as normal and, in AtWar below, as not at war.
int TreatyState(int a, int b) { return gDiplomacyMgr ? gDiplomacyMgr->GetTreatyState(a, b) : kTreatyNormal; }
bool AtWar(int a, int b) { return gDiplomacyMgr && gDiplomacyMgr->AreAtWar(a, b); }

void PostNews(int kind, int a, int b) { PostNewsEvent(kind, a, b); }

std::string ListString(int list, int item)
{
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(list, item, text);
    return text;
}

// The mask drops the kGrantRenewed flag and keeps the amount. The value -1 means no grant and has
// to be tested first: all its bits are set, so masking it would give the largest amount instead of
// 0.
int GrantAmount(int grant) { return grant == -1 ? 0 : (grant & kGrantAmountMask); }

// The overlord of a country in an empire, -1 otherwise.
int OverlordOf(int country)
{
    if (!IsCountryId(country) || !gCountries[country]) return -1;
    // An empire member's status holds its overlord's id as an offset, so a status of
    // kStatusEmpireBase + 3 gives overlord 3.
    const int16_t status = gCountries[country]->fStatus;
    return IsEmpireStatus(status) ? status - kStatusEmpireBase : -1;
}

} // namespace

// --- Trade policy, status and provinces ---------------------------------------------------------

void TGreatPower::SetTradePolicy(int country, int value)
{
    TCountry::SetTradePolicy(country, value);
    if (fHuman) WorldPromptHooks().NoteCountryAction(value, country, true);
    // An embargo and a grant do not stand together: SetGrant with -1 takes the grant back and
    // returns its amount to the treasury.
    if (value == kTradePolicyEmbargo) SetGrant(country, -1);
}

void TGreatPower::Surrender(int to, int mode)
{
    TCountry::Surrender(to, mode);
    TGreatPower* receiver = to >= 0 && to < kNumGreatPowers ? gGreatPowers[to] : nullptr;
    if (receiver && receiver->GetNoticeState(kNoticeSurrendered) < kNoticeShown) receiver->SetAlert(kNoticeSurrendered, fID);
}

void TGreatPower::RemoveProvince(int province)
{
    TCountry::RemoveProvince(province);
    // Runs after the base class has dealt with the province, and clears out the civilians still
    // standing in it.
    ReleaseProvince(province);
}

void TGreatPower::AddProvince(int province)
{
    TCountry::AddProvince(province);
    // The count is read after the base call, so the province just gained is included. The alert
    // also waits until the kNoticeVeterans notice has passed 50, and is not raised again once its
    // own state reaches 51.
    if (int(fProvinces.size()) >= kProvincesForBigEmpire && GetNoticeState(kNoticeVeterans) > 50 &&
        GetNoticeState(kNoticeBigEmpire) < kNoticeShown)
        SetAlert(kNoticeBigEmpire, -1);
}

void TGreatPower::ResetTradePolicyToward(int country, int how)
{
    if (!IsCountryId(country) || country == fID) return;
    TCountry::ResetTradePolicyToward(country, how);
    fGrant[size_t(country)] = -1;
    // The value 500 wipes the slate: no pending action, a normal treaty and no war target. With
    // 200 the target depends on flags and wars, and any other value makes the country a target.
    if (how == 500) {
        fDiplomaticAction[size_t(country)] = -1;
        if (gDiplomacyMgr) gDiplomacyMgr->SetTreatyStateFully(fID, country, kTreatyNormal);
        DropWarTarget(country);
    } else if (how == 200) {
        // A nation inside an empire is judged together with its overlord. It stays a war target if
        // either of them is flagged in fAIFlags or if this power is at war with the overlord;
        // otherwise it is dropped.
        const int overlord = OverlordOf(country);
        // OverlordOf gives -1 for a free country, so the id is checked before it is used as an
        // index.
        const bool marked = fAIFlags[size_t(country)] != 0 || (IsCountryId(overlord) && fAIFlags[size_t(overlord)] != 0);
        if (!marked && !(overlord >= 0 && AtWar(fID, overlord))) DropWarTarget(country);
        else AddWarTarget(country);
    } else {
        AddWarTarget(country);
    }
}

// --- Offers and notices -------------------------------------------------------------------------

void TGreatPower::AddIncomingOffer(int country, int code) { fIncomingOffers.push_back({int16_t(code), int16_t(country)}); }

// Works in two parts. The first records and reports the notice, just for a person's power or a
// remote proxy. The second, after the manager check, carries the consequences of peace or alliance
// over to other powers and runs for computer powers too. A refusal arrives as the negated offer
// code, so it is reported without being taken for an agreement.
void TGreatPower::ReceiveDiplomaticNotice(int from, int code)
{
    // A person's power hears of it in its newspaper; one played on another machine (the host's stand-in of
    // it) has the item sent there.
    if (fHuman || (IsNetworkProxy() && IsRemote())) {
        fNotices.push_back({int16_t(code), int16_t(from)});
        uint8_t notice[kNoticeRecSize] = {};
        // Codes up to 22 are stored one higher, which includes the negated codes of refusals: -3
        // goes in as -2. The two countries are stored as bit masks, so power 2 becomes 4; the
        // shift needs ids below 32. A sender that is no country gives an empty mask.
        const int32_t values[7] = {code <= 22 ? code + 1 : code, int32_t(1u << fID), IsCountryId(from) ? int32_t(1u << from) : 0,
                                   0, 0, 1, 1};
        // The fields are written byte by byte in little-endian order, so the record reads the same
        // on any machine it is sent to. The rest of the buffer stays zero.
        for (int i = 0; i < 7; ++i) os::StoreU32LE(notice + 4 * i, uint32_t(values[i]));
        if (IsRemote()) {
            if (gSendNewsItem) gSendNewsItem(fID, notice);
        } else if (gNewsMgr) {
            gNewsMgr->PostNotice(fID, notice, true);
        }
    }
    if (!gDiplomacyMgr || !IsCountryId(from)) return;
    // Peace with one power affects alliances with the powers still fighting it, so MakePeace is
    // called for each such ally. AcceptIncomingOffer and ConsiderPeaceWith make the same pass, and
    // a change to the rule belongs in all three.
    if (code == kActPeace && from < kNumGreatPowers) {
        for (int p = 0; p < kNumGreatPowers; ++p)
            if (p != fID && ActivePower(p) && TreatyState(fID, p) == kTreatyAlliance && AtWar(p, from))
                gDiplomacyMgr->MakePeace(fID, p, 1);
    } else if (code == kActAlliance) {
        // An alliance brings the new ally's current wars with it. Powers this one is already
        // fighting are skipped, so no war is declared twice.
        for (int p = 0; p < kNumGreatPowers; ++p)
            if (p != fID && p != from && ActivePower(p) && AtWar(p, from) && !AtWar(p, fID)) DeclareWar(p, 2, from);
    }
}

void TGreatPower::AcceptIncomingOffer(int position)
{
    if (position < 0 || position >= int(fIncomingOffers.size())) return;
    // Taken as a copy because handling the offer can append to fIncomingOffers, and a growing
    // vector would leave a reference dangling.
    const DiplomaticNoticeRec offer = fIncomingOffers[size_t(position)];
    const int country = offer.fCountry;
    if (!IsCountryId(country) || !gCountries[country]) return;
    TDiplomacyMgr* dip = gDiplomacyMgr;
    switch (offer.fCode) {
    case kActEmpire:
        // Here this power itself goes into the empire of the country that made the offer. Under
        // kActProtection the roles are turned round and the offering country joins this power,
        // which is why the arguments of news 3 swap places as well.
        Surrender(country, 1);
        PostNews(3, fID, country);
        break;
    case kActAlliance:
        if (dip) dip->SetTreatyStateFully(fID, country, kTreatyAlliance);
        PostNews(4, fID, country);
        // Reason 2 declares the war and nothing more; DeclareWar takes a nation into the empire
        // just for reason 1 and kActProtection.
        for (int p = 0; p < kNumGreatPowers; ++p)
            if (p != fID && p != country && ActivePower(p) && AtWar(p, country) && !AtWar(p, fID)) DeclareWar(p, 2, country);
        break;
    case kActNonAggression:
        if (dip) dip->SetTreatyStateFully(fID, country, kTreatyNonAggression);
        PostNews(5, fID, country);
        break;
    case kActPeace:
        if (dip) dip->SetTreatyStateFully(fID, country, kTreatyNormal);
        PostNews(2, fID, country);
        if (country < kNumGreatPowers && dip)
            for (int p = 0; p < kNumGreatPowers; ++p)
                if (p != fID && ActivePower(p) && TreatyState(fID, p) == kTreatyAlliance && AtWar(p, country))
                    dip->MakePeace(fID, p, 1);
        break;
    case kActProtection:
        gCountries[country]->Surrender(fID, 1);
        PostNews(3, country, fID);
        break;
    default: break;
    }
    // The power that made the offer gets the code unchanged, and its own ReceiveDiplomaticNotice
    // then follows up peace or alliance on its side. For a minor nation ActivePower gives null and
    // nothing is sent.
    if (TGreatPower* other = ActivePower(country)) other->ReceiveDiplomaticNotice(fID, offer.fCode);
}

void TGreatPower::RefuseIncomingOffer(int position)
{
    if (position < 0 || position >= int(fIncomingOffers.size())) return;
    const DiplomaticNoticeRec offer = fIncomingOffers[size_t(position)];
    const int country = offer.fCountry;
    // The minus sign marks the answer as a refusal, so the receiver reports it but does not act on
    // it as a treaty.
    if (country >= 0 && country < kNumGreatPowers && gGreatPowers[country])
        gGreatPowers[country]->ReceiveDiplomaticNotice(fID, -offer.fCode);
    // The country that made the offer comes first in these news items, the reverse of most
    // acceptances. A refused request for protection posts nothing.
    switch (offer.fCode) {
    case kActEmpire: PostNews(9, country, fID); break;
    case kActAlliance: PostNews(11, country, fID); break;
    case kActNonAggression: PostNews(13, country, fID); break;
    case kActPeace: PostNews(7, country, fID); break;
    default: break;
    }
}

bool TGreatPower::IsOfferPossible(int code, int country) const
{
    // The present treaty decides what may still be offered: allies can go on to an empire offer
    // but not to a lesser pact, countries at war can offer nothing but peace, and an unknown state
    // allows nothing.
    switch (TreatyState(fID, country)) {
    case kTreatyAlliance: return code != kActAlliance && code != kActNonAggression && code != kActPeace;
    case kTreatyNonAggression: return code != kActNonAggression && code != kActPeace;
    case kTreatyNormal: return code != kActPeace;
    case kTreatyWar: return code == kActPeace;
    default: return false;
    }
}

void TGreatPower::AnswerIncomingOffers()
{
    // Answers may add records (a surrender can queue further offers); the walk covers the list as
    // it stands and re-reads its size at every step.
    for (size_t i = 0; i < fIncomingOffers.size(); ++i) {
        const DiplomaticNoticeRec offer = fIncomingOffers[i];
        const int country = offer.fCountry;
        bool accepted = false;
        // With the person absent each offer is refused without a prompt, as is one from an invalid
        // or empty country slot.
        if (!IsCountryId(country) || !gCountries[country] || PersonAbsent()) {
            // When this power has the same action pending toward the same country, both sides want
            // it and no question is asked. This relies on fDiplomaticAction still holding the
            // turn's choices.
            accepted = false;
        } else if (fDiplomaticAction[size_t(country)] == offer.fCode) {
            accepted = true;
        } else if (offer.fCode == kActAlliance) {
            // The person is asked about an alliance only while the treaty is normal; in any other
            // state the offer is refused unasked.
            accepted = TreatyState(fID, country) == kTreatyNormal &&
                       WorldPromptHooks().ShowDiplomacyFor(fID, country, offer.fCode);
        } else {
            accepted = WorldPromptHooks().ShowDiplomacyFor(fID, country, offer.fCode);
        }
        // DeclareWar with kActProtection also makes the nation surrender to this power, so the
        // first war declared can already bring it in. The later check keeps it from being admitted
        // a second time.
        if (accepted && offer.fCode == kActProtection) {
            for (int n = 0; n < kNumGreatPowers; ++n)
                if (n != fID && ActivePower(n) && AtWar(n, country) && !AtWar(n, fID)) DeclareWar(n, kActProtection, country);
            // Going to war with the nation's enemies brings it into the empire; a nation that no great
            // power is fighting joins all the same, or the accepted request would come to nothing.
            if (!gCountries[country]->IsInEmpireOf(fID)) AcceptIncomingOffer(int(i));
        } else if (accepted) {
            AcceptIncomingOffer(int(i));
        } else {
            RefuseIncomingOffer(int(i));
        }
    }
    // Has to come after the loop, since it clears the pending actions against which the offers
    // were compared.
    EndDiplomacyTurn();
}

void TGreatPower::ShowNewspaperFor()
{
    WorldPromptHooks().ShowNewspaperFor(fID);
}

// --- Actions and grants -------------------------------------------------------------------------

void TGreatPower::EndDiplomacyTurn()
{
    std::string ended;
    for (int c = 0; c < kNumCountries; ++c) {
        // Written directly instead of through SetDiplomaticAction, where -1 would refund a
        // consulate or embassy already bought.
        fDiplomaticAction[size_t(c)] = -1;
        // The old value is kept before the slot is cleared by hand. Clearing through SetGrant
        // would return money that has been spent, and with the slot at -1 a renewal is charged in
        // full as a new grant.
        const int grant = fGrant[size_t(c)];
        // The grant was paid out this turn; a renewed one is set (and paid) again.
        fGrant[size_t(c)] = -1;
        // The tests run from left to right, so SetGrant is tried for renewed grants alone. Only a
        // renewal that it rejects gets past this line.
        if (grant == -1 || !(grant & kGrantRenewed) || SetGrant(c, grant)) continue;
        // The treasury cannot pay it again: the grant ends, and the person who gave it is told, each grant on
        // its line with its amount.
        std::string name, amount;
        if (gSimMgr) gSimMgr->GetCountryName(name, c);
        FormatMoney(GrantAmount(grant), amount);
        ended += "\n   " + name + ": " + amount;
    }
    // Computer powers and powers played on another machine lose their grants without a message
    // here.
    if (!ended.empty() && fHuman && !IsRemote())
        WorldPromptHooks().ShowMessageOfKind(kMessageKindDiplomatic,
                                             ListString(kListAdvisors, kItemGrantsEndedTitle),
                                             ListString(kListAdvisors, kItemGrantsEndedText) + ended);
}

void TGreatPower::NoteDiplomacyPayment(int32_t amount)
{
    // The sum is net for one turn, with refunds coming in as negative amounts. There is no reset
    // at the turn's end: the first payment in a new turn starts again from zero.
    const int turn = gSimMgr ? gSimMgr->GetTurn() : 0;
    if (fDiplomacyPaidTurn != turn) {
        fDiplomacyPaidTurn = turn;
        fDiplomacyPaid = 0;
    }
    fDiplomacyPaid += amount;
}

int32_t TGreatPower::GetDiplomacyPaid() const
{
    const int turn = gSimMgr ? gSimMgr->GetTurn() : 0;
    // A sum from an earlier turn counts as 0. If the last payment was in turn 5 and nothing has
    // been paid in turn 6, the stored figure is still turn 5's and must not be shown.
    return fDiplomacyPaidTurn == turn ? fDiplomacyPaid : 0;
}

bool TGreatPower::SetDiplomaticAction(int country, int code)
{
    if (!IsCountryId(country)) return false;
    bool accepted = true;
    switch (code) {
    case kActEmpire:
    case kActAlliance:
    case kActNonAggression:
        // These three proposals need an embassy level of exactly 2 with the country; without a
        // manager they are refused.
        accepted = gDiplomacyMgr && gDiplomacyMgr->GetEmbassyLevel(fID, country) == 2;
        break;
    case kActWar: {
        // War breaks out at once only during this phase. At other times the code is just stored as
        // the pending action further down.
        if (gSimMgr && gSimMgr->fRunningPhase == kPhEverybodyDoDiplomacy) DeclareWar(country, 4, -1);
        if (gDiplomacyMgr && TreatyState(country, fID) == kTreatyAlliance) gDiplomacyMgr->MakePeace(fID, country, 1);
        const int overlord = OverlordOf(country);
        // Attacking a member of another empire means attacking its overlord too. The call goes
        // through this same method so that the overlord gets its own pending action, alliance
        // handling and grant cancellation.
        if (overlord >= 0 && overlord != fID && !AtWar(overlord, fID)) SetDiplomaticAction(overlord, kActWar);
        if (fHuman) SetGrant(country, -1);
        break;
    }
    case kActConsulate:
    case kActEmbassy: {
        const int32_t cost = code == kActConsulate ? kConsulateCost : kEmbassyCost;
        // The price is taken when the order is given, not when it is carried out, which is why
        // cancelling has to refund it.
        accepted = CanAfford(cost);
        if (accepted) {
            AdjustTreasury(-cost);
            NoteDiplomacyPayment(cost);
        }
        break;
    }
    case -1: {
        // Cancelling reads the old action before the assignment below overwrites it. A pending
        // embassy returns kEmbassyCost, a consulate kConsulateCost, and other actions cost nothing
        // to withdraw.
        const int16_t pending = fDiplomaticAction[size_t(country)];
        const int32_t refund = pending == kActConsulate ? kConsulateCost
                               : pending == kActEmbassy ? kEmbassyCost
                                                        : 0;
        if (refund != 0) {
            AdjustTreasury(refund);
            NoteDiplomacyPayment(-refund);
        }
        break;
    }
    default: break;
    }
    // A rejected request leaves the earlier pending action as it was.
    if (accepted) fDiplomaticAction[size_t(country)] = int16_t(code);
    if (fHuman) WorldPromptHooks().NoteCountryAction(code, country, accepted);
    return accepted;
}

bool TGreatPower::CanAffordGrant(int country, int grant) const
{
    if (!IsCountryId(country)) return false;
    const int64_t available = std::max<int64_t>(0, int64_t(fTreasury) + fCreditLimit / 100);
    // The country's present grant counts as available, because SetGrant returns it before charging
    // the new one. With 2000 in the treasury, no credit and a grant of 3000, a change to 5000 just
    // fits: 2000 + 3000 - 5000 = 0.
    const int current = fGrant[size_t(country)];
    const int64_t returned = current > 0 ? GrantAmount(current) : 0;
    return available + returned - GrantAmount(grant) >= 0;
}

bool TGreatPower::SetGrant(int country, int grant)
{
    if (!IsCountryId(country)) return false;
    // Valid values are -1 for none, or an amount within the mask with or without the renewal flag.
    if (grant < -1 || grant > kGrantAmountMask + kGrantRenewed) return false;
    const int current = fGrant[size_t(country)];
    // An unchanged value succeeds without moving money. A changed flag alone does go through: 3000
    // is refunded and 3000 charged, for a net cost of nothing.
    if (grant == current) return true;
    bool accepted = true;
    if (grant != -1 && !CanAffordGrant(country, grant)) accepted = false;
    if (accepted) {
        // fCommittedGrants, the treasury and the turn's payments move together here, first undoing
        // the old grant and then charging the new one. Changing one of the three alone would put
        // them out of step.
        if (current != -1) {
            fCommittedGrants -= GrantAmount(current);
            AdjustTreasury(GrantAmount(current));
            NoteDiplomacyPayment(-GrantAmount(current));
        }
        if (grant != -1) {
            fCommittedGrants += GrantAmount(grant);
            AdjustTreasury(-GrantAmount(grant));
            NoteDiplomacyPayment(GrantAmount(grant));
        }
        fGrant[size_t(country)] = int16_t(grant);
    }
    if (fHuman) WorldPromptHooks().NoteCountryAction(grant, country, accepted);
    // The rival's jealousy is the foreign minister's advice to the person who gave the grant, on that
    // person's own machine: a computer power's grants, and those of a power played elsewhere, warn nobody.
    const bool playedHere = fHuman && !IsRemote();
    if (playedHere && accepted && grant != -1 && country >= kFirstMinor && gDiplomacyMgr) {
        // One rival with a relation of 250 or more is enough, and the loop stops there so that the
        // advice appears once.
        for (int p = 0; p < kNumGreatPowers; ++p)
            if (p != fID && gGreatPowers[p] && gDiplomacyMgr->GetRelation(p, country) >= kRelationOfFavour) {
                WorldPromptHooks().ShowMessageOfKind(kMessageKindDiplomatic,
                                                     ListString(kListAdvisors, kItemGrantWarningTitle),
                                                     ListString(kListAdvisors, kItemGrantWarningText));
                break;
            }
    }
    return accepted;
}

void TGreatPower::PayGrant(int country)
{
    if (!IsCountryId(country) || !gCountries[country]) return;
    const int grant = fGrant[size_t(country)];
    const int amount = GrantAmount(grant);
    if (grant == -1 || amount == 0) return;
    // The giver's treasury was charged in SetGrant, so only the receiver's changes here. The slot
    // keeps its value until EndDiplomacyTurn, which needs it to decide on renewal.
    gCountries[country]->AdjustTreasury(amount);
    fCommittedGrants -= amount;
    if (gDiplomacyMgr && gDiplomacyMgr->GetEmbassyLevel(country, fID) == 2) {
        int rise = 0;
        // Only these exact amounts improve relations; a grant of 5000 lifts 100 to 106, while one
        // of 2000 still pays out but changes nothing.
        switch (amount) {
        case 1000: rise = 2; break;
        case 3000: rise = 4; break;
        case 5000: rise = 6; break;
        case 10000: rise = 10; break;
        default: break;
        }
        if (rise) gDiplomacyMgr->SetRelation(fID, country, gDiplomacyMgr->GetRelation(fID, country) + rise);
    }
}

int TGreatPower::GetTotalGrants() const
{
    int total = 0;
    for (int16_t grant : fGrant)
        if (grant != -1) total += GrantAmount(grant);
    return total;
}

bool TGreatPower::CanAfford(int32_t amount) const
{
    return CanAffordBeforeGrants(int64_t(amount) + fCommittedGrants);
}

bool TGreatPower::CanAffordBeforeGrants(int64_t amount) const
{
    // The credit limit counts for one hundredth of its stored value: a treasury of 500 and a limit
    // of 100000 give 1500. Debt beyond the credit counts as 0, so an amount of 0 can still be
    // afforded. The 64-bit sum cannot overflow.
    const int64_t available = std::max<int64_t>(0, int64_t(fTreasury) + fCreditLimit / 100);
    return available - amount >= 0;
}

void TGreatPower::NotifyForeignMinister()
{
    if (fCity && fForeignMinister) fForeignMinister->TurnHook();
}

void TGreatPower::RaiseSubsidy(int country)
{
    if (!IsCountryId(country)) return;
    // The reference changes the policy in place, so SetTradePolicy and its side effects are not
    // involved. Each call moves one step along 100, 95, 90, 75, 50, and a value off that ladder
    // stays as it is.
    int16_t& policy = fTradePolicy[size_t(country)];
    switch (policy) {
    case 100: policy = 95; break;
    case 95: policy = 90; break;
    case 90: policy = 75; break;
    case 75:
        if (fTreasury > kRichEnoughForDeepSubsidy) policy = 50;
        break;
    default: break;
    }
}

void TGreatPower::SetEmbargo(int country, bool flag)
{
    if (!IsCountryId(country)) return;
    // The flag is also read by BringEmpireToPeace, which leaves trade policies alone while an
    // embargo is on.
    fEmbargo[size_t(country)] = flag ? 1 : 0;
    for (int m = kFirstMinor; m < kNumCountries; ++m)
        if (gCountries[m] && gCountries[m]->IsInEmpireOf(fID))
            gCountries[m]->SetTradePolicy(country, flag ? kTradePolicyEmbargo : kTradePolicyNormal);
}

// --- War and peace ------------------------------------------------------------------------------

bool TGreatPower::ConsiderPeaceWith(int power)
{
    const TGreatPower* other = power >= 0 && power < kNumGreatPowers ? gGreatPowers[power] : nullptr;
    if (!other) return false;
    const bool threatened = other->CheckThreat(0) || other->CheckThreat(1);
    // Peace is refused if either threat check on the other power is true, and also when the
    // leaning merely equals the threat ratio, as it must be strictly lower.
    if (threatened || !(GetLeaning5() < GetThreatRatio(power))) return false;
    if (gDiplomacyMgr)
        for (int p = 0; p < kNumGreatPowers; ++p)
            if (p != fID && ActivePower(p) && TreatyState(fID, p) == kTreatyAlliance && AtWar(p, power))
                gDiplomacyMgr->MakePeace(fID, p, 1);
    // Agreement is reported by the news item and the return value; the treaty with this power is
    // not set here.
    PostNews(28, power, fID);
    return true;
}

uint8_t TGreatPower::AskPlayerOnNationAttacked(int nation, int attacker)
{
    if (!IsCountryId(nation) || !gCountries[nation]) return 0;
    if (!AtWar(fID, attacker)) {
        const uint8_t answer =
            WorldPromptHooks().ShowDiplomacyOffer(fID, kOfferNationAttacked, nation, attacker);
        // Reason 1 makes DeclareWar take the attacked nation into this power's empire as well.
        if (answer == 1) DeclareWar(attacker, 1, nation);
        return answer;
    }
    const uint8_t answer =
        WorldPromptHooks().ShowDiplomacyOffer(fID, kOfferNationAttackedAtWar, nation, attacker);
    // The war with the attacker is already on, so no declaration is needed and the nation
    // surrenders directly.
    if (answer == 1 && !gCountries[nation]->IsInEmpireOf(fID)) gCountries[nation]->Surrender(fID, 1);
    return answer;
}

uint8_t TGreatPower::AskPlayerToJoinWar(int a, int b, int side)
{
    const uint8_t answer = WorldPromptHooks().ShowDiplomacyOffer(fID, kOfferJoinWar + side, a, b);
    if (answer == 1) {
        // With side 0 the person is asked to help a against b, otherwise b against a.
        if (side == 0) DeclareWar(b, 2, a);
        else DeclareWar(a, 2, b);
    } else if (answer == 0 && gDiplomacyMgr) {
        // Saying no has a price toward the country that asked for help. An answer other than 0 or
        // 1 changes nothing.
        if (side == 0) gDiplomacyMgr->MakePeace(fID, a, 1);
        else gDiplomacyMgr->MakePeace(fID, b, 0);
    }
    return answer;
}

void TGreatPower::DeclareWar(int enemy, int reason, int nation)
{
    if (!IsCountryId(enemy) || enemy == fID) return;
    if (gDiplomacyMgr) gDiplomacyMgr->DeclareWar(fID, enemy);
    // Callers may declare several wars for the same nation, one for each of its enemies; the
    // empire test lets it surrender only if it has not joined yet.
    if ((reason == 1 || reason == kActProtection) && IsCountryId(nation) && gCountries[nation] &&
        !gCountries[nation]->IsInEmpireOf(fID))
        gCountries[nation]->Surrender(fID, 1);
}

// --- Civilians, provinces and the empire ---------------------------------------------------------

void TGreatPower::ReleaseProvince(int province)
{
    // Both loops run from the end, so a unit that leaves the list when freed does not shift the
    // ones still to be visited.
    for (size_t i = fCivilians.size(); i-- > 0;) {
        TCivUnit* unit = fCivilians[i];
        const TileRec* tile = gMapMgr ? gMapMgr->GetTile(unit->fLocation) : nullptr;
        if (tile && tile->fProvince == province) {
            unit->Detach();
            unit->Free();
        }
    }
    for (size_t i = fUnits.size(); i-- > 0;) {
        TMilitaryUnit* unit = fUnits[i];
        // These military units are picked by having no location, whichever province is being
        // released.
        if (unit->fLocation == -1) unit->Free();
    }
}

void TGreatPower::AdmitToEmpire(int nation)
{
    SetTradePolicy(nation, kTradePolicyNormal);
    SetGrant(nation, -1);
    for (int c = 0; c < kNumCountries; ++c)
        if (c != fID && gCountries[c] && AtWar(c, fID)) BringEmpireIntoWar(c);
}

void TGreatPower::BringEmpireIntoWar(int enemy)
{
    if (!IsCountryId(enemy)) return;
    for (int m = kFirstMinor; m < kNumCountries; ++m) {
        TCountry* nation = gCountries[m];
        if (!nation || m == enemy || !nation->IsInEmpireOf(fID) || AtWar(m, enemy)) continue;
        if (gDiplomacyMgr) gDiplomacyMgr->SetTreatyState(m, enemy, kTreatyWar, 0);
        TGreatPower* enemyPower = ActivePower(enemy);
        // The treaty is already set to war when a computer-played enemy gets the notice. Enemies
        // played by a person are not sent one.
        if (enemyPower && !enemyPower->PlayedByPerson()) enemyPower->ReceiveDiplomaticNotice(m, kActWar);
        if (gMinorWarSetup) gMinorWarSetup(*nation, enemy);
    }
}

void TGreatPower::BringEmpireToPeace(int country)
{
    if (!IsCountryId(country)) return;
    for (int m = kFirstMinor; m < kNumCountries; ++m) {
        TCountry* nation = gCountries[m];
        if (!nation || m == country || !nation->IsInEmpireOf(fID)) continue;
        if (gDiplomacyMgr) gDiplomacyMgr->SetTreatyState(m, country, kTreatyNormal, 0);
        // Peace reopens the nation's trade with the country unless this power has its own embargo
        // on it.
        if (!fEmbargo[size_t(country)]) nation->SetTradePolicy(country, kTradePolicyNormal);
    }
}

void TGreatPower::SetEmpireTreatyState(int country, int state)
{
    // Any state but war counts as peace for the minor nations, so an alliance of this power gives
    // them a normal treaty, not an alliance.
    if (state == kTreatyWar) BringEmpireIntoWar(country);
    else BringEmpireToPeace(country);
}

// --- Conquest -----------------------------------------------------------------------------------

void TGreatPower::BeConquered(int conqueror)
{
    PostNewsEvent(29, fID, 7);
    // The empire is released before the base class handles the conquest, and the loop over minor
    // nations further down depends on it when it looks up each overlord.
    if (gDiplomacyMgr) gDiplomacyMgr->FreeEmpireOf(fID);
    TCountry::BeConquered(conqueror);

    fTreasury = 0;
    TObject::Free(fForeignMinister);
    // The pointers are cleared because other methods, such as NotifyForeignMinister, test them
    // before use.
    fForeignMinister = nullptr;
    TObject::Free(fInteriorMinister);
    fInteriorMinister = nullptr;
    TObject::Free(fDefenceMinister);
    fDefenceMinister = nullptr;
    fFreeMerchantCapacity = fMerchantCapacity = fTransportCapacity = fTransportUsed = 0;
    fCommittedGrants = 0;
    fBuyBidCount = 0;
    fDiplomaticAction.fill(-1);
    // Emptied in bulk together with fCommittedGrants, so the later SetGrant calls with -1 find
    // nothing to change and put no money back into the emptied treasury.
    fGrant.fill(-1);
    fAIFlags.fill(0);
    fTradePolicy.fill(kTradePolicyNormal);
    for (CommodityBank* bank : {&fSupply, &fTransport, &fReserved, &fTraded, &fTradeBid, &fDelivery, &fStandingBid})
        bank->fill(0);
    for (auto& row : fMinorTrade) row.fill(0);
    fSalesTotal = fPurchasesTotal = 0;
    fIncomingOffers.clear();
    fNotices.clear();
    ClearCommodityOffers();
    if (fCity) {
        TObject::Free(fCity);
        fCity = nullptr;
    }
    FreeCivilians();

    TDiplomacyMgr* dip = gDiplomacyMgr;
    for (int j = 0; j < kNumGreatPowers; ++j) {
        TGreatPower* other = ActivePower(j);
        if (!other || j == fID) continue;
        if (dip) {
            // The beaten power is left at war with each other active great power, whatever treaty
            // they had before.
            dip->SetTreatyState(fID, j, kTreatyWar, 0);
            dip->SetRelation(fID, j, kRelationAfterConquest);
        }
        if (!other->PlayedByPerson()) other->ReceiveDiplomaticNotice(fID, kActWar);
        SetTradePolicy(j, kTradePolicyNormal);
        SetGrant(j, -1);
    }
    for (int k = kFirstMinor; k < kNumCountries; ++k) {
        const int overlord = OverlordOf(k);
        if (dip) {
            // A nation in another power's empire follows its overlord into war with this one. A
            // nation without an overlord starts afresh with a normal treaty and the better
            // relation of 110 instead of 49.
            if (overlord >= 0 && overlord != fID) {
                dip->SetTreatyState(fID, k, kTreatyWar, 0);
                dip->SetRelation(fID, k, kRelationAfterConquest);
            } else {
                dip->SetRelation(fID, k, kRelationFreedNation);
                dip->SetTreatyStateFully(fID, k, kTreatyNormal);
            }
        }
        SetTradePolicy(k, kTradePolicyNormal);
        SetGrant(k, -1);
        // The policy is reset from both sides, so no old subsidy or embargo toward this power
        // remains with the nation.
        if (gCountries[k]) gCountries[k]->SetTradePolicy(fID, kTradePolicyNormal);
    }
    if (gMapMgr) gMapMgr->ReleaseBoughtLand(fID);
    if (gRemoveNavyOf) gRemoveNavyOf(fID);
    if (gForgetCountry) gForgetCountry(fID);
    // The host renames the slot on every machine; a client runs the same conquest from the host's word and
    // sends nothing (the host refuses this word from a client, and the other clients too).
    if (gSimMgr && gSimMgr->fNetworkRole == 1 && gSendGameControl) gSendGameControl(kControlName, fID, kEveryMachineAndThis);
}
