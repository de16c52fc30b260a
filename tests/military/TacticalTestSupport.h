// A battle set up by hand: units are given to the sides with the hex each stands on, the sides are set,
// the units placed and fighting begun, without deployment.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "tests/support/TacticalFixture.h"
#include "world/turn/TSimMgr.h"

namespace tactical_test {

inline int Hex(int row, int column)
{
    return row * kTacLandRowLength + column;
}

class ViewRecorder : public TTacBattleView {
public:
    std::vector<int> fScrolls;
    std::vector<int> fSounds;
    std::vector<std::pair<int, int>> fAnimations; // hex, picture
    int fEndDialogs = 0;
    TacEndDialog fLastDialog;
    bool fConfirm = true;
    void ScrollToHex(int hex) override { fScrolls.push_back(hex); }
    void PlaySound(int sound) override { fSounds.push_back(sound); }
    void PlayHexAnimation(int hex, int picture, int) override { fAnimations.emplace_back(hex, picture); }
    void PlayRaisedHexAnimation(int hex, int picture, int) override
    {
        fAnimations.emplace_back(hex, picture);
    }
    bool ConfirmRetreat() override { return fConfirm; }
    void ShowEndDialog(const TacEndDialog& dialog) override
    {
        ++fEndDialogs;
        fLastDialog = dialog;
    }
};

class HandField {
public:
    TUnitMaker fMaker;
    std::unique_ptr<TFieldBattle> fBattle = std::make_unique<TFieldBattle>();
    std::array<TPlainSide*, 2> fSides{new TPlainSide, new TPlainSide};
    std::vector<std::pair<TTacticalUnit*, int>> fPlaces;
    std::unique_ptr<TSimMgr> fSim;
    TSimMgr* fSavedSim = nullptr;

    // Posted next moves are counted and dropped unless the field runs them (a whole battle).
    static inline int sPosted = 0;
    void (*fSavedPost)(TNextMoveCommand*) = nullptr;

    explicit HandField(bool runPosted = false)
    {
        fSides[0]->Init(true, false, 0);
        fSides[1]->Init(false, false, 1);
        fSavedPost = gPostNextMoveCommand;
        if (!runPosted)
            gPostNextMoveCommand = [](TNextMoveCommand* command) {
                ++sPosted;
                command->Free();
            };
    }
    ~HandField()
    {
        fBattle.reset();
        if (fSim) gSimMgr = fSavedSim;
        gPostNextMoveCommand = fSavedPost;
    }

    // A unit of the side standing on the hex (-2: not placed).
    TArmyTacUnit* Add(int side, int kind, int hex, int strength = 500, int experience = 0, int order = 0)
    {
        TArmyTacUnit* unit = fMaker.Make(kind, strength, experience, order);
        fSides[size_t(side)]->fUnits.push_back(unit);
        fPlaces.emplace_back(unit, hex);
        return unit;
    }

    // Sets the sides, places the units and begins fighting with no current unit.
    TFieldBattle& Begin(int fortLevel = 0, int wallStrength = 0)
    {
        fBattle->SetPlayers(fSides[0], fSides[1]);
        if (fortLevel) fBattle->BuildWall(fortLevel, wallStrength);
        for (auto [unit, hex] : fPlaces)
            if (hex >= 0) fBattle->DeployUnit(unit, hex, false);
        fBattle->fFighting = 1;
        fBattle->fCurrentUnit = nullptr;
        return *fBattle;
    }

    // The power at this machine (a side is local when its country is this power).
    void SetLocalPower(int power)
    {
        if (!fSim) {
            fSavedSim = gSimMgr;
            fSim = std::make_unique<TSimMgr>();
            gSimMgr = fSim.get();
        }
        fSim->fCurrentPower = int16_t(power);
        fSides[0]->fAutomatic = fSides[1]->fAutomatic = 0; // a person plays here
    }
};

} // namespace tactical_test
