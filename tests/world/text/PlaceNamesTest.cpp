// Country names for a new world carry their grammatical class letter, whatever made them.
#include <gtest/gtest.h>

#include <string>

#include "world/text/PlaceNames.h"
#include "world/text/TLanguageMgr.h"

namespace {

std::string gMade; // what the stand-in generator answers

void StandInCountryName(std::string& out, int /*country*/)
{
    out = gMade;
}

TEST(PlaceNames, ACountryNameMadeWithoutAClassTakesTheLanguagesDefaultClass)
{
    struct Case {
        const char* fTable; // the grammar table, "" none
        const char* fMade;
        const char* fStored;
    };
    const Case kCases[] = {
        {"%[a e m n\n.n_\tthe *\n.m_\t*\n", "Norland", "mNorland"}, // generated: the class given unasked
        // A generated name that opens with an apostrophe: the class letter goes in front of it too.
        {"%[a e m n\n.n_\tthe *\n.m_\t*\n", "'Ul Hijafrah", "m'Ul Hijafrah"},
        {"", "'Ul Hijafrah", " 'Ul Hijafrah"},
        {"%[a e m n\n.n_\tthe *\n.m_\t*\n", "nFree Cities", "nFree Cities"}, // a list's name keeps its own
        {"%[a e m n\n.n_\tthe *\n.m_\t*\n", "mPrussia", "mPrussia"},
        {"%[a e m n\n.n_\tthe *\n", "Norland", "nNorland"},
        {"", "Norland", " Norland"}, // no table: the blank class
        {"%[a e m n\n.n_\tthe *\n.m_\t*\n", "", ""},
    };
    TPlaceNameHooks hooks;
    hooks.fMakeCountryName = &StandInCountryName;
    InstallPlaceNameHooks(hooks);
    for (const Case& c : kCases) {
        TLanguageMgr language;
        language.LoadFromText(c.fTable);
        gLanguageMgr = &language;
        gMade = c.fMade;
        std::string name;
        MakeCountryName(name, 3);
        EXPECT_EQ(name, c.fStored) << c.fTable << " / " << c.fMade;
        // What was made shows as it was made, on the screens and in the texts.
        EXPECT_EQ(language.GetDisplayForm(name), language.GetDisplayForm(c.fMade)) << c.fMade;
        gLanguageMgr = nullptr;
    }
    InstallPlaceNameHooks(TPlaceNameHooks{});
}

} // namespace
