// The newspaper page (screen 8451): the front page the newspaper phase composed for the great power at this
// machine, laid out in three columns of up to three articles (headline and body, each a wrapped text block
// from the article text file with the slot's arguments filled in), with the dateline and a line of one
// figure that changes with the season.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/UScreenSetups.h"
#include "framework/USmallViews.h"
#include "platform/WAssetMgr.h"
#include "world/managers/TNewsMgr.h"

inline constexpr const char* kNewspaperViewClass = "TNewspaperView";

constexpr int16_t kNewspaperPicture = 8452;
// The pane id of the line of one figure that changes with the season (spelt out so it reads as an id).
inline constexpr char kNewsSeasonLine[5] = {'s', 'p', 'e', 'c', '\0'};
constexpr std::array<int32_t, 3> kNewsColumnLefts = {24, 226, 428};
constexpr int32_t kNewsColumnTop = 80;
constexpr Point kNewsBlockSize{188, 396};

// The text of one article argument: a list of countries or commodities from a bit set, a province's or a
// sea zone's name; empty for any other kind and for a province or zone that does not exist.
std::string NewsArgumentText(int32_t kind, int32_t value);
// The names joined: ", " between them, `lastJoin` before the last.
std::string JoinNames(const std::vector<std::string>& names, const std::string& lastJoin);
// The special line's text for the turn and the power (empty when the power has no object).
std::string NewsSpecialLine(int32_t turn, int32_t power);

class TNewspaperView : public TPicture, public TScreenContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TNewspaperView() = default;
    TNewspaperView(const TNewspaperView& other) : TPicture(other), TScreenContent(other) {}

    // Lays out the front page of the great power `pageId` (0-6).
    virtual void Setup(int16_t pageId);
    void SetUpPage(int16_t page) override { Setup(page); }
    TObject* Clone() const override { return new TNewspaperView(*this); }

private:
    // Adds a text block at (left, y) from the article file's bytes; its height.
    int32_t AddTextBlock(int32_t left, int32_t y, int32_t offset, int32_t length, const TextStyleRec& style,
                         int16_t justification, const std::array<std::string, 4>& arguments);
    // Removes the blocks of an earlier set-up.
    void RemoveBlocks();

    std::unique_ptr<TDataTable> fArticleFile; // open only while Setup runs
};
