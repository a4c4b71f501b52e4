// The WAV reader against files written by Python's wave module: every form
// the engine plays reads back the bytes the wave module reads, whole and
// streamed; the files it cannot play are refused with their messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "sound/sample.h"
#include "support/test_support.h"

namespace {

std::vector<unsigned char> ReadBytes(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// The sample's data: the whole buffer, or what the stream delivers when
// asked for 4096 bytes at a time (which it must fill while data lasts).
std::vector<unsigned char> SampleData(CSample &sample, bool stream, std::string *fault)
{
	if (!stream) {
		// The samples need not start at the front of the buffer, so only the Len bytes from Pos on
		// are compared.
		return std::vector<unsigned char>(sample.Buffer.begin() + sample.Pos,
		                                  sample.Buffer.begin() + sample.Pos + sample.Len);
	}
	std::vector<unsigned char> data;
	unsigned char piece[4096];
	for (;;) {
		// With 10000 bytes of data the reads give 4096, 4096 and 1808, and the short one ends the
		// loop. With exactly 8192 a third read has to return 0 to end it.
		const int got = sample.Read(piece, sizeof(piece));
		data.insert(data.end(), piece, piece + got);
		if (got < static_cast<int>(sizeof(piece))) {
			// The piece is already copied into data, so it can be reused to check that the end of
			// the stream stays the end.
			if (sample.Read(piece, sizeof(piece)) != 0) {
				*fault = "data after a short read";
			}
			return data;
		}
	}
}

class WavFiles : public ::testing::Test
{
protected:
	// Runs once before the tests of the suite, which share the generated files and only read them.
	static void SetUpTestSuite()
	{
		Dir = new std::string(MakeTempDir());
		const std::string command = "python3 " KESTROVAN_SOURCE_DIR "/tests/sound/wav_files.py " + *Dir;
		ASSERT_EQ(0, system(command.c_str()));
	}
	static void TearDownTestSuite()
	{
		const std::string command = "rm -rf " + *Dir;
		EXPECT_EQ(0, system(command.c_str()));
		delete Dir;
	}
	// The lines of cases.txt that begin with kind.
	static std::vector<std::string> Cases(const std::string &kind)
	{
		std::ifstream in(*Dir + "/cases.txt");
		std::vector<std::string> lines;
		for (std::string line; std::getline(in, line);) {
			// The space is part of the match, so asking for "play" does not pick up a line that
			// begins with "played".
			if (line.compare(0, kind.size() + 1, kind + " ") == 0) {
				lines.push_back(line.substr(kind.size() + 1));
			}
		}
		return lines;
	}
	static std::string *Dir;
};

std::string *WavFiles::Dir = nullptr;

TEST_F(WavFiles, EveryPlayableFormReadsBackTheWaveModulesSamples)
{
	const std::vector<std::string> cases = Cases("play");
	// Without this a missing or empty cases.txt would leave the loop nothing to do, and the test
	// would pass unchecked.
	ASSERT_GT(cases.size(), 40u);
	for (const std::string &line : cases) {
		std::istringstream fields(line);
		std::string name;
		int bits, channels, rate, stream;
		fields >> name >> bits >> channels >> rate >> stream;
		SCOPED_TRACE(name);
		const std::string path = *Dir + "/" + name + ".wav";
		// Owned here because the ASSERT macros return early from the test, and the sample must be
		// freed then too.
		std::unique_ptr<CSample> sample(LoadWav(path.c_str(), stream ? LoadWavStream : LoadWavWhole));
		ASSERT_NE(nullptr, sample);
		EXPECT_EQ(channels, sample->Channels);
		EXPECT_EQ(bits, sample->SampleSize);
		EXPECT_EQ(bits, sample->BitsPerSample);
		EXPECT_EQ(static_cast<uint32_t>(rate), sample->Frequency);
		std::string fault;
		const std::vector<unsigned char> data = SampleData(*sample, stream != 0, &fault);
		EXPECT_EQ("", fault);
		const std::vector<unsigned char> expected = ReadBytes(*Dir + "/" + name + ".raw");
		ASSERT_EQ(expected.size(), data.size());
		EXPECT_TRUE(expected == data);
	}
}

TEST_F(WavFiles, FilesTheMixerCannotPlayAreRefusedWithTheReason)
{
	const std::vector<std::string> cases = Cases("refuse");
	ASSERT_GE(cases.size(), 10u);
	for (const std::string &line : cases) {
		const std::string name = line.substr(0, line.find(' '));
		// The name needs a space after it even when no message follows: without one, substr would
		// start past the end of the line and throw.
		const std::string message = line.substr(name.size() + 1);
		SCOPED_TRACE(name);
		const std::string path = *Dir + "/" + name + ".wav";
		// Streaming must refuse the file at loading too, not at the first read.
		for (int flags : {LoadWavWhole, LoadWavStream}) {
			testing::internal::CaptureStdout();
			CSample *sample = LoadWav(path.c_str(), flags);
			const std::string out = testing::internal::GetCapturedStdout();
			EXPECT_EQ(nullptr, sample);
			delete sample;
			// An empty message in the list means that the file is refused without any output.
			EXPECT_EQ(message.empty() ? "" : message + "\n", out);
		}
	}
	testing::internal::CaptureStdout();
	EXPECT_EQ(nullptr, LoadWav((*Dir + "/no-such.wav").c_str(), LoadWavWhole));
	EXPECT_EQ("Can't open file `" + *Dir + "/no-such.wav'\n", testing::internal::GetCapturedStdout());
}

} // namespace
