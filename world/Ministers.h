// The great power's three ministers as the power keeps them: created, initialised, saved and
// asked for the capital. Their decisions are made by the computer players' work, which replaces
// these classes' behaviour and gives them their saved form; until then their saved part is empty.
#pragma once

#include <cstdint>

#include "platform/TObject.h"

class TCity;
class TStream;

class TMinister : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fPower = -1;
    int16_t fPersonality = 0;

    void Init(int power) { fPower = int16_t(power); }
    void Write(TStream& s) const override {}
    void Read(TStream& s) override {}
};

class TForeignMinister : public TMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // Purchases the minister is set on; they shape the merchant capacity left for other goods.
    uint8_t fBuyCoal = 0;
    uint8_t fBuyIron = 0;
    uint8_t fBuyHorses = 0;

    virtual void TurnHook() {}
    // The minister's own announcement of the suppliers of this turn's purchases.
    virtual void AnnounceSuppliers() {}
};

class TCityInteriorMinister : public TMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // The capital tile of a random world; -1 while no site is chosen.
    virtual int ChooseCapitalTile(TCity& city) { return -1; }
    virtual void CapitalFounded() {}
    virtual void SetupCity(TCity& city) {}
};

class TDefenseMinister : public TMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};
