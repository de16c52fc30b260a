// The game's entry point; start-up itself lives in the app library so tests can drive it.
#include "app/GameMain.h"

int main(int argc, char** argv)
{
    return RunTalvorensia(argc, argv);
}
