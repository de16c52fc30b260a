#include "tools/BarTexts.h"

#include <set>
#include <string_view>

#include "framework/ScreenNumbers.h"
#include "framework/TextFit.h"
#include "framework/UUtilities.h"
#include "platform/QuickDraw.h"
#include "world/map/UOcean.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/SeedText.h"
#include "worldgen/UPlaceNames.h"

namespace tools {

namespace {

constexpr uint32_t kNameSampleState = 0x5EED0097;  // the name generator's state the samples start from
constexpr int32_t kUnitOrdinal = 188;              // a unit's ordinal: three figures, "th"
constexpr int32_t kWidestFigure = 999;             // a count of units, ships or transport
constexpr int32_t kWidestSum = 99999;              // a cost, a grant
constexpr int32_t kListHistoricalSeaNames = 10075; // 37 names
constexpr int32_t kHistoricalSeaNames = 37;
constexpr int32_t kListShipClassNames = 10006;  // entry = class + 1
constexpr int32_t kListTechnologyNames = 10002; // entry = technology + 1

std::string Entry(int32_t list, int32_t entry) // as the files number it, from 1
{
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(list, entry - 1, text);
    return text;
}

std::string Filled(std::string_view templ, std::initializer_list<std::string_view> args)
{
    std::string out;
    FormatText(out, templ, args, LanguageWordForms());
    return out;
}

class Widest {
public:
    Widest() : fFont(GetFontForStyle(MakeTextStyle(0, kBodyTextSize, 0))) {}
    void Consider(std::string& best, const std::string& name) const
    {
        if (fFont.MeasureWidth(name) > fFont.MeasureWidth(best)) best = name;
    }

private:
    os::Font fFont; // a copy: the style cache's font changes with the next style asked for
};

std::string DisplayForm(const std::string& stored)
{
    return gLanguageMgr ? gLanguageMgr->GetDisplayForm(stored) : stored;
}

// What a place in a template holds.
enum Fill : char {
    kProvince = 'P',
    kCountry = 'C',
    kSea = 'S', // as it reads in a sentence
    kFigure = 'N',
    kSum = 'M',
    kUnit = 'U',
    kCommodity = 'G',  // as it reads in a sentence
    kTechnology = 'T', // a technology's name
    kReason = 'R',     // the widest of the list's reasons (BarTextList::fReasons)
};

// Entries of a string list a screen's bar shows, and what their places [1], [2], ... hold.
struct BarTextList {
    int32_t fScreen;
    int32_t fList;
    int32_t fFirst, fLast;                                    // entries, as the files number them
    const char* fFill;                                        // one letter a place (Fill)
    std::vector<std::pair<int32_t, const char*>> fOtherFills; // entries whose places hold other things
    int32_t fReasonList = 0; // the reasons a kReason place takes: entries of this list
    int32_t fFirstReason = 0, fLastReason = 0;
    bool fCapitalised = false; // the text's first letter is set upper case (a sea's article)
    bool fProvinceToo = false; // the bar shows a province's name alone as well
};

const std::vector<BarTextList>& Lists()
{
    static const std::vector<BarTextList> lists = {
        // The armies' clicks on the map: [1] the selected province, [2] the province clicked, [3] and [4]
        // figures, or [3] the enemy's country.
        {kScreenMainMap, 10091, 1, 21, "PPNN", {{14, "PPC"}, {18, "PPC"}}},
        // The fleets' orders: [1] a sea, a province or a country, [2] a speed.
        {kScreenMainMap,
         10092,
         1,
         27,
         "SN",
         {{4, "P"}, {10, "P"}, {11, "P"}, {18, "C"}, {23, "P"}, {24, "P"}, {26, "P"}},
         0,
         0,
         0,
         true},
        // The civilians' clicks: [1] a cost, or the reason a move is refused, [2] the province.
        {kScreenMainMap, 10093, 1, 21, "MP", {{21, "R"}}, 10093, 1, 12},
        // The civilian panel: the engineer's works and their prices, the lands still to learn and the
        // technology that opens each, the prospector's minerals.
        {kScreenMainMap, 10029, 15, 17, "M", {}},
        {kScreenMainMap, 10029, 18, 21, "T", {}},
        {kScreenMainMap, 10029, 22, 23, "G", {}},
        // The portrait's help where no tile is left for the civilian's job.
        {kScreenMainMap, 10029, 24, 24, "", {}},
        // The capital's site: the province of a site, or why a tile of the power's land cannot take it.
        {kScreenCitySite, 10043, 1, 4, "", {}, 0, 0, 0, false, true},
        // The diplomacy map's clicks: [1] the country, [2] a cost, a share of the price or the refusal.
        {kScreenDiplomacy, 10094, 1, 22, "CM", {{13, "CN"}, {22, "CR"}}, 10068, 1, 40},
        // The industry screen's refused orders.
        {kScreenCity, 10012, 35, 37, "G", {}},
        {kScreenCity, 10040, 23, 23, "", {}},
        // The land battle's field: [1] the unit whose turn it is, [2] the unit on the hex; the unit cards.
        {kScreenBattle, 10045, 68, 80, "UU", {}},
        {kScreenBattle, 10045, 85, 86, "U", {}},
        {kScreenBattle, 10045, 91, 91, "U", {}},
        // The sea battle's bar while a ship the computer commands acts: [1] the ship, [2] its country.
        {kScreenBattle, 10045, 93, 93, "UC", {}},
    };
    return lists;
}

} // namespace

LongestNames FindLongestNames()
{
    LongestNames names;
    const Widest widest;
    // The historical lists.
    for (int32_t country = 0; country < kNumCountries; ++country) {
        widest.Consider(names.fCountry, DisplayForm(Entry(kListHistoricalCountryNames, country + 1)));
        for (int32_t entry = 1; entry < 100; ++entry) {
            const std::string name = Entry(kListHistoricalProvinceNames + country, entry);
            if (name.empty()) break;
            widest.Consider(names.fProvince, DisplayForm(name));
        }
    }
    // The random name maker, each style a country or the language names with.
    std::set<int16_t> styles(std::begin(kNameStyleByCountry), std::end(kNameStyleByCountry));
    const uint32_t kept = gNameSeed.GetState();
    gNameSeed.SetState(kNameSampleState);
    for (const int16_t style : styles) {
        size_t longest = 0, longestCountry = 0;
        for (int32_t i = 0; i < kNameSamplesPerStyle; ++i) {
            const std::string name = MakePlaceName(style);
            // Only the names within a few letters of the longest are measured.
            if (name.size() + 3 >= longest) {
                widest.Consider(names.fProvince, name);
                longest = std::max(longest, name.size());
            }
            if (name.size() <= kMaxCountryNameLength && name.size() + 3 >= longestCountry) {
                widest.Consider(names.fCountry, name);
                longestCountry = std::max(longestCountry, name.size());
            }
        }
    }
    gNameSeed.SetState(kept);
    // A sea is named by a pattern round a place's name (a province's, a historical sea's, a made one).
    std::string base = names.fProvince;
    for (int32_t entry = 1; entry <= kHistoricalSeaNames; ++entry)
        widest.Consider(base, Entry(kListHistoricalSeaNames, entry));
    for (int32_t pattern = 0; pattern < kZoneNamePatterns; ++pattern)
        widest.Consider(names.fSeaInText,
                        Filled(Entry(kListZoneNamePatterns, kZoneNamePatterns + pattern + 1), {base}));
    // A land unit is called by an ordinal and its kind's name; a ship by its class and a place name.
    std::string ordinal;
    if (gSimMgr) gSimMgr->FormatOrdinal(kUnitOrdinal, ordinal);
    for (int32_t kind = 1; kind < 100; ++kind) {
        const std::string name = Entry(kListUnitKinds, kind);
        if (name.empty()) break;
        widest.Consider(names.fUnit, ordinal + " " + name);
    }
    for (int32_t entry = 1; entry < 100; ++entry)
        if (const std::string shipClass = Entry(kListShipClassNames, entry); !shipClass.empty())
            widest.Consider(names.fShip, shipClass + " " + names.fProvince);
    return names;
}

std::vector<std::string> BarTextsOfScreen(int32_t screen, const LongestNames& names)
{
    std::vector<std::string> texts;
    const Widest widest;
    std::string figure = std::to_string(kWidestFigure), sum;
    FormatMoney(kWidestSum, sum);
    std::string commodity;
    for (int32_t entry = 1; entry < 100; ++entry) {
        const std::string name = Entry(kListCommodityNamesInText, entry);
        if (!name.empty()) widest.Consider(commodity, name);
    }
    std::string technology;
    for (int32_t entry = 1; entry < 100; ++entry) {
        const std::string name = Entry(kListTechnologyNames, entry);
        if (!name.empty()) widest.Consider(technology, name);
    }
    for (const BarTextList& list : Lists()) {
        if (list.fScreen != screen) continue;
        std::string reason;
        for (int32_t entry = list.fFirstReason; list.fReasonList && entry <= list.fLastReason; ++entry)
            widest.Consider(reason, Entry(list.fReasonList, entry));
        for (int32_t entry = list.fFirst; entry <= list.fLast; ++entry) {
            const std::string templ = Entry(list.fList, entry);
            if (templ.empty()) continue;
            std::string_view fill = list.fFill;
            for (const auto& [other, otherFill] : list.fOtherFills)
                if (other == entry) fill = otherFill;
            std::vector<std::string> args;
            for (const char place : fill) {
                switch (place) {
                case kProvince:
                    args.push_back(names.fProvince);
                    break;
                case kCountry:
                    args.push_back(names.fCountry);
                    break;
                case kSea:
                    args.push_back(names.fSeaInText);
                    break;
                case kFigure:
                    args.push_back(figure);
                    break;
                case kSum:
                    args.push_back(sum);
                    break;
                case kUnit:
                    args.push_back(names.fUnit);
                    break;
                case kCommodity:
                    args.push_back(commodity);
                    break;
                case kTechnology:
                    args.push_back(technology);
                    break;
                default:
                    args.push_back(reason);
                    break;
                }
            }
            while (args.size() < 4) args.emplace_back();
            std::string text = Filled(templ, {args[0], args[1], args[2], args[3]});
            if (list.fCapitalised && !text.empty() && text[0] >= 'a' && text[0] <= 'z')
                text[0] = char(text[0] - 'a' + 'A');
            texts.push_back(text);
        }
        if (list.fProvinceToo) texts.push_back(names.fProvince);
    }
    // The sea battle names the ship under the pointer.
    if (screen == kScreenBattle2) texts.push_back(names.fShip);
    return texts;
}

} // namespace tools
