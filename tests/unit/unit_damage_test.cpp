// Damage, death, change of owner and rescue: the alarm of a hit, god mode,
// the score of a kill, capture, damage numbers, the reaction of a hit unit,
// corpses, the owners' books and the rescue check.
#include "unit/unit_damage.h"

#include <string>
#include <vector>

#include "kestrovan/player.h"
#include "kestrovan/script_core.h"
#include "orders/combat_world.h"
#include "orders/order.h"
#include "ui/interface.h"
#include "unit/build_restriction.h"
#include "unit/unit_cache.h"

namespace {

// The sink is a plain function pointer without a context argument, so what it collects has to live
// outside the fixture. SetUp empties it, which lets each test count from zero.
std::vector<std::string> Notices;

void CollectNotice(int, int, const char *text)
{
	Notices.push_back(text);
}

// Each test runs on an open map of 20 by 20 fields with two unit types: a post of 100 hit points
// that neither moves nor attacks, and a fighter with basic damage 10. The notice sink and several
// switches are program-wide, so TearDown puts them back for the next test.
class UnitDamageTest : public CombatWorld
{
protected:
	void SetUp() override
	{
		Build(std::vector<std::string>(20, std::string(20, '.')));
		SoldierShape post;
		post.Moves = post.Attacks = false;
		post.HitPoints = 100;
		post_ = &Soldier(post);
		post_->CanAttack = false;
		post_->Name = "Post";
		SoldierShape fighter;
		fighter.Basic = 10;
		fighter_ = &Soldier(fighter);
		// The old sink must be read before it is replaced, or TearDown would have nothing to
		// restore.
		savedSink_ = PlayerNoticeSink;
		PlayerNoticeSink = CollectNotice;
		Notices.clear();
	}
	void TearDown() override
	{
		PlayerNoticeSink = savedSink_;
		GodMode = false;
		UseHPForXp = 0;
		ReplayRevealMap = false;
		// The name and the missile types are dropped together, so that no later test looks up a
		// damage number by the name of a type made here.
		DamageMissileName.clear();
		CleanMissileTypes();
		CombatWorld::TearDown();
	}

	CUnitType *post_ = nullptr;
	CUnitType *fighter_ = nullptr;
	void (*savedSink_)(int, int, const char *) = nullptr;
};

TEST_F(UnitDamageTest, TheAlarmRingsOncePerQuietMinute)
{
	// Both posts belong to player 2, so the hits below fall on the local player's own units.
	ThisPlayer = &Players[2];
	CUnit &target = Place(*post_, 2, 2, 2);
	CUnit &farther = Place(*post_, 18, 2, 2);
	// The rows build on one another and must stay in order: Notices is a running total, and each
	// hit moves the stamp that the next one is measured from. The alarm's end is 60 cycles after
	// the hit that rang it, 100 + 60 = 160 and 212 + 60 = 272. The farther post stands 18 - 2 = 16
	// tiles away, which is over the 14.
	struct Hit
	{
		unsigned long Cycle;
		CUnit *Unit;
		size_t Notices;
		unsigned long AlarmUntil; // HelpMeLastCycle after the hit
	} hits[] = {
		{100, &target, 1, 160},  // the first hit rings
		{150, &target, 1, 160},  // within 60 cycles of the last hit: quiet
		{211, &target, 2, 160},  // 61 after it: a notice, but the sound is too soon and near
		{212, &farther, 3, 272}, // more than 14 tiles from the last alarm
	};
	for (const Hit &h : hits) {
		GameCycle = h.Cycle;
		// There is no attacker here: damage and alarm have to work with a null one.
		HitUnit(nullptr, h.Unit, 1);
		EXPECT_EQ(h.Notices, Notices.size()) << h.Cycle;
		EXPECT_EQ(h.AlarmUntil, HelpMeLastCycle) << h.Cycle;
	}
	EXPECT_EQ("Post attacked", Notices[0]);
	EXPECT_EQ(18, HelpMeLastX);
	// Each unit keeps its own stamp of the last hit, so the one at 212 on the other post leaves
	// this at 211.
	EXPECT_EQ(211u, target.Attacked);
}

TEST_F(UnitDamageTest, GodModeProtectsTheLocalPlayerAndKillsForIt)
{
	ThisPlayer = &Players[1];
	GodMode = true;
	CUnit &mine = Place(*post_, 2, 2, 1);
	CUnit &theirs = Place(*post_, 4, 2, 2);
	CUnit &hitter = Place(*fighter_, 3, 2, 1);
	CUnit &enemy = Place(*fighter_, 5, 2, 2);
	HitUnit(&enemy, &mine, 50);
	EXPECT_EQ(100, HP(mine));
	EXPECT_EQ(GameCycle, mine.Attacked); // the hit still counts
	// A single point of damage would leave 99 of 100 hit points, so the death can come only from
	// god mode.
	HitUnit(&hitter, &theirs, 1);
	EXPECT_EQ(UnitActionDie, theirs.CurrentAction());
}

TEST_F(UnitDamageTest, OnlyKillsOfEnemiesScore)
{
	CUnit &killer = Place(*fighter_, 2, 2, 1);
	CUnit &enemy = Place(*post_, 3, 2, 2);
	CUnit &ally = Place(*post_, 2, 3, 3);
	// The damage is well over the post's 100 hit points. The ally does die, which shows that the
	// zeros below come from the alliance and not from a hit that failed.
	HitUnit(&killer, &ally, 500);
	EXPECT_EQ(UnitActionDie, ally.CurrentAction());
	EXPECT_EQ(0, Players[1].Score);
	EXPECT_EQ(0, killer.Variable[KILL_INDEX].Value);
	// The first hit leaves 70 hit points and the second kills. With UseHPForXp at 0 the wound
	// itself earns nothing, so score and experience are both 25, the award for one post.
	HitUnit(&killer, &enemy, 30);
	HitUnit(&killer, &enemy, 500);
	EXPECT_EQ(25, Players[1].Score);
	EXPECT_EQ(1, Players[1].TotalKills);
	// The post is not a building, so its death counts as a kill and not as a razing.
	EXPECT_EQ(0, Players[1].TotalRazings);
	EXPECT_EQ(25, killer.Variable[XP_INDEX].Max);
	EXPECT_EQ(25, killer.Variable[XP_INDEX].Value);
	EXPECT_EQ(1, killer.Variable[KILL_INDEX].Value);
	EXPECT_EQ(1, killer.Variable[KILL_INDEX].Max);
	// Experience by damage: what each hit took, and what the last one left.
	UseHPForXp = 1;
	CUnit &second = Place(*post_, 3, 3, 2);
	HitUnit(&killer, &second, 30);
	// 25 from before plus the 30 just taken. The killing hit below adds the 70 hit points that
	// were left, not its full 500, which makes 55 + 70 = 125.
	EXPECT_EQ(55, killer.Variable[XP_INDEX].Max);
	HitUnit(&killer, &second, 500);
	EXPECT_EQ(125, killer.Variable[XP_INDEX].Max);
	EXPECT_EQ(125, killer.Variable[XP_INDEX].Value);
	// Numbers at the ends of an int's range, as scripts and saved games may
	// set them, stop there: experience at the top, a healing hit of the
	// lowest damage.
	killer.Variable[XP_INDEX].Value = killer.Variable[XP_INDEX].Max = INT32_MAX - 5;
	CUnit &third = Place(*post_, 4, 3, 2);
	HitUnit(&killer, &third, 30);
	EXPECT_EQ(INT32_MAX, killer.Variable[XP_INDEX].Max);
	EXPECT_EQ(INT32_MAX, killer.Variable[XP_INDEX].Value);
	// The post has 70 hit points left, and taking away the lowest int would go past the top of the
	// range. The result stops at INT32_MAX and is not cut to the 100 the post was made with.
	HitUnit(&killer, &third, INT32_MIN);
	EXPECT_EQ(INT32_MAX, third.Variable[HP_INDEX].Value);
	Players[1].Score = Players[1].TotalKills = INT32_MAX;
	killer.Variable[KILL_INDEX].Value = killer.Variable[KILL_INDEX].Max = INT32_MAX;
	// Only the maximum is lowered again. The kill is worth 100 by damage, so adding it to
	// INT32_MAX - 5 has to stop at the top, while the other counters already stand there.
	killer.Variable[XP_INDEX].Max = INT32_MAX - 5;
	CUnit &fourth = Place(*post_, 5, 3, 2);
	HitUnit(&killer, &fourth, 500);
	ASSERT_EQ(UnitActionDie, fourth.CurrentAction());
	EXPECT_EQ(INT32_MAX, Players[1].Score);
	EXPECT_EQ(INT32_MAX, Players[1].TotalKills);
	EXPECT_EQ(INT32_MAX, killer.Variable[KILL_INDEX].Value);
	EXPECT_EQ(INT32_MAX, killer.Variable[XP_INDEX].Max);
}

TEST_F(UnitDamageTest, WornDownBuildingsAreCapturedByRepairers)
{
	SoldierShape hallShape;
	hallShape.Building = true;
	hallShape.Moves = hallShape.Attacks = false;
	hallShape.HitPoints = 100;
	CUnitType &hall = Soldier(hallShape);
	hall.CanAttack = false;
	hall.Supply = 4;
	CUnit &building = Place(hall, 5, 5, 2);
	// This enters the hall in player 2's supply and building count. Without it the capture would
	// have nothing to move to player 1.
	UpdateForNewUnit(building, 0);
	CUnit &soldier = Place(*fighter_, 4, 5, 1);
	SoldierShape workerShape;
	CUnitType &worker = Soldier(workerShape);
	// The repair range is what sets this type apart from the fighter, whose hit does not capture.
	worker.RepairRange = 1;
	CUnit &repairer = Place(worker, 6, 5, 1);
	EnableBuildingCapture = true;
	HitUnit(&soldier, &building, 30); // 70 left, at most 3 x 30, but no repair range
	EXPECT_EQ(&Players[2], building.Player);
	HitUnit(&repairer, &building, 20); // 50 left, at most 3 x 20
	EXPECT_EQ(&Players[1], building.Player);
	EXPECT_EQ(4, Players[1].Supply);
	EXPECT_EQ(0, Players[2].Supply);
	EXPECT_EQ(1, Players[1].NumBuildings);
	EXPECT_EQ(0, Players[2].NumBuildings);
	// 100 - 30 - 20: the capturing hit still does its damage, and the change of owner does not
	// refill the building.
	EXPECT_EQ(50, HP(building)); // it keeps its own hit points
	EXPECT_EQ(UnitActionStill, repairer.CurrentAction());
}

TEST_F(UnitDamageTest, DamageNumbersAreLocalAndShownOnlyWhereSeen)
{
	MissileType &number = *NewMissileTypeSlot("missile-damage");
	number.Class = MissileClassHit;
	number.Height = 6;
	DamageMissileName = "missile-damage";
	// Player 0 owns neither unit, so whether the hit is seen depends on ReplayRevealMap alone.
	ThisPlayer = &Players[0];
	CUnit &seen = Place(*post_, 4, 4, 2);
	CUnit &hitter = Place(*fighter_, 3, 4, 1);
	HitUnit(&hitter, &seen, 7); // player 0 sees nothing
	EXPECT_TRUE(LocalMissiles.empty());
	ReplayRevealMap = true;
	// Read before the hit, to show afterwards that the number holds no reference to the unit it
	// rises from.
	const unsigned refs = seen.Refs;
	HitUnit(&hitter, &seen, 7);
	ASSERT_EQ(1u, LocalMissiles.size());
	const Missile &m = *LocalMissiles[0];
	EXPECT_EQ(-7, m.Damage);
	// The centre of tile 4 is 4 * 16 + 8 = 72. The number starts at (72, 69), half its height of 6
	// above the centre, and travels to (75, 63), 3 pixels right and 6 up.
	EXPECT_EQ(4 * 16 + 8, m.X);
	EXPECT_EQ(4 * 16 + 8 - 3, m.Y);
	EXPECT_EQ(4 * 16 + 8 + 3, m.GoalX);
	EXPECT_EQ(4 * 16 + 8 - 6 - 3, m.GoalY);
	EXPECT_EQ(nullptr, m.SourceUnit);
	EXPECT_EQ(refs, seen.Refs);
	EXPECT_TRUE(GlobalMissiles.empty());
}

TEST_F(UnitDamageTest, AnIdleUnitFightsBackOrStepsAway)
{
	CUnit &attacker = Place(*fighter_, 5, 5, 1);
	CUnit &defender = Place(*fighter_, 6, 5, 2);
	HitUnit(&attacker, &defender, 1);
	// The order it had keeps the first place and the attack is queued behind it, hence index 1.
	ASSERT_EQ(2, defender.OrderCount);
	const COrder &fight = *defender.Orders[1];
	EXPECT_EQ(UnitActionAttack, fight.Action);
	EXPECT_EQ(5, fight.X);
	// Afterwards it comes back to where it stood.
	EXPECT_EQ(UnitActionAttack, defender.SavedOrder.Action);
	EXPECT_EQ(6, defender.SavedOrder.X);
	EXPECT_EQ(5, defender.SavedOrder.Y);

	SoldierShape cowardShape;
	cowardShape.Attacks = false;
	CUnitType &coward = Soldier(cowardShape);
	coward.Coward = true;
	CUnit &runner = Place(coward, 10, 10, 2);
	CUnit &chaser = Place(*fighter_, 9, 10, 1);
	HitUnit(&chaser, &runner, 1);
	ASSERT_EQ(3, runner.OrderCount); // stopped, then sent away
	const COrder &away = *runner.Orders.back();
	EXPECT_EQ(UnitActionMove, away.Action);
	// The chaser is one tile to the left, so the flight goes right: 10 + 5 = 15, and up to 18 with
	// the random part. Both stand in row 10, so Y gets only the random part, 10 to 13.
	EXPECT_GE(away.X, 15); // five tiles away from the attacker, plus up to 3
	EXPECT_LE(away.X, 18);
	EXPECT_GE(away.Y, 10);
	EXPECT_LE(away.Y, 13);
}

TEST_F(UnitDamageTest, DeathLeavesACorpseChainThatEnds)
{
	// Both corpse types play these same steps. The units point into this vector through
	// corpseAnims, so it must not be resized after Link and must outlive the cycles below.
	std::vector<CAnimationStep> death = {Step(AnimationUnbreakable, 1), Step(AnimationWait, 3),
	                                     Step(AnimationUnbreakable, 0), Step(AnimationWait, 1)};
	Link(death);
	CAnimations corpseAnims;
	corpseAnims.Death = death.data();
	SoldierShape bodyShape;
	bodyShape.Moves = bodyShape.Attacks = false;
	CUnitType &bones = Soldier(bodyShape);
	bones.Animations = &corpseAnims;
	CUnitType &body = Soldier(bodyShape);
	body.Animations = &corpseAnims;
	body.CorpseType = &bones;
	SoldierShape mortal;
	CUnitType &type = Soldier(mortal);
	type.CorpseType = &body;
	type.Demand = 1;
	type.ExplodeWhenKilled = true;
	type.Explosion.Missile = &MakeMissileType(MissileClassStay);
	CUnit &unit = Place(type, 7, 7, 2);
	// The demand is booked by hand so that the death has 1 to take back.
	Players[2].Demand = 1;
	unit.IncreaseRefs(); // to watch it after its release
	BeginUnitDeath(unit);
	// Off its owner's books at once, back in the cache as a corpse that
	// blocks nothing.
	EXPECT_EQ(0, Players[2].TotalNumUnits);
	EXPECT_EQ(0, Players[2].Demand);
	EXPECT_EQ(UnitActionDie, unit.CurrentAction());
	// It explodes at its centre.
	ASSERT_EQ(1u, GlobalMissiles.size());
	EXPECT_EQ(7 * 16 + 8, GlobalMissiles[0]->X);
	EXPECT_EQ(nullptr, GlobalMissiles[0]->SourceUnit);
	EXPECT_FALSE(unit.Removed);
	EXPECT_EQ(0, Map.Field(7, 7)->Flags & FieldLandUnit);
	CUnit *onTile[UnitMax];
	EXPECT_EQ(1, UnitCacheOnTile(7, 7, onTile));
	// A type is noted only when it differs from the last one, so the list shows the order of the
	// chain however long each stage lasts. The limit of 20 cycles makes an endless chain fail
	// instead of hang.
	std::vector<const CUnitType *> types;
	for (int i = 0; i < 20 && !unit.Destroyed; ++i) {
		Cycle();
		if (types.empty() || types.back() != unit.Type) {
			types.push_back(unit.Type);
		}
	}
	EXPECT_EQ((std::vector<const CUnitType *>{&body, &bones}), types);
	EXPECT_TRUE(unit.Destroyed);
	EXPECT_EQ(0, UnitCacheOnTile(7, 7, onTile));
	unit.DecreaseRefs();
}

TEST_F(UnitDamageTest, AUnitKilledInsideIsReleasedAtOnceWithItsPassengers)
{
	CUnit &ship = Place(*post_, 3, 3, 2);
	CUnit &sailor = Place(*fighter_, 4, 3, 2);
	CUnit &stowaway = Place(*fighter_, 5, 3, 2);
	// The stowaway sits inside the sailor, who sits inside the ship, so the release has to go down
	// two levels. Units inside still count for their owner, hence 3 below.
	RemoveUnit(sailor, &ship);
	RemoveUnit(stowaway, &sailor);
	EXPECT_EQ(3, Players[2].TotalNumUnits);
	// The extra references keep both units readable after their release. They are given back at
	// the end.
	sailor.IncreaseRefs();
	stowaway.IncreaseRefs();
	BeginUnitDeath(ship);
	EXPECT_TRUE(sailor.Destroyed);
	EXPECT_TRUE(stowaway.Destroyed);
	EXPECT_EQ(0, ship.InsideCount);
	EXPECT_EQ(0, Players[2].TotalNumUnits);
	sailor.DecreaseRefs();
	stowaway.DecreaseRefs();
}

TEST_F(UnitDamageTest, ATeleporterTakesItsExitAlongUnlessTheExitIsDyingAlready)
{
	SoldierShape shape;
	shape.Building = true;
	shape.Moves = shape.Attacks = false;
	CUnitType &gateType = Soldier(shape);
	gateType.Teleporter = true;
	gateType.CanAttack = false;
	CUnitType &exitType = Soldier(shape);
	exitType.CanAttack = false;
	exitType.Supply = 4;
	CUnit &gate = Place(gateType, 2, 2, 2);
	CUnit &exit = Place(exitType, 8, 8, 2);
	UpdateForNewUnit(exit, 0);
	gate.Goal = &exit; // the link holds a reference
	exit.IncreaseRefs();
	// The results are compared with these values, since only the exit went through
	// UpdateForNewUnit and the gate did not.
	const int supply = Players[2].Supply, buildings = Players[2].NumBuildings;
	// The order matters: the gate must find its exit already dying, and then only let go of the
	// link. Further down the exit is still alive when its gate dies, so it goes along.
	BeginUnitDeath(exit);
	BeginUnitDeath(gate);
	EXPECT_EQ(supply - 4, Players[2].Supply); // the exit's supply goes once
	EXPECT_EQ(buildings - 2, Players[2].NumBuildings);
	EXPECT_EQ(nullptr, gate.Goal);
	EXPECT_FALSE(exit.Destroyed); // its own die action releases it
	CUnit &other = Place(gateType, 4, 4, 2);
	CUnit &otherExit = Place(exitType, 10, 10, 2);
	other.Goal = &otherExit;
	otherExit.IncreaseRefs();
	BeginUnitDeath(other);
	EXPECT_TRUE(otherExit.Destroyed);
	EXPECT_EQ(nullptr, otherExit.Type); // nothing holds it any more
}

TEST_F(UnitDamageTest, AChangeOfOwnerMovesTheBooksAndKeepsTheVariables)
{
	SoldierShape hallShape;
	hallShape.Building = true;
	hallShape.Moves = hallShape.Attacks = false;
	CUnitType &hall = Soldier(hallShape);
	hall.Supply = 5;
	hall.ImproveIncomes[1] = 120;
	CUnit &building = Place(hall, 5, 5, 2);
	UpdateForNewUnit(building, 0);
	CUnit &passenger = Place(*fighter_, 6, 6, 2);
	RemoveUnit(passenger, &building);
	// The default incomes are shared by the whole program, so the old value is put back at the end
	// of the test.
	const int savedDefault = DefaultIncomes[1];
	DefaultIncomes[1] = 100;
	Players[1].Incomes[1] = 100;
	EXPECT_EQ(120, Players[2].Incomes[1]);
	// A value far from full would show any reset of the variables during the change.
	building.Variable[HP_INDEX].Value = 17;
	const int totalUnits = Players[1].TotalUnits, totalBuildings = Players[1].TotalBuildings;
	ChangeUnitOwner(building, Players[1]);
	EXPECT_EQ(&Players[1], building.Player);
	EXPECT_EQ(&Players[1], passenger.Player);
	EXPECT_EQ(&hall.Stats[1], building.Stats);
	EXPECT_EQ(17, HP(building));
	EXPECT_EQ(2, Players[1].TotalNumUnits);
	EXPECT_EQ(0, Players[2].TotalNumUnits);
	EXPECT_EQ(1, Players[1].UnitTypesCount[hall.Slot]);
	EXPECT_EQ(0, Players[2].UnitTypesCount[hall.Slot]);
	EXPECT_EQ(5, Players[1].Supply);
	EXPECT_EQ(0, Players[2].Supply);
	EXPECT_EQ(1, Players[1].NumBuildings);
	EXPECT_EQ(totalBuildings + 1, Players[1].TotalBuildings);
	// Two units changed hands, but the hall goes into TotalBuildings and only the passenger into
	// TotalUnits, so each rises by one.
	EXPECT_EQ(totalUnits + 1, Players[1].TotalUnits);
	EXPECT_EQ(120, Players[1].Incomes[1]);
	EXPECT_EQ(100, Players[2].Incomes[1]); // back to the default without the hall
	ChangeUnitOwner(building, Players[1]); // already its owner: nothing
	EXPECT_EQ(2, Players[1].TotalNumUnits);
	DefaultIncomes[1] = savedDefault;
}

TEST_F(UnitDamageTest, AResourceBuildingOnTopGivesTheGroundBackWhenItDies)
{
	SoldierShape siteShape;
	siteShape.Building = true;
	siteShape.Moves = siteShape.Attacks = false;
	CUnitType &mine = Soldier(siteShape);
	CUnitType &refinery = Soldier(siteShape);
	refinery.GivesResource = 1;
	auto *alternative = new CBuildRestrictionAnd;
	auto *ontop = new CBuildRestrictionOnTop;
	ontop->ReplaceOnDie = 1;
	// This ties the refinery to the mine: ReplaceOnDie makes its death put a unit of the parent
	// type back on the same field, with the resources it held.
	ontop->Parent = &mine;
	alternative->And.push_back(ontop);
	refinery.BuildingRules.push_back(alternative);
	CUnit &standing = Place(refinery, 8, 8, 2);
	standing.ResourcesHeld = 700;
	BeginUnitDeath(standing);
	CUnit *onTile[UnitMax];
	const int n = UnitCacheOnTile(8, 8, onTile);
	CUnit *ground = nullptr;
	for (int i = 0; i < n; ++i) {
		if (onTile[i]->Type == &mine) {
			ground = onTile[i];
		}
	}
	ASSERT_NE(nullptr, ground);
	EXPECT_EQ(700, ground->ResourcesHeld);
	// The restored ground goes to the neutral player, not to player 2, who owned the refinery.
	EXPECT_EQ(&Players[PlayerNumNeutral], ground->Player);
	// A rule naming no type replaces nothing.
	ontop->Parent = nullptr;
	CUnit &other = Place(refinery, 12, 12, 2);
	other.ResourcesHeld = 5;
	BeginUnitDeath(other);
	EXPECT_EQ(0, UnitCacheOnTile(12, 12, onTile));
	// The type must let go of the rule before the rule is deleted, or it would keep a dangling
	// pointer.
	refinery.BuildingRules.clear();
	delete alternative;
}

TEST_F(UnitDamageTest, RescuePlayersJoinTheSoldierBesideThem)
{
	// The rescued player has index 4, so the count must be at least 5 to include it.
	NumPlayers = 5;
	CPlayer &rescued = Players[4];
	rescued.Type = PlayerRescuePassive;
	rescued.Allied = 1u << 1;
	CUnit &captive = Place(*post_, 5, 5, 4);
	CUnit &other = Place(*post_, 15, 15, 4);
	CUnit &enemy = Place(*fighter_, 5, 6, 2); // not allied: no rescue
	RescueUnits();
	EXPECT_EQ(&rescued, captive.Player);
	// Nobody was rescued, but player 4 still holds units, so the check has to stay on.
	EXPECT_FALSE(NoRescueCheck);
	// The soldier touches the captive only at a corner, (6, 6) against (5, 5), and that counts as
	// beside it.
	CUnit &soldier = Place(*fighter_, 6, 6, 1);
	RescueUnits();
	EXPECT_EQ(&Players[1], captive.Player);
	EXPECT_EQ(&rescued, captive.RescuedFrom);
	EXPECT_EQ(5u, captive.Blink);
	EXPECT_EQ(&rescued, other.Player); // not beside anyone
	(void)enemy;
	(void)soldier;

	// A depot brings every unit of its player over at once.
	CUnitType &depot = Soldier({});
	// Being able to store a resource is what makes this type a depot. The fighter at (13, 13)
	// touches only the store, yet the posts at (15, 15) and (1, 18) come over too.
	depot.CanStore[1] = 1;
	depot.CanAttack = false;
	CUnit &store = Place(depot, 14, 14, 4);
	CUnit &far = Place(*post_, 1, 18, 4);
	Place(*fighter_, 13, 13, 1);
	RescueUnits();
	EXPECT_EQ(&Players[1], store.Player);
	EXPECT_EQ(&Players[1], far.Player);
	EXPECT_EQ(&Players[1], other.Player);
	EXPECT_EQ(&rescued, far.RescuedFrom);
	EXPECT_EQ(0, rescued.TotalNumUnits);

	// With no rescue player holding units the check turns itself off.
	RescueUnits();
	EXPECT_TRUE(NoRescueCheck);
}

} // namespace
