// The client side of the set-up against a fake server on loopback: the
// normal road, the limits, and what an impostor or a hostile server sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "kestrovan/kestrovan.h"
#include "map/map.h"
#include "network/loopback.h"
#include "network/network.h"
#include "network/setup_messages.h"
#include "support/test_support.h"
#include "video/ticks.h"

namespace {

// Plays the other side of the client's set-up by hand: one loopback socket acts as the server,
// another as an impostor, and the engine listens on its own game socket. Tick moves a test clock
// and lets the client send; Deliver sends one datagram to the engine and pumps it into the
// handler. The tests then look at the engine's globals, such as Hosts and the client's state
// number, or at what reached the server's socket. Those globals outlive a test, so SetUp and
// TearDown reset them. ReachWelcomed is the shared start for tests that need a client already let
// in.
class ClientSetUp : public ::testing::Test
{
protected:
	void SetUp() override
	{
		CleanNetworkSetup();
		savedName = LocalPlayerName;
		savedLibPath = KestrovanLibPath;
		SetLocalPlayerNameText("client");
		// From here the engine's time moves only through AdvanceTestTicks, so resends and tries
		// depend on the ticks a test asks for and not on the speed of the machine.
		UseTestClock(100000);
		enginePort = OpenEngineGameSocket();
		NetworkServerAddress = LoopbackAddress();
		// The peers keep their port in network order, while NetworkPort is in host order.
		NetworkPort = ntohs(server.Port);
		MenusActive = 1;
		NetworkInitClientConnect();
	}
	void TearDown() override
	{
		CloseEngineGameSocket();
		CleanNetworkSetup();
		MenusActive = 0;
		SetLocalPlayerNameText(savedName.c_str());
		KestrovanLibPath = savedLibPath;
		UseRealClock();
		// A welcome overwrites the lag, and SetUp the port; fixed values go back so that the next
		// test does not inherit them.
		NetworkLag = 10;
		NetworkUpdateRate = 5;
		NetworkPort = 6660;
		NetworkPlayerCount = 0;
		NetLocalPlayerNumber = 0;
		Map.Info.Clear();
	}

	// One tick a little after the longest interval.
	void Tick()
	{
		AdvanceTestTicks(900);
		NetworkProcessClientRequest();
	}
	void Deliver(const CInitMessage &message, const LoopbackPeer &from)
	{
		from.Send(enginePort, message);
		// Exactly one datagram must be handled: a lost or stray one fails here and not in some
		// later check.
		ASSERT_EQ(1, PumpGameSocket());
	}
	void Deliver(const CInitMessage &message) { Deliver(message, server); }

	// Entry 0 carries the slot given to this client in PlyNr, next to the server's name; entry 2
	// describes a client that is already there. With slot 1 the client has to end up in Hosts[1],
	// between the server and the other client.
	static CInitMessage Welcome(uint16_t slot = 1)
	{
		CInitMessage welcome = PeerMessage(2, SetupWelcome);
		NetworkHost hosts[PlayerMax];
		hosts[0].PlyNr = slot;
		hosts[0].SetName("server");
		hosts[2].Host = LoopbackAddress();
		hosts[2].Port = htons(4000);
		hosts[2].PlyNr = 2;
		hosts[2].SetName("other");
		welcome.SetHosts(hosts);
		return welcome;
	}
	// The final table: the other client, this client, the server.
	static CInitMessage Config()
	{
		CInitMessage config = PeerMessage(2, SetupConfig);
		config.HostsCount = 3;
		NetworkHost hosts[PlayerMax];
		hosts[0].Host = LoopbackAddress();
		hosts[0].Port = htons(4000);
		hosts[0].PlyNr = 5;
		hosts[0].SetName("other");
		// An entry without an address is how the client recognises itself in the table.
		hosts[1].PlyNr = 2;
		hosts[1].SetName("client");
		// The server comes last and has no address either, yet it does not count as the client's
		// own entry. The client fills in the server address it already knows.
		hosts[2].PlyNr = 7;
		hosts[2].SetName("server");
		config.SetHosts(hosts);
		return config;
	}
	// Writes a map of two person slots under a fresh data path.
	void WriteMap(uint32_t uid)
	{
		EnsureScriptHost();
		KestrovanLibPath = MakeTempDir();
		const std::string dir = KestrovanLibPath + "/maps";
		ASSERT_EQ(0, system(("mkdir -p '" + dir + "'").c_str()));
		// The stream is a temporary, so the file is written out and closed at the end of this
		// statement, before the engine reads it.
		std::ofstream(dir + "/net.kvp") << "DefinePlayerTypes(\"person\", \"person\")\n"
		                                << "PresentMap(\"net\", 2, 8, 8, " << uid << ")\n";
	}
	// Waits for the hello before sending the welcome, so that the client has really asked, and
	// empties the server's socket at the end, so that later reads see only what the test itself
	// brings about.
	void ReachWelcomed()
	{
		Tick();
		CInitMessage hello;
		ASSERT_TRUE(server.ReceiveSubType(SetupHello, hello));
		Deliver(Welcome());
		ASSERT_EQ(2, GetNetworkState());
		server.Drain();
	}

	LoopbackPeer server;
	LoopbackPeer impostor;
	uint16_t enginePort = 0;
	std::string savedName;
	std::string savedLibPath;
};

TEST_F(ClientSetUp, NormalRoadFromHelloToGo)
{
	WriteMap(4242);
	// Differs from the 10 in the server's welcome, so the check below proves that the client took
	// over the server's value.
	NetworkLag = 20;
	Tick();
	CInitMessage got;
	ASSERT_TRUE(server.ReceiveSubType(SetupHello, got));
	EXPECT_EQ(MessageFromClient, got.Type);
	NetworkHost sent[PlayerMax];
	got.GetHosts(sent);
	EXPECT_STREQ("client", sent[0].PlyName);

	Deliver(Welcome());
	EXPECT_EQ(2, GetNetworkState());
	EXPECT_EQ(1, NetLocalHostsSlot);
	EXPECT_EQ(10, NetworkLag); // the server's
	EXPECT_STREQ("server", Hosts[0].PlyName);
	EXPECT_EQ(htons(NetworkServerPort), Hosts[0].Port);
	EXPECT_STREQ("client", Hosts[1].PlyName);
	EXPECT_EQ(1, Hosts[1].PlyNr);
	EXPECT_STREQ("other", Hosts[2].PlyName);

	Tick();
	ASSERT_TRUE(server.ReceiveSubType(SetupWaiting, got));
	CInitMessage map = PeerMessage(2, SetupMap);
	map.SetMapPath("maps/net.kvp");
	map.MapUID = 4242;
	Deliver(map);
	// State 3 takes both an acceptable path and a map on this host with the identifier the server
	// named, here 4242.
	EXPECT_EQ(3, GetNetworkState());
	EXPECT_EQ("maps/net.kvp", NetworkMapName);
	Tick();
	ASSERT_TRUE(server.ReceiveSubType(SetupMap, got));
	EXPECT_EQ(4242u, got.MapUID);

	CInitMessage state = PeerMessage(2, SetupState);
	ServerSetup options;
	options.FogOfWar = 1;
	state.SetState(options);
	Deliver(state);
	EXPECT_EQ(5, GetNetworkState());
	EXPECT_EQ(1, ServerSetupState.FogOfWar);
	Deliver(Welcome()); // ignored once synced
	EXPECT_EQ(5, GetNetworkState());

	Deliver(Config());
	EXPECT_EQ(14, GetNetworkState());
	// The table of three leaves two hosts, as the client's own entry is taken out: the other
	// client (player 5) and the server (player 7) move to Hosts[0] and Hosts[1]. All three still
	// count as players, and the own entry, player 2, lands behind them without an address.
	EXPECT_EQ(2, NetworkHostCount);
	EXPECT_EQ(3, NetworkPlayerCount);
	EXPECT_EQ(2, NetLocalPlayerNumber);
	EXPECT_STREQ("other", Hosts[0].PlyName);
	EXPECT_EQ(7, Hosts[1].PlyNr);
	EXPECT_EQ(server.Port, Hosts[1].Port); // the server's own address
	EXPECT_EQ(0u, Hosts[2].Host);
	EXPECT_EQ(2, Hosts[2].PlyNr);

	// ReceiveMessage takes the first message it finds, so earlier sends must be gone before the
	// answer can be checked.
	server.Drain();
	Deliver(PeerMessage(2, SetupAreYouThere));
	ASSERT_TRUE(server.ReceiveMessage(got));
	EXPECT_EQ(SetupIAmHere, got.SubType);
	EXPECT_EQ(14, GetNetworkState());
	Tick();
	ASSERT_TRUE(server.ReceiveSubType(SetupConfig, got));
	// The same message that led from state 3 to 5 now leads from 14 to 15: its effect depends on
	// where the client stands.
	Deliver(state);
	EXPECT_EQ(15, GetNetworkState());
	Tick();
	ASSERT_TRUE(server.ReceiveSubType(SetupGo, got));
	Deliver(PeerMessage(2, SetupGo));
	EXPECT_EQ(SetupNone, SetupRole);
}

TEST_F(ClientSetUp, GivesUpAfterTheTriesOfItsState)
{
	int hellos = 0;
	// The bound ends the loop even if the client never gives up; the state check then fails.
	// Reading in every step keeps the hellos from piling up in the socket's buffer.
	for (int i = 0; i < 80 && GetNetworkState() == 1; ++i) {
		AdvanceTestTicks(500);
		NetworkProcessClientRequest();
		CInitMessage got;
		while (server.ReceiveMessage(got, 20)) {
			++hellos;
		}
	}
	EXPECT_EQ(10, GetNetworkState());
	EXPECT_EQ(SetupNone, SetupRole);
	EXPECT_EQ(49, hellos);
}

TEST_F(ClientSetUp, LeavesOnRequest)
{
	ReachWelcomed();
	NetworkDetachFromServer();
	Tick();
	CInitMessage got;
	ASSERT_TRUE(server.ReceiveSubType(SetupGoodBye, got));
	Deliver(PeerMessage(2, SetupGoodBye));
	EXPECT_EQ(9, GetNetworkState());
	// The clock stands still after the server's goodbye, yet five copies go out and the set-up
	// ends without waiting for an answer.
	NetworkProcessClientRequest();
	int seeYou = 0;
	while (server.ReceiveMessage(got, 100)) {
		seeYou += got.SubType == SetupSeeYou;
	}
	EXPECT_EQ(5, seeYou);
	EXPECT_EQ(11, GetNetworkState());
	EXPECT_EQ(SetupNone, SetupRole);
}

TEST_F(ClientSetUp, OwnChoicesGoToTheServer)
{
	ReachWelcomed();
	// Put straight into the synced state, in place of the map and state exchange. Slot 1 is the
	// one the welcome gave, and a changed race there is enough to make the next tick send the
	// choices.
	NetClientState = 5;
	LocalSetupState.Race[1] = 2;
	Tick();
	EXPECT_EQ(7, GetNetworkState());
	CInitMessage got;
	ASSERT_TRUE(server.ReceiveSubType(SetupState, got));
	ServerSetup wanted;
	got.GetState(wanted);
	EXPECT_EQ(2, wanted.Race[1]);
}

TEST_F(ClientSetUp, NothingIsHandledWhileTheMenusAreDown)
{
	MenusActive = 0;
	uint8_t wire[InitMessageSize];
	EncodeInitMessage(Welcome(), wire);
	// Called directly and not through the socket, because the return value matters: 0 says the
	// packet was not taken.
	EXPECT_EQ(0, ParseSetupPacket(wire, InitMessageSize));
	EXPECT_EQ(1, GetNetworkState());
}

TEST_F(ClientSetUp, MapNamesOutsideTheMapsFolderAreRefused)
{
	// The refused paths climb out of the folder, start at the root, lack the folder, hold an empty
	// folder name or a space, are empty, end wrongly or are overlong.
	const struct {
		std::string path;
		bool safe;
	} rows[] = {
		{"maps/a-b_(c).kvp", true}, {"../x", false},       {"/maps/x.kvp", false},  {"x.kvp", false},
		{"maps//b.kvp", false},     {"maps/a b.kvp", false}, {"", false},           {"maps/x.lua", false},
		{std::string(256, 'm'), false},
	};
	for (const auto &row : rows) {
		SCOPED_TRACE(row.path.substr(0, 40));
		// A refusal leaves the client in state 4, so each row starts again from 2, without the
		// name the row before may have left.
		NetClientState = 2;
		NetworkMapName.clear();
		CInitMessage map = PeerMessage(2, SetupMap);
		map.SetMapPath(row.path);
		map.MapUID = 1;
		testing::internal::CaptureStderr();
		Deliver(map);
		const std::string err = testing::internal::GetCapturedStderr();
		// Both kinds of row end in state 4, so this message is what tells a refused name from a
		// map that is merely absent.
		EXPECT_EQ(!row.safe, err.find("Unsecure map name!\n") != std::string::npos) << err;
		EXPECT_EQ(4, GetNetworkState()); // refused, or no such map here
		if (!row.safe) {
			EXPECT_EQ("", NetworkMapName);
		}
	}
}

// A map this host does not have is no match, whatever identifier the
// server names: the identifier of the map shown before (none here, 0) is
// no proof of the named one.
TEST_F(ClientSetUp, AMapThisHostLacksIsNoMatch)
{
	WriteMap(4242);
	NetClientState = 2;
	CInitMessage map = PeerMessage(2, SetupMap);
	map.SetMapPath("maps/missing.kvp");
	map.MapUID = static_cast<uint32_t>(Map.Info.MapUID);
	testing::internal::CaptureStderr();
	Deliver(map);
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(4, GetNetworkState());
	EXPECT_NE(std::string::npos, err.find("maps/missing.kvp")) << err;
	// The map that is there still matches.
	NetClientState = 2;
	map.SetMapPath("maps/net.kvp");
	map.MapUID = 4242;
	Deliver(map);
	EXPECT_EQ(3, GetNetworkState());
}

// A hostile row: the state it meets, the datagram, who sends it.
struct HostileRow
{
	const char *name;
	uint8_t state;
	// A function, so that the message is built when its row runs and not while the global table is
	// being set up.
	std::function<CInitMessage()> message;
	// Rows that leave this out get false: they come from the real server, and their content alone
	// must get them refused.
	bool fromImpostor;
};

// Starts from a table that would be accepted, so that a row's edit is the one reason to refuse it.
// The edit runs before SetHosts and can therefore change the message's fields as well as its
// entries.
CInitMessage WithConfigEdit(const std::function<void(CInitMessage &, NetworkHost *)> &edit)
{
	CInitMessage config = PeerMessage(2, SetupConfig);
	config.HostsCount = 3;
	NetworkHost hosts[PlayerMax];
	hosts[0].Host = LoopbackAddress();
	hosts[0].Port = htons(4000);
	hosts[0].PlyNr = 5;
	hosts[1].PlyNr = 2;
	hosts[2].PlyNr = 7;
	edit(config, hosts);
	config.SetHosts(hosts);
	return config;
}

CInitMessage WelcomeEdit(const std::function<void(CInitMessage &, NetworkHost *)> &edit)
{
	CInitMessage welcome = PeerMessage(2, SetupWelcome);
	NetworkHost hosts[PlayerMax];
	hosts[0].PlyNr = 1;
	edit(welcome, hosts);
	welcome.SetHosts(hosts);
	return welcome;
}

// Each message meets a state in which its kind can matter, such as a welcome in 1, a table in 5 or
// a go in 15; elsewhere it could be dropped as out of place and prove nothing. With 5 updates, a
// lag of 7 is no multiple and 3 is less than one update.
const HostileRow HostileRows[] = {
	{"impostor's quit", 5, [] { return PeerMessage(2, SetupServerQuit); }, true},
	{"impostor's welcome", 1, [] { return WelcomeEdit([](CInitMessage &, NetworkHost *) {}); }, true},
	{"impostor's table", 5, [] { return WithConfigEdit([](CInitMessage &, NetworkHost *) {}); }, true},
	{"impostor's go", 15, [] { return PeerMessage(2, SetupGo); }, true},
	{"impostor's ping", 5, [] { return PeerMessage(2, SetupAreYouThere); }, true},
	{"table of 0", 5, [] { return WithConfigEdit([](CInitMessage &m, NetworkHost *) { m.HostsCount = 0; }); }},
	{"table of 1", 5, [] { return WithConfigEdit([](CInitMessage &m, NetworkHost *) { m.HostsCount = 1; }); }},
	{"table of 17", 5, [] { return WithConfigEdit([](CInitMessage &m, NetworkHost *) { m.HostsCount = 17; }); }},
	{"table of 200", 5, [] { return WithConfigEdit([](CInitMessage &m, NetworkHost *) { m.HostsCount = 200; }); }},
	{"no self entry", 5,
	 [] { return WithConfigEdit([](CInitMessage &, NetworkHost *h) { h[1].Host = LoopbackAddress(); h[1].Port = 9; }); }},
	{"two self entries", 5, [] { return WithConfigEdit([](CInitMessage &, NetworkHost *h) { h[0] = NetworkHost(); h[0].PlyNr = 4; }); }},
	{"entries alike", 5,
	 [] {
		 // The server moves to entry 3, and entry 2 becomes a copy of the other client with player
		 // number 6. The numbers 5, 2, 6 and 7 all differ, so the repeated address and port are
		 // what is left to refuse.
		 return WithConfigEdit([](CInitMessage &m, NetworkHost *h) {
			 m.HostsCount = 4;
			 h[3] = h[2];
			 h[2] = h[0];
			 h[2].PlyNr = 6;
		 });
	 }},
	{"player number 999", 5, [] { return WithConfigEdit([](CInitMessage &, NetworkHost *h) { h[0].PlyNr = 999; }); }},
	{"player number twice", 5, [] { return WithConfigEdit([](CInitMessage &, NetworkHost *h) { h[2].PlyNr = 5; }); }},
	{"welcome to slot 0", 1, [] { return WelcomeEdit([](CInitMessage &, NetworkHost *h) { h[0].PlyNr = 0; }); }},
	{"welcome to slot 15", 1, [] { return WelcomeEdit([](CInitMessage &, NetworkHost *h) { h[0].PlyNr = 15; }); }},
	{"welcome to slot 999", 1, [] { return WelcomeEdit([](CInitMessage &, NetworkHost *h) { h[0].PlyNr = 999; }); }},
	{"welcome naming player 16", 1, [] { return WelcomeEdit([](CInitMessage &, NetworkHost *h) { h[4].PlyNr = 16; }); }},
	{"updates 0", 1, [] { return WelcomeEdit([](CInitMessage &m, NetworkHost *) { m.Updates = 0; }); }},
	{"lag 300", 1, [] { return WelcomeEdit([](CInitMessage &m, NetworkHost *) { m.Lag = 300; }); }},
	{"lag not whole updates", 1, [] { return WelcomeEdit([](CInitMessage &m, NetworkHost *) { m.Lag = 7; }); }},
	{"lag below updates", 1, [] { return WelcomeEdit([](CInitMessage &m, NetworkHost *) { m.Lag = 3; }); }},
	{"resync naming player 999", 6,
	 [] {
		 CInitMessage resync = PeerMessage(2, SetupResync);
		 NetworkHost hosts[PlayerMax];
		 hosts[3].PlyNr = 999;
		 resync.SetHosts(hosts);
		 return resync;
	 }},
};

TEST_F(ClientSetUp, HostileMessagesChangeNothingAndSaySoOnce)
{
	ReachWelcomed();
	for (const HostileRow &row : HostileRows) {
		SCOPED_TRACE(row.name);
		// State and role are set for every row, so that one row which does change them cannot
		// spoil the rows after it.
		NetClientState = row.state;
		SetupRole = SetupClient;
		NetworkHost before[PlayerMax];
		memcpy(before, Hosts, sizeof(Hosts));
		const int hostCount = NetworkHostCount;
		testing::internal::CaptureStderr();
		Deliver(row.message(), row.fromImpostor ? impostor : server);
		const std::string err = testing::internal::GetCapturedStderr();
		EXPECT_EQ(row.state, GetNetworkState());
		EXPECT_EQ(SetupClient, SetupRole);
		EXPECT_EQ(0, memcmp(before, Hosts, sizeof(Hosts)));
		EXPECT_EQ(hostCount, NetworkHostCount);
		// One newline means one line of report: a refusal is neither silent nor repeated.
		EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << err;
		CInitMessage answer;
		// The handler has already run inside Deliver, so an answer would be waiting by now and no
		// timeout is needed.
		EXPECT_FALSE(impostor.ReceiveMessage(answer, 0)) << "an impostor is never answered";
	}
}

TEST_F(ClientSetUp, StartedStateEndsOnlyOnAPacketOfAHostOfTheGame)
{
	ReachWelcomed();
	NetClientState = 5;
	// The table makes the server one of the game's hosts, with its real port, which the last step
	// relies on.
	Deliver(Config());
	NetClientState = 15;
	// Laid out like an in-game packet, with the cycle first and then a type byte. Both senders use
	// the same bytes, so only the address they come from can explain the different outcome.
	const uint8_t packet[12] = {25, 4, 0};
	testing::internal::CaptureStderr();
	impostor.SendBytes(enginePort, packet, sizeof(packet));
	PumpGameSocket();
	EXPECT_NE("", testing::internal::GetCapturedStderr());
	EXPECT_EQ(SetupClient, SetupRole);
	EXPECT_EQ(15, GetNetworkState());
	// The server is a host of the final table: its packet means the game
	// has started.
	server.SendBytes(enginePort, packet, sizeof(packet));
	PumpGameSocket();
	EXPECT_EQ(SetupNone, SetupRole);
}

} // namespace
