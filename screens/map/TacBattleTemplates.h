// The battle's templates as pane tables: the land battle screen (3800), the sea battle screen (3900), the
// end-of-battle dialog (3821) and the start-of-battle dialog (3865), and the builder the game document
// registers for them.
#pragma once

#include <cstdint>

#include "framework/ViewTemplates.h"

constexpr int16_t kBattleScreenTemplate = 3800;
constexpr int16_t kSeaBattleScreenTemplate = 3900;
constexpr int16_t kSeaBattleFramePicture = 3801; // the sea screen's frame: its toolbar's slots differ
constexpr int16_t kBattleEndTemplate = 3821;
constexpr int16_t kBattleStartTemplate = 3865;

const TemplateFamily& BattleTemplates();

// The view factory's builder: answers 3800, 3900, 3821 and 3865 and builds nothing for any other number.
TView* BuildBattleTemplates(CHostWindow* host, int32_t number);
