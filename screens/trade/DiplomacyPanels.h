// The six side panels of the diplomacy screen below the map: information (with the map key), treaties,
// grants, trade policy, the council's coming vote and the other powers' offers. Each draws its own captions
// and, through its choice controls, sets the map's tool; the offers panel puts a proposal or question to the
// player and waits for the answer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/USmallViews.h"

class TDiplomacyMapView;

constexpr Point kPanelShownAt{57, 354};
constexpr Point kPanelHiddenAt{57, 800};
constexpr Point kPanelAwayAt{2000, 2000};

// String lists of the screen.
constexpr int32_t kListDiplomacyScreen = 10035;
constexpr int32_t kListDiplomacyQuestions = 10025;
constexpr int32_t kListNetworkWait = 10050;
constexpr int32_t kListProposals = 10058;
constexpr int32_t kListRefusals = 10068;
constexpr int32_t kListDiplomacyMessages = 10077;

// Draws a caption twice: in colour id 11115 one pixel right of and below the screen point, then in 11112 at
// it; the port's origin is the panel's, whose screen origin is given. justification 1 centres on x.
void DrawPanelCaption(const std::string& text, Point screen, Point origin, int16_t size,
                      int16_t justification = 0, int16_t font = -1);

class TPanelView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TDiplomacyMapView* fMap = nullptr; // the superview

    virtual void Activate() {}
    void PostCreate(int32_t context) override;
    TDiplomacyMapView* Map();
    TObject* Clone() const override { return nullptr; }

protected:
    // The caption at a screen point, in this panel's coordinates.
    void Caption(const std::string& text, Point screen, int16_t size, int16_t justification = 0,
                 int16_t font = -1);
    void Title(int32_t item);
};

class TTreatiesView : public TPanelView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void PostCreate(int32_t context) override;
    void Activate() override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void Draw(const Rect& rect) override;
};

class TGrantsView : public TPanelView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void PostCreate(int32_t context) override;
    void Activate() override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void Draw(const Rect& rect) override;
};

class TTradePanelView : public TPanelView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void PostCreate(int32_t context) override;
    void Activate() override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void Draw(const Rect& rect) override;
};

class TInfoPanelView : public TPanelView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::array<int16_t, 4> fKeyList{-1, -1, -1, -1}; // the commodity icons of the key in trade mode
    int32_t fKeyMode = 0;

    virtual void SetCountry(int32_t country);
    void PostCreate(int32_t context) override;
    void Activate() override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void Draw(const Rect& rect) override;
};

class TCouncilPanelView : public TPanelView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void Draw(const Rect& rect) override;
};

// The answer the offers panel waits for; it outlives the panel so that a wait whose panel went away ends.
struct OfferAnswer {
    FourCC fAnswer = 0; // 0 while waiting, 'acce' or 'reje'
    bool fPanelGone = false;
};

class TOffersPanelView : public TPanelView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::shared_ptr<OfferAnswer> fAnswer = std::make_shared<OfferAnswer>();
    TView* fAccept = nullptr;
    TView* fReject = nullptr;

    ~TOffersPanelView() override;
    // The proposal's text (empty for code 305), or the waiting note for 666.
    static std::string OfferText(int32_t player, int32_t proposer, int32_t code);
    static std::string QuestionText(int32_t player, int32_t nation, int32_t power, int32_t kind);
    virtual bool ShowOffer(int32_t player, int32_t proposer, int32_t code);
    bool AskOffer(int32_t player, int32_t nation, int32_t power, int32_t kind);
    void PostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    int32_t DoKeyEvent(KeyEventRec& key) override;
    void Free() override;

private:
    void ShowCluster(bool sheet);
    bool WaitForAnswer();
};

// The legend of the information panel: its picture and captions by the map's colouring.
class TMapKey : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fMode = 0;

    void SetMode(int32_t mode);
    void PostCreate(int32_t context) override;
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return nullptr; }
};

// Registers the diplomacy screens' view classes (once).
void RegisterDiplomacyClasses();
