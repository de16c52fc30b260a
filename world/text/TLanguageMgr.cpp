// The language manager: grammar-table loading, word and display forms of stored names, name classes.
#include "world/text/TLanguageMgr.h"

#include "oslayer/File.h"
#include "oslayer/Fs.h"
#include "world/turn/TSimMgr.h"

const os::RuntimeClass TLanguageMgr::kRuntimeClass = os::DeclareClass<TLanguageMgr, TObject>("TLanguageMgr");
static const os::ClassRegistrar sRegisterTLanguageMgr(TLanguageMgr::kRuntimeClass);

TLanguageMgr* gLanguageMgr = nullptr;
NameClassPromptHook gNameClassPromptHook;

namespace {

constexpr bool IsSeparator(char c)
{
    return c == '\t' || c == '\r' || c == '\n';
}

char At(std::string_view line, size_t pos)
{
    return pos < line.size() ? line[pos] : '\0';
}

// A decimal number as the run-time conversion reads it (leading blanks, a sign, digits); none when there
// are no digits or it does not fit 32 bits.
std::optional<int32_t> ParseNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        value = value * 10 + (text[i] - '0');
        if (value > int64_t(INT32_MAX) + 1) return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return int32_t(value);
}

} // namespace

bool TLanguageMgr::LoadForLanguage(std::string_view codeText)
{
    return Load("preplut." + std::string(codeText));
}

bool TLanguageMgr::Load(std::string_view fileName, std::string_view folder)
{
    fStoryTableFile = "news.tab";
    fStoryTextFile = "news.tex";
    fDefaultClass = ' ';
    ClearTable();
    // Relative names are taken from the game folder, letter case aside; only a plain file opens (a pipe in
    // its place is never waited on).
    os::File in(std::string(folder) + std::string(fileName), os::FileMode::kRead);
    if (!in.IsOpen()) return false;
    // A table is a few lines; a file far larger than any table is read no further than its first megabyte.
    std::string bytes(kGrammarMaxFileSize, '\0');
    const int64_t read = in.Read(bytes.data(), bytes.size());
    bytes.resize(read > 0 ? size_t(read) : 0);
    LoadFromText(bytes);
    return true;
}

void TLanguageMgr::LoadFromText(std::string_view bytes)
{
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find('\n', start);
        // A line the file ends inside (no line break) is not used.
        if (end == std::string_view::npos) break;
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        // Longer lines do not fit the line buffer; rather than read their pieces as lines of their
        // own, the whole line is passed over.
        if (line.size() > kGrammarMaxLine) continue;
        if (!line.empty() && line[0] == '>') line.remove_prefix(1);
        if (!line.empty() && line[0] == '#') break;
        InterpretLine(line);
    }
}

void TLanguageMgr::InterpretLine(std::string_view line)
{
    if (line.empty()) return;
    if (line[0] == '.') {
        ReadRow(line);
        return;
    }
    if (line[0] != '%') return;
    switch (At(line, 1)) {
    case 'G':
        if (line.size() > 2) fAskForm = uint8_t(line[2]);
        break;
    case 'N': {
        if (line.size() <= 4) break;
        std::string name(line.substr(4));
        while (!name.empty() && (name.back() == '\r' || name.back() == '\n')) name.pop_back();
        if (name.empty()) break;
        if (line[2] == 'X')
            fStoryTextFile = name;
        else if (line[2] == 'B')
            fStoryTableFile = name;
        break;
    }
    case 'R':
        if (line.size() > 2)
            if (auto n = ParseNumber(line.substr(2))) fPlaceNameStyle = *n;
        break;
    case '[': {
        if (line.size() < 9) break; // too short to name both ranges: not a layout
        uint8_t first2 = 0, last2 = 0;
        if (At(line, 9) == ',') {
            if (line.size() < 13) break;
            first2 = uint8_t(line[10]);
            last2 = uint8_t(line[12]);
        }
        // A range that runs backwards leaves no table.
        SetLayout(uint8_t(line[2]), uint8_t(line[4]), uint8_t(line[6]), uint8_t(line[8]), first2, last2);
        break;
    }
    default:
        break;
    }
}

void TLanguageMgr::ReadRow(std::string_view line)
{
    if (!fHasTable || line.size() < 2) return;
    const int row = RowOfClass(uint8_t(line[1]));
    if (row < 0) return;
    size_t pos = 2;
    if (At(line, 2) == '_') {
        if (row < kMaxAllowedClasses) fAllowedClasses |= 1u << row;
        fDefaultClass = uint8_t(line[1]);
        pos = 3;
    }
    auto& cells = fTable[size_t(row)];
    for (int form = 0; form < fNumForms; ++form) {
        while (pos < line.size() && IsSeparator(line[pos])) ++pos;
        if (pos >= line.size()) break; // the line ended: the remaining forms keep no pattern
        size_t end = pos;
        while (end < line.size() && !IsSeparator(line[end])) ++end;
        cells[size_t(form)] = std::string(line.substr(pos, end - pos));
        pos = end;
    }
}

bool TLanguageMgr::SetLayout(uint8_t firstForm, uint8_t lastForm, uint8_t firstClass1, uint8_t lastClass1,
                             uint8_t firstClass2, uint8_t lastClass2)
{
    ClearTable();
    if (lastForm < firstForm || lastClass1 < firstClass1 || lastClass2 < firstClass2) return false;
    fFirstForm = firstForm;
    fNumForms = lastForm - firstForm + 1;
    fFirstClass1 = firstClass1;
    fNumClasses1 = lastClass1 - firstClass1 + 1;
    fFirstClass2 = firstClass2;
    fNumClasses2 = (firstClass2 == 0 && lastClass2 == 0) ? 0 : lastClass2 - firstClass2 + 1;
    fTable.assign(size_t(NumRows()), std::vector<std::optional<std::string>>(size_t(fNumForms)));
    fHasTable = true;
    return true;
}

void TLanguageMgr::ClearTable()
{
    fTable.clear();
    fHasTable = false;
    fNumForms = 0;
    fNumClasses1 = 0;
    fNumClasses2 = 0;
}

int TLanguageMgr::RowOfClass(uint8_t letter) const
{
    if (letter >= fFirstClass1 && letter < fFirstClass1 + fNumClasses1) return letter - fFirstClass1;
    if (letter >= fFirstClass2 && letter < fFirstClass2 + fNumClasses2)
        return letter - fFirstClass2 + fNumClasses1;
    return -1;
}

uint8_t TLanguageMgr::ClassOfRow(int row) const
{
    return row < fNumClasses1 ? uint8_t(fFirstClass1 + row) : uint8_t(fFirstClass2 + (row - fNumClasses1));
}

std::string TLanguageMgr::GetWordForm(std::string_view storedName, char form) const
{
    if (form == 0 || storedName.empty()) return std::string(storedName);
    const uint8_t f = uint8_t(form);
    const int row = fHasTable ? RowOfClass(uint8_t(storedName[0])) : -1;
    if (row >= 0 && f >= fFirstForm && f < fFirstForm + fNumForms) {
        if (const auto& pattern = fTable[size_t(row)][size_t(f - fFirstForm)]) {
            std::string out;
            for (char c : *pattern) {
                if (c == '*')
                    out += storedName.substr(1);
                else
                    out += c;
            }
            return out;
        }
    }
    return std::string(storedName[0] == ' ' ? storedName.substr(1) : storedName);
}

bool TLanguageMgr::StartsWithClassLetter(std::string_view storedName) const
{
    if (storedName.empty()) return false;
    const char first = storedName[0];
    if (first == ' ') return true;
    // A name that opens with a capital, a bracket or a sign ("'Ul Hijafrah") is shown from its first
    // character: only a letter of the table's classes is taken for one.
    if (first == '(' || (first >= 'A' && first <= 'Z')) return false;
    return fHasTable && RowOfClass(uint8_t(first)) >= 0;
}

std::string TLanguageMgr::GetDisplayForm(std::string_view storedName) const
{
    if (StartsWithClassLetter(storedName)) return std::string(storedName.substr(1));
    return std::string(storedName);
}

uint8_t TLanguageMgr::AskNameClass(std::string_view name) const
{
    if (fAskForm == 0) return fDefaultClass;
    std::vector<NameClassChoice> choices;
    for (int row = 0; row < NumRows() && row < kMaxAllowedClasses; ++row) {
        if (!(fAllowedClasses & (1u << row))) continue;
        std::string stored(1, char(ClassOfRow(row)));
        stored += name;
        choices.push_back({row, GetWordForm(stored, char(fAskForm))});
    }
    // Nothing to choose from: the class given without asking.
    if (choices.empty()) return fDefaultClass;
    std::string question;
    if (gSimMgr) gSimMgr->GetListString(kListLanguageQuestions, kNameClassQuestionItem, question);
    int row = gNameClassPromptHook ? gNameClassPromptHook(question, choices) : -1;
    bool offered = false;
    for (const auto& c : choices) offered = offered || c.fRow == row;
    if (!offered) row = choices.front().fRow;
    return ClassOfRow(row);
}

void TLanguageMgr::Free()
{
    ClearTable();
    TObject::Free();
}

std::string StoredFormOfTypedName(std::string_view typed, std::string_view kept)
{
    // Without a language manager the blank: every reader shows a name behind it whole.
    if (!gLanguageMgr) return ' ' + std::string(typed);
    if (!kept.empty() && gLanguageMgr->GetDisplayForm(kept) == typed) return std::string(kept);
    // A class letter the display form would keep (a capital) is no class letter here: the blank then.
    for (const char letter : {char(gLanguageMgr->fDefaultClass), ' '}) {
        std::string stored = letter + std::string(typed);
        if (gLanguageMgr->GetDisplayForm(stored) == typed) return stored;
    }
    return std::string(typed);
}

std::string LanguageCodeText(int32_t code)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = char((uint32_t(code) >> (8 * i)) & 0xFF);
        if (c == 0) break;
        text += c;
    }
    return text;
}

WordFormSource LanguageWordForms()
{
    return [](std::string_view word, char form) {
        if (gLanguageMgr) return gLanguageMgr->GetWordForm(word, form);
        return std::string(word);
    };
}
