// The server starts the game: the hosts get map player slots, the final
// host table and setup go to every client, and once each has confirmed
// both, the go.
#include <SDL.h>
#include <arpa/inet.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kestrovan/kestrovan.h"
#include "kestrovan/player.h"
#include "kestrovan/script_core.h"
#include "map/map.h"
#include "network/net_socket.h"
#include "network/network.h"
#include "network/setup_messages.h"

// Moves the clients down into the free slots below them: after it the
// occupied client slots are 1 .. n without gaps. `scratch` follows the
// moves with the slots' choices.
static void CloseSlotGaps(ServerSetup &scratch)
{
	for (int k = 1; k < PlayerMax - 1; ++k) {
		if (Hosts[k].PlyNr) {
			continue;
		}
		int j = k + 1;
		while (j < PlayerMax - 1 && !Hosts[j].PlyNr) {
			++j;
		}
		if (j >= PlayerMax - 1) {
			return;
		}
		Hosts[k] = Hosts[j];
		std::swap(scratch.CompOpt[k], scratch.CompOpt[j]);
		std::swap(scratch.Race[k], scratch.Race[j]);
		std::swap(scratch.LastFrame[k], scratch.LastFrame[j]);
		Hosts[j].Host = 0;
		Hosts[j].Port = 0;
		Hosts[j].PlyNr = 0;
	}
}

// The handshake: every client is sent the final host table until it
// confirms it, then the setup until it confirms that. A client that has not
// finished within NetworkTimeout seconds is left out of the game.
static void StartHandshake(const CInitMessage &config, const CInitMessage &state)
{
	std::vector<int> stage(NetworkHostCount, 1); // 1 table, 2 setup, 0 done
	using Clock = std::chrono::steady_clock;
	const Clock::time_point deadline = Clock::now() + std::chrono::seconds(NetworkTimeout);
	for (;;) {
		if (std::count(stage.begin(), stage.end(), 0) == static_cast<long>(stage.size())) {
			break;
		}
		if (Clock::now() >= deadline) {
			break;
		}
		for (int i = 0; i < NetworkHostCount; ++i) {
			if (stage[i] == 1) {
				CInitMessage own = config;
				NetworkHost hosts[PlayerMax];
				own.GetHosts(hosts);
				hosts[i].Host = 0;
				hosts[i].Port = 0;
				own.SetHosts(hosts);
				NetworkSendICMessage(Hosts[i].Host, Hosts[i].Port, own);
			} else if (stage[i] == 2) {
				CInitMessage setup = state;
				NetworkSendICMessage(Hosts[i].Host, Hosts[i].Port, setup);
			}
		}
		// Up to a second for answers, in small waits so the window's
		// events keep being taken.
		const Clock::time_point resend = std::min(deadline, Clock::now() + std::chrono::seconds(1));
		bool resendNow = false;
		while (!resendNow && Clock::now() < resend) {
			SDL_PumpEvents();
			if (NetSocketReady(GameSocket, 100) <= 0) {
				continue;
			}
			uint8_t buffer[1024];
			const int length = NetRecvUDP(GameSocket, buffer, sizeof(buffer));
			CInitMessage answer;
			if (length < 0 || !DecodeInitMessage(buffer, length, answer) || answer.Type != MessageFromClient) {
				continue;
			}
			for (int i = 0; i < NetworkHostCount; ++i) {
				if (Hosts[i].Host != LastPeerAddress || Hosts[i].Port != LastPeerPort) {
					continue;
				}
				if (answer.SubType == SetupConfig && stage[i] == 1) {
					stage[i] = 2;
					resendNow = true;
				} else if (answer.SubType == SetupGo && stage[i] == 2) {
					stage[i] = 0;
				}
			}
		}
	}
	// Those that never finished are left out; the others play on.
	int kept = 0;
	for (int i = 0; i < NetworkHostCount; ++i) {
		if (stage[i] != 0) {
			fprintf(stderr, "%s (%s:%d) did not confirm the start in time and is left out\n", Hosts[i].PlyName,
			        AddressText(Hosts[i].Host).Text, ntohs(Hosts[i].Port));
			continue;
		}
		Hosts[kept++] = Hosts[i];
	}
	// The server's own entry stays last.
	Hosts[kept] = Hosts[NetworkHostCount];
	for (int i = kept + 1; i <= NetworkHostCount; ++i) {
		Hosts[i].Clear();
	}
	NetworkPlayerCount -= NetworkHostCount - kept;
	NetworkHostCount = kept;
}

void NetworkServerStartGame()
{
	// Scratch: the setup by host slot, while the hosts move.
	LocalSetupState = ServerSetupState;

	// Map slots: the persons' first, then the computers', then the rest.
	std::vector<int> order;
	std::vector<int> personSlots;
	for (int slot = 0; slot < PlayerMax; ++slot) {
		if (Map.Info.PlayerType[slot] == PlayerPerson) {
			order.push_back(slot);
			personSlots.push_back(slot);
		}
	}
	for (int slot = 0; slot < PlayerMax; ++slot) {
		if (Map.Info.PlayerType[slot] == PlayerComputer) {
			order.push_back(slot);
		}
	}
	for (int slot = 0; slot < PlayerMax; ++slot) {
		if (Map.Info.PlayerType[slot] != PlayerPerson && Map.Info.PlayerType[slot] != PlayerComputer) {
			order.push_back(slot);
		}
	}
	const int persons = static_cast<int>(personSlots.size());
	if (persons == 0) {
		fprintf(stderr, "The map has no slot for a person: no network game can start\n");
		return;
	}

	// The clients close ranks; free person positions become computers.
	NetworkPlayerCount = persons;
	if (persons > 1) {
		CloseSlotGaps(LocalSetupState);
		for (int k = 1; k < persons; ++k) {
			if (Hosts[k].PlyNr) {
				continue;
			}
			--NetworkPlayerCount;
			if (LocalSetupState.CompOpt[k] == 0) {
				LocalSetupState.CompOpt[k] = 1;
				ServerSetupState.CompOpt[k] = 1;
			}
		}
	}

	// Each host takes a person slot: in order with fixed placement, else at
	// random (not the synchronised generator: only the server draws).
	std::vector<int> pool = personSlots;
	for (int l = 0; l < NetworkPlayerCount; ++l) {
		const size_t pick = NoRandomPlacement ? 0 : static_cast<size_t>(rand()) % pool.size();
		const int slot = pool[pick];
		pool.erase(pool.begin() + pick);
		Hosts[l].PlyNr = slot;
		const auto at = std::find(order.begin(), order.end(), slot);
		std::iter_swap(order.begin() + l, at);
	}
	for (int i = 0; i < PlayerMax; ++i) {
		const int slot = order[i];
		ServerSetupState.Race[slot] = LocalSetupState.Race[i];
		ServerSetupState.LastFrame[slot] = LocalSetupState.LastFrame[i];
		ServerSetupState.CompOpt[slot] = LocalSetupState.CompOpt[i];
	}

	// The server goes last in the table; the clients are Hosts[0 .. n-1].
	NetLocalPlayerNumber = Hosts[0].PlyNr;
	Hosts[PlayerMax - 1] = Hosts[0];
	Hosts[0] = Hosts[NetworkPlayerCount - 1];
	Hosts[NetworkPlayerCount - 1] = Hosts[PlayerMax - 1];
	Hosts[PlayerMax - 1].PlyNr = 0;
	NetworkHostCount = NetworkPlayerCount - 1;

	CInitMessage config;
	config.Type = MessageFromServer;
	config.SubType = SetupConfig;
	config.MapUID = Map.Info.MapUID;
	config.HostsCount = NetworkPlayerCount;
	NetworkHost table[PlayerMax];
	std::copy(Hosts, Hosts + NetworkPlayerCount, table);
	config.SetHosts(table);
	CInitMessage state;
	state.Type = MessageFromServer;
	state.SubType = SetupState;
	state.MapUID = Map.Info.MapUID;
	state.SetState(ServerSetupState);

	StartHandshake(config, state);

	CInitMessage go = config;
	go.SubType = SetupGo;
	go.HostsCount = NetworkPlayerCount;
	std::fill(table, table + PlayerMax, NetworkHost());
	std::copy(Hosts, Hosts + NetworkPlayerCount, table);
	go.SetHosts(table);
	for (int i = 0; i < NetworkHostCount; ++i) {
		NetworkSendICMessage(Hosts[i].Host, Hosts[i].Port, go);
	}
	// The set-up is over: the slot checks must not touch the game's table.
	SetupRole = SetupNone;
}
