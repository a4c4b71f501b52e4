// The synchronised random generator.
#include "kestrovan/util.h"

uint32_t SyncRandSeed;

void InitSyncRandom()
{
	SyncRandSeed = 0x87654321;
}

int NextSyncRandom()
{
	const int value = SyncRandSeed >> 16;
	SyncRandSeed = SyncRandSeed * 1221679585u + 1;
	return value;
}
