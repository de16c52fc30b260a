// What a run reports of the computer players, counted as they play: their purchases, the staffing of their
// missions, the world at each hundredth turn, the treasuries below the money floor, the defence units far
// from their province and the civilians sent to work or standing on land not theirs. Not saved: a new or loaded game starts the count afresh. Counting changes nothing in
// the game.
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/turn/AutoPlay.h"

class TAutoGreatPower;
class TGreatPower;

ComputerPlayerFacts& RunFacts();
void ResetRunFacts();
// One unit or ship put on a purchase list this turn.
void CountPurchase();
// A computer power's forces are handed out: its defence units far from their province are counted; at a
// hundredth turn the first power's step takes the world's figures.
void NoteMilitaryFacts(const TAutoGreatPower& power);
// A computer power's city phase found its treasury below the money floor (or not) and left its purchase list
// with so many entries.
void NoteCityFacts(bool belowMoneyFloor, size_t purchaseListLength);
// A computer power's city phase ended with the treasury, whether arms were held back for a warship and whether
// a warship is on its slips (ordered this turn).
void NoteArmsHold(int power, int32_t treasury, bool armsHeld, bool warshipOnSlips);
// A computer power's civilian phase ended: its civilians without an order are counted idle, and those standing
// on another great power's tile are counted there.
void NoteIdleCivilians(const TGreatPower& power);
// A computer power sent one of its civilians to develop the tile: counted apart when the tile is neither the
// power's own nor land it bought, and when it is another great power's.
void NoteCivilianJob(const TGreatPower& power, int tile);
