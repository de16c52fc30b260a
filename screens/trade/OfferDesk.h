// The offer desk (screen 8500): during the trade round every deal in which the person's great power is the
// buyer is put on the desk as an offer, which the person takes in full or in part, or refuses; between
// offers the desk shows a waiting sheet. The commodity tabs open the trade book in place of the sheet, and
// the advice text's wording cycles through the help manager's three offer-text modes.
#pragma once

#include <cstdint>
#include <string>

#include "framework/UScreenSetups.h"
#include "framework/USmallViews.h"

inline constexpr const char* kOfferDeskPictureClass = "TOfferDeskPicture";

constexpr int16_t kOfferDeskPicture = 8530;
constexpr int16_t kOfferDeskBookPicture = 8815;
constexpr int16_t kNoParticularCommodity = 22;
constexpr Point kDeskSheetShown{45, 128};
constexpr Point kDeskWaitShown{45, 165}; // the waiting sheet, on the offer sheet's place below the Forms card
constexpr Point kDeskParked{2000, 2000};
constexpr Point kDeskBookShown{58, 45};

// The advice mode's texts and figures, from the buyer's side: what the 'info' text shows.
struct OfferAdviceFacts {
    int32_t fMode = 0;         // the help manager's offer-text mode 0-2
    int32_t fEmbassy = 0;      // embassy level of the buyer with the seller: 0, 1 or 2
    bool fSellerInEmpire = false;
    int32_t fFavouredPower = -1; // a nation seller's favoured great power, -1 none
    int32_t fStock = 0;
    int32_t fTraded = 0;
    int32_t fCollected = 0;
    int32_t fNeed = 0;
};

class TOfferDeskPicture : public TPicture, public TScreenContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fBuyer = 0;
    int16_t fSeller = 0;
    int32_t fPrice = 0; // money a unit; 0 while the desk only waits
    int16_t fCommodity = kNoParticularCommodity;
    int16_t fQuantity = 0; // offered; after the answer, taken (0 refused)
    int16_t fStopFlag = 0;
    uint8_t fFullAmountFits = 1;
    uint8_t fBookOpen = 0;
    TView* fAcceptButton = nullptr; // subviews, not owned
    TView* fRejectButton = nullptr;

    TOfferDeskPicture() = default;
    TOfferDeskPicture(const TOfferDeskPicture& other);

    // An offer of the seller to the buyer, or with buyer -1 the round's start; another power's deal shows
    // the waiting sheet.
    virtual void PresentOffer(int16_t buyer, int16_t seller, int16_t quantity, int32_t price, int16_t commodity);
    // The person's answer by the button's identifier ('acce' or 'reje'); false when the typed quantity is
    // refused and the offer stays open.
    bool AnswerOffer(FourCC buttonId);
    void ShowTradeBook(bool open);
    void UpdateAdvice();
    // The amount field takes the keys again while an offer waits on the sheet in front: a click on the desk
    // (a button, the book's tabs, the card) had given them to the window, and the typed amount was lost.
    void GiveFieldTheKeys();
    // The advice text for the facts (the seller's stored name, with its grammar class, given).
    static std::string AdviceText(const OfferAdviceFacts& facts, int16_t seller, int16_t buyer,
                                  const std::string& sellerName, int16_t commodity);

    // The trade round's messages: (buyer, seller, quantity, price, commodity).
    void TakeMessage(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) override;

    void PostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    int32_t DoKeyEvent(KeyEventRec& key) override;
    bool HandleMouseUp(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    TObject* Clone() const override { return new TOfferDeskPicture(*this); }

private:
    TView* Sub(const char* id);
    void Park(TView* view, Point where, bool redraw);
    void PressByKey(TView* button);
    OfferAdviceFacts GatherAdviceFacts() const;
};
