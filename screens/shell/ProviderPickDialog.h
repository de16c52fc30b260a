// The provider pick dialog (template 260): when a session is hosted or joined while no provider is open,
// the player chooses how this machine reaches the others. It lists the providers sorted by name, each line
// carrying its place in the provider list; OK (or Enter) takes the selected line, Cancel (or Escape) none.
// Both buttons dismiss the window through its dialog behaviour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/UPictureView.h"
#include "net/CDirectPlay.h"
#include "platform/NativeDialogs.h"

class TRadioTextCluster;

constexpr int32_t kProviderPickTemplate = 260;
constexpr int32_t kListProviderPick = 10260; // 1 the caption, 2 the list's help

class TProviderPickDialog : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void DoPostCreate(int32_t context) override;
    TObject* Clone() const override { return new TProviderPickDialog(*this); }

    // Lists the providers sorted by name (case ignored), each line's value its index in the list given,
    // and selects the first line.
    void ListProviders(const std::vector<NetGuidEntry>& providers);
    // The selected line's index in the list given, -1 none.
    int32_t GetSelectedEntry();

private:
    TRadioTextCluster* Lines();
};

// The dialog run modally over the providers: builds template 260, lists them, poses it and answers the
// chosen provider's index, or -1 (cancelled, or the dialog could not be made).
class CProviderPickDialog : public CStagedDialog {
public:
    explicit CProviderPickDialog(const std::vector<NetGuidEntry>& providers) : fProviders(providers) {}
    int32_t fChosen = -1;

protected:
    int32_t Run() override;

private:
    const std::vector<NetGuidEntry>& fProviders;
};

// The session service's provider pick, as the application installs it (gProviderPickDialog).
int PickProviderInDialog(const std::vector<NetGuidEntry>& providers);

void RegisterProviderPickClasses();
