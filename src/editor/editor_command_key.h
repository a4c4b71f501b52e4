// The keys the editor leaves to the scripts.
#pragma once

// Hands the key to the script hook "HandleCommandKey" (key name, ctrl,
// alt, shift) when the scripts define one; true when the hook took it.
bool EditorCommandKey(unsigned key, unsigned keychar);
