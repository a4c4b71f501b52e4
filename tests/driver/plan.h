// The driver's plan: orders given at fixed game cycles.
#pragma once

#include <string>

// Reads the plan file; false with a message on standard error when it
// cannot be read or a line is malformed.
bool LoadPlan(const std::string &file);
// Runs the plan lines due at or before the current cycle that have not
// run yet, in file order. Called where the person's input is read.
void RunPlanLines();
