// Production orders of a great power's industry: standing instructions that turn labour and
// materials into goods, trained workers, units, ships, capacity, power and new workers. Setting a
// quantity commits its inputs at once; the industry's production turn delivers the output.
#pragma once

#include <array>
#include <cstdint>

#include "platform/TObject.h"
#include "world/industry/UCommodity.h"

class TCity;
class TPopulationMgr;

// What a quantity needs: entries 0-22 commodities, then the worker and labour entries below.
constexpr int kRequirementEntries = 63;
using RequirementRec = std::array<int16_t, kRequirementEntries>;
constexpr int kReqTrained = 23;
constexpr int kReqExpert = 24;
constexpr int kReqUntrained = 60;
constexpr int kReqLabour = 61;

// Which requirement bound the last computed maximum.
enum OrderLimit : int16_t {
    kLimitMaterials = 0,
    kLimitLabour = 1,
    kLimitCapacity = 2,
    kLimitMoney = 3,
};

constexpr int kNumShipClasses = 14;
constexpr int kNumCivilianKinds = 9;

class TProductionOrder : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fQuantity = 0;                           // committed now
    TCity* fCity = nullptr;                          // not owned
    TPopulationMgr* fPopulation = nullptr;           // the city's workforce, not owned
    std::array<int16_t, kNumCommodities> fReserved{};   // materials set aside by the quantity
    int16_t fLabourUsed = 0;
    int16_t fLimit = kLimitMaterials;
    int32_t fTotalProduced = 0;
    int16_t fKind = 0;   // output commodity, training level, unit kind, ship class or building

    virtual void Init(TCity* city, int16_t kind);
    // False (nothing changed) when q is negative or above the maximum.
    virtual bool SetQuantity(int16_t q);
    virtual int32_t GetMaxQuantity();
    virtual void Produce() {}
    virtual void Renew() {}
    virtual void ClearRequirements(RequirementRec& record) const { record.fill(0); }
    virtual void GetRequirements(RequirementRec& record, int32_t q) const { ClearRequirements(record); }

    void Write(TStream& s) const override;
    void Read(TStream& s) override;

    // False when fields read from a stream would index outside the tables (a damaged file).
    virtual bool IsSound() const { return true; }

protected:
    // Commits the change d = q - old after fQuantity became q; false refuses (the caller restores).
    virtual bool Commit(int32_t q, int32_t d) { return true; }

    int16_t& Stock(int c);
    int16_t FreeLabour() const;
    int32_t Treasury() const;
    bool OwnerIsHuman() const;
    // Money a person's power may still spend: max(treasury + credit limit / 100, 0).
    int32_t SpendableMoney() const;
};

// A goods order: one unit of output from two inputs (one of each) or from one input (two of it),
// with 2 labour, in a building. Goods orders are standing: renewed each turn up to the wish.
class TItemOrder : public TProductionOrder {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fWanted = 0;       // the owner's wish, kept across turns
    int16_t fInput1 = -1;      // commodity, -1 none
    int16_t fInput2 = -1;
    int16_t fBuilding = 0;

    virtual void InitItem(TCity* city, int16_t kind, int16_t input1, int16_t input2, int16_t building);

    int32_t GetMaxQuantity() override;
    void Produce() override;
    void Renew() override;
    void GetRequirements(RequirementRec& record, int32_t q) const override;

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
    bool IsSound() const override;

protected:
    bool Commit(int32_t q, int32_t d) override;
    virtual int32_t MaterialsMaximum();
    virtual void CommitMaterials(int32_t d);
    void CommitLabourAndCapacity(int32_t q, int32_t d);
};

// Fabric: either fibre may stand in for the other, two fibres a unit.
class TOrItemOrder : public TItemOrder {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void GetRequirements(RequirementRec& record, int32_t q) const override;

protected:
    int32_t MaterialsMaximum() override;
    void CommitMaterials(int32_t d) override;
};

// Transport capacity of the owner, built like goods in the railroad's capacity.
class TCapacityOrder : public TItemOrder {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void Produce() override;
    void Renew() override {}
};

// A larger building: one lumber and one steel a unit of capacity, no labour.
class TExpansionOrder : public TItemOrder {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t GetMaxQuantity() override;
    void Produce() override;
    void Renew() override {}
    void GetRequirements(RequirementRec& record, int32_t q) const override;

protected:
    bool Commit(int32_t q, int32_t d) override;
};

// Military, special and civilian units: inputs, money and one worker of a level each.
class TUnitOrder : public TProductionOrder {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fInput1 = -1;
    int16_t fInput2 = -1;
    int16_t fInput1Amount = 0;   // per unit
    int16_t fInput2Amount = 0;
    int16_t fCost = 0;           // money per unit
    int16_t fLabourLevel = 0;    // 1 untrained, 2 trained, 4 expert, 0 none
    uint8_t fMilitary = 0;

    virtual void InitUnit(TCity* city, int16_t kind, int16_t input1, int16_t amount1, int16_t input2,
                          int16_t amount2, int16_t cost, int16_t labourLevel, bool military);
    // The order trains another kind from now on, with its costs: kind, first input, its amount, second
    // input, its amount, money, labour level (a row of the unit kinds' cost table).
    void SetKind(const int16_t (&row)[7]);

    int32_t GetMaxQuantity() override;
    void Produce() override;
    void GetRequirements(RequirementRec& record, int32_t q) const override;

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
    bool IsSound() const override;

protected:
    bool Commit(int32_t q, int32_t d) override;
};

// Labour from the power plant: 6 labour a fuel.
class TPowerPlantOrder : public TProductionOrder {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fWanted = 0;

    int32_t GetMaxQuantity() override;
    void Renew() override;
    void GetRequirements(RequirementRec& record, int32_t q) const override;

    void Write(TStream& s) const override;
    void Read(TStream& s) override;

protected:
    bool Commit(int32_t q, int32_t d) override;
};

// Workers trained one level up: level 1 untrained to trained, level 2 trained to expert.
class TTrainingOrder : public TProductionOrder {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t GetMaxQuantity() override;
    void Produce() override;
    void GetRequirements(RequirementRec& record, int32_t q) const override;
    bool IsSound() const override;

protected:
    bool Commit(int32_t q, int32_t d) override;
};

// Canned food, made in pairs: 2 grain, 1 produce, 1 meat and 2 labour give 2 cans. Lasts a turn.
class TFoodProcessingOrder : public TProductionOrder {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    bool SetQuantity(int16_t q) override;
    int32_t GetMaxQuantity() override;
    void Produce() override;
    void GetRequirements(RequirementRec& record, int32_t q) const override;

protected:
    bool Commit(int32_t q, int32_t d) override;
};

// New workers: clothing, furniture and canned food each, within the recruitment allowance.
class TPopGrowthOrder : public TProductionOrder {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t GetMaxQuantity() override;
    void Produce() override;
    void GetRequirements(RequirementRec& record, int32_t q) const override;

protected:
    bool Commit(int32_t q, int32_t d) override;
};

// Ships of one class (0 none); materials only.
class TShipOrder : public TProductionOrder {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t GetMaxQuantity() override;
    void Produce() override { Build(); }
    void GetRequirements(RequirementRec& record, int32_t q) const override;

    bool CanBuildOne();
    // True when adding the record's figures to one ship's needs overflows none of them.
    bool FitsWithRequirements(const RequirementRec& record) const;
    void Build();
    bool IsSound() const override;

    // The six materials of a ship and the need of one ship of a class for each.
    static constexpr std::array<int16_t, 6> kShipMaterials = {kLumber, kFabric, kArms, kSteel, kCoal, kFuel};
    static int16_t GetNeed(int16_t shipClass, int materialIndex);

protected:
    bool Commit(int32_t q, int32_t d) override;
};
