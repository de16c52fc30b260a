// The scenario chooser: the titles of the scenarios found in the scenario folder, the chosen one's
// description, its map with the great powers in colour and a description of each power as the player
// picks it on the map; 'star' starts the scenario with the power picked, 'exit' goes back. Also the
// scrolling list of titles and the reader of the scenarios' description files.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/TView.h"
#include "framework/UPictureView.h"

class TMapPreviewView;

constexpr int32_t kMaxScenarios = 64;          // numbers 0-63 are looked for
constexpr int32_t kScenarioTitleChars = 63;    // a title line keeps at most this many characters
constexpr int32_t kScenarioGeneralChars = 2046; // the general description's limit
constexpr int32_t kScenarioPowerChars = 1023;  // each great power's description's limit
constexpr int32_t kScenarioMapBytes = 6480 * 36;
constexpr int32_t kNetworkHiddenFirst = 9; // scenarios 9-15 are not offered in a network game
constexpr int32_t kNetworkHiddenLast = 15;
constexpr int32_t kScenarioChooserPicture = 4503;
constexpr int32_t kScenarioChosenPicture = 4504;

// A scenario's description file read: the texts with '^' as a line break (CR) and line ends as blanks,
// each power's difficulty (0-4, -1 when it may not be chosen) and the power shown first.
struct ScenarioDescription {
    std::string fGeneral;
    std::array<std::string, 7> fPowers;
    std::array<int32_t, 7> fDifficulty{};
    int32_t fFirstPower = -1; // -1 when no power may be chosen
};

// Reads a description file's bytes. Difficulties outside -1..4 become -1; missing numbers read as 2
// (normal); the first power is replaced by the first power that may be chosen when it may not be.
ScenarioDescription ParseScenarioDescription(const std::vector<uint8_t>& bytes);
// The title: the first line (ended by LF or CR), at most 63 characters.
std::string ScenarioTitle(const std::vector<uint8_t>& bytes);
// The owner byte of each tile record of a scenario map file; false when the file is missing or short.
bool ReadScenarioOwners(int32_t scenario, std::vector<int8_t>& owners);
// The same from the file's bytes: one owner for each of the map's tiles; false when the bytes are fewer
// than the tile records (what follows them is not read).
bool ParseScenarioOwners(std::span<const uint8_t> bytes, std::vector<int8_t>& owners);
// The map art set a scenario number opens (-1: scenarios from 16 keep the set open).
int32_t ScenarioPictureSet(int32_t scenario);

class TTextList : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::array<std::array<char, 64>, kMaxScenarios> fTitles{}; // each NUL-terminated
    int32_t fCount = 0;
    int32_t fFirstVisible = 0;
    int32_t fSelected = -1;
    int16_t fRowHeight = 16;

    virtual void AppendLine(const std::string& text);
    std::string Title(int32_t row) const;
    int32_t RowsPerPage() const { return fRowHeight > 0 ? fSize.v / fRowHeight : 0; }
    void Draw(const Rect& rect) override;
    void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    TObject* Clone() const override { return new TTextList(*this); }
};

class TScenarioChooser : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::array<int16_t, kMaxScenarios> fScenarioOfRow{};
    int16_t fScenarioCount = 0;
    ScenarioDescription fDescription; // of the selected scenario
    int16_t fSelectedScenario = -1;
    bool fMapShown = false; // the selected scenario's map could be read
    // The texts of the general description ('sdes', 0) and the power's ('cdes', 1). A text too long for its
    // pane at the smallest type shows a page at a time, from fAt; a click on the pane turns the page.
    struct DescriptionPages {
        std::string fText;
        size_t fAt = 0;   // where the page shown starts
        size_t fNext = 0; // where the next starts; 0 when the page shown ends the text
    };
    std::array<DescriptionPages, 2> fPages;

    void PostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    int32_t DoKeyEvent(KeyEventRec& key) override;
    virtual void Start();
    virtual void Exit();
    virtual void LoadScenario(int32_t scenario);
    TObject* Clone() const override { return new TScenarioChooser(*this); }

private:
    TMapPreviewView* Preview();
    void DescribePower(int32_t power);
    // Shows the text of pane 0 or 1 from the page start it holds.
    void ShowDescriptionPage(int32_t pane);
};

void RegisterScenarioChooserClasses();
