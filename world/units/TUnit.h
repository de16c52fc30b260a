// A unit: every piece on the world map that is not a ship. Civilians stand on tiles and military
// units in provinces; each is held by its owner's list and linked into the chain of units at its
// location (the map keeps the head of each chain). Every unit gets a serial number, unique within a
// game, when it is placed.
#pragma once

#include <cstdint>

#include "platform/TObject.h"

class TCountry;
class TStream;

class TUnit : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fKind = 0;          // military kind 0-29 or civilian kind 0-8
    int16_t fLocation = -1;     // a tile (civilians) or a province (military units); -1 off the map
    int32_t fOrder = 0;         // the current order, 0 idle
    int16_t fTarget = -1;       // the order's target (tile or province), -1 none
    TUnit* fPrevious = nullptr; // links in the location chain
    TUnit* fNext = nullptr;
    int16_t fOwner = -1;        // country id
    int16_t fCreationValue = 0; // given to Init, saved, read by nothing
    uint8_t fMilitary = 0;      // 1 military unit, 0 civilian
    int32_t fSerial = 0;        // unique within a game; 0 names no unit

    // Places the unit: kind, order 0, its location (the class's own SetLocation), its owner's list,
    // owner, creation value, no target, and the next serial of the game.
    void Init(int kind, int location, TCountry* owner, int creationValue);
    // Joins the owner's list only, as a unit about to be read does: no serial is drawn, since the
    // one saved with the unit replaces it.
    void JoinOwnerForReading(TCountry* owner);
    // The unit passes to another country's list, where it stands (a nation taking its units back
    // from an overlord, or handing them over).
    void PassTo(TCountry& newOwner);

    // Virtual operations in the game's slot order.
    virtual void SetLocation(int location) {}
    // Once a turn: the order becomes 0 unless it is 2 (garrison).
    virtual void TickOrder();
    virtual void Detach() {}
    virtual void SetOrder(int order, int target);

    bool IsAwayFrom(int location) const { return location != fLocation; }
    bool IsAtOrAny(bool any, int location) const { return any || location == fLocation; }

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
    // Leaves the owner's list and is deleted. Callers detach the unit from the map first; one still
    // standing somewhere leaves its chain here, so no chain keeps a freed unit.
    void Free() override;

protected:
    // The country whose list holds the unit (run time only).
    TCountry* fOwnerCountry = nullptr;

    // Appends the unit to the owner's list of its class; false when the owner has no such list.
    virtual bool AddToOwnerList(TCountry& owner) = 0;
    virtual void RemoveFromOwnerList() = 0;
    // Whether a kind and a location read from a stream suit the class.
    virtual bool IsSoundKind(int kind) const = 0;
    virtual bool IsSoundLocation(int location) const = 0;

    // Takes the unit out of a chain whose head is `head` (null when the location has none).
    void LeaveChain(TUnit** head);
};

// After a game is read: the game's last serial is raised to the highest serial of any unit, so that
// the units placed from now on never repeat one that was read.
void KeepUnitSerialsAhead();
