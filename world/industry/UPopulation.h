// The workforce of a great power's industry: workers by skill, this turn's labour, feeding from
// the national stocks with starvation, consumer goods and growth.
#pragma once

#include <array>
#include <cstdint>

#include "platform/TObject.h"
#include "world/industry/UCommodity.h"
#include "world/industry/ULaborPool.h"

class TCity;

// Labour levels, named by the labour one worker of the level supplies.
enum LabourLevel : int16_t {
    kLabourNone = 0,
    kLabourUntrained = 1,
    kLabourTrained = 2,
    kLabourExpert = 4,
};

// What a meal of the workforce leaves and costs; figures of one feeding.
struct FoodOutcome {
    int32_t fGrain = 0, fProduce = 0, fFish = 0, fLivestock = 0, fCanned = 0;   // stocks afterwards
    int32_t fIdled = 0;      // workers fed by substitutes, kept from work
    int32_t fStarving = 0;   // workers no food reached
};

class TPopulationMgr : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TCity* fCity = nullptr;        // the owning industry (not owned)
    int16_t fHeadCount = 0;        // workers of all skills
    float fHeadCountReal = 0;      // the same, lowered with fHeadCount when workers die
    TLaborPool fAll;               // every worker
    TLaborPool fAvailable;         // workers not yet given to orders this turn
    TLaborPool fIdle;              // workers kept from work by substitute food
    int16_t fFreeLabour = 0;       // labour not yet committed this turn, power-plant labour included
    int16_t fPowerLabour = 0;      // labour of the power plant this turn
    int16_t fConsumerTurn = 0;     // 0-3: where the rotation of consumer goods goes on
    std::array<int16_t, kNumCommodities> fDemand{};

    void Init(TCity* city);

    virtual void CopyPool(const TLaborPool& source, TLaborPool& destination);
    virtual void SetWorkers(int16_t untrained, int16_t trained, int16_t expert);
    virtual void SetHeadCount(int16_t n);
    // Workers leave for good, from the given level (1, 2 or 4) upwards; a negative n adds them
    // back at that level. Returns the number removed.
    virtual int32_t RemoveWorkers(int16_t level, int32_t n);
    virtual void FeedPopulation();
    virtual int32_t PreviewFood(int32_t& idled, int32_t& starving);
    virtual bool ConsumeGoods();
    // The clothing and furniture a computer power set aside for its workers (the city's allotment) are
    // what they use this turn: the skilled workers' shares of the two (reckoned as ConsumeGoods does, the
    // rotation moving on) come out of the allotment, the rest of it goes back to the stocks, and the
    // allotment is emptied. True when the allotment fell short of a share.
    bool UseGoodsAllotment(std::array<int16_t, 2>& allotment);
    virtual void TurnUpdate();
    virtual float GetGrowthFactor();
    virtual void TakeFromAvailable(int16_t level, int32_t n);
    virtual const std::array<int16_t, kNumCommodities>& GetDemand();

    void AddExperts(int16_t n);

    void Write(TStream& s) const override;
    void Read(TStream& s) override;

    // The feeding rule on given stocks, changing nothing: shared by the meal and its preview.
    static FoodOutcome ComputeMeal(int32_t headCount, int32_t grain, int32_t produce, int32_t fish,
                                   int32_t livestock, int32_t canned);

private:
    // Shares of hardware, clothing and furniture that k units starting at a turn give.
    static void ConsumerShares(int32_t k, int32_t turn, int32_t shares[3], int32_t* endTurn);
    void AddToLevel(int16_t level, int32_t n);
};
