// The socket layer: plain functions over IPv4 BSD sockets for the set-up
// and in-game protocols (UDP) and the meta-server client (TCP). Addresses
// are 32-bit values in network byte order; UDP send ports are in network
// order, the ports given to the open and connect functions in host order.
#pragma once

#include <cstdint>
#include <vector>

// Who the last datagram came from, the peer of the last accepted
// connection, or the local address a socket was last bound to (network
// order both).
extern uint32_t LastPeerAddress;
extern uint16_t LastPeerPort;
// The socket of the last TCP open, receive or accept.
extern int LastTcpSocket;

constexpr int MaxLocalAddresses = 10;
// The addresses NetListLocalAddresses found (network order).
extern uint32_t LocalInterfaceAddresses[MaxLocalAddresses];

int NetStartup();
void NetShutdown();
// A datagram socket, bound to all local addresses on port (host order)
// unless port is 0; -1 on failure.
int NetOpenUDP(int port);
int NetCloseUDP(int sock);
// A stream socket, bound with SO_REUSEADDR to port (host order) unless port
// is 0; -1 on failure.
int NetOpenTCP(int port);
int NetCloseTCP(int sock);
// Connects sock to address (network order) at port (host order); sock on
// success, -1 on failure (the caller still owns sock).
int NetConnectTCP(int sock, uint32_t address, int port);
int NetSetNonBlocking(int sock);
// 1 readable, 0 the timeout passed, -1 an error.
int NetSocketReady(int sock, int timeoutMs);
// One datagram: its length, or -1.
int NetRecvUDP(int sock, void *buffer, int size);
// The byte count, 0 when nothing waits on a non-blocking socket, -1 when
// the peer closed or on another error.
int NetRecvTCP(int sock, void *buffer, int size);
int NetSendUDP(int sock, uint32_t address, uint16_t port, const void *buffer, int length);
int NetSendTCP(int sock, const void *buffer, int length);
int NetListenTCP(int sock);
int NetAcceptTCP(int sock);
// The address (network order) of a dotted address or host name; the empty
// text and names that do not resolve give 0xffffffff.
uint32_t NetResolveHost(const char *host);
// Fills LocalInterfaceAddresses with the up, non-loopback IPv4 interfaces'
// addresses (at most 10, no repeats); the count.
int NetListLocalAddresses(int sock);

// A set of sockets to wait on at once.
class SocketSet
{
public:
	void Add(int sock);
	void Remove(int sock);
	// Waits for any member to be readable and sets the ready flags; the
	// select result.
	int Wait(int timeoutMs);
	int IsReady(int sock) const;

	std::vector<int> Members;
	std::vector<int> ReadyFlags;
	int HighestSocket = 0;
};

// The dotted text of an address in network order.
struct DottedAddress
{
	char Text[16];
};
DottedAddress AddressText(uint32_t address);
