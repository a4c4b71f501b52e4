// Units: the unit object, the pool of unit objects and the live-unit tables.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include <SDL.h>

#include "kestrovan/limits.h"
#include "orders/order.h"
#include "unit/unit_variables.h"

class CUnitType;
class CUnitStats;
class CPlayer;
class CUpgrade;
class CViewport;
struct CAnimationStep;
struct CConstructionFrame;

// Number of slot numbers: 0..65534.
constexpr int UnitSlotMax = 65535;
// Game cycles a released object waits on the free list; it is reused from
// the cycle after Refs (release cycle + this delay).
constexpr unsigned UnitReleaseDelay = 500;

// What the local player last saw of a unit it has lost sight of. Display
// only, except ByPlayer and Destroyed, which every host keeps alike.
struct CUnitSeenState
{
	uint16_t ByPlayer = 0;   // players that have seen the unit
	int Frame = 0x7fffffff;  // the largest value: never seen
	const CUnitType *Type = nullptr;
	int X = 0, Y = 0;
	signed char IX = 0, IY = 0;
	bool Constructed = false;
	unsigned char State = 0; // 0 normal, 1 under construction, 2 upgrading, 3 dying
	uint16_t Destroyed = 0;  // players that saw it destroyed
	const CConstructionFrame *CFrame = nullptr; // construction frame shown
};

// Animation cursor of the animation interpreter.
struct CUnitAnimState
{
	const CAnimationStep *Anim = nullptr;     // the step to execute next
	const CAnimationStep *CurrAnim = nullptr; // first step of the running script
	int Wait = 0;
	bool Unbreakable = false;
};

// Per-action data; its meaning follows the current order's action.
union CUnitOrderData {
	struct {
		int Active; // still, resource site: workers inside
	} Resource;
	struct {
		int Ticks;  // train: ticks done
	} Train;
	struct {
		int Ticks;  // upgrade-to: ticks done
	} UpgradeTo;
	const CUpgrade *Research; // research: the upgrade
	struct {
		CUnit *Worker;
		int Progress;
		int Cancel;
		const CConstructionFrame *Frame; // current construction frame
	} Built;
	struct {
		int TimeToHarvest;   // cycles left until the next portion
		// A load is complete: 0 or 1. A byte, not a bool: starting and
		// resting in a depot the stages keep the last path's bytes here,
		// and a save reads them.
		unsigned char DoneHarvesting;
	} ResWorker;
	struct {
		int Cycles;          // repair: cycles worked since the last step
	} Repair;
	struct {
		unsigned char Fast;    // path finder: blocked-step counter
		unsigned char Length;  // stored steps left, at most 28; never negative
		char Path[28];         // direction codes, next step at Length - 1
	} Move;
};

// Every byte of the order data zero. An empty initializer would set only
// the union's first member and leave the other bytes as they were.
inline void ClearOrderData(CUnitOrderData &data)
{
	std::memset(&data, 0, sizeof data);
}

// One unit on or off the map. Fields are labelled by kind of state:
// sync = game state every host computes alike (saved), derived = rebuilt
// from sync state, display = the local screen only.
class CUnit
{
public:
	// Takes a counted reference; nothing while a saved game loads (the saved
	// counts already hold every holder).
	void IncreaseRefs();
	// Gives a reference back; the last one of a destroyed unit releases it.
	void DecreaseRefs();
	// Moves a placed unit to tile (x, y), keeping sight, cache and field
	// flags in step.
	void MoveToXY(int x, int y);

	// Visibility questions.
	bool IsVisible(const CPlayer &player) const;
	bool IsVisibleOnMap(const CPlayer &player) const;
	bool IsVisibleAsGoal(const CPlayer &player) const;
	bool IsVisibleOnMinimap() const;
	// For the local player in the view, or in a view whose top-left field
	// is (x, y) and which covers w x h fields.
	bool IsVisibleInViewport(const CViewport &vp) const;
	bool IsVisibleInMapArea(int x, int y, int w, int h) const;
	bool IsUnusable() const;

	// Diplomacy of the owners; the masks are one-directional.
	bool IsEnemy(const CUnit &other) const;
	bool IsAllied(const CUnit &other) const;
	bool IsSharedVision(const CUnit &other) const;
	bool IsTeamed(const CUnit &other) const;
	bool IsTeamed(const CPlayer &player) const;
	// The tile of the unit's box nearest to (x, y).
	void GetNearestTile(int x, int y, int *nx, int *ny) const;

	COrder *CurrentOrder() const { return Orders[0]; }
	int CurrentAction() const { return Orders[0]->Action; }

	// sync: reference count while alive; on the free list the cycle after
	// which the object may be reused.
	unsigned Refs = 0;
	int Slot = 0;                 // sync: fixed for the object's life
	CUnit **UnitSlot = nullptr;   // derived: entry in Units
	CUnit **PlayerSlot = nullptr; // derived: entry in the owner's Units
	CUnit *Next = nullptr;        // pool: next on the free list

	bool CacheMark = false;       // derived: set only inside UnitCacheSelect

	int InsideCount = 0;          // sync: units inside this one
	int BoardCount = 0;           // sync: units boarded as passengers
	CUnit *UnitInside = nullptr;  // sync: first of the ring inside
	CUnit *Container = nullptr;   // sync: the unit this one is in
	CUnit *NextContained = nullptr;
	CUnit *PrevContained = nullptr;

	int X = 0, Y = 0;             // sync: top-left tile (container's when inside)
	CUnitType *Type = nullptr;    // sync
	CPlayer *Player = nullptr;    // sync: owner
	CUnitStats *Stats = nullptr;  // derived: the type's stats of the owner
	int CurrentSightRange = 0;    // derived: sight range in force
	const std::vector<SDL_Color> *Colors = nullptr; // display: the owner's colours

	signed char IX = 0, IY = 0;   // sync: pixel offset while moving
	int Frame = 0;                // sync: -f-1 = frame f mirrored
	unsigned char Direction = 0;  // sync: 0 north, 64 east, 128 south, 192 west

	unsigned long Attacked = 0;   // sync: cycle of the last hit, 0 never
	unsigned Burning : 1;         // sync
	unsigned Destroyed : 1;       // sync: dead, waits for its references
	unsigned Removed : 1;         // sync: not on the map
	unsigned Selected : 1;        // display: in the local selection
	int TeamSelectedMask = 0;     // sync: team selections holding it
	unsigned Constructed : 1;     // sync: under construction
	unsigned Active : 1;          // sync
	unsigned Boarded : 1;         // sync: aboard a transporter
	CPlayer *RescuedFrom = nullptr; // sync

	// derived: per player the number of the unit's fields it sees now.
	unsigned char VisCount[PlayerMax] = {};
	CUnitSeenState SeenState;     // see CUnitSeenState

	std::vector<CUnitVariable> Variable; // sync: by variable index
	unsigned long TTL = 0;        // sync: cycle it wastes away; 0 none
	int GroupId = 0;              // sync: control groups bits
	int LastGroup = 0;
	int ResourcesHeld = 0;        // sync

	unsigned char SubAction = 0;  // sync: sub-state of the current action
	int Wait = 0;                 // sync: cycles before the next step
	unsigned char State = 0;      // sync
	unsigned Blink : 3;           // display
	unsigned Moving : 1;          // sync
	unsigned ReCast : 1;          // sync
	CUnitAnimState AnimState;     // sync

	unsigned char CurrentResource = 0; // sync
	unsigned char OrderCount = 0;      // sync: entries in Orders, 1..127
	unsigned char OrderFlush = 0;      // sync: drop the current order
	std::vector<COrder *> Orders;      // sync: owned; entry 0 is current
	COrder SavedOrder;                 // sync: resumed after interruption
	COrder NewOrder;                   // sync: given to trained units
	COrder CriticalOrder;              // sync: runs once ahead of the queue
	std::vector<char> AutoCastSpell;   // sync: by spell; empty: cannot cast
	unsigned AutoRepair : 1;           // sync
	CUnitOrderData OrderData;          // sync: per-action data, zero at first
	CUnit *Goal = nullptr;             // sync: linked unit (teleporter exit), counted

	CUnit()
	    : Burning(0), Destroyed(0), Removed(0), Selected(0),
	      Constructed(0), Active(0), Boarded(0), Blink(0), Moving(0), ReCast(0),
	      AutoRepair(0)
	{
		ClearOrderData(OrderData);
	}
};

// Dead and waiting for its references, or playing its death.
inline bool IsDeadOrDying(const CUnit &unit)
{
	return unit.Destroyed || unit.CurrentAction() == UnitActionDie;
}

// Live units, compact: Units[0 .. NumUnits-1]. Each unit's UnitSlot points
// at its entry; removal moves the last entry into the gap.
extern CUnit *Units[UnitSlotMax];
extern int NumUnits;
// Every object ever made this game, by slot number; an entry keeps pointing
// at its object for the rest of the game.
extern CUnit *UnitSlots[UnitSlotMax];
// Next never-used slot number.
extern unsigned UnitSlotFree;
// Released objects, oldest first.
extern CUnit *ReleasedHead;
extern CUnit *ReleasedTail;

// Empties every unit table; at start-up and by CleanUnits.
void InitUnits();
// A new removed unit with one still order, registered with player when one
// is given. Null when UnitMax units live or slot numbers ran out.
CUnit *MakeUnit(CUnitType &type, CPlayer *player);
CUnit *MakeUnitAndPlace(int x, int y, CUnitType &type, CPlayer *player);
// First initialisation of a fresh or recycled object.
void InitUnit(CUnit &unit, CUnitType &type);
void AssignUnitToPlayer(CUnit &unit, CPlayer &player);
// Undoes AssignUnitToPlayer's counts when the unit is lost: it leaves the
// owner's unit table, its type count drops (not for an unfinished building),
// the demand and building count drop wherever AssignUnitToPlayer raised them,
// and a finished unit takes back the supply UpdateForNewUnit gave.
void RemoveUnitFromPlayer(CUnit &unit);
// A unit of this kind counts in its owner's NumBuildings: a building that
// is not dying and not a wall.
bool UnitRaisesBuildingCount(const CUnit &unit);
// The owner's supply and incomes for a joining unit; upgrade skips supply.
void UpdateForNewUnit(const CUnit &unit, int upgrade);
// Gives the object back to the pool once no references are left.
void ReleaseUnit(CUnit &unit);
// Drops every order and the goals of the new and saved orders; the data of
// the current order goes with it unless that was still.
void UnitClearOrders(CUnit &unit);
// Frees every unit and the free list.
void CleanUnits();
// Does nothing; called with the other modules' set-up hooks.
void UnitHook();

// The saved-game name of a unit: "U" and four upper-case hex digits.
// buf needs 6 bytes.
const char *UnitReference(const CUnit &unit, char *buf);
// The unit a saved reference names: the text after its first character read
// as a hexadecimal slot number. Null when that is no number or names no slot
// that holds a unit (never handed out, or its object back in the pool).
CUnit *UnitFromReference(const char *text);

// The ring of units inside a container.
void AddUnitInContainer(CUnit &unit, CUnit &host);
void RemoveUnitFromContainer(CUnit &unit);
// The outermost container, or the unit itself.
CUnit *GetFirstContainer(CUnit &unit);
const CUnit *GetFirstContainer(const CUnit &unit);
// Sets the tile of the unit and of every unit inside it, to any depth.
void SetUnitPosition(CUnit &unit, int x, int y);

// Facing: heading 0..255 from a tile delta and the sprite frame for it.
int DirectionToHeading(int dx, int dy);
void UnitUpdateHeading(CUnit &unit);
// The heading a new unit first faces. It only picks the picture, but it is
// saved and turned from: it looks like chance, yet follows from the unit's
// slot and the cycle, so that every host and a game loaded from a save give
// it alike, and it draws nothing from the synchronised generator.
unsigned char FirstFacing(const CUnit &unit);
void UnitHeadingFromDeltaXY(CUnit &unit, int dx, int dy);

// Registers the script functions of units.
void UnitScriptRegister();
// The unit whose slot number is script argument index; raises the script
// error "incorrect argument" for a slot never handed out or whose unit is
// dead (a dying one is still taken).
CUnit &UnitSlotArgument(lua_State *l, int index);

// Rescue check: rescuable units near a rescuer's units change owner. Once a
// second from the game loop.
void RescueUnits();
