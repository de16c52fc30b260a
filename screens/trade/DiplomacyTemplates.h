// The templates of the diplomacy screen (2008), the council screen (2016), the battle-report screen (1351)
// and the battle detail window (1352), as pane tables, and the builder that answers them.
#pragma once

#include <cstdint>

#include "framework/ViewTemplates.h"
#include "screens/trade/DiplomacyMapView.h"

class CHostWindow;

constexpr int32_t kScreenBattleDetail = 1352;

const TemplateFamily& DiplomacyTemplates();

// The view factory's builder: the root pane of template 2008, 2016, 1351 or 1352; none for any other number.
TView* BuildDiplomacyTemplates(CHostWindow* host, int32_t number);

// The battle-report map until the battle report's own views exist: the political map of the turn's battles
// with the report's buttons, of which 'okay' goes on with the turn.
class TBattleReportView : public TDiplomacyMapView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void PostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
};
