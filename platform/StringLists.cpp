// The register of the string lists the game reads.
#include "platform/StringLists.h"

#include <algorithm>
#include <array>

namespace {

// Builds one constant table, at compile time, of the string-list items in use. Each row gives a
// list number, a first and a last item, both included, and a note on the use. The rows come from
// two sources: a loop that makes one row for each country's province names, and a table written
// out by hand. Both are joined into a single array, which one function hands out whole and another
// searches by list number. Nothing here reads a string or opens a module; the table only
// describes.
constexpr int32_t kNumCountries = 23;
// Country ids 0 to 6 count as great powers and 7 to 22 as minor nations. The order of the ids
// therefore decides how many names a list is given.
constexpr int32_t kNumGreatPowers = 7;
// With 23 countries the lists run from 8000 to 8022, clear of the hand-written rows, whose list
// numbers start at 10000.
constexpr int32_t kHistoricalProvinceNames = 8000; // + country id
// Sets the length of a great power's row. Raising it claims more items in each of the seven lists,
// so the strings must exist there too.
constexpr int32_t kGreatPowerProvinces = 32;       // province slots of a great power on a new map
// Sets the length of the other sixteen rows. Together the province rows cover 7 x 32 + 16 x 8 =
// 352 items.
constexpr int32_t kMinorProvinces = 8;             // and of a minor nation

// The array takes its size from the rows, so adding one needs no count changed. A list may have
// several rows with gaps between them: 10004 has items 3 to 5 and 7, but not 6. A range may also
// stand twice for two uses, as items 1 to 10 of list 10022 do, so adding up the rows does not give
// the number of distinct strings. The rows are not strictly sorted by list either: one for 10034
// follows 10037. Code that walks the table must not rely on the order.
constexpr std::array kFixedUses = {
    StringListUse{10000, 1, 4, "season names (turn % 4)"},
    StringListUse{10001, 1, 23, "commodity names by commodity id"},
    StringListUse{10002, 1, 29, "technology names by technology 0-28"},
    StringListUse{10004, 3, 5, "treaty state names: alliance, non-aggression pact, normal relations"},
    StringListUse{10004, 7, 7, "treaty state name: war"},
    StringListUse{10005, 1, 23, "historical country names by country id"},
    StringListUse{10006, 2, 14, "ship class names, one ship, by class 1-13"},
    StringListUse{10007, 1, 30, "military unit kind names by kind 0-29"},
    StringListUse{10008, 1, 9, "civilian kind names, one unit, by kind 0-8"},
    StringListUse{10010, 2, 14, "ship class names, several ships, by class 1-13"},
    StringListUse{10013, 1, 5, "combat report: title by the size of the battle"},
    StringListUse{10014, 1, 7, "combat report: the ratio of the losses"},
    StringListUse{10015, 1, 6, "combat report: a side's loss class"},
    StringListUse{10016, 1, 6, "combat report: what a side did"},
    StringListUse{10017, 1, 6, "combat report: the soldiers of the power at the controls"},
    StringListUse{10018, 1, 6, "combat report: other nations' soldiers"},
    StringListUse{10020, 1, 11, "civilian report: place, work and turns"},
    StringListUse{10020, 13, 15, "civilian report: titles"},
    StringListUse{10021, 1, 9, "civilian report: what each kind develops"},
    StringListUse{10022, 1, 10, "army panels: unit class names by class 0-9"},
    StringListUse{10022, 11, 22, "intelligence estimate: unidentified units, class names of several"},
    StringListUse{10026, 1, 1, "capital name template"},
    StringListUse{10029, 2, 3, "civilian panel: works and yields"},
    StringListUse{10029, 6, 11, "civilian panel: prospector and engineer"},
    StringListUse{10029, 12, 12, "toolbar: help of the civilian panel's areas"},
    StringListUse{10022, 1, 10, "army panel: unit class names 0-9"},
    StringListUse{10032, 1, 1, "toolbar help: game menu"},
    StringListUse{10032, 3, 3, "toolbar help: query"},
    StringListUse{10032, 8, 10, "toolbar help: end button of other screens, year, treasury"},
    StringListUse{10032, 11, 12, "books: help of the page corners, next and previous"},
    StringListUse{10032, 13, 23, "toolbar help: end button by screen, season, screen buttons"},
    StringListUse{10032, 24, 27, "map: the screen buttons not visited this turn"},
    StringListUse{10032, 28, 31, "screens' own buttons: trade, diplomacy, industry, transport"},
    StringListUse{10033, 4, 5, "board of trade: merchant fleet help, food short"},
    StringListUse{10033, 9, 9, "board of trade: food enough"},
    StringListUse{10033, 13, 20, "board of trade: column titles, no merchant ships, fibres short"},
    StringListUse{10033, 22, 28, "board of trade: materials and goods short"},
    StringListUse{10034, 1, 6, "map panels: later, stay, done, zoom"},
    StringListUse{10034, 8, 13, "map panels: garrison, bombard, fleet aggression, overview map"},
    StringListUse{10034, 15, 16, "map panels: the civilian, the civilians' garrison"},
    StringListUse{10037, 6, 7, "transport ledger: column titles"},
    StringListUse{10034, 17, 17, "army toolbar: transport needed"},
    StringListUse{10039, 8, 9, "saved game refused: not ours, too old"},
    StringListUse{10039, 1, 5, "start menu: random world, load, network, high scores, scenario"},
    StringListUse{10039, 10, 10, "start menu: quit"},
    StringListUse{10039, 14, 14, "high scores: the default name"},
    StringListUse{10039, 42, 43, "leaving the game: quit, other"},
    StringListUse{10039, 47, 47, "leaving the game: network host"},
    StringListUse{10039, 49, 49, "leaving the game: network client"},
    StringListUse{10039, 51, 51, "leaving the game: load"},
    StringListUse{10039, 53, 53, "the name-class question"},
    StringListUse{10039, 54, 54, "no site for the capital"},
    StringListUse{10039, 55, 55, "leaving the game: host changes the game"},
    StringListUse{10041, 2, 2, "last turn's report: merchant capacity"},
    StringListUse{10041, 3, 4, "obsolete ships scrapped: some remain, none remain"},
    StringListUse{10042, 1, 13, "event notice texts by kind 0-12"},
    StringListUse{10044, 1, 4, "raids on merchant shipping: the deal, ships captured, sunk, cargo seized"},
    StringListUse{10045, 12, 12, "battle reports: the word after the units lost"},
    StringListUse{10045, 17, 18, "battle reports: the titles of the attacker and the defender"},
    StringListUse{10047, 4, 5, "capital site: the explanation and its title"},
    StringListUse{10049, 1, 1, "deal book: title"},
    StringListUse{10051, 9, 9, "start menu: preferences"},
    StringListUse{10052, 1, 1, "commanders' name prefix"},
    StringListUse{10052, 2, 2, "intelligence estimate: scouts in a neighbouring province"},
    StringListUse{10052, 3, 3, "last turn's report: a new admiral"},
    StringListUse{10052, 9, 10, "intelligence estimate: no source, no troops seen"},
    StringListUse{10052, 11, 15, "army report: orders, title, labels"},
    StringListUse{10053, 1, 3, "army orders: transport and invasion capacity"},
    StringListUse{10053, 5, 8, "army orders: no port, every port blockaded"},
    StringListUse{10053, 9, 9, "civilian orders: not enough money"},
    StringListUse{10053, 11, 11, "army orders: an invasion the fleet can no longer carry"},
    StringListUse{10054, 10, 12, "roster titles: civilians, armies, navy"},
    StringListUse{10055, 1, 2, "last turn's report: units of a kind, one and several"},
    StringListUse{10056, 1, 9, "civilian kind names, several units, by kind 0-8"},
    StringListUse{10057, 1, 6, "advisers' names (picture index 0-2) and message titles of kinds 3-5"},
    StringListUse{10057, 10, 10, "last turn's report: heading"},
    StringListUse{10059, 1, 5, "the money lenders' messages"},
    StringListUse{10061, 1, 7, "land purchase, disbanding and land sale messages"},
    StringListUse{10062, 1, 28, "technology descriptions by technology 1-28"},
    StringListUse{10063, 5, 7, "technology screen: tab titles"},
    StringListUse{10067, 69, 70, "grant warning: title and text"},
    StringListUse{10072, 12, 15, "the map's searches: province and sea prompts, not found"},
    StringListUse{10072, 16, 16, "saved game damaged"},
    StringListUse{10074, 1, 24, "sea zone name patterns by shape and draw"},
    StringListUse{10075, 1, 37, "historical sea names"},
    StringListUse{10076, 1, 1, "caption of the program's own dialogs"},
    StringListUse{10079, 1, 4, "ordinal templates: st, nd, rd, th"},
    StringListUse{10082, 13, 13, "fleet title without a fleet"},
    StringListUse{10082, 14, 16, "sea zone admiral report"},
    StringListUse{10082, 17, 28, "fleet report sentences and mission names"},
    StringListUse{10082, 30, 41, "fleet sightings"},
    StringListUse{10083, 17, 17, "setup dialog: the resolution choice"},
    StringListUse{10083, 19, 19, "setup dialog: caption"},
    StringListUse{10083, 25, 25, "start-up: low disk space"},
    StringListUse{10090, 1, 36,
                  "the developer dialogs: titles, labels, list lines and the screens to warp to"},
};

// The historical province names: items from 1, as many as a country has province slots on a new map.
constexpr std::array<StringListUse, kNumCountries> MakeProvinceNameUses()
{
    // Item 2 is the first in each row, so the last is one more than the number of provinces.
    // Country 0 gets list 8000, items 2 to 33, which is 32 names; country 7 gets list 8007, items
    // 2 to 9, which is 8.
    std::array<StringListUse, kNumCountries> uses{};
    for (int32_t c = 0; c < kNumCountries; ++c)
        uses[size_t(c)] = StringListUse{kHistoricalProvinceNames + c, 2,
                                        1 + (c < kNumGreatPowers ? kGreatPowerProvinces : kMinorProvinces),
                                        "historical province names of a country"};
    return uses;
}

// The lambda is called on the spot and its result is a constant, so the joined table exists before
// any code runs and other static initializers may use it.
constexpr auto kAllUses = [] {
    // Being a constant itself, this local table can give its size to the array bound below.
    constexpr auto provinces = MakeProvinceNameUses();
    std::array<StringListUse, provinces.size() + kFixedUses.size()> all{};
    // Counts the rows written across both loops and ends at the array's size, because the bound
    // adds up the same two tables. A third source has to be added to the bound as well as copied;
    // writing past the end would fail to compile, while a bound too large would leave empty rows
    // with list number 0.
    size_t n = 0;
    // The province rows take places 0 to 22, and the hand-written ones follow from 23 in their own
    // order.
    for (const StringListUse& use : provinces) all[n++] = use;
    for (const StringListUse& use : kFixedUses) all[n++] = use;
    return all;
}();

} // namespace

std::span<const StringListUse> StringListUses()
{
    // The span views the constant table without copying it. The table lasts for the whole program,
    // so callers may keep the span.
    return kAllUses;
}

bool IsRegisteredStringList(int32_t list)
{
    // Compares list numbers only, row by row, and stops at the first match. True means that the
    // list has at least one row, not that a given item is covered: 10004 is found although its
    // item 6 is in no row. 8022 is found as the last province list, while 8023 and 10003 are not.
    // A caller that needs to check an item must compare it with the ranges from StringListUses().
    return std::any_of(kAllUses.begin(), kAllUses.end(),
                       [list](const StringListUse& u) { return u.fList == list; });
}
