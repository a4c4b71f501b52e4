// The meta-server client.
#include "network/metaserver.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kestrovan/kestrovan.h"
#include "network/net_socket.h"
#include "network/network.h"

// Keeps one TCP connection to a server, on which text requests go out and replies come back.
// MetaInit comes first: it connects, then logs in through the same MetaSend and MetaReceive that
// later requests use. They share MetaSocket, which stays set until MetaClose. Replies are plain
// text and are taken apart by line.
int MetaSocket = -1;

constexpr int MetaFirstPort = 1234;
constexpr int MetaPortTries = 10;
constexpr int MetaReplyMax = 1024;
constexpr int MetaReplyWaitMs = 5000;

int MetaInit()
{
	for (int port = MetaFirstPort; port < MetaFirstPort + MetaPortTries; ++port) {
		const int sock = NetOpenTCP(port);
		if (sock == -1) {
			continue;
		}
		// A host that does not resolve comes back as 0xffffffff, which NetConnectTCP refuses, so
		// that too counts as a failed try.
		if (NetConnectTCP(sock, NetResolveHost(MetaHost.c_str()), MetaPort) == -1) {
			NetCloseTCP(sock); // the port is free for the next try
			continue;
		}
		// From here on MetaSocket holds the connection, even when the login fails; MetaClose gives
		// it up.
		MetaSocket = sock;
		if (MetaSend("Login", "%s", "") == -1) {
			return -1;
		}
		std::string reply;
		if (MetaReceive(reply) == -1) {
			return -1;
		}
		return MetaReplyOK(reply) ? 0 : -1;
	}
	return -1;
}

// A header line: line breaks would start a line of their own.
static std::string OneLine(const std::string &text)
{
	std::string line;
	for (char c : text) {
		if (c != '\n' && c != '\r') {
			line += c;
		}
	}
	return line;
}

int MetaSend(const char *command, const char *format, ...)
{
	std::vector<char> args(OneLine(LocalPlayerName).size() + GameName.size() + strlen(command) + 100);
	for (;;) {
		va_list ap;
		// vsnprintf uses up ap, so each try has to start it anew.
		va_start(ap, format);
		const int needed = vsnprintf(args.data(), args.size(), format, ap);
		va_end(ap);
		if (needed < 0) {
			args.resize(args.size() * 2);
		} else if (static_cast<size_t>(needed) >= args.size()) {
			// needed leaves out the closing null: 120 characters do not fit in 120 bytes, so the
			// buffer grows to 121.
			args.resize(needed + 1);
		} else {
			break;
		}
	}
	const std::string request = "<Kestrovan>\n" + OneLine(LocalPlayerName) + "\n" + OneLine(GameName) + "\n" +
	                            KESTROVAN_VERSION_TEXT "\n" + OneLine(command) + "\n" + args.data() + "\n";
	return NetSendTCP(MetaSocket, request.data(), static_cast<int>(request.size()));
}

int MetaReceive(std::string &reply)
{
	if (NetSocketReady(MetaSocket, MetaReplyWaitMs) != 1) {
		return -1;
	}
	char buffer[MetaReplyMax];
	const int got = NetRecvTCP(MetaSocket, buffer, sizeof(buffer));
	if (got <= 0) {
		return -1;
	}
	// A reply ends in a newline, so that its last line is a whole line.
	reply.assign(buffer, got);
	if (reply.back() != '\n') {
		reply += '\n';
	}
	return static_cast<int>(reply.size());
}

bool MetaReplyOK(const std::string &reply)
{
	return reply == "OK\n" || reply == "OK\r\n";
}

// With "OK\na\nb\n" and n = 1, at starts at 3, behind the status line, moves to 5 and the field is
// "b". On -1 field is left as it was.
int MetaReplyField(const std::string &reply, int n, std::string &field)
{
	size_t at = reply.find('\n');
	if (at == std::string::npos) {
		return -1;
	}
	++at;
	for (int i = 0; i < n; ++i) {
		const size_t next = reply.find('\n', at);
		if (next == std::string::npos) {
			return -1;
		}
		at = next + 1;
	}
	if (at < reply.size() && reply[at] == '\n') {
		++at; // an empty line is skipped
	}
	const size_t end = reply.find('\n', at);
	if (end == std::string::npos) {
		return -1;
	}
	field = reply.substr(at, end - at);
	return 0;
}

int MetaClose()
{
	if (MetaSocket != -1) {
		NetCloseTCP(MetaSocket);
		// Makes a second call do nothing, rather than close a descriptor number that may be in use
		// again.
		MetaSocket = -1;
	}
	return 0;
}
