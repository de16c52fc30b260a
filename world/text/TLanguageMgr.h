// The language manager: the chosen language's grammar table (name classes by word forms), the forms of
// stored names that texts and screens show, the player's choice of a new name's class, and the newspaper
// files and place-name style the table names.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TObject.h"
#include "world/text/TextFormat.h"

constexpr size_t kGrammarLineBuffer = 256;      // a line is read into this many bytes, terminator included
constexpr size_t kGrammarMaxLine = 254;         // characters a line may hold before its line break
constexpr size_t kGrammarMaxFileSize = 1 << 20; // bytes of a grammar file that are read
constexpr int kMaxAllowedClasses = 32;          // rows beyond this cannot be offered to the player
constexpr int kListLanguageQuestions = 10039;   // item 52: the question of the name-class dialog
constexpr int kNameClassQuestionItem = 52;

class TLanguageMgr : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint8_t fFirstForm = 0;   // letter of the table's first column
    int32_t fNumForms = 0;    // columns
    uint8_t fFirstClass1 = 0; // first class letter of range 1
    int32_t fNumClasses1 = 0;
    uint8_t fFirstClass2 = 0; // first class letter of range 2
    int32_t fNumClasses2 = 0;
    // One row per class (range 1 first), one pattern per form; "*" stands for the name. A cell no row
    // filled holds no pattern. The table exists once a layout line was read.
    std::vector<std::vector<std::optional<std::string>>> fTable;
    bool fHasTable = false;
    uint32_t fAllowedClasses = 0; // bit = row number: the classes the player may choose
    uint8_t fAskForm = 0;         // form letter the choices are shown in, 0 never ask
    uint8_t fDefaultClass = ' ';  // class given without asking
    std::string fStoryTextFile = "news.tex";
    std::string fStoryTableFile = "news.tab";
    int32_t fPlaceNameStyle = 6; // naming index of the place-name generator

    // Loads "preplut." + the language module's code text (as the module writes it, e.g. "ENG").
    bool LoadForLanguage(std::string_view codeText);
    // Reads `folder` + name; false when the file cannot be opened (the manager then has no table).
    bool Load(std::string_view fileName, std::string_view folder = "Data/");
    // Interprets the bytes of a grammar file as Load does after opening it.
    void LoadFromText(std::string_view bytes);

    // The newspaper's article text and story table, as the grammar table names them.
    const std::string& GetNewsTextFileName() const { return fStoryTextFile; }
    const std::string& GetNewsTableFileName() const { return fStoryTableFile; }

    std::string GetWordForm(std::string_view storedName, char form) const;
    // The name as screens show it: the stored name without its class letter. The first character is the
    // class letter when it is a blank or one of the table's classes (not a capital): the same letter the
    // word forms read, so that a name is spelt alike in the texts and on the screens.
    std::string GetDisplayForm(std::string_view storedName) const;
    bool StartsWithClassLetter(std::string_view storedName) const;
    // The class letter of a name the player just gave: the default class, or the player's choice among
    // the allowed classes when the table sets an ask form.
    uint8_t AskNameClass(std::string_view name) const;

    // Layout letters as the table's layout line gives them (a range of class 2 letters may be empty:
    // 0, 0). Clears any table and makes an empty one; false (and no table) when a range runs backwards.
    bool SetLayout(uint8_t firstForm, uint8_t lastForm, uint8_t firstClass1, uint8_t lastClass1,
                   uint8_t firstClass2, uint8_t lastClass2);
    void ClearTable();
    // Row of a class letter, -1 outside both ranges; and the class letter of a row.
    int RowOfClass(uint8_t letter) const;
    uint8_t ClassOfRow(int row) const;
    int NumRows() const { return fNumClasses1 + fNumClasses2; }

    void Free() override;

private:
    void InterpretLine(std::string_view line);
    void ReadRow(std::string_view line);
};

extern TLanguageMgr* gLanguageMgr;

// The stored form of a name the player typed (a player's name on the join screen or given at the command
// line): the name as it was kept when the typed text is that name's display form, so its class stays; else
// the language's default class letter followed by the text, so that every screen shows the text whole. The
// text itself while there is no language manager (nothing then strips a class letter).
std::string StoredFormOfTypedName(std::string_view typed, std::string_view kept = {});

// The language code the application keeps (its text's first bytes, low byte first) as text: "ENG".
std::string LanguageCodeText(int32_t code);

// The word forms the text formatters take: the language manager's, names unchanged while there is none.
WordFormSource LanguageWordForms();

// The name-class dialog. It gets the question and, per allowed class in row order, the row and the name
// shown in the ask form; it answers the chosen row (-1: the first). The view manager installs the real
// dialog; with none installed the first offered class is taken.
struct NameClassChoice {
    int fRow;
    std::string fSample;
};
using NameClassPromptHook =
    std::function<int(const std::string& question, const std::vector<NameClassChoice>& choices)>;
extern NameClassPromptHook gNameClassPromptHook;
