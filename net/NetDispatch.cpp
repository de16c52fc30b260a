// The dispatcher: applies one received message to the local game, behind the gate. Each message is the
// result of something decided on another machine and is applied through the same game operation, told
// that it comes from the network so that it sends nothing again.
#include <algorithm>
#include <cstring>

#include "net/NetBuilders.h"
#include "net/NetDelta.h"
#include "net/NetGate.h"
#include "net/NetPowerState.h"
#include "net/NetStreams.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/NetworkHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/managers/TNewsMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/text/NameCheck.h"
#include "framework/ScreenNumbers.h"
#include "world/turn/TSimMgr.h"

namespace {

using os::MakeFourCC;

constexpr uint32_t kLastScenarioNumber = 63;

TGreatPower* PowerAt(int p) { return p >= 0 && p < kNumGreatPowers ? gGreatPowers[p] : nullptr; }
TCountry* CountryAt(int c) { return c >= 0 && c < kNumCountries ? gCountries[c] : nullptr; }

void ShowText(const std::string& text)
{
    if (NetHooks().fShowMessage) NetHooks().fShowMessage(text);
}

} // namespace

bool TMultiplayerMgr::DispatchMessage(const NetMessage& m)
{
    const uint32_t type = m.Type();
    if (!FindNetMsgLayout(type)) {
        ++fRefusedMessages;
        return false;
    }
    // The last of a turn from a machine whose power was just lost: dropped, not counted against it.
    if (IsLateResultOfLostPower(m)) return true;
    const uint32_t own = GetOwnPlayerId();
    // Another machine's word, passed on by the session before this machine knows who holds which seat: it is
    // taken once the host's records have come.
    if (!fSeatsKnown && Role() == kRoleClient && m.From() != own && m.From() != gDirectPlay.fHostPlayerId &&
        (type == kMsgSlotStatus || type == kMsgText) && fKeptUntilSeatsKnown.size() < kMaxHeldMessages) {
        fKeptUntilSeatsKnown.push_back(m);
        return true;
    }
    const NetSenderView sender = ViewOfSender(m);
    if (CheckIncomingMessage(m, sender) != NetGateVerdict::kAccept || !AdmitFromPeer(m, sender)) {
        ++fRefusedMessages;
        return false;
    }
    // Heard from: a sign of life, but for an answer that says its machine waits at a meeting. The host asks only
    // a machine it still waits on, so that machine's part of the meeting never came (or the host's word never
    // reached it): the two would wait on each other for good, and the hung-peer watch hands its power on.
    const bool waitsOnUs = type == kMsgKeepAlive && m.Get(netf::kKeepAliveMeeting) != 0;
    if (sender.senderSlot >= 0 && sender.senderSlot < kNumSlots && !waitsOnUs)
        fLastHeard[size_t(sender.senderSlot)] = NetNowSeconds();
    const bool host = sender.role == kRoleHost;
    const int localPower = gSimMgr ? gSimMgr->GetCurrentPower() : -1;

    switch (type) {
    case kMsgPlayerMask: fPlayerMask = uint32_t(m.Get(netf::kPlayerMask)); break;
    case kMsgDiplomacyDelta:
        if (gDiplomacyMgr) gDiplomacyMgr->ApplySyncMessage(m.Bytes());
        break;
    case kMsgProceed: HandleProceed(); break;
    case kMsgClaimSlot: {
        const int s = m.Get(netf::kClaimSlot);
        const uint32_t id = m.From();
        const std::string typed = m.GetText(netf::kClaimTypedName);
        const std::string confirmed = m.GetText(netf::kClaimConfirmedName);
        // The host's word to the claimant alone.
        const auto tell = [id](const std::string& text) {
            NetMessage refusal = MakeNetMessage(kMsgText);
            refusal.SetText(netf::kTextText, text);
            refusal.Set(netf::kTextRecipients, 0xFF);
            refusal.Set(netf::kTextSenderSlot, -1);
            refusal.SetTo(id);
            if (gNetMgr) gNetMgr->NetSend(refusal, false);
        };
        // A name every machine would show as it came (empty, with line breaks, tabs, escapes or bytes the code
        // page gives no character) takes no seat: its player is told why.
        if (NameFault fault = CheckStoredName(typed); fault != NameFault::kUsable ||
                                                       (fault = CheckStoredName(confirmed)) != NameFault::kUsable) {
            if (id != own) tell(SessionNotice(NameFaultEntry(fault)));
            ++fRefusedMessages;
            return false;
        }
        if (s != -1 && fPlayerIds[size_t(s)] != 0) {
            if (fPlayerIds[size_t(s)] == id)
                SendSlotRecord(s, id, typed, confirmed, kDestAllAndLocal);
            else
                tell(SessionNotice(2));
            break;
        }
        for (int held = 0; held < kNumSlots; ++held)
            if (fPlayerIds[size_t(held)] == id) {
                SetSlot(held, 0, "", "");
                fSeatSecrets[size_t(held)] = 0;
                SendSlotRecord(held, 0, "", "", kDestAllAndLocal);
            }
        if (s != -1) {
            // A new player in the seat: a new secret, drawn when the seat's record comes back here.
            fSeatSecrets[size_t(s)] = 0;
            SendSlotRecord(s, id, typed, confirmed, kDestAllAndLocal);
        }
        break;
    }
    case kMsgSlotRecord: {
        const int s = m.Get(netf::kSlotRecordSlot);
        if (s == -13) {
            if (host) SendSlotRecord(LocalSlot(), own, fPlayerName, fConfirmedPlayerName, kDestAllAndLocal);
            break;
        }
        const uint32_t id = uint32_t(m.Get(netf::kSlotRecordPlayer));
        const std::string shown = m.GetText(netf::kSlotRecordShownName);
        // A joining machine shows a seat's player by the names the host sends, which the host took only as
        // names every machine can show: a record with another changes nothing here.
        if (!host && id != 0 && (CheckStoredName(shown) != NameFault::kUsable ||
                                 CheckStoredName(m.GetText(netf::kSlotRecordName)) != NameFault::kUsable)) {
            ++fRefusedMessages;
            return false;
        }
        // A restored game's seat given back to this machine, which may wait at the first meeting already.
        const bool seatBack = !host && id != 0 && id == own && fSeatAwaited;
        const uint32_t told = s >= 0 && s < kNumSlots ? fSlotStatus[size_t(s)] : 0;
        SetSlot(s, id, id == 0 ? SessionNotice(1) : shown, id == 0 ? SessionNotice(1) : shown);
        if (id != 0 && id == own) fOwnSlot = int8_t(s);
        // The host: the seat's player alone hears the seat's secret; an empty seat has none.
        if (host && s >= 0 && s < kNumSlots) {
            if (id == 0)
                fSeatSecrets[size_t(s)] = 0;
            else
                SendSeatSecret(s, id);
        }
        if (id != 0)
            fSlotStatus[size_t(s)] = fSessionState == kSessionGoing && localPower >= 0 ? kSlotBusy : kSlotReady;
        if (seatBack) {
            // What this machine did of the game meanwhile goes to the host now, its status word among it.
            if (told == kSlotReady) fSlotStatus[size_t(s)] = kSlotReady;
            SendKeptUntilSeated();
        }
        // The host's answer to this machine's ask ends with the last seat's record: the others' words that came
        // meanwhile are taken now, against the seats as the host gave them.
        if (!host && s == kNumSlots - 1 && !fSeatsKnown) {
            fSeatsKnown = true;
            std::deque<NetMessage> kept;
            kept.swap(fKeptUntilSeatsKnown);
            for (const NetMessage& word : kept)
                if (!DispatchMessage(word) && gNetMgr) gNetMgr->NetMessageRejected(word);
        }
        break;
    }
    case kMsgCapitalSite: {
        const int slot = m.Get(netf::kCapitalSlot);
        // Only the report the opening phase waits on: a stale or repeated one changes nothing.
        if (!PhaseReportOpen(slot, m.PhaseCode(), gSimMgr ? gSimMgr->fTurn : 0, true)) {
            RefuseReport(slot);
            return false;
        }
        TGreatPower* power = PowerAt(slot);
        if (power && gSimMgr && gSimMgr->fStartBlock.fScenario == 0 && gMapMgr && gMapMgr->IsAllocated()) {
            const std::string name = m.GetText(netf::kCapitalProvinceName);
            const int tile = m.Get(netf::kCapitalTile);
            // Only on the power's own land: the capital site the client chose there.
            const TileRec* t = gMapMgr->GetTile(tile);
            if (t && t->fOwner == slot) {
                gMapMgr->PlaceCapitalCity(tile, slot);
                // The name is the capital province's; the capital town keeps the name every machine gives it.
                if (!name.empty()) gMapMgr->SetProvinceName(t->fProvince, name);
                power->FoundCapital(tile, nullptr);
            }
        }
        ClearPlayerBit(slot);
        break;
    }
    case kMsgText: {
        const int mine = LocalSlot();
        const uint8_t recipients = uint8_t(m.Get(netf::kTextRecipients));
        if (mine >= 0 && !(recipients & (1u << mine))) break;
        // (Shown in a modal box: the pump waits until it has closed.)
        if (fShowNote)
            fShowNote(m.GetText(netf::kTextText), m.Get(netf::kTextSenderSlot));
        else
            ShowText(m.GetText(netf::kTextText));
        break;
    }
    case kMsgAskGameInfo:
        if (host) SendGameInfo(m.From());
        break;
    case kMsgGameInfo: {
        if (host) break;
        // A machine already playing the restored game keeps it; a second announcement changes nothing.
        const bool restored = IsNetworkGameRunning() && fGameKind == MakeFourCC("load");
        if (restored) break;
        // The game's name is shown here as the host sends it: one this machine could not show is refused, with
        // why, and the machine goes back to the set-up.
        if (const NameFault fault = CheckTypedName(m.GetText(netf::kInfoGameName)); fault != NameFault::kUsable) {
            ++fRefusedMessages;
            TellPlayer(SessionNotice(NameFaultEntry(fault)));
            LeaveToSetup();
            return false;
        }
        if (gSimMgr) {
            // The level as the host's set-up sets it, with what comes with it (the advisers' briefings at the
            // introductory level).
            gSimMgr->SetDifficulty(m.Get(netf::kInfoDifficulty));
            gSimMgr->fHistoricalNames = uint8_t(m.Get(netf::kInfoSetting));
        }
        fGameName = m.GetText(netf::kInfoGameName);
        fGameKind = uint32_t(m.Get(netf::kInfoKind));
        SetGameIdentifier(uint32_t(m.Get(netf::kInfoGameId)));
        fSessionState = kSessionInit;
        MakeWorldOfKind(m);
        break;
    }
    case kMsgCountryTable:
        if (gMapMgr && gMapMgr->IsAllocated() && gSimMgr) {
            for (int c = 0; c < kNumCountries; ++c) {
                TCountry* country = CountryAt(c);
                if (!country) continue;
                // The host names every country, this machine's own too, so that a country has one name
                // on every machine.
                const std::string name = m.GetText(netf::TableName(netf::kTableCountryNames, size_t(c)));
                if (!name.empty()) {
                    country->SetName(name);
                    country->fOriginalName = name;
                }
                const int tile = m.Get(netf::kTableCapitals, size_t(c));
                if (c == localPower || !country->IsRemote() || !gMapMgr->GetTile(tile)) continue;
                // A scenario's capitals were placed on every machine alike as its world was made; only a
                // nation left without one here takes the host's.
                const bool placed = IsValidTile(country->fCapitalTile);
                country->SetCapitalSite(tile, m.GetText(netf::TableName(netf::kTableProvinceNames, size_t(c))));
                if (gSimMgr->fStartBlock.fScenario != 0 && (c < kFirstMinor || placed)) continue;
                // A minor nation's capital is a national capital on cleared land; a great power's a city.
                if (c >= kFirstMinor) {
                    if (auto* minor = dynamic_cast<TMinor*>(country)) minor->PlaceCapital(tile);
                } else {
                    gMapMgr->PlaceCapitalCity(tile, c);
                    if (TGreatPower* power = PowerAt(c)) power->TakeCapitalTownAt(tile);
                }
            }
            for (int c = 0; c < kNumCountries; ++c)
                if (TPortZone* port = FindPortZoneByOwnerTile(c)) {
                    const int number = m.Get(netf::kTablePortZones, size_t(c));
                    if (number >= 0) port->fNumber = int16_t(number);
                }
            // This machine founded the capitals in another order than the host: with the host's numbers, its
            // zones take the host's order too (the list, each sea's ports among its neighbours).
            OrderZonesByNumber();
            UpdateSlotNames(-1);
        }
        break;
    case kMsgPhaseDone:
        // A report counts only for the wait of the phase it names, once: one sent again and again would
        // otherwise end waits it does not belong to.
        if (!PhaseReportOpen(m.Get(netf::kDoneSlot), m.PhaseCode(), m.Get(netf::kDoneTurn), false)) {
            RefuseReport(m.Get(netf::kDoneSlot));
            return false;
        }
        ClearPlayerBit(m.Get(netf::kDoneSlot));
        break;
    case kMsgProvinceOwner:
        if (gMapMgr && gMapMgr->IsAllocated())
            gMapMgr->SetProvinceOwner(m.Get(netf::kOwnerProvince), m.Get(netf::kOwnerCountry));
        break;
    case kMsgNewsItem:
        if (gNewsMgr) {
            uint8_t record[kNoticeRecSize];
            std::memcpy(record, m.Bytes().data() + netf::kNewsItemRecord.offset, kNoticeRecSize);
            gNewsMgr->PostNotice(m.Get(netf::kNewsItemPower), record, true);
        }
        break;
    case kMsgAddCash:
        if (TCountry* c = CountryAt(m.Get(netf::kCashCountry))) c->AdjustTreasury(m.Get(netf::kCashAmount));
        break;
    case kMsgGreatPowerRecord: ApplyGreatPowerRecord(m, localPower); break;
    case kMsgPowerListAdd:
        if (TGreatPower* p = PowerAt(m.Get(netf::kListAddPower)))
            p->AddIncomingOffer(m.Get(netf::kListAddCountry), m.Get(netf::kListAddCode));
        break;
    case kMsgPowerListApply:
        if (TGreatPower* p = PowerAt(m.Get(netf::kListApplyPower))) {
            const int index = m.Get(netf::kListApplyIndex);
            if (index >= int(p->fIncomingOffers.size())) break;
            if (m.Get(netf::kListApplyAccept))
                p->AcceptIncomingOffer(index);
            else
                p->RefuseIncomingOffer(index);
        }
        break;
    case kMsgPolicyTables:
        for (int p = 0; p < kNumGreatPowers; ++p) {
            TGreatPower* power = PowerAt(p);
            if (!power) continue;
            for (size_t c = 0; c < kNumCountries; ++c) {
                const size_t i = size_t(p) * kNumCountries + c;
                // This machine's own power keeps the missions and grants its person set and paid for (its
                // city state told the host); taking the host's back gave it a grant it had dropped, unpaid.
                if (p != localPower) {
                    power->fDiplomaticAction[c] = int16_t(m.Get(netf::kPolicyBank0, i));
                    power->fGrant[c] = int16_t(m.Get(netf::kPolicyBank1, i));
                }
                power->SetTradePolicy(int(c), m.Get(netf::kPolicyWar, i));
            }
        }
        break;
    case kMsgCityState: ApplyCityState(m, localPower); break;
    case kMsgCountryState: ApplyCountryState(m, localPower); break;
    case kMsgPowerNotice: {
        const int buyer = m.Get(netf::kNoticeBuyer);
        const int seller = m.Get(netf::kNoticeSeller);
        const int commodity = m.Get(netf::kNoticeCommodity);
        if (!host)
            for (int p = 0; p < kNumGreatPowers; ++p)
                if (TGreatPower* power = PowerAt(p))
                    power->fFreeMerchantCapacity = int16_t(m.Get(netf::kNoticeCapacity, size_t(p)));
        if (!gTurnEngineHooks.fForwardToMainView) break;
        if (buyer != localPower)
            gTurnEngineHooks.fForwardToMainView(buyer, seller, 0, 0, commodity);
        else if (!host)
            gTurnEngineHooks.fForwardToMainView(buyer, seller, m.Get(netf::kNoticeQuantity), m.Get(netf::kNoticePrice),
                                                commodity);
        break;
    }
    case kMsgTradeDeal:
        if (gTradeMgr) {
            gTradeMgr->ExecuteDeal(m.Get(netf::kDealFirst), m.Get(netf::kDealSecond), m.Get(netf::kDealThird),
                                   m.Get(netf::kDealFourth), m.Get(netf::kDealFifth), m.Get(netf::kDealSixth) != 0,
                                   true);
            if (host) TNextTradeCommand::InitAndPost();
        }
        break;
    case kMsgProposal: {
        TGreatPower* power = PowerAt(localPower);
        if (!power) break;
        if (m.Get(netf::kProposalKind) == 'i')
            power->AskPlayerOnNationAttacked(m.Get(netf::kProposalA), m.Get(netf::kProposalB));
        else
            power->AskPlayerToJoinWar(m.Get(netf::kProposalA), m.Get(netf::kProposalB), m.Get(netf::kProposalC));
        break;
    }
    case kMsgProposalAnswer: {
        const int p = m.Get(netf::kAnswerPower);
        TGreatPower* power = PowerAt(p);
        const int a = m.Get(netf::kAnswerA);
        const int b = m.Get(netf::kAnswerB);
        const int side = m.Get(netf::kAnswerSide);
        const bool yes = m.Get(netf::kAnswerYes) == 1;
        if (power && gDiplomacyMgr) {
            if (m.Get(netf::kAnswerKind) == 'a') {
                if (yes)
                    power->DeclareWar(side ? a : b, 2, side ? b : a);
                else
                    gDiplomacyMgr->MakePeace(p, side ? b : a, side == 0);
            } else if (yes && CountryAt(a) && CountryAt(b)) {
                if (!gDiplomacyMgr->AreAtWar(p, b))
                    power->DeclareWar(b, 1, a);
                else if (TCountry* nation = CountryAt(a)) {
                    const int kind = nation->fStatus;
                    const int master = kind < 100 ? a : kind < 200 ? kind - 100 : kind - 200;
                    if (master != p) nation->Surrender(p, 1);
                }
            }
        }
        if (gDiplomacyMgr) gDiplomacyMgr->TakeLateAnswer();
        break;
    }
    case kMsgGameControl: HandleGameControl(m, sender.senderSlot); break;
    case kMsgNewsEvent:
        if (gNewsMgr) gNewsMgr->PostEvent(m.Get(netf::kNewsEventKind), m.Get(netf::kNewsEventA), m.Get(netf::kNewsEventB), true);
        break;
    case kMsgNewsEvent15:
        if (gNewsMgr) gNewsMgr->PostCountEvent(m.Get(netf::kNews15A), m.Get(netf::kNews15B), m.Get(netf::kNews15C), true);
        break;
    case kMsgNewsEvent17:
        if (gNewsMgr) gNewsMgr->PostStory(m.Get(netf::kNews17A), m.Get(netf::kNews17B), true);
        break;
    case kMsgSlotStatus:
        for (int s = 0; s < kNumSlots; ++s) {
            const uint32_t word = uint32_t(m.Get(netf::kSlotStatus, size_t(s)));
            if (word != kSlotUnchanged) fSlotStatus[size_t(s)] = word;
        }
        break;
    case kMsgCountryEvent:
        if (TCountry* c = CountryAt(m.Get(netf::kEventCountry))) {
            if (m.Get(netf::kEventB) == kCountryEventConquered)
                c->BeConquered(m.Get(netf::kEventA));
            else
                c->Surrender(m.Get(netf::kEventA), m.Get(netf::kEventB));
        }
        break;
    case kMsgKeepAlive:
        // The host asks for a sign of life while it waits for this machine; the answer is the proof.
        if (!host && m.Get(netf::kKeepAliveRequest) == 1) {
            NetMessage answer = MakeNetMessage(kMsgKeepAlive);
            answer.Set(netf::kKeepAliveRequest, 0);
            answer.Set(netf::kKeepAliveSlot, LocalSlot());
            answer.Set(netf::kKeepAliveMeeting, fPartSentOfMeeting);
            SendNetMessage(answer, kDestHost, false);
        }
        break;
    case kMsgMinorPolicy:
        if (TCountry* minor = CountryAt(m.Get(netf::kMinorNation)))
            for (size_t c = 0; c < kNumCountries; ++c) minor->SetTradePolicy(int(c), m.Get(netf::kMinorWar, c));
        break;
    case kMsgNavyStream:
    case kMsgUnitsStream:
    case kMsgCiviliansStream:
    case kMsgTaggedEvent:
    case kMsgTradeMgrStream:
        if (!ReadStreamMessage(m, host ? sender.senderSlot : -1, sender.senderIsHost)) {
            ++fRefusedMessages;
            return false;
        }
        break;
    case kMsgTileRecord:
        if (TileRec* tile = gMapMgr ? gMapMgr->GetTile(m.Get(netf::kTileIndex)) : nullptr) {
            // Only what the host's work changes: owner, service, rails and rails under construction,
            // resource levels, prospecting (added to what this machine knows), the land's buyer and the flags.
            const size_t at = netf::kTileRecord.offset;
            tile->fOwner = int8_t(m.U8At(at + 4));
            tile->fServedBy = int8_t(m.U8At(at + 5));
            tile->fRails = m.U8At(at + 6);
            tile->fResourceLevels = m.U8At(at + 12);
            tile->fProspected = uint8_t(tile->fProspected | m.U8At(at + 13));
            tile->fRailsBuilding = m.U8At(at + 23);
            tile->fLandBuyer = int8_t(m.U8At(at + 24));
            tile->fFlags = m.U16At(at + 28);
        }
        break;
    case kMsgProvinceRecord:
        if (ProvinceRec* province = gMapMgr ? gMapMgr->GetProvince(m.Get(netf::kProvinceIndex)) : nullptr) {
            // Only what the host's work changes: owner, status, fort level, the turn it was reached, the
            // local works, the changed mark and the resource kinds. The receiver keeps its own name.
            const size_t at = netf::kProvinceRecord.offset;
            province->fOwner = int8_t(m.U8At(at + 0));
            province->fStatus = m.U8At(at + 2);
            province->fFortLevel = m.U8At(at + 3);
            province->fTurnReached = int16_t(m.U16At(at + 6));
            for (size_t i = 0; i < province->fDevelopment.size(); ++i)
                province->fDevelopment[i] = int16_t(m.U16At(at + 130 + 2 * i));
            province->fChanged = m.U8At(at + 161);
            province->fResourceKinds = m.U8At(at + 162);
        }
        break;
    case kMsgDiplomacyTables:
        if (gDiplomacyMgr) {
            TDiplomacyMgr& d = *gDiplomacyMgr;
            for (size_t i = 0; i < size_t(kDipProvinces); ++i) {
                d.fProvinceThreshold[i] = int16_t(m.Get(netf::kDipFirst, i));
                d.fProvinceVote[i] = uint8_t(m.Get(netf::kDipBytes, i));
                d.fProvinceVoteFigure[i] = int16_t(m.Get(netf::kDipSecond, i));
            }
            d.fCandidate1 = netf::CouncilFirst(m.Get(netf::kDipValueA));
            d.fCandidate2 = netf::CouncilSecond(m.Get(netf::kDipValueA));
            d.fVotes1 = netf::CouncilFirst(m.Get(netf::kDipValueB));
            d.fVotes2 = netf::CouncilSecond(m.Get(netf::kDipValueB));
            d.fAbstentions = int16_t(m.Get(netf::kDipValueC));
            d.fWinner = int16_t(m.Get(netf::kDipWinner));
            d.fCouncilTurn = int16_t(m.Get(netf::kDipCouncilTurn));
        }
        break;
    default: break;
    }
    return true;
}

void TMultiplayerMgr::HandleGameControl(const NetMessage& m, int senderSlot)
{
    const uint32_t kind = uint32_t(m.Get(netf::kControlKind));
    const int32_t value = m.Get(netf::kControlValue);
    const bool host = Role() == kRoleHost;
    const int localPower = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
    if (kind == MakeFourCC("save")) {
        fSaveFlag = uint8_t(value & 0xFF);
        // Each client keeps its own copy of the host's save, under the game id.
        if (!host && fGameIdentifier != 0 && fSaveClientCopy) fSaveClientCopy(fGameIdentifier);
    } else if (kind == MakeFourCC("quit") || kind == MakeFourCC("newg")) {
        // The host ended the game: everybody starts anew, the host's own 'quit' closes its program.
        if (!host) {
            fHostEnded = true;
            ShowNote(value != 0 ? 29 : 30);
        }
        if (host && kind == MakeFourCC("quit")) {
            if (fCloseProgram) fCloseProgram();
        } else {
            LeaveForNewGame();
        }
    } else if (kind == MakeFourCC("foff")) {
        if (!host) fHostEnded = true;
        ShowNote(value);
        LeaveToSetup();
    } else if (kind == MakeFourCC("lost")) {
        const int c = value & 0xFF;
        // The power may be out of play already (its country object gone): its name is the game's.
        std::string name;
        if (gSimMgr)
            gSimMgr->GetCountryName(name, c);
        else if (const TCountry* country = CountryAt(c))
            TCountry::GetDisplayName(country, name);
        const bool ownOnClient = c == localPower && Role() == kRoleClient;
        const int note = 31 + (c == localPower ? 1 : 0) + ((value & 0xFF00) != 0 ? 2 : 0);
        if (ownOnClient) {
            // This machine's part in the game ends, the computer playing on for its power: the person is told
            // why, then the host's word, once the message handling has returned (no box is posed in it).
            fOwnPowerLost = true;
            if (fLeaveLostGame) {
                fLeaveLostGame(NetworkNote(note, name));
            } else {
                TellOwnLoss(c);
                ShowNote(note, name);
            }
        } else {
            ShowNote(note, name);
            // Another machine's power: what it sent before it heard the news may still come, relayed by the
            // session after the host's 'dehu' has freed its seat here.
            if (!host) NotePowerLost(c);
        }
    } else if (kind == MakeFourCC("cgam")) {
        if (!host) fHostEnded = true;
        LeaveToSetup();
        ShowNote(39);
    } else if (kind == MakeFourCC("trad")) {
        if (TGreatPower* p = PowerAt(localPower)) p->SetTradePolicy(value >> 16, value & 0xFFFF);
    } else if (kind == MakeFourCC("repo")) {
        if (host) AskedForSeat(value & 7, m.From());
    } else if (kind == MakeFourCC("chal")) {
        if (!host) AnswerSeatChallenge(m);
    } else if (kind == MakeFourCC("resp")) {
        if (host) TakeSeatAnswer(m);
    } else if (kind == MakeFourCC("seat")) {
        if (!host) TakeSeatSecret(m);
    } else if (kind == MakeFourCC("name")) {
        UpdateSlotNames(value);
    } else if (kind == MakeFourCC("lose")) {
        // The power played elsewhere lost: its stand-in here announces it to everybody ('lost') and hands
        // the power to the computer. A power already out of play here is announced all the same: its machine
        // learns its part has ended only from the host.
        if (host && senderSlot == value) {
            if (TGreatPower* p = PowerAt(value); p && p->IsNetworkProxy())
                p->ShowGameOver();
            else
                AnnouncePowerLost(value);
        }
    } else if (kind == MakeFourCC("rege")) {
        if (!host && fRebuildRegions) fRebuildRegions();
    } else if (kind == MakeFourCC("sums")) {
        if (!host) fHostSums = uint32_t(value);
    } else if (kind == MakeFourCC("turn")) {
        if (!host) fHostTurns = value;
    } else if (kind == MakeFourCC("dehu")) {
        MakeComputerPlayer(value);
    } else if (kind == MakeFourCC("abdi")) {
        if (host && senderSlot == value) MakeComputerPlayer(value);
    } else if (kind == MakeFourCC("aced")) {
        // This machine's power handed to the computer: its part in the game ends, and its player is told why.
        const int power = value & 0xFF;
        if (power == localPower && !host) {
            fOwnPowerHandedOver = true;
            std::string name;
            if (gSimMgr) gSimMgr->GetCountryName(name, power);
            ShowNote(HandOverNote(value >> 8), name);
            // The session is left as at the host's end: a fresh start at the start menu.
            LeaveForNewGame();
        } else if (!host && IsOtherPlayer(fPlayerIds[size_t(power)]) &&
                   fPlayerIds[size_t(power)] != gDirectPlay.fHostPlayerId) {
            // Another machine's seat: its player left, or the host handed its power on. Taken here, in the
            // order the host sent it, not on this machine's own notice of the leaving (DropPlayer); the
            // host's 'dehu' that follows frees the seat as the computer takes the power.
            MarkSeatLeft(power);
        }
    }
}

// --- The session's ends -------------------------------------------------------------------------------------

void TMultiplayerMgr::ShowNote(int entry, const std::string& argument)
{
    TellPlayer(NetworkNote(entry, argument));
}

void TMultiplayerMgr::TellPlayer(const std::string& text)
{
    if (text.empty()) return;
    if (fShowLater)
        fShowLater(text);
    else
        ShowText(text);
}

void TMultiplayerMgr::TellOwnLoss(int power)
{
    if (fOwnLossTold || Role() != kRoleClient || !PowerAt(power)) return;
    fOwnLossTold = true;
    WorldPromptHooks().TellGameLost(power);
}

void TMultiplayerMgr::LeaveForNewGame()
{
    if (fPostNewGame)
        fPostNewGame();
    else if (gTurnEngineHooks.fPostShowScreen)
        gTurnEngineHooks.fPostShowScreen(kScreenStartMenu);
}

void TMultiplayerMgr::LeaveToSetup()
{
    if (fPostCancelGameOptions)
        fPostCancelGameOptions();
    else
        ReturnToSetup();
}

void TMultiplayerMgr::MakeWorldOfKind(const NetMessage& info)
{
    const uint32_t kind = fGameKind;
    if (kind == MakeFourCC("load")) {
        // The host restored a saved game: this machine loads its own copy, which re-attaches it.
        if (fLoadClientCopy && fLoadClientCopy(fGameIdentifier)) {
            fSetupPicture = nullptr;
            fSessionState = kSessionGoing;
            UpdateSlotNames(-1);
        } else {
            ShowNote(20);
            LeaveToSetup();
        }
        return;
    }
    if (IsScenarioKind(kind)) {
        if (!gSimMgr) return;
        const uint32_t scenario = kind - MakeFourCC("scn0");
        if (gMapMgr && gMapMgr->fMapMade && gSimMgr->fStartBlock.fScenario == int16_t(scenario + 1)) return;
        // Only the scenario numbers a game folder can hold are tried.
        bool made = scenario <= kLastScenarioNumber;
        if (made) {
            gSimMgr->CreateWorldManagers(true);
            made = gSimMgr->CreateScenarioWorld(int16_t(scenario));
        }
        if (!made) {
            ShowNote(2);
            LeaveToSetup();
        }
        return;
    }
    MakeWorldFromGameInfo(info.GetText(netf::kInfoSeed), info.Get(netf::kInfoFlat) != 0);
}
