// Unit types: the type tables, the preparation of types for a game, their
// images, and their clean-up.
#include "unit/unittype.h"

#include <algorithm>
#include <climits>

#include "kestrovan/construct.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/missile.h"
#include "map/map.h"
#include "unit/animation.h"
#include "unit/build_restriction.h"
#include "unit/decoration.h"
#include "video/graphic.h"


bool EnableTrainingQueue = false;
std::vector<CUnitType *> UnitTypes;
std::map<std::string, CUnitType *> UnitTypeMap;
CUnitType *UnitTypeHumanWall = nullptr;
CUnitType *UnitTypeOrcWall = nullptr;

void FreeUnitTypeImage(CGraphic *&image)
{
	CGraphic::Free(image);
	image = nullptr;
}

void FreeUnitTypeImage(CPlayerColorGraphic *&image)
{
	CGraphic::Free(image);
	image = nullptr;
}

ResourceInfo::~ResourceInfo()
{
	FreeUnitTypeImage(SpriteWhenLoaded);
	FreeUnitTypeImage(SpriteWhenEmpty);
}

CUnitType::~CUnitType()
{
	ClearBuildingRules(BuildingRules);
	for (ResourceInfo *&info : ResInfo) {
		delete info;
		info = nullptr;
	}
	FreeUnitTypeImage(Sprite);
	FreeUnitTypeImage(ShadowSprite);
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

// The map-field flags that block each kind of unit.
enum {
	// Buildings and units of every kind on the ground or the sea.
	BlockedByUnits = FieldBuilding | FieldSeaUnit | FieldLandUnit,
	FlyMask = FieldAirUnit,
	// A naval transporter may enter coast fields to load and unload.
	NavalTransporterMask = BlockedByUnits | FieldLand,
	NavalMask = BlockedByUnits | FieldBlocked | FieldCoast | FieldLand,
	LandMask = BlockedByUnits | FieldBlocked | FieldWater | FieldCoast,
};

static int MovementMaskOf(const CUnitType &type)
{
	switch (type.UnitKind) {
	case UnitTypeFly:
		return FlyMask;
	case UnitTypeNaval:
		return type.CanTransport.empty() ? NavalMask : NavalTransporterMask;
	case UnitTypeLand:
		return LandMask;
	default:
		return 0;
	}
}

static int FieldFlagsOf(const CUnitType &type)
{
	if (type.Building || type.ShoreBuilding) {
		// A building without hit points only keeps others from building there.
		const bool hasHitPoints = !type.Variable.empty() && type.Variable[HP_INDEX].Max != 0;
		return hasHitPoints ? FieldBuilding : FieldNoBuilding;
	}
	switch (type.UnitKind) {
	case UnitTypeLand:
		return FieldLandUnit;
	case UnitTypeFly:
		return FieldAirUnit;
	case UnitTypeNaval:
		return FieldSeaUnit;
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
				type->MovementMask = NavalTransporterMask;
			}
			type->MovementMask |= FieldNoBuilding;
		}
		type->FieldFlags = FieldFlagsOf(*type);
	}
}

void LoadUnitTypes()
{
	for (CUnitType *type : UnitTypes) {
		type->Icon.Load();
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

// A shared player-colour image of file with frames w x h, loaded, with its
// mirrored frames when the type mirrors headings.
static CPlayerColorGraphic *LoadPlayerColorImage(const std::string &file, int w, int h, bool flip)
{
	CPlayerColorGraphic *image = CPlayerColorGraphic::New(file, w, h);
	image->Load();
	if (flip) {
		image->Flip();
	}
	return image;
}

void LoadUnitTypeSprite(CUnitType &type)
{
	const LoadingGraphicsOf owner("the unit type `" + type.Ident + "'");
	if (!type.ShadowFile.empty() && !type.ShadowSprite) {
		// A shadow image of its own: MakeShadow changes the pixels, so it is
		// never shared through the cache.
		type.ShadowSprite = CGraphic::NewUncached(type.ShadowFile, type.ShadowWidth, type.ShadowHeight);
		type.ShadowSprite->Load();
		if (type.Flip) {
			type.ShadowSprite->Flip();
		}
		type.ShadowSprite->MakeShadow();
	}
	if (type.Harvester) {
		for (ResourceInfo *info : type.ResInfo) {
			if (!info) {
				continue;
			}
			if (!info->FileWhenLoaded.empty() && !info->SpriteWhenLoaded) {
				info->SpriteWhenLoaded =
					LoadPlayerColorImage(info->FileWhenLoaded, type.Width, type.Height, type.Flip);
			}
			if (!info->FileWhenEmpty.empty() && !info->SpriteWhenEmpty) {
				info->SpriteWhenEmpty =
					LoadPlayerColorImage(info->FileWhenEmpty, type.Width, type.Height, type.Flip);
			}
		}
	}
	if (!type.File.empty() && !type.Sprite) {
		type.Sprite = LoadPlayerColorImage(type.File, type.Width, type.Height, type.Flip);
	}
}

int UnitTypeImageFrame(const CUnitType &type, int frame, bool *mirror)
{
	// Any int a script's animation sets: -(frame + 1) cannot overflow, and
	// image frames beyond the int range are kept at its end.
	if (type.Flip) {
		*mirror = frame < 0;
		return frame < 0 ? -(frame + 1) : frame;
	}
	// Without mirroring the image holds every heading: frames come in rows
	// of NumDirections, of which the first NumDirections / 2 + 1 face east.
	*mirror = false;
	const long long directions = type.NumDirections > 0 ? type.NumDirections : 1;
	const long long f = directions / 2 + 1;
	long long image;
	if (frame >= 0) {
		image = (frame / f) * directions + frame % f;
	} else {
		const long long n = -(frame + 1);
		image = (n / f) * directions + directions - n % f;
	}
	return static_cast<int>(std::min<long long>(image, INT_MAX));
}

void UnitTypeDrawOrigin(const CUnitType &type, int *x, int *y)
{
	*x += type.OffsetX - (type.Width - TilePixelWidth * type.TileWidth) / 2;
	*y += type.OffsetY - (type.Height - TilePixelHeight * type.TileHeight) / 2;
}

void DrawUnitType(const CUnitType &type, CPlayerColorGraphic *sprite, int player, int frame,
                  int x, int y)
{
	if (!sprite) {
		return;
	}
	bool mirror;
	const int image = UnitTypeImageFrame(type, frame, &mirror);
	UnitTypeDrawOrigin(type, &x, &y);
	if (mirror) {
		sprite->DrawPlayerColorFrameClipX(player, image, x, y);
	} else {
		sprite->DrawPlayerColorFrameClip(player, image, x, y);
	}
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
	DeleteDecorations();
	UnitTypeHumanWall = nullptr;
	UnitTypeOrcWall = nullptr;
}

int UnitTypeHook(int x)
{
	return x;
}
