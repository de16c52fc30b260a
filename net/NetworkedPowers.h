// The great-power classes of a network game. Every machine holds all the countries, but each great power is
// decided on one machine: the person's own for the power that person plays, the host for the computer powers
// and the minor nations. Where an operation would decide for a power played elsewhere, these classes send a
// message to the deciding machine instead, or wait for the result to arrive.
#pragma once

#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"

// On the host: a great power a person plays on another machine.
class TProxyGreatPower : public TGreatPower {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t AdjustTreasury(int32_t delta) override;
    void SetTradePolicy(int country, int value) override;
    bool HandleTradeOffer(int seller, int quantity, int price, int commodity) override;
    void AddIncomingOffer(int country, int code) override;
    bool IsNetworkProxy() const override { return true; }
    bool IsRemote() const override { return true; }
    void QueueTurnStartEvent(TTurnStartEvent* event) override;
    void RunIndustryTurn() override {}
    void ShowNewspaperFor() override {}
    void AnswerIncomingOffers() override;
    uint8_t AskPlayerOnNationAttacked(int nation, int attacker) override;
    uint8_t AskPlayerToJoinWar(int a, int b, int side) override;
    void ShowGameOver() override;
    bool PayMoneyLenders() override { return false; }
};

// On the host: the host player's own great power.
class THostGreatPower : public TGreatPower {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint8_t fGameOverAnnounced = 0; // its 'lost' has been sent

    bool HandleTradeOffer(int seller, int quantity, int price, int commodity) override;
    bool IsNetworkHost() const override { return true; }
    void AnswerIncomingOffers() override;
    void ShowGameOver() override;
};

// On a client: the client player's own great power.
class TClientGreatPower : public TGreatPower {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    bool IsNetworkProxy() const override { return true; }
    bool IsRemote() const override { return false; }
    void AcceptIncomingOffer(int position) override;
    void RefuseIncomingOffer(int position) override;
    void AnswerIncomingOffers() override;
    uint8_t AskPlayerOnNationAttacked(int nation, int attacker) override;
    uint8_t AskPlayerToJoinWar(int a, int b, int side) override;
    void ShowGameOver() override;
};

// On a client: every great power not played on it; its state comes from the host's messages.
class TRemoteGreatPower : public TGreatPower {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    bool IsRemote() const override { return true; }
    void SetCapitalSite(int tile, const std::string& name) override;
    void RunIndustryTurn() override {}
    void MakeIndustryReport() override {}
    void SortCivilians() override {}
    void ClearIncomingOffers() override {}
    void ClearNotices() override {}
    void BringEmpireIntoWar(int) override {}
    void AnswerIncomingOffers() override;
    void ShowGameOver() override;
    bool PayMoneyLenders() override { return false; }
};

// On a client: every minor nation.
class TRemoteMinor : public TMinor {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    bool IsRemote() const override { return true; }
    void SetCapitalSite(int tile, const std::string& name) override;
};

// A new, not yet set-up object of the class for a great power of a network game by its player kind (1 the
// person here, 3 a person on another machine, any other on a client: not played there), or null when the
// ordinary classes serve (a single game, a computer power on the host); and a client's minor nation. The
// multiplayer manager installs them as the turn engine's makers.
TGreatPower* MakeNetworkGreatPower(int power, int playerKind);
TMinor* MakeNetworkMinor(int country);
