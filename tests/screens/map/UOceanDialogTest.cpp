// The fleet map's labels: a name that would print over one already placed moves a line down, else a line
// up, else is left out.
#include "screens/map/UOceanDialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

struct LabelCase {
    const char* fName;
    Rect fWanted;
    std::vector<Rect> fTaken;
    std::optional<Rect> fPlaced;
};

TEST(OceanLabels, ALabelMovesOffTheLabelsAlreadyPlaced)
{
    constexpr int32_t kLine = 15;
    const Rect wanted{100, 50, 180, 65};
    const std::vector<LabelCase> cases = {
        {"nothing taken", wanted, {}, wanted},
        {"a label elsewhere", wanted, {{300, 50, 380, 65}}, wanted},
        {"touching edges do not overlap", wanted, {{180, 50, 240, 65}, {100, 65, 180, 80}}, wanted},
        {"overlapped: a line lower", wanted, {{150, 55, 260, 64}}, Rect{100, 65, 180, 80}},
        {"lower taken too: a line higher", wanted, {{150, 55, 260, 64}, {90, 70, 120, 78}},
         Rect{100, 35, 180, 50}},
        {"all three taken: left out", wanted, {{90, 30, 200, 90}}, std::nullopt},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.fName);
        EXPECT_EQ(PlaceLabel(c.fWanted, c.fTaken, kLine), c.fPlaced);
    }
}

} // namespace
