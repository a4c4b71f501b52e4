// Triggers: pairs of script functions, a condition tested once a frame in
// turn and an action run when it holds.
#pragma once

// Registers the script functions of triggers.
void RegisterTriggerScriptFunctions();

// One step of the trigger walk; every frame, paused or not.
void RunTriggersCycle();
// At game set-up: when no triggers are defined, runs SinglePlayerTriggers.
void StartTriggers();
// Forgets every trigger (between games and at the end).
void ResetTriggers();
// Ends the running game with the result.
void StopGame(int result);
