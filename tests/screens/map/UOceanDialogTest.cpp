// The fleet map's labels: a name that would print over one already placed moves a line down, else a line
// up, else to the places beside and two lines off; a name that would cross the view's edge is shifted inside
// it. Where every place is taken, a sea's name is left out and a country's covers the least.
#include "screens/map/UOceanDialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

struct LabelCase {
    const char* fName;
    Rect fWanted;
    std::vector<Rect> fTaken;
    std::optional<Rect> fPlaced; // none: no free place (a sea's name is left out)
};

constexpr int32_t kLine = 15;
constexpr Rect kView{0, 0, 512, 448};

std::optional<Rect> FreePlace(const Rect& wanted, const std::vector<Rect>& taken)
{
    bool free = false;
    const Rect placed = PlaceNameNearby(wanted, taken, kLine, kView, free);
    EXPECT_TRUE(placed.left >= kView.left && placed.right <= kView.right && placed.top >= kView.top &&
                placed.bottom <= kView.bottom);
    return free ? std::optional<Rect>(placed) : std::nullopt;
}

TEST(OceanLabels, ALabelMovesOffTheLabelsAlreadyPlaced)
{
    const Rect wanted{100, 50, 180, 65};
    const std::vector<LabelCase> cases = {
        {"nothing taken", wanted, {}, wanted},
        {"a label elsewhere", wanted, {{300, 50, 380, 65}}, wanted},
        {"touching edges do not overlap", wanted, {{180, 50, 240, 65}, {100, 65, 180, 80}}, wanted},
        {"overlapped: a line lower", wanted, {{150, 55, 260, 64}}, Rect{100, 65, 180, 80}},
        {"lower taken too: a line higher", wanted, {{150, 55, 260, 64}, {90, 70, 120, 78}},
         Rect{100, 35, 180, 50}},
        {"every place near taken: none free", wanted, {{10, 20, 270, 100}}, std::nullopt},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.fName);
        EXPECT_EQ(FreePlace(c.fWanted, c.fTaken), c.fPlaced);
    }
}

TEST(OceanLabels, ALabelAtTheViewsEdgeIsShiftedInsideIt)
{
    const std::vector<LabelCase> cases = {
        {"inside: where wanted", {10, 10, 90, 25}, {}, Rect{10, 10, 90, 25}},
        {"touching the edges: where wanted", {0, 433, 80, 448}, {}, Rect{0, 433, 80, 448}},
        {"across the right edge: shifted left", {470, 200, 550, 215}, {}, Rect{432, 200, 512, 215}},
        {"across the left edge: shifted right", {-40, 200, 40, 215}, {}, Rect{0, 200, 80, 215}},
        {"below the bottom: shifted up", {100, 445, 180, 460}, {}, Rect{100, 433, 180, 448}},
        {"above the top: shifted down", {100, -6, 180, 9}, {}, Rect{100, 0, 180, 15}},
        {"in the bottom-right corner: both", {490, 440, 570, 455}, {}, Rect{432, 433, 512, 448}},
        // Shifted in, a name still moves off the names placed: a line lower is the bottom again, so higher.
        {"shifted onto a name: a line higher", {470, 440, 550, 455}, {{400, 435, 512, 448}},
         Rect{432, 418, 512, 433}},
        {"shifted down onto a name: a line lower", {470, -5, 550, 10}, {{440, 0, 500, 14}},
         Rect{432, 15, 512, 30}},
        {"every place inside taken: none free", {470, 440, 550, 455}, {{340, 390, 512, 448}}, std::nullopt},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.fName);
        EXPECT_EQ(FreePlace(c.fWanted, c.fTaken), c.fPlaced);
    }
}

TEST(OceanLabels, ACountrysNameFindsAPlaceNearbyOrCoversTheLeast)
{
    const Rect wanted{100, 50, 180, 65};
    struct Case {
        const char* fName;
        std::vector<Rect> fTaken;
        Rect fPlaced;
        bool fFree;
    };
    const std::vector<Case> cases = {
        {"nothing taken", {}, wanted, true},
        {"overlapped: a line lower", {{150, 55, 260, 64}}, Rect{100, 65, 180, 80}, true},
        {"its lines taken on its right half: half its width left",
         {{150, 20, 400, 95}},
         Rect{60, 50, 140, 65},
         true},
        {"three lines taken across: two lines lower", {{60, 20, 230, 80}}, Rect{100, 80, 180, 95}, true},
        {"five lines taken from the left: a whole width right",
         {{20, 10, 180, 110}},
         Rect{180, 50, 260, 65},
         true},
        // Every place near it covers as much: the first, where it was wanted.
        {"everything near taken: where it covers the least",
         {{0, 0, 512, 58}, {0, 58, 512, 110}},
         wanted,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        bool free = false;
        const Rect placed = PlaceNameNearby(wanted, c.fTaken, kLine, kView, free);
        EXPECT_EQ(placed, c.fPlaced);
        EXPECT_EQ(free, c.fFree);
        EXPECT_TRUE(placed.left >= kView.left && placed.right <= kView.right && placed.top >= kView.top &&
                    placed.bottom <= kView.bottom);
    }
}

} // namespace
