// Small shared utilities: the synchronised random generator, an integer square
// root, bounded C-string copies with result codes, joining, a case-blind
// search, and stepping through UTF-8 text by characters.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

// State of the synchronised generator. Game state: saved games and command
// logs store it ("SyncRandSeed") and the network's sync check compares it, so
// only logic that every host runs in the same order may advance it.
extern uint32_t SyncRandSeed;

// Resets the generator (start-up and every game creation).
void InitSyncRandom();
// The next synchronised number, 0-65535: the old seed's upper 16 bits.
int NextSyncRandom();

// Floor of the square root of n; 0 for n < 1.
int IntSqrt(int n);
// value held to the range of int: sums of game counters that must not wrap.
int ClampToInt(long long value);

// Result codes of the bounded copies (the errno values they mirror).
enum {
	BoundedOk = 0,
	BoundedInvalid = 22,  // a null pointer, a zero size or no room
	BoundedTooLong = 34,  // the text does not fit
};

// Copies src with its terminator into dst of size bytes. 34 when src has
// size characters or more (dst untouched), 22 for a null pointer.
int CopyStringBounded(char *dst, size_t size, const char *src);
// Characters before the terminator, at most max.
size_t BoundedLength(const char *text, size_t max);
// Copies at most count characters of src (count -1: as many as fit, cutting
// the text to size - 1). A count that does not fit empties dst and gives 22.
int CopyStringBoundedN(char *dst, size_t size, const char *src, long count);
// Appends src to the text in dst (size bytes in all). 22 when dst holds no
// terminator within size, 34 when src does not fit the room left.
int AppendStringBounded(char *dst, size_t size, const char *src);

// New texts the caller frees with free(); null when memory runs out. A null
// argument counts as the empty text.
char *ConcatStrings(const char *a, const char *b);
char *JoinStrings3(const char *a, const char *b, const char *c);

// First occurrence of pattern in text, letters compared as lower case in the
// C locale; null when either is null or empty or text is shorter.
const char *FindNoCase(const char *text, const char *pattern);

// There is no clipboard on the handheld: always -1, text untouched.
int ReadClipboard(std::string &text);

// Byte index of the character before byte position pos (-1 for pos 0; 0,
// with "Invalid UTF8." on standard error, when no lead byte is found).
int Utf8PrevIndex(const std::string &text, int pos);
// Byte index of the character after the one at pos (pos + 1 at the end of
// the text; the text's length, with "Invalid UTF8.", for a bad lead byte).
int Utf8NextIndex(const std::string &text, int pos);

// Formats into out, however long the text; false (out empty) when the
// format cannot be formatted or memory runs out.
bool FormatToString(std::string &out, const char *format, va_list args);
