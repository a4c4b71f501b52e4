// The record of what the path finder and the benchmark game give, kept in
// bench/path_record.txt and bench/game_record.txt. A faster path finder must
// give every recorded result again; the path record changes only with the
// path finder's rules, the game record also when units act differently.
// `bench_pathfinder --record` and `bench_game --record` print them anew.
#pragma once

#include <string>

// Every search of the path benchmark's maps, and searches with other
// footprints, goal bands, unexplored fields and units on the way, one line
// each: the question, the result, the nodes expanded and the stored steps.
std::string PathRecord();
// The sync hash and a digest of the positions after the benchmark games.
std::string GameRecord();

// The game record's length: cycles of each game.
constexpr int RecordedGameCycles = 3000;
