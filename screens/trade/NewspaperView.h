// The newspaper page (screen 8451): the front page the newspaper phase composed for the great power at this
// machine, laid out in three columns of up to three articles (headline and body, each a wrapped text block
// from the article text file with the slot's arguments filled in), with the dateline and a line of one
// figure that changes with the season.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/UScreenSetups.h"
#include "framework/USmallViews.h"
#include "platform/WAssetMgr.h"
#include "world/managers/TNewsMgr.h"

inline constexpr const char* kNewspaperViewClass = "TNewspaperView";

constexpr int16_t kNewspaperPicture = 8452;
// The pane id of the line of one figure that changes with the season (spelt out so it reads as an id).
inline constexpr char kNewsSeasonLine[5] = {'s', 'p', 'e', 'c', '\0'};
// Wide enough for the longest of its figures in the page's body type (the dateline's pane is narrower).
constexpr int32_t kNewsSeasonLineWidth = 260;
constexpr std::array<int32_t, 3> kNewsColumnLefts = {24, 226, 428};
constexpr int32_t kNewsColumnTop = 80;
constexpr int32_t kNewsPageBottom = 474; // the blocks end above the page's frame (its inner line at 475)
constexpr Point kNewsBlockSize{188, 396};
// The type of the page, largest first: a page whose columns run past its bottom is set a size smaller.
struct NewsType {
    int16_t fBody;
    int16_t fHeadline;
};
constexpr std::array<NewsType, 3> kNewsTypes = {{{12, 14}, {11, 13}, {10, 12}}};

// The text of one article argument: a list of countries or commodities from a bit set, a province's or a
// sea zone's name; empty for any other kind and for a province or zone that does not exist. Commodities are
// named as labels for a headline, and as they read inside a sentence for an article's body (`inText`).
std::string NewsArgumentText(int32_t kind, int32_t value, bool inText = false);
// The names joined: ", " between them, `lastJoin` before the last.
std::string JoinNames(const std::vector<std::string>& names, const std::string& lastJoin);
// An article's text as its template sets it: a template in capitals (a headline, "FIGHTING AT [1]") has its
// filled-in names in capitals too; any other text is returned as it is. Windows-1252 letters.
std::string InTemplateCase(std::string_view templ, std::string text);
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

    // The size of the body type the page was set in (one of kNewsTypes).
    int16_t fBodySize = kNewsTypes[0].fBody;

private:
    // One story of a column: its headline and body, the arguments filled in.
    struct Story {
        std::string fHeadline;
        std::string fBody;
        bool fPlainHeadline = false;
    };
    using Columns = std::array<std::vector<Story>, 3>;

    // The text of the article file's bytes with the arguments filled in.
    std::string ArticleText(int32_t offset, int32_t length, const std::array<std::string, 4>& arguments);
    // Adds a text block at (left, y), as high as its wrapped text.
    TView* AddTextBlock(int32_t left, int32_t y, const std::string& text, const TextStyleRec& style,
                        int16_t justification);
    // The columns set in the type; false when a column runs past the page's bottom. With `last` a column
    // shows the stories that fit instead, and its first story at least.
    bool LayOut(const Columns& columns, const NewsType& type, bool last);
    // Removes the blocks of an earlier set-up.
    void RemoveBlocks();

    std::unique_ptr<TDataTable> fArticleFile; // open only while Setup runs
};
