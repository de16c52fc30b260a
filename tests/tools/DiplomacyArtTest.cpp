// The diplomacy screen's pictures: the chosen panel tab joined to the panel in the panel's dark while the
// others are parted from it by a seam; the grants and trade tabs changed in the diplomacy phase; the map
// keys showing the very colours the map fills its countries with (the palette entries of the map view's
// relation and treaty codes).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "ScreenArtFixture.h"
#include "framework/UViewMgr.h"
#include "tools/ArtImage.h"
#include "tools/ArtSources.h"
#include "tools/MapArt.h"
#include "tools/Pictures.h"

namespace {

using tools::Rgba;
using tools::RgbaImage;

constexpr Rgba kPanelDark{34, 26, 20, 255};
constexpr Rgba kSeam{40, 30, 22, 255};

class DiplomacyArtTest : public screenart::DrawingTest {
protected:
    Rgba CodeColour(int32_t code) const { return fMapper.Colour(uint8_t(TViewMgr::GetPaletteIndex(code))); }
};

TEST_F(DiplomacyArtTest, TheChosenTabJoinsThePanelAndTheOthersArePartedFromIt)
{
    // The left picture's side toward the panel is its last column, the right picture's its first; the rows
    // are the middles of the template's click zones.
    struct Case {
        const char* fRecipe;
        int fColumn;
        std::vector<std::pair<int, bool>> fRows; // a tab's middle row, and whether it is the chosen one
    };
    const Case cases[] = {
        {"diptabs left info", 39, {{38, true}, {82, false}}},
        {"diptabs left council", 39, {{38, false}, {82, true}}},
        {"diptabs right treaties", 0, {{22, true}, {59, false}, {96, false}}},
        {"diptabs right grants", 0, {{22, false}, {59, true}, {96, false}}},
        {"diptabs right trade", 0, {{22, false}, {59, false}, {96, true}}},
        {"diptabs right offers phase", 0, {{22, true}, {59, false}, {96, false}}},
        {"diptabs right none", 0, {{22, false}, {59, false}, {96, false}}},
    };
    for (const Case& c : cases) {
        const RgbaImage img = Make(c.fRecipe, 40, 120);
        for (const auto& [row, chosen] : c.fRows)
            EXPECT_EQ(img.At(c.fColumn, row), chosen ? kPanelDark : kSeam) << c.fRecipe << " row " << row;
    }
    // In the diplomacy phase the grants and trade tabs are out of use and look it; the treaties tab turns
    // into the offers' tab.
    const RgbaImage normal = Make("diptabs right none", 40, 120), phase = Make("diptabs right none phase", 40, 120);
    for (int row : {22, 59, 96}) {
        bool differs = false;
        for (int x = 4; x < 36; ++x)
            for (int y = row - 10; y < row + 10; ++y) differs = differs || !(normal.At(x, y) == phase.At(x, y));
        EXPECT_TRUE(differs) << "row " << row;
    }
}

TEST_F(DiplomacyArtTest, TheKeysShowTheColoursTheMapFillsWith)
{
    // The relation bands 0-8 left to right under "Hostile" and "Friendly" (codes 200-208), in the relations'
    // key (picture 5014).
    const RgbaImage relations = Make("mapkey 3", 241, 117);
    for (int band = 0; band < 9; ++band)
        EXPECT_EQ(relations.At(38 + 20 * band + 10, 45), CodeColour(200 + band)) << "band " << band;
    // The treaties (picture 5013): peace 67, war 68, pact 66, alliance 65, empire 64, left of their captions.
    const RgbaImage treaties = Make("mapkey 2", 241, 117);
    const struct {
        int fX, fY, fCode;
    } swatches[] = {{36, 43, 67}, {36, 62, 68}, {160, 34, 66}, {160, 51, 65}, {160, 68, 64}};
    for (const auto& s : swatches) EXPECT_EQ(treaties.At(s.fX - 27, s.fY - 5), CodeColour(s.fCode)) << s.fCode;
}

// By "Consulate" and "Embassy" the treaties' key shows a mission open as the map draws it on the nation's
// capital, one or two pennants (the strip's icons at 352 + 16 x level), and beside the caption the house of a
// mission ordered; it showed only the house, which the map never puts on an open mission.
TEST_F(DiplomacyArtTest, TheTreatiesKeyShowsAMissionAsTheMapDrawsIt)
{
    const RgbaImage treaties = Make("mapkey 2", 241, 117);
    const RgbaImage strip = Make("detail 2", 416, 16);
    const struct {
        const char* fWhat;
        int fX, fY, fLevel;
    } kMissions[] = {{"consulate", 36, 102, 1}, {"embassy", 160, 102, 2}};
    for (const auto& m : kMissions) {
        // The icon by the key's caption (its baseline at x, y) at a column from `from` to `to`: the order's
        // sign right before the caption, the pennants left of it.
        const auto shows = [&](int offset, int from, int to) {
            for (int left = from; left <= to; ++left) {
                int inked = 0, same = 0;
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x) {
                        const Rgba cell = strip.At(offset + x, y);
                        if (cell.a != 255 || left + x < 0) continue;
                        ++inked;
                        same += treaties.At(left + x, m.fY - 13 + y) == cell;
                    }
                if (inked > 0 && same == inked) return true;
            }
            return false;
        };
        EXPECT_TRUE(shows(352 + 16 * m.fLevel, m.fX - 40, m.fX - 30))
            << m.fWhat << ": the pennants of the open mission";
        EXPECT_TRUE(shows(320 + 16 * m.fLevel, m.fX - 18, m.fX - 18)) << m.fWhat << ": the house of the mission ordered";
    }
}

// A colour as CIE L*a*b* (D65), from sRGB or, for a person without red or green cones, from the colour as
// that person sees it (the simulation of Vienot, Brettel and Mollon, 1999, in linear RGB).
enum class Sight { kNormal, kDeutan, kProtan };
std::array<double, 3> Lab(Rgba c, Sight sight)
{
    auto linear = [](uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    if (sight != Sight::kNormal) {
        const double k = sight == Sight::kDeutan ? 0.29275 : 0.11238, j = sight == Sight::kDeutan ? 0.02234 : -0.00401;
        const double rg = k * r + (1 - k) * g;
        b = -j * r + j * g + b;
        r = g = rg;
    }
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
                 z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
double Difference(Rgba a, Rgba b, Sight sight)
{
    const auto p = Lab(a, sight), q = Lab(b, sight);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// The treaties colouring's five states (the own country and its empire 64, alliance 65, pact 66, peace 67,
// war 68) read apart: every two differ by at least 12 units of CIE76 to any eye, a person's who lacks red or
// green cones too. War and alliance, two dark browns, differed by 6.8.
TEST_F(DiplomacyArtTest, TheFiveTreatyStatesReadApart)
{
    const struct {
        int32_t fCode;
        const char* fName;
    } kStates[] = {{64, "own or empire"}, {65, "alliance"}, {66, "pact"}, {67, "peace"}, {68, "war"}};
    for (Sight sight : {Sight::kNormal, Sight::kDeutan, Sight::kProtan})
        for (size_t i = 0; i < std::size(kStates); ++i)
            for (size_t j = i + 1; j < std::size(kStates); ++j)
                EXPECT_GE(Difference(CodeColour(kStates[i].fCode), CodeColour(kStates[j].fCode), sight), 12.0)
                    << kStates[i].fName << " and " << kStates[j].fName << " (sight " << int(sight) << ")";
}

// The relations colouring's nine bands (codes 200-208, hostile to friendly) read as one scale: each differs
// from its neighbours by at least 12 units of CIE76 to any eye; the lightness rises from the hostile band to
// the neutral one (band 3, relations 80-100) and falls from there to the friendly one, whose hue is another
// (red to blue, apart to a person without red or green cones too); and no band is taken for a great power's
// own colour (15 units at least). The bands were a yellow, blues, browns and black, two of them (50-79 and
// 206-240) 3 units apart, the neutral one great power 6's teal.
TEST_F(DiplomacyArtTest, TheRelationBandsReadAsAScaleFromHostileToFriendly)
{
    constexpr int32_t kNeutral = 3;
    std::array<Rgba, 9> band{};
    for (int32_t k = 0; k < 9; ++k) band[size_t(k)] = CodeColour(200 + k);
    for (Sight sight : {Sight::kNormal, Sight::kDeutan, Sight::kProtan}) {
        for (size_t k = 0; k + 1 < band.size(); ++k)
            EXPECT_GE(Difference(band[k], band[k + 1], sight), 12.0)
                << "bands " << k << ", " << k + 1 << " (sight " << int(sight) << ")";
        EXPECT_GE(Difference(band[0], band[8], sight), 40.0)
            << "hostile and friendly (sight " << int(sight) << ")";
    }
    for (size_t k = 0; k + 1 < band.size(); ++k) {
        const double l = Lab(band[k], Sight::kNormal)[0], next = Lab(band[k + 1], Sight::kNormal)[0];
        if (int32_t(k) < kNeutral)
            EXPECT_LT(l, next) << "lighter toward neutral: " << k;
        else
            EXPECT_GT(l, next) << "darker toward friendly: " << k;
    }
    for (size_t k = 0; k < band.size(); ++k)
        for (int32_t power = 0; power < 7; ++power)
            EXPECT_GE(Difference(band[k], CodeColour(power), Sight::kNormal), 15.0)
                << "band " << k << ", power " << power;
}

// Every two great powers' colours read apart (20 units of CIE76), and so do their fills on the diplomacy map
// (18 units between the means of the pictures as the palette draws them): two fills of pale paper were 9 to
// 12 units apart.
TEST_F(DiplomacyArtTest, EveryTwoPowersColoursAndFillsReadApart)
{
    const auto mean = [this](int32_t power) {
        const RgbaImage fill = Make("fill " + std::to_string(power), 60, 60);
        std::array<double, 3> sum{};
        for (int32_t y = 0; y < fill.fHeight; ++y)
            for (int32_t x = 0; x < fill.fWidth; ++x) {
                const Rgba p = fill.At(x, y);
                const auto lab = Lab(fMapper.Colour(fMapper.Nearest(p.r, p.g, p.b)), Sight::kNormal);
                for (size_t i = 0; i < 3; ++i) sum[i] += lab[i];
            }
        for (double& v : sum) v /= double(fill.fWidth) * fill.fHeight;
        return sum;
    };
    std::array<std::array<double, 3>, 7> fills{};
    for (int32_t p = 0; p < 7; ++p) fills[size_t(p)] = mean(p);
    for (int32_t a = 0; a < 7; ++a)
        for (int32_t b = a + 1; b < 7; ++b) {
            EXPECT_GE(Difference(CodeColour(a), CodeColour(b), Sight::kNormal), 20.0) << a << " and " << b;
            const auto& p = fills[size_t(a)];
            const auto& q = fills[size_t(b)];
            EXPECT_GE(std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]), 18.0)
                << "fills of " << a << " and " << b;
        }
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The words of picture `number`'s recipe after its first `skip` words in the English picture list.
std::string RecipeWords(int number, size_t skip)
{
    std::ifstream in(std::string(TV_SOURCE_DIR) + "/data/pictures/PictEngl.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int n = 0, w = 0, h = 0;
        std::string kind;
        if (!(words >> n >> w >> h >> kind) || n != number) continue;
        std::string word, out;
        for (size_t k = 0; words >> word; ++k)
            if (k >= skip) out += (out.empty() ? "" : " ") + word;
        return out;
    }
    return {};
}

std::string StringEntry(int list, int entry)
{
    std::ifstream in(std::string(TV_SOURCE_DIR) + "/data/strings/" + std::to_string(list) + ".txt");
    std::string line;
    const std::string key = std::to_string(entry) + " ";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    return {};
}

std::string LastWord(const std::string& text)
{
    return text.substr(text.find_last_of(' ') + 1);
}

// The grants panel's two buttons name the grant's period as the panel's captions over them do, and as the
// grant is paid: once, or each turn (the recurring grant's button read YEARLY; "EACH TURN" stands larger
// on the narrow button than "EVERY TURN" would).
TEST_F(DiplomacyArtTest, TheGrantButtonsNameThePeriodsThePanelCaptions)
{
    // Pictures 5031/5032 (once) and 5033/5034 (each turn): "button paper STATE WORDS"; captions 10035#36, #37.
    const struct {
        int fUp, fOn, fCaption;
    } kButtons[] = {{5031, 5032, 36}, {5033, 5034, 37}};
    for (const auto& b : kButtons) {
        const std::string caption = Lower(StringEntry(10035, b.fCaption));
        ASSERT_FALSE(caption.empty()) << b.fCaption;
        for (int picture : {b.fUp, b.fOn}) {
            const std::string label = Lower(RecipeWords(picture, 3));
            EXPECT_EQ(LastWord(label), LastWord(caption)) << picture << " \"" << label << "\" under \"" << caption << "\"";
            EXPECT_EQ(label.find("year"), std::string::npos) << picture;
        }
    }
}

} // namespace
