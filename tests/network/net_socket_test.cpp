// The socket layer on loopback.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "network/loopback.h"
#include "network/net_socket.h"

namespace {

TEST(NetSocket, ResolvesDottedAddressesAndRefusesTheEmptyName)
{
	EXPECT_EQ(0xffffffffu, NetResolveHost(""));
	EXPECT_EQ(0xffffffffu, NetResolveHost(nullptr));
	const uint32_t address = NetResolveHost("10.0.0.1");
	// Read byte by byte as it lies in memory, which proves network order whatever the machine's
	// own byte order.
	const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&address);
	EXPECT_EQ(10, bytes[0]);
	EXPECT_EQ(0, bytes[1]);
	EXPECT_EQ(0, bytes[2]);
	EXPECT_EQ(1, bytes[3]);
	EXPECT_EQ(LoopbackAddress(), NetResolveHost("localhost"));
	EXPECT_EQ(0xffffffffu, NetResolveHost("no-such-host.invalid"));
	EXPECT_STREQ("10.0.0.1", AddressText(address).Text);
}

TEST(NetSocket, DatagramsRememberTheirSender)
{
	LoopbackPeer a;
	LoopbackPeer b;
	ASSERT_GE(a.Sock, 0);
	ASSERT_GE(b.Sock, 0);
	EXPECT_EQ(0, NetSocketReady(b.Sock, 50)); // silent: the time passes
	ASSERT_EQ(3, NetSendUDP(a.Sock, LoopbackAddress(), b.Port, "abc", 3));
	ASSERT_EQ(1, NetSocketReady(b.Sock, 1000));
	char buffer[16];
	EXPECT_EQ(3, NetRecvUDP(b.Sock, buffer, sizeof(buffer)));
	EXPECT_EQ(LoopbackAddress(), LastPeerAddress);
	EXPECT_EQ(a.Port, LastPeerPort);
	EXPECT_EQ(-1, NetSocketReady(-1, 10));
}

TEST(NetSocket, TcpReceiveTellsNothingYetFromClosed)
{
	const int listener = NetOpenTCP(0);
	ASSERT_GE(listener, 0);
	sockaddr_in addr = {};
	addr.sin_family = AF_INET;
	addr.sin_addr.s_addr = LoopbackAddress();
	// Port 0 lets the system choose, and getsockname then tells the choice. A bound socket cannot
	// be bound again, so NetOpenTCP(0) has to leave it unbound.
	ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)));
	socklen_t len = sizeof(addr);
	getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
	ASSERT_EQ(0, NetListenTCP(listener));

	const int client = NetOpenTCP(0);
	ASSERT_EQ(client, NetConnectTCP(client, LoopbackAddress(), ntohs(addr.sin_port)));
	const int served = NetAcceptTCP(listener);
	ASSERT_GE(served, 0);
	EXPECT_EQ(served, LastTcpSocket);
	EXPECT_EQ(LoopbackAddress(), LastPeerAddress);

	ASSERT_EQ(0, NetSetNonBlocking(client));
	char buffer[8];
	// The results are the reverse of plain recv: 0 means nothing has come yet, and -1 below means
	// the other end has closed.
	EXPECT_EQ(0, NetRecvTCP(client, buffer, sizeof(buffer)));
	EXPECT_EQ(2, NetSendTCP(served, "hi", 2));
	ASSERT_EQ(1, NetSocketReady(client, 1000));
	EXPECT_EQ(2, NetRecvTCP(client, buffer, sizeof(buffer)));
	NetCloseTCP(served);
	// A close by the other end makes a socket readable too, so this wait ends with 1 although no
	// bytes follow.
	ASSERT_EQ(1, NetSocketReady(client, 1000));
	EXPECT_EQ(-1, NetRecvTCP(client, buffer, sizeof(buffer)));
	NetCloseTCP(client);
	NetCloseTCP(listener);
	// No address: refused at once.
	const int other = NetOpenTCP(0);
	EXPECT_EQ(-1, NetConnectTCP(other, 0xffffffffu, 1));
	NetCloseTCP(other);
}

TEST(NetSocket, SocketSetKeepsItsHighestAndReadyFlags)
{
	LoopbackPeer a;
	LoopbackPeer b;
	LoopbackPeer c;
	SocketSet set;
	set.Add(a.Sock);
	set.Add(c.Sock);
	set.Add(b.Sock);
	const int highest = std::max({a.Sock, b.Sock, c.Sock});
	EXPECT_EQ(highest, set.HighestSocket);
	NetSendUDP(a.Sock, LoopbackAddress(), b.Port, "x", 1);
	EXPECT_EQ(1, set.Wait(1000));
	EXPECT_EQ(1, set.IsReady(b.Sock));
	EXPECT_EQ(0, set.IsReady(a.Sock));
	EXPECT_EQ(0, set.IsReady(12345));
	// Removing the highest has to find the next one among those left: from 5, 6 and 7 it falls to
	// 6.
	set.Remove(highest);
	int next = 0;
	for (int s : {a.Sock, b.Sock, c.Sock}) {
		if (s != highest) {
			next = std::max(next, s);
		}
	}
	EXPECT_EQ(next, set.HighestSocket);
	EXPECT_EQ(2u, set.Members.size());
	// One of the three is gone already, so removing a socket that is not in the set must do no
	// harm.
	set.Remove(a.Sock);
	set.Remove(b.Sock);
	set.Remove(c.Sock);
	EXPECT_EQ(0, set.HighestSocket);
}

TEST(NetSocket, LocalAddressesLeaveOutLoopbackAndRepeats)
{
	EXPECT_EQ(0, NetListLocalAddresses(-1));
	LoopbackPeer a;
	const int count = NetListLocalAddresses(a.Sock);
	ASSERT_LE(count, MaxLocalAddresses);
	for (int i = 0; i < count; ++i) {
		EXPECT_NE(LoopbackAddress(), LocalInterfaceAddresses[i]);
		for (int j = 0; j < i; ++j) {
			EXPECT_NE(LocalInterfaceAddresses[j], LocalInterfaceAddresses[i]);
		}
	}
}

} // namespace
