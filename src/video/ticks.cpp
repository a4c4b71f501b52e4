// The wall clock in milliseconds, with a clock that tests set by hand.
#include "video/ticks.h"

#include <SDL.h>

namespace {
bool TestClock = false;
unsigned long TestTicks = 0;
} // namespace

unsigned long GetTicks()
{
	return TestClock ? TestTicks : SDL_GetTicks();
}

void WaitTicks(unsigned long ms)
{
	if (TestClock) {
		TestTicks += ms;
	} else if (ms > 0) {
		SDL_Delay(static_cast<Uint32>(ms));
	}
}

void UseTestClock(unsigned long ticks)
{
	TestClock = true;
	TestTicks = ticks;
}

void SetTestTicks(unsigned long ticks)
{
	TestTicks = ticks;
}

void AdvanceTestTicks(unsigned long ms)
{
	TestTicks += ms;
}

void UseRealClock()
{
	TestClock = false;
}

bool TestClockInUse()
{
	return TestClock;
}
