// What the computer players know of who makes what: the unit-type
// equivalence classes and the seven helper tables, derived from the command
// buttons and the unit types. Definition data, from start-up to CleanAi.
#pragma once

#include <string>
#include <vector>

struct ButtonAction;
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
// Every unit type in the table, the classes declared so far kept.
void AiFitEquivalences();
void AiNewUnitTypeEquiv(const CUnitType &a, const CUnitType &b);
// The slots of every type of the type's class, increasing.
std::vector<int> AiFindUnitTypeEquiv(const CUnitType &type);
// Those the current AI player may make now, best priority first.
std::vector<int> AiFindAvailableUnitTypeEquiv(const CUnitType &type);

// The unit types a button's unit mask names: "*" every type in slot order,
// else each identifier between commas, in mask order; unknown identifiers
// are skipped.
std::vector<CUnitType *> AiParseUnitMask(const std::string &mask);

// Fills the tables from the command-button definitions, in definition
// order (repair, build, train-unit, research and upgrade-to buttons), and
// from the unit types; only adds what is new.
void AiInitHelpers(const std::vector<ButtonAction *> &buttons);
// Empties the tables (CleanAi).
void AiCleanHelpers();

// DefineAiHelper: the tables from ButtonDefinitions, then the script's
// equivalences.
int VsfDefineAiHelper(lua_State *l);
