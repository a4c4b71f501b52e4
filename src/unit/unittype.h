// Unit types: the definitions all units of one kind share, with one set of
// statistics per player, and the module's tables of them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kestrovan/limits.h"
#include "ui/icons.h"
#include "unit/unit_variables.h"

class CAnimations;
class CBuildRestrictionAnd;
class CConstruction;
class CFileStream;
class CGraphic;
class CPlayerColorGraphic;
class CSound;
class MissileType;
class CUnitType;

// One player's statistics of a unit type. Upgrades change them during a game;
// saved games carry them (synchronised game state).
class CUnitStats
{
public:
	// One entry per defined unit variable, by variable index; empty until
	// first used (InitUnitTypes or DefineUnitStats fills it).
	std::vector<CUnitVariable> Variables;
	int Costs[MaxCosts] = {}; // by cost slot; slot 0 is time in game cycles
};

// A sound of a unit type: the script's name and the sound it resolves to.
struct UnitTypeSound
{
	std::string Name;
	CSound *Sound = nullptr; // resolved by the sound module before a game
};

// The sounds of a unit type.
struct CUnitTypeSounds
{
	UnitTypeSound Selected;
	UnitTypeSound Acknowledgement;
	UnitTypeSound Ready;
	UnitTypeSound Repair;
	UnitTypeSound Harvest[MaxCosts]; // by resource
	UnitTypeSound Help;
	UnitTypeSound Dead;
};

// A reference to a missile type by name, resolved before each game.
struct UnitTypeMissile
{
	std::string Name;
	MissileType *Missile = nullptr;
};

// How a harvester gathers one resource.
class ResourceInfo
{
public:
	ResourceInfo() = default;
	~ResourceInfo();
	ResourceInfo(const ResourceInfo &) = delete;
	ResourceInfo &operator=(const ResourceInfo &) = delete;

	std::string FileWhenLoaded; // image while carrying this resource
	std::string FileWhenEmpty;  // image while returning empty
	int HarvestFromOutside = 0; // 1: gathers standing next to the resource
	int WaitAtResource = 0;     // game cycles per gathering step
	int ResourceStep = 0;       // amount gathered per step
	int ResourceCapacity = 0;   // amount carried at most
	int WaitAtDepot = 0;        // game cycles spent at the depot
	int ResourceId = 0;         // the resource gathered
	int FinalResource = 0;      // the resource credited on return
	int TerrainHarvester = 0;   // 1: gathered from terrain fields
	int LoseResources = 0;      // 1: the carried load can be lost
	// Display only: loaded with the type's images, shared by file name.
	CPlayerColorGraphic *SpriteWhenLoaded = nullptr;
	CPlayerColorGraphic *SpriteWhenEmpty = nullptr;
};

// What a right click on the map does with units of a type selected.
enum {
	MouseActionNone = 0,
	MouseActionAttack = 1,
	MouseActionMove = 2,
	MouseActionHarvest = 3,
	MouseActionSpellCast = 5,
	MouseActionSail = 6,
};

// Kinds of movement.
enum {
	UnitTypeLand = 0,
	UnitTypeFly = 1,
	UnitTypeNaval = 2,
};

// Bits of CUnitType::CanTarget.
enum {
	CanTargetLand = 1,
	CanTargetSea = 2,
	CanTargetAir = 4,
};

// One unit type, created by DefineUnitType and owned by this module. Every
// field is definition data read at start-up, the same on every host, unless
// marked derived (rebuilt before each game) or display only.
class CUnitType
{
public:
	CUnitType() = default;
	~CUnitType();
	CUnitType(const CUnitType &) = delete;
	CUnitType &operator=(const CUnitType &) = delete;

	std::string Ident; // "unit-...", unique; key of UnitTypeMap
	std::string Name;  // shown to the player
	int Slot = 0;      // index in UnitTypes, fixed for the program's run

	// Images: sizes and offsets in pixels, stored halved.
	std::string File;       // frames of the unit
	std::string ShadowFile; // empty: no shadow
	int Width = 0, Height = 0;
	int OffsetX = 0, OffsetY = 0;
	int DrawLevel = 0;
	int ShadowWidth = 0, ShadowHeight = 0;
	int ShadowOffsetX = 0, ShadowOffsetY = 0;

	CAnimations *Animations = nullptr; // null: the type has no animations
	int StillFrame = 0;                // derived from the Still animation

	IconConfig Icon;
	UnitTypeMissile Missile;
	UnitTypeMissile Explosion; // set together with ExplodeWhenKilled
	std::string CorpseName;
	CUnitType *CorpseType = nullptr; // derived from CorpseName
	CConstruction *Construction = nullptr;

	int DefaultCosts[MaxCosts] = {};
	int RepairHP = 0;
	int RepairCosts[MaxCosts] = {};
	int TileWidth = 0, TileHeight = 0; // size in map fields, not halved
	int BoxWidth = 0, BoxHeight = 0;   // selection box, pixels (halved)
	int NumDirections = 0;
	int MinAttackRange = 0;
	int ReactRangeComputer = 0;
	int ReactRangePerson = 0;
	int Priority = 0;
	int BurnPercent = 0;
	int BurnDamageRate = 0;
	int RepairRange = 0;
	// By spell slot, 1 = may cast / auto-cast on. Empty: no list. Sized by the
	// number of spells when made and widened as spells are defined; read them
	// through CanCast and AutoCastsByDefault, which check the slot.
	std::vector<char> CanCastSpell;
	std::vector<char> AutoCastActive;
	int AutoBuildRate = 0;
	int RandomMovementProbability = 0;
	int ClicksToExplode = 0;
	// One condition per boolean flag (0 any, 1 flag off, 2 flag on). Empty:
	// not a transporter.
	std::vector<char> CanTransport;
	int MaxOnBoard = 0;
	int StartingResources = 0;
	int UnitKind = UnitTypeLand;
	int DecayRate = 0;
	int AnnoyComputerFactor = 0;
	int MouseAction = MouseActionNone;
	int Points = 0;
	int CanTarget = 0; // CanTargetLand | CanTargetSea | CanTargetAir

	bool Flip = false;
	bool Revealer = false;
	bool LandUnit = false;
	bool AirUnit = false;
	bool SeaUnit = false;
	bool ExplodeWhenKilled = false;
	bool Building = false;
	bool VisibleUnderFog = false;
	bool PermanentCloak = false;
	bool DetectCloak = false;
	bool Coward = false;
	bool AttackFromTransporter = false;
	bool Vanishes = false;
	bool GroundAttack = false;
	bool ShoreBuilding = false;
	bool CanAttack = false;
	bool BuilderOutside = false;
	bool BuilderLost = false;
	bool CanHarvest = false;
	bool Harvester = false;

	std::vector<char> BoolFlag;          // by boolean flag, 0 or 1
	std::vector<CUnitVariable> Variable; // default variables, by index
	std::vector<char> CanTargetFlag;     // one condition per boolean flag

	bool SelectableByRectangle = false;
	bool IsNotSelectable = false;
	bool Decoration = false;
	bool Indestructible = false;
	bool Teleporter = false;

	int CanStore[MaxCosts] = {}; // 1: units may return this resource here
	int GivesResource = 0;       // resource given when harvested, 0 none
	ResourceInfo *ResInfo[MaxCosts] = {}; // owned; null: not gathered
	std::vector<CBuildRestrictionAnd *> BuildingRules; // owned alternatives
	unsigned char NeutralMinimapColorRGB[3] = {};
	CUnitTypeSounds Sound;
	int Supply = 0;
	int Demand = 0;
	int ImproveIncomes[MaxCosts] = {};

	int FieldFlags = 0;   // derived: map-field flags a unit sets
	int MovementMask = 0; // derived: map-field flags that block a unit

	CUnitStats Stats[PlayerMax]; // per player

	// Display only: loaded before a game, kept between games.
	CPlayerColorGraphic *Sprite = nullptr;
	CGraphic *ShadowSprite = nullptr;

	// Whether the type may cast the spell of that slot, and whether its units
	// auto-cast it from the start; false for any slot outside the lists.
	bool CanCast(int spell) const;
	bool AutoCastsByDefault(int spell) const;
};

// The unit types in creation order; the type at index t has Slot t.
// A building may queue several units to train; off until a script turns it on.
extern bool EnableTrainingQueue;
extern std::vector<CUnitType *> UnitTypes;
// The unit types by identifier.
extern std::map<std::string, CUnitType *> UnitTypeMap;
// The wall types, or null; set by InitUnitTypes.
extern CUnitType *UnitTypeHumanWall;
extern CUnitType *UnitTypeOrcWall;

// Makes a new, zeroed type with the next slot; null once UnitTypeMax types
// exist (the per-type tables of players and upgrades hold no more).
CUnitType *NewUnitTypeSlot(const std::string &ident);
CUnitType *UnitTypeByIdent(const std::string &ident);
int UnitTypeIdByIdent(const std::string &ident); // -1 when unknown

// Widens every type's arrays sized by the number of variables or flags to
// the current counts (new entries zero); runs when scripts define more.
void ExtendUnitTypeDefinitionArrays();
// Widens every type's spell lists to count entries (new ones 0); called when
// a spell is defined.
void ResizeUnitTypeSpellArrays(int count);

// Prepares the types for a game; with reset every player's statistics
// become the type's defaults.
void InitUnitTypes(int reset_player_stats);
void UpdateUnitTypeStats(int reset);
// Resolves names and loads the images of the types before a game.
void LoadUnitTypes();
void LoadUnitTypeSprite(CUnitType &type);
// Gives a type's image back to the image cache and clears the pointer.
void FreeUnitTypeImage(CGraphic *&image);
void FreeUnitTypeImage(CPlayerColorGraphic *&image);

// The image frame DrawUnitType shows for an animation frame: frames below 0
// are mirrored headings. Sets mirror when the frame is drawn flipped.
int UnitTypeImageFrame(const CUnitType &type, int frame, bool *mirror);
// Where DrawUnitType puts the frame's top-left corner for a unit drawn at
// screen pixel (x, y): the frame is centred on the unit's fields.
void UnitTypeDrawOrigin(const CUnitType &type, int *x, int *y);
void DrawUnitType(const CUnitType &type, CPlayerColorGraphic *sprite, int player,
                  int frame, int x, int y);

// Writes the unit-type section of a saved game.
void SaveUnitTypes(CFileStream &file);
// Frees every unit type and the module's definitions.
void CleanUnitTypes();
// Does nothing; the game set-up calls it.
int UnitTypeHook(int x);

// Registers the script functions of unit types.
void UnitTypeScriptRegister();
