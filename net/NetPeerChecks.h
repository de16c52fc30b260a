// What a client's messages may ask of the host beyond the gate's fixed checks: each is held against what
// that power may do at this moment, as the person's own screens hold a click (the diplomacy screen's
// checks of an action, a grant or a trade policy, the Board of Trade's bids, the army's and the
// civilians' orders), or against what the host asked of it (an offer, a question). A message that asks
// more is refused whole, so the game stays as it was for the honest players.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "net/HostLedger.h"

class NetMessage;
class TCountry;
class TGreatPower;
class TCivUnit;
class TMilitaryUnit;
struct NetSenderView;

// A question a host's proxy put to its player's machine; only an answer to it is taken.
struct AskedQuestion {
    uint8_t kind = 0; // 'i' a nation of interest was attacked, 'a' join a war
    int16_t a = -1;
    int16_t b = -1;
    int16_t side = 0; // kind 'a' only
    bool operator==(const AskedQuestion&) const = default;
};
// The question a proposal answer answers.
AskedQuestion QuestionOfAnswer(const NetMessage& answer);

// A client's deal answers the offer the trade round waits on: that power is the buyer, the seller and
// the commodity are the offer's, the price is the offer's and the quantity at most what was offered.
bool DealAnswersWaitingOffer(const NetMessage& deal, int power);
// A client's city state for its own power: every diplomatic action, grant and trade policy that differs
// from the host's copy is one the diplomacy screen allows, and each bid is a purchase (-1) or a sale of at
// most the stock the message carries. (What they cost together must be affordable: the host's ledger.)
bool CityStateAllowed(const NetMessage& state, int power);
// A client's units or civilians as read from its message, before they replace the power's own: each order
// is one the power's screens give, its target a place that exists, and a march goes to a neighbouring
// province, to the power's own land (by rail) or from a port (by sea).
bool UnitOrdersAllowed(std::span<TMilitaryUnit* const> units);
bool CivilianOrdersAllowed(std::span<TCivUnit* const> units);
// A client's units as read from its stream, against the host's copy of its country's: each is a unit the host
// holds (its serial, once), where the host holds it, of its kind or of the kind it is upgraded to. A unit the
// host holds and the stream lacks was disbanded; a unit the host does not hold is refused, since new units
// come only from the host's production.
bool UnitsMatchHostCopy(std::span<TMilitaryUnit* const> units, const TCountry& country);
// The same for a client's civilians: each one the host holds, of its kind, as the host holds it, resting where the
// host holds it, or given one order this turn from where it stood ready (where the host holds it, or for a busy
// one the tile its report calls it back to) as the civilians' screen gives it: a move to land it may enter, work
// on a tile its range shows as selectable (a rail to a neighbour), a depot, port or fort the engineer's dialog
// offers on its own tile.
bool CiviliansMatchHostCopy(std::span<TCivUnit* const> units, const TGreatPower& power);

// What the new work of a client's civilians costs, as the civilians' screen charges it (a rail by the tile it goes
// to, a depot, a port, a fort, a development, land bought), less what the work it calls off gives back.
int64_t CivilianWorkCost(std::span<TCivUnit* const> units, const TGreatPower& power);
// What the work the host holds for the power's civilians cost, all of which its player may call off for the
// money back.
int64_t HeldCivilianWorkCost(const TGreatPower& power);

// Whether the diplomacy screen lets the power take the action (a treaty offered, war, a consulate or an
// embassy) toward the country: a treaty is offered through an embassy only.
bool ActionOnOffer(int power, int country, int action);

// A grant the diplomacy screen offers: one of its amounts, once or renewed every turn.
bool IsGrantOnOffer(int grant);
