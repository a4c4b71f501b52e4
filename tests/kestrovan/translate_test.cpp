// The .po reader and the catalogue, checked against GNU msgfmt and Python's
// gettext; the printf-format guard.
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "kestrovan/translate.h"
#include "kestrovan/run_command.h"
#include "support/test_support.h"

namespace {

// Binary mode keeps the bytes and line ends exactly as given. The stream is a temporary that
// closes at the end of its statement, so the file is complete before the path is returned. An
// existing file of that name is overwritten.
std::string WriteFile(const std::string &path, const std::string &text)
{
	std::ofstream(path, std::ios::binary) << text;
	return path;
}

// Turns each pair of hex digits into one byte, so "c3a9" becomes the two bytes C3 A9. A single
// digit left at the end is ignored.
std::string FromHex(const std::string &hex)
{
	std::string out;
	for (size_t i = 0; i + 1 < hex.size(); i += 2) {
		out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
	}
	return out;
}

// What Python's gettext gives for each msgid, once msgfmt has compiled po.
std::vector<std::string> GettextTranslations(const std::string &po, const std::vector<std::string> &ids)
{
	const std::string mo = po + ".mo";
	RunCommand("msgfmt -o '" + mo + "' '" + po + "'");
	// The ids travel as hex because they hold quotes, backslashes, tabs and line ends that the
	// shell would otherwise interpret. Each becomes one unquoted argument, so an empty id would
	// vanish and shift the results after it.
	std::string hexIds;
	for (const std::string &id : ids) {
		// Unsigned matters here: a negative char would widen to something like ffffffc3, which the
		// three-byte buffer cuts to "ff".
		for (unsigned char ch : id) {
			char two[3];
			snprintf(two, sizeof(two), "%02x", ch);
			hexIds += two;
		}
		hexIds += ' ';
	}
	const std::string out = RunCommand(
	    "python3 -c 'import gettext,sys\n"
	    "t = gettext.GNUTranslations(open(sys.argv[1], \"rb\"))\n"
	    "for h in sys.argv[2:]: print(t.gettext(bytes.fromhex(h).decode()).encode().hex())' '" +
	    mo + "' " + hexIds);
	std::vector<std::string> result;
	size_t start = 0;
	// Python prints one line of hex per id, so line ends inside a translation cannot split it.
	// Text after the last line end is not taken as a result.
	for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1) {
		result.push_back(FromHex(out.substr(start, nl - start)));
	}
	return result;
}

} // namespace

TEST(Translate, CatalogueAgreesWithGettext)
{
	const std::string dir = MakeTempDir();
	// The last entry has no line end after it.
	const std::string po = WriteFile(dir + "/game.po",
	    "# A catalogue of the kind translators write.\n"
	    "msgid \"\"\n"
	    "msgstr \"\"\n"
	    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
	    "\n"
	    "#: src/ui/menu.cpp:10\n"
	    "msgid \"agree-Load Game\"\n"
	    "msgstr \"Partie chargée\"\n"
	    "\n"
	    "msgid \"agree-Untranslated\"\n"
	    "msgstr \"\"\n"
	    "\n"
	    "msgid \"\"\n"
	    "\"agree-Three \"\n"
	    "\"lines\"\n"
	    "msgstr \"Trois \"\n"
	    "\"lignes\"\n"
	    "\n"
	    "msgid \"agree-Escapes \\\"q\\\" \\\\ \\t\\n\"\n"
	    "msgstr \"Echappements \\\"q\\\" \\\\ \\t\\n\"\n"
	    "\n"
	    "msgid   \"agree-Blanks\"\n"
	    "msgstr  \"Espaces\"\n"
	    "\n"
	    "msgid \"agree-Last\"\n"
	    "msgstr \"Dernier\"");
	// These are the msgids after unescaping and joining, so "agree-Three lines" stands for an
	// entry written over several lines. The prefix keeps them apart from the ids of the other
	// tests.
	const std::vector<std::string> ids = {
	    "agree-Load Game", "agree-Untranslated", "agree-Three lines",
	    "agree-Escapes \"q\" \\ \t\n", "agree-Blanks", "agree-Last", "agree-Not in the catalogue",
	};
	LoadPO(po);
	const std::vector<std::string> expected = GettextTranslations(po, ids);
	// If msgfmt or Python fails, fewer lines come back; stopping here keeps the loop from indexing
	// past them.
	ASSERT_EQ(expected.size(), ids.size());
	EXPECT_EQ(expected[0], "Partie chargée");  // the oracle itself is sound
	for (size_t i = 0; i < ids.size(); ++i) {
		EXPECT_EQ(Translate(ids[i]), expected[i]) << ids[i];
		// The overload for C strings has to give the same answer as the one for std::string.
		EXPECT_STREQ(Translate(ids[i].c_str()), expected[i].c_str());
	}
}

TEST(Translate, ByteOrderMarkLaterFilesAndAddTranslation)
{
	const std::string dir = MakeTempDir();
	const std::string body = "msgid \"order-One\"\nmsgstr \"Un\"\n\nmsgid \"order-Two\"\nmsgstr \"Deux\"\n";
	// The byte order mark sits right before the first msgid, so order-One is found only if the
	// reader skips the mark.
	SetTranslationsFiles(WriteFile(dir + "/engine.po", "\xEF\xBB\xBF" + body),
	                     WriteFile(dir + "/game.po", "msgid \"order-Two\"\nmsgstr \"Zwei\"\n"));
	EXPECT_EQ(Translate(std::string("order-One")), "Un");
	EXPECT_EQ(Translate(std::string("order-Two")), "Zwei");  // the later file wins
	EXPECT_EQ(KestrovanTranslation, dir + "/engine.po");
	EXPECT_EQ(GameTranslation, dir + "/game.po");

	AddTranslation("order-Two", "Two again");
	EXPECT_EQ(Translate(std::string("order-Two")), "Two again");
	// An empty translation counts as none, so the lookup falls back to the msgid and no longer
	// gives "Two again".
	AddTranslation("order-Two", "");
	EXPECT_EQ(Translate(std::string("order-Two")), "order-Two");
}

TEST(Translate, MalformedInputIsReportedNotFatal)
{
	const std::string dir = MakeTempDir();
	// The message is the exact text expected on stderr, empty where the reader passes over the
	// fault silently. A bad escape is dropped whole, so a\qb gives "ab"; an unterminated string
	// keeps what was read. An entry without a usable msgstr translates to its own msgid, and a
	// msgstr before any msgid does not disturb the entry after it.
	const struct {
		std::string text;
		const char *msgid;
		const char *translation;
		const char *message;
	} cases[] = {
	    {"msgid \"bad-Escape\"\nmsgstr \"a\\qb\"\n", "bad-Escape", "ab", "Invalid escape character: q\n"},
	    {"msgid \"bad-Open\"\nmsgstr \"half\\\n", "bad-Open", "half", "Unterminated string\n"},
	    {"msgid \"bad-Unquoted\"\nmsgstr unquoted\nmsgid \"x\"\n", "bad-Unquoted", "bad-Unquoted", ""},
	    {"msgid \"bad-NoStr\"\nmsgid \"bad-Next\"\nmsgstr \"N\"\n", "bad-NoStr", "bad-NoStr", ""},
	    {"msgstr \"orphan\"\n\"more\"\nmsgid \"bad-After\"\nmsgstr \"A\"\n", "bad-After", "A", ""},
	};
	for (const auto &c : cases) {
		const std::string po = WriteFile(dir + "/bad.po", c.text);
		testing::internal::CaptureStderr();
		LoadPO(po);
		EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.msgid;
		EXPECT_STREQ(Translate(c.msgid), c.translation);
	}
	// Both loads share one capture, so the single expected message also shows that the second call
	// prints nothing.
	testing::internal::CaptureStderr();
	LoadPO(dir + "/missing.po");
	LoadPO("");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "Could not open file: " + dir + "/missing.po\n");
}

TEST(Translate, LongLinesStayWhole)
{
	// A text far longer than any line buffer must not spill into keywords.
	const std::string dir = MakeTempDir();
	// The msgid at the end of the long line belongs to the translated text. If the line were read
	// in pieces, that tail could pass for a new entry, which the lookup of "x" below would reveal.
	const std::string filler(6000, 'a');
	const std::string po = WriteFile(dir + "/long.po",
	    "msgid \"long-Key\"\nmsgstr \"" + filler + "msgid \\\"x\\\"\"\n");
	LoadPO(po);
	EXPECT_EQ(Translate(std::string("long-Key")), filler + "msgid \"x\"");
	EXPECT_STREQ(Translate("x"), "x");
}

TEST(TranslateFormat, AcceptsOnlyMatchingConversions)
{
	// The translation is used with the original's arguments, so it must take the same types in the
	// same order. %i may stand for %d, and %% takes no argument. %ld differs from %d in size, and
	// %*d would consume an extra int. Positional conversions are refused even when both texts are
	// identical.
	const struct {
		const char *original, *translation;
		bool agree;
	} cases[] = {
	    {"%d units", "%d unités", true},
	    {"%s has %d", "%-10s a %5d", true},          // flags and widths may differ
	    {"%5.2f%%", "%.1f %%", true},
	    {"~<%d~> %ss", "~<%i~> %s", true},
	    {"%s has %d", "%d has %s", false},           // order swapped
	    {"%s", "%s %s", false},                      // one argument too many
	    {"%d", "%ld", false},
	    {"%s", "%n%s", false},                       // writes through a pointer
	    {"%1$s", "%1$s", false},                     // positional
	    {"%d", "%*d", false},
	    {"%s", "%s %", false},                       // a cut-off conversion
	    {"Done", "Fertig", true},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(FormatsAgree(c.original, c.translation) != 0, c.agree) << c.translation;
	}

	AddTranslation("fmt-You have %d gold", "Vous avez %d pièces");
	// One %s against four: the entry is in the catalogue, but TranslateFormat must return the
	// original, since printf would read three arguments that were never passed.
	AddTranslation("fmt-%s attacked", "%s%s%s%s attaqué");
	EXPECT_STREQ(TranslateFormat("fmt-You have %d gold"), "Vous avez %d pièces");
	EXPECT_STREQ(TranslateFormat("fmt-%s attacked"), "fmt-%s attacked");
	EXPECT_STREQ(TranslateFormat("fmt-not in the catalogue %d"), "fmt-not in the catalogue %d");
}
