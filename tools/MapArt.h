// The pictures of the default data set that come from the free art packages or that the builder draws
// itself: the map's terrain, coast, river and rail pictures, towns, civilians, army and fleet markers,
// flags, badges, goods icons, country region masks and cursors. A picture is named in the picture lists
// of data/pictures/ by a recipe ("terrain 5", "civilian 2 lit"); see data/README.md.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/ArtImage.h"
#include "tools/ArtSources.h"

namespace tools {

// Map geometry of the pictures: a tile is a 64 x 64 square, odd rows shifted 32 pixels right. A tile's
// six sides, by direction (0 north-east ... 5 north-west), are stretches of its square's border; the
// middle of each is where rivers and rails cross it.
constexpr int32_t kTileSize = 64;
struct SidePoint {
    int32_t fX, fY;
};
constexpr SidePoint kSideMiddle[6] = {{48, 0}, {63, 32}, {48, 63}, {16, 63}, {0, 32}, {16, 0}};

// The side pair of each joining river piece (pictures 10048-10063) and the outlet side of each spring
// piece (pictures 10086-10093), as the world's tile art numbers them.
constexpr int kRiverJoinSides[16][2] = {{0, 2}, {0, 3}, {0, 4}, {0, 4}, {1, 3}, {1, 3}, {1, 4}, {1, 4},
                                        {1, 4}, {1, 4}, {1, 5}, {1, 5}, {2, 4}, {2, 4}, {2, 5}, {3, 5}};
constexpr int kRiverSpringSide[8] = {0, 1, 1, 2, 3, 4, 4, 5};

// The ship sheets of the navy's screens, cells of 80 x 45. Pictures 3514 (the warships: each class's
// unselected picture at its column, its selected one 80 pixels further) and 3515 (the merchant ships, a
// cell each), in the order of the classes below; -1 for a class the sheet does not hold.
constexpr int kWarshipSheetClasses[8] = {3, 4, 7, 8, 9, 11, 12, 13};
constexpr int kMerchantSheetClasses[5] = {1, 2, 5, 6, 10};
int WarshipSheetColumn(int shipClass);
int MerchantSheetColumn(int shipClass);

// The heraldry of the twenty-three nations: field and charge colours and a charge, all our own.
struct Heraldry {
    Rgba fField;
    Rgba fCharge;
    int fDivision; // 0 plain, 1 per pale, 2 per fess, 3 quarterly, 4 bend, 5 cross, 6 saltire, 7 chief
    int fCharge2;  // 0 none, 1 star, 2 disc, 3 crown, 4 lozenge
};
const Heraldry& NationHeraldry(int country);
// The nation's colour on the map (the palette colour the game gives its colour code).
Rgba NationColour(int country, const PaletteMapper& palette);

class ArtBook {
public:
    ArtBook(const ArtSources& sources, const PaletteMapper& palette, std::vector<uint8_t> politicalMap = {});

    // Draws the picture of a recipe at the size the picture list gives. Null, with the reason, when the
    // recipe is unknown or the art it needs is missing.
    std::optional<RgbaImage> Make(const std::string& recipe, int32_t width, int32_t height,
                                  std::string* error);

    // Every recipe word the book knows ("terrain", "river", ...).
    static const std::vector<std::string>& RecipeWords();
    // A sea order marker m (1 a buoy, 2-6 the orders: blockade, in harbour, sail, patrol, invade) of the
    // power, size x size: the sign on a medallion in the power's colour. The fleet map's small cells and
    // the detailed map's fleet pictures draw the same.
    RgbaImage OrderMarker(int m, int country, int size);

private:
    const ArtSources& fSources;
    const PaletteMapper& fPalette;
    std::vector<uint8_t> fPoliticalMap;
    std::map<std::string, RgbaImage> fCache;
    std::string fError;
    // The season a picture set draws its terrain in: 0 summer (the first set), 1 autumn, 2 winter.
    int fSeason = 0;

    // Loaded (and cached) art; an empty picture and fError set when missing.
    const RgbaImage& Art(const std::string& package, const std::string& pattern);
    // A seamless 64 x 64 square of a hexagonal texture laid out in its own pattern.
    const RgbaImage& Texture(const std::string& name);
    RgbaImage Sprite(const std::string& package, const std::string& pattern, int32_t width, int32_t height,
                     bool bottom = true);

    RgbaImage Terrain(int cell);
    RgbaImage TerrainFeature(int cell, bool edge);
    RgbaImage Sea(int wave);
    RgbaImage Coast(int v, bool alternate, bool mouths);
    RgbaImage River(int piece);
    RgbaImage Rail(int direction, bool building);
    RgbaImage Civilian(int cell, int form);
    RgbaImage Town(const std::string& what);
    RgbaImage Army(int n);
    RgbaImage SmallFlags(int32_t width, int32_t height);
    RgbaImage Fleets(int era, int country, int32_t width, int32_t height);
    RgbaImage Commodity(int i);
    // The goods of commodity i fitted into width x height (IconArt.cpp).
    RgbaImage CommoditySprite(int i, int32_t width, int32_t height);
    // A worker of grade 1 (untrained), 2 (trained) or 3 (expert), as the industry screen's placards show
    // them, fitted into width x height (IconArt.cpp).
    RgbaImage WorkerSprite(int grade, int32_t width, int32_t height);
    // An empty building site's marker on the industry screen's town: a staked plot and a sign with the goods
    // the building will make (IndustryArt.cpp).
    void SiteMarker(RgbaImage& img, int32_t left, int32_t top, int32_t width, int32_t height, int goods);
    // A cell of one of the tile set's sheets (cells of cellW x cellH, a pixel of border around each).
    RgbaImage AmplioSprite(const std::string& file, int row, int column, int32_t cellW, int32_t cellH,
                           int32_t width, int32_t height, bool bottom);
    RgbaImage Sheep(int32_t size);
    RgbaImage ResourceArt(int group, bool improvement, int32_t width, int32_t height);
    RgbaImage ResourceStrip(int32_t width, int32_t height);
    RgbaImage SmallIcons(int32_t width, int32_t height);
    RgbaImage WorldIcons(int32_t width, int32_t height);
    RgbaImage Plate(int commodity, int32_t width, int32_t height);
    RgbaImage DetailWorld(int n, int32_t width, int32_t height);
    RgbaImage MoveArrows(int32_t width, int32_t height);
    RgbaImage DiplomacyIcons(int32_t width, int32_t height);
    RgbaImage CountryMarkers(int era, int country, int32_t width, int32_t height);
    RgbaImage MapFill(int country, int32_t width, int32_t height);
    RgbaImage ArmyPlacard(int kind, bool greyed, int32_t width, int32_t height);
    RgbaImage UpgradeButton(int32_t width, int32_t height);
    // The industry screen (IndustryArt.cpp).
    RgbaImage FreecolBuilding(const std::string& name, int32_t width, int32_t height);
    RgbaImage ConstructionSite(int32_t width, int32_t height);
    RgbaImage Refinery(int level, int32_t width, int32_t height);
    RgbaImage Station(int level, int32_t width, int32_t height, int32_t originX, int32_t originY);
    RgbaImage TownHouses(int level, int32_t width, int32_t height);
    RgbaImage BuildingArt(int building, int level);
    RgbaImage Building(int building, int level, int form);
    RgbaImage IndustryExtra(int n);
    RgbaImage IndustryAnimation(int row, int slot);
    RgbaImage IndustryBackground(int32_t width, int32_t height);
    RgbaImage IndustryPlacard(int n, int32_t width, int32_t height);
    // The domestic screens (DomesticArt.cpp): a technology's scene, its store button (raised or
    // pressed), its history plate and its text page's picture; a picture painted under the panes of the
    // template that shows it (the technology store, the building windows and dialogs).
    RgbaImage TechnologyScene(int technology, int32_t width, int32_t height);
    RgbaImage TechnologyButton(int technology, bool pressed, int32_t width, int32_t height);
    RgbaImage TechnologyPlate(int technology, int32_t width, int32_t height);
    RgbaImage TechnologyPage(int technology, int32_t width, int32_t height);
    RgbaImage PaintedToTemplate(int32_t picture, int32_t width, int32_t height);
    // What a building window's amount cluster makes, by the cluster's identifier: the goods of a commodity
    // tag, the trade school's trained workers and experts, the railway's wagons, the power plant's power and
    // the new workers of the population (DomesticArt.cpp).
    RgbaImage ProductSprite(uint32_t cluster, int32_t width, int32_t height);
    // The trade school's story over its equations, in the areas 'equ1' to 'equ3': the untrained worker on
    // his way, the paper and money his training costs, and the trained worker and the expert he becomes.
    void SchoolStory(RgbaImage& img, uint32_t area, int left, int top, int right, int bottom);
    // The windows' paper, lightened, the size given (empty when the package is missing).
    RgbaImage WindowPaper(int32_t width, int32_t height);
    // The store's page corners (turning back or on) and the building windows' expansion flag.
    RgbaImage PageCorner(bool next, int32_t width, int32_t height);
    RgbaImage ExpansionFlag(int32_t width, int32_t height);
    // The engineer's dialog: its strips (0 top, 1 bottom, 2 middle) and its options' buttons.
    RgbaImage EngineerStrip(int part, int32_t width, int32_t height);
    RgbaImage EngineerButton(const std::string& work, bool pressed, int32_t width, int32_t height);
    // Frame `frame` of `frames` of a civilian kind's work on the map (a tile's size).
    RgbaImage CivilianWork(int kind, int frame, int frames);
    // The strategic map screen (MapScreenArt.cpp): the frame around the map and the toolbar, and the
    // toolbar's buttons by their symbol, raised or pressed.
    RgbaImage MapFrame(int32_t width, int32_t height, bool editor = false);
    // The battlefield's ground by type, and the field: the ground with the land battle's hexes drawn on it.
    RgbaImage BattleGround(int type, int32_t width, int32_t height);
    RgbaImage BattleField(int type, int32_t width, int32_t height);
    RgbaImage BattleFort(int32_t width, int32_t height);
    RgbaImage BattleWalls(int level, int32_t width, int32_t height);
    RgbaImage BattleTrenches(int32_t width, int32_t height);
    RgbaImage BattleButton(const std::string& symbol, bool pressed, int32_t width, int32_t height);
    RgbaImage BattleFrame(int32_t width, int32_t height, bool sea = false);
    // The sea battle: the water with the field's hexes, the ships of the eight sea types facing right and
    // left, and the wind blowing toward direction 0-5.
    RgbaImage OpenWater(int32_t width, int32_t height);
    RgbaImage BattleSea(int32_t width, int32_t height);
    RgbaImage BattleShips(int32_t width, int32_t height);
    RgbaImage BattleWind(int direction, int32_t width, int32_t height);
    // The end picture of a land battle or (sea) of a sea battle, won or lost, with the power's standard.
    RgbaImage BattleEnd(int power, bool won, bool sea, int32_t width, int32_t height);
    RgbaImage BattleStart(int32_t width, int32_t height);
    RgbaImage BriefingPage(int32_t width, int32_t height);
    RgbaImage BattleBlast(const std::string& what, int frame, int32_t width, int32_t height);
    RgbaImage MapButton(const std::string& symbol, bool pressed, int32_t width, int32_t height);
    // The screens' buttons by style, state and label or symbol (ButtonArt.cpp).
    RgbaImage Button(const std::vector<std::string>& words, int32_t width, int32_t height);
    RgbaImage Badges(int half, int32_t width, int32_t height);
    RgbaImage RegionMask(int country, int32_t width, int32_t height);
    RgbaImage Coat(int country, int32_t width, int32_t height);
    RgbaImage Unit(int kind, int32_t width, int32_t height, bool facingLeft);
    // A unit's figure on a framed panel (the battle toolbar's unit pictures).
    RgbaImage UnitOnPanel(int kind, int32_t width, int32_t height, bool facingLeft);
    RgbaImage UnitSheet(int32_t width, int32_t height, bool chooser);
    RgbaImage Portrait(int kind, int32_t width, int32_t height);
    RgbaImage Ship(int shipClass, int32_t width, int32_t height);
    // Layout "warships", "merchants" or "shipyard" (class c at 80 (c - 1)); none else.
    RgbaImage ShipSheet(const std::string& layout, int32_t width, int32_t height);
    // The armory, shipyard, university and warehouse windows (OrderWindowArt.cpp).
    RgbaImage OrderWindow(const std::vector<std::string>& words, int32_t width, int32_t height);

    // The full screens, dialog backgrounds, globe, tabs and notices (ScreenArt.cpp).
    RgbaImage Screen(const std::string& plan, int32_t width, int32_t height);
    RgbaImage ScreenBackground(const std::string& plan, int32_t width, int32_t height);
    void ScreenElement(RgbaImage& img, const std::string& text);
    bool ScreenText(RgbaImage& img, int face, int32_t left, int32_t top, int32_t width, int32_t height,
                    const std::string& text, Rgba colour, int32_t maxHeight, bool shadow, bool leftAligned);
    // A globe frame on the paper sheet it lies on; (left, top) is its place on the screen, so the sheet's
    // paper joins the screen's around it (the pane showing it draws every pixel).
    RgbaImage Globe(int frame, int frames, int32_t width, int32_t height, int32_t left, int32_t top);
    RgbaImage Tab(int n, int32_t width, int32_t height, int32_t placeLeft = -1, int32_t placeTop = -1,
                  const std::string& label = std::string());
    RgbaImage Notice(int n, int32_t width, int32_t height);
    // The trade screens (TradeArt.cpp): a transport ledger line at its place on the screen (commodity -1
    // the total line), the commodity tab strips of the offer desk and the books, the slider groove; a commodity's goods.
    RgbaImage LedgerLine(int commodity, int32_t left, int32_t top, const std::string& label, int32_t width,
                         int32_t height);
    RgbaImage DealTabs(bool oil, bool selected, int32_t width, int32_t height);
    RgbaImage TradeSlider(int32_t width, int32_t height);
    std::optional<RgbaImage> Goods(int commodity, int32_t width, int32_t height);
    // The diplomacy screen (DiplomacyArt.cpp): the panel tabs, the map keys and the grants plate.
    RgbaImage DiplomacyTabs(bool right, const std::string& chosen, bool phase, int32_t width, int32_t height);
    RgbaImage MapKey(int key, int32_t width, int32_t height);
    RgbaImage GrantsPlate(int32_t width, int32_t height);
};

// Small drawing helpers on full-colour pictures.
void FillCircle(RgbaImage& img, double cx, double cy, double radius, Rgba colour);
void StrokeLine(RgbaImage& img, double x0, double y0, double x1, double y1, double width, Rgba colour);
void FillRectangle(RgbaImage& img, int32_t left, int32_t top, int32_t right, int32_t bottom, Rgba colour);
// The question mark of the screens' query buttons, in the data set's bold book face, as large as the radius
// r allows and centred on (cx, cy): a one-pixel shadow down and right, then the ink. False when the face
// cannot be read (nothing is drawn).
bool DrawQueryMark(RgbaImage& img, double cx, double cy, double r, Rgba ink, Rgba shadow);
// The domestic screens' end-of-turn (an hourglass) or query (a question mark) button at (left, top) and
// of the size given, raised or pressed (IndustryArt.cpp).
void IndustryToolButton(RgbaImage& img, int left, int top, int width, int height, bool end, bool pressed);
// Draws the nation's arms into the rectangle (a flag when flag is set, else a shield).
void DrawArms(RgbaImage& img, int country, int32_t left, int32_t top, int32_t width, int32_t height,
              bool flag);

} // namespace tools
