// Command-button definitions: what the start script's DefineButton makes,
// the list they live in, and the checks that decide whether one is usable.
#pragma once

#include <string>
#include <vector>

#include "ui/icons.h"

class CUnit;
struct ButtonAction;
struct lua_State;

// What a command button does; the keywords of DefineButton by code.
enum ButtonCmd {
	ButtonMove = 0,
	ButtonAttack = 1,
	ButtonRepair = 2,
	ButtonHarvest = 3,
	ButtonBuild = 4,
	ButtonPatrol = 5,
	ButtonAttackGround = 6,
	ButtonSpellCast = 7,
	ButtonUnload = 8,
	ButtonStop = 9,
	ButtonButton = 10,
	ButtonTrain = 11,
	ButtonStandGround = 12,
	ButtonReturn = 13,
	ButtonResearch = 14,
	ButtonUpgradeTo = 15,
	ButtonCancel = 16,
	ButtonCancelUpgrade = 17,
	ButtonCancelTrain = 18,
	ButtonCancelBuild = 19,
};
constexpr int ButtonCmdCount = 20;
// The keyword of an action code ("move" ... "cancel-build"); null outside.
const char *ButtonCmdName(int action);

// A named check of a button: whether it is usable for the unit now. It
// reads the unit, its type and owner and the definition, and changes
// nothing.
using ButtonCheckFunc = bool (*)(const CUnit &unit, const ButtonAction &button);
// The check of that name ("check-true" ... "check-single-research"), or
// null.
ButtonCheckFunc ButtonCheckByName(const std::string &name);

// One command-button definition; also an entry of the current button set.
struct ButtonAction {
	int Pos = 0;                      // slot from 1; -1 an empty slot of the set
	int Level = 0;                    // button level it shows at (0 the top)
	int Action = ButtonMove;          // ButtonCmd
	int Value = 0;                    // from ValueStr: a type slot, spell, upgrade id or number
	std::string ValueStr;             // "Value" as written
	ButtonCheckFunc Allowed = nullptr; // when set, it alone decides
	std::string AllowArg;             // the check's arguments joined with ","
	std::string UnitMask;             // "*", or ",," + "ident," ... + ","
	IconConfig Icon;
	int Key = 0;                      // hot-key character; 0 none
	std::string Hint;
};

// Every definition, in definition order; a later one never replaces an
// earlier one. Definitions stay across games until CleanButtons.
extern std::vector<ButtonAction *> ButtonDefinitions;

// The current button set: one entry per slot of the button panel, or null.
extern ButtonAction *CurrentButtons;
// The entries of CurrentButtons: the panel's slots when the set was built
// (a script may lay the panel out anew before the next rebuild).
extern int CurrentButtonCount;
// The button level shown: 0 the top, 9 while targeting or placing.
extern int CurrentButtonLevel;

// Appends a definition made of these fields; a mask other than "*" gets one
// more comma at each end. Returns 1.
int AddButton(int pos, int level, const std::string &icon, int action,
              const std::string &value, ButtonCheckFunc allowed, const std::string &allowArg,
              int key, const std::string &hint, const std::string &unitMask);
// Whether a unit type identifier matches a stored mask.
bool ButtonMaskMatches(const std::string &mask, const std::string &ident);

// Whether the button is usable for the unit now: its check when it names
// one, else the rule of its action.
bool IsButtonAllowed(const CUnit &unit, const ButtonAction &button);

// At each game start: resolves every definition's icon by name and forgets
// the current button set (which it does not free).
void InitButtons();
// Deletes every definition; level 0, no current button set.
void CleanButtons();
