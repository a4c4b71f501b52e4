// DefineUnitType: every key read into the type, the halving of pixel sizes,
// the defaults, and the errors of malformed definitions.
#include <functional>

#include "unit/build_restriction.h"
#include "unittype_fixture.h"

namespace {

// A definition that gives every key once.
const char *const FullDefinition = R"(
DefineUnitType("unit-full", {
  Name = "Full", Image = {"file", "full.png", "size", {73, 40}},
  Shadow = {"file", "shadow.png", "size", {31, 17}, "offset", {5, -3}},
  Offset = {0, -7}, Flip = false, Animations = "animations-none", Icon = "icon-full",
  DrawLevel = 40, NumDirections = 4, TileSize = {2, 3}, BoxSize = {31, 30},
  NeutralMinimapColor = {258, 128, 64},
  Sounds = {"selected", "s-sel", "acknowledge", "s-ack", "ready", "s-ready", "repair", "s-rep",
            "help", "s-help", "dead", "s-dead", "harvest", "wood", "s-chop"},
  Costs = {"time", 60, "gold", 400}, RepairCosts = {"gold", 2},
  ImproveProduction = {"wood", 25}, RepairHp = 4, RepairRange = 1, StartingResources = 900,
  GivesResource = "oil", CanStore = {"gold", "wood"}, CanHarvest = true,
  CanGatherResources = {{"resource-id", "wood", "resource-step", 2, "wait-at-resource", 24,
                         "wait-at-depot", 150, "resource-capacity", 100, "file-when-loaded", "w.png",
                         "file-when-empty", "e.png", "terrain-harvester", "lose-resources",
                         "harvest-from-outside"},
                        {"resource-id", "gold", "final-resource", "oil"}},
  Type = "naval", Building = true, ShoreBuilding = true, BuilderOutside = true, BuilderLost = true,
  AutoBuildRate = 3, Construction = "construction-none",
  BuildingRules = {{"distance", {Distance = 3, DistanceType = ">", Type = "unit-full"}}},
  LandUnit = true, AirUnit = true, SeaUnit = true, RandomMovementProbability = 5,
  VisibleUnderFog = true, Revealer = true, PermanentCloak = true, DetectCloak = true,
  Decoration = true, Indestructible = 3, Teleporter = true, Vanishes = true,
  IsNotSelectable = true, SelectableByRectangle = true,
  Missile = "missile-arrow", ExplodeWhenKilled = "missile-blast", Corpse = "unit-corpse",
  MinAttackRange = 2, MaxAttackRange = 6, MaxMana = 200, RegenerationRate = 3,
  ComputerReactionRange = 7, PersonReactionRange = 5, Priority = 60, AnnoyComputerFactor = 45,
  Points = 100, DecayRate = 9, BurnPercent = 50, BurnDamageRate = 1, ClicksToExplode = 11,
  RightMouseAction = "sail", CanAttack = true, CanGroundAttack = true, CanTargetLand = true,
  CanTargetSea = true, CanTargetAir = false, CanTargetFlag = {"Building", "false", "Coward", "only"},
  Coward = true, Demand = 2, Supply = 4,
  CanTransport = {"LandUnit", "only"}, MaxOnBoard = 6, AttackFromTransporter = true,
  CanCastSpell = {"spell-heal"}, AutoCastActive = {"spell-heal"},
  HitPoints = 60, Armor = {Value = 2, Max = 5, Increase = -1, Enable = true},
  Kill = false, Slot = true, Hero = true,
})
)";

// One row of the field table. The readers return int so that flags, enums, counts and null checks
// on pointers fit the same table; a bool arrives as 0 or 1.
struct FieldCase {
	const char *field;
	// A plain function pointer would not do here, because the reader for Hero captures an index
	// that is found at run time.
	std::function<int(const CUnitType &)> read;
	int expected;
};

} // namespace

// Names and owned records are checked one by one first, and the plain numbers follow in a table.
// That order matters: some of the table's readers follow pointers and index lists that only the
// earlier assertions have tested.
TEST_F(UnitTypeTest, EveryKeyReachesItsField)
{
	// The spell has to exist before the definition names it, and it needs an autocast method, or
	// AutoCastActive would raise an error. As the first spell it takes slot 0, which the CanCast
	// and AutoCastsByDefault readers ask for.
	AddSpell("spell-heal", true);
	// Hero has to be a known flag before the definition is read, since a key that matches nothing
	// is refused as an unsupported tag.
	Define("DefineBoolFlags('Hero')");
	Define(FullDefinition);
	const CUnitType *t = UnitTypeByIdent("unit-full");
	ASSERT_NE(nullptr, t);
	// The position of Hero depends on how many flags come before it, so it is looked up by name,
	// unlike the fixed indexes used for the built-in flags.
	const int hero = GetBoolFlagIndex("Hero");

	EXPECT_EQ("Full", t->Name);
	EXPECT_EQ("full.png", t->File);
	EXPECT_EQ("shadow.png", t->ShadowFile);
	EXPECT_EQ("icon-full", t->Icon.Name);
	EXPECT_EQ("missile-arrow", t->Missile.Name);
	EXPECT_EQ("missile-blast", t->Explosion.Name);
	EXPECT_EQ("unit-corpse", t->CorpseName);
	// Pointers to members let one loop visit sounds that are separate fields. The entries pair up
	// with soundNames by position, so a sound added to one array has to go into the other at the
	// same place.
	const UnitTypeSound CUnitTypeSounds::*sounds[] = {
		&CUnitTypeSounds::Selected, &CUnitTypeSounds::Acknowledgement, &CUnitTypeSounds::Ready,
		&CUnitTypeSounds::Repair,   &CUnitTypeSounds::Help,            &CUnitTypeSounds::Dead};
	const char *const soundNames[] = {"s-sel", "s-ack", "s-ready", "s-rep", "s-help", "s-dead"};
	// The bound is the length of both arrays and has to grow with them; a shorter one would
	// silently skip the last sounds.
	for (int i = 0; i < 6; ++i) {
		EXPECT_EQ(soundNames[i], (t->Sound.*sounds[i]).Name);
	}
	// Harvest sounds are kept per resource, and wood is slot 2 in the fixture's names. The key
	// therefore takes three values, "harvest", the resource and the sound, where the other sounds
	// take two.
	EXPECT_EQ("s-chop", t->Sound.Harvest[2].Name);
	// The table below reads through ResInfo[2] and ResInfo[1] without a check, so a missing record
	// has to end the test here and not crash it later.
	ASSERT_NE(nullptr, t->ResInfo[2]);
	EXPECT_EQ("w.png", t->ResInfo[2]->FileWhenLoaded);
	EXPECT_EQ("e.png", t->ResInfo[2]->FileWhenEmpty);
	ASSERT_NE(nullptr, t->ResInfo[1]);
	// One inner table in BuildingRules makes one rule, and the single "distance" pair in it makes
	// one entry in that rule's And list. Both sizes are asserted because the next line and two
	// table readers index element 0.
	ASSERT_EQ(1u, t->BuildingRules.size());
	ASSERT_EQ(1u, t->BuildingRules[0]->And.size());
	// The checked cast proves what kind of restriction this is. The readers in the table repeat
	// the access with static_cast and depend on this result.
	const auto *distance = dynamic_cast<CBuildRestrictionDistance *>(t->BuildingRules[0]->And[0]);
	ASSERT_NE(nullptr, distance);
	EXPECT_EQ("unit-full", distance->RestrictTypeName);

	// Several expected values differ from the script. An image of 73 by 40 becomes 37 by 20, and a
	// shadow of 31 by 17 becomes 16 by 9. The offset -7 becomes -3, and the box 31 by 30 becomes
	// 15 - 1 and 30 / 2 - 1, so 14 both ways. The colour part 258 keeps only its low eight bits,
	// 258 - 256 = 2. MaxMana = 200 also fills Value, with 66, and switches the variable on, while
	// MaxAttackRange sets Value and Max to 6 and leaves Enable at 0.
	const FieldCase cases[] = {
		{"Slot", [](const CUnitType &u) { return u.Slot; }, 0},
		{"Width", [](const CUnitType &u) { return u.Width; }, 37},
		{"Height", [](const CUnitType &u) { return u.Height; }, 20},
		{"ShadowWidth", [](const CUnitType &u) { return u.ShadowWidth; }, 16},
		{"ShadowHeight", [](const CUnitType &u) { return u.ShadowHeight; }, 9},
		{"ShadowOffsetX", [](const CUnitType &u) { return u.ShadowOffsetX; }, 3},
		{"ShadowOffsetY", [](const CUnitType &u) { return u.ShadowOffsetY; }, -3},
		{"OffsetX", [](const CUnitType &u) { return u.OffsetX; }, 0},
		{"OffsetY", [](const CUnitType &u) { return u.OffsetY; }, -3},
		{"Flip", [](const CUnitType &u) { return u.Flip; }, 0},
		{"Animations (unknown)", [](const CUnitType &u) { return u.Animations != nullptr; }, 0},
		{"DrawLevel", [](const CUnitType &u) { return u.DrawLevel; }, 40},
		{"NumDirections", [](const CUnitType &u) { return u.NumDirections; }, 4},
		{"TileWidth", [](const CUnitType &u) { return u.TileWidth; }, 2},
		{"TileHeight", [](const CUnitType &u) { return u.TileHeight; }, 3},
		{"BoxWidth", [](const CUnitType &u) { return u.BoxWidth; }, 14},
		{"BoxHeight", [](const CUnitType &u) { return u.BoxHeight; }, 14},
		{"Minimap red", [](const CUnitType &u) { return u.NeutralMinimapColorRGB[0]; }, 2},
		{"Minimap green", [](const CUnitType &u) { return u.NeutralMinimapColorRGB[1]; }, 128},
		{"Minimap blue", [](const CUnitType &u) { return u.NeutralMinimapColorRGB[2]; }, 64},
		{"Costs time", [](const CUnitType &u) { return u.DefaultCosts[0]; }, 60},
		{"Costs gold", [](const CUnitType &u) { return u.DefaultCosts[1]; }, 400},
		{"Costs wood", [](const CUnitType &u) { return u.DefaultCosts[2]; }, 0},
		{"RepairCosts gold", [](const CUnitType &u) { return u.RepairCosts[1]; }, 2},
		{"ImproveIncomes wood", [](const CUnitType &u) { return u.ImproveIncomes[2]; }, 125},
		{"ImproveIncomes gold", [](const CUnitType &u) { return u.ImproveIncomes[1]; }, 0},
		{"RepairHP", [](const CUnitType &u) { return u.RepairHP; }, 4},
		{"RepairRange", [](const CUnitType &u) { return u.RepairRange; }, 1},
		{"StartingResources", [](const CUnitType &u) { return u.StartingResources; }, 900},
		{"GivesResource", [](const CUnitType &u) { return u.GivesResource; }, 3},
		{"CanStore time", [](const CUnitType &u) { return u.CanStore[0]; }, 0},
		{"CanStore gold", [](const CUnitType &u) { return u.CanStore[1]; }, 1},
		{"CanStore wood", [](const CUnitType &u) { return u.CanStore[2]; }, 1},
		{"CanHarvest", [](const CUnitType &u) { return u.CanHarvest; }, 1},
		{"Harvester", [](const CUnitType &u) { return u.Harvester; }, 1},
		{"wood ResourceId", [](const CUnitType &u) { return u.ResInfo[2]->ResourceId; }, 2},
		{"wood FinalResource", [](const CUnitType &u) { return u.ResInfo[2]->FinalResource; }, 2},
		{"wood ResourceStep", [](const CUnitType &u) { return u.ResInfo[2]->ResourceStep; }, 2},
		{"wood WaitAtResource", [](const CUnitType &u) { return u.ResInfo[2]->WaitAtResource; }, 24},
		{"wood WaitAtDepot", [](const CUnitType &u) { return u.ResInfo[2]->WaitAtDepot; }, 150},
		{"wood ResourceCapacity", [](const CUnitType &u) { return u.ResInfo[2]->ResourceCapacity; }, 100},
		{"wood TerrainHarvester", [](const CUnitType &u) { return u.ResInfo[2]->TerrainHarvester; }, 1},
		{"wood LoseResources", [](const CUnitType &u) { return u.ResInfo[2]->LoseResources; }, 1},
		{"wood HarvestFromOutside", [](const CUnitType &u) { return u.ResInfo[2]->HarvestFromOutside; }, 1},
		{"gold FinalResource", [](const CUnitType &u) { return u.ResInfo[1]->FinalResource; }, 3},
		{"gold TerrainHarvester", [](const CUnitType &u) { return u.ResInfo[1]->TerrainHarvester; }, 0},
		{"no oil record", [](const CUnitType &u) { return u.ResInfo[3] != nullptr; }, 0},
		{"UnitKind", [](const CUnitType &u) { return u.UnitKind; }, UnitTypeNaval},
		{"Building", [](const CUnitType &u) { return u.Building; }, 1},
		{"ShoreBuilding", [](const CUnitType &u) { return u.ShoreBuilding; }, 1},
		{"BuilderOutside", [](const CUnitType &u) { return u.BuilderOutside; }, 1},
		{"BuilderLost", [](const CUnitType &u) { return u.BuilderLost; }, 1},
		{"AutoBuildRate", [](const CUnitType &u) { return u.AutoBuildRate; }, 3},
		{"Construction (unknown)", [](const CUnitType &u) { return u.Construction != nullptr; }, 0},
		{"distance Distance", [](const CUnitType &u) {
			 // The readers cannot report a wrong type, so the cast is unchecked and depends on the
			 // dynamic_cast made on this same element before the table.
			 return static_cast<CBuildRestrictionDistance *>(u.BuildingRules[0]->And[0])->Distance; }, 3},
		{"distance DistanceType", [](const CUnitType &u) {
			 // The script gives the comparison as text, and ">" has to arrive as the matching enum
			 // value.
			 return static_cast<CBuildRestrictionDistance *>(u.BuildingRules[0]->And[0])->DistanceType; },
		 DistanceGreaterThan},
		{"LandUnit", [](const CUnitType &u) { return u.LandUnit; }, 1},
		{"AirUnit", [](const CUnitType &u) { return u.AirUnit; }, 1},
		{"SeaUnit", [](const CUnitType &u) { return u.SeaUnit; }, 1},
		{"RandomMovementProbability", [](const CUnitType &u) { return u.RandomMovementProbability; }, 5},
		{"VisibleUnderFog", [](const CUnitType &u) { return u.VisibleUnderFog; }, 1},
		{"Revealer", [](const CUnitType &u) { return u.Revealer; }, 1},
		{"PermanentCloak", [](const CUnitType &u) { return u.PermanentCloak; }, 1},
		{"DetectCloak", [](const CUnitType &u) { return u.DetectCloak; }, 1},
		{"Decoration", [](const CUnitType &u) { return u.Decoration; }, 1},
		{"Indestructible (lowest bit of 3)", [](const CUnitType &u) { return u.Indestructible; }, 1},
		{"Teleporter", [](const CUnitType &u) { return u.Teleporter; }, 1},
		{"Vanishes", [](const CUnitType &u) { return u.Vanishes; }, 1},
		{"IsNotSelectable", [](const CUnitType &u) { return u.IsNotSelectable; }, 1},
		{"SelectableByRectangle", [](const CUnitType &u) { return u.SelectableByRectangle; }, 1},
		{"ExplodeWhenKilled", [](const CUnitType &u) { return u.ExplodeWhenKilled; }, 1},
		{"MinAttackRange", [](const CUnitType &u) { return u.MinAttackRange; }, 2},
		{"AttackRange Value", [](const CUnitType &u) { return u.Variable[15].Value; }, 6},
		{"AttackRange Max", [](const CUnitType &u) { return u.Variable[15].Max; }, 6},
		{"AttackRange Enable", [](const CUnitType &u) { return u.Variable[15].Enable; }, 0},
		{"Mana Max", [](const CUnitType &u) { return u.Variable[2].Max; }, 200},
		{"Mana Value", [](const CUnitType &u) { return u.Variable[2].Value; }, 66},
		{"Mana Increase", [](const CUnitType &u) { return u.Variable[2].Increase; }, 1},
		{"Mana Enable", [](const CUnitType &u) { return u.Variable[2].Enable; }, 1},
		{"HitPoints Increase", [](const CUnitType &u) { return u.Variable[0].Increase; }, 3},
		{"ReactRangeComputer", [](const CUnitType &u) { return u.ReactRangeComputer; }, 7},
		{"ReactRangePerson", [](const CUnitType &u) { return u.ReactRangePerson; }, 5},
		{"Priority", [](const CUnitType &u) { return u.Priority; }, 60},
		{"AnnoyComputerFactor", [](const CUnitType &u) { return u.AnnoyComputerFactor; }, 45},
		{"Points", [](const CUnitType &u) { return u.Points; }, 100},
		{"DecayRate", [](const CUnitType &u) { return u.DecayRate; }, 9},
		{"BurnPercent", [](const CUnitType &u) { return u.BurnPercent; }, 50},
		{"BurnDamageRate", [](const CUnitType &u) { return u.BurnDamageRate; }, 1},
		{"ClicksToExplode", [](const CUnitType &u) { return u.ClicksToExplode; }, 11},
		{"MouseAction", [](const CUnitType &u) { return u.MouseAction; }, MouseActionSail},
		{"CanAttack", [](const CUnitType &u) { return u.CanAttack; }, 1},
		{"GroundAttack", [](const CUnitType &u) { return u.GroundAttack; }, 1},
		{"CanTarget", [](const CUnitType &u) { return u.CanTarget; }, CanTargetLand | CanTargetSea},
		{"CanTargetFlag Building", [](const CUnitType &u) { return u.CanTargetFlag[1]; }, 1},
		{"CanTargetFlag Coward", [](const CUnitType &u) { return u.CanTargetFlag[0]; }, 2},
		{"CanTargetFlag Flip", [](const CUnitType &u) { return u.CanTargetFlag[2]; }, 0},
		{"Coward", [](const CUnitType &u) { return u.Coward; }, 1},
		{"Demand", [](const CUnitType &u) { return u.Demand; }, 2},
		{"Supply", [](const CUnitType &u) { return u.Supply; }, 4},
		{"CanTransport LandUnit", [](const CUnitType &u) { return u.CanTransport.at(4); }, 2},
		{"CanTransport size", [](const CUnitType &u) { return static_cast<int>(u.CanTransport.size()); }, 26},
		{"MaxOnBoard", [](const CUnitType &u) { return u.MaxOnBoard; }, 6},
		{"AttackFromTransporter", [](const CUnitType &u) { return u.AttackFromTransporter; }, 1},
		{"CanCast heal", [](const CUnitType &u) { return u.CanCast(0); }, 1},
		{"AutoCasts heal", [](const CUnitType &u) { return u.AutoCastsByDefault(0); }, 1},
		{"HitPoints Value", [](const CUnitType &u) { return u.Variable[0].Value; }, 60},
		{"HitPoints Max", [](const CUnitType &u) { return u.Variable[0].Max; }, 60},
		{"HitPoints Enable", [](const CUnitType &u) { return u.Variable[0].Enable; }, 1},
		{"Armor Value", [](const CUnitType &u) { return u.Variable[13].Value; }, 2},
		{"Armor Max", [](const CUnitType &u) { return u.Variable[13].Max; }, 5},
		{"Armor Increase", [](const CUnitType &u) { return u.Variable[13].Increase; }, -1},
		{"Armor Enable", [](const CUnitType &u) { return u.Variable[13].Enable; }, 1},
		{"Kill Enable", [](const CUnitType &u) { return u.Variable[10].Enable; }, 0},
		{"Slot Enable", [](const CUnitType &u) { return u.Variable[28].Enable; }, 1},
		{"flag Hero", [hero](const CUnitType &u) { return u.BoolFlag.at(hero); }, 1},
	};
	// Some rows show how keys interact. ImproveProduction = 25 is added to the fixture's default
	// income of 100, giving 125, while gold, which is not listed, stays 0. Wood names no final
	// resource and so yields itself, 2; gold names oil and yields 3. RegenerationRate puts 3 into
	// the Increase of HitPoints, and HitPoints = 60 sets Value, Max and Enable without disturbing
	// it. In CanTargetFlag "false" is stored as 1, "only" as 2, and a flag not named as 0.
	for (const FieldCase &c : cases) {
		// The label is printed on failure, because the two numbers alone would not say which row
		// broke. Slot appears twice on purpose: the key Slot = true switches on the variable of
		// that name, while the field Slot stays the type's index, 0.
		EXPECT_EQ(c.expected, c.read(*t)) << c.field;
	}
}

// Each input runs through four different roundings at once, so that a change to one rule cannot
// pass unnoticed because another happens to give the same number.
TEST_F(UnitTypeTest, PixelSizesAreHalvedByTheirRules)
{
	// The four results need columns of their own because the rules part on odd and negative input.
	// For 73 the image gives 37, the offset 36 and the box 35.
	struct HalvingCase {
		int given;
		int image;   // "Image" and "Shadow" sizes: away from zero
		int shadow;  // "Shadow" offsets
		int offset;  // "Offset": toward zero
		int box;     // "BoxSize": toward zero, less one
	};
	// Even, odd, zero and negative inputs are covered, since the rules differ most below zero. For
	// -3 the image size is -2, rounded away from zero; the shadow offset goes one further, to -3;
	// the offset is -1, rounded toward zero; and the box is -1 - 1 = -2. An even shadow offset has
	// no such extra step: -4 gives -2.
	const HalvingCase cases[] = {
		{0, 0, 0, 0, -1},   {1, 1, 1, 0, -1},   {2, 1, 1, 1, 0},     {5, 3, 3, 2, 1},
		{-1, -1, -2, 0, -1}, {-3, -2, -3, -1, -2}, {-4, -2, -2, -2, -3}, {73, 37, 37, 36, 35},
	};
	// Every round redefines the same type, so each value checked below has to be overwritten by
	// the new definition. A key that kept its old result would fail on the next row.
	for (const HalvingCase &c : cases) {
		const std::string v = std::to_string(c.given);
		// The image gets the input for both width and height. The shadow, offset and box get it
		// only in the first place, with 0 in the second, which is why only their horizontal
		// results are compared.
		Define("DefineUnitType('unit-half', {Image = {'size', {" + v + ", " + v + "}}, Shadow = {'size', {" +
		       v + ", 0}, 'offset', {" + v + ", 0}}, Offset = {" + v + ", 0}, BoxSize = {" + v + ", 0}})");
		const CUnitType *t = UnitTypeByIdent("unit-half");
		ASSERT_NE(nullptr, t);
		EXPECT_EQ(c.image, t->Width) << c.given;
		EXPECT_EQ(c.image, t->Height) << c.given;
		EXPECT_EQ(c.image, t->ShadowWidth) << c.given;
		// The shadow's offset has its own column, unlike its width, which shares the image's rule.
		EXPECT_EQ(c.shadow, t->ShadowOffsetX) << c.given;
		EXPECT_EQ(c.offset, t->OffsetX) << c.given;
		// Zero input gives -1 here, because one is taken off after halving and the result is not
		// held at zero.
		EXPECT_EQ(c.box, t->BoxWidth) << c.given;
	}
}

TEST_F(UnitTypeTest, DirectionsFlipAndRedefinition)
{
	// All four values differ from what a bare definition would give, so the later redefinition can
	// show which of them survive and which are reset.
	Define("DefineUnitType('unit-a', {Name = 'A', Flip = false, NumDirections = 4, Priority = 3})");
	Define("DefineUnitType('unit-b', {Building = true})");
	Define("DefineUnitType('unit-c', {NumDirections = 0})");
	// A given count is kept. Without one a building gets a single direction, and a count of 0 is
	// treated like a missing one, which gives 8 for a type that is not a building.
	EXPECT_EQ(4, UnitTypeByIdent("unit-a")->NumDirections);
	EXPECT_EQ(1, UnitTypeByIdent("unit-b")->NumDirections);
	EXPECT_EQ(8, UnitTypeByIdent("unit-c")->NumDirections);

	// A redefinition updates the same type in place: only its keys change,
	// apart from Flip and NumDirections, which every call resets.
	CUnitType *a = UnitTypeByIdent("unit-a");
	// The pointer is taken before this call so that the next check can compare addresses. Code
	// that holds a pointer to a type depends on a redefinition not moving it.
	Define("DefineUnitType('unit-a', {Name = 'A2'})");
	EXPECT_EQ(a, UnitTypeByIdent("unit-a"));
	EXPECT_EQ(0, a->Slot);
	EXPECT_EQ("A2", a->Name);
	// Priority was not mentioned the second time and keeps its 3, so a script can change one key
	// of a type without repeating the rest.
	EXPECT_EQ(3, a->Priority);
	EXPECT_TRUE(a->Flip);
	EXPECT_EQ(8, a->NumDirections);
	// Four calls have run but only three identifiers exist, so the redefinition took no new slot.
	EXPECT_EQ(3u, UnitTypes.size());
}

// The same type is defined twice. The first call fills its lists and the second gives them again,
// which has to replace the old contents, not add to them.
TEST_F(UnitTypeTest, ListKeysReplaceOrClear)
{
	AddSpell("spell-a", false);
	// MaxOnBoard = 0 is given together with an empty CanTransport to show that a transporter ends
	// up with room for at least one unit. The two inner tables of BuildingRules make two separate
	// rules.
	Define("DefineUnitType('unit-s', {CanCastSpell = {'spell-a'}, MaxOnBoard = 0, CanTransport = {},"
	       " BuildingRules = {{'ontop', {Type = 'unit-x'}}, {'addon', {Type = 'unit-y', OffsetY = 2}}}})");
	CUnitType *t = UnitTypeByIdent("unit-s");
	EXPECT_TRUE(t->CanCast(0));
	// An empty CanTransport makes a transporter for one unit, unrestricted.
	EXPECT_EQ(1, t->MaxOnBoard);
	// An empty list would let the loop below pass without checking anything. The list has one
	// entry for each known flag, and 0 means that the flag is not restricted.
	ASSERT_FALSE(t->CanTransport.empty());
	for (char condition : t->CanTransport) {
		EXPECT_EQ(0, condition);
	}
	ASSERT_EQ(2u, t->BuildingRules.size());
	const auto *addon = dynamic_cast<CBuildRestrictionAddOn *>(t->BuildingRules[1]->And.at(0));
	ASSERT_NE(nullptr, addon);
	// OffsetX was not given and stays 0, while OffsetY keeps the value from the script.
	EXPECT_EQ(0, addon->OffsetX);
	EXPECT_EQ(2, addon->OffsetY);

	// A spell defined later widens the list; slots beyond it read as "no".
	AddSpell("spell-b", true);
	// AddSpell resizes the spell lists of existing types, so the list grows from one entry to two.
	// The new entry is off, because the type never named that spell.
	EXPECT_EQ(2u, t->CanCastSpell.size());
	EXPECT_FALSE(t->CanCast(1));
	// Slot 7 lies past the two entries and -1 lies before them. Both are answered with false and
	// without reading outside the list, so callers need no range check of their own.
	EXPECT_FALSE(t->CanCast(7));
	EXPECT_FALSE(t->CanCast(-1));

	// Here one inner table holds two pairs, 'distance' and 'ontop'. They belong to the same rule,
	// unlike the two inner tables of the first definition.
	Define("DefineUnitType('unit-s', {CanCastSpell = {}, BuildingRules = {{'distance', {DistanceType = '=='},"
	       " 'ontop', {ReplaceOnDie = true}}}})");
	EXPECT_TRUE(t->CanCastSpell.empty());
	// The spell in slot 0 still exists, but the type's list is now empty, so this lookup also
	// depends on the range check.
	EXPECT_FALSE(t->CanCast(0));
	// Two rules were there before and one is left, which shows that the old rules were dropped.
	// Both entries of the new rule are in its And list, in script order.
	ASSERT_EQ(1u, t->BuildingRules.size());
	ASSERT_EQ(2u, t->BuildingRules[0]->And.size());
	// A dynamic_cast to a reference throws when the type is wrong, so a wrong restriction fails
	// the test without a separate null check.
	EXPECT_EQ(DistanceEqual, dynamic_cast<CBuildRestrictionDistance &>(*t->BuildingRules[0]->And[0]).DistanceType);
	EXPECT_EQ(1, dynamic_cast<CBuildRestrictionOnTop &>(*t->BuildingRules[0]->And[1]).ReplaceOnDie);
}

// Each table holds a single mistake, so the message can only come from the key under test.
TEST_F(UnitTypeTest, MalformedDefinitionsRaiseTheirErrors)
{
	// This spell has no autocast method, which the 'spell-plain' case needs: there the name is
	// known and the refusal has to come from the missing method.
	AddSpell("spell-plain", false);
	struct ErrorCase {
		const char *table;
		const char *error;
	};
	// The texts are matched as part of the message, so whatever the script host puts around them
	// does not matter. Two cases are less plain than the rest. A numeric key is reported as text,
	// "Unsupported tag: 1". A right-click action of 'attack' is valid by itself and fails only
	// because the same definition does not set CanAttack.
	const ErrorCase cases[] = {
		{"{Bogus = 1}", "Unsupported tag: Bogus"},
		{"{[1] = 2}", "Unsupported tag: 1"},
		{"{Name = 5}", "string expected, got number"},
		{"{Priority = 'high'}", "number expected, got string"},
		{"{Building = 1}", "boolean expected, got number"},
		{"{Offset = {1, 2, 3}}", "incorrect argument"},
		{"{TileSize = 1}", "incorrect argument"},
		{"{Image = {'size', 5}}", "incorrect argument"},
		{"{Image = {'frames', 5}}", "Unsupported image tag: frames"},
		{"{Shadow = {'shade', 5}}", "Unsupported shadow tag: shade"},
		{"{Sounds = {'cheer', 'x'}}", "Unsupported sound tag: cheer"},
		{"{Sounds = {'harvest', 'stone', 'x'}}", "Resource not found: stone"},
		{"{Costs = {'stone', 5}}", "Unsupported resource tag: stone"},
		{"{CanStore = {''}}", "Unsupported resource tag: "},
		{"{CanGatherResources = {{'resource-id', 'gold', 'dig'}}}", "Unsupported tag: dig"},
		{"{CanGatherResources = {'gold'}}", "incorrect argument"},
		{"{Type = 'hover'}", "Unsupported Type: hover"},
		{"{RightMouseAction = 'dance'}", "Unsupported RightMouseAction: dance"},
		{"{RightMouseAction = 'attack'}", "right-attack is set, but can-attack is not"},
		{"{CanTargetFlag = {'Shiny', 'true'}}", "Unsupported flag tag for can-target-flag: Shiny"},
		{"{CanTargetFlag = {'Building', 'maybe'}}", "Bad condition result: maybe"},
		{"{CanTransport = {'Shiny', 'true'}}", "Unsupported flag tag for CanTransport: Shiny"},
		{"{CanCastSpell = {'spell-none'}}", "Unknown spell type: spell-none"},
		{"{AutoCastActive = {'spell-none'}}", "AutoCastActive : Unknown spell type: spell-none"},
		{"{AutoCastActive = {'spell-plain'}}", "AutoCastActive : Define autocast method for spell-plain."},
		{"{HitPoints = 'many'}", "incorrect argument for the variable in unittype"},
		{"{Armor = {Maximum = 2}}", "incorrect field 'Maximum' for variable"},
		{"{BuildingRules = {{'near', {}}}}", "Unsupported BuildingRules tag: near"},
		{"{BuildingRules = {{'distance', {Far = 1}}}}", "Unsupported BuildingRules distance tag: Far"},
		{"{BuildingRules = {{'addon', {Left = 1}}}}", "Unsupported BuildingRules addon tag: Left"},
		{"{BuildingRules = {{'ontop', {Over = 1}}}}", "Unsupported BuildingRules ontop tag: Over"},
		{"{BuildingRules = {{'ontop'}}}", "incorrect argument"},
	};
	// The identifier is the same every time, so each case has to raise its own error whatever the
	// failed calls before it left behind.
	for (const ErrorCase &c : cases) {
		ExpectError(std::string("DefineUnitType('unit-bad', ") + c.table + ")", c.error);
	}
	// The call takes exactly an identifier and a table. A missing table, a value of another type
	// and a third argument all give the same message.
	for (const char *call : {"DefineUnitType('unit-bad')", "DefineUnitType('unit-bad', 5)",
	                         "DefineUnitType('unit-bad', {}, {})"}) {
		ExpectError(call, "incorrect argument");
	}
}

TEST_F(UnitTypeTest, TheTypeAfterTheLastSlotIsRefused)
{
	// The slots are filled directly, without running a script for each. The fixture starts with no
	// types, so exactly UnitTypeMax calls reach the limit, and each needs a new identifier.
	for (int i = 0; i < UnitTypeMax; ++i) {
		ASSERT_NE(nullptr, NewUnitTypeSlot("unit-" + std::to_string(i)));
	}
	ExpectError("DefineUnitType('unit-one-too-many', {})", "Too many unit types");
	// A refused definition leaves nothing behind: the name is not found and the count stays at the
	// limit.
	EXPECT_EQ(nullptr, UnitTypeByIdent("unit-one-too-many"));
	EXPECT_EQ(static_cast<size_t>(UnitTypeMax), UnitTypes.size());
	// Existing types can still be redefined.
	Define("DefineUnitType('unit-0', {Name = 'Zero'})");
}

// The rows run in order and share one state. SetUnitTypeName returns the new name, and a later row
// reads "Aleph" back, so moving that row up would break it.
TEST_F(UnitTypeTest, LookUpAndRenameFromScripts)
{
	// The types take slots 0 and 1, but the array handed to scripts counts from 1, so
	// UnitTypeArray()[2] is 'unit-b'. Looking up an unknown name with UnitType still gives a
	// userdata; the error comes only when that value is used.
	Define("DefineUnitType('unit-a', {Name = 'Alpha'}) DefineUnitType('unit-b', {Name = 'Beta'})");
	// The text of the result, or a part of the error.
	const std::pair<const char *, const char *> cases[] = {
		{"GetUnitTypeIdent(UnitType('unit-b'))", "unit-b"},
		{"GetUnitTypeIdent('unit-a')", "unit-a"},
		{"GetUnitTypeName(UnitType('unit-a'))", "Alpha"},
		{"SetUnitTypeName('unit-a', 'Aleph')", "Aleph"},
		{"GetUnitTypeName('unit-a')", "Aleph"},
		{"#UnitTypeArray()", "2"},
		{"GetUnitTypeIdent(UnitTypeArray()[2])", "unit-b"},
		{"type(UnitType('unit-none'))", "userdata"},
		{"GetUnitTypeIdent(UnitType('unit-none'))", "not defined"},
		{"GetUnitTypeName('unit-none')", "unit 'unit-none' not defined"},
		{"SetUnitTypeName('unit-none', 'x')", "unit 'unit-none' not defined"},
		{"GetUnitTypeIdent({})", "VsfGetUnitType: not a unit-type"},
		{"UnitType('unit-a', 2)", "incorrect argument"},
		{"UnitTypeArray(1)", "incorrect argument"},
		{"SetUnitTypeName('unit-a')", "incorrect argument"},
	};
	for (const auto &c : cases) {
		// An expression that succeeds has to match the whole text, while a failing one only has to
		// contain it. A row that expects an error therefore fails if the call goes through.
		ExpectValueOrError(c.first, c.second);
	}
}
