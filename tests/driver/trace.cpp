// The per-cycle trace of the driver.
#include "driver/trace.h"

#include <cinttypes>
#include <cstdio>

#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/util.h"
#include "orders/actions.h"
#include "unit/unit.h"
#include "unit/unittype.h"

namespace {

// Writes a per-cycle fingerprint of the game, so that two runs can be compared line by line.
// TraceCycle prints when GameCycle has moved since TracedCycles, calling GameStateDigest, which
// feeds units and player resources into one Digest in a fixed order.
FILE *TraceFile = nullptr;
uint32_t TracedCycles = 0; // GameCycle when the last line was written

// FNV-1a, 64 bits.
struct Digest {
	uint64_t value = 1469598103934665603ull;
	// Takes the low byte first whatever the host's byte order; -1 goes in as eight 0xff bytes.
	void Add(int64_t n)
	{
		for (int i = 0; i < 8; ++i) {
			value ^= static_cast<uint64_t>(n >> (8 * i)) & 0xff;
			value *= 1099511628211ull;
		}
	}
};

int SlotOf(const CUnit *unit)
{
	// -1 keeps "no unit" apart from slot 0.
	return unit ? unit->Slot : -1;
}

void AddOrder(Digest &d, const COrder &o)
{
	d.Add(o.Action);
	d.Add(SlotOf(o.Goal));
	d.Add(o.X);
	d.Add(o.Y);
	d.Add(o.Width);
	d.Add(o.Height);
	d.Add(o.Range);
	d.Add(o.MinRange);
	d.Add(o.Type ? o.Type->Slot : -1);
	d.Add(o.Arg2);
}

} // namespace

uint64_t GameStateDigest()
{
	Digest d;
	for (int i = 0; i < NumUnits; ++i) {
		const CUnit &u = *Units[i];
		if (u.Destroyed) {
			continue;
		}
		d.Add(u.Slot);
		d.Add(u.Type ? u.Type->Slot : -1);
		d.Add(u.Player ? u.Player->Index : -1);
		d.Add(u.X);
		d.Add(u.Y);
		d.Add(u.IX);
		d.Add(u.IY);
		d.Add(u.Direction);
		for (const CUnitVariable &v : u.Variable) {
			d.Add(v.Value);
			d.Add(v.Max);
			d.Add(v.Increase);
			d.Add(v.Enable);
		}
		d.Add(u.ResourcesHeld);
		d.Add(u.OrderCount);
		for (int k = 0; k < u.OrderCount && k < static_cast<int>(u.Orders.size()); ++k) {
			AddOrder(d, *u.Orders[k]);
		}
	}
	for (int p = 0; p < PlayerMax; ++p) {
		for (int r = 0; r < MaxCosts; ++r) {
			d.Add(Players[p].Resources[r]);
		}
	}
	return d.value;
}

bool OpenTrace(const std::string &file)
{
	TraceFile = fopen(file.c_str(), "w");
	return TraceFile != nullptr;
}

void TraceGameStart()
{
	// Counts the current cycle as already written, so nothing is printed until GameCycle moves.
	TracedCycles = GameCycle;
}

void TraceCycle()
{
	if (!TraceFile || GameCycle == TracedCycles) {
		return;
	}
	TracedCycles = GameCycle;
	// GameCycle has already advanced: at 1, the line is labelled 0.
	fprintf(TraceFile, "%u %u %u %016" PRIx64 "\n", GameCycle - 1, SyncHash, SyncRandSeed,
	        GameStateDigest());
	// Flushed per line so a crash keeps the earlier cycles.
	fflush(TraceFile);
}
