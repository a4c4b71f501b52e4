// The missiles section of saved games: one Missile call per missile, global
// ones first, and the Missile loader that reads them back.
#include "kestrovan/missile.h"

#include <cstdint>
#include <cstring>

#include "kestrovan/iolib.h"
#include "kestrovan/script.h"
#include "kestrovan/script_literal.h"
#include "unit/unit.h"
#include "unit/unittype_script.h"

namespace {

void SaveMissile(CFileStream &file, const Missile &m)
{
	char ref[6];
	file.Printf("Missile(\"type\", %s,", ScriptStringLiteral(m.Type->Ident).c_str());
	file.Printf(" \"%s\",", m.Local ? "local" : "global");
	file.Printf(" \"pos\", {%d, %d}, \"origin-pos\", {%d, %d}, \"goal\", {%d, %d},", m.X, m.Y,
	            m.OriginX, m.OriginY, m.GoalX, m.GoalY);
	file.Printf("\n  \"frame\", %d, \"state\", %d, \"anim-wait\", %d, \"wait\", %d, \"delay\", %d,\n ",
	            m.Frame, m.State, m.AnimWait, m.Wait, m.Delay);
	if (m.SourceUnit) {
		file.Printf(" \"source\", \"%s\",", UnitReference(*m.SourceUnit, ref));
	}
	if (m.TargetUnit) {
		file.Printf(" \"target\", \"%s\",", UnitReference(*m.TargetUnit, ref));
	}
	file.Printf(" \"damage\", %d,", m.Damage);
	file.Printf(" \"ttl\", %d,", m.TTL);
	if (m.Hidden) {
		file.Printf(" \"hidden\", ");
	}
	file.Printf(" \"step\", {%d, %d}", m.CurrentStep, m.TotalStep);
	file.Printf(")\n");
	file.Flush();
}

// A reference of a global missile to a unit; local missiles hold none, so
// that every host counts the same references.
void AttachUnit(Missile &m, CUnit *&field, const char *text)
{
	CUnit *unit = m.Local ? nullptr : UnitFromReference(text);
	if (field) {
		field->DecreaseRefs();
	}
	field = unit;
	if (unit) {
		unit->IncreaseRefs();
	}
}

// Every number of a saved missile lies within this bound: far beyond the
// pixels of any map, the frames of any image and the cycles of a game, and
// small enough that no step of a flight, an animation or a countdown
// overflows. The steps flown may be any count from 0 (a missile waiting at
// its goal keeps counting); a leg is never longer than a flight measures.
constexpr int SavedNumberBound = 1 << 24;
constexpr int LongestLeg = 46340; // the integer square root of INT32_MAX

void CheckRange(lua_State *l, const char *key, int value, int low, int high)
{
	if (value < low || value > high) {
		LuaErrorFormat(l, "Missile: \"%s\" out of range: %d", key, value);
	}
}

void ReadPair(lua_State *l, int index, const char *key, int *out)
{
	lua_pushvalue(l, index);
	ReadScriptNumbers(l, 2, out);
	lua_pop(l, 1);
	if (strcmp(key, "step")) {
		CheckRange(l, key, out[0], -SavedNumberBound, SavedNumberBound);
		CheckRange(l, key, out[1], -SavedNumberBound, SavedNumberBound);
	} else {
		CheckRange(l, key, out[0], 0, INT32_MAX);
		CheckRange(l, key, out[1], 0, LongestLeg);
	}
}

// The fields a number sets on the current missile.
struct NumberField
{
	const char *Key;
	int Missile::*Field;
};
const NumberField NumberFields[] = {
	{"frame", &Missile::Frame},   {"state", &Missile::State},   {"anim-wait", &Missile::AnimWait},
	{"wait", &Missile::Wait},     {"delay", &Missile::Delay},   {"damage", &Missile::Damage},
	{"ttl", &Missile::TTL},
};

} // namespace

// Missile(key, value, ...): re-creates a missile of a saved game. "local" or
// "global" creates it (the positions come at the end, whatever the order of
// the keys); a call without either creates nothing and changes nothing.
int VsfMissile(lua_State *l)
{
	const int args = lua_gettop(l);
	const MissileType *type = nullptr;
	int pos[2] = {-1, -1}, origin[2] = {-1, -1}, goal[2] = {-1, -1};
	Missile *missile = nullptr;
	for (int j = 1; j <= args; ++j) {
		const char *key = ScriptToString(l, j);
		if (!strcmp(key, "type")) {
			const char *ident = ScriptToString(l, ++j);
			type = MissileTypeByName(ident);
			if (!type) {
				LuaErrorFormat(l, "Unknown missile type: %s", ident);
			}
		} else if (!strcmp(key, "pos")) {
			ReadPair(l, ++j, key, pos);
		} else if (!strcmp(key, "origin-pos")) {
			ReadPair(l, ++j, key, origin);
		} else if (!strcmp(key, "goal")) {
			ReadPair(l, ++j, key, goal);
		} else if (!strcmp(key, "local") || !strcmp(key, "global")) {
			if (!type) {
				LuaError(l, "Missile: no type before the missile");
			}
			missile = key[0] == 'l' ? CreateLocalMissile(*type, pos[0], pos[1], goal[0], goal[1])
			                        : CreateMissile(*type, pos[0], pos[1], goal[0], goal[1]);
		} else if (!strcmp(key, "source") || !strcmp(key, "target")) {
			const char *text = ScriptToString(l, ++j);
			if (missile) {
				AttachUnit(*missile, key[0] == 's' ? missile->SourceUnit : missile->TargetUnit, text);
			}
		} else if (!strcmp(key, "hidden")) {
			if (missile) {
				missile->Hidden = 1;
			}
		} else if (!strcmp(key, "step")) {
			int step[2];
			ReadPair(l, ++j, key, step);
			if (missile) {
				missile->CurrentStep = step[0];
				missile->TotalStep = step[1];
			}
		} else {
			const NumberField *field = nullptr;
			for (const NumberField &f : NumberFields) {
				if (!strcmp(key, f.Key)) {
					field = &f;
				}
			}
			++j;
			if (field && missile) {
				const int value = ScriptToNumber(l, j);
				CheckRange(l, key, value, -SavedNumberBound, SavedNumberBound);
				missile->*field->Field = value;
			}
		}
	}
	if (missile) {
		missile->X = pos[0];
		missile->Y = pos[1];
		missile->OriginX = origin[0];
		missile->OriginY = origin[1];
		missile->GoalX = goal[0];
		missile->GoalY = goal[1];
	}
	return 0;
}

void SaveMissiles(CFileStream &file)
{
	file.Printf("\n--- -----------------------------------------\n");
	file.Printf("--- MODULE: missiles (every missile in flight)\n\n");
	for (const std::vector<Missile *> *list : {&GlobalMissiles, &LocalMissiles}) {
		for (const Missile *m : *list) {
			SaveMissile(file, *m);
		}
	}
}
