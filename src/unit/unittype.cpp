// Unit types: the type tables, the preparation of types for a game, their
// images, and their clean-up.
#include "unit/unittype.h"

#include "kestrovan/construct.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/missile.h"
#include "unit/animation.h"
#include "unit/build_restriction.h"

std::vector<CUnitType *> UnitTypes;
std::map<std::string, CUnitType *> UnitTypeMap;
CUnitType *UnitTypeHumanWall = nullptr;
CUnitType *UnitTypeOrcWall = nullptr;

CUnitType::~CUnitType()
{
	ClearBuildingRules(BuildingRules);
	for (ResourceInfo *&info : ResInfo) {
		delete info;
		info = nullptr;
	}
	// The images belong to the image cache, which frees them by file name
	// once images are loaded at all; nothing is loaded before that.
}

bool CUnitType::CanCast(int spell) const
{
	return spell >= 0 && spell < static_cast<int>(CanCastSpell.size()) && CanCastSpell[spell];
}

bool CUnitType::AutoCastsByDefault(int spell) const
{
	return spell >= 0 && spell < static_cast<int>(AutoCastActive.size()) && AutoCastActive[spell];
}

CUnitType *NewUnitTypeSlot(const std::string &ident)
{
	if (UnitTypes.size() >= static_cast<size_t>(UnitTypeMax)) {
		return nullptr;
	}
	auto *type = new CUnitType;
	type->Slot = static_cast<int>(UnitTypes.size());
	type->Ident = ident;
	type->BoolFlag.assign(BoolFlagNames.size(), 0);
	type->CanTargetFlag.assign(BoolFlagNames.size(), 0);
	type->Variable = DefaultVariables;
	UnitTypes.push_back(type);
	UnitTypeMap[ident] = type;
	return type;
}

CUnitType *UnitTypeByIdent(const std::string &ident)
{
	const auto it = UnitTypeMap.find(ident);
	return it == UnitTypeMap.end() ? nullptr : it->second;
}

int UnitTypeIdByIdent(const std::string &ident)
{
	const CUnitType *type = UnitTypeByIdent(ident);
	return type ? type->Slot : -1;
}

void ExtendUnitTypeDefinitionArrays()
{
	for (CUnitType *type : UnitTypes) {
		ExtendVariableArray(type->Variable);
		ExtendFlagArray(type->BoolFlag);
		ExtendFlagArray(type->CanTargetFlag);
		// Absent arrays stay absent: "not a transporter", "not filled yet".
		if (!type->CanTransport.empty()) {
			ExtendFlagArray(type->CanTransport);
		}
		for (CUnitStats &stats : type->Stats) {
			if (!stats.Variables.empty()) {
				ExtendVariableArray(stats.Variables);
			}
		}
	}
}

void ResizeUnitTypeSpellArrays(int count)
{
	for (CUnitType *type : UnitTypes) {
		// An absent list stays absent: "may cast nothing".
		if (!type->CanCastSpell.empty()) {
			type->CanCastSpell.resize(count, 0);
		}
		if (!type->AutoCastActive.empty()) {
			type->AutoCastActive.resize(count, 0);
		}
	}
}

// The frame of the first frame or exact-frame step of the Still animation; a
// type without animations or without a Still animation stands in its
// middle heading.
static int StillFrameOf(const CUnitType &type)
{
	const CAnimationStep *step = type.Animations ? type.Animations->Still : nullptr;
	for (; step; step = step->Next) {
		if (step->Type == AnimationFrame) {
			return step->Data1 + type.NumDirections / 2;
		}
		if (step->Type == AnimationExactFrame) {
			return step->Data1;
		}
	}
	return type.NumDirections / 2;
}

void InitUnitTypes(int reset_player_stats)
{
	for (CUnitType *type : UnitTypes) {
		UnitTypeMap[type->Ident] = type;
	}
	for (CUnitType *type : UnitTypes) {
		type->StillFrame = StillFrameOf(*type);
	}
	UpdateUnitTypeStats(reset_player_stats);
	UnitTypeHumanWall = UnitTypeByIdent("unit-human-wall");
	UnitTypeOrcWall = UnitTypeByIdent("unit-orc-wall");
}

// Map-field flags: land 0x0010, coast 0x0020, water 0x0040, no-building
// 0x0080, unpassable 0x0100, land unit 0x1000, air unit 0x2000, sea unit
// 0x4000, building 0x8000.
static int MovementMaskOf(const CUnitType &type)
{
	switch (type.UnitKind) {
	case UnitTypeFly:
		return 0x2000;
	case UnitTypeNaval:
		// A naval transporter may enter coast fields to load and unload.
		return type.CanTransport.empty() ? 0xD130 : 0xD010;
	case UnitTypeLand:
		return 0xD160;
	default:
		return 0;
	}
}

static int FieldFlagsOf(const CUnitType &type)
{
	if (type.Building || type.ShoreBuilding) {
		const bool hasHitPoints = !type.Variable.empty() && type.Variable[0].Max != 0;
		return hasHitPoints ? 0x8000 : 0x0080;
	}
	switch (type.UnitKind) {
	case UnitTypeLand:
		return 0x1000;
	case UnitTypeFly:
		return 0x2000;
	case UnitTypeNaval:
		return 0x4000;
	default:
		return 0;
	}
}

void UpdateUnitTypeStats(int reset)
{
	for (CUnitType *type : UnitTypes) {
		if (reset) {
			for (CUnitStats &stats : type->Stats) {
				for (int i = 0; i < MaxCosts; ++i) {
					stats.Costs[i] = type->DefaultCosts[i];
				}
				stats.Variables = type->Variable;
			}
		}
		type->MovementMask = MovementMaskOf(*type);
		if (type->Building || type->ShoreBuilding) {
			if (type->ShoreBuilding) {
				type->MovementMask = 0xD010;
			}
			type->MovementMask |= 0x0080;
		}
		type->FieldFlags = FieldFlagsOf(*type);
	}
}

void LoadUnitTypes()
{
	for (CUnitType *type : UnitTypes) {
		// The icon is looked up by name once icons are defined at all.
		type->Icon.Icon = nullptr;
		// A type without a missile name fires nothing.
		type->Missile.Missile =
			type->Missile.Name.empty() ? nullptr : MissileTypeByName(type->Missile.Name);
		type->Explosion.Missile =
			type->Explosion.Name.empty() ? nullptr : MissileTypeByName(type->Explosion.Name);
		if (!type->CorpseName.empty()) {
			type->CorpseType = UnitTypeByIdent(type->CorpseName);
		}
		for (CBuildRestrictionAnd *alternative : type->BuildingRules) {
			alternative->Init();
		}
		if (!type->Sprite) {
			ShowLoadingText("Unit \"%s\"", type->Name.c_str());
			LoadUnitTypeSprite(*type);
		}
	}
}

void LoadUnitTypeSprite(CUnitType &)
{
	// Images are not loaded yet: a type keeps its file names and frame
	// sizes until the image module reads them.
}

int UnitTypeImageFrame(const CUnitType &type, int frame, bool *mirror)
{
	if (type.Flip) {
		*mirror = frame < 0;
		return frame < 0 ? -frame - 1 : frame;
	}
	// Without mirroring the image holds every heading: frames come in rows
	// of NumDirections, of which the first NumDirections / 2 + 1 face east.
	*mirror = false;
	const int directions = type.NumDirections > 0 ? type.NumDirections : 1;
	const int f = directions / 2 + 1;
	if (frame >= 0) {
		return (frame / f) * directions + frame % f;
	}
	const int n = -frame - 1;
	return (n / f) * directions + directions - n % f;
}

void UnitTypeDrawOrigin(const CUnitType &type, int *x, int *y)
{
	*x += type.OffsetX - (type.Width - TilePixelWidth * type.TileWidth) / 2;
	*y += type.OffsetY - (type.Height - TilePixelHeight * type.TileHeight) / 2;
}

void DrawUnitType(const CUnitType &type, CPlayerColorGraphic *sprite, int, int frame, int x,
                  int y)
{
	if (!sprite) {
		return;
	}
	bool mirror;
	UnitTypeImageFrame(type, frame, &mirror);
	UnitTypeDrawOrigin(type, &x, &y);
	// Drawing the frame in the player's colours comes with the image module.
}

void CleanUnitTypes()
{
	CleanAnimations();
	for (CUnitType *type : UnitTypes) {
		delete type;
	}
	UnitTypes.clear();
	UnitTypeMap.clear();
	CleanDefinedVariables();
	UnitTypeHumanWall = nullptr;
	UnitTypeOrcWall = nullptr;
}

int UnitTypeHook(int x)
{
	return x;
}
