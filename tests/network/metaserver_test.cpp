// The meta-server client against a fake meta server in Python on loopback.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kestrovan/kestrovan.h"
#include "network/metaserver.h"
#include "network/net_socket.h"
#include "network/network.h"

namespace {

// A listening socket on port (all addresses): the port is held; -1 when
// someone else holds it already.
int HoldPort(int port)
{
	const int sock = socket(AF_INET, SOCK_STREAM, 0);
	// Past connections of the engine from the port may wait out their
	// close; a listener holds the port all the same.
	const int on = 1;
	setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
	sockaddr_in addr = {};
	addr.sin_family = AF_INET;
	addr.sin_port = htons(port);
	if (bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) < 0 || listen(sock, 1) < 0) {
		close(sock);
		return -1;
	}
	return sock;
}

bool PortFree(int port)
{
	const int sock = HoldPort(port);
	if (sock < 0) {
		return false;
	}
	close(sock);
	return true;
}

struct MetaExchange
{
	int result = -2;
	int port = 0;
	std::string request;
};

// Runs MetaInit against a fake server answering reply.
MetaExchange LoginWith(const std::string &reply)
{
	MetaExchange exchange;
	const std::string command = "python3 " KESTROVAN_SOURCE_DIR "/tests/network/fake_metaserver.py \"" + reply + "\"";
	FILE *server = popen(command.c_str(), "r");
	if (!server) {
		return exchange;
	}
	char line[8192];
	if (fgets(line, sizeof(line), server)) {
		MetaHost = "127.0.0.1";
		MetaPort = atoi(line);
		exchange.result = MetaInit();
		MetaClose();
		if (fgets(line, sizeof(line), server)) {
			const std::string json = line;
			const size_t colon = json.find("\"port\": ");
			exchange.port = atoi(json.c_str() + colon + 8);
			const size_t at = json.find("\"request\": \"") + 12;
			std::string raw = json.substr(at, json.rfind('"') - at);
			for (size_t i = 0; i < raw.size(); ++i) {
				if (raw[i] == '\\' && i + 1 < raw.size()) {
					exchange.request += raw[i + 1] == 'n' ? '\n' : raw[i + 1] == 'r' ? '\r' : raw[i + 1];
					++i;
				} else {
					exchange.request += raw[i];
				}
			}
		}
	}
	pclose(server);
	return exchange;
}

class MetaServer : public ::testing::Test
{
protected:
	void SetUp() override
	{
		savedName = LocalPlayerName;
		savedGame = GameName;
		SetLocalPlayerNameText("NA\nME");
		GameName = "GA\r\nME";
	}
	void TearDown() override
	{
		SetLocalPlayerNameText(savedName.c_str());
		GameName = savedGame;
		MetaHost.clear();
		MetaPort = 0;
	}
	std::string savedName;
	std::string savedGame;
};

// One test for both, so that they do not race for the ports; other test
// runs on the machine may hold some of them for a moment, so the port is
// checked again on a retry before a miss counts.
TEST_F(MetaServer, LoginSendsTheHeaderLinesFromTheFirstFreePort)
{
	const MetaExchange ok = LoginWith("'OK\\n'");
	EXPECT_EQ(0, ok.result);
	EXPECT_EQ("<Kestrovan>\nNAME\nGAME\n2.2.4\nLogin\n\n", ok.request);
	EXPECT_EQ(-1, LoginWith("'NO\\n'").result);
	EXPECT_EQ(0, LoginWith("'OK\\r\\n'").result);
	EXPECT_EQ(-1, MetaSocket);

	int plain = 0;
	int skipped = 0;
	for (int attempt = 0; attempt < 3 && (plain != 1234 || skipped != 1237); ++attempt) {
		if (plain != 1234) {
			plain = PortFree(1234) ? LoginWith("'OK\\n'").port : 1234;
		}
		if (skipped != 1237) {
			std::vector<int> held;
			for (int port = 1234; port <= 1236; ++port) {
				held.push_back(HoldPort(port));
			}
			const MetaExchange next = PortFree(1237) ? LoginWith("'OK\\n'") : MetaExchange{0, 1237, ""};
			for (int sock : held) {
				if (sock >= 0) {
					close(sock);
				}
			}
			EXPECT_EQ(0, next.result);
			skipped = next.port;
		}
	}
	EXPECT_EQ(1234, plain);
	EXPECT_EQ(1237, skipped);
}

TEST_F(MetaServer, NoServerNoLogin)
{
	MetaHost = "";
	MetaPort = 1;
	EXPECT_EQ(-1, MetaInit());
	EXPECT_EQ(-1, MetaSocket);
}

TEST(MetaReplies, StatusAndFields)
{
	EXPECT_TRUE(MetaReplyOK("OK\n"));
	EXPECT_TRUE(MetaReplyOK("OK\r\n"));
	EXPECT_FALSE(MetaReplyOK("OK"));
	EXPECT_FALSE(MetaReplyOK("OK\r\n\n"));
	std::string field;
	const std::string reply = "OK\nalpha\nbeta\n";
	EXPECT_EQ(0, MetaReplyField(reply, 0, field));
	EXPECT_EQ("alpha", field);
	EXPECT_EQ(0, MetaReplyField(reply, 1, field));
	EXPECT_EQ("beta", field);
	EXPECT_EQ(-1, MetaReplyField(reply, 2, field));
	EXPECT_EQ(-1, MetaReplyField("OK", 0, field));
}

} // namespace
