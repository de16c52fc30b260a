// The lounge's furniture where its template places its zones and texts: the door out and the writing desk
// drawn where their click areas lie, dark wood under every text the lounge writes light and paper under the
// information bar, which writes dark, so the gathering lounge's engraving shows only between them.
#include <gtest/gtest.h>

#include <string>

#include "framework/ViewTemplates.h"
#include "screens/shell/MultiplayerTemplates.h"
#include "tools/LoungeArt.h"

namespace {

std::string Name(FourCC id)
{
    return {char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
}

TEST(LoungeArtTest, TheFurnitureStandsUnderTheZonesAndTheTexts)
{
    const tools::RgbaImage furniture = tools::LoungeArt("lounge furniture", 640, 480);
    ASSERT_EQ(furniture.fWidth, 640);
    const ViewTemplate* lounge = MultiplayerTemplates().Find(1508);
    ASSERT_NE(lounge, nullptr);
    enum class Under { Anything, Dark, Light };
    auto covered = [&](const PaneSpec& p, Under under) {
        int inside = 0, total = 0;
        for (int32_t y = p.fTop; y < p.fTop + p.fHeight; ++y)
            for (int32_t x = p.fLeft; x < p.fLeft + p.fWidth; ++x) {
                const tools::Rgba c = furniture.At(x, y);
                ++total;
                const int sum = c.r + c.g + c.b;
                if (c.a == 255 && (under == Under::Anything || (under == Under::Dark && sum < 3 * 90) ||
                                   (under == Under::Light && sum > 3 * 180)))
                    ++inside;
            }
        return total > 0 && inside * 10 >= total * 9;
    };
    int zones = 0, texts = 0;
    for (const PaneSpec& p : lounge->fPanes) {
        const std::string cls = p.fClass;
        if (p.fDepth == 2 && cls == "TControl" && p.fEnabled) {
            // 'send', 'cncl', 'canc': something drawn there.
            ++zones;
            EXPECT_TRUE(covered(p, Under::Anything)) << Name(p.fIdentifier);
        }
        if (cls == "TStaticText" || cls == "TDropShadowText" || cls == "TInfoBarText") {
            ++texts;
            EXPECT_TRUE(covered(p, cls == "TInfoBarText" ? Under::Light : Under::Dark)) << Name(p.fIdentifier);
        }
    }
    EXPECT_EQ(zones, 3);
    EXPECT_EQ(texts, 10) << "the message line, seven names, the game's name and the information bar";
    EXPECT_EQ(furniture.At(200, 10).a, 0) << "the engraving shows between the furniture";
}

} // namespace
