// The grouping rules of the diplomacy dialogs and the trade-policy panel: which toggles make a dialog ready,
// and how a boycott and the trade policies exclude each other.
#pragma once

#include "framework/UPictureButton.h"

// No member turns on before the dialog's subsidy toggle 'subs' (or its sanction toggle 'sanc') is on.
class TDipDlgCluster : public TUberCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    bool MayTurnOn(TView* member) override;
    TObject* Clone() const override { return new TDipDlgCluster(*this); }
};

// A toggle of its own turned off clears every policy, its own and those of the window's cluster 'clus'.
class TTradePolicyCluster : public TUberCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TTradePolicyCluster(*this); }
};

// Switched on, the boycott clears the chosen policy of the window's cluster 'clus'.
class TBoycottButton : public TToggleButton {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void SetOn(bool on, bool redraw) override;
    TObject* Clone() const override { return new TBoycottButton(*this); }
};

void RegisterDipWidgetClasses();
