// The armies' orders played by clicks on the map at the Normal level: war declared on a neighbouring minor
// nation on the diplomacy screen, the army's province selected by a click on its capital, the attack ordered
// by a click on the enemy's province, the turn ended and the battle fought by the computer and reported; the
// cursor the window shows over a tile of each click code, the information bar's words for a refused click,
// and the selection's mark on the map.
#include "EndToEndOrders.h"

#include <cstdio>

namespace {

TEST_F(EndToEndOrdersTest, Explore)
{
    const int16_t power = StartAtNormal();
    ASSERT_GE(power, 0);
    const Front front = ChooseFront(power);
    ASSERT_TRUE(SelectArmy(front.fFrom));
    for (int i = 0; i < 8; ++i) {
        Run(130);
        char name[32];
        std::snprintf(name, sizeof name, "blink%d", i);
        Keep(name);
    }
    const Point enemy = PointOfCode(5);
    std::printf("enemy %d %d\n", enemy.h, enemy.v);
    const Point refused = PointOfCode(1);
    std::printf("refused at %d %d gInfoBar %p\n", refused.h, refused.v, (void*)gInfoBar);
    Hover(refused);
    std::printf("bar [%s] cursor %u\n", InfoBarText().c_str(), os::CurrentWindowCursor());
    ClickPoint(refused);
    std::printf("bar [%s]\n", InfoBarText().c_str());
    Keep("refused");
}

} // namespace
