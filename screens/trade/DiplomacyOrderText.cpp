// The information bar's text over a country of the diplomacy map, told the way a click there decides.
#include "screens/trade/DiplomacyOrderText.h"

#include "screens/trade/DiplomacyMapView.h"
#include "screens/trade/DiplomacyPanels.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/text/TextFormat.h"

namespace {

// Items of list 10094.
enum OrderItem : int32_t {
    // The numbers are positions in the text list and are handed to DipText as they stand, so they
    // must change together with the list.
    kItemSelect = 1,
    kItemOwnCountry = 2,
    // The item is found as this one plus the action's distance from kActEmpire, so the five treaty
    // texts must lie in the order of the actions; the fifth ends at item 7, just before the
    // consulate's.
    kItemFirstTreaty = 3, // empire, alliance, non-aggression, peace, war
    kItemConsulate = 8,
    kItemEmbassy = 9,
    kItemGrant = 10,
    kItemRecurringGrant = 11,
    kItemSubsidy = 12,
    kItemEmbargo = 13,
    kItemEmpireEmbargo = 14,
    kItemLiftEmpireEmbargo = 15,
    kItemOwnEmpire = 16,
    kItemWithdraw = 17,
    kItemWithdrawMission = 18,
    kItemWithdrawGrant = 19,
    kItemEndTradePolicy = 20,
    kItemRefused = 21,
};
// Counted from 1 like the manager's reasons, so Refused reads item 22 of the refusals for it.
constexpr int32_t kRefusedGrant = 23;

std::string Text(int32_t item, std::initializer_list<std::string_view> args)
{
    std::string out;
    FormatText(out, DipText(kListTurnAndDiplomacyTexts, item), args);
    return out;
}

std::string Money(int32_t amount)
{
    std::string out;
    FormatMoney(amount, out);
    return out;
}

std::string Refused(const std::string& country, int32_t reason)
{
    return Text(kItemRefused, {country, DipText(kListRefusals, reason - 1)});
}

// Without a manager nothing is allowed. A caller that gets false reads Reason straight after, with
// no other check in between.
bool Allowed(int32_t from, int32_t country, int32_t tool)
{
    return gDiplomacyMgr && gDiplomacyMgr->CheckAction(from, country, tool);
}
int32_t Reason()
{
    return gDiplomacyMgr ? gDiplomacyMgr->fRefusal : 0;
}

} // namespace

// The select and own-country tools need only the name, so they are answered before `from` is
// checked. The other tools read the great power's standing orders and give an empty text when
// there is no such power.
std::string DiplomacyOrderText(int32_t from, int32_t country, int32_t tool, int16_t toolIndex)
{
    if (country < 0 || country >= kDipMapCountries || tool == kToolNone) return std::string();
    const std::string name = CountryName(country);
    if (tool == kToolSelect) return Text(kItemSelect, {name});
    if (tool == kToolOwnCountry) return Text(kItemOwnCountry, {name});
    const TGreatPower* power = from >= 0 && from < kDipMapGreatPowers ? gGreatPowers[from] : nullptr;
    if (!power) return std::string();
    const auto c = size_t(country);
    if (const int32_t action = ToolAction(tool); action >= 0) {
        const bool mission = action == kActConsulate || action == kActEmbassy;
        // Only the two mission texts take this cost; the treaty texts take the name alone.
        const std::string cost = Money(action == kActConsulate ? kConsulateCost : kEmbassyCost);
        // The standing order is tested before Allowed, so a repeated order reads as a withdrawal
        // and not as a refusal.
        if (power->fDiplomaticAction[c] == action)
            return mission ? Text(kItemWithdrawMission, {name, cost}) : Text(kItemWithdraw, {name});
        if (!Allowed(from, country, tool)) return Refused(name, Reason());
        if (mission) return Text(action == kActConsulate ? kItemConsulate : kItemEmbassy, {name, cost});
        return Text(kItemFirstTreaty + (action - kActEmpire), {name});
    }
    if (tool == kToolGrant || tool == kToolRecurringGrant) {
        const int32_t entry = ToolGrantEntry(tool, toolIndex);
        // The entry is compared whole, with the bits outside kGrantAmountMask; only the masked
        // amount goes into the text.
        if (power->fGrant[c] == entry) return Text(kItemWithdrawGrant, {name});
        if (!Allowed(from, country, tool)) return Refused(name, Reason());
        if (!power->CanAffordGrant(country, entry)) return Refused(name, kRefusedGrant);
        return Text(tool == kToolGrant ? kItemGrant : kItemRecurringGrant,
                    {name, Money(entry & kGrantAmountMask)});
    }
    if (tool == kToolTradePolicy || tool == kToolTradePolicyPlain || tool == kToolEmbargo) {
        // Unlike treaties and grants, the refusal comes first here, even when this policy already
        // stands.
        if (!Allowed(from, country, tool)) return Refused(name, Reason());
        const int16_t value = ToolPolicyValue(toolIndex);
        if (power->fTradePolicy[c] == value) return Text(kItemEndTradePolicy, {name});
        if (value == kTradePolicyEmbargo) return Text(kItemEmbargo, {name});
        // A value 10 below kTradePolicyNormal shows as "10%".
        return Text(kItemSubsidy, {name, std::to_string(kTradePolicyNormal - value) + "%"});
    }
    if (tool == kToolEmpireEmbargo) {
        const TCountry* target = gCountries[country];
        const int32_t status = target ? target->fStatus : kStatusIndependent;
        // For `from` 2 the two matches are each base plus 2. A missing country counts as
        // independent and goes on to the embargo text.
        if (status == kStatusEmpireBase + from || status == kStatusConqueredBase + from)
            return Text(kItemOwnEmpire, {name});
        return Text(power->fEmbargo[c] == 0 ? kItemEmpireEmbargo : kItemLiftEmpireEmbargo, {name});
    }
    return std::string();
}
