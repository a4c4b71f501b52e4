// The player records: start diplomacy, limits, costs, revenue, clearing,
// colours and notices.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrovan/player.h"
#include "kestrovan/player_services.h"
#include "kestrovan/script.h"
#include "kestrovan/translate.h"
#include "support/test_support.h"
#include "unit/unittype.h"

namespace {

// The tests drive the global player records directly and compare fields, return codes and notices.
// While a test runs, PlayerNoticeSink points to RecordNotice, so whatever the players would show
// collects in Notices instead of reaching the message line. Much of the behaviour depends on other
// globals, such as NetworkPlayerCount, NumUnits and GameCycle, which SetUp sets to 0 before each
// test. TearDown puts back the engine's receiver and the settings that clearing the players does
// not touch.
struct Notice {
	int x, y;
	std::string text;
};
std::vector<Notice> Notices;
// The engine's own receiver, before the fixture puts RecordNotice there.
void (*const MessageLineSink)(int, int, const char *) = PlayerNoticeSink;

void RecordNotice(int x, int y, const char *text)
{
	// The text is copied into a string, so the record stays valid after the sender's buffer is
	// gone.
	Notices.push_back({x, y, text});
}

class PlayerTest : public testing::Test
{
protected:
	void SetUp() override
	{
		CleanPlayers();
		// At 0 there is no network game, and then a second person turns into a computer player.
		// Tests that want two persons set this count themselves.
		NetworkPlayerCount = 0;
		NumUnits = 0;
		GameCycle = 0;
		Notices.clear();
		PlayerNoticeSink = RecordNotice;
		// The colour sets a script defined in an earlier test go: these
		// tests define the ones they need.
		ClearColourSets();
	}
	// Empties the RGB sets and the pixels made from them together. New players take their colour
	// from the pixels, so clearing only the RGB values would let old colours through.
	static void ClearColourSets()
	{
		for (int i = 0; i < PlayerMax; ++i) {
			PlayerColorSetRGB[i].clear();
			PlayerColorSetPixels[i].clear();
		}
	}
	void TearDown() override
	{
		PlayerNoticeSink = MessageLineSink;
		CleanPlayers();
		NetworkPlayerCount = 0;
		// CleanPlayers keeps limits, allowances and colour tables on purpose, so a test that
		// changed them needs this loop to undo it.
		for (CPlayer &p : Players) {
			p.UnitLimit = p.BuildingLimit = p.TotalUnitLimit = UnitMax;
			p.Allow = CAllow();
			p.ColorTable.clear();
		}
		ClearColourSets();
		NumPlayerColors = PlayerColorStart = 0;
		// CreatePlayer copies these into each new player's Incomes, so values left here would show
		// up in the players of later tests.
		std::fill_n(DefaultIncomes, MaxCosts, 0);
	}
};

enum Rel { None, Ally, Foe };

// Gives how a sees b, one direction only, so callers ask twice. Being ally and enemy at once is
// reported as a failure, and Ally is then returned.
Rel RelationOf(const CPlayer &a, const CPlayer &b)
{
	EXPECT_FALSE(a.IsAllied(b) && a.IsEnemy(b));
	return a.IsAllied(b) ? Ally : a.IsEnemy(b) ? Foe : None;
}

} // namespace

// Persons are allied with both kinds of rescue player. A computer is the foe of an active rescue
// player but has no relation to a passive one, and neutral or empty slots have none with anybody.
// The order of creation makes no difference.
TEST_F(PlayerTest, StartDiplomacyByPlayerType)
{
	// A person first, so that the person in the table stays a person.
	struct Case {
		int first, second;
		Rel relation; // the same both ways
	} cases[] = {
		{PlayerComputer, PlayerComputer, Ally},
		{PlayerPerson, PlayerComputer, Foe},
		{PlayerComputer, PlayerPerson, Foe},
		{PlayerPerson, PlayerRescuePassive, Ally},
		{PlayerRescuePassive, PlayerPerson, Ally},
		{PlayerPerson, PlayerRescueActive, Ally},
		{PlayerComputer, PlayerRescueActive, Foe},
		{PlayerRescueActive, PlayerComputer, Foe},
		{PlayerComputer, PlayerRescuePassive, None},
		{PlayerRescuePassive, PlayerRescueActive, None},
		{PlayerRescueActive, PlayerRescueActive, None},
		{PlayerPerson, PlayerNeutral, None},
		{PlayerComputer, PlayerNobody, None},
		{PlayerNeutral, PlayerComputer, None},
		{PlayerNobody, PlayerPerson, None},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
		// Each pair starts from empty tables, so the two players land in slots 0 and 1.
		CleanPlayers();
		CreatePlayer(c.first);
		CreatePlayer(c.second);
		ASSERT_EQ(2, NumPlayers);
		// Player 0 was made before player 1 existed, so creating the second player has to leave
		// the right relation in both records.
		EXPECT_EQ(c.relation, RelationOf(Players[0], Players[1]));
		EXPECT_EQ(c.relation, RelationOf(Players[1], Players[0]));
		EXPECT_EQ(0u, Players[0].SharedVision | Players[1].SharedVision);
	}
}

TEST_F(PlayerTest, NamesTeamsAndTheLocalPlayer)
{
	DefaultIncomes[1] = 100;
	DefaultIncomes[2] = 50;
	const int types[] = {PlayerComputer, PlayerPerson, PlayerRescuePassive, PlayerRescueActive,
		PlayerNeutral, PlayerNobody, PlayerPerson};
	for (int type : types) {
		CreatePlayer(type);
	}
	// The expected type is listed separately from the requested one because they can differ: the
	// last entry asks for PlayerPerson and gets PlayerComputer, with the computer's name, team 1
	// and the AI switched on.
	struct Expect {
		const char *name;
		int type, team, aiEnabled;
	} expected[] = {
		{"Computer", PlayerComputer, 1, 1},
		{"Person", PlayerPerson, 3, 0},
		{"Computer", PlayerRescuePassive, 4, 0},
		{"Computer", PlayerRescueActive, 5, 1},
		{"Neutral", PlayerNeutral, 0, 0},
		{"Neutral", PlayerNobody, 0, 0},
		{"Computer", PlayerComputer, 1, 1}, // a second person outside a network game
	};
	ASSERT_EQ(7, NumPlayers);
	for (int i = 0; i < NumPlayers; ++i) {
		SCOPED_TRACE(i);
		const CPlayer &p = Players[i];
		EXPECT_EQ(i, p.Index);
		EXPECT_EQ(expected[i].name, p.Name);
		EXPECT_EQ(expected[i].type, p.Type);
		EXPECT_EQ(expected[i].team, p.Team);
		EXPECT_EQ(expected[i].aiEnabled, p.AiEnabled);
		EXPECT_EQ("ai-passive", p.AiName);
		EXPECT_EQ(100, p.Incomes[1]);
		EXPECT_EQ(50, p.Incomes[2]);
	}
	// The first person becomes the local player, here slot 1, and neither the computer before it
	// nor the second person changes that.
	EXPECT_EQ(&Players[1], ThisPlayer);
	// The turned person is the first person's enemy and the computer's ally.
	EXPECT_EQ(Foe, RelationOf(Players[6], Players[1]));
	EXPECT_EQ(Ally, RelationOf(Players[6], Players[0]));
}

TEST_F(PlayerTest, NetworkGameChoosesTheLocalPlayerBySlot)
{
	// A count above 0 makes this a network game. Both persons then stay persons, and
	// NetLocalPlayerNumber picks slot 1 as the local player where the first person would otherwise
	// be taken.
	NetworkPlayerCount = 2;
	NetLocalPlayerNumber = 1;
	CreatePlayer(PlayerPerson);
	CreatePlayer(PlayerPerson);
	EXPECT_EQ(&Players[1], ThisPlayer);
	EXPECT_EQ(PlayerPerson, Players[1].Type);
	EXPECT_EQ(Foe, RelationOf(Players[0], Players[1]));
}

TEST_F(PlayerTest, SixteenPlayersAtMost)
{
	// Three calls more than there are slots: the extra ones must neither raise the count nor write
	// past the table.
	for (int i = 0; i < PlayerMax + 3; ++i) {
		CreatePlayer(PlayerComputer);
	}
	EXPECT_EQ(PlayerMax, NumPlayers);
	EXPECT_EQ(PlayerMax - 1, Players[PlayerMax - 1].Index);
}

TEST_F(PlayerTest, CheckUnitLimitsCodesAndNotices)
{
	CreatePlayer(PlayerPerson);
	CPlayer &p = Players[0];
	CUnitType soldier, farm;
	// Slot is the index into Allow.Units and UnitTypesCount. The two types use different slots, so
	// the allowance and count of one do not affect the other.
	soldier.Slot = 3;
	soldier.Demand = 1;
	farm.Slot = 4;
	farm.Building = true;
	// Failing rows sit right at their limit: 2 buildings of 2, 5 units in total of 5, 9 of 9
	// allowed. Supply is the other way round, as a demand of 9 + 1 still fits a supply of 10 and
	// only 10 + 1 fails.
	struct Case {
		const char *what;
		const CUnitType *type;
		int numUnits, total, buildings, supply, demand, unitLimit, buildingLimit, totalLimit, allowed,
			count;
		int code;
		const char *notice; // empty: none
	} cases[] = {
		{"fits", &soldier, 10, 5, 2, 10, 5, 20, 20, 30, 9, 1, UnitLimitOk, ""},
		{"pool full", &soldier, 512, 5, 2, 10, 5, 20, 20, 30, 9, 1, UnitLimitPool, "Cannot create more units."},
		{"building limit", &farm, 10, 5, 2, 10, 5, 20, 2, 30, 9, 1, UnitLimitBuildings, "Building Limit Reached"},
		{"unit limit", &soldier, 10, 25, 5, 99, 5, 20, 20, 30, 9, 1, UnitLimitUnits, "Unit Limit Reached"},
		{"no supply", &soldier, 10, 5, 2, 10, 10, 20, 20, 30, 9, 1, UnitLimitSupply,
			"Insufficient Supply, increase Supply."},
		// Demand plus the type's demand exactly at the supply still fits.
		{"supply just enough", &soldier, 10, 5, 2, 10, 9, 20, 20, 30, 9, 1, UnitLimitOk, ""},
		{"no demand", &farm, 10, 5, 2, 10, 10, 20, 20, 30, 9, 1, UnitLimitOk, ""},
		{"total limit", &soldier, 10, 5, 2, 10, 5, 20, 20, 5, 9, 1, UnitLimitTotal, "Total Unit Limit Reached"},
		{"allowance", &soldier, 10, 5, 2, 10, 5, 20, 20, 30, 9, 9, UnitLimitAllowance,
			"Limit of 9 reached for this unit type"},
		{"forbidden", &farm, 10, 5, 2, 10, 5, 20, 20, 30, 0, 0, UnitLimitAllowance,
			"Limit of 0 reached for this unit type"},
		// The first failing test wins.
		{"pool before all", &farm, 600, 50, 50, 0, 9, 0, 0, 0, 0, 0, UnitLimitPool, "Cannot create more units."},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		Notices.clear();
		NumUnits = c.numUnits;
		p.TotalNumUnits = c.total;
		p.NumBuildings = c.buildings;
		p.Supply = c.supply;
		p.Demand = c.demand;
		p.UnitLimit = c.unitLimit;
		p.BuildingLimit = c.buildingLimit;
		p.TotalUnitLimit = c.totalLimit;
		// All inputs are written again for each row, so no row depends on the one before. Only the
		// row's own type slot is touched.
		p.Allow.Units[c.type->Slot] = c.allowed;
		p.UnitTypesCount[c.type->Slot] = c.count;
		EXPECT_EQ(c.code, p.CheckUnitLimits(*c.type));
		if (*c.notice) {
			ASSERT_EQ(1u, Notices.size());
			EXPECT_EQ(c.notice, Notices[0].text);
			// A limit notice belongs to no place on the map, which x = -1 expresses.
			EXPECT_EQ(-1, Notices[0].x);
		} else {
			EXPECT_TRUE(Notices.empty());
		}
	}
	EXPECT_EQ(0, p.CountUnitsOfTypeName("unit-none"));
	// The counts are those the last rows left: 0 for the farm and 9 for the soldier from the
	// allowance row.
	EXPECT_EQ(0, p.CountUnitsOfType(farm));
	EXPECT_EQ(9, p.CountUnitsOfType(soldier));
}

TEST_F(PlayerTest, CostsSkipTimeAndTruncateTowardZero)
{
	CreatePlayer(PlayerPerson);
	CPlayer &p = Players[0];
	DefaultResourceNames[1] = "gold";
	DefaultActions[1] = "mine";
	DefaultResourceNames[3] = "oil";
	DefaultActions[3] = "drill";
	for (int i = 0; i < MaxCosts; ++i) {
		p.Resources[i] = 100;
	}
	// At 50 percent, 7 gives 3 and not 4, -7 gives -3 and not -4, 1 gives 0 and 199 gives 99. The
	// 50 in slot 0 is time, which is skipped, so that stock stays at 100.
	const int refund[MaxCosts] = {50, 7, -7, 1, 199, 0, 3};
	p.AddCostsPercent(refund, 50);
	EXPECT_EQ((std::vector<int>{100, 103, 97, 100, 199, 100, 101}),
		std::vector<int>(p.Resources, p.Resources + MaxCosts));
	// Gold needs 104 and has 103, oil needs 101 and has 100, so bits 1 and 3 come back. The 500 of
	// time exceeds its stock too but is never reported.
	const int costs[MaxCosts] = {500, 104, 0, 101, 0, 0, 0};
	EXPECT_EQ((1 << 1) | (1 << 3), p.MissingCosts(costs));
	ASSERT_EQ(2u, Notices.size());
	EXPECT_EQ("Not enough gold...mine more gold.", Notices[0].text);
	EXPECT_EQ("Not enough oil...drill more oil.", Notices[1].text);
	// SubCosts does not check the stock, so gold and oil go down to -1. Callers ask MissingCosts
	// first.
	p.SubCosts(costs);
	EXPECT_EQ((std::vector<int>{100, -1, 97, -1, 199, 100, 101}),
		std::vector<int>(p.Resources, p.Resources + MaxCosts));
	p.Resources[1] = p.Resources[3] = 0;
	CUnitType type;
	// Stats is indexed by player, and this is player 0. A cost equal to the stock of 97 is still
	// affordable and leaves exactly 0.
	type.Stats[0].Costs[2] = 97;
	Notices.clear();
	EXPECT_EQ(0, p.MissingUnitTypeCosts(type));
	EXPECT_TRUE(Notices.empty());
	p.SubUnitTypeCosts(type);
	EXPECT_EQ(0, p.Resources[2]);
	// The names are global and the fixture does not reset them. Slot 0 was not set here, so the
	// loop starts at 1.
	for (int i = 1; i < MaxCosts; ++i) {
		DefaultResourceNames[i].clear();
		DefaultActions[i].clear();
	}
}

TEST_F(PlayerTest, RevenueIsSampledEveryTenthSecond)
{
	CreatePlayer(PlayerPerson);
	CreatePlayer(PlayerComputer);
	CPlayer &p = Players[1];
	p.Resources[2] = 100;
	// The loop's once-a-second slots: player n in cycle n of each second.
	auto runCycles = [](unsigned long from, unsigned long to) {
		// The loop counts with the global GameCycle itself, because PlayersEachSecond reads the
		// time from there. Ranges must follow on from each other to play the seconds in order.
		for (GameCycle = from; GameCycle < to; ++GameCycle) {
			const int slot = static_cast<int>(GameCycle % 30);
			if (slot < NumPlayers) {
				PlayersEachSecond(slot);
			}
		}
	};
	// Revenue is the gain since the last sample scaled from ten seconds to a minute: (100 - 0) * 6
	// = 600.
	runCycles(0, 30); // second 0 samples: the starting stock counts as gained
	EXPECT_EQ(600, p.Revenue[2]);
	EXPECT_EQ(100, p.LastResources[2]);
	p.Resources[2] = 150;
	runCycles(30, 300); // seconds 1-9 do not sample
	EXPECT_EQ(600, p.Revenue[2]);
	// Cycle 301 is player 1's turn in second 10. The gain is 150 - 100 = 50, so revenue becomes
	// 300 and 150 is the base for the next sample.
	runCycles(300, 330); // second 10
	EXPECT_EQ(300, p.Revenue[2]);
	EXPECT_EQ(150, p.LastResources[2]);
	p.Resources[2] = 140;
	// This runs through second 20, where cycle 601 samples a loss: (140 - 150) * 6 = -60.
	runCycles(330, 630);
	EXPECT_EQ(-60, p.Revenue[2]);
	// Numbers from outside the table do nothing.
	PlayersEachSecond(-1);
	PlayersEachSecond(PlayerMax);
}

TEST_F(PlayerTest, ClearKeepsLimitsColoursAndAllowances)
{
	CreatePlayer(PlayerPerson);
	CPlayer &p = Players[0];
	p.UnitLimit = 7;
	p.BuildingLimit = 8;
	p.TotalUnitLimit = 9;
	p.ColorTable = {{1, 2, 3, 0}};
	p.Allow.Units[5] = 4;
	p.Allow.Upgrades[2] = 'R';
	p.StartX = 3;
	p.Resources[1] = 500;
	p.TotalKills = 12;
	p.SharedVision = 6;
	p.UpgradeTimers[255] = 40;
	p.Color = 0xFFFF;
	CleanPlayers();
	EXPECT_EQ(nullptr, ThisPlayer);
	EXPECT_EQ(0, NumPlayers);
	EXPECT_EQ(7, p.UnitLimit);
	EXPECT_EQ(8, p.BuildingLimit);
	EXPECT_EQ(9, p.TotalUnitLimit);
	ASSERT_EQ(1u, p.ColorTable.size());
	EXPECT_EQ(3, p.ColorTable[0].b);
	EXPECT_EQ(4, p.Allow.Units[5]);
	EXPECT_EQ('R', p.Allow.Upgrades[2]);
	EXPECT_EQ("", p.Name);
	EXPECT_EQ("", p.AiName);
	// The stocks, kills, timer and start position were set to positive numbers above, so one left
	// over cannot be cancelled out by another in the sum.
	EXPECT_EQ(0, p.Type + p.Team + p.StartX + p.Resources[1] + p.TotalKills + p.UpgradeTimers[255]);
	EXPECT_EQ(0u, p.SharedVision | p.Enemy | p.Allied | p.Color);
	// Limits set before a game survive into it.
	CreatePlayer(PlayerPerson);
	EXPECT_EQ(7, Players[0].UnitLimit);
}

TEST_F(PlayerTest, ColourSetsBecomePixelsAndPalettes)
{
	NumPlayerColors = 2;
	PlayerColorStart = 208;
	PlayerColorSetRGB[0] = {{255, 0, 0, 0}, {0, 255, 0, 0}};
	PlayerColorSetRGB[1] = {{0, 0, 255, 0}, {8, 4, 8, 0}};
	InitPlayers();
	// Pixels have five bits of red, six of green and five of blue. The colour 8, 4, 8 is the
	// lowest step of each channel: 0x0800 + 0x0020 + 0x0001 = 0x0821.
	EXPECT_EQ((std::vector<Uint32>{0xF800, 0x07E0}), PlayerColorSetPixels[0]);
	EXPECT_EQ((std::vector<Uint32>{0x001F, 0x0821}), PlayerColorSetPixels[1]);
	// An undefined set still gets NumPlayerColors pixels, all 0, so code that indexes a set stays
	// in range.
	EXPECT_EQ((std::vector<Uint32>{0, 0}), PlayerColorSetPixels[2]); // no set defined
	for (int i = 0; i < PlayerMax; ++i) {
		EXPECT_EQ(i, Players[i].Index);
		EXPECT_EQ(PlayerNobody, Players[i].Type); // unset types
	}
	CleanPlayers();
	CreatePlayer(PlayerComputer);
	CreatePlayer(PlayerComputer);
	// A player's own colour is the first pixel of the set with its slot number.
	EXPECT_EQ(0xF800u, Players[0].Color);
	EXPECT_EQ(0x001Fu, Players[1].Color);

	SetPlayersPalette();
	ASSERT_EQ(2u, Players[1].ColorTable.size());
	EXPECT_EQ(255, Players[1].ColorTable[0].b);

	SDL_Surface *sprite = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 8, 0, 0, 0, 0);
	SDL_Surface *mirrored = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 8, 0, 0, 0, 0);
	ASSERT_TRUE(sprite && mirrored);
	SDL_Color grey[256];
	// One grey for the whole palette shows afterwards which entries were written.
	for (SDL_Color &c : grey) {
		c = {77, 77, 77, 0};
	}
	SDL_SetColors(sprite, grey, 0, 256);
	SDL_SetColors(mirrored, grey, 0, 256);
	GraphicPlayerColors(Players[1], sprite, mirrored);
	for (SDL_Surface *s : {sprite, mirrored}) {
		const SDL_Color *pal = s->format->palette->colors;
		// Two colours from index 208 fill 208 and 209; the neighbours 207 and 210 must still be
		// grey.
		EXPECT_EQ(77, pal[207].r);
		EXPECT_EQ(255, pal[208].b);
		EXPECT_EQ(8, pal[209].r);
		EXPECT_EQ(77, pal[210].r);
	}
	GraphicPlayerColors(Players[1], sprite, nullptr); // no mirrored twin
	PlayerColorStart = 255; // a range reaching past the palette is cut
	GraphicPlayerColors(Players[1], sprite, nullptr);
	// Of the two colours only the first fits, at entry 255. It is pure blue, so red has changed
	// from 77 to 0.
	EXPECT_EQ(0, sprite->format->palette->colors[255].r);
	SDL_FreeSurface(sprite);
	SDL_FreeSurface(mirrored);
}

TEST_F(PlayerTest, NoticesReachOnlyTheLocalPlayerAndItsTeam)
{
	CreatePlayer(PlayerPerson);   // 0, team 2: this player
	CreatePlayer(PlayerComputer); // 1, team 1
	CreatePlayer(PlayerComputer); // 2, team 1
	// Player 2 joins the local player's team, which is what lets its notices through, with its
	// name in front. Player 1 stays in the computers' team and is not heard.
	Players[2].Team = Players[0].Team;
	Players[2].SetName("Ally");
	struct Case {
		int player, x;
		const char *shown; // null: nothing
	} cases[] = {
		{0, 5, "Tower 7 attacked"},
		{2, -1, "(Ally): Tower 7 attacked"},
		{1, 5, nullptr},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.player);
		Notices.clear();
		Players[c.player].ShowNotice(1, c.x, 6, "%s %d attacked", "Tower", 7);
		if (!c.shown) {
			EXPECT_TRUE(Notices.empty());
			continue;
		}
		ASSERT_EQ(1u, Notices.size());
		EXPECT_EQ(c.shown, Notices[0].text);
		EXPECT_EQ(c.x, Notices[0].x);
		EXPECT_EQ(6, Notices[0].y);
	}
	// At most 127 characters.
	Notices.clear();
	// 300 characters go in and 127 come out: overlong text is cut, not refused.
	Players[0].ShowNotice(0, -1, -1, "%s", std::string(300, 'x').c_str());
	ASSERT_EQ(1u, Notices.size());
	EXPECT_EQ(127u, Notices[0].text.size());
	// The engine's receiver hands the text on to the message line and the
	// minimap and comes back.
	PlayerNoticeSink = MessageLineSink;
	Players[0].ShowNotice(0, 5, 6, "Tower attacked");
	Players[0].ShowNotice(0, -1, -1, "Tower attacked");
	// The recorder must be back before the last check; with the engine's receiver in place Notices
	// would stay empty whatever ShowNotice did.
	PlayerNoticeSink = RecordNotice;
	// Without a local player nothing is shown.
	CleanPlayers();
	Notices.clear();
	Players[0].ShowNotice(0, -1, -1, "lost");
	EXPECT_TRUE(Notices.empty());
}

TEST_F(PlayerTest, TranslatedNoticeFormatsMustAskForTheSameArguments)
{
	CreatePlayer(PlayerPerson);
	AddTranslation("%s attacked", "%s wurde angegriffen");
	// The translation asks for %s where the caller passes an int. Used as it is, it would make the
	// formatting read the number 4 as a pointer, so the English format is kept.
	AddTranslation("Limit of %d reached for this unit type", "Grenze %s erreicht");
	Players[0].ShowNotice(0, -1, -1, "%s attacked", "Farm");
	Players[0].ShowNotice(0, -1, -1, "Limit of %d reached for this unit type", 4);
	ASSERT_EQ(2u, Notices.size());
	EXPECT_EQ("Farm wurde angegriffen", Notices[0].text);
	EXPECT_EQ("Limit of 4 reached for this unit type", Notices[1].text);
	// The translations outlast the test, and the unit limit test expects the English text of the
	// same format.
	AddTranslation("%s attacked", "");
	AddTranslation("Limit of %d reached for this unit type", "");
}

TEST_F(PlayerTest, ScriptPlayerNumbersAreChecked)
{
	lua_State *l = EnsureScriptHost();
	// VsfGetPlayer raises a Lua error for a bad argument, so Index is read only from a valid
	// record. The returned 1 is the number of Lua results.
	lua_register(l, "PlayerIndexOf", [](lua_State *s) {
		lua_pushnumber(s, VsfGetPlayer(s, 1)->Index);
		return 1;
	});
	// InitPlayers numbers all records, including those no player was created in, so slot 15 can
	// answer with 15.
	InitPlayers();
	// 1e10 does not fit an int and is limited to 2147483647 before the range check, which the
	// message shows. The string '3' is refused even though Lua could convert it.
	struct Case {
		const char *arg;
		const char *result; // result text, or the error
	} cases[] = {
		{"0", "0"},
		{"15", "15"},
		{"-1", "bad player number: -1"},
		{"16", "bad player number: 16"},
		{"1e10", "bad player number: 2147483647"},
		{"'3'", "number expected"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.arg);
		testing::internal::CaptureStdout();
		const std::string err =
			RunScriptProtected(l, std::string("result = tostring(PlayerIndexOf(") + c.arg + "))");
		testing::internal::GetCapturedStdout();
		// A result must match exactly, an error only has to contain the text. A bad number that
		// got accepted fails as well, since its result is not the error message.
		if (err.empty()) {
			lua_getglobal(l, "result");
			EXPECT_STREQ(c.result, lua_tostring(l, -1));
			lua_pop(l, 1);
		} else {
			EXPECT_NE(std::string::npos, err.find(c.result)) << err;
		}
	}
}
