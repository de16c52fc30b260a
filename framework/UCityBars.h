// Two clusters of the city and industry screens: the workforce of a national industry by skill (with its
// owner's treasury kept hidden beside it), and a production counter that passes its steps on to the screen.
#pragma once

#include <cstdint>

#include "framework/UPictureButton.h"

class TCityBarCluster : public TUberCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // The national industry of the great power: 'untr', 'trai' and 'prof' show its first labour pool's
    // untrained, trained and expert workers; an optional 'trea' takes the treasury and is hidden.
    virtual void ShowCity(int32_t power);
    TObject* Clone() const override { return new TCityBarCluster(*this); }
};

class TProductionCluster : public TUberCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fReference = 0; // set by the screen that uses the cluster; 0 keeps the steps here
    int16_t fFirst = 0;
    int16_t fSecond = 0;
    int32_t fPairFirst = 0;
    int32_t fPairSecond = 0;

    virtual void SetFirst(int16_t value) { fFirst = value; }
    virtual void SetSecond(int16_t value) { fSecond = value; }
    virtual void SetPair(int32_t first, int32_t second)
    {
        fPairFirst = first;
        fPairSecond = second;
    }
    // Steps (100, 101) go to the superview once the pair's first value and the reference are set.
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void DoPostCreate(int32_t context) override;
    TObject* Clone() const override { return new TProductionCluster(*this); }
};

void RegisterCityBarClasses();
