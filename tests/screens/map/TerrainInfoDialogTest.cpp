// The picture the map's information windows are made of, which no screen of the game makes: made by its class
// name as a pane table makes it, it draws its picture and passes a click up as any picture does.
#include "tests/framework/WidgetFixture.h"

#include "screens/map/UMapUberPicture.h"
#include "screens/map/UTownNameDialog.h"

namespace {

using fwtest::Seen;
using wtest::Plain;

constexpr int16_t kInfoPicture = 2300;
constexpr uint8_t kInfoIndex = 63;

class TerrainInfoDialogTest : public wtest::WidgetTest {
protected:
    std::vector<wtest::TestPicture> Pictures() const override { return {Plain(kInfoPicture, 120, 80, kInfoIndex)}; }
};

TEST_F(TerrainInfoDialogTest, MadeByNameItDrawsItsPictureAndPassesAClickUp)
{
    RegisterMapScreenClasses();
    const os::RuntimeClass* cls = os::RuntimeClass::FromName("TTerrainInfoDialog");
    ASSERT_NE(cls, nullptr) << "registered for the information windows' pane tables";
    auto* info = dynamic_cast<TNoHilitePicture*>(cls->CreateObject());
    ASSERT_NE(info, nullptr) << "a picture without a hilite of its own";
    EXPECT_STREQ(info->GetRuntimeClass()->fClassName, "TTerrainInfoDialog");
    info->TView::Init(0, fRoot, Point{200, 150}, Point{120, 80});
    info->fIdentifier = MakeFourCC("tinf");
    info->SetPicture(kInfoPicture, true);
    EXPECT_EQ(Pixel(210, 160), kInfoIndex);
    EXPECT_EQ(Pixel(319, 229), kInfoIndex);
    EXPECT_NE(Pixel(199, 160), kInfoIndex) << "nothing outside its frame";
    Click(250, 180);
    EXPECT_EQ(fRoot->fSeen, (std::vector<Seen>{{kEvtPictureDefault, MakeFourCC("tinf")}}));
    EXPECT_EQ(Pixel(250, 180), kInfoIndex) << "still its picture after the click";
}

} // namespace
