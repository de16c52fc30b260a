// The simulation manager's calendar, settings, stored country names and string lists.
#include "world/TSimMgr.h"

#include "world/UCountry.h"

// Answers questions about countries and looks up texts, giving false or an empty string for ids
// and indexes out of range. Names are stored with their class letter, which GetCountryName drops
// and CopyStoredCountryName keeps, so a name that will be stored again has to come from the
// latter.
TSimMgr* gSimMgr = nullptr;

bool TSimMgr::IsCountryActive(int country) const
{
    if (country < 0 || country >= kNumCountries || !gCountries[country]) return false;
    const int16_t status = gCountries[country]->fStatus;
    // Status counts against great powers only: country 7 with status 150 is still active.
    return !(country < kNumGreatPowers && status >= 100 && status <= 199);
}

void TSimMgr::GetListString(int list, int index, std::string& out) const
{
    out.clear();
    const auto it = fStringLists.find(list);
    if (it == fStringLists.end() || index < 0 || index >= int(it->second.size())) return;
    out = it->second[size_t(index)];
}

void TSimMgr::FormatOrdinal(int n, std::string& out) const
{
    const int lastTwo = (n < 0 ? -n : n) % 100;
    const int last = lastTwo % 10;
    int item = 3;
    // 11 to 13 keep the fourth item whatever their last digit: 112 leaves 12 and item 3, but 122
    // leaves 22 and item 1.
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1) item = 0;
        else if (last == 2) item = 1;
        else if (last == 3) item = 2;
    }
    std::string suffix;
    GetListString(kListOrdinals, item, suffix);
    out = std::to_string(n) + suffix;
}

std::string DisplayFormOfName(const std::string& stored)
{
    // Drops one character at most, so "aFrance" becomes "France" and a second pass changes
    // nothing.
    if (!stored.empty() && ((stored[0] >= 'a' && stored[0] <= 'z') || stored[0] == ' ')) return stored.substr(1);
    return stored;
}

std::string& TSimMgr::GetCountryName(std::string& out, int country) const
{
    out.clear();
    if (country >= 0 && country < kNumStoredCountryNames) out = DisplayFormOfName(fCountryNames[size_t(country)]);
    return out;
}

std::string& TSimMgr::CopyStoredCountryName(std::string& out, int country) const
{
    out.clear();
    if (country >= 0 && country < kNumStoredCountryNames) out = fCountryNames[size_t(country)];
    return out;
}

void TSimMgr::SetStoredCountryName(int country, const std::string& name)
{
    if (country >= 0 && country < kNumStoredCountryNames) fCountryNames[size_t(country)] = name;
}
