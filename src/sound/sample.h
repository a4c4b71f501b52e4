// Sample data from WAV files: read whole into memory (sound effects) or
// streamed from the open file while it plays (music).
#pragma once

#include <cstdint>
#include <vector>

class CFileStream;

// Sample data of one form: unsigned 8-bit or signed 16-bit little-endian
// values, one or two channels interleaved, Frequency frames a second.
class CSample
{
public:
	virtual ~CSample() = default;
	// Copies up to length bytes from Pos on and advances; the count copied.
	virtual int Read(void *buffer, int length) = 0;

	// Bytes of one frame (every channel's value of one instant).
	int FrameBytes() const { return SampleSize / 8 * Channels; }

	unsigned char Channels = 0;   // 1 or 2
	unsigned char SampleSize = 0; // bits of one channel's value: 8 or 16
	uint32_t Frequency = 0;       // frames a second, never 0
	uint16_t BitsPerSample = 0;   // the header's bits-per-sample field
	std::vector<unsigned char> Buffer; // the data bytes, in the file's order
	uint32_t Pos = 0;             // offset in Buffer of the next byte to deliver
	uint32_t Len = 0;             // bytes available from Pos
};

// All data bytes of the file, read at load (Pos 0, Len the whole).
class CSampleWav : public CSample
{
public:
	int Read(void *buffer, int length) override;
};

// Reads the file piece by piece through a 256-byte Buffer; owns the file.
class CSampleWavStream : public CSample
{
public:
	explicit CSampleWavStream(CFileStream *file);
	~CSampleWavStream() override;
	CSampleWavStream(const CSampleWavStream &) = delete;
	CSampleWavStream &operator=(const CSampleWavStream &) = delete;
	int Read(void *buffer, int length) override;

private:
	// Tops Buffer up from the file; false when the file gave nothing.
	bool Refill();

	CFileStream *File;
	uint32_t Remaining = 0; // bytes of the current "data" chunk still in the file
	bool PadPending = false; // that chunk's length is odd: a pad byte follows it
};

// Flags of LoadWav.
enum {
	LoadWavStream = 0x1, // stream the data instead of reading it whole
	LoadWavWhole = 0x4,  // the sound server's flags for a whole sample
};

// A new sample from the WAV file, streamed when flags hold LoadWavStream;
// null, after a message on standard output naming what is wrong, for a
// file that cannot be opened or is not 8- or 16-bit PCM in one or two
// channels at 1 to 384000 frames a second (a file that is not RIFF at all
// fails without a message).
CSample *LoadWav(const char *name, int flags);
