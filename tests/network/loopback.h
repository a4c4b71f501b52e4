// Test peers on loopback: UDP sockets bound to 127.0.0.1 on a port the
// system picks, the engine's game socket opened the same way, and a pump
// that hands what reached the game socket to the network-event handler.
// Every wait is bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "network/net_socket.h"
#include "network/network.h"
#include "network/setup_messages.h"

inline uint32_t LoopbackAddress()
{
	return htonl(INADDR_LOOPBACK);
}

// A socket bound to 127.0.0.1 on a free port; the port in network order.
inline int OpenLoopbackUdp(uint16_t &port)
{
	const int sock = socket(AF_INET, SOCK_DGRAM, 0);
	sockaddr_in addr = {};
	addr.sin_family = AF_INET;
	addr.sin_addr.s_addr = LoopbackAddress();
	addr.sin_port = 0;
	if (sock < 0 || bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) < 0) {
		if (sock >= 0) {
			close(sock);
		}
		return -1;
	}
	socklen_t len = sizeof(addr);
	getsockname(sock, reinterpret_cast<sockaddr *>(&addr), &len);
	port = addr.sin_port;
	return sock;
}

class LoopbackPeer
{
public:
	LoopbackPeer() { Sock = OpenLoopbackUdp(Port); }
	~LoopbackPeer()
	{
		if (Sock >= 0) {
			close(Sock);
		}
	}
	LoopbackPeer(const LoopbackPeer &) = delete;
	LoopbackPeer &operator=(const LoopbackPeer &) = delete;

	void SendBytes(uint16_t to, const void *data, int length) const
	{
		NetSendUDP(Sock, LoopbackAddress(), to, data, length);
	}
	// The message as it is, without the version stamp of the engine's send.
	void Send(uint16_t to, const CInitMessage &message) const
	{
		uint8_t wire[InitMessageSize];
		EncodeInitMessage(message, wire);
		SendBytes(to, wire, InitMessageSize);
	}
	// One datagram within timeoutMs: its length, or -1.
	int Receive(uint8_t *buffer, int size, int timeoutMs = 1000) const
	{
		if (NetSocketReady(Sock, timeoutMs) != 1) {
			return -1;
		}
		return static_cast<int>(recv(Sock, buffer, size, 0));
	}
	bool ReceiveMessage(CInitMessage &message, int timeoutMs = 1000) const
	{
		uint8_t buffer[1024];
		const int length = Receive(buffer, sizeof(buffer), timeoutMs);
		return length >= 0 && DecodeInitMessage(buffer, length, message);
	}
	// The next message of the sub-type, skipping others, within a bound.
	bool ReceiveSubType(uint8_t subType, CInitMessage &message, int tries = 20) const
	{
		for (int i = 0; i < tries; ++i) {
			if (!ReceiveMessage(message, 500)) {
				return false;
			}
			if (message.SubType == subType) {
				return true;
			}
		}
		return false;
	}
	// Reads whatever waits, without blocking.
	void Drain() const
	{
		uint8_t buffer[1024];
		for (int i = 0; i < 1000 && Receive(buffer, sizeof(buffer), 0) >= 0; ++i) {
		}
	}

	int Sock = -1;
	uint16_t Port = 0; // network order
};

// The engine's game socket on 127.0.0.1 at a free port (network order).
inline uint16_t OpenEngineGameSocket()
{
	uint16_t port = 0;
	GameSocket = OpenLoopbackUdp(port);
	return port;
}

// Closed as the engine closes it at the end of a network game: no hosts
// left, and the next cycle counts ready (a test that stopped a cycle waiting
// for a peer would otherwise hold up the first cycle of the next game).
inline void CloseEngineGameSocket()
{
	ExitNetwork1();
}

// Hands every datagram that reaches the game socket within waitMs (and
// those right after it) to the network-event handler; the count.
inline int PumpGameSocket(int waitMs = 500)
{
	int count = 0;
	for (int i = 0; i < 100 && NetSocketReady(GameSocket, count ? 50 : waitMs) == 1; ++i) {
		NetworkReceive();
		++count;
	}
	return count;
}

// A set-up message as a peer builds it, with the right versions.
inline CInitMessage PeerMessage(uint8_t type, uint8_t subType)
{
	CInitMessage message;
	message.Type = type;
	message.SubType = subType;
	message.Version = SetupEngineVersion;
	message.ProtocolVersion = SetupProtocolVersion;
	message.Lag = 10;
	message.Updates = 5;
	return message;
}
