// Damaged translation catalogues through the .po reader, then the lookups
// and the printf-format guard on the input's lines: a translation handed
// out for a format must ask for the same arguments as the format.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kestrovan/translate.h"

namespace {

void Check(bool ok)
{
	if (!ok) {
		__builtin_trap();
	}
}

std::vector<std::string> Lines(const uint8_t *data, size_t size)
{
	std::vector<std::string> lines(1);
	for (size_t i = 0; i < size && lines.size() < 64; ++i) {
		if (data[i] == '\n') {
			lines.emplace_back();
		} else if (data[i]) {
			lines.back() += static_cast<char>(data[i]);
		}
	}
	return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	ClearTranslations();
	LoadPO(WriteFuzzFile("catalogue.po", data, size));

	// Every line looked up as it stands, then each line translated as the
	// next one.
	const std::vector<std::string> lines = Lines(data, size);
	for (const std::string &line : lines) {
		Check(Translate(line.c_str()) != nullptr);
		Translate(line);
		TranslateFormat(line.c_str());
	}
	for (size_t i = 0; i + 1 < lines.size(); ++i) {
		const std::string &format = lines[i];
		const std::string &translation = lines[i + 1];
		AddTranslation(format, translation);
		const bool agree = FormatsAgree(format.c_str(), translation.c_str());
		Check(agree == static_cast<bool>(FormatsAgree(translation.c_str(), format.c_str())));
		const char *used = TranslateFormat(format.c_str());
		if (translation.empty() || !agree) {
			Check(!strcmp(used, format.c_str()));
		} else {
			Check(!strcmp(used, translation.c_str()));
		}
	}
	return 0;
}
