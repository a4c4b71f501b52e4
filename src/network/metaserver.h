// The meta-server client: a TCP text protocol where games announce
// themselves. SetMetaServer (a script function) stores where the server is;
// the rest is for callers in the engine.
#pragma once

#include <string>

// The connected socket, -1 without one.
extern int MetaSocket;

// Connects from the first usable local port of 1234-1243 and logs in: 0 when
// the server answered "OK", else -1.
int MetaInit();
// Sends one request: the header lines, the command, the arguments formatted
// printf style and a final newline. The bytes sent, or -1.
int MetaSend(const char *command, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Reads one reply of up to 1024 bytes (5 s at most) into reply, with a
// newline appended: its length, or -1.
int MetaReceive(std::string &reply);
// The reply is exactly "OK\n" or "OK\r\n".
bool MetaReplyOK(const std::string &reply);
// The n-th field line after the status line: 0 and the field, or -1.
int MetaReplyField(const std::string &reply, int n, std::string &field);
int MetaClose();
