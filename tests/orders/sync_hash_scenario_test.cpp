// The sync hash of a scripted scenario: two fresh processes running the same
// game compute the same hash after every cycle, and changing one unit's hit
// points changes it. The scenario runs in child processes of this test
// binary, each with its own address layout, so any dependence of the game on
// pointer values shows up as a difference.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "kestrovan/util.h"
#include "orders/actions.h"
#include "orders/order.h"
#include "support/test_support.h"
#include "unit/animation.h"
#include "unit/unit_world.h"

namespace {

constexpr int ScenarioCycles = 3000;

// One step list linked in place; target: index of a goto's label or -1.
struct Step
{
	int Type, Data1, Data2, Target;
};

std::vector<CAnimationStep> LinkSteps(const std::vector<Step> &shapes)
{
	std::vector<CAnimationStep> steps(shapes.size());
	for (size_t i = 0; i < shapes.size(); ++i) {
		steps[i].Type = shapes[i].Type;
		steps[i].Data1 = shapes[i].Data1;
		steps[i].Data2 = shapes[i].Data2;
		steps[i].Next = i + 1 < shapes.size() ? &steps[i + 1] : nullptr;
		steps[i].Target = shapes[i].Target >= 0 ? &steps[shapes[i].Target] : nullptr;
	}
	return steps;
}

class SyncHashScenario : public UnitWorld
{
protected:
	// Runs the game and returns SyncHash after every cycle. marked_hp is the
	// hit points of the one unit whose death by time to live the game's
	// commands never disturb.
	std::vector<uint32_t> RunScenario(int marked_hp)
	{
		MakeWorld(32, 32);
		for (int p = 1; p < 4; ++p) {
			Players[p].Enemy = 0xe & ~(1u << p);
		}
		std::vector<CAnimationStep> still = LinkSteps({
			{AnimationExactFrame, 0, 0, -1},
			{AnimationRandomWait, 1, 6, -1},
			{AnimationRandomRotate, 1, 0, -1},
			{AnimationRandomGoto, 30, 0, 6},
			{AnimationExactFrame, 1, 0, -1},
			{AnimationWait, 2, 0, -1},
			{AnimationLabel, 0, 0, -1},
			{AnimationExactFrame, 2, 0, -1},
			{AnimationRandomWait, 0, 3, -1},
		});
		std::vector<CAnimationStep> death = LinkSteps({
			{AnimationExactFrame, 3, 0, -1},
			{AnimationRandomWait, 2, 9, -1},
			{AnimationExactFrame, 4, 0, -1},
			{AnimationWait, 1, 0, -1},
		});
		CAnimations anims;
		anims.Still = &still[0];
		anims.Death = &death[0];

		CUnitType &walker = MakeType({});
		CUnitType &burner = MakeType({});
		CUnitType &summoned = MakeType({});
		burner.BurnPercent = 50;
		burner.BurnDamageRate = 1;
		for (CUnitType *type : {&walker, &burner, &summoned}) {
			type->Animations = &anims;
			for (CUnitStats &stats : type->Stats) {
				stats.Variables[HP_INDEX] = CUnitVariable{60, 60, 1, 1};
			}
		}
		for (CUnitStats &stats : summoned.Stats) {
			stats.Variables[HP_INDEX] = CUnitVariable{200, 60, 0, 1};
		}
		CUnitType *types[] = {&walker, &burner, &summoned};

		SyncRandSeed = 0x1234abcdu;
		CUnit *marked = MakeUnitAndPlace(0, 0, summoned, &Players[1]);
		marked->TTL = 300;
		marked->Variable[HP_INDEX].Value = marked_hp;
		for (int i = 0; i < 60; ++i) {
			CUnit *unit = MakeUnitAndPlace((i * 7) % 31 + 1, (i * 5) % 31 + 1, *types[i % 3],
			                               &Players[1 + i % 3]);
			if (!unit) {
				continue;
			}
			if (i % 3 == 1) {
				unit->Variable[HP_INDEX].Value = 25 + i % 10;
			}
			if (i % 3 == 2) {
				unit->TTL = 100 + 37 * i;
			}
		}

		std::vector<uint32_t> hashes;
		for (GameCycle = 0; GameCycle < ScenarioCycles; ++GameCycle) {
			GiveCommand(marked, types);
			HandleUnitActions();
			hashes.push_back(SyncHash);
		}
		CleanUnits();
		return hashes;
	}

	// One command a cycle, chosen by the synchronised generator as a
	// network game's commands would be the same on every host.
	void GiveCommand(const CUnit *marked, CUnitType *const types[3])
	{
		const int r = NextSyncRandom();
		if (!NumUnits) {
			return;
		}
		CUnit &unit = *Units[r % NumUnits];
		if (&unit == marked || unit.Destroyed) {
			return;
		}
		const int target = NextSyncRandom() % NumUnits;
		switch ((r >> 9) % 5) {
		case 0:
			if (COrder *order = GetNextOrder(unit, 0)) {
				order->Action = UnitActionMove;
				order->X = r % 32;
				order->Y = (r >> 5) % 32;
			}
			break;
		case 1:
			if (COrder *order = GetNextOrder(unit, 1)) {
				order->Action = UnitActionAttack;
				if (!Units[target]->Destroyed && Units[target] != &unit) {
					order->Goal = Units[target];
					order->Goal->IncreaseRefs();
				}
			}
			break;
		case 2:
			if (r % 7 == 0) {
				if (COrder *order = GetNextOrder(unit, 0)) {
					order->Action = UnitActionDie;
				}
			}
			break;
		case 3:
			if (NumUnits < 200) {
				const int x = r % 32, y = (r >> 6) % 32;
				if (UnitTypeFitsAt(*types[r % 3], x, y)) {
					MakeUnitAndPlace(x, y, *types[r % 3], &Players[1 + r % 3]);
				}
			}
			break;
		default:
			unit.OrderFlush = 1;
			break;
		}
	}
};

// The child side: runs only when the parent asks for it.
TEST_F(SyncHashScenario, DISABLED_Child)
{
	const char *out = getenv("KESTROVAN_SYNC_SCENARIO_OUT");
	const char *hp = getenv("KESTROVAN_SYNC_SCENARIO_HP");
	ASSERT_TRUE(out && hp);
	const std::vector<uint32_t> hashes = RunScenario(atoi(hp));
	std::ofstream file(out, std::ios::binary);
	file.write(reinterpret_cast<const char *>(hashes.data()), hashes.size() * sizeof(uint32_t));
}

std::vector<uint32_t> RunChild(const std::string &dir, const std::string &name, int hp)
{
	// This program, or under an emulator the script that starts it there.
	char exe[4096] = {};
	if (const char *self = getenv("KESTROVAN_TEST_SELF")) {
		snprintf(exe, sizeof(exe), "%s", self);
	} else {
		EXPECT_GT(readlink("/proc/self/exe", exe, sizeof(exe) - 1), 0);
	}
	const std::string out = dir + "/" + name;
	const std::string command = "KESTROVAN_SYNC_SCENARIO_OUT='" + out + "' KESTROVAN_SYNC_SCENARIO_HP=" +
	                            std::to_string(hp) + " '" + exe +
	                            "' --gtest_also_run_disabled_tests"
	                            " --gtest_filter=SyncHashScenario.DISABLED_Child > /dev/null 2>&1";
	EXPECT_EQ(std::system(command.c_str()), 0) << command;
	std::ifstream file(out, std::ios::binary);
	std::vector<uint32_t> hashes(ScenarioCycles);
	file.read(reinterpret_cast<char *>(hashes.data()), hashes.size() * sizeof(uint32_t));
	EXPECT_EQ(file.gcount(), std::streamsize(hashes.size() * sizeof(uint32_t)));
	std::remove(out.c_str());
	return hashes;
}

TEST(SyncHashScenarioRuns, SameGameSameHashEveryCycle)
{
	const std::string dir = MakeTempDir();
	ASSERT_FALSE(dir.empty());
	const std::vector<uint32_t> first = RunChild(dir, "first", 60);
	const std::vector<uint32_t> second = RunChild(dir, "second", 60);
	const std::vector<uint32_t> changed = RunChild(dir, "changed", 90);
	rmdir(dir.c_str());

	for (int cycle = 0; cycle < ScenarioCycles; ++cycle) {
		ASSERT_EQ(first[cycle], second[cycle]) << "cycle " << cycle;
	}
	// The scenario really changes the hash as it goes.
	EXPECT_GT(std::set<uint32_t>(first.begin(), first.end()).size(), size_t(ScenarioCycles / 2));
	EXPECT_NE(first, changed);
}

} // namespace
