// The pieces the state listings share (game_state.cpp, game_sections.cpp):
// one line per field, "<record> <field>", a tab, the value.
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>

class COrder;
class CPlayer;
class CUnit;
class CUnitType;

namespace statelist {

class Lister
{
public:
	explicit Lister(std::ostringstream &out) : out_(out) {}
	void Record(const std::string &record) { record_ = record; }
	template <typename T>
	void Field(const char *name, const T &value)
	{
		out_ << record_ << ' ' << name << '\t' << value << '\n';
	}
	// A run of plain numbers (flags, counters, bit-fields): one table of
	// names and values, in the order listed.
	struct Number {
		const char *name;
		long long value;
	};
	void Numbers(std::initializer_list<Number> fields)
	{
		for (const Number &field : fields) {
			Field(field.name, field.value);
		}
	}
	// Numbers, of any width: the byte-sized marks print as numbers too.
	template <typename T>
	void Array(const char *name, const T *values, int count)
	{
		out_ << record_ << ' ' << name << '\t';
		for (int i = 0; i < count; ++i) {
			out_ << (i ? " " : "") << +values[i];
		}
		out_ << '\n';
	}

private:
	std::ostringstream &out_;
	std::string record_;
};

// A unit by its slot ("U0003"), "-" for none; units in the order a list
// holds them.
std::string Ref(const CUnit *unit);
std::string Refs(CUnit *const *units, int count);
std::string TypeName(const CUnitType *type);
std::string PlayerName(const CPlayer *player);
// Every field of an order, under its own record.
void ListOrder(Lister &list, const std::string &record, const COrder &order);

// The sections of a saved game beyond the units, players, map, selection
// and statistics: the script settings, the computer players, the missiles,
// the triggers, the viewport and the command log (game_sections.cpp).
void ListGameSections(Lister &list);

} // namespace statelist
