// The condition functions that count units, on one table of placements.
#include "unit/unit_world.h"

#include <string>

#include "kestrovan/script.h"
#include "support/test_support.h"

namespace {

// A 16 x 16 land map:
//   P0 soldiers at (2, 2) and (3, 2), side by side;
//   P1 soldier at (10, 10), P1 flyer at (12, 12) (two fields from it);
//   P0 hall (2 x 2) at (5, 5); P1 hall at (12, 2), still being built;
//   P2 soldier at (7, 5), next to the P0 hall, rescued from P3.
class TriggerQueryTest : public UnitWorld
{
protected:
	void SetUp() override
	{
		l_ = EnsureScriptHost();
		MakeWorld(16, 16);
		CUnitType &soldier = Named("unit-tq-soldier", MakeType({}));
		CUnitType &hall = Named("unit-tq-hall", MakeType({2, 2, 0, 0, 0, true}));
		CUnitType &flyer = Named("unit-tq-flyer", MakeType({}));
		flyer.UnitKind = UnitTypeFly;
		MakeUnitAndPlace(2, 2, soldier, &Players[0]);
		MakeUnitAndPlace(3, 2, soldier, &Players[0]);
		MakeUnitAndPlace(10, 10, soldier, &Players[1]);
		MakeUnitAndPlace(12, 12, flyer, &Players[1]);
		MakeUnitAndPlace(5, 5, hall, &Players[0]);
		MakeUnitAndPlace(12, 2, hall, &Players[1])->Constructed = 1;
		MakeUnitAndPlace(7, 5, soldier, &Players[2])->RescuedFrom = &Players[3];
	}
	void TearDown() override
	{
		for (const std::string &ident : idents_) {
			UnitTypeMap.erase(ident);
		}
		UnitWorld::TearDown();
	}
	CUnitType &Named(const std::string &ident, CUnitType &type)
	{
		type.Ident = ident;
		UnitTypeMap[ident] = &type;
		idents_.push_back(ident);
		return type;
	}
	std::string Eval(const std::string &expr)
	{
		EXPECT_EQ(RunScriptProtected(l_, "result_ = tostring(" + expr + ")"), "") << expr;
		lua_getglobal(l_, "result_");
		std::string text = lua_isstring(l_, -1) ? lua_tostring(l_, -1) : "";
		lua_pop(l_, 1);
		return text;
	}

	lua_State *l_ = nullptr;
	std::vector<std::string> idents_;
};

TEST_F(TriggerQueryTest, GetNumUnitsAt)
{
	const struct
	{
		const char *args;
		int count;
	} cases[] = {
	    {"-1, 'any', {0, 0}, {15, 15}", 7},
	    {"0, 'any', {0, 0}, {15, 15}", 3},
	    {"-1, 'units', {0, 0}, {15, 15}", 5},
	    {"-1, 'buildings', {0, 0}, {15, 15}", 2},
	    {"-1, 'all', {0, 0}, {15, 15}", 0},
	    {"-1, 'unit-tq-hall', {0, 0}, {15, 15}", 1}, // the unfinished one is left out
	    {"1, 'unit-tq-soldier', {0, 0}, {15, 15}", 1},
	    {"-1, 'any', {2, 2}, {2, 2}", 1},           // one field, corners included
	    {"-1, 'any', {2, 2}, {3, 2}", 2},
	    {"-1, 'any', {6, 6}, {6, 6}", 1},           // a field the hall covers
	    {"-1, 'any', {3, 2}, {2, 2}", 0},           // corners the wrong way round
	    {"-1, 'any', {2, 3}, {2, 2}", 0},
	    {"-1, 'any', {-5, -5}, {40, 40}", 7},       // clamped to the map
	    {"-1, 'any', {0, 0}, {1e10, 1e10}", 7},     // far corner at the largest number
	    {"7, 'any', {0, 0}, {15, 15}", 0},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(Eval(std::string("GetNumUnitsAt(") + c.args + ")"), std::to_string(c.count)) << c.args;
	}
}

TEST_F(TriggerQueryTest, NearUnitConditions)
{
	const struct
	{
		const char *call;
		bool result;
	} cases[] = {
	    // Each of the P0 soldiers has the other beside it; the anchor never
	    // counts itself.
	    {"IfNearUnit('any', '>=', 1, 'any', 'unit-tq-soldier')", true},
	    {"IfNearUnit('any', '>=', 2, 'any', 'unit-tq-soldier')", false},
	    {"IfNearUnit('any', '==', 0, 'any', 'unit-tq-soldier')", true}, // the P1 soldier
	    {"IfNearUnit('this', '=', 1, 'unit-tq-soldier', 'unit-tq-soldier')", true},
	    {"IfNearUnit('any', '>=', 1, 'all', 'unit-tq-soldier')", false},
	    // A land anchor looks one field around, a flyer two.
	    {"IfNearUnit(1, '>=', 1, 'any', 'unit-tq-soldier')", false},
	    {"IfNearUnit(1, '>=', 1, 'units', 'unit-tq-flyer')", true},
	    {"IfNearUnit(1, '>', 1, 'units', 'unit-tq-flyer')", false},
	    {"IfNearUnit('any', '=', 1, 'buildings', 'unit-tq-soldier')", true},
	    {"IfNearUnit('this', '>=', 1, 'units', 'unit-tq-hall')", false},
	    {"IfNearUnit(2, '>=', 1, 'units', 'unit-tq-hall')", true},
	    {"IfNearUnit('any', '!=', 0, 'any', 'unit-tq-hall')", true},
	    {"IfNearUnit('any', '<', 1, 'any', 'unit-tq-hall')", true},  // the unfinished hall
	    {"IfNearUnit('any', '<=', -1, 'any', 'unit-tq-hall')", false},
	    // Only rescued units count.
	    {"IfRescuedNearUnit('any', '>=', 1, 'any', 'unit-tq-hall')", true},
	    {"IfRescuedNearUnit(2, '==', 1, 'unit-tq-soldier', 'unit-tq-hall')", true},
	    {"IfRescuedNearUnit('any', '>=', 1, 'any', 'unit-tq-soldier')", false},
	    {"IfRescuedNearUnit(0, '>=', 1, 'any', 'unit-tq-hall')", false},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(Eval(c.call), c.result ? "true" : "false") << c.call;
	}
}

} // namespace
