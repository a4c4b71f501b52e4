// The socket layer over BSD sockets, IPv4 only.
#include "network/net_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>

// Wraps the system's socket calls so that callers deal only in plain descriptors and integers. A
// socket is opened, perhaps bound, then used for datagrams, or for a connection after connect or
// listen and accept; whoever opened it closes it. Receive, accept and bind leave the other side's
// or the bound address in shared variables that the next such call overwrites, so read them at
// once. Waiting is done with select, for one socket or for a SocketSet.
uint32_t LastPeerAddress = 0;
uint16_t LastPeerPort = 0;
int LastTcpSocket = -1;
uint32_t LocalInterfaceAddresses[MaxLocalAddresses];

DottedAddress AddressText(uint32_t address)
{
	DottedAddress text;
	const unsigned char *b = reinterpret_cast<const unsigned char *>(&address);
	snprintf(text.Text, sizeof(text.Text), "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
	return text;
}

int NetStartup()
{
	return 0;
}

void NetShutdown()
{
}

// Binds sock to all local addresses on port (host order) and remembers the
// bound address; on failure says so and closes sock.
static int BindAnyAddress(int sock, int port)
{
	sockaddr_in addr = {};
	addr.sin_family = AF_INET;
	addr.sin_addr.s_addr = htonl(INADDR_ANY);
	addr.sin_port = htons(static_cast<uint16_t>(port));
	if (bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) < 0) {
		fprintf(stderr, "Couldn't bind to local port\n");
		fflush(stderr);
		close(sock);
		return -1;
	}
	LastPeerAddress = addr.sin_addr.s_addr;
	LastPeerPort = addr.sin_port;
	return sock;
}

int NetOpenUDP(int port)
{
	const int sock = socket(AF_INET, SOCK_DGRAM, 0);
	if (sock < 0) {
		return -1;
	}
	// An unbound socket gets its port from the system at the first send.
	return port ? BindAnyAddress(sock, port) : sock;
}

int NetCloseUDP(int sock)
{
	return close(sock);
}

int NetOpenTCP(int port)
{
	const int sock = socket(AF_INET, SOCK_STREAM, 0);
	if (sock < 0) {
		return -1;
	}
	if (port) {
		const int on = 1;
		// Has to come before the bind: it lets a port be taken again while old connections on it
		// are still timing out.
		setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
		if (BindAnyAddress(sock, port) < 0) {
			// BindAnyAddress has closed sock already.
			return -1;
		}
	}
	LastTcpSocket = sock;
	return sock;
}

int NetCloseTCP(int sock)
{
	return close(sock);
}

int NetConnectTCP(int sock, uint32_t address, int port)
{
	// This is what NetResolveHost gives on failure, so its result can be passed in unchecked.
	if (address == 0xffffffffu) {
		return -1;
	}
	const int on = 1;
	setsockopt(sock, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on));
	// No lingering on close: the option takes the whole record.
	linger off = {};
	setsockopt(sock, SOL_SOCKET, SO_LINGER, &off, sizeof(off));
	sockaddr_in addr = {};
	addr.sin_family = AF_INET;
	addr.sin_addr.s_addr = address;
	addr.sin_port = htons(static_cast<uint16_t>(port));
	if (connect(sock, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) < 0) {
		fprintf(stderr, "connect to %s:%d failed\n", AddressText(address).Text, port);
		return -1;
	}
	return sock;
}

int NetSetNonBlocking(int sock)
{
	// The old flags are read first so that setting O_NONBLOCK keeps the others.
	const int flags = fcntl(sock, F_GETFL, 0);
	if (flags < 0) {
		return flags;
	}
	return fcntl(sock, F_SETFL, flags | O_NONBLOCK);
}

int NetSocketReady(int sock, int timeoutMs)
{
	// FD_SET with a number outside this range would write outside the set.
	if (sock < 0 || sock >= FD_SETSIZE) {
		return -1;
	}
	for (;;) {
		// select changes the set and may change the timeout, so both are made anew for each try.
		// After a signal the full wait starts again, so the call can last longer than timeoutMs.
		fd_set set;
		FD_ZERO(&set);
		FD_SET(sock, &set);
		// 2500 ms becomes 2 s and 500000 us.
		timeval tv = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
		const int result = select(sock + 1, &set, nullptr, nullptr, &tv);
		if (result >= 0 || errno != EINTR) {
			return result;
		}
	}
}

int NetRecvUDP(int sock, void *buffer, int size)
{
	sockaddr_in from = {};
	socklen_t len = sizeof(from);
	const ssize_t got = recvfrom(sock, buffer, size, 0, reinterpret_cast<sockaddr *>(&from), &len);
	if (got < 0) {
		printf("%s:%d: Could not read from UDP socket\n", __FILE__, __LINE__);
		return -1;
	}
	// Both stay in network order, so they can go straight back into NetSendUDP as a reply address.
	// A failed read leaves the previous sender in place.
	LastPeerAddress = from.sin_addr.s_addr;
	LastPeerPort = from.sin_port;
	return static_cast<int>(got);
}

int NetRecvTCP(int sock, void *buffer, int size)
{
	LastTcpSocket = sock;
	const ssize_t got = recv(sock, buffer, size, 0);
	if (got > 0) {
		return static_cast<int>(got);
	}
	if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
		return 0;
	}
	// recv gives 0 when the peer has closed; that becomes -1 here, which keeps 0 free for "nothing
	// waiting".
	return -1;
}

int NetSendUDP(int sock, uint32_t address, uint16_t port, const void *buffer, int length)
{
	sockaddr_in to = {};
	to.sin_family = AF_INET;
	to.sin_addr.s_addr = address;
	to.sin_port = port;
	return static_cast<int>(sendto(sock, buffer, length, 0, reinterpret_cast<sockaddr *>(&to), sizeof(to)));
}

int NetSendTCP(int sock, const void *buffer, int length)
{
	// Without MSG_NOSIGNAL, sending on a connection the peer has closed would raise SIGPIPE, which
	// ends the process by default.
	return static_cast<int>(send(sock, buffer, length, MSG_NOSIGNAL));
}

int NetListenTCP(int sock)
{
	return listen(sock, 16);
}

int NetAcceptTCP(int sock)
{
	sockaddr_in from = {};
	socklen_t len = sizeof(from);
	const int conn = accept(sock, reinterpret_cast<sockaddr *>(&from), &len);
	LastPeerAddress = from.sin_addr.s_addr;
	LastPeerPort = from.sin_port;
	LastTcpSocket = conn;
	return conn;
}

uint32_t NetResolveHost(const char *host)
{
	if (!host || !*host) {
		return 0xffffffffu;
	}
	in_addr addr;
	// Dotted text is converted here without a name lookup.
	if (inet_aton(host, &addr)) {
		return addr.s_addr;
	}
	addrinfo hints = {};
	// Asking for IPv4 only is what makes the sockaddr_in cast below valid.
	hints.ai_family = AF_INET;
	addrinfo *found = nullptr;
	if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) {
		return 0xffffffffu;
	}
	const uint32_t result = reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr.s_addr;
	freeaddrinfo(found);
	return result;
}

int NetListLocalAddresses(int sock)
{
	if (sock == -1) {
		return 0;
	}
	char buffer[4096];
	ifconf conf = {};
	conf.ifc_len = sizeof(buffer);
	conf.ifc_buf = buffer;
	if (ioctl(sock, SIOCGIFCONF, &conf) < 0) {
		return 0;
	}
	// The ioctl has set ifc_len to the bytes it filled in.
	const int records = conf.ifc_len / static_cast<int>(sizeof(ifreq));
	int count = 0;
	for (int i = 0; i < records && count < MaxLocalAddresses; ++i) {
		ifreq req = conf.ifc_req[i];
		if (req.ifr_addr.sa_family != AF_INET) {
			continue;
		}
		const uint32_t address = reinterpret_cast<sockaddr_in *>(&req.ifr_addr)->sin_addr.s_addr;
		// The address and the flags share a union in ifreq, so each query works on a copy of the
		// record.
		ifreq flags = req;
		if (ioctl(sock, SIOCGIFFLAGS, &flags) < 0) {
			continue;
		}
		if (!(flags.ifr_flags & IFF_UP) || (flags.ifr_flags & IFF_LOOPBACK)) {
			continue;
		}
		// A point-to-point interface counts only if its far end's address can be read.
		if (flags.ifr_flags & IFF_POINTOPOINT) {
			ifreq dest = req;
			if (ioctl(sock, SIOCGIFDSTADDR, &dest) < 0) {
				continue;
			}
		}
		if (std::find(LocalInterfaceAddresses, LocalInterfaceAddresses + count, address) ==
		    LocalInterfaceAddresses + count) {
			LocalInterfaceAddresses[count++] = address;
		}
	}
	return count;
}

void SocketSet::Add(int sock)
{
	Members.push_back(sock);
	// Members and ReadyFlags run in parallel, index by index; a new socket is not ready until a
	// Wait says so.
	ReadyFlags.push_back(0);
	HighestSocket = std::max(HighestSocket, sock);
}

void SocketSet::Remove(int sock)
{
	for (size_t i = 0; i < Members.size(); ++i) {
		if (Members[i] == sock) {
			Members.erase(Members.begin() + i);
			ReadyFlags.erase(ReadyFlags.begin() + i);
			break;
		}
	}
	if (sock == HighestSocket) {
		// Only the loss of the highest socket calls for a new search. An empty set goes back to 0.
		HighestSocket = Members.empty() ? 0 : *std::max_element(Members.begin(), Members.end());
	}
}

int SocketSet::Wait(int timeoutMs)
{
	for (;;) {
		fd_set set;
		FD_ZERO(&set);
		for (int sock : Members) {
			if (sock >= 0 && sock < FD_SETSIZE) {
				FD_SET(sock, &set);
			}
		}
		timeval tv = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
		const int result = select(HighestSocket + 1, &set, nullptr, nullptr, &tv);
		if (result < 0 && errno == EINTR) {
			continue;
		}
		// On a timeout or an error all flags are cleared, so no readiness from an earlier Wait is
		// left over. Sockets that select cannot hold are never ready.
		for (size_t i = 0; i < Members.size(); ++i) {
			const int sock = Members[i];
			ReadyFlags[i] = result > 0 && sock >= 0 && sock < FD_SETSIZE && FD_ISSET(sock, &set);
		}
		return result;
	}
}

// Answers from the last Wait without asking the system again; a socket that is not in the set
// gives 0.
int SocketSet::IsReady(int sock) const
{
	for (size_t i = 0; i < Members.size(); ++i) {
		if (Members[i] == sock) {
			return ReadyFlags[i];
		}
	}
	return 0;
}
