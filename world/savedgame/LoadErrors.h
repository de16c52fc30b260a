// The texts of a refused load (string list 10072, kListLoadErrors of world/savedgame/USavedGame.h). Item
// kLoadErrorDamaged (15) says that the game closes: it is for the one place where the program ends on a
// damaged file (a saved game named on the command line of a start without a window; LoadRefusalText). A
// load refused while the game runs changes nothing and the game goes on, so its words say so.
#pragma once

constexpr int kLoadErrorNotLoaded = 46; // the file is damaged, too large or no plain file: not loaded
constexpr int kLoadErrorForbidden = 47; // the system denies this user the reading: not loaded
// A saved game named at start that could not be read at all: nothing of that name is there, what is there
// is no plain file or is larger than any saved game, or this user may not read it. (Not "a file required by
// the program": the person named it.)
constexpr int kLoadErrorNoSuchGame = 50;
constexpr int kLoadErrorNoPlainFile = 51;
constexpr int kLoadErrorStartForbidden = 52;
