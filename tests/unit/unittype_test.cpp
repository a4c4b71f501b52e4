// Unit types prepared for a game: derived fields, per-player statistics,
// drawn frames, and the unit-type section of saved games.
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "kestrovan/iolib.h"
#include "kestrovan/player.h"
#include "unit/build_restriction.h"
#include "unit/unittype_script.h"
#include "unittype_fixture.h"

// Both masks are worked out by InitUnitTypes from the kind, the building keys, the transporter
// list and the hit points, so each row changes only a few of these.
TEST_F(UnitTypeTest, DerivedFieldsFollowKindAndBuilding)
{
	struct MaskCase {
		const char *table;
		int movementMask;
		int fieldFlags;
	};
	// The pairs of similar rows carry the meaning. A naval type that can transport gets another
	// movement mask than one that cannot, 0xD010 against 0xD130. A building's field flags do not
	// follow its kind: with hit points they are 0x8000 even for 'fly', and without hit points they
	// are 0x0080.
	const MaskCase cases[] = {
		{"{}", 0xD160, 0x1000},
		{"{Type = 'fly'}", 0x2000, 0x2000},
		{"{Type = 'naval'}", 0xD130, 0x4000},
		{"{Type = 'naval', CanTransport = {}}", 0xD010, 0x4000},
		{"{Building = true, HitPoints = 100}", 0xD1E0, 0x8000},
		{"{Building = true, Type = 'fly', HitPoints = 100}", 0x2080, 0x8000},
		{"{Building = true}", 0xD1E0, 0x0080},
		{"{ShoreBuilding = true, HitPoints = 1}", 0xD090, 0x8000},
	};
	for (const MaskCase &c : cases) {
		// The type has to be new in every round. A redefinition keeps the keys it does not
		// mention, so without this Building or Type from an earlier row would leak into the next.
		CleanUnitTypes();
		InitDefinedVariables();
		Define(std::string("DefineUnitType('unit-m', ") + c.table + ")");
		InitUnitTypes(1);
		const CUnitType *t = UnitTypeByIdent("unit-m");
		EXPECT_EQ(c.movementMask, t->MovementMask) << c.table;
		EXPECT_EQ(c.fieldFlags, t->FieldFlags) << c.table;
	}
}

// Types that leave out most keys still have to pass both preparation steps, and names that lead
// nowhere must not stop them.
TEST_F(UnitTypeTest, TypesWithoutAnimationsOrMissileArePrepared)
{
	Define("DefineUnitType('unit-plain', {NumDirections = 8})"
	       "DefineUnitType('unit-human-wall', {Building = true, Missile = 'missile-none'})");
	InitUnitTypes(1);
	LoadUnitTypes();
	const CUnitType *plain = UnitTypeByIdent("unit-plain");
	// Without an animation the still frame is the middle heading, 8 / 2 = 4. The wall is a
	// building with one direction, so its frame is 1 / 2 = 0.
	EXPECT_EQ(4, plain->StillFrame);
	EXPECT_EQ(nullptr, plain->Missile.Missile);
	EXPECT_EQ(0, UnitTypeByIdent("unit-human-wall")->StillFrame);
	EXPECT_EQ(UnitTypeByIdent("unit-human-wall"), UnitTypeHumanWall);
	// A wall type that the scripts did not define leaves its global pointer null, so users of it
	// have to check.
	EXPECT_EQ(nullptr, UnitTypeOrcWall);
	EXPECT_EQ(-1, UnitTypeIdByIdent("unit-orc-wall"));
	EXPECT_EQ(1, UnitTypeIdByIdent("unit-human-wall"));
}

TEST_F(UnitTypeTest, LoadingResolvesNamesOfOtherTypes)
{
	// The tower names the ruin before that type exists and also names itself, so names can only be
	// resolved once all definitions are read. LoadUnitTypes does that, and an unknown corpse
	// becomes null without an error.
	Define("DefineUnitType('unit-tower', {Corpse = 'unit-ruin', BuildingRules = {{'ontop', {Type = 'unit-ruin'},"
	       " 'distance', {Type = 'unit-tower', Distance = 2}}}})"
	       "DefineUnitType('unit-ruin', {Corpse = 'unit-none'})");
	InitUnitTypes(1);
	LoadUnitTypes();
	const CUnitType *tower = UnitTypeByIdent("unit-tower");
	const CUnitType *ruin = UnitTypeByIdent("unit-ruin");
	EXPECT_EQ(ruin, tower->CorpseType);
	EXPECT_EQ(nullptr, ruin->CorpseType);
	const auto &rules = tower->BuildingRules.at(0)->And;
	EXPECT_EQ(ruin, dynamic_cast<CBuildRestrictionOnTop &>(*rules.at(0)).Parent);
	EXPECT_EQ(tower, dynamic_cast<CBuildRestrictionDistance &>(*rules.at(1)).RestrictType);
}

TEST_F(UnitTypeTest, StillFrameComesFromTheStillAnimation)
{
	struct StillCase {
		const char *steps;
		int stillFrame; // with 8 directions
	};
	// The first step that sets a frame decides, and waits before it are passed over. A 'frame' is
	// moved to the middle heading, 5 + 8 / 2 = 9, while an 'exact-frame' is taken as it is, 3.
	// With waits alone the result is the middle heading, 4.
	const StillCase cases[] = {
		{"'wait 2', 'frame 5', 'exact-frame 1'", 9},
		{"'wait 2', 'exact-frame 3', 'frame 1'", 3},
		{"'wait 2', 'wait 3'", 4},
	};
	for (const StillCase &c : cases) {
		Define(std::string("DefineAnimations('animations-s', {Still = {") + c.steps + "}})"
		       "DefineUnitType('unit-s', {Animations = 'animations-s', NumDirections = 8})");
		InitUnitTypes(1);
		EXPECT_EQ(c.stillFrame, UnitTypeByIdent("unit-s")->StillFrame) << c.steps;
	}
	// A set without a Still animation stands in the middle heading.
	Define("DefineAnimations('animations-m', {Move = {'move 2'}})"
	       "DefineUnitType('unit-s', {Animations = 'animations-m', NumDirections = 6})");
	InitUnitTypes(1);
	// Half of the six directions given here.
	EXPECT_EQ(3, UnitTypeByIdent("unit-s")->StillFrame);
}

TEST_F(UnitTypeTest, PlayerStatisticsStartFromDefaultsAndChangeApart)
{
	Define("DefineUnitType('unit-w', {Costs = {'time', 30, 'gold', 50}, HitPoints = 40})");
	InitUnitTypes(1);
	CUnitType *t = UnitTypeByIdent("unit-w");
	// Every player slot starts with its own copy of the type's costs and variables.
	for (const CUnitStats &stats : t->Stats) {
		EXPECT_EQ(30, stats.Costs[0]);
		EXPECT_EQ(50, stats.Costs[1]);
		ASSERT_EQ(VariableNames.size(), stats.Variables.size());
		EXPECT_EQ(40, stats.Variables[0].Max);
	}
	// Only player 3 is changed. The checks on player 2 and on the type's own defaults would catch
	// storage that is shared between them.
	Define("DefineUnitStats('unit-w', 3, 'costs', {'gold', 75}, 'HitPoints', 55)");
	EXPECT_EQ(75, t->Stats[3].Costs[1]);
	EXPECT_EQ(55, t->Stats[3].Variables[0].Value);
	EXPECT_EQ(50, t->Stats[2].Costs[1]);
	EXPECT_EQ(40, t->Stats[2].Variables[0].Value);
	EXPECT_EQ(50, t->DefaultCosts[1]);
	EXPECT_EQ(40, t->Variable[0].Value);

	// A loaded game keeps what DefineUnitStats read; a new game resets it.
	InitUnitTypes(0);
	EXPECT_EQ(75, t->Stats[3].Costs[1]);
	InitUnitTypes(1);
	EXPECT_EQ(50, t->Stats[3].Costs[1]);
	EXPECT_EQ(40, t->Stats[3].Variables[0].Value);
}

TEST_F(UnitTypeTest, DefinitionsAddedLaterWidenExistingTypes)
{
	// The empty CanTransport gives the type a list that has to grow later along with its other
	// flag lists.
	Define("DefineUnitType('unit-early', {CanTransport = {}})");
	InitUnitTypes(1);
	Define("DefineVariables('Morale', {Max = 5}) DefineBoolFlags('Mounted')");
	const CUnitType *t = UnitTypeByIdent("unit-early");
	// The sizes are read after the new names are added, so the last index of each list belongs to
	// Morale and Mounted.
	const size_t variables = VariableNames.size();
	const size_t flags = BoolFlagNames.size();
	EXPECT_EQ(variables, t->Variable.size());
	EXPECT_EQ(variables, t->Stats[9].Variables.size());
	EXPECT_EQ(flags, t->BoolFlag.size());
	EXPECT_EQ(flags, t->CanTargetFlag.size());
	EXPECT_EQ(flags, t->CanTransport.size());
	// The added flag starts at 0, so it puts no restriction on what the transporter carries.
	EXPECT_EQ(0, t->CanTransport.back());
	Define("DefineUnitType('unit-early', {Morale = 3, Mounted = true, CanTargetFlag = {'Mounted', 'only'}})");
	EXPECT_EQ(3, t->Variable[variables - 1].Value);
	EXPECT_EQ(1, t->BoolFlag[flags - 1]);
	EXPECT_EQ(2, t->CanTargetFlag[flags - 1]);
}

TEST_F(UnitTypeTest, DefineUnitStatsChecksItsArguments)
{
	Define("DefineUnitType('unit-w', {})");
	struct ErrorCase {
		const char *call;
		const char *error;
	};
	// Valid player numbers run from 0 to 15, so 16 and -1 are the nearest wrong ones. A variable
	// name with no value after it gives the same error as a value of the wrong type.
	const ErrorCase cases[] = {
		{"DefineUnitStats('unit-none', 0)", "unit 'unit-none' not defined"},
		{"DefineUnitStats('unit-w', 16)", "bad player number 16"},
		{"DefineUnitStats('unit-w', -1)", "bad player number -1"},
		{"DefineUnitStats('unit-w')", "incorrect argument"},
		{"DefineUnitStats('unit-w', 0, 'costs', 5)", "incorrect argument"},
		{"DefineUnitStats('unit-w', 0, 'costs', {'stone', 5})", "Unsupported tag: stone"},
		{"DefineUnitStats('unit-w', 0, 'Charm', 5)", "Unsupported tag: Charm"},
		{"DefineUnitStats('unit-w', 0, 'Armor', 'x')", "incorrect argument for the variable in unittype"},
		{"DefineUnitStats('unit-w', 0, 'Armor')", "incorrect argument for the variable in unittype"},
	};
	for (const ErrorCase &c : cases) {
		ExpectError(c.call, c.error);
	}
	// A number sets Enable, Value and Max whatever follows it.
	Define("DefineUnitStats('unit-w', 15, 'Armor', 7, 'Mana', {Value = 3, Increase = 2})");
	const CUnitVariable armor = UnitTypeByIdent("unit-w")->Stats[15].Variables[13];
	const CUnitVariable mana = UnitTypeByIdent("unit-w")->Stats[15].Variables[2];
	EXPECT_EQ(7, armor.Value);
	EXPECT_EQ(7, armor.Max);
	EXPECT_EQ(1, armor.Enable);
	// A table changes only the fields it names. Max and Enable stay 0 here, while the plain number
	// given for Armor filled both.
	EXPECT_EQ(3, mana.Value);
	EXPECT_EQ(0, mana.Max);
	EXPECT_EQ(2, mana.Increase);
	EXPECT_EQ(0, mana.Enable);
}

TEST_F(UnitTypeTest, FramesMapToImageFrames)
{
	Define("DefineUnitType('unit-flip', {NumDirections = 8})"
	       "DefineUnitType('unit-full', {NumDirections = 8, Flip = false})");
	const CUnitType &flip = *UnitTypeByIdent("unit-flip");
	const CUnitType &full = *UnitTypeByIdent("unit-full");
	struct FrameCase {
		const CUnitType *type;
		int frame;
		int image;
		bool mirror;
	};
	// With Flip, a negative frame f becomes image -f - 1, mirrored, so -3 gives 2. Without it the
	// image holds all 8 headings, while frame numbers count 5 to a step: 7 is step 1, heading 2,
	// so 8 + 2 = 10, and -2 is the counterpart of heading 1, at 8 - 1 = 7. Negating INT_MIN
	// directly would overflow, and results too large for an int stop at INT_MAX.
	const FrameCase cases[] = {
		{&flip, 2, 2, false}, {&flip, -3, 2, true}, {&flip, 0, 0, false}, {&flip, -1, 0, true},
		{&full, 7, 10, false}, {&full, -2, 7, false}, {&full, 4, 4, false}, {&full, -1, 8, false},
		// The ends of the int range an animation may set.
		{&flip, INT_MIN, INT_MAX, true}, {&flip, INT_MAX, INT_MAX, false},
		{&full, INT_MIN, INT_MAX, false}, {&full, INT_MAX, INT_MAX, false},
	};
	for (const FrameCase &c : cases) {
		// The flag starts as the opposite of what is expected, so a call that does not write it
		// fails.
		bool mirror = !c.mirror;
		EXPECT_EQ(c.image, UnitTypeImageFrame(*c.type, c.frame, &mirror)) << c.frame;
		EXPECT_EQ(c.mirror, mirror) << c.frame;
	}
}

TEST_F(UnitTypeTest, DrawnFramesAreCentredOnTheFields)
{
	// A 2x2 type (32x32 pixels of fields) with a 37x20 frame, offset (2, -3).
	Define("DefineUnitType('unit-d', {TileSize = {2, 2}, Image = {'size', {73, 40}}, Offset = {4, -7}})");
	int x = 100, y = 50;
	UnitTypeDrawOrigin(*UnitTypeByIdent("unit-d"), &x, &y);
	// The fields are 2 * 16 = 32 pixels wide. The frame is 5 wider, which moves x back by 2, to
	// 100, and 12 lower in height, which moves y down by 6, to 53.
	EXPECT_EQ(100 + 2 - (37 - 32) / 2, x);
	EXPECT_EQ(50 - 3 - (20 - 32) / 2, y);
}

namespace {

// Binary mode keeps line ends as they were written, which a comparison of bytes needs.
std::string ReadFile(const std::string &name)
{
	std::ifstream in(name, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

std::string SaveSection(const std::string &name)
{
	CFileStream file;
	EXPECT_EQ(0, file.Open(name.c_str(), CL_OPEN_WRITE));
	SaveUnitTypes(file);
	// The file is closed before it is read, so that everything written has reached it.
	file.Close();
	return ReadFile(name);
}

} // namespace

TEST_F(UnitTypeTest, SavedSectionReadsBackToTheSameBytes)
{
	Define("DefineVariables('Charm \"x\"', {Max = 9, Value = 4, Increase = -2, Enable = true})");
	Define("DefineUnitType('unit-\"q\\\\', {Costs = {'gold', 12, 'wood', 3}, HitPoints = 30})"
	       "DefineUnitType('unit-b', {Armor = 2})");
	InitUnitTypes(1);
	// These edits come after InitUnitTypes(1), which would reset them to the defaults.
	CUnitType *quoted = UnitTypes[0];
	quoted->Stats[4].Costs[2] = 99;
	quoted->Stats[4].Variables[0].Value = 17;
	// An unnamed cost slot holds a cost that no name could read back.
	quoted->Stats[4].Costs[5] = 55;

	// Slots nobody plays are left out.
	const int savedType = Players[6].Type;
	// Players is shared by all tests and the fixture does not restore it, so the old value is kept
	// and put back below.
	Players[6].Type = PlayerNobody;
	const std::string dir = MakeTempDir();
	const std::string first = SaveSection(dir + "/first.lua");
	EXPECT_EQ(std::string::npos, first.find("DefineUnitStats(\"unit-b\", 6,"));
	EXPECT_NE(std::string::npos, first.find("DefineUnitStats(\"unit-b\", 7,"));
	EXPECT_NE(std::string::npos, first.find("--- MODULE: unittypes"));
	EXPECT_NE(std::string::npos, first.find("DefineUnitStats(\"unit-\\\"q\\\\\", 4,\n"
	                                        "  \"HitPoints\", {Value = 17, Max = 30, Increase = 0, Enable = true},\n"));
	EXPECT_NE(std::string::npos,
	          first.find("\"Charm \\\"x\\\"\", {Value = 4, Max = 9, Increase = -2, Enable = true},\n"));
	// Only named slots are written, so the 55 in slot 5 does not appear.
	EXPECT_NE(std::string::npos, first.find("\"costs\", {\"time\", 0, \"gold\", 12, \"wood\", 99, \"oil\", 0,})\n"));
	EXPECT_NE(std::string::npos, first.find("\"Build\", {Value = 0, Max = 0, Increase = 0},\n"));

	// Forget the statistics, then read the section in a state of its own.
	for (CUnitType *type : UnitTypes) {
		// With the statistics emptied, the values checked after the reload can only come from the
		// saved text.
		for (CUnitStats &stats : type->Stats) {
			stats = CUnitStats();
		}
	}
	// This state knows no function but DefineUnitStats, so the section must not call anything
	// else.
	lua_State *fresh = luaL_newstate();
	lua_register(fresh, "DefineUnitStats", VsfDefineUnitStats);
	EXPECT_EQ("", RunScriptProtected(fresh, first));
	lua_close(fresh);
	EXPECT_EQ(17, quoted->Stats[4].Variables[0].Value);
	EXPECT_EQ(99, quoted->Stats[4].Costs[2]);
	EXPECT_EQ(-2, quoted->Stats[0].Variables[29].Increase);

	// The second save has to run while player 6 is still nobody, or it would contain extra entries
	// and differ from the first.
	const std::string second = SaveSection(dir + "/second.lua");
	Players[6].Type = savedType;
	EXPECT_EQ(first, second);
	std::remove((dir + "/first.lua").c_str());
	std::remove((dir + "/second.lua").c_str());
	// The directory goes last, since it can only be removed once it is empty.
	std::remove(dir.c_str());
}
