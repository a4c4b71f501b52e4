// The heading of a unit and the sprite frame that shows it.
#include <cmath>
#include <cstdint>

#include "kestrovan/mainloop.h"
#include "unit/unit.h"
#include "unit/unittype.h"

namespace {

constexpr int AtanTableSize = 2608;

// Entry i: the heading step of slope i/64 within a quarter (0..62).
const unsigned char *AtanTable()
{
	static unsigned char table[AtanTableSize];
	static bool built = false;
	if (!built) {
		for (int i = 0; i < AtanTableSize; ++i) {
			table[i] = (unsigned char)(std::atan(i / 64.0) * 40.74366547808163);
		}
		built = true;
	}
	return table;
}

int QuarterHeading(int index)
{
	return index < AtanTableSize ? AtanTable()[index] : 63;
}

} // namespace

int DirectionToHeading(int dx, int dy)
{
	if (dx > 0 && dy < 0) {
		return QuarterHeading(dx * 64 / -dy);
	}
	if (dx > 0) {
		return QuarterHeading(dy * 64 / dx) + 64;
	}
	if (dy > 0) {
		return QuarterHeading(-dx * 64 / dy) + 128;
	}
	if (dx < 0) {
		return QuarterHeading(-dy * 64 / -dx) + 192;
	}
	return 0;
}

void UnitUpdateHeading(CUnit &unit)
{
	const int n = unit.Type->NumDirections;
	if (n <= 0 || n > 256) {
		return; // no frames by heading
	}
	bool mirrored = false;
	if (unit.Frame < 0) {
		unit.Frame = -unit.Frame - 1;
		mirrored = true;
	}
	const int r = n / 2 + 1;
	const int s = 256 / n;
	const int b = (unit.Frame / r) * r;
	const int d = ((unit.Direction + s / 2) % 256) / s;
	if (d <= 128 / s) {
		unit.Frame = b + d;
	} else {
		unit.Frame = -(b + 256 / s - d) - 1;
	}
	if (mirrored && unit.Frame == 0 && unit.Type->Building) {
		unit.Frame = -1;
	}
}

unsigned char FirstFacing(const CUnit &unit)
{
	// Knuth's multiplicative hash of the slot, stirred by the cycle: units
	// made together face different ways.
	const uint32_t mix = (uint32_t(unit.Slot) + 1) * 2654435761u ^ GameCycle * 40503u;
	return (unsigned char)(mix >> 24);
}

void UnitHeadingFromDeltaXY(CUnit &unit, int dx, int dy)
{
	unit.Direction = (unsigned char)DirectionToHeading(dx, dy);
	UnitUpdateHeading(unit);
}
