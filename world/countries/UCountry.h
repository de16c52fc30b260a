// Countries: the state every nation shares (name, status, treasury, trade policy, units and
// provinces), its saved form, its starting forces and the ways a nation leaves independence.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/TObject.h"
#include "world/WorldHelpers.h"

class TStream;
class TMilitaryUnit;

constexpr int kNumProvinceSlots = 384;      // the province list can name each province once

constexpr int16_t kTradePolicyNormal = 100;
constexpr int16_t kTradePolicyEmbargo = 300;

// Country status: -1 independent; 100 + p conquered by great power p; 200 + p in p's empire.
constexpr int16_t kStatusIndependent = -1;
constexpr int16_t kStatusConqueredBase = 100;
constexpr int16_t kStatusEmpireBase = 200;

// The status ranges: conquered (100-199) and in an empire (200 + a great power).
constexpr bool IsConqueredStatus(int status)
{
    return status >= kStatusConqueredBase && status < kStatusEmpireBase;
}
constexpr bool IsEmpireStatus(int status)
{
    return status >= kStatusEmpireBase && status < kStatusEmpireBase + kNumGreatPowers;
}

constexpr int kStartingCountryTreasury = 5000;
constexpr int kUnitNameRoom = 15;           // characters for a prefixed unit name
constexpr int kUnitNameDraws = 32;          // place names drawn before one is shortened to fit

// The centre tile not worked out (yet): what a saved game and the network's country state hold in its place.
constexpr int32_t kNoCentreTile = -1;

class TCountry : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::string fName;                          // stored form (may begin with a class letter)
    std::string fOriginalName;                  // the name at Init; restored by RestoreIndependence
    int16_t fID = 0;                            // 0-22; great powers 0-6 first
    int16_t fStatus = kStatusIndependent;       // see the status constants
    int32_t fTreasury = 0;                      // money
    std::array<int16_t, kNumCountries> fTradePolicy;   // 100 normal, 300 embargo, 95/90/75/50 subsidy
    std::vector<TMilitaryUnit*> fUnits;         // owned; a unit joins in its own Init
    std::array<int16_t, 30> fUnitOrdinals;      // next ordinal to name a unit of each kind 0-29
    int16_t fNextUnitSerial = 1;                // 1 + the units named so far (saved)
    int32_t fCapitalTile = -1;                  // -1 none
    int32_t fCentreTile = kNoCentreTile;        // this machine's drawing cache; -1 = compute again
    std::vector<int32_t> fProvinces;            // provinces owned, in acquisition order

    TCountry();
    ~TCountry() override;
    TCountry(const TCountry&) = default;        // shallow, as the runtime class copies it

    // Non-virtual operations.
    void Init(int id);
    static std::string& GetDisplayName(const TCountry* country, std::string& out);
    static std::string& GetStoredName(const TCountry* country, std::string& out);
    void SetName(const std::string& name);
    std::string& GetOriginalDisplayName(std::string& out) const;
    int GetCenterTile();
    void SetCenterTile(int tile) { fCentreTile = tile; }
    std::string& MakePlaceName(std::string& out) const;
    int GetTotalGarrisonValue() const;
    int GetArmySize() const;
    bool IsGreatPower() const { return fID >= 0 && fID < kNumGreatPowers; }

    // Virtual operations, in the game's slot order.
    void Write(TStream& s) const override;
    void Read(TStream& s) override;
    void Free() override;
    virtual void WriteSyncState(TStream& s) const;
    virtual void ReadSyncState(TStream& s);
    virtual void CreateStartingForces();
    virtual void AddGarrisonUnit(int province);
    virtual int32_t AdjustTreasury(int32_t delta);
    virtual void NameNewUnits();
    virtual int GetCapitalProvince() const;
    virtual void ReinforceGarrisons();
    virtual void SetTradePolicy(int country, int value);
    virtual void Surrender(int to, int mode);
    virtual void BeConquered(int conqueror);
    virtual void JoinEmpire(int greatPower);
    virtual void RestoreIndependence();
    virtual bool IsInEmpireOf(int greatPower) const { return fStatus == greatPower + kStatusEmpireBase; }
    virtual void RemoveProvince(int province);
    virtual void AddProvince(int province);
    virtual void ResetTradePolicyToward(int country, int how);
    virtual void UseMerchantCapacity(int amount) {}
    virtual int16_t GetOfferedRemaining(int commodity) const { return 0; }
    virtual int16_t GetFreeMerchantCapacity() const { return 0; }
    virtual int16_t GetStock(int commodity) const { return 0; }
    virtual int16_t GetTradeBid(int commodity) const { return 0; }
    virtual void RecordTrade(int commodity, int quantity, int price) {}
    virtual bool WantsOffersFor(int commodity) const { return false; }
    virtual bool HandleTradeOffer(int seller, int quantity, int price, int commodity) { return false; }
    virtual void AddIncomingOffer(int country, int code) {}
    virtual bool IsTradePartner(int country) const { return false; }
    virtual void ReceiveDiplomaticNotice(int from, int code) {}
    virtual bool IsNetworkProxy() const { return false; }
    virtual bool IsNetworkHost() const { return false; }
    virtual bool IsRemote() const { return false; }
    virtual void SetCapitalSite(int tile, const std::string& name) {}

protected:
    void FreeUnits();
    // Reads the country's own fields; false (and the stream failed) on a damaged record.
    bool ReadCountryPart(TStream& s);
};

// The per-kind military value of the units standing in a province.
int GetProvinceGarrisonValue(int province);

// Arrays of 16-bit and 32-bit numbers in the saved forms are written high byte first.
void WriteShortsBE(TStream& s, const int16_t* values, int count);
void ReadShortsBE(TStream& s, int16_t* values, int count);
void WriteLongsBE(TStream& s, const int32_t* values, int count);
void ReadLongsBE(TStream& s, int32_t* values, int count);
// Single-precision figures, each as its four bytes high byte first; a figure that is no finite number
// fails the stream.
void WriteFloatsBE(TStream& s, const float* values, int count);
void ReadFloatsBE(TStream& s, float* values, int count);

// The countries of the game by id; null for an absent country.
extern TCountry* gCountries[kNumCountries];

// Whether a country is in play: its slot holds a country and, for a great power, it has not been
// conquered. A conquered or absorbed minor nation keeps its slot and stays in play.
bool IsCountryInPlay(int country);

// A ranked list of provinces for the computer players, kept sorted by desirability. The comparison
// answers 1 while the record being placed is the more desirable, so insertion walks past the less
// desirable ones and the list rises toward the most desirable at its end; ties draw a coin of the
// run-time generator.
struct ProvinceDesirabilityRec {
    int16_t fProvince;
    int16_t fDesirability;
};

class TProvinceDesirabilityList {
public:
    std::vector<ProvinceDesirabilityRec> fRecords;

    void Init() { fRecords.clear(); }
    // 1 when b's desirability is below a's, -1 when above; a tie draws a coin (1 or -1).
    static int Compare(const ProvinceDesirabilityRec& a, const ProvinceDesirabilityRec& b);
    void InsertSorted(const ProvinceDesirabilityRec& record);
    int GetCount() const { return int(fRecords.size()); }
};
