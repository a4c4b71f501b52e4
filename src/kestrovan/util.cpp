// Small shared utilities (see util.h).
#include "kestrovan/util.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

uint32_t SyncRandSeed;

void InitSyncRandom()
{
	// The fixed start value gives every reset the same sequence: the first number drawn after it
	// is 0x8765, 34661.
	SyncRandSeed = 0x87654321u;
}

int NextSyncRandom()
{
	// Linear congruential step on 32 bits; only the upper half is handed out
	// because the low bits of such a generator repeat with short periods.
	const uint32_t old = SyncRandSeed;
	// Unsigned arithmetic wraps modulo 2^32 by definition, so the step gives the same seed on
	// every platform.
	SyncRandSeed = old * 1221679585u + 1u;
	return static_cast<int>(old >> 16);
}

int ClampToInt(long long value)
{
	// Both limits are compared as long long, before the cast narrows the value.
	return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

int IntSqrt(int n)
{
	if (n < 1) {
		return 0;
	}
	uint32_t rest = static_cast<uint32_t>(n);
	uint32_t root = 0;
	// Digit-by-digit method: bit walks down the even powers of two.
	for (uint32_t bit = 1u << 30; bit != 0; bit >>= 2) {
		// For n = 10 the bits above 4 do not fit; bit 4 leaves rest 6 and root 4, then bit 1 tests
		// 5 <= 6 and makes root 2 | 1 = 3.
		if ((root | bit) <= rest) {
			rest -= root | bit;
			root = (root >> 1) | bit;
		} else {
			root >>= 1;
		}
	}
	return static_cast<int>(root);
}

int CopyStringBounded(char *dst, size_t size, const char *src)
{
	if (!dst || !src) {
		return BoundedInvalid;
	}
	const size_t len = BoundedLength(src, size);
	// A size of 0 also ends here, since the bounded length is then 0.
	if (len >= size) {
		return BoundedTooLong;
	}
	memcpy(dst, src, len + 1);
	return BoundedOk;
}

size_t BoundedLength(const char *text, size_t max)
{
	const void *end = memchr(text, '\0', max);
	return end ? static_cast<size_t>(static_cast<const char *>(end) - text) : max;
}

int CopyStringBoundedN(char *dst, size_t size, const char *src, long count)
{
	if (!dst || !src || size == 0) {
		return BoundedInvalid;
	}
	size_t n = BoundedLength(src, count == -1 ? size : static_cast<size_t>(count));
	// With size 4 and "abcdef", count -1 stores "abc", count 2 stores "ab", and count 6 empties
	// dst.
	if (n >= size) {
		if (count != -1) {
			dst[0] = '\0';
			return BoundedInvalid;
		}
		n = size - 1;
	}
	memcpy(dst, src, n);
	dst[n] = '\0';
	return BoundedOk;
}

int AppendStringBounded(char *dst, size_t size, const char *src)
{
	if (!dst || !src) {
		return BoundedInvalid;
	}
	const size_t used = BoundedLength(dst, size);
	if (used == size) {
		return BoundedInvalid;
	}
	// The room includes the terminator: "abc" in 8 bytes leaves 5, so at most 4 more characters
	// fit.
	const size_t room = size - used;
	const size_t len = BoundedLength(src, room);
	if (len >= room) {
		return BoundedTooLong;
	}
	memcpy(dst + used, src, len + 1);
	return BoundedOk;
}

char *ConcatStrings(const char *a, const char *b)
{
	return JoinStrings3(a, b, nullptr);
}

char *JoinStrings3(const char *a, const char *b, const char *c)
{
	const char *parts[] = {a ? a : "", b ? b : "", c ? c : ""};
	size_t lens[3];
	// Starts at 1 for the terminator.
	size_t total = 1;
	for (int i = 0; i < 3; ++i) {
		lens[i] = strlen(parts[i]);
		total += lens[i];
	}
	char *joined = static_cast<char *>(malloc(total));
	if (!joined) {
		return nullptr;
	}
	char *at = joined;
	for (int i = 0; i < 3; ++i) {
		memcpy(at, parts[i], lens[i]);
		at += lens[i];
	}
	*at = '\0';
	return joined;
}

const char *FindNoCase(const char *text, const char *pattern)
{
	if (!text || !pattern || !*text || !*pattern) {
		return nullptr;
	}
	const size_t textLen = strlen(text);
	const size_t patternLen = strlen(pattern);
	// Adding on the left avoids an unsigned subtraction that would wrap for a pattern longer than
	// the text; the loop then never runs.
	for (size_t at = 0; at + patternLen <= textLen; ++at) {
		size_t i = 0;
		// tolower is undefined for negative values other than EOF, hence the casts for bytes above
		// 127.
		while (i < patternLen &&
		       tolower(static_cast<unsigned char>(text[at + i])) ==
		           tolower(static_cast<unsigned char>(pattern[i]))) {
			++i;
		}
		if (i == patternLen) {
			return text + at;
		}
	}
	return nullptr;
}

int ReadClipboard(std::string &)
{
	return -1;
}

int Utf8PrevIndex(const std::string &text, int pos)
{
	if (pos <= 0) {
		return -1;
	}
	int at = pos - 1;
	if (at >= static_cast<int>(text.size())) {
		at = static_cast<int>(text.size()) - 1;
	}
	// Continuation bytes have the form 10xxxxxx. In the bytes 61 C3 A9, position 3 starts at A9
	// and steps back to C3, index 1.
	while (at >= 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
		--at;
	}
	if (at < 0) {
		fputs("Invalid UTF8.\n", stderr);
		return 0;
	}
	return at;
}

int Utf8NextIndex(const std::string &text, int pos)
{
	const int len = static_cast<int>(text.size());
	if (pos < 0) {
		return 0;
	}
	if (pos >= len) {
		return pos + 1;
	}
	// Only the lead byte decides the length; the bytes after it are not checked.
	const unsigned char lead = static_cast<unsigned char>(text[pos]);
	int next;
	if (lead < 0x80) {
		next = pos + 1;
	} else if ((lead & 0xE0) == 0xC0) {
		next = pos + 2;
	} else if ((lead & 0xF0) == 0xE0) {
		next = pos + 3;
	} else {
		next = len + 1;  // marks a bad lead byte below
	}
	// A bad lead byte, or a sequence cut off by the end of the text, stops at
	// the end so that callers never index past it.
	if (next > len) {
		fputs("Invalid UTF8.\n", stderr);
		return len;
	}
	return next;
}

bool FormatToString(std::string &out, const char *format, va_list args)
{
	out.clear();
	char small[512];
	va_list copy;
	// vsnprintf uses up the list it is given, so each pass works on a copy and args stays usable
	// for the second.
	va_copy(copy, args);
	const int needed = vsnprintf(small, sizeof(small), format, copy);
	va_end(copy);
	if (needed < 0) {
		return false;
	}
	// The count leaves out the terminator: 511 characters still fit the buffer, 512 take the
	// second pass.
	if (static_cast<size_t>(needed) < sizeof(small)) {
		out.assign(small, needed);
		return true;
	}
	try {
		out.resize(needed);
	} catch (const std::bad_alloc &) {
		out.clear();
		return false;
	}
	va_copy(copy, args);
	// The extra byte is the terminator, which lands on the string's own closing null.
	vsnprintf(&out[0], needed + 1, format, copy);
	va_end(copy);
	return true;
}
