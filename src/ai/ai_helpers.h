// What the computer players know of who makes what: the unit-type
// equivalence classes and the seven helper tables, derived from the command
// buttons and the unit types. Definition data, from start-up to CleanAi.
#pragma once

#include <string>
#include <vector>

class CUnitType;
struct lua_State;

// A list of unit types per unit-type slot (the research table: per upgrade
// id). An index beyond the end is an empty list.
using AiHelperTable = std::vector<std::vector<CUnitType *>>;

struct AiHelperTables
{
	AiHelperTable Train;     // by trained type: who trains it
	AiHelperTable Build;     // by building: who builds it
	AiHelperTable UpgradeTo; // by target type: who upgrades to it
	AiHelperTable Research;  // by upgrade id: who researches it
	AiHelperTable Repair;    // by repaired type: who repairs it
	AiHelperTable UnitLimit; // entry 0 only: supply types, best supply per cost first
	AiHelperTable Equiv;     // by base type: the types declared equivalent to it
};
extern AiHelperTables AiHelpers;

// The list of table at index; empty when there is none.
const std::vector<CUnitType *> &AiHelperList(const AiHelperTable &table, int index);
// Appends type to the list at index (the table grows) unless it holds it.
void AiHelperAdd(AiHelperTable &table, int index, CUnitType *type);

// Class of each unit-type slot, named by its smallest slot; sized by the
// unit types, a slot beyond the end is its own class.
extern std::vector<int> AiEquivClass;
int AiClassOf(int slot);
// The representative unit type of the type's class.
CUnitType *AiClassRepresentative(const CUnitType &type);
void AiClearEquivalences();
void AiNewUnitTypeEquiv(const CUnitType &a, const CUnitType &b);
// The slots of every type of the type's class, increasing.
std::vector<int> AiFindUnitTypeEquiv(const CUnitType &type);
// Those the current AI player may make now, best priority first.
std::vector<int> AiFindAvailableUnitTypeEquiv(const CUnitType &type);

// The unit types a button's unit mask names: "*" every type in slot order,
// else each identifier between commas, in mask order; unknown identifiers
// are skipped.
std::vector<CUnitType *> AiParseUnitMask(const std::string &mask);

// What the helper tables read of one command-button definition.
struct AiButtonRecord
{
	int Action = 0;       // button action code: 2 repair, 4 build, 11 train, 14 research, 15 upgrade-to
	std::string ValueStr; // the target's identifier
	std::string UnitMask; // as stored: ",,a,b,," or "*"
};
enum {
	AiButtonRepair = 2,
	AiButtonBuild = 4,
	AiButtonTrain = 11,
	AiButtonResearch = 14,
	AiButtonUpgradeTo = 15,
};
// Fills the tables from the button definitions, in definition order, and
// from the unit types; only adds what is new.
void AiInitHelpers(const std::vector<AiButtonRecord> &buttons);
// The button definitions the tables are filled from (see ai_helpers.cpp).
const std::vector<AiButtonRecord> &AiButtonDefinitions();
// Empties the tables and the stand-in button list (CleanAi).
void AiCleanHelpers();

int VsfDefineAiHelper(lua_State *l);
// Registers the stand-in DefineButton unless one is registered already.
void AiRegisterButtonStandIn(lua_State *l);
