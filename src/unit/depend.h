// Dependency rules: what a player must own or have researched before a
// unit type or an upgrade becomes available. A rule is an OR of
// alternatives, each an AND of requirements.
#pragma once

#include <string>

class CPlayer;

// One node, in one of three roles. A head node (one per target, chained by
// Next in its bucket) has Kind = the target and Rule = its first
// alternative. Alternatives are chained by Next; an alternative is its first
// requirement node, whose Rule chain holds its other requirements.
// Definition data: rules are made at start-up and never change in a game.
struct DependRule
{
	enum { UnitType = 0, Upgrade = 1 };

	DependRule *Next = nullptr;
	unsigned char Count = 0; // units needed (0: none may exist); upgrade: 0 not researched
	unsigned char Type = UnitType;
	const void *Kind = nullptr; // the CUnitType or CUpgrade
	DependRule *Rule = nullptr;
};

// Adds required (count of it, or researched) to the rules of target: into
// the first alternative, or as a new first alternative with or_flag.
// Identifiers without the "unit-" or "upgrade-" prefix are dropped; ones
// that name nothing defined are dropped with a warning.
void AddDependency(const std::string &target, const std::string &required, int count,
                   bool or_flag);
// 1 when the unit type or upgrade named ident is available to the player:
// allowed (an upgrade allowed and not yet researched) and one alternative
// of its rule holds, or it has no rule; 0 otherwise, also for identifiers
// that name nothing.
int CheckDependByIdent(const CPlayer &player, const std::string &ident);

// The set-up hook at game creation and before a saved game loads (nothing
// to do); CleanDependencies deletes every rule.
void InitDependencies();
void CleanDependencies();

// Registers DefineDependency, GetDependency and CheckDependency.
void DependencyScriptRegister();
