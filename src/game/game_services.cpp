// Stand-ins for services of modules built after game creation. Every one is
// weak, so the owning module's definition takes its place at link time; each
// does the least the game set-up needs of it.
#include "game/game_services.h"

#include "kestrovan/player.h"

#define STAND_IN __attribute__((weak))

STAND_IN bool MusicCallbackEnabled = false;
STAND_IN bool GameObserve = false;

STAND_IN bool IsReplayGame()
{
	return false;
}

STAND_IN void InitFogOfWar()
{
}

STAND_IN void FreeFogOfWar()
{
}

STAND_IN void CleanUpgrades()
{
}

STAND_IN void InitDependencies()
{
}

STAND_IN void CleanDependencies()
{
}

STAND_IN void LoadDecorations()
{
}

STAND_IN void InitConstructions()
{
}

STAND_IN void LoadConstructions()
{
}

STAND_IN void CleanConstructions()
{
}

STAND_IN void ResolveMissileTypeLinks()
{
}

STAND_IN void LoadMissileSprites()
{
}

STAND_IN void NullMissileInit()
{
}

STAND_IN void CleanMissileTypes()
{
}

STAND_IN void FreeAllMissiles()
{
}

STAND_IN void NullSpellInit()
{
}

STAND_IN void CleanSpellTypes()
{
}

STAND_IN void InitSelectionLists()
{
}

STAND_IN void CleanSelectionLists()
{
}

STAND_IN void InitUnitGroups()
{
}

STAND_IN void CleanUnitGroups()
{
}

STAND_IN void InitAStarTables()
{
}

STAND_IN void FreeAStarTables()
{
}

STAND_IN bool IsAudioOpen()
{
	return false;
}

STAND_IN void LoadUnitSounds()
{
}

STAND_IN void MapUnitTypeSounds()
{
}

STAND_IN void InitGameSounds()
{
}

STAND_IN void LoadFonts()
{
}

STAND_IN void CleanFonts()
{
}

STAND_IN void InitCursors()
{
}

STAND_IN void LoadCursors(const std::string &)
{
}

STAND_IN void CleanCursors()
{
}

STAND_IN void GetDefaultTextColors(std::string *normal, std::string *reverse)
{
	normal->clear();
	reverse->clear();
}

STAND_IN void SetDefaultTextColors(const std::string &, const std::string &)
{
}

STAND_IN void CreateMinimap()
{
}

STAND_IN void CenterSelectedViewport(int, int)
{
}

STAND_IN void DefaultTextColorNames(std::string *normal, std::string *reverse)
{
	normal->clear();
	reverse->clear();
}

STAND_IN void SetStatusLine(const std::string &)
{
}

STAND_IN void LoadReplayLog(const std::string &)
{
}

STAND_IN void CommandDiplomacy(int player, int state, int opponent)
{
	if (!IsValidPlayerIndex(player) || !IsValidPlayerIndex(opponent)) {
		return;
	}
	const unsigned bit = 1u << opponent;
	CPlayer &p = Players[player];
	p.Allied &= ~bit;
	p.Enemy &= ~bit;
	if (state == 0) {
		p.Allied |= bit;
	} else if (state == 2) {
		p.Enemy |= bit;
	}
}

STAND_IN int LoadGame(const std::string &)
{
	return -1;
}
