// The translation catalogue and the printf-format guard (see translate.h).
#include "kestrovan/translate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "kestrovan/iolib.h"

std::string KestrovanTranslation;
std::string GameTranslation;

// msgid -> msgstr; one per process, empty at start; the game never clears
// it (only tests and fuzzing start afresh). The values
// are handed out by pointer, which std::map keeps stable until replaced.
static std::map<std::string, std::string> Catalogue;

const char *Translate(const char *text)
{
	if (!text) {
		return text;
	}
	const auto it = Catalogue.find(text);
	if (it == Catalogue.end() || it->second.empty()) {
		return text;
	}
	return it->second.c_str();
}

std::string Translate(const std::string &text)
{
	const auto it = Catalogue.find(text);
	if (it == Catalogue.end() || it->second.empty()) {
		return text;
	}
	return it->second;
}

void AddTranslation(const std::string &msgid, const std::string &msgstr)
{
	Catalogue[msgid] = msgstr;
}

void ClearTranslations()
{
	Catalogue.clear();
}

// Steps over a field width or precision: "*" (an int argument) or digits.
static const char *SkipCount(const char *p, std::string &types)
{
	if (*p == '*') {
		types += 'i';
		return p + 1;
	}
	while (*p >= '0' && *p <= '9') {
		++p;
	}
	return p;
}

// The argument types a printf format reads, one letter per argument, into
// types; false for a format that cannot be trusted with arguments at all.
static bool FormatArguments(const char *format, std::string &types)
{
	types.clear();
	for (const char *p = format; *p; ++p) {
		if (*p != '%') {
			continue;
		}
		++p;
		if (*p == '%') {
			continue;
		}
		while (*p && strchr("-+ #0'", *p)) {
			++p;
		}
		p = SkipCount(p, types);
		if (*p == '$') {
			return false;  // positional arguments
		}
		if (*p == '.') {
			p = SkipCount(p + 1, types);
		}
		// Length modifier, folded into one letter: integer types that
		// promote to int share 'i'.
		char size = 'i';
		if (p[0] == 'h') {
			p += p[1] == 'h' ? 2 : 1;
		} else if (p[0] == 'l' && p[1] == 'l') {
			size = 'L';
			p += 2;
		} else if (*p && strchr("lLqjzt", *p)) {
			size = *p == 'q' ? 'L' : *p;
			++p;
		}
		const char conversion = *p;
		if (conversion && strchr("diouxX", conversion)) {
			types += size;
		} else if (conversion && strchr("fFeEgGaA", conversion)) {
			types += size == 'L' ? 'D' : 'd';
		} else if (conversion == 'c') {
			types += size == 'l' ? 'C' : 'i';
		} else if (conversion == 's') {
			types += size == 'l' ? 'S' : 's';
		} else if (conversion == 'p') {
			types += 'p';
		} else {
			return false;  // %n, a cut-off conversion, or an unknown one
		}
	}
	return true;
}

int FormatsAgree(const char *original, const char *translation)
{
	std::string wanted;
	std::string given;
	return FormatArguments(original, wanted) && FormatArguments(translation, given) &&
	       wanted == given;
}

const char *TranslateFormat(const char *format)
{
	const char *translation = Translate(format);
	if (translation != format && !FormatsAgree(format, translation)) {
		return format;
	}
	return translation;
}

namespace {

enum class PoState { None, MsgId, MsgStr };

// Appends the quoted text that starts line to out, decoding the escapes;
// a line that does not start with a quote adds nothing.
void ReadQuoted(const char *line, std::string &out)
{
	if (*line != '"') {
		return;
	}
	for (const char *p = line + 1; *p && *p != '"'; ++p) {
		if (*p != '\\') {
			out += *p;
			continue;
		}
		++p;
		switch (*p) {
			case '"': out += '"'; break;
			case '\\': out += '\\'; break;
			case 'n': out += '\n'; break;
			case 'r': out += '\r'; break;
			case 't': out += '\t'; break;
			case '\0':
				fputs("Unterminated string\n", stderr);
				return;
			default:
				fprintf(stderr, "Invalid escape character: %c\n", *p);
				break;
		}
	}
}

// The rest of line after keyword and any blanks.
const char *AfterKeyword(const char *line, size_t keywordLength)
{
	const char *p = line + keywordLength;
	while (*p == ' ' || *p == '\t') {
		++p;
	}
	return p;
}

} // namespace

void LoadPO(const std::string &file)
{
	if (file.empty()) {
		return;
	}
	char path[1024];
	FindDataFile(file.c_str(), path, sizeof(path));
	FILE *fd = fopen(path, "rb");
	if (!fd) {
		fprintf(stderr, "Could not open file: %s\n", file.c_str());
		return;
	}
	// Skip a UTF-8 byte-order mark.
	unsigned char bom[3];
	if (fread(bom, 1, 3, fd) != 3 || bom[0] != 0xEF || bom[1] != 0xBB || bom[2] != 0xBF) {
		rewind(fd);
	}

	std::string msgid;
	std::string msgstr;
	PoState state = PoState::None;
	// Whole lines, however long: a line cut into pieces would let the rest
	// of a long text be read as a keyword line of its own.
	char *line = nullptr;
	size_t capacity = 0;
	while (getline(&line, &capacity, fd) != -1) {
		size_t length = strlen(line);
		while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) {
			line[--length] = '\0';
		}
		if (line[0] == '#') {
			continue;
		}
		if (!strncmp(line, "msgid ", 6)) {
			if (state == PoState::MsgStr && !msgid.empty()) {
				AddTranslation(msgid, msgstr);
			}
			msgid.clear();
			ReadQuoted(AfterKeyword(line, 5), msgid);
			state = PoState::MsgId;
		} else if (!strncmp(line, "msgstr ", 7)) {
			msgstr.clear();
			ReadQuoted(AfterKeyword(line, 6), msgstr);
			state = PoState::MsgStr;
		} else if (state == PoState::MsgId) {
			ReadQuoted(line, msgid);
		} else if (state == PoState::MsgStr) {
			ReadQuoted(line, msgstr);
		}
	}
	free(line);
	// The last entry is added even with an empty msgid.
	if (state == PoState::MsgStr) {
		AddTranslation(msgid, msgstr);
	}
	fclose(fd);
}

void SetTranslationsFiles(const std::string &engineFile, const std::string &gameFile)
{
	LoadPO(engineFile);
	LoadPO(gameFile);
	KestrovanTranslation = engineFile;
	GameTranslation = gameFile;
}
