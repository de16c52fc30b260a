// The newspaper page.
#include "screens/trade/NewspaperView.h"

#include <algorithm>
#include <vector>

#include "framework/TextFit.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "platform/WAssetMgr.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

// Fills a newspaper page with headlines and stories in columns. Setup drives the work: it clears
// the blocks of the previous page, writes the date and the season's line, turns each slot's
// arguments into names and reads the article templates from the data file. The finished strings
// then go to the layout, which is tried in one type size after another until the columns fit.
// Blocks made by the page carry a tag in fUserValue, and clearing relies on it to leave the page's
// fixed views alone.
const os::RuntimeClass TNewspaperView::kRuntimeClass =
    os::DeclareClass<TNewspaperView, TPicture>("TNewspaperView");

namespace {

constexpr int32_t kListCommodities = 10001;
constexpr int32_t kListNews = 10078;
constexpr int32_t kNewsColorId = 11111;
constexpr int16_t kNewsFont = 2;
constexpr int16_t kSmallestSpecialLineSize = 10;
constexpr int32_t kNewsBlockTag = 0x6E777362; // 'nwsb': the blocks the page made
constexpr int32_t kLongestArticleText = 8192; // a stored text longer than this is no article of ours
// Highest bit looked at in a mask of countries or commodities, so bits 0 to 22 count and higher
// ones are ignored.
constexpr int32_t kLastBit = 22;

std::string F(const std::string& templ, std::initializer_list<std::string_view> args)
{
    std::string out;
    FormatText(out, templ, args);
    return out;
}

} // namespace

// Puts commas between the names and lastJoin before the final one: A, B, C with " and " gives "A,
// B and C". One name comes back alone and an empty list gives an empty string.
std::string JoinNames(const std::vector<std::string>& names, const std::string& lastJoin)
{
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        out += names[i];
        if (i + 2 == names.size())
            out += lastJoin;
        else if (i + 1 < names.size())
            out += ", ";
    }
    return out;
}

// Capitalises the finished text if the template's own letters are all capitals, since inserted
// names arrive in their usual case: "NEWS FROM [x]" turns "NEWS FROM Paris" into "NEWS FROM
// PARIS". One small letter outside the brackets leaves the text as it is.
std::string InTemplateCase(std::string_view templ, std::string text)
{
    // The template's own letters, its placeholders left aside.
    bool letters = false;
    int32_t depth = 0;
    for (const char c : templ) {
        const auto b = uint8_t(c);
        if (c == '[') ++depth;
        // A stray closing bracket must not take the depth below zero, or the next placeholder
        // would be read as the template's own letters.
        if (c == ']' && depth > 0) --depth;
        if (depth > 0 || c == ']') continue;
        // Small letters of Windows-1252, including the accented ones; 0xF7 is the division sign.
        // The byte is unsigned here because a signed char would never reach 0xDF.
        if ((b >= 'a' && b <= 'z') || (b >= 0xDF && b != 0xF7) || b == 0x9A || b == 0x9C || b == 0x9E) return text;
        letters = letters || (b >= 'A' && b <= 'Z');
    }
    // A template of placeholders and punctuation alone says nothing about case.
    if (!letters) return text;
    // The capitals lie 32 below for 0xE0 to 0xFE, so 0xE9 becomes 0xC9, and 16 below for the three
    // single codes. 0xDF has no capital in this code page and stays.
    for (char& c : text) {
        const auto b = uint8_t(c);
        if (b >= 'a' && b <= 'z')
            c = char(b - 32);
        else if (b >= 0xE0 && b <= 0xFE && b != 0xF7)
            c = char(b - 32);
        else if (b == 0x9A || b == 0x9C || b == 0x9E)
            c = char(b - 16);
        else if (b == 0xFF)
            c = char(0x9F);
    }
    return text;
}

// For countries and commodities the value is a bit mask: 5 has bits 0 and 2 set and names those
// two, joined. For provinces and sea zones it is a number. inText chooses the wording for running
// text, and matters for commodities and sea zones only.
std::string NewsArgumentText(int32_t kind, int32_t value, bool inText)
{
    std::vector<std::string> names;
    switch (kind) {
    case kNewsArgCountries:
        for (int32_t c = 0; c <= kLastBit; ++c) {
            if (!(uint32_t(value) & (1u << c))) continue;
            std::string name;
            if (gSimMgr) {
                // The first name in the list is fetched by a different call from the rest; names
                // is empty just until the lowest set bit has been handled.
                if (names.empty())
                    gSimMgr->CopyStoredCountryName(name, c);
                else
                    gSimMgr->GetCountryName(name, c);
            }
            names.push_back(name);
        }
        return JoinNames(names, ListItemText(kListNews, 4));
    case kNewsArgCommodities:
        for (int32_t c = 0; c <= kLastBit; ++c)
            if (uint32_t(value) & (1u << c)) names.push_back(ListItemText(inText ? kListCommodityNamesInText : kListCommodities, c));
        return JoinNames(names, " and ");
    case kNewsArgProvince: {
        std::string name;
        if (gMapMgr) gMapMgr->GetProvinceName(value, name);
        return name;
    }
    case kNewsArgSeaZone: {
        const TZone* zone = FindZoneByNumber(value);
        std::string name;
        if (zone && inText)
            zone->GetNameInText(name);
        else if (zone)
            name = zone->fName;
        return name;
    }
    default:
        return {};
    }
}

// The turn's remainder by 4 picks both the figure and its sentence, items 0 to 3 of the news list.
// A power out of range gives an empty line, which covers the -1 that Setup passes without a
// gSimMgr.
std::string NewsSpecialLine(int32_t turn, int32_t power)
{
    const TGreatPower* p = power >= 0 && power < kNumGreatPowers ? gGreatPowers[size_t(power)] : nullptr;
    if (!p) return {};
    int32_t figure = 0;
    std::string number;
    switch (turn % 4) {
    case 0:
        number = std::to_string(p->fInterestRate);
        break;
    case 1:
        figure = gTradeMgr ? gTradeMgr->AveragePriceChange() : 0;
        // A rise gets its plus sign here; a fall brings its minus from to_string, and zero has no
        // sign.
        number = (figure > 0 ? "+" : "") + std::to_string(figure);
        break;
    default:
        // Remainder 2 reads column 3 of the standings and remainder 3 reads column 0, so turn 6
        // shows the former and turn 7 the latter.
        if (gDiplomacyMgr) figure = gDiplomacyMgr->StandingsNow()[size_t(power)][turn % 4 == 2 ? 3 : 0];
        number = std::to_string(figure);
        break;
    }
    return F(ListItemText(kListNews, turn % 4), {number});
}

void TNewspaperView::RemoveBlocks()
{
    // Works on a copy, because removing a view changes fSubViews during the loop.
    const std::vector<TView*> subs = fSubViews;
    for (TView* sub : subs)
        if (sub->fUserValue == kNewsBlockTag) {
            RemoveSubView(sub);
            sub->Free();
        }
}

std::string TNewspaperView::ArticleText(int32_t offset, int32_t length, const std::array<std::string, 4>& arguments)
{
    // Exactly the stored bytes, and no more than a text of ours can hold.
    std::string bytes;
    // Without a file or with a senseless offset or length, the template stays empty.
    if (fArticleFile && gAssetMgr && offset >= 0 && length > 0) {
        int32_t count = std::min(length, kLongestArticleText);
        bytes.resize(size_t(count));
        gAssetMgr->SeekDataTable(fArticleFile.get(), offset);
        gAssetMgr->ReadDataTable(fArticleFile.get(), bytes.data(), count);
        // The count is used again after the read, so a short read drops the unused tail. A
        // negative count must become 0, as it would turn into a huge size_t.
        bytes.resize(size_t(std::max(0, count)));
    }
    const std::unique_ptr<char[]> text = FormatGrammarText(
        bytes, {arguments[0], arguments[1], arguments[2], arguments[3]}, LanguageWordForms());
    // The case is judged from the raw template, since the formatted text already contains the
    // names.
    return text ? InTemplateCase(bytes, std::string(text.get())) : std::string();
}

TView* TNewspaperView::AddTextBlock(int32_t left, int32_t y, const std::string& text, const TextStyleRec& style,
                                    int16_t justification)
{
    auto* block = new TDeluxeText();
    block->Init(this, Point{left, y}, kNewsBlockSize, Rect{4, 4, 4, 4}, style, justification);
    block->fUserValue = kNewsBlockTag;
    block->SetText(text, false);
    // The height can be measured once the text is set at the block's width. The 8 makes room for
    // the margins of 4 above and below: a text 30 high gets a block of 38.
    block->SetSize(Point{kNewsBlockSize.h, block->GetTextHeight() + 8}, false);
    return block;
}

// Returns false as soon as a column overflows, leaving its blocks for the caller to remove. With
// last set it trims instead and returns true.
bool TNewspaperView::LayOut(const Columns& columns, const NewsType& type, bool last)
{
    const TextStyleRec body = MakeTextStyleEx(0, type.fBody, kNewsColorId, kNewsFont);
    const TextStyleRec headline = MakeTextStyleEx(1, type.fHeadline, kNewsColorId, kNewsFont);
    const TextStyleRec plainHeadline = MakeTextStyleEx(0, type.fHeadline, kNewsColorId, kNewsFont);
    // Set on each attempt, so it ends as the size of the layout that was kept.
    fBodySize = type.fBody;
    for (size_t column = 0; column < columns.size(); ++column) {
        const int32_t left = kNewsColumnLefts[column];
        int32_t y = kNewsColumnTop;
        for (size_t i = 0; i < columns[column].size(); ++i) {
            const Story& story = columns[column][i];
            TView* head = AddTextBlock(left, y, story.fHeadline, story.fPlainHeadline ? plainHeadline : headline, 1);
            TView* text = AddTextBlock(left, y + head->fSize.v, story.fBody, body, -2);
            const int32_t bottom = y + head->fSize.v + text->fSize.v;
            if (bottom > kNewsPageBottom) {
                if (!last) return false;
                if (i > 0) {
                    // What does not fit is left out: the rest of the column would stand below it.
                    for (TView* block : {head, text}) {
                        RemoveSubView(block);
                        block->Free();
                    }
                } else {
                    // A first story longer than the page is cut at its bottom.
                    text->SetSize(Point{text->fSize.h, std::max(0, kNewsPageBottom - text->fLocation.v)}, false);
                }
                // Ends this column alone; the columns after it are still laid out.
                break;
            }
            y = bottom;
        }
    }
    return true;
}

void TNewspaperView::Setup(int16_t pageId)
{
    RemoveBlocks();
    std::array<std::string, 4> arguments;
    std::array<std::string, 4> bodyArguments;
    const std::string fileName = gLanguageMgr ? gLanguageMgr->GetNewsTextFileName() : std::string("news.tex");
    fArticleFile = gAssetMgr ? gAssetMgr->OpenDataTable(fileName) : nullptr;
    // The date and season lines use the first type's body size, whatever size the stories end up
    // in.
    const TextStyleRec body = MakeTextStyleEx(0, kNewsTypes[0].fBody, kNewsColorId, kNewsFont);

    const int32_t turn = gSimMgr ? gSimMgr->GetTurn() : 0;
    if (auto* date = dynamic_cast<TStaticText*>(FindSubView(MakeFourCC("date")))) {
        // Four turns make a year: turn 9 is season 1 of 9 / 4 + 1815 = 1817.
        date->SetText(ListItemText(kListSeasonNames, turn % 4) + ", " + std::to_string(turn / 4 + 1815), true);
        date->SetTextStyle(body, true);
    }
    if (auto* special = dynamic_cast<TStaticText*>(FindSubView(MakeFourCC(kNewsSeasonLine)))) {
        special->SetText(NewsSpecialLine(turn, gSimMgr ? gSimMgr->GetCurrentPower() : -1), false);
        special->SetTextStyle(body, false);
        // A longer figure than the line was made for is set smaller, not cut.
        ShrinkTextToWidth(*special, kSmallestSpecialLineSize);
        special->ForceRedraw();
    }

    // The stories of each column, top to bottom; a slot without article leaves no gap.
    Columns columns;
    for (size_t column = 0; column < columns.size(); ++column)
        for (int32_t row = 0; row < 3; ++row) {
            // Three slots to a column, so column 1, row 2 is slot 5.
            const NewsSlotRec* slot = gNewsMgr ? gNewsMgr->GetSlot(pageId, int32_t(column) * 3 + row) : nullptr;
            if (!slot || slot->IsEmpty()) continue;
            // All four entries are written afresh for each slot, so nothing is carried over from
            // the story before. Headlines and bodies get separate sets because names read
            // differently in running text.
            for (size_t i = 0; i < arguments.size(); ++i) {
                arguments[i] = NewsArgumentText(slot->fArgumentType[i], slot->fArgument[i]);
                bodyArguments[i] = NewsArgumentText(slot->fArgumentType[i], slot->fArgument[i], true);
            }
            const NewsStoryRec& story = slot->fStory;
            columns[column].push_back({ArticleText(story.fHeadlineOffset, story.fHeadlineLength, arguments),
                                       ArticleText(story.fBodyOffset, story.fBodyLength, bodyArguments),
                                       slot->fFiller == 1});
        }
    // The articles are plain strings by now, so the layout attempts below need no file.
    if (gAssetMgr) gAssetMgr->CloseDataTable(fArticleFile);
    fArticleFile.reset();

    // The page in the largest type at which every column ends above its bottom.
    for (size_t t = 0; t < kNewsTypes.size(); ++t) {
        const bool last = t + 1 == kNewsTypes.size();
        if (LayOut(columns, kNewsTypes[t], last)) break;
        // Clears the failed attempt before the next size. The last size cannot fail, so its blocks
        // are never removed here.
        RemoveBlocks();
    }
    ForceRedraw();
}
