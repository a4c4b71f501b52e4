// Datagrams from strangers through the set-up's entry, as a client in each
// state and as the server: nothing a peer sends may break the tables.
// Input: a mode byte (0 server, 1-17 a client in that state, beyond: the
// number taken modulo 18), then chunks of a sender byte, a two-byte length
// and that many bytes of datagram.
#include <arpa/inet.h>
#include <cstring>

#include "fuzz_support.h"
#include "kestrovan/kestrovan.h"
#include "map/map.h"
#include "network/net_socket.h"
#include "network/network.h"
#include "network/setup_messages.h"
#include "support/test_support.h"
#include "video/events.h"

namespace {

void Check(bool ok)
{
	if (!ok) {
		__builtin_trap();
	}
}

// The server, and three strangers, all on loopback.
const uint16_t SenderPorts[] = {6660, 7001, 7002, 7003};

void CheckTables()
{
	Check(NetClientState <= 17);
	Check(NetworkHostCount >= 0 && NetworkHostCount < PlayerMax);
	Check(NetworkPlayerCount >= 0 && NetworkPlayerCount <= PlayerMax);
	for (const NetworkHost &host : Hosts) {
		Check(strnlen(host.PlyName, sizeof(host.PlyName)) < sizeof(host.PlyName));
	}
	if (SetupRole == SetupServer) {
		for (int i = 1; i < PlayerMax - 1; ++i) {
			Check(Hosts[i].PlyNr == 0 || Hosts[i].PlyNr == i);
		}
		Check(Hosts[PlayerMax - 1].PlyNr == 0);
	}
	if (SetupRole == SetupClient && NetClientState >= 2 && NetClientState != 8) {
		Check(NetLocalHostsSlot >= 1 && NetLocalHostsSlot <= PlayerMax - 2);
		Check(NetworkLagValid(NetworkLag, NetworkUpdateRate));
	}
	for (int i = 0; i < NetworkHostCount; ++i) {
		Check(Hosts[i].PlyNr < PlayerMax);
	}
	char path[MapPathSize] = {};
	memcpy(path, NetworkMapName.data(), std::min<size_t>(NetworkMapName.size(), MapPathSize - 1));
	Check(NetworkMapName.empty() || IsSafeMapPath(path, sizeof(path)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	static bool ready = false;
	if (!ready) {
		EnsureScriptHost();
		KestrovanLibPath = KESTROVAN_DATA_DIR;
		ready = true;
	}
	// No socket: every answer goes nowhere.
	GameSocket = -1;
	MenusActive = 1;
	NetworkLag = 10;
	NetworkUpdateRate = 5;
	NetworkPort = 6660;
	CleanNetworkSetup();
	FuzzBytes in(data, size);
	const unsigned mode = in.Below(18);
	NetworkServerAddress = htonl(INADDR_LOOPBACK);
	if (mode == 0) {
		NetworkMapName = "maps/demo.kvp";
		NetworkInitServerConnect(in.Below(16));
	} else {
		NetworkInitClientConnect();
		NetClientState = mode;
		if (mode >= 2) {
			NetLocalHostsSlot = 1;
		}
	}
	for (int chunk = 0; chunk < 32 && !in.Empty(); ++chunk) {
		const uint8_t sender = in.Byte();
		const size_t length = std::min<size_t>(in.Word(), 1024);
		std::string datagram = in.Text(length);
		if (sender & 0x80) {
			datagram.resize(InitMessageSize); // whole set-up messages, mostly
		}
		LastPeerAddress = htonl(INADDR_LOOPBACK);
		LastPeerPort = htons(SenderPorts[sender & 3]);
		FrameCounter += sender >> 4;
		ParseSetupPacket(datagram.data(), static_cast<int>(datagram.size()));
		CheckTables();
		if (SetupRole == SetupServer && (sender & 0x40)) {
			CheckSetupClients();
			CheckTables();
		}
		if (SetupRole == SetupClient && (sender & 0x20)) {
			NetworkProcessClientRequest();
			CheckTables();
		}
	}
	CleanNetworkSetup();
	MenusActive = 0;
	return 0;
}
