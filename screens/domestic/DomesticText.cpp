// The texts of the industry screen.
#include "screens/domestic/DomesticText.h"

#include "framework/UUtilities.h"
#include "platform/ResourceMgr.h"
#include "world/text/TextFormat.h"

namespace {
// Fetches texts from numbered string lists and shapes them for display. Names of buildings and
// goods go through ListItemText, ListEntry asks the resource manager directly, and the filler and
// the money text do the composing. Nothing is cached here.
constexpr int32_t kListBuildings = 10009;
constexpr int32_t kListCommodities = 10001;
} // namespace

std::string ListEntry(int32_t list, int32_t n)
{
    // Stays empty when there is no resource manager.
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, list, n);
    return text;
}

std::string FillText(const std::string& templ, const std::vector<std::string>& args)
{
    std::string out = templ;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string key = "[" + std::to_string(i + 1) + "]";
        // The search resumes behind the inserted text, so an argument holding its own marker
        // cannot loop forever. "[1] of [2]" with "3" and "coal" gives "3 of coal".
        for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + args[i].size()))
            out.replace(at, key.size(), args[i]);
    }
    return out;
}

std::string BuildingName(int32_t building)
{
    return ListItemText(kListBuildings, building);
}

std::string CommodityName(int32_t commodity)
{
    return ListItemText(kListCommodities, commodity);
}

std::string CommodityNameInText(int32_t commodity)
{
    return ListItemText(kListCommodityNamesInText, commodity);
}

std::string MoneyText(int32_t amount)
{
    std::string out;
    FormatMoney(amount, out);
    return out;
}
