// The stages of the harvest order (its SubAction) and the order data each
// one works with.
#pragma once

enum HarvestStage : unsigned char {
	HarvestStart = 0,
	HarvestToResource = 5,      // 5-30: walking there, one more per failed walk
	HarvestToResourceLast = 30,
	HarvestGiveUpResource = 31,
	HarvestArrived = 55,
	HarvestGathering = 60,
	HarvestLeaving = 65,
	HarvestToDepot = 70,        // 70-99: walking home, one more per failed walk
	HarvestToDepotLast = 99,
	HarvestGiveUpDepot = 100,
	HarvestInDepot = 120,
};

// The stages that walk read and write the order data as a path; the
// others as the worker's gathering data.
inline bool HarvestStageWalks(int stage)
{
	return (stage >= HarvestToResource && stage <= HarvestToResourceLast) ||
	       (stage >= HarvestToDepot && stage <= HarvestToDepotLast);
}

// The stages of the repair order: starting, walking to the goal, repairing.
// Only repairing reads the order data as the repair's cycle count.
enum RepairStage : unsigned char {
	RepairStart = 0,
	RepairApproach = 1,
	RepairWorking = 2,
};

// The "mine" word of a harvest order: the tile the worker gathered at
// last, x * 65536 + y; -1 when none is known.
inline int PackMineTile(int x, int y)
{
	return x * 65536 + y;
}
