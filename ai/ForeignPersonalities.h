// The six foreign-minister personalities of the computer powers: what each imports, what it offers in
// the trade round, how it answers offers of goods it does not need, and its opening diplomacy.
#pragma once

#include "ai/ForeignMinister.h"

// Splits the computer powers' trade behaviour over six subclasses of TPersonalityForeignMinister.
// Every class overrides ChooseImports, OfferGoods and AnswerUnneededOffer, so the differences
// between personalities lie in those three and in the opening diplomacy. The arms and textile
// ministers declare no diplomacy of their own and keep what they inherit. Each class also has its
// own kRuntimeClass and GetRuntimeClass; a new personality needs both, or it would report its
// parent's class.
class TArmsForeignMinister : public TPersonalityForeignMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TArmsForeignMinister();
    void ChooseImports() override;

protected:
    void OfferGoods() override;
    bool AnswerUnneededOffer(int seller, int quantity, int price, int commodity) override;
};

class TTraderForeignMinister : public TPersonalityForeignMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TTraderForeignMinister();
    void ChooseImports() override;
    // The trader and Jorv ministers both pass 4 here and differ only in the second argument.
    void FirstTurnDiplomacy() override { RequestRandomEmbassies(4, false); }

protected:
    void OfferGoods() override;
    bool AnswerUnneededOffer(int seller, int quantity, int price, int commodity) override;
};

class TTextileForeignMinister : public TPersonalityForeignMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TTextileForeignMinister();
    void ChooseImports() override;

protected:
    void OfferGoods() override;
    bool AnswerUnneededOffer(int seller, int quantity, int price, int commodity) override;
};

class TDiplomatForeignMinister : public TPersonalityForeignMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TDiplomatForeignMinister();
    void ChooseImports() override;
    void FirstTurnDiplomacy() override;

protected:
    void OfferGoods() override;
    bool AnswerUnneededOffer(int seller, int quantity, int price, int commodity) override;
};

class TWendoForeignMinister : public TPersonalityForeignMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    // The only data member added by these six classes, which is why this class alone overrides
    // Write and Read; the two must agree on the field's place in the stream.
    uint8_t fExtra = 0; // stored only
    TWendoForeignMinister();
    void ChooseImports() override;
    void FirstTurnDiplomacy() override { RequestRandomEmbassies(2, true); }
    // The only override of the second turn's diplomacy among the six; the others keep the
    // inherited one.
    void SecondTurnDiplomacy() override;
    void Write(TStream& s) const override;
    void Read(TStream& s) override;

protected:
    void OfferGoods() override;
    bool AnswerUnneededOffer(int seller, int quantity, int price, int commodity) override;
};

class TJorvForeignMinister : public TPersonalityForeignMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TJorvForeignMinister();
    void ChooseImports() override;
    void FirstTurnDiplomacy() override { RequestRandomEmbassies(4, true); }

protected:
    void OfferGoods() override;
    bool AnswerUnneededOffer(int seller, int quantity, int price, int commodity) override;
};
