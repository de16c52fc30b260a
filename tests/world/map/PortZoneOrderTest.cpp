// The ports made at the capitals of a random world: every machine of a network game founds the capitals in
// its own order (the host the computer's and its own first, a joining machine its own first), and whatever
// the order, each port takes one harbour and one marker tile, and no port's marker lies on another port's
// harbour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/RandomWorldFixture.h"
#include "world/WorldHelpers.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"

namespace {

using PortZoneOrderTest = worldtest::RandomWorldFixture;

struct PortPlaces {
    int fHarbour = -1;
    int fMarker = -1;
    bool operator==(const PortPlaces&) const = default;
};

void PrintTo(const PortPlaces& p, std::ostream* out)
{
    *out << "harbour " << p.fHarbour << " marker " << p.fMarker;
}

// What founding the capitals in the given order leaves: each port's harbour and marker tile by its capital,
// and the zone marker of every tile. The ports are freed again afterwards.
struct Founded {
    std::map<int, PortPlaces> fPorts;
    std::vector<int8_t> fMarkers;
};

Founded FoundInOrder(TMapMgr& map, const std::vector<int>& capitals)
{
    for (int tile : capitals) CreatePortZone(tile);
    Founded founded;
    for (const TPortZone* p = FirstPortZone(); p; p = NextPortZone(p))
        founded.fPorts[p->fPortTile] = {p->fLabelOrigin, p->fMarkerTile};
    for (const TileRec& t : map.fTiles) founded.fMarkers.push_back(t.fZoneMarker);
    for (int tile : capitals) FreePortZoneAt(tile);
    return founded;
}

// The marker tiles that lie on a harbour, each with its port's capital.
std::vector<int> MarkersOnHarbours(const Founded& founded)
{
    std::vector<int> capitals;
    for (const auto& [capital, port] : founded.fPorts)
        for (const auto& [other, otherPort] : founded.fPorts)
            if (port.fMarker >= 0 && port.fMarker == otherPort.fHarbour) capitals.push_back(capital);
    return capitals;
}

// The case a host and a joining machine parted on at their first turn: in the world "Hollin Sedge Three" the
// joining machine's power 0 founded its capital at tile 1669, whose harbour, 1670, is the first free sea tile
// around the harbour (1779) of minor nation 11's capital at 1780. The host made the minor's port first, and
// its marker went to 1670; the joining machine made power 0's first, and the minor's marker went to 1671.
TEST_F(PortZoneOrderTest, APortsMarkerIsTheSameWhicheverNeighbourIsFoundedFirst)
{
    Make("Hollin Sedge Three");
    const int power = 1669, minor = 1780;
    ASSERT_EQ(fMap.fTiles[size_t(power)].fOwner, 0);
    ASSERT_EQ(fMap.fTiles[size_t(minor)].fOwner, 11);
    for (int capital : {power, minor}) fMap.fTiles[size_t(capital)].fFlags |= kTileNationalCapital;

    const Founded host = FoundInOrder(fMap, {minor, power});
    const Founded joining = FoundInOrder(fMap, {power, minor});
    ASSERT_EQ(host.fPorts.size(), 2u);
    EXPECT_EQ(host.fPorts.at(power).fHarbour, 1670);
    EXPECT_EQ(host.fPorts.at(minor).fHarbour, 1779);
    EXPECT_EQ(host.fPorts.at(minor).fMarker, 1671) << "beside the harbour of power 0, not on it";
    EXPECT_EQ(joining.fPorts, host.fPorts);
    EXPECT_TRUE(joining.fMarkers == host.fMarkers);
    EXPECT_EQ(MarkersOnHarbours(host), std::vector<int>{});
}

// Capitals close together on the coasts of three worlds, founded in the order of their tiles and in the
// reverse order: the same harbours, marker tiles and map markers, and no marker on a harbour.
TEST_F(PortZoneOrderTest, PortsCrowdedOnACoastTakeTheSamePlacesInAnyOrder)
{
    for (const char* seed : {"Hollin Sedge Three", "Talvorensia", "Estmark"}) {
        SCOPED_TRACE(seed);
        Make(seed);
        // Land tiles with a sea tile beside them as close together as capitals can be, two tiles apart along
        // every coast: no sea tile touches two of them, so that each is a country's one capital on its
        // stretch of coast (two capitals would otherwise share a harbour, and the later port open onto the
        // first).
        std::vector<int> capitals;
        std::vector<bool> touched(size_t(kNumTiles), false);
        int16_t around[kNumDirections];
        for (int i = 0; i < kNumTiles; ++i) {
            if (!IsLandTile(fMap.fTiles[size_t(i)])) continue;
            fMap.GetTileNeighbors(i, around);
            const auto sea = [this](int16_t n) { return n >= 0 && IsSeaTile(fMap.fTiles[size_t(n)]); };
            const auto taken = [&](int16_t n) { return sea(n) && touched[size_t(n)]; };
            if (std::none_of(std::begin(around), std::end(around), sea) ||
                std::any_of(std::begin(around), std::end(around), taken))
                continue;
            capitals.push_back(i);
            for (int16_t n : around)
                if (sea(n)) touched[size_t(n)] = true;
        }
        for (int capital : capitals) fMap.fTiles[size_t(capital)].fFlags |= kTileNationalCapital;
        const Founded forward = FoundInOrder(fMap, capitals);
        const Founded backward = FoundInOrder(fMap, std::vector<int>(capitals.rbegin(), capitals.rend()));
        ASSERT_GT(forward.fPorts.size(), 100u);
        size_t differing = 0;
        for (const auto& [capital, port] : forward.fPorts) {
            const auto other = backward.fPorts.find(capital);
            if (other == backward.fPorts.end() || !(other->second == port)) ++differing;
        }
        EXPECT_EQ(differing, 0u) << "of " << forward.fPorts.size() << " ports";
        EXPECT_EQ(backward.fPorts.size(), forward.fPorts.size());
        EXPECT_TRUE(forward.fMarkers == backward.fMarkers);
        EXPECT_EQ(MarkersOnHarbours(forward), std::vector<int>{});
        EXPECT_EQ(MarkersOnHarbours(backward), std::vector<int>{});
        for (int capital : capitals) fMap.fTiles[size_t(capital)].fFlags &= uint16_t(~kTileNationalCapital);
    }
}

} // namespace
