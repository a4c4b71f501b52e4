// Missile types and missiles: projectiles, explosions, fires on damaged
// buildings, spell effects and damage numbers, with their per-cycle
// behaviour, impact and damage.
#pragma once

#include <map>
#include <string>
#include <vector>

class CFileStream;
class CGraphic;
class CSound;
class CUnit;
class CUnitStats;
class CUnitType;
class CViewport;
class MissileType;
class Missile;

// A missile type named by identifier, resolved before each game.
struct MissileConfig
{
	std::string Name;
	MissileType *Missile = nullptr; // null when the name names no type
};

// The missile classes, by the index a type's Class holds; their script
// words and behaviours are the table in missile_class.cpp.
enum MissileClassIndex {
	MissileClassNone = 0,
	MissileClassPointToPoint,
	MissileClassPointToPointWithHit,
	MissileClassPointToPointCycleOnce,
	MissileClassPointToPointBounce,
	MissileClassStay,
	MissileClassCycleOnce,
	MissileClassFire,
	MissileClassHit,
	MissileClassParabolic,
	MissileClassLandMine,
	MissileClassWhirlwind,
	MissileClassFlameShield,
	MissileClassDeathCoil,
	MissileClassCount
};

// One class: its script word and one step of its behaviour.
struct MissileClass
{
	const char *Name;
	void (*Action)(Missile &missile);
};
extern const MissileClass MissileClasses[MissileClassCount];

// A missile definition, made by DefineMissileType and owned by this module
// from the start script until CleanMissileTypes. Definition data, the same
// on every host, except the image (display only).
// The most headings a missile type's image may show (DefineMissileType
// keeps NumDirections within 1 and this): a heading is one of 256 steps.
constexpr int MaxMissileDirections = 256;

class MissileType
{
public:
	std::string Ident;
	int Transparency = 0;       // 50 draws at alpha 128, anything else opaque
	int Width = 0, Height = 0;  // one frame in pixels (the script's size halved)
	int DrawLevel = 0;          // order among the missiles and units drawn
	int SpriteFrames = 0;       // frames in the image
	int NumDirections = 0;      // headings the image shows, 1 to MaxMissileDirections
	std::string FiredSoundName; // resolved, never played
	CSound *FiredSound = nullptr;
	std::string ImpactSoundName; // played at each impact
	CSound *ImpactSound = nullptr;
	bool Flip = false;          // the image holds the right half of the headings
	bool CanHitOwner = false;   // an impact may damage the source unit
	bool FriendlyFire = false;  // stored; nothing reads it
	int Class = MissileClassNone;
	int NumBounces = 0;         // impacts of a bouncing missile
	int StartDelay = 0;         // cycles before a new missile becomes active
	int Sleep = 0;              // cycles between two steps
	int Speed = 0;              // pixels per step
	int Range = 0;              // impact radius in tiles; 0 the target only
	int SplashFactor = 0;       // divisor of the damage by distance
	MissileConfig ImpactMissile; // made at each impact
	MissileConfig SmokeMissile;  // left behind at each step of a flight
	CGraphic *Sprite = nullptr;  // display only; null without a "File"

	// Frames of one animation step: the headings from straight up to
	// straight down.
	int Row() const { return (NumDirections > 0 ? NumDirections : 0) / 2 + 1; }
	// Looks the named sounds and missile types up.
	void ResolveLinks();
	// Loads the image (and its mirrored frames) once.
	void LoadSprite();
	// The image frame that shows a missile frame (negative: mirrored), and
	// whether it comes from the mirrored surface.
	unsigned ImageFrame(int frame, bool *mirrored) const;
	// Draws a missile frame at screen pixel (x, y), clipped.
	void DrawFrame(int frame, int x, int y) const;
	// A new missile of this type from pixel centre (sx, sy) towards (dx, dy),
	// in no list.
	Missile *NewMissile(int sx, int sy, int dx, int dy) const;
};

// Every type in the order of its first definition (owned), and by identifier.
extern std::vector<MissileType *> MissileTypeList;
extern std::map<std::string, MissileType *> MissileTypesByIdent;

// The fire a building shows at a hit-point percentage.
struct BurningBuildingFrame
{
	int Percent = 0;
	MissileType *Missile = nullptr; // null: no fire
};
// Tested from the front; DefineBurningBuilding fills it in reverse order.
extern std::vector<BurningBuildingFrame> BurningBuildingTable;

// The missile type with that identifier, or null.
MissileType *MissileTypeByName(const std::string &ident);
// A new zeroed type with that identifier, entered in both tables.
MissileType *NewMissileTypeSlot(const std::string &ident);
// The missile type of the first burning entry whose percentage is below
// percent, or null.
MissileType *BurningBuildingMissile(int percent);

// A missile in flight. Global missiles are game state, the same on every
// host; local ones (the click marker, damage numbers) exist on one machine
// only and hold no unit references. The fields are saved unless noted.
class Missile
{
public:
	Missile();

	int OriginX = 0, OriginY = 0; // pixel where the current leg started
	int X = 0, Y = 0;             // pixel of the top-left corner
	int GoalX = 0, GoalY = 0;     // pixel of the goal, as a top-left corner
	const MissileType *Type = nullptr; // never null once made
	int Frame = 0;                // image frame; -f-1 = frame f mirrored
	int State = 0;                // by class; its lowest bit: a leg is flying
	int AnimWait = 0;             // animation countdown of some classes
	int Wait = 0;                 // cycles to the next step
	int Delay = 0;                // cycles before it becomes active
	CUnit *SourceUnit = nullptr;  // one counted reference while set
	CUnit *TargetUnit = nullptr;  // one counted reference while set
	int Damage = 0;               // fixed damage; 0 computed at impact
	int TTL = -1;                 // cycles left; -1 unlimited; 0 removed now
	int Hidden = 0;               // not drawn while set
	int CurrentStep = 0;          // pixels of the current leg flown
	int TotalStep = 0;            // pixels of the current leg
	unsigned Local : 1;           // in the local list
	int Slot = 0;                 // creation number, the drawing tie-break; not saved

	// One step of its class's behaviour.
	void Action() { MissileClasses[Type->Class].Action(*this); }
	// The impact at the missile's centre: sound, impact missile, damage.
	void HitArea();
	// Draws it in the viewport being drawn.
	void Draw() const;
	// Tiles from the centre of the selected viewport (sound volume).
	int ViewDistance() const;
};

// The missiles in flight, in creation order.
extern std::vector<Missile *> GlobalMissiles;
extern std::vector<Missile *> LocalMissiles;

// New missiles of the type from pixel centre (sx, sy) towards (dx, dy),
// appended to their list.
Missile *CreateMissile(const MissileType &type, int sx, int sy, int dx, int dy);
Missile *CreateLocalMissile(const MissileType &type, int sx, int sy, int dx, int dy);
// A missile made by another one: local when its maker is local, so that a
// local missile never adds to the game state.
Missile *CreateMissileLike(const Missile &maker, const MissileType &type, int sx, int sy,
                           int dx, int dy);

// Movement and animation steps the classes share. Each returns true when
// the goal is reached or the animation wrapped.
bool AdvanceMissileStep(Missile &missile);
bool MoveMissileStraight(Missile &missile);
void TurnMissileTowards(Missile &missile, int dx, int dy);
bool StepMissileAnimation(Missile &missile, int sign);
void SetMissileArcFrame(Missile &missile);

// What one impact does to a unit or a wall field, the damage divided by splash.
void MissileDamageUnit(Missile &missile, CUnit &unit, int splash);
void MissileDamageWall(Missile &missile, int x, int y, int splash);

// Damage of an attack: basic damage less armour (at least 1) plus piercing,
// less a random part of up to half of it.
int DamageFromStats(const CUnitStats &attacker, const CUnitStats &goal, int bloodlust, int xp);
// Through the damage formula when one is set.
int UnitAttackDamage(CUnit &attacker, CUnit &goal);
// The attack step: strikes the goal at once or launches the type's missile.
void FireUnitWeapon(CUnit &unit);
// The splash radius of the type's missile weapon (its missile type's range);
// below 2 the type hits single targets.
int UnitWeaponSplashRange(const CUnitType &type);

// The missiles a viewport shows, at most capacity of them, sorted by draw
// level and creation; their number.
int FindVisibleMissiles(const CViewport &vp, Missile **table, int capacity);

// Game set-up: each missile type's links to the missile types and sounds it
// names, then the types' images.
void ResolveMissileTypeLinks();
void LoadMissileSprites();
// The module's set-up hook at game creation and before a saved game loads.
void NullMissileInit();
// Deletes every missile type and empties the burning-building table.
void CleanMissileTypes();
// Deletes every missile in flight (their unit references are not given
// back: the units go with them).
void FreeAllMissiles();

// Registers DefineMissileType, Missile and DefineBurningBuilding.
void MissileScriptRegister();
// Writes the missiles section of a saved game.
void SaveMissiles(CFileStream &file);

// Moves every missile in flight by one game cycle, the global ones first.
void MissileActions();
