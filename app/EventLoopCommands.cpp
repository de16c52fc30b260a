// The game's chained commands, posted to the application.
#include "app/EventLoopCommands.h"

#include "framework/McAppUI.h"
#include "military/UTacBattle.h"
#include "military/UTacUnit.h"
#include "oslayer/App.h"
#include "oslayer/Window.h"
#include "platform/PrivateMessages.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/turn/AutoPlay.h"

#include <cstdint>

namespace {

// A game-state command (which knows nothing of the application) carried through the message loop: run once,
// then freed with its carrier.
template <class Command>
class TCarriedCommand : public TCommand {
public:
    explicit TCarriedCommand(Command* command) : fCommand(command) {}
    ~TCarriedCommand() override
    {
        if (fCommand) fCommand->Free();
    }
    void DoIt() override
    {
        if (fCommand) fCommand->Execute();
    }

private:
    Command* fCommand;
};

template <class Command>
void PostCarried(Command* command)
{
    if (!command) return;
    if (!gApplication) {
        // No loop to post to: the command runs now, as it would with no poster installed.
        command->Execute();
        command->Free();
        return;
    }
    auto* carrier = new TCarriedCommand<Command>(command);
    carrier->Init(int32_t(command->fNumber), gApplication);
    gApplication->PostCommand(carrier);
}

// A battle fought while the headless driver plays turns (which pumps no loop) runs its moves in place.
void PostNextMove(TNextMoveCommand* command)
{
    if (!command) return;
    if (!gApplication || THeadlessGame::Running()) {
        RunNextMoveHere(command);
        return;
    }
    gApplication->PostCommand(command);
}

} // namespace

void InstallEventLoopCommands()
{
    gPostTradeCommand = &PostCarried<TNextTradeCommand>;
    gPostDiplomacyCommand = &PostCarried<TNextDiplomationCommand>;
    gPostNextMoveCommand = &PostNextMove;
}

void RemoveEventLoopCommands()
{
    if (gPostTradeCommand == &PostCarried<TNextTradeCommand>) gPostTradeCommand = nullptr;
    if (gPostDiplomacyCommand == &PostCarried<TNextDiplomationCommand>) gPostDiplomacyCommand = nullptr;
    if (gPostNextMoveCommand == &PostNextMove) gPostNextMoveCommand = nullptr;
}

void FreeUnrunPostedCommands()
{
    // Posted messages are taken oldest first, before any timer: as many as are posted now.
    os::Message m{};
    for (size_t left = os::PostedMessageCount(); left > 0 && os::TakeMessage(m); --left)
        if (m.fTarget == os::kMainWindowId && m.fMessage == kMsgPostedEvent && m.fLParam != 0)
            reinterpret_cast<TEvent*>(m.fLParam)->Free();
}
