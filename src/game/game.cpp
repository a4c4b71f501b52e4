// Games: set-up and clean-up of every module.
#include "game/game.h"

#include "ai/ai.h"
#include "network/commands.h"
#include "ui/interface.h"

void CleanGame()
{
	// The modules built so far, in the clean-up order every module relies on.
	CloseCommandLog();
	CleanMessages();
	CleanUserInterface();
	CleanAi();
	CleanButtons();
	CleanReplayLog();
}
