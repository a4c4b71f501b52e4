// DefineUnitType: the reader of a unit type's definition table, one entry
// per key. Pixel sizes and offsets are stored halved; tile sizes are not.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kestrovan/construct.h"
#include "kestrovan/spells.h"
#include "unit/animation.h"
#include "unit/build_restriction.h"
#include "unit/unittype.h"
#include "kestrovan/script_core.h"
#include "unit/unittype_script.h"

// Variables the fixed keys write.
enum { HitPointsIndex = 0, ManaIndex = 2, AttackRangeIndex = 15 };

/*----------------------------------------------------------------------------
--  Halving of pixel sizes
----------------------------------------------------------------------------*/

// floor(v / 2) plus the remainder with v's sign: 5 gives 3, -4 gives -2 and
// -3 gives -3.
static int HalveShadowOffset(int v)
{
	// For a negative v, minus the half of (-v + 1) is the floor of v / 2. The negation is done in
	// 64 bits because -v of the lowest int does not fit an int. For -3 that is (3 + 1) / 2 = 2, so
	// floorHalf is -2, and the remainder -1 brings the result to -3.
	const int floorHalf = v >= 0 ? v / 2 : -((-(int64_t)v + 1) / 2);
	return floorHalf + v % 2;
}

/*----------------------------------------------------------------------------
--  Value readers (the value is on top of the stack)
----------------------------------------------------------------------------*/

static void CheckTable(lua_State *l, int index)
{
	if (!lua_istable(l, index)) {
		// The readers go on without a check of their own after a failed test, so they rely on
		// LuaError not coming back.
		LuaError(l, "incorrect argument");
	}
}

static int ListLength(lua_State *l, int index)
{
	return static_cast<int>(lua_objlen(l, index));
}

// Entry i of the list at the top of the stack, read by reader; the entry is
// popped again.
static const char *ListString(lua_State *l, int i)
{
	// Index -1 is the list before the push and the entry after it. The pop below puts the list
	// back on top, which is what the next call expects.
	lua_rawgeti(l, -1, i);
	const char *text = ScriptToString(l, -1);
	lua_pop(l, 1); // the string stays alive: the list holds it
	return text;
}

static int ListNumber(lua_State *l, int i)
{
	lua_rawgeti(l, -1, i);
	const int n = ScriptToNumber(l, -1);
	lua_pop(l, 1);
	return n;
}

// Reads the list on top of the stack into out, which must have room for count numbers. The length
// has to match exactly, so a list of three is refused where two are wanted. The list stays on the
// stack and the caller pops it if it pushed it.
void ReadScriptNumbers(lua_State *l, int count, int *out)
{
	CheckTable(l, -1);
	if (ListLength(l, -1) != count) {
		LuaError(l, "incorrect argument");
	}
	for (int i = 0; i < count; ++i) {
		// Lua lists start at 1 and the C array at 0.
		out[i] = ListNumber(l, i + 1);
	}
}

// The resource named by entry i of the list at the top of the stack.
static int ListResource(lua_State *l, int i)
{
	lua_rawgeti(l, -1, i);
	const int resource = GetResourceByName(l);
	lua_pop(l, 1);
	return resource;
}

// Gives a reference into the type's vector, so it holds only until the vector next grows. The
// index must not be negative, since just the upper end is checked.
static CUnitVariable &TypeVariable(CUnitType &type, int index)
{
	// Variables defined after the type was made extend its array here.
	if (static_cast<int>(type.Variable.size()) <= index) {
		type.Variable.resize(index + 1);
	}
	return type.Variable[index];
}

// The condition byte of a flag in a per-flag array, extended when flags
// were defined after the array was made.
static char &FlagEntry(std::vector<char> &array, int flag)
{
	if (static_cast<int>(array.size()) <= flag) {
		// Flag 30 on an array of 25 entries makes it 31 long, and the entries in between become 0.
		array.resize(flag + 1, 0);
	}
	return array[flag];
}

/*----------------------------------------------------------------------------
--  Keys of the image and animation
----------------------------------------------------------------------------*/

// The reader of one key: the value is on top of the stack, the key below it.
// redefinition is set when the type existed before this call.
using KeyReader = void (*)(lua_State *l, CUnitType &type, bool redefinition);

static void ReadName(lua_State *l, CUnitType &type, bool)
{
	type.Name = ScriptToString(l, -1);
}

// "Image" and "Shadow": lists of word, value pairs.
static void ReadImage(lua_State *l, CUnitType &type, bool redefinition)
{
	CheckTable(l, -1);
	const int n = ListLength(l, -1);
	for (int j = 1; j <= n; j += 2) {
		const char *word = ListString(l, j);
		if (!strcmp(word, "file")) {
			type.File = ListString(l, j + 1);
		} else if (!strcmp(word, "size")) {
			// The value of "size" is a list itself. It has to be on top while ReadScriptNumbers
			// runs and gone before the next ListString, which reads from the outer list.
			lua_rawgeti(l, -1, j + 1);
			int size[2];
			ReadScriptNumbers(l, 2, size);
			lua_pop(l, 1);
			type.Width = HalveAwayFromZero(size[0]);
			type.Height = HalveAwayFromZero(size[1]);
		} else {
			LuaErrorFormat(l, "Unsupported image tag: %s", word);
		}
	}
	// LoadUnitTypes loads images just for a type whose Sprite is null, so an old image left here
	// would hide the new file or size.
	if (redefinition) {
		// The next game loads the image again.
		FreeUnitTypeImage(type.Sprite);
	}
}

static void ReadShadow(lua_State *l, CUnitType &type, bool redefinition)
{
	CheckTable(l, -1);
	const int n = ListLength(l, -1);
	for (int j = 1; j <= n; j += 2) {
		const char *word = ListString(l, j);
		if (!strcmp(word, "file")) {
			type.ShadowFile = ListString(l, j + 1);
		} else if (!strcmp(word, "size") || !strcmp(word, "offset")) {
			lua_rawgeti(l, -1, j + 1);
			int pair[2];
			ReadScriptNumbers(l, 2, pair);
			lua_pop(l, 1);
			// Both words share this branch because both take a pair of numbers, and their first
			// letters are enough to tell them apart.
			if (word[0] == 's') {
				type.ShadowWidth = HalveAwayFromZero(pair[0]);
				type.ShadowHeight = HalveAwayFromZero(pair[1]);
			} else {
				// Offsets may be negative and do not round symmetrically: 3 is stored as 1 + 1 =
				// 2, but -3 as -2 - 1 = -3.
				type.ShadowOffsetX = HalveShadowOffset(pair[0]);
				type.ShadowOffsetY = HalveShadowOffset(pair[1]);
			}
		} else {
			LuaErrorFormat(l, "Unsupported shadow tag: %s", word);
		}
	}
	if (redefinition) {
		FreeUnitTypeImage(type.ShadowSprite);
	}
}

static void ReadOffset(lua_State *l, CUnitType &type, bool)
{
	int offset[2];
	ReadScriptNumbers(l, 2, offset);
	// This rounding differs from that of the shadow offset: -7 gives -3 here, while
	// HalveShadowOffset makes it -4 - 1 = -5.
	type.OffsetX = offset[0] / 2; // truncated toward zero
	type.OffsetY = offset[1] / 2;
}

static void ReadAnimations(lua_State *l, CUnitType &type, bool)
{
	const char *name = ScriptToString(l, -1);
	// The name is looked up now and not kept, so the animations must be defined before a type that
	// names them. An unknown name is reported but is no script error, and StillFrameOf copes with
	// the null by showing the middle heading.
	type.Animations = AnimationsByIdent(name);
	// The type still loads, but its units would stand frozen.
	if (!type.Animations) {
		fprintf(stderr, "DefineUnitType: the unit type `%s' names the animations `%s', which are not defined\n",
		        type.Ident.c_str(), name);
	}
}

static void ReadIcon(lua_State *l, CUnitType &type, bool)
{
	type.Icon.Name = ScriptToString(l, -1);
	// Drops the icon found for an earlier name; LoadUnitTypes calls Icon.Load before a game.
	type.Icon.Icon = nullptr;
}

static void ReadTileSize(lua_State *l, CUnitType &type, bool)
{
	int size[2];
	ReadScriptNumbers(l, 2, size);
	type.TileWidth = size[0];
	type.TileHeight = size[1];
}

static void ReadBoxSize(lua_State *l, CUnitType &type, bool)
{
	int size[2];
	ReadScriptNumbers(l, 2, size);
	// One is taken off after the halving, which cuts off any fraction: 64 gives 31 and 63 gives
	// 30.
	type.BoxWidth = size[0] / 2 - 1;
	type.BoxHeight = size[1] / 2 - 1;
}

static void ReadNeutralMinimapColor(lua_State *l, CUnitType &type, bool)
{
	int rgb[3];
	ReadScriptNumbers(l, 3, rgb);
	for (int i = 0; i < 3; ++i) {
		// Keeps the low eight bits, so a colour value outside 0 to 255 wraps around: 300 becomes
		// 44.
		type.NeutralMinimapColorRGB[i] = static_cast<unsigned char>(rgb[i] & 0xFF);
	}
}

static void ReadSounds(lua_State *l, CUnitType &type, bool)
{
	// The words that are followed directly by a sound name. "harvest" is not among them because a
	// resource name stands between the word and its sound.
	static const struct
	{
		const char *word;
		UnitTypeSound CUnitTypeSounds::*sound;
	} words[] = {
		{"selected", &CUnitTypeSounds::Selected}, {"acknowledge", &CUnitTypeSounds::Acknowledgement},
		{"ready", &CUnitTypeSounds::Ready},       {"repair", &CUnitTypeSounds::Repair},
		{"help", &CUnitTypeSounds::Help},         {"dead", &CUnitTypeSounds::Dead},
	};
	CheckTable(l, -1);
	const int n = ListLength(l, -1);
	for (int j = 1; j <= n; j += 2) {
		const char *word = ListString(l, j);
		if (!strcmp(word, "harvest")) {
			const char *resourceName = ListString(l, j + 1);
			const int resource = FindResourceByName(resourceName);
			// The index must be checked before it picks an entry of Harvest, as an unknown name
			// gives a negative one.
			if (resource < 0) {
				LuaErrorFormat(l, "Resource not found: %s", resourceName);
			}
			type.Sound.Harvest[resource].Name = ListString(l, j + 2);
			// A harvest entry takes three places, so this step adds to the loop's two. With
			// "harvest" at 1, its resource is at 2 and its sound at 3; j goes to 2 here and to 4
			// in the loop, where the next word stands.
			++j;
			continue;
		}
		bool known = false;
		for (const auto &entry : words) {
			if (!strcmp(word, entry.word)) {
				(type.Sound.*entry.sound).Name = ListString(l, j + 1);
				known = true;
				break;
			}
		}
		if (!known) {
			LuaErrorFormat(l, "Unsupported sound tag: %s", word);
		}
	}
}

/*----------------------------------------------------------------------------
--  Keys of costs, resources and harvesting
----------------------------------------------------------------------------*/

// A list of resource, number pairs into costs.
static void ReadCostList(lua_State *l, int *costs)
{
	CheckTable(l, -1);
	const int n = ListLength(l, -1);
	// Resources that are not listed keep the cost they had, which is 0 for a new type and the
	// earlier value for a redefined one. If a resource is listed twice, the last number counts.
	for (int j = 1; j <= n; j += 2) {
		const int resource = ListResource(l, j);
		costs[resource] = ListNumber(l, j + 1);
	}
}

static void ReadCosts(lua_State *l, CUnitType &type, bool)
{
	// This changes the defaults alone. The costs in each player's Stats take them over when
	// UpdateUnitTypeStats runs with reset set.
	ReadCostList(l, type.DefaultCosts);
}

static void ReadRepairCosts(lua_State *l, CUnitType &type, bool)
{
	ReadCostList(l, type.RepairCosts);
}

static void ReadImproveProduction(lua_State *l, CUnitType &type, bool)
{
	CheckTable(l, -1);
	const int n = ListLength(l, -1);
	for (int j = 1; j <= n; j += 2) {
		const int resource = ListResource(l, j);
		// Stores the whole income, not the bonus: a default income of 100 and a listed 10 give
		// 110. The default is read at this moment, so a later change to DefaultIncomes does not
		// reach types that are already defined.
		type.ImproveIncomes[resource] = DefaultIncomes[resource] + ListNumber(l, j + 1);
	}
}

static void ReadGivesResource(lua_State *l, CUnitType &type, bool)
{
	type.GivesResource = GetResourceByName(l);
}

static void ReadCanStore(lua_State *l, CUnitType &type, bool)
{
	CheckTable(l, -1);
	const int n = ListLength(l, -1);
	for (int j = 1; j <= n; ++j) {
		// Entries are set and not cleared, so a redefinition adds resources to those the type
		// stored before.
		type.CanStore[ListResource(l, j)] = 1;
	}
}

// The words of one "CanGatherResources" table that take a value.
static const struct
{
	const char *word;
	int ResourceInfo::*field;
	bool resource; // the value is a resource name, else a number
} GatherNumberWords[] = {
	{"resource-id", &ResourceInfo::ResourceId, true},
	{"final-resource", &ResourceInfo::FinalResource, true},
	{"resource-step", &ResourceInfo::ResourceStep, false},
	{"wait-at-resource", &ResourceInfo::WaitAtResource, false},
	{"wait-at-depot", &ResourceInfo::WaitAtDepot, false},
	{"resource-capacity", &ResourceInfo::ResourceCapacity, false},
};

// The words that take no value.
static const struct
{
	const char *word;
	int ResourceInfo::*field;
} GatherFlagWords[] = {
	{"terrain-harvester", &ResourceInfo::TerrainHarvester},
	{"lose-resources", &ResourceInfo::LoseResources},
	{"harvest-from-outside", &ResourceInfo::HarvestFromOutside},
};

// Reads one gathering table (at the top of the stack) into info; returns
// whether it named its resource.
static bool ReadGatherTable(lua_State *l, const CUnitType &type, ResourceInfo &info)
{
	bool named = false;
	const int n = ListLength(l, -1);
	// The loop moves by one word because flags and word-value pairs are mixed; a word with a value
	// moves k over that value itself. In a table of "resource-id", a name, "lose-resources",
	// "resource-step" and 2, the words are read at k = 1, 3 and 4.
	for (int k = 1; k <= n; ++k) {
		const char *word = ListString(l, k);
		bool known = false;
		for (const auto &entry : GatherNumberWords) {
			if (!strcmp(word, entry.word)) {
				++k;
				info.*entry.field = entry.resource ? ListResource(l, k) : ListNumber(l, k);
				// Remembers that the resource was named, since ResourceId is 0 both when it is
				// missing and when slot 0 is named. The |= keeps a true from an earlier word.
				named |= entry.field == &ResourceInfo::ResourceId;
				known = true;
				break;
			}
		}
		for (const auto &entry : GatherFlagWords) {
			if (!known && !strcmp(word, entry.word)) {
				info.*entry.field = 1;
				known = true;
			}
		}
		if (!known && !strcmp(word, "file-when-loaded")) {
			info.FileWhenLoaded = ListString(l, ++k);
			known = true;
		} else if (!known && !strcmp(word, "file-when-empty")) {
			info.FileWhenEmpty = ListString(l, ++k);
			known = true;
		}
		if (!known) {
			printf("\n%s\n", type.Name.c_str());
			LuaErrorFormat(l, "Unsupported tag: %s", word);
		}
	}
	return named;
}

// The record being read; kept here rather than on the C stack so that a
// script error raised halfway does not lose it (the next read frees it).
static ResourceInfo *PendingResourceInfo = nullptr;

static void ReadCanGatherResources(lua_State *l, CUnitType &type, bool)
{
	CheckTable(l, -1);
	const int n = ListLength(l, -1);
	for (int j = 1; j <= n; ++j) {
		// Puts the inner table on top, where ReadGatherTable and the list helpers look for their
		// entries. It is popped again before the outer list is read further.
		lua_rawgeti(l, -1, j);
		CheckTable(l, -1);
		// Frees a record left behind by a script error in an earlier read; after a normal read the
		// pointer is null and this does nothing.
		delete PendingResourceInfo;
		PendingResourceInfo = new ResourceInfo;
		const bool named = ReadGatherTable(l, type, *PendingResourceInfo);
		lua_pop(l, 1);
		ResourceInfo *info = PendingResourceInfo;
		// Ownership passes to info once nothing more is read from the script for this record. If
		// the pointer were not cleared, the next read would delete a record that the type now
		// owns.
		PendingResourceInfo = nullptr;
		// Zero counts as "not given": the load is then credited as the resource that was gathered.
		if (info->FinalResource == 0) {
			info->FinalResource = info->ResourceId;
		}
		if (!named) {
			// A table without "resource-id" describes no resource.
			delete info;
			continue;
		}
		// An earlier definition, or an earlier table in the same list, may have filled this entry.
		// Deleting the old record also gives back its two images through its destructor.
		delete type.ResInfo[info->ResourceId];
		type.ResInfo[info->ResourceId] = info;
	}
	// The key itself makes the type a harvester, even when the list is empty or none of its tables
	// names a resource.
	type.Harvester = true;
}

/*----------------------------------------------------------------------------
--  Keys of the map, movement and building
----------------------------------------------------------------------------*/

// Reads a word of the list and stores its value; raises message otherwise.
static int ReadWord(lua_State *l, const char *const *words, const int *values, int count,
                    const char *message)
{
	const char *word = ScriptToString(l, -1);
	for (int i = 0; i < count; ++i) {
		if (!strcmp(word, words[i])) {
			return values[i];
		}
	}
	// There is no return after this call, so the function depends on the error not coming back.
	// The message must hold one %s for the word.
	LuaErrorFormat(l, message, word);
}

static void ReadKind(lua_State *l, CUnitType &type, bool)
{
	static const char *const words[] = {"land", "fly", "naval"};
	static const int values[] = {UnitTypeLand, UnitTypeFly, UnitTypeNaval};
	// The kind decides MovementMask and FieldFlags, which are not touched here;
	// UpdateUnitTypeStats works them out again before a game.
	type.UnitKind = ReadWord(l, words, values, 3, "Unsupported Type: %s");
}

static void ReadConstruction(lua_State *l, CUnitType &type, bool)
{
	// The pointer is taken at once, and LoadUnitTypes does not look it up again as it does
	// missiles and corpses.
	type.Construction = ConstructionByIdent(ScriptToString(l, -1));
}

static void ReadBuildingRules(lua_State *l, CUnitType &type, bool)
{
	// The alternatives belong to the type, whose destructor frees them. LoadUnitTypes calls Init
	// on each one before a game.
	ParseBuildingRules(l, -1, type.BuildingRules);
}

static void ReadIndestructible(lua_State *l, CUnitType &type, bool)
{
	// This key takes a number, unlike the keys in BooleanKeys, and its lowest bit counts: 1 and 3
	// set the property, 0 and 2 clear it.
	type.Indestructible = ScriptToNumber(l, -1) & 1;
}

/*----------------------------------------------------------------------------
--  Keys of combat and behaviour
----------------------------------------------------------------------------*/

static void ReadMissile(lua_State *l, CUnitType &type, bool)
{
	type.Missile.Name = ScriptToString(l, -1);
	// The name is resolved in LoadUnitTypes, so the missile type may be defined after the unit
	// type. An empty name ends up as a null missile there.
	type.Missile.Missile = nullptr;
}

static void ReadExplodeWhenKilled(lua_State *l, CUnitType &type, bool)
{
	// One key sets both the property and the missile name, so a script cannot switch the explosion
	// on without naming its missile.
	type.ExplodeWhenKilled = true;
	type.Explosion.Name = ScriptToString(l, -1);
	type.Explosion.Missile = nullptr;
}

static void ReadCorpse(lua_State *l, CUnitType &type, bool)
{
	type.CorpseName = ScriptToString(l, -1);
	// Clearing is needed here because LoadUnitTypes resolves CorpseType only for a name that is
	// not empty; with an empty name the old corpse would stay. Resolving late also lets the corpse
	// type be defined after this one.
	type.CorpseType = nullptr;
}

static void ReadMaxAttackRange(lua_State *l, CUnitType &type, bool)
{
	CUnitVariable &range = TypeVariable(type, AttackRangeIndex);
	// The number becomes both the value and the maximum, while Enable and Increase stay as they
	// were.
	range.Value = range.Max = ScriptToNumber(l, -1);
}

static void ReadMaxMana(lua_State *l, CUnitType &type, bool)
{
	CUnitVariable &mana = TypeVariable(type, ManaIndex);
	const int n = ScriptToNumber(l, -1);
	mana.Max = n;
	// The default value is 33 percent of the maximum, rounded toward zero: 255 gives 8415 / 100 =
	// 84. The product is made in 64 bits because n * 33 can pass the int range.
	mana.Value = static_cast<int>(static_cast<int64_t>(n) * 33 / 100);
	mana.Increase = 1;
	mana.Enable = 1;
}

static void ReadRegenerationRate(lua_State *l, CUnitType &type, bool)
{
	// The rate is kept as a signed byte, so scripts have to stay within -128 and 127. The other
	// fields of the variable are left alone.
	TypeVariable(type, HitPointsIndex).Increase = static_cast<signed char>(ScriptToNumber(l, -1));
}

static void ReadRightMouseAction(lua_State *l, CUnitType &type, bool)
{
	static const char *const words[] = {"none", "attack", "move", "harvest", "spell-cast", "sail"};
	// The values must stand in the order of the words. They cannot be replaced by the word's
	// position, because the constants leave out 4: "spell-cast" is at position 4 but has the value
	// 5.
	static const int values[] = {MouseActionNone,    MouseActionAttack,    MouseActionMove,
	                             MouseActionHarvest, MouseActionSpellCast, MouseActionSail};
	type.MouseAction = ReadWord(l, words, values, 6, "Unsupported RightMouseAction: %s");
}

// Changes one bit and leaves the other two, so the three keys can come in any order. With land (1)
// and air (4) set, CanTarget is 5; a later false for land leaves 4.
static void SetCanTargetBit(lua_State *l, CUnitType &type, int bit)
{
	if (ScriptToBoolean(l, -1)) {
		type.CanTarget |= bit;
	} else {
		type.CanTarget &= ~bit;
	}
}

static void ReadCanTargetLand(lua_State *l, CUnitType &type, bool)
{
	SetCanTargetBit(l, type, CanTargetLand);
}

static void ReadCanTargetSea(lua_State *l, CUnitType &type, bool)
{
	SetCanTargetBit(l, type, CanTargetSea);
}

static void ReadCanTargetAir(lua_State *l, CUnitType &type, bool)
{
	SetCanTargetBit(l, type, CanTargetAir);
}

// A list of flag name, condition word pairs into a per-flag array.
static void ReadFlagConditions(lua_State *l, std::vector<char> &conditions, const char *message)
{
	CheckTable(l, -1);
	const int n = ListLength(l, -1);
	for (int j = 1; j <= n; j += 2) {
		const char *flag = ListString(l, j);
		const int index = GetBoolFlagIndex(flag);
		// The index is used for an array access below, so an unknown flag has to stop here.
		if (index < 0) {
			LuaErrorFormat(l, message, flag);
		}
		// Flags that are not listed keep their condition, which is 0, meaning any, in a fresh
		// array. The array may be shorter than the index, and FlagEntry widens it.
		FlagEntry(conditions, index) = static_cast<char>(ParseSpellConditionFlag(l, ListString(l, j + 1)));
	}
}

static void ReadCanTargetFlag(lua_State *l, CUnitType &type, bool)
{
	ReadFlagConditions(l, type.CanTargetFlag, "Unsupported flag tag for can-target-flag: %s");
}

/*----------------------------------------------------------------------------
--  Keys of transport and spells
----------------------------------------------------------------------------*/

static void ReadCanTransport(lua_State *l, CUnitType &type, bool)
{
	CheckTable(l, -1);
	// Gives room for one unit when no capacity is set yet. This works in either key order: a
	// MaxOnBoard read earlier is kept, and one read later replaces the 1.
	if (type.MaxOnBoard == 0) {
		type.MaxOnBoard = 1;
	}
	// Whether this array is empty is what marks a transporter; MovementMaskOf uses it to let naval
	// transporters enter coast fields. On a redefinition the existing conditions stay, and the
	// list changes those it names.
	if (type.CanTransport.empty()) {
		// At least one entry, so that a type without flags still counts as a
		// transporter.
		type.CanTransport.assign(BoolFlagNames.empty() ? 1 : BoolFlagNames.size(), 0);
	}
	ReadFlagConditions(l, type.CanTransport, "Unsupported flag tag for CanTransport: %s");
}

// A list of spell identifiers into a per-spell array; an empty list clears
// it. autocast adds the checks of "AutoCastActive".
static void ReadSpellList(lua_State *l, std::vector<char> &spells, bool autocast)
{
	CheckTable(l, -1);
	const int n = ListLength(l, -1);
	// An empty list is the way to take spells away, since a list with entries only adds to the
	// ones already set.
	if (n == 0) {
		spells.clear();
		return;
	}
	if (spells.empty()) {
		// Sized by the spells known so far. ResizeUnitTypeSpellArrays widens the array when more
		// are defined, but skips empty ones.
		spells.assign(SpellTypes.size(), 0);
	}
	for (int j = 1; j <= n; ++j) {
		const char *ident = ListString(l, j);
		// The spell is looked up while the type is read, so it must be defined before the unit
		// type.
		const SpellType *spell = SpellTypeByName(ident);
		if (!spell) {
			LuaErrorFormat(l, autocast ? "AutoCastActive : Unknown spell type: %s" : "Unknown spell type: %s",
			               ident);
		}
		if (autocast && !spell->AutoCast) {
			LuaErrorFormat(l, "AutoCastActive : Define autocast method for %s.", ident);
		}
		FlagEntry(spells, spell->Slot) = 1;
	}
}

static void ReadCanCastSpell(lua_State *l, CUnitType &type, bool)
{
	ReadSpellList(l, type.CanCastSpell, false);
}

static void ReadAutoCastActive(lua_State *l, CUnitType &type, bool)
{
	ReadSpellList(l, type.AutoCastActive, true);
}

/*----------------------------------------------------------------------------
--  The key table
----------------------------------------------------------------------------*/

static const struct
{
	// ReadKey searches this table first. A reader gets its value on top of the stack and must
	// leave the stack as it found it, because lua_next goes on from the key below.
	const char *key;
	KeyReader read;
} ReaderKeys[] = {
	{"Name", ReadName},
	{"Image", ReadImage},
	{"Shadow", ReadShadow},
	{"Offset", ReadOffset},
	{"Animations", ReadAnimations},
	{"Icon", ReadIcon},
	{"TileSize", ReadTileSize},
	{"BoxSize", ReadBoxSize},
	{"NeutralMinimapColor", ReadNeutralMinimapColor},
	{"Sounds", ReadSounds},
	{"Costs", ReadCosts},
	{"RepairCosts", ReadRepairCosts},
	{"ImproveProduction", ReadImproveProduction},
	{"GivesResource", ReadGivesResource},
	{"CanStore", ReadCanStore},
	{"CanGatherResources", ReadCanGatherResources},
	{"Type", ReadKind},
	{"Construction", ReadConstruction},
	{"BuildingRules", ReadBuildingRules},
	{"Indestructible", ReadIndestructible},
	{"Missile", ReadMissile},
	{"ExplodeWhenKilled", ReadExplodeWhenKilled},
	{"Corpse", ReadCorpse},
	{"MaxAttackRange", ReadMaxAttackRange},
	{"MaxMana", ReadMaxMana},
	{"RegenerationRate", ReadRegenerationRate},
	{"RightMouseAction", ReadRightMouseAction},
	{"CanTargetLand", ReadCanTargetLand},
	{"CanTargetSea", ReadCanTargetSea},
	{"CanTargetAir", ReadCanTargetAir},
	{"CanTargetFlag", ReadCanTargetFlag},
	{"CanTransport", ReadCanTransport},
	{"CanCastSpell", ReadCanCastSpell},
	{"AutoCastActive", ReadAutoCastActive},
};

// Keys whose boolean value goes into one property.
static const struct
{
	// Harvester, ExplodeWhenKilled and Indestructible have no row here, as readers of their own
	// set them. MirrorBuiltinBoolFlags later copies these properties into BoolFlag.
	const char *key;
	bool CUnitType::*field;
} BooleanKeys[] = {
	{"Flip", &CUnitType::Flip},
	{"Building", &CUnitType::Building},
	{"ShoreBuilding", &CUnitType::ShoreBuilding},
	{"BuilderOutside", &CUnitType::BuilderOutside},
	{"BuilderLost", &CUnitType::BuilderLost},
	{"CanHarvest", &CUnitType::CanHarvest},
	{"LandUnit", &CUnitType::LandUnit},
	{"AirUnit", &CUnitType::AirUnit},
	{"SeaUnit", &CUnitType::SeaUnit},
	{"VisibleUnderFog", &CUnitType::VisibleUnderFog},
	{"Revealer", &CUnitType::Revealer},
	{"PermanentCloak", &CUnitType::PermanentCloak},
	{"DetectCloak", &CUnitType::DetectCloak},
	{"Decoration", &CUnitType::Decoration},
	{"Teleporter", &CUnitType::Teleporter},
	{"Vanishes", &CUnitType::Vanishes},
	{"IsNotSelectable", &CUnitType::IsNotSelectable},
	{"SelectableByRectangle", &CUnitType::SelectableByRectangle},
	{"CanAttack", &CUnitType::CanAttack},
	{"CanGroundAttack", &CUnitType::GroundAttack},
	{"Coward", &CUnitType::Coward},
	{"AttackFromTransporter", &CUnitType::AttackFromTransporter},
};

// Keys whose number goes into one field.
static const struct
{
	// The number is stored as given, without the halving that pixel sizes get. A key left out of a
	// redefinition keeps its old number, except NumDirections, which VsfDefineUnitType resets
	// first.
	const char *key;
	int CUnitType::*field;
} NumberKeys[] = {
	{"DrawLevel", &CUnitType::DrawLevel},
	{"NumDirections", &CUnitType::NumDirections},
	{"RepairHp", &CUnitType::RepairHP},
	{"RepairRange", &CUnitType::RepairRange},
	{"StartingResources", &CUnitType::StartingResources},
	{"AutoBuildRate", &CUnitType::AutoBuildRate},
	{"RandomMovementProbability", &CUnitType::RandomMovementProbability},
	{"MinAttackRange", &CUnitType::MinAttackRange},
	{"ComputerReactionRange", &CUnitType::ReactRangeComputer},
	{"PersonReactionRange", &CUnitType::ReactRangePerson},
	{"Priority", &CUnitType::Priority},
	{"AnnoyComputerFactor", &CUnitType::AnnoyComputerFactor},
	{"Points", &CUnitType::Points},
	{"DecayRate", &CUnitType::DecayRate},
	{"BurnPercent", &CUnitType::BurnPercent},
	{"BurnDamageRate", &CUnitType::BurnDamageRate},
	{"ClicksToExplode", &CUnitType::ClicksToExplode},
	{"Demand", &CUnitType::Demand},
	{"Supply", &CUnitType::Supply},
	{"MaxOnBoard", &CUnitType::MaxOnBoard},
};

// A key that names a unit variable: its default for this type.
static void ReadVariableKey(lua_State *l, CUnitType &type, int index)
{
	// The type of the value decides what is written. A boolean touches Enable alone, a table goes
	// to DefineVariableField, and a number such as 60 sets Value and Max to 60 and enables the
	// variable. A number written as a string is refused.
	CUnitVariable &var = TypeVariable(type, index);
	switch (lua_type(l, -1)) {
	case LUA_TBOOLEAN:
		var.Enable = ScriptToBoolean(l, -1);
		break;
	case LUA_TTABLE:
		// Passes the table's absolute index, which still points at the table after further values
		// are pushed; -1 would not.
		DefineVariableField(l, var, lua_gettop(l));
		break;
	case LUA_TNUMBER:
		var.Enable = 1;
		var.Value = var.Max = ScriptToNumber(l, -1);
		break;
	default:
		LuaError(l, "incorrect argument for the variable in unittype");
	}
}

// Handles one key of the definition table: the key at -2, its value at -1.
static void ReadKey(lua_State *l, CUnitType &type, bool redefinition)
{
	// The type is tested first because lua_tostring turns a number key into a string in place,
	// which would confuse the lua_next call that follows.
	if (lua_type(l, -2) == LUA_TSTRING) {
		const char *key = lua_tostring(l, -2);
		// The first match wins, in the order fixed keys, booleans, numbers, variables, flags. A
		// variable or flag that a script names "Priority", for example, cannot be set through this
		// table, as the number key catches it.
		for (const auto &entry : ReaderKeys) {
			if (!strcmp(key, entry.key)) {
				entry.read(l, type, redefinition);
				return;
			}
		}
		for (const auto &entry : BooleanKeys) {
			if (!strcmp(key, entry.key)) {
				type.*entry.field = ScriptToBoolean(l, -1);
				return;
			}
		}
		for (const auto &entry : NumberKeys) {
			if (!strcmp(key, entry.key)) {
				type.*entry.field = ScriptToNumber(l, -1);
				return;
			}
		}
		const int variable = GetVariableIndex(key);
		if (variable >= 0) {
			ReadVariableKey(l, type, variable);
			return;
		}
		const int flag = GetBoolFlagIndex(key);
		if (flag >= 0) {
			// MirrorBuiltinBoolFlags rewrites the entries below NBARALREADYDEFINED from the type's
			// properties, so a value set here lasts for the flags after them.
			FlagEntry(type.BoolFlag, flag) = static_cast<char>(ScriptToBoolean(l, -1));
			return;
		}
	}
	// Keys that are not strings end here too. The printed name can be empty, because "Name" may
	// not have been read yet.
	printf("\n%s\n", type.Name.c_str());
	LuaErrorFormat(l, "Unsupported tag: %s", TableKeyText(l));
}

// Takes an identifier and a table, and either makes a type or changes the one with that
// identifier. A redefined type keeps its slot and address, so pointers to it stay good. The type
// is in the tables before its keys are read, so a script error halfway leaves it there with the
// keys read so far.
int VsfDefineUnitType(lua_State *l)
{
	LuaCheckArgs(l, 2);
	const char *ident = ScriptToString(l, 1);
	CheckTable(l, 2);

	CUnitType *type = UnitTypeByIdent(ident);
	const bool redefinition = type != nullptr;
	if (!type) {
		type = NewUnitTypeSlot(ident);
		if (!type) {
			LuaErrorFormat(l, "Too many unit types (at most %d): %s", UnitTypeMax, ident);
		}
	}
	// These two start afresh on each call, while other fields keep their earlier values unless a
	// key sets them. A redefinition without "Flip" therefore mirrors again, and 0 directions
	// stands for "not given".
	type->Flip = true;
	type->NumDirections = 0;

	// lua_next pushes the key and its value; popping just the value leaves the key for the next
	// step. The keys come in no fixed order, so whatever depends on two of them has to wait until
	// the loop is done.
	for (lua_pushnil(l); lua_next(l, 2); lua_pop(l, 1)) {
		ReadKey(l, *type, redefinition);
	}

	// Needs the final Building value, which may have been read after any other key. A building
	// gets one heading and any other type eight, and an explicit 0 is treated like a missing key.
	if (type->NumDirections == 0) {
		type->NumDirections = type->Building ? 1 : 8;
	}
	// Tested after the loop because "CanAttack" may come after "RightMouseAction". On a
	// redefinition either value may stem from the earlier definition.
	if (type->MouseAction == MouseActionAttack && !type->CanAttack) {
		LuaErrorFormat(l, "Unit-type `%s': right-attack is set, but can-attack is not\n",
		               type->Name.c_str());
	}
	return 0;
}
