// RunSetupFrames(n): n frames of the event pump, each with the set-up's
// step of this host's role (the client's tick, the server's check of its
// clients), as the menu screens will run them. Datagrams reach the set-up
// through the network-event handler.
#include "driver/setup_frames.h"

#include "kestrovan/script.h"
#include "network/netgame.h"
#include "network/setup_messages.h"
#include "video/events.h"

namespace {

// The pump's record while no menu screen installs one of its own.
const EventCallbacks SetupCallbacks = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, NetworkReceive};

int VsfRunSetupFrames(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const int frames = ScriptToNumber(l, 1);
	const EventCallbacks *previous = GetCallbacks();
	if (!previous || !previous->NetworkEvent) {
		SetCallbacks(&SetupCallbacks);
	}
	for (int i = 0; i < frames; ++i) {
		PollEventsOneFrame();
		if (SetupRole == SetupClient) {
			NetworkProcessClientRequest();
		} else if (SetupRole == SetupServer) {
			CheckSetupClients();
		}
	}
	SetCallbacks(previous);
	return 0;
}

} // namespace

void RegisterSetupFrames()
{
	lua_register(Lua, "RunSetupFrames", VsfRunSetupFrames);
}
