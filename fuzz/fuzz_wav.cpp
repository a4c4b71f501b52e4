// WAV files, plain or gzip-wrapped as the file layer reads them, through
// the reader: read whole or streamed, then played out in pieces of a size
// the input chooses, as the mixer takes them. The first byte chooses; the
// rest is the file.
#include "fuzz_support.h"

#include "sound/sample.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 1) {
		return 0;
	}
	const uint8_t choice = data[0];
	const std::string path = WriteFuzzFile("sound.wav", data + 1, size - 1);
	CSample *sample = LoadWav(path.c_str(), (choice & 1) ? LoadWavStream : LoadWavWhole);
	if (!sample) {
		return 0;
	}
	// A sample the reader hands out is of a form the mixer plays.
	if ((sample->Channels != 1 && sample->Channels != 2) ||
	    (sample->SampleSize != 8 && sample->SampleSize != 16) || sample->Frequency == 0) {
		__builtin_trap();
	}
	static unsigned char buffer[4096];
	const int piece = 1 + (choice >> 1) * 97 % int(sizeof(buffer));
	// The file holds at most what the input gave (gzip may unpack to more):
	// the reads end long before this many.
	for (int reads = 0; reads < 1 << 20; ++reads) {
		const int got = sample->Read(buffer, piece);
		if (got < 0 || got > piece) {
			__builtin_trap();
		}
		if (got == 0) {
			break;
		}
	}
	delete sample;
	return 0;
}
