// Reading a script file whole, plain and gzip-compressed: the start-up path
// of every script, map and saved game.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <zlib.h>

#include "kestrovan/script.h"

namespace {

// A script-like text of about size bytes.
std::string ScriptText(size_t size)
{
	std::string text;
	for (int i = 0; text.size() < size; ++i) {
		text += "DefineUnitType(\"unit-" + std::to_string(i) + "\", {Name = \"Unit\", HitPoints = 60})\n";
	}
	return text;
}

// A scratch file holding the text, plain or gzip; removed at the end.
class ScratchScript
{
public:
	ScratchScript(const std::string &text, bool compressed)
	{
		char name[] = "/tmp/kestrovan-bench-XXXXXX";
		const int fd = mkstemp(name);
		close(fd);
		path = name;
		if (compressed) {
			gzFile gz = gzopen(name, "wb");
			gzwrite(gz, text.data(), static_cast<unsigned>(text.size()));
			gzclose(gz);
		} else {
			FILE *f = fopen(name, "wb");
			fwrite(text.data(), 1, text.size(), f);
			fclose(f);
		}
	}
	~ScratchScript() { unlink(path.c_str()); }
	std::string path;
};

void BenchReadWholeFile(benchmark::State &state)
{
	const std::string text = ScriptText(static_cast<size_t>(state.range(0)));
	const ScratchScript file(text, state.range(1) != 0);
	for (auto _ : state) {
		char *buf;
		int size;
		ReadWholeFile(file.path, &buf, &size);
		benchmark::DoNotOptimize(buf);
		delete[] buf;
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

} // namespace

// Sizes in bytes; 0 plain, 1 gzip.
BENCHMARK(BenchReadWholeFile)->ArgsProduct({{10000, 1 << 20}, {0, 1}});
