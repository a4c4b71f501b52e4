// Missile types: DefineMissileType, the burning-building table, the lookup
// by identifier, the links a type names, its image and the drawing of one
// frame.
#include "kestrovan/missile.h"

#include <algorithm>
#include <cstring>

#include "kestrovan/script.h"
#include "sound/sound.h"
#include "unit/unittype_script.h"
#include "video/graphic.h"

std::vector<MissileType *> MissileTypeList;
std::map<std::string, MissileType *> MissileTypesByIdent;
std::vector<BurningBuildingFrame> BurningBuildingTable;

MissileType *MissileTypeByName(const std::string &ident)
{
	const auto it = MissileTypesByIdent.find(ident);
	return it == MissileTypesByIdent.end() ? nullptr : it->second;
}

MissileType *NewMissileTypeSlot(const std::string &ident)
{
	MissileType *type = new MissileType;
	type->Ident = ident;
	MissileTypeList.push_back(type);
	MissileTypesByIdent[ident] = type;
	return type;
}

MissileType *BurningBuildingMissile(int percent)
{
	for (const BurningBuildingFrame &frame : BurningBuildingTable) {
		if (percent > frame.Percent) {
			return frame.Missile;
		}
	}
	return nullptr;
}

namespace {

int ValueNumber(lua_State *l)
{
	return ScriptToNumber(l, -1);
}

// The keys of a definition table that set one number or flag.
struct NumberKey
{
	const char *Name;
	int MissileType::*Field;
};
const NumberKey NumberKeys[] = {
	{"Frames", &MissileType::SpriteFrames},  {"NumDirections", &MissileType::NumDirections},
	{"transparency", &MissileType::Transparency}, {"NumBounces", &MissileType::NumBounces},
	{"Delay", &MissileType::StartDelay},     {"Sleep", &MissileType::Sleep},
	{"Speed", &MissileType::Speed},          {"DrawLevel", &MissileType::DrawLevel},
	{"Range", &MissileType::Range},          {"SplashFactor", &MissileType::SplashFactor},
};
struct FlagKey
{
	const char *Name;
	bool MissileType::*Field;
};
const FlagKey FlagKeys[] = {
	{"Flip", &MissileType::Flip},
	{"CanHitOwner", &MissileType::CanHitOwner},
	{"FriendlyFire", &MissileType::FriendlyFire},
};
struct NameKey
{
	const char *Name;
	std::string MissileType::*Field;
};
const NameKey NameKeys[] = {
	{"FiredSound", &MissileType::FiredSoundName},
	{"ImpactSound", &MissileType::ImpactSoundName},
};

int ClassByName(const char *name)
{
	for (int i = 0; i < MissileClassCount; ++i) {
		if (!strcmp(MissileClasses[i].Name, name)) {
			return i;
		}
	}
	return -1;
}

// One key of a definition table; the value is on top of the stack. Keys are
// matched in a fixed order, the first equal one applies.
void ReadMissileKey(lua_State *l, MissileType &type, std::string &file)
{
	if (TableKeyIs(l, "File")) {
		file = ScriptToString(l, -1);
		return;
	}
	if (TableKeyIs(l, "Size")) {
		int size[2];
		ReadScriptNumbers(l, 2, size);
		type.Width = HalveAwayFromZero(size[0]);
		type.Height = HalveAwayFromZero(size[1]);
		return;
	}
	for (const NumberKey &key : NumberKeys) {
		if (TableKeyIs(l, key.Name)) {
			type.*key.Field = ValueNumber(l);
			return;
		}
	}
	for (const FlagKey &key : FlagKeys) {
		if (TableKeyIs(l, key.Name)) {
			type.*key.Field = ScriptToBoolean(l, -1) != 0;
			return;
		}
	}
	for (const NameKey &key : NameKeys) {
		if (TableKeyIs(l, key.Name)) {
			type.*key.Field = ScriptToString(l, -1);
			return;
		}
	}
	if (TableKeyIs(l, "Class")) {
		const char *name = ScriptToString(l, -1);
		const int index = ClassByName(name);
		if (index < 0) {
			LuaErrorFormat(l, "Unsupported class: %s", name);
		}
		type.Class = index;
		return;
	}
	if (TableKeyIs(l, "ImpactMissile")) {
		type.ImpactMissile.Name = ScriptToString(l, -1);
		return;
	}
	if (TableKeyIs(l, "SmokeMissile")) {
		type.SmokeMissile.Name = ScriptToString(l, -1);
		return;
	}
	LuaErrorFormat(l, "Unsupported tag: %s", TableKeyText(l));
}

// Whether the impact missiles from type on lead back to it. An impact acts
// in the pass that made it, so such a ring would never end its pass. The
// types defined so far hold no ring, so the chain ends or returns within as
// many steps as there are types.
bool ImpactsLeadBackTo(const MissileType &type)
{
	const MissileType *next = MissileTypeByName(type.ImpactMissile.Name);
	for (size_t steps = 0; next && steps <= MissileTypeList.size(); ++steps) {
		if (next == &type) {
			return true;
		}
		next = MissileTypeByName(next->ImpactMissile.Name);
	}
	return false;
}

// DefineMissileType(ident, table): defines or redefines a type. Every call
// starts from Flip on, SplashFactor 100 and one direction; the rest keeps
// what an earlier definition set. An impact missile that leads back to the
// type is refused and the type keeps the one it had.
int VsfDefineMissileType(lua_State *l)
{
	LuaCheckArgs(l, 2);
	if (!lua_istable(l, 2)) {
		LuaError(l, "incorrect argument");
	}
	const char *ident = ScriptToString(l, 1);
	MissileType *type = MissileTypeByName(ident);
	if (!type) {
		type = NewMissileTypeSlot(ident);
	}
	type->Flip = true;
	type->SplashFactor = 100;
	type->NumDirections = 1;
	std::string file;
	const std::string impact = type->ImpactMissile.Name;
	for (lua_pushnil(l); lua_next(l, 2); lua_pop(l, 1)) {
		ReadMissileKey(l, *type, file);
	}
	// Headings are 256 steps of a turn: more directions than that show
	// nothing more, and the frame arithmetic of a huge number overflows.
	type->NumDirections = std::clamp(type->NumDirections, 1, MaxMissileDirections);
	if (ImpactsLeadBackTo(*type)) {
		type->ImpactMissile.Name = impact;
		LuaErrorFormat(l, "DefineMissileType: the impact missiles of %s lead back to it", ident);
	}
	if (!file.empty()) {
		CGraphic *sprite = CGraphic::New(file, type->Width, type->Height);
		CGraphic::Free(type->Sprite);
		type->Sprite = sprite;
	}
	return 0;
}

// DefineBurningBuilding({"percent", n, "missile", ident}, ...): replaces the
// table. The entries end up in reverse order, so with the arguments in
// ascending percent the first entry below a building's percentage is the
// nearest one.
int VsfDefineBurningBuilding(lua_State *l)
{
	BurningBuildingTable.clear();
	const int args = lua_gettop(l);
	for (int j = 1; j <= args; ++j) {
		if (!lua_istable(l, j)) {
			LuaError(l, "incorrect argument");
		}
		BurningBuildingFrame frame;
		const int n = static_cast<int>(lua_objlen(l, j));
		for (int k = 1; k + 1 <= n; k += 2) {
			lua_rawgeti(l, j, k);
			lua_rawgeti(l, j, k + 1);
			const char *key = lua_isstring(l, -2) ? lua_tostring(l, -2) : "";
			if (!strcmp(key, "percent")) {
				frame.Percent = ScriptToNumber(l, -1);
			} else if (!strcmp(key, "missile")) {
				frame.Missile = MissileTypeByName(ScriptToString(l, -1));
			}
			lua_pop(l, 2);
		}
		BurningBuildingTable.insert(BurningBuildingTable.begin(), frame);
	}
	return 0;
}

} // namespace

void MissileType::ResolveLinks()
{
	FiredSound = FiredSoundName.empty() ? nullptr : FindSoundByName(FiredSoundName);
	ImpactSound = ImpactSoundName.empty() ? nullptr : FindSoundByName(ImpactSoundName);
	ImpactMissile.Missile = MissileTypeByName(ImpactMissile.Name);
	SmokeMissile.Missile = MissileTypeByName(SmokeMissile.Name);
}

void MissileType::LoadSprite()
{
	if (!Sprite || Sprite->IsLoaded()) {
		return;
	}
	Sprite->Load();
	if (Flip) {
		Sprite->Flip();
	}
	Sprite->NumFrames = SpriteFrames;
}

unsigned MissileType::ImageFrame(int frame, bool *mirrored) const
{
	*mirrored = Flip && frame < 0;
	// -(frame + 1) is the mirrored frame's number, also for the smallest int.
	if (Flip) {
		return unsigned(frame < 0 ? -(frame + 1) : frame);
	}
	// Every heading of a step is in the image, NumDirections a step.
	// In unsigned numbers: a frame far beyond the image names no frame of
	// it, whatever it gives.
	const unsigned directions = unsigned(std::max(NumDirections, 0));
	if (frame >= 0) {
		return unsigned(frame / Row()) * directions + unsigned(frame % Row());
	}
	const int g = -(frame + 1);
	return unsigned(g / Row()) * directions + directions - unsigned(g % Row());
}

void MissileType::DrawFrame(int frame, int x, int y) const
{
	if (!Sprite || !Sprite->IsLoaded()) {
		return;
	}
	bool mirrored;
	const unsigned image = ImageFrame(frame, &mirrored);
	const bool translucent = Transparency == 50;
	if (mirrored) {
		if (translucent) {
			Sprite->DrawFrameClipTransX(image, x, y, 128);
		} else {
			Sprite->DrawFrameClipX(image, x, y);
		}
	} else if (translucent) {
		Sprite->DrawFrameClipTrans(image, x, y, 128);
	} else {
		Sprite->DrawFrameClip(image, x, y);
	}
}

void ResolveMissileTypeLinks()
{
	for (MissileType *type : MissileTypeList) {
		type->ResolveLinks();
	}
}

void LoadMissileSprites()
{
	for (MissileType *type : MissileTypeList) {
		type->LoadSprite();
	}
}

void NullMissileInit()
{
}

// The burning-building table goes with the types it points to, so that a
// game defined after this one never meets a freed type there.
void CleanMissileTypes()
{
	for (MissileType *type : MissileTypeList) {
		CGraphic::Free(type->Sprite);
		delete type;
	}
	MissileTypeList.clear();
	MissileTypesByIdent.clear();
	BurningBuildingTable.clear();
}

int VsfMissile(lua_State *l);

void MissileScriptRegister()
{
	lua_register(Lua, "DefineMissileType", VsfDefineMissileType);
	lua_register(Lua, "Missile", VsfMissile);
	lua_register(Lua, "DefineBurningBuilding", VsfDefineBurningBuilding);
}
