// Names for a new world, through the installed generator or a plain syllable generator.
#include "world/text/PlaceNames.h"

#include "platform/SeededRandom.h"
#include "world/text/TLanguageMgr.h"
#include "world/turn/TSimMgr.h"

namespace {

TPlaceNameHooks sGenerator;
SeededRandom sPlainRandom(kPlainPlaceNameSeed);

int PlainDraw(int below)
{
    return sPlainRandom.Below(below);
}

void PlainName(std::string& out, int maxLength)
{
    static const char* const kSyllables[] = {"ar",  "bel", "cor", "dan", "el",  "fen", "gar", "hal",
                                             "is",  "jor", "kel", "lun", "mar", "nor", "or",  "pra",
                                             "ros", "sel", "tor", "ul",  "var", "wen", "zan", "ia"};
    constexpr int kCount = int(sizeof(kSyllables) / sizeof(kSyllables[0]));
    out.clear();
    const int syllables = 2 + PlainDraw(3);
    for (int i = 0; i < syllables; ++i) out += kSyllables[PlainDraw(kCount)];
    if (int(out.size()) > maxLength) out.resize(size_t(maxLength));
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = char(out[0] - 'a' + 'A');
}

// A stored country name starts with its grammatical class letter (a space for none), which the grammar
// table's forms read ("in the *", "of *"): a name made without one (one that starts with a capital or a
// sign, "'Ul Hijafrah"), a generated name above all, takes the class the language gives a name without
// asking. A list's name carries its letter already.
void GiveNameItsClass(std::string& name)
{
    if (name.empty()) return;
    if (gLanguageMgr ? gLanguageMgr->StartsWithClassLetter(name)
                     : (name[0] == ' ' || (name[0] >= 'a' && name[0] <= 'z')))
        return;
    const char letter = gLanguageMgr ? char(gLanguageMgr->fDefaultClass) : ' ';
    name.insert(name.begin(), letter);
}

} // namespace

void InstallPlaceNameHooks(const TPlaceNameHooks& generator)
{
    sGenerator = generator;
}

const TPlaceNameHooks& InstalledPlaceNameHooks()
{
    return sGenerator;
}

void SeedPlainPlaceNames(uint32_t seed)
{
    sPlainRandom.SetState(seed);
}

uint32_t PlainPlaceNameState()
{
    return sPlainRandom.GetState();
}

uint32_t PlaceNameState()
{
    return sGenerator.fNameState ? sGenerator.fNameState() : sPlainRandom.GetState();
}

void RestorePlaceNameState(uint32_t state)
{
    if (sGenerator.fSetNameState)
        sGenerator.fSetNameState(state);
    else
        sPlainRandom.SetState(state);
}

void MakeCountryName(std::string& out, int country)
{
    if (sGenerator.fMakeCountryName) {
        sGenerator.fMakeCountryName(out, country);
    } else {
        out.clear();
        if (gSimMgr) gSimMgr->GetListString(kListCountryNames, country, out);
        if (out.empty()) PlainName(out, kMaxGeneratedCountryName);
    }
    GiveNameItsClass(out);
}

void MakeNameForCountry(std::string& out, int country)
{
    if (sGenerator.fMakeNameForCountry) {
        sGenerator.fMakeNameForCountry(out, country);
        return;
    }
    PlainName(out, 14);
}

void MakeProvinceNameFor(std::string& out, int country)
{
    if (sGenerator.fMakeProvinceName) {
        sGenerator.fMakeProvinceName(out, country);
        return;
    }
    if (country >= 0) PlainName(out, 14);
}

void SeedPlaceNamesFromMapName(const std::string& mapName)
{
    if (sGenerator.fSeedFromMapName) sGenerator.fSeedFromMapName(mapName);
}

void SeedPlaceNamesFromClock()
{
    if (sGenerator.fSeedFromClock) sGenerator.fSeedFromClock();
}
