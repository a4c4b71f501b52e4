// The demo game played inside a test: the demo's start script and map, with
// test steps run one a frame from the game's second frame on.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class CUnit;

// Plays the demo map and runs the steps, one a frame; the game ends after
// the last. The working directory is a fresh temporary one meanwhile, so
// that the game's files (the command log) stay out of the build tree.
void PlayDemoGame(std::vector<std::function<void()>> steps);
// The same with the steps run by the game loop itself, one every pass from
// the second on, before the pass scrolls and pumps the events: they go on
// while the game is paused (when the triggers wait).
void PlayDemoGameFrames(std::vector<std::function<void()>> steps);
// The n-th unit (from 0) of the local player of that type, or null.
CUnit *DemoUnit(const std::string &ident, int skip = 0);
// The command log so far as its Log lines parsed by the Python reader of
// the replay tests, one "key=value ..." text per entry (GameCycle and
// SyncRandSeed left out).
std::vector<std::string> LoggedCommands();

// What the steps of a demo game found wrong, in order: a test clears it
// before its game and expects it empty after.
extern std::vector<std::string> Problems;
// Notes what among the problems unless ok.
void Expect(bool ok, const std::string &what);
// Selects the units, the selection cleared first, and shows their buttons.
void Select(std::initializer_list<CUnit *> units);
