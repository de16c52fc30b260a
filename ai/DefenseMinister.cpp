// The defence ministers' personalities.
#include "ai/DefenseMinister.h"

#include <array>
#include <vector>

#include "ai/Missions.h"
#include "ai/TAutoGreatPower.h"

// Gives each computer-run power a defence minister whose figures come from one of five fixed
// personalities. MakeDefenseMinister picks the class and stores its number, InitPersonality uses
// that number to copy the figures, and GetAllyThreatFactor looks the threat factors up in the same
// table. The number must therefore be set before either is called. On the military turn the
// minister has the missions of its power issue their orders.
const os::RuntimeClass TPersonalityDefenseMinister::kRuntimeClass =
    os::DeclareClass<TPersonalityDefenseMinister, TDefenseMinister>("TPersonalityDefenseMinister");
const os::RuntimeClass TDravekMinister::kRuntimeClass =
    os::DeclareClass<TDravekMinister, TPersonalityDefenseMinister>("TDravekMinister");
const os::RuntimeClass THolvardMinister::kRuntimeClass =
    os::DeclareClass<THolvardMinister, TPersonalityDefenseMinister>("THolvardMinister");
const os::RuntimeClass TPirateMinister::kRuntimeClass =
    os::DeclareClass<TPirateMinister, TPersonalityDefenseMinister>("TPirateMinister");
const os::RuntimeClass TDefenderMinister::kRuntimeClass =
    os::DeclareClass<TDefenderMinister, TPersonalityDefenseMinister>("TDefenderMinister");
const os::RuntimeClass TBullyMinister::kRuntimeClass =
    os::DeclareClass<TBullyMinister, TPersonalityDefenseMinister>("TBullyMinister");

namespace {

struct DefencePersonality {
    std::array<int16_t, 4> fFigures;
    std::array<int16_t, 3> fKindFigures; // for unit kinds 2, 4 and 7
    float fArmyThreat;
    float fNavyThreat;
};

// The rows stand in the order of the cases in MakeDefenseMinister, since the kind is the index;
// moving a row gives its figures to another minister.
constexpr DefencePersonality kPersonalities[5] = {
    {{50, 0, 10, 50}, {35, 90, 55}, 0.5f, 1.0f},    {{10, 10, 10, 50}, {35, 90, 55}, 0.9f, 0.6f},
    {{15, 20, 50, 75}, {75, 110, 100}, 0.5f, 1.0f}, {{20, 10, 10, 50}, {75, 110, 100}, 0.75f, 0.75f},
    {{25, 10, 20, 50}, {35, 90, 55}, 0.7f, 0.8f},
};
constexpr int kFiguredKinds[3] = {2, 4, 7};

// Guards each lookup in the table, whose five rows are numbered 0-4.
bool IsKind(int kind)
{
    return kind >= 0 && kind < 5;
}

} // namespace

// An unknown kind gives null, so the result must be tested before use.
TPersonalityDefenseMinister* MakeDefenseMinister(int kind)
{
    TPersonalityDefenseMinister* minister = nullptr;
    switch (kind) {
    case 0:
        minister = new TDravekMinister;
        break;
    case 1:
        minister = new THolvardMinister;
        break;
    case 2:
        minister = new TPirateMinister;
        break;
    case 3:
        minister = new TDefenderMinister;
        break;
    case 4:
        minister = new TBullyMinister;
        break;
    default:
        return nullptr;
    }
    minister->fPersonality = int16_t(kind);
    return minister;
}

void TPersonalityDefenseMinister::InitPersonality(int power)
{
    Init(power);
    if (!IsKind(fPersonality)) return;
    const DefencePersonality& p = kPersonalities[fPersonality];
    fPersonalityFigures = p.fFigures;
    // Only three entries are set, picked by unit kind: personality 2 puts 75, 110 and 100 at kinds
    // 2, 4 and 7.
    for (int i = 0; i < 3; ++i) fKindFigures[size_t(kFiguredKinds[i])] = p.fKindFigures[size_t(i)];
}

void TPersonalityDefenseMinister::RunMilitaryTurn()
{
    auto* power = dynamic_cast<TAutoGreatPower*>(GetOwner());
    // A power of another class has no mission list to walk here, so nothing is ordered.
    if (!power) return;
    // A mission's orders may change the list: the copy (kept between turns) keeps the walk safe.
    static std::vector<TMission*> missions;
    missions.assign(power->fMissions.begin(), power->fMissions.end());
    for (TMission* mission : missions) mission->IssueOrders();
}

// Personality 1 answers 0.9 for armies and 0.6 for navies; a number outside the table gives 0.
float TPersonalityDefenseMinister::GetAllyThreatFactor(bool army) const
{
    if (!IsKind(fPersonality)) return 0.0f;
    return army ? kPersonalities[fPersonality].fArmyThreat : kPersonalities[fPersonality].fNavyThreat;
}
