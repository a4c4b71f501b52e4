// The computer players' operations that their files call on each other.
// Every one works on CurrentPlayerAi unless a state is passed.
#pragma once

#include <vector>

// Gathers the calls that link force handling, production, site search, attack planning and worker
// control. The production and planning steps act on CurrentPlayerAi, so it must be set before they
// run, while the queue bookkeeping takes the state as an argument.
class CFileStream;
class CPlayerAi;
class CUnit;
class CUnitType;
class CUpgrade;

// ai_force.cpp
void AiPutUnitInForce(CUnit &unit);
void AiTidyForce(int force);
void AiTidyAllForces();
void AiAssignFreeUnits();
void AiForceAttack(int force);
void AiSendForceTo(int force, int x, int y);
void AiForceManager();

// ai_resource.cpp
void AiQueueUnitType(CUnitType &type, int count);
// True when an entry of exactly this type had a unit on order and was counted down.
bool AiQueueUnitDoneExact(CPlayerAi &ai, const CUnitType &type);
void AiQueueUnitDone(CPlayerAi &ai, const CUnitType &type);
bool AiQueueUnitLostExact(CPlayerAi &ai, const CUnitType &type);
void AiQueueUnitLost(CPlayerAi &ai, const CUnitType &type);
// Returns a bit mask, bit r set for each resource r that falls short; zero means affordable.
int AiLackingResources(const int *costs);
int AiLackingResourcesForType(const CUnitType &type);
bool AiProduceUnit(CUnitType &type);
void AiStartResearch(CUpgrade &upgrade);
void AiStartUpgradeTo(CUnitType &type);
void AiRequestSupplyBuilding();
void AiManageResources();

// ai_building_place.cpp
bool AiChooseBuildSite(CUnit &worker, const CUnitType &type, int *x, int *y);
bool AiSearchBuildSite(CUnit &worker, const CUnitType &type, int x0, int y0, bool strict,
                       int *x, int *y);
bool AiCheckSiteRing(const CUnit *worker, const CUnitType &type, int x, int y, bool strict);

// ai_plan.cpp
void AiFloodTransportWater(const CUnit &transporter, unsigned char *matrix);
// The three outputs are written only when a target is found.
bool AiSearchAttackTarget(const CUnit &unit, unsigned char *matrix, int *x, int *y, int *state);
// Changes the force only on success.
bool AiPlanForceAttack(int force);
bool AiAttackNearestWall(int force);
void AiRequestExploration(int x, int y, int mask);
// Drops all pending requests, even when no unit was sent.
void AiRunExploration();

// ai_worker.cpp
bool AiSendToHarvest(CUnit &worker, int resource);
void AiAssignWorkers();
int AiCountThreats(const CUnit &unit, int range);
void AiRepairDamaged();
