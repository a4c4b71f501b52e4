// The synchronised generator, IntSqrt, the bounded copies, joining, the
// case-blind search and UTF-8 stepping.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "kestrovan/util.h"

TEST(SyncRandom, FirstNumbersAfterInit)
{
	// The numbers are written out so that any change to the seed or the algorithm shows here. The
	// second call comes after five draws, so it passes only if it resets the state completely.
	InitSyncRandom();
	EXPECT_EQ(SyncRandSeed, 0x87654321u);
	const int expected[] = {34661, 19015, 31877, 62867, 1453};
	for (int value : expected) {
		EXPECT_EQ(NextSyncRandom(), value);
	}
	// A fresh start repeats the sequence, as every host and replay relies on.
	InitSyncRandom();
	EXPECT_EQ(NextSyncRandom(), expected[0]);
}

TEST(IntSqrt, KnownValuesAndFloorEverywhere)
{
	// Negative numbers give 0. The largest root is 46340, as 46341 * 46341 = 2147488281 is already
	// above INT_MAX (2147483647).
	const struct {
		int n;
		int root;
	} cases[] = {{INT_MIN, 0}, {-1, 0}, {0, 0}, {1, 1}, {3, 1}, {4, 2}, {15, 3}, {16, 4},
	             {46340 * 46340 - 1, 46339}, {46340 * 46340, 46340}, {INT_MAX, 46340}};
	for (const auto &c : cases) {
		EXPECT_EQ(IntSqrt(c.n), c.root) << c.n;
	}
	// floor(sqrt(n)) across a spread of magnitudes.
	for (long long n = 1; n <= INT_MAX; n = n * 3 / 2 + 7) {
		// The check needs long long: for the largest roots, (r + 1) * (r + 1) no longer fits an
		// int.
		const long long r = IntSqrt(static_cast<int>(n));
		EXPECT_TRUE(r * r <= n && (r + 1) * (r + 1) > n) << n;
	}
}

TEST(BoundedStrings, CopyStringBounded)
{
	// The size includes the terminator, so "abcde" needs 6. A text that does not fit is refused
	// whole, with the buffer left untouched instead of cut.
	const struct {
		const char *src;
		size_t size;
		int result;
		const char *after;  // buffer contents afterwards
	} cases[] = {
	    {"abcde", 5, BoundedTooLong, "keep"},
	    {"abcde", 6, BoundedOk, "abcde"},
	    {"", 1, BoundedOk, ""},
	    {nullptr, 8, BoundedInvalid, "keep"},
	};
	for (const auto &c : cases) {
		char buf[16] = "keep";
		EXPECT_EQ(CopyStringBounded(buf, c.size, c.src), c.result) << c.size;
		EXPECT_STREQ(buf, c.after);
	}
	EXPECT_EQ(CopyStringBounded(nullptr, 8, "x"), BoundedInvalid);
}

TEST(BoundedStrings, CopyStringBoundedN)
{
	// A count of -1 means as much as fits: size 5 keeps four characters and the terminator. An
	// explicit count is a demand, so 10 characters into 5 bytes is invalid and empties the buffer,
	// unless the source ends early enough to fit. With size 0 or a null source the buffer is not
	// written.
	const struct {
		const char *src;
		size_t size;
		long count;
		int result;
		const char *after;
	} cases[] = {
	    {"abcdefgh", 5, -1, BoundedOk, "abcd"},  // cut to fit
	    {"abcdefgh", 5, 10, BoundedInvalid, ""}, // a count that does not fit
	    {"abcdefgh", 5, 3, BoundedOk, "abc"},
	    {"ab", 5, 10, BoundedOk, "ab"},           // the terminator comes first
	    {"abcd", 0, -1, BoundedInvalid, "keep"},
	    {nullptr, 5, -1, BoundedInvalid, "keep"},
	};
	for (const auto &c : cases) {
		char buf[16] = "keep";
		EXPECT_EQ(CopyStringBoundedN(buf, c.size, c.src, c.count), c.result) << c.size << " " << c.count;
		EXPECT_STREQ(buf, c.after);
	}
}

TEST(BoundedStrings, AppendStringBounded)
{
	const struct {
		const char *start;
		size_t size;
		const char *src;
		int result;
		const char *after;
	} cases[] = {
	    {"ab", 8, "cde", BoundedOk, "abcde"},
	    {"ab", 5, "cde", BoundedTooLong, "ab"},  // room 3, needs 4 with terminator
	    {"ab", 6, "cde", BoundedOk, "abcde"},
	    {"ab", 8, nullptr, BoundedInvalid, "ab"},
	};
	for (const auto &c : cases) {
		char buf[16];
		strcpy(buf, c.start);
		EXPECT_EQ(AppendStringBounded(buf, c.size, c.src), c.result) << c.size;
		EXPECT_STREQ(buf, c.after);
	}
	// With no terminator within its size, the buffer has no end to append at, so the call is
	// invalid. BoundedLength stops at the limit and returns 4 without reading further.
	char unterminated[4] = {'w', 'x', 'y', 'z'};
	EXPECT_EQ(AppendStringBounded(unterminated, sizeof(unterminated), "a"), BoundedInvalid);
	EXPECT_EQ(BoundedLength(unterminated, sizeof(unterminated)), 4u);
	EXPECT_EQ(BoundedLength("abc", 10), 3u);
}

TEST(Strings, JoinTreatsNullAsEmpty)
{
	const struct {
		const char *a, *b, *c;
		const char *joined;
	} cases[] = {{"ab", "cd", "ef", "abcdef"}, {nullptr, "x", nullptr, "x"}, {nullptr, nullptr, nullptr, ""}};
	for (const auto &c : cases) {
		// The joined text is the caller's to release with free, even when all parts are null and
		// it is just an empty string.
		char *joined = JoinStrings3(c.a, c.b, c.c);
		ASSERT_NE(joined, nullptr);
		EXPECT_STREQ(joined, c.joined);
		free(joined);
	}
	char *two = ConcatStrings("key", nullptr);
	EXPECT_STREQ(two, "key");
	free(two);
}

TEST(Strings, FindNoCase)
{
	// The word occurs twice, at 4 in small letters and at 25 in capitals. Expecting 4 for "QUICK"
	// shows that the first match wins over one with the same case.
	const char *text = "the quick brown fox, the QUICK one";
	const struct {
		const char *text, *pattern;
		long at;  // -1: none
	} cases[] = {
	    {text, "QUICK", 4}, {text, "Fox", 16}, {text, "cat", -1}, {"ab", "abc", -1},
	    {"", "a", -1},      {text, "", -1},    {nullptr, "a", -1}, {"abc", nullptr, -1},
	};
	for (const auto &c : cases) {
		const char *found = FindNoCase(c.text, c.pattern);
		// The subtraction is done only on a match, so a null text never enters pointer arithmetic.
		EXPECT_EQ(found ? found - c.text : -1, c.at) << (c.pattern ? c.pattern : "(null)");
	}
}

TEST(Strings, FormatToStringIsNeverCut)
{
	const std::string long_word(5000, 'x');
	std::string out;
	// FormatToString takes a va_list, so this variadic lambda builds a fresh one for each call and
	// ends it before returning.
	auto format = [&out](const char *f, ...) {
		va_list ap;
		va_start(ap, f);
		const bool ok = FormatToString(out, f, ap);
		va_end(ap);
		return ok;
	};
	ASSERT_TRUE(format("[%s|%d]", long_word.c_str(), 42));
	EXPECT_EQ(out, "[" + long_word + "|42]");
	// The second, shorter result must replace the 5005 characters of the first, not follow them or
	// leave a tail.
	ASSERT_TRUE(format("%s", "short"));
	EXPECT_EQ(out, "short");
}

TEST(Clipboard, NothingToPaste)
{
	std::string text = "unchanged";
	// On failure the caller's string has to stay as it was.
	EXPECT_EQ(ReadClipboard(text), -1);
	EXPECT_EQ(text, "unchanged");
}

TEST(Utf8, StepsByCharacters)
{
	// "a", e-acute (2 bytes), euro sign (3 bytes), "z".
	const std::string text = "a\xC3\xA9\xE2\x82\xACz";
	// The characters start at 0, 1, 3 and 6, and the text ends at 7. Stepping on from the end
	// gives 8 and stepping back from the start gives -1, so callers must check the result before
	// using it as an index.
	const struct {
		int pos, next, prev;
	} cases[] = {{0, 1, -1}, {1, 3, 0}, {3, 6, 1}, {6, 7, 3}, {7, 8, 6}};
	for (const auto &c : cases) {
		EXPECT_EQ(Utf8NextIndex(text, c.pos), c.next) << c.pos;
		EXPECT_EQ(Utf8PrevIndex(text, c.pos), c.prev) << c.pos;
	}
	EXPECT_EQ(Utf8NextIndex("\xC3\xA9", 0), 2);
	EXPECT_EQ(Utf8PrevIndex("\xC3\xA9", 2), 0);
}

TEST(Utf8, InvalidTextIsReportedAndStaysInside)
{
	// Going forward, bad text leads to the end of the string, not to the next byte: from 1 in the
	// three-byte first case the result is 3, not 2. The cut-off sequence stops at 4, though its
	// lead byte promises a character up to 5. Going back without finding a lead byte ends at 0.
	const struct {
		std::string text;
		int pos;
		bool next;  // Utf8NextIndex, else Utf8PrevIndex
		int result;
	} cases[] = {
	    {"a\xA9z", 1, true, 3},    // a continuation byte where a lead belongs
	    {"ab\xF8", 2, true, 3},     // not a lead byte of 1-3 bytes
	    {"ab\xE2\x82", 2, true, 4}, // a sequence cut off by the end
	    {"\xA9\xA9z", 2, false, 0}, // no lead byte before
	};
	for (const auto &c : cases) {
		testing::internal::CaptureStderr();
		const int result = c.next ? Utf8NextIndex(c.text, c.pos) : Utf8PrevIndex(c.text, c.pos);
		// The whole of stderr is compared, so each bad step must report exactly once.
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "Invalid UTF8.\n") << c.pos;
		EXPECT_EQ(result, c.result) << c.pos;
	}
}
