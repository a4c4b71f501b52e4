// The server side of the set-up against fake clients on loopback: admission,
// the per-slot road, silence, and the start of the game with its handshake.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "kestrovan/kestrovan.h"
#include "kestrovan/player.h"
#include "kestrovan/script_core.h"
#include "map/map.h"
#include "network/loopback.h"
#include "network/network.h"
#include "network/setup_messages.h"
#include "video/events.h"

namespace {

class ServerSetUp : public ::testing::Test
{
protected:
	void SetUp() override
	{
		CleanNetworkSetup();
		savedName = LocalPlayerName;
		savedFrames = FrameCounter;
		SetLocalPlayerNameText("host");
		enginePort = OpenEngineGameSocket();
		MenusActive = 1;
		FrameCounter = 1000;
		Map.Info.Clear();
		Map.Info.MapUID = 4242;
		NetworkMapName = "maps/net.kvp";
		NetworkInitServerConnect(3);
	}
	void TearDown() override
	{
		CloseEngineGameSocket();
		CleanNetworkSetup();
		MenusActive = 0;
		SetLocalPlayerNameText(savedName.c_str());
		FrameCounter = savedFrames;
		Map.Info.Clear();
		NetworkTimeout = 45;
		NoRandomPlacement = 0;
		NetworkPlayerCount = 0;
		NetLocalPlayerNumber = 0;
	}

	void Deliver(const LoopbackPeer &from, uint8_t subType, const ServerSetup *state = nullptr,
	             const char *name = "alpha")
	{
		CInitMessage message = PeerMessage(1, subType);
		if (subType == SetupHello) {
			NetworkHost hosts[PlayerMax];
			hosts[0].SetName(name);
			message.SetHosts(hosts);
		}
		if (state) {
			message.SetState(*state);
		}
		from.Send(enginePort, message);
		ASSERT_EQ(1, PumpGameSocket());
	}
	// The answer to from, of the sub-type.
	CInitMessage Answer(const LoopbackPeer &to, uint8_t subType)
	{
		CInitMessage message;
		EXPECT_TRUE(to.ReceiveMessage(message)) << int(subType);
		EXPECT_EQ(subType, message.SubType);
		EXPECT_EQ(MessageFromServer, message.Type);
		return message;
	}
	// Admits a client and brings it to the synced state.
	int Synced(const LoopbackPeer &client, const char *name)
	{
		Deliver(client, SetupHello, nullptr, name);
		Answer(client, SetupWelcome);
		Deliver(client, SetupWaiting);
		Answer(client, SetupMap);
		Deliver(client, SetupMap);
		Answer(client, SetupState);
		Deliver(client, SetupWaiting);
		client.Drain();
		for (int i = 1; i < PlayerMax - 1; ++i) {
			if (Hosts[i].Port == client.Port) {
				return i;
			}
		}
		return -1;
	}

	uint16_t enginePort = 0;
	std::string savedName;
	int savedFrames = 0;
};

TEST_F(ServerSetUp, HelloIsWelcomedIntoAnOpenSlotOrToldTheGameIsFull)
{
	LoopbackPeer alpha;
	CInitMessage hello = PeerMessage(1, SetupHello);
	NetworkHost hosts[PlayerMax];
	hosts[0].SetName("alpha-with-a-long-name");
	hello.SetHosts(hosts);
	alpha.Send(enginePort, hello);
	PumpGameSocket();
	uint8_t wire[1024];
	ASSERT_EQ(InitMessageSize, alpha.Receive(wire, sizeof(wire)));
	EXPECT_EQ(MessageFromServer, wire[0]);
	EXPECT_EQ(SetupWelcome, wire[1]);
	const uint8_t versions[] = {0, 0, 0x4e, 0xeb, 0, 0, 0x03, 0x8a};
	EXPECT_EQ(0, memcmp(versions, wire + 4, 8));
	CInitMessage welcome;
	ASSERT_TRUE(DecodeInitMessage(wire, InitMessageSize, welcome));
	welcome.GetHosts(hosts);
	EXPECT_EQ(1, hosts[0].PlyNr);
	EXPECT_STREQ("host", hosts[0].PlyName);
	EXPECT_EQ(0u, hosts[0].Host);
	EXPECT_STREQ("alpha-with-a-lo", Hosts[1].PlyName);
	EXPECT_EQ(alpha.Port, Hosts[1].Port);
	EXPECT_EQ(1000u, ServerSetupState.LastFrame[1]);

	LoopbackPeer beta;
	Deliver(beta, SetupHello, nullptr, "beta");
	welcome = Answer(beta, SetupWelcome);
	welcome.GetHosts(hosts);
	EXPECT_EQ(2, hosts[0].PlyNr);
	EXPECT_STREQ("alpha-with-a-lo", hosts[1].PlyName); // the others as the server knows them
	EXPECT_EQ(alpha.Port, hosts[1].Port);

	// Slots 3-14 are computers: a third client finds no room.
	LoopbackPeer gamma;
	Deliver(gamma, SetupHello, nullptr, "gamma");
	const CInitMessage full = Answer(gamma, SetupGameFull);
	EXPECT_EQ(0u, full.MapUID);
	EXPECT_EQ(0, Hosts[3].PlyNr);

	// A repeated hello is welcomed again, up to 48 times.
	for (int i = 0; i < 47; ++i) {
		Deliver(alpha, SetupHello);
		Answer(alpha, SetupWelcome);
	}
	EXPECT_EQ(1, Hosts[1].PlyNr);
	Deliver(alpha, SetupHello);
	Answer(alpha, SetupWelcome);
	EXPECT_EQ(0, Hosts[1].PlyNr); // the 49th without progress
}

TEST_F(ServerSetUp, EachClientIsLedThroughMapAndSetupAndMayLeave)
{
	LoopbackPeer alpha;
	LoopbackPeer beta;
	const int a = Synced(alpha, "alpha");
	const int b = Synced(beta, "beta");
	ASSERT_EQ(1, a);
	ASSERT_EQ(2, b);

	// The map message carries the path and the map's identifier.
	LoopbackPeer late;
	NetworkInitServerConnect(5);
	Deliver(late, SetupHello, nullptr, "late");
	Answer(late, SetupWelcome);
	Deliver(late, SetupWaiting);
	const CInitMessage map = Answer(late, SetupMap);
	EXPECT_STREQ("maps/net.kvp", reinterpret_cast<const char *>(map.Payload));
	EXPECT_EQ(4242u, map.MapUID);
}

TEST_F(ServerSetUp, ChoicesOfOneClientAreSentToAll)
{
	LoopbackPeer alpha;
	LoopbackPeer beta;
	Synced(alpha, "alpha");
	Synced(beta, "beta");
	ServerSetup wanted;
	wanted.Race[2] = 1;
	wanted.Ready[2] = 1;
	wanted.Race[1] = 9; // another slot's choice is not the sender's to make
	Deliver(beta, SetupState, &wanted);
	const CInitMessage reply = Answer(beta, SetupState);
	ServerSetup sent;
	reply.GetState(sent);
	EXPECT_EQ(1, sent.Race[2]);
	EXPECT_EQ(1, ServerSetupState.Ready[2]);
	EXPECT_EQ(0, ServerSetupState.Race[1]);
	// Both are stale: their next waiting gets the setup.
	Deliver(alpha, SetupWaiting);
	Answer(alpha, SetupState);
	Deliver(alpha, SetupResync);
	const CInitMessage resync = Answer(alpha, SetupResync);
	NetworkHost hosts[PlayerMax];
	resync.GetHosts(hosts);
	EXPECT_EQ(0, hosts[1].PlyNr); // not its own slot
	EXPECT_STREQ("beta", hosts[2].PlyName);

	// Leaving: good-bye is confirmed, see-you frees the slot.
	Deliver(alpha, SetupGoodBye);
	Answer(alpha, SetupGoodBye);
	Deliver(alpha, SetupSeeYou);
	EXPECT_EQ(0, Hosts[1].PlyNr);
}

// A client still on its way to the map when another client's change makes
// the synced ones stale goes on along its road: its map's confirmation is
// answered with the setup, and it reaches the synced state.
TEST_F(ServerSetUp, AJoiningClientIsNotHeldUpByAnotherClientsChange)
{
	struct Case
	{
		const char *what;
		bool choices; // alpha sends choices, else it finishes its own road
	};
	const Case cases[] = {{"another client becomes synced", false}, {"another client's choices", true}};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		CleanNetworkSetup();
		NetworkInitServerConnect(3);
		LoopbackPeer alpha;
		LoopbackPeer beta;
		Deliver(alpha, SetupHello, nullptr, "alpha");
		Answer(alpha, SetupWelcome);
		Deliver(alpha, SetupWaiting);
		Answer(alpha, SetupMap);
		Deliver(alpha, SetupMap);
		Answer(alpha, SetupState);
		if (c.choices) {
			Deliver(alpha, SetupWaiting);
			alpha.Drain();
		}
		// beta is sent the map...
		Deliver(beta, SetupHello, nullptr, "beta");
		Answer(beta, SetupWelcome);
		Deliver(beta, SetupWaiting);
		Answer(beta, SetupMap);
		// ...while alpha changes what the synced clients hold.
		if (c.choices) {
			ServerSetup wanted;
			wanted.Race[1] = 1;
			Deliver(alpha, SetupState, &wanted);
		} else {
			Deliver(alpha, SetupWaiting);
		}
		alpha.Drain();
		// beta's map is confirmed, it gets the current setup and is synced:
		// another waiting brings nothing more.
		Deliver(beta, SetupMap);
		ServerSetup sent;
		Answer(beta, SetupState).GetState(sent);
		EXPECT_EQ(c.choices ? 1 : 0, sent.Race[1]);
		Deliver(beta, SetupWaiting);
		Deliver(beta, SetupWaiting);
		uint8_t wire[1024];
		EXPECT_EQ(-1, beta.Receive(wire, sizeof(wire), 0));
		// alpha, synced before, is stale once beta is synced.
		Deliver(alpha, SetupWaiting);
		Answer(alpha, SetupState);
	}
}

TEST_F(ServerSetUp, OtherVersionsAreAnsweredWithTheMismatch)
{
	LoopbackPeer old;
	CInitMessage hello = PeerMessage(1, SetupHello);
	hello.Version = 20105;
	testing::internal::CaptureStderr();
	old.Send(enginePort, hello);
	PumpGameSocket();
	EXPECT_EQ("Incompatible Kestrovan version 2.1.5 <-> 2.2.3\nfrom 127.0.0.1:" + std::to_string(ntohs(old.Port)) +
	              "\n",
	          testing::internal::GetCapturedStderr());
	Answer(old, SetupEngineMismatch);
	hello.Version = SetupEngineVersion;
	hello.ProtocolVersion = 905;
	testing::internal::CaptureStderr();
	old.Send(enginePort, hello);
	PumpGameSocket();
	testing::internal::GetCapturedStderr();
	Answer(old, SetupProtocolMismatch);
	EXPECT_EQ(0, Hosts[1].PlyNr);
}

TEST_F(ServerSetUp, SilentClientsArePingedThenDroppedAfter300Frames)
{
	LoopbackPeer alpha;
	LoopbackPeer beta;
	Synced(alpha, "alpha");
	Synced(beta, "beta");
	const int start = FrameCounter;
	int pings = 0;
	for (int frame = start + 1; frame <= start + 301; ++frame) {
		FrameCounter = frame;
		ServerSetupState.LastFrame[2] = frame; // beta keeps talking
		CheckSetupClients();
		CInitMessage got;
		while (alpha.ReceiveMessage(got, 0)) {
			EXPECT_EQ(SetupAreYouThere, got.SubType);
			const int silence = frame - start;
			EXPECT_TRUE(silence >= 60 && silence % 5 == 0) << silence;
			++pings;
		}
		if (frame - start == 300) {
			EXPECT_EQ(1, Hosts[1].PlyNr) << "still there at 300 frames";
		}
	}
	EXPECT_EQ(49, pings); // 60, 65, ... 300
	EXPECT_EQ(0, Hosts[1].PlyNr);
	EXPECT_EQ(2, Hosts[2].PlyNr);
	// The other client is sent the setup again.
	beta.Drain();
	Deliver(beta, SetupWaiting);
	Answer(beta, SetupState);
}

// A fake client confirming the start: the table, then the setup.
struct StartingClient
{
	explicit StartingClient(uint16_t server, bool answers) : Server(server), Answers(answers) {}

	void Run()
	{
		for (int i = 0; i < 200 && !Done; ++i) {
			CInitMessage got;
			if (!Peer.ReceiveMessage(got, 100)) {
				continue;
			}
			if (got.SubType == SetupConfig) {
				Config = got;
				if (Answers) {
					Peer.Send(Server, PeerMessage(1, SetupConfig));
				}
			} else if (got.SubType == SetupState && Answers) {
				Peer.Send(Server, PeerMessage(1, SetupGo));
			} else if (got.SubType == SetupGo) {
				Go = got;
				Done = true;
			}
		}
	}

	LoopbackPeer Peer;
	uint16_t Server;
	bool Answers;
	CInitMessage Config;
	CInitMessage Go;
	std::atomic<bool> Done{false};
};

TEST_F(ServerSetUp, StartPlacesTheHostsOnPersonSlotsAndPutsTheServerLast)
{
	for (int placement : {0, 1}) {
		SCOPED_TRACE(placement ? "fixed placement" : "random placement");
		CleanNetworkSetup();
		NetworkInitServerConnect(2);
		Map.Info.Clear();
		Map.Info.MapUID = 4242;
		Map.Info.PlayerType[2] = Map.Info.PlayerType[5] = Map.Info.PlayerType[7] = PlayerPerson;
		Map.Info.PlayerType[0] = PlayerComputer;
		NoRandomPlacement = placement;
		StartingClient client(enginePort, true);
		const int slot = Synced(client.Peer, "alpha");
		ASSERT_EQ(1, slot);

		std::thread peer(&StartingClient::Run, &client);
		NetworkServerStartGame();
		peer.join();
		ASSERT_TRUE(client.Done);

		EXPECT_EQ(2, NetworkPlayerCount);
		EXPECT_EQ(1, NetworkHostCount);
		EXPECT_EQ(SetupNone, SetupRole); // no slot check touches the table any more
		EXPECT_STREQ("alpha", Hosts[0].PlyName);
		EXPECT_STREQ("host", Hosts[1].PlyName);
		EXPECT_EQ(NetLocalPlayerNumber, Hosts[1].PlyNr);
		const int a = Hosts[0].PlyNr;
		const int s = Hosts[1].PlyNr;
		EXPECT_NE(a, s);
		for (int n : {a, s}) {
			EXPECT_TRUE(n == 2 || n == 5 || n == 7) << n;
			EXPECT_EQ(0, ServerSetupState.CompOpt[n]);
		}
		if (placement) {
			EXPECT_EQ(2, s); // the server's host slot 0: the first person slot
			EXPECT_EQ(5, a);
		}
		// The third person slot, left open, is played by the computer.
		const int third = 2 + 5 + 7 - a - s;
		EXPECT_EQ(1, ServerSetupState.CompOpt[third]);

		// The client found itself in the table as (0, 0).
		EXPECT_EQ(2, client.Config.HostsCount);
		NetworkHost table[PlayerMax];
		client.Config.GetHosts(table);
		EXPECT_EQ(0u, table[0].Host);
		EXPECT_EQ(0, table[0].Port);
		EXPECT_EQ(a, table[0].PlyNr);
		EXPECT_STREQ("host", table[1].PlyName);
		client.Go.GetHosts(table);
		EXPECT_EQ(client.Peer.Port, table[0].Port);
	}
}

TEST_F(ServerSetUp, StartLeavesOutAClientThatNeverConfirms)
{
	NetworkTimeout = 1;
	Map.Info.PlayerType[0] = Map.Info.PlayerType[1] = Map.Info.PlayerType[2] = PlayerPerson;
	StartingClient mute(enginePort, false);
	StartingClient good(enginePort, true);
	Synced(mute.Peer, "mute");
	Synced(good.Peer, "good");
	std::thread a(&StartingClient::Run, &mute);
	std::thread b(&StartingClient::Run, &good);
	testing::internal::CaptureStderr();
	NetworkServerStartGame();
	const std::string err = testing::internal::GetCapturedStderr();
	good.Done = true;
	mute.Done = true;
	a.join();
	b.join();
	EXPECT_NE(std::string::npos, err.find("mute")) << err;
	EXPECT_EQ(1, NetworkHostCount);
	EXPECT_EQ(2, NetworkPlayerCount);
	EXPECT_STREQ("good", Hosts[0].PlyName);
	EXPECT_STREQ("host", Hosts[1].PlyName);
	EXPECT_EQ(good.Peer.Port, Hosts[0].Port);
}

} // namespace
