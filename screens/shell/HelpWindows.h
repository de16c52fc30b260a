// The help window (a topic's contents page, its items' pages and the walk along a chain of topics) and the
// terrain window (up to twelve facts of one tile, its picture twice and the selected fact's explanation).
#pragma once

#include <array>
#include <cstdint>

#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"

struct HelpTopicRec;
class TMapMgr;

constexpr int32_t kTerrainFactSlots = 12;
using TerrainFacts = std::array<int16_t, kTerrainFactSlots>; // fact ids, 0 empty

// The facts of a tile in the order the page lists them; later ones beyond twelve are dropped.
TerrainFacts CollectTerrainFacts(const TMapMgr& map, int32_t tile);

class THelpWindow : public TFloatWindow {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void Close() override;
};

class TTerrainHelpWindow : public TFloatWindow {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void Close() override;
};

class THelpPicture : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    HelpTopicRec* fTopic = nullptr; // the help manager's record
    TDeluxeText* fBody = nullptr;   // inside 'swin'

    virtual void ShowNextTopic();
    virtual void ShowPreviousTopic();
    virtual void ShowContents();
    virtual void ShowItem(int16_t n);
    void PostCreate(int32_t context) override; // makes the body text
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new THelpPicture(*this); }

private:
    void Refresh();
};

class TTerrainHelpPicture : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TDeluxeText* fInfo = nullptr;
    TerrainFacts fItems{};

    virtual void ShowTile(int16_t tile);
    virtual void ShowItem(int16_t k);
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TTerrainHelpPicture(*this); }
};

class TLonelyTileView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fTile = -1;
    virtual void SetTile(int16_t tile);
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TLonelyTileView(*this); }
};

void RegisterHelpWindowClasses();
