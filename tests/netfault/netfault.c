/* A lossy network for the tests: loaded with LD_PRELOAD into an engine, it
 * stands between the engine and sendto. In-game datagrams (12 + 8 n bytes,
 * at most 84) are dropped, sent twice or held back behind the next one, by
 * the percentages and the seed of the environment:
 *
 *   NETFAULT_SEED     seed of the shim's own generator (default 1)
 *   NETFAULT_DROP     percent of datagrams dropped (default 0)
 *   NETFAULT_DUP      percent sent twice (default 0)
 *   NETFAULT_REORDER  percent held back and sent after the next (default 0)
 *   NETFAULT_UNTIL    game datagrams after which all pass (default: none)
 *   NETFAULT_REPORT   a file that gets "resends N" at exit: the resend
 *                     requests (type 8) this process sent
 *
 * Set-up messages (416 bytes) and everything else pass unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/types.h>

typedef ssize_t (*sendto_fn)(int, const void *, size_t, int, const struct sockaddr *, socklen_t);

static sendto_fn real_sendto;
static uint32_t state = 1;
static int drop, dup, reorder;
static long until = -1, seen;
static long resends;
static const char *report;

/* The held-back datagram. */
static int held;
static int held_fd;
static unsigned char held_data[84];
static size_t held_len;
static struct sockaddr_storage held_to;
static socklen_t held_to_len;

static int number(const char *name, int fallback)
{
	const char *v = getenv(name);
	return v ? atoi(v) : fallback;
}

static int chance(int percent)
{
	state = state * 1103515245u + 12345u;
	return (int)((state >> 16) % 100) < percent;
}

static void write_report(void)
{
	FILE *f;
	if (!report) {
		return;
	}
	f = fopen(report, "w");
	if (f) {
		fprintf(f, "resends %ld\n", resends);
		fclose(f);
	}
}

__attribute__((constructor)) static void start(void)
{
	real_sendto = (sendto_fn)dlsym(RTLD_NEXT, "sendto");
	state = (uint32_t)number("NETFAULT_SEED", 1);
	drop = number("NETFAULT_DROP", 0);
	dup = number("NETFAULT_DUP", 0);
	reorder = number("NETFAULT_REORDER", 0);
	report = getenv("NETFAULT_REPORT");
	until = number("NETFAULT_UNTIL", -1);
	atexit(write_report);
}

static int is_game_packet(size_t len)
{
	return len >= 12 && len <= 84 && (len - 12) % 8 == 0;
}

ssize_t sendto(int fd, const void *buf, size_t len, int flags, const struct sockaddr *to,
               socklen_t tolen)
{
	ssize_t sent;
	if (!real_sendto) {
		real_sendto = (sendto_fn)dlsym(RTLD_NEXT, "sendto");
	}
	if (!is_game_packet(len)) {
		return real_sendto(fd, buf, len, flags, to, tolen);
	}
	if (len == 20 && ((const unsigned char *)buf)[1] == 8) {
		++resends;
		write_report(); /* a killed process writes no report at exit */
	}
	if (until >= 0 && ++seen > until) {
		return real_sendto(fd, buf, len, flags, to, tolen);
	}
	if (chance(drop)) {
		return (ssize_t)len;
	}
	if (!held && chance(reorder) && tolen <= sizeof(held_to)) {
		held = 1;
		held_fd = fd;
		memcpy(held_data, buf, len);
		held_len = len;
		memcpy(&held_to, to, tolen);
		held_to_len = tolen;
		return (ssize_t)len;
	}
	sent = real_sendto(fd, buf, len, flags, to, tolen);
	if (chance(dup)) {
		real_sendto(fd, buf, len, flags, to, tolen);
	}
	if (held) {
		held = 0;
		real_sendto(held_fd, held_data, held_len, flags, (struct sockaddr *)&held_to, held_to_len);
	}
	return sent;
}
