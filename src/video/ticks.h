// The wall clock in milliseconds, with a clock that tests set by hand.
#pragma once

// Milliseconds since the video library started (the test clock's value
// while one is in use). Every frame, input and network time-out reads it.
unsigned long GetTicks();

// Waits about ms milliseconds without pinning a core. With the test clock it
// moves the clock on by ms instead, so that frame pacing runs instantly and
// deterministically in tests.
void WaitTicks(unsigned long ms);

// The test clock: from UseTestClock on, GetTicks answers the given value,
// which changes only through SetTestTicks, AdvanceTestTicks and WaitTicks.
void UseTestClock(unsigned long ticks);
void SetTestTicks(unsigned long ticks);
void AdvanceTestTicks(unsigned long ms);
// Back to the real clock.
void UseRealClock();
bool TestClockInUse();
