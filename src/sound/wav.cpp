// WAV files: the RIFF header, the format chunk, and the "data" chunks read
// whole or streamed. Every number in the file is little-endian.
#include "sound/sample.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kestrovan/iolib.h"

namespace {

constexpr uint32_t RiffMagic = 0x46464952;   // "RIFF"
constexpr uint32_t WaveMagic = 0x45564157;   // "WAVE"
constexpr uint32_t FmtMagic = 0x20746d66;    // "fmt "
constexpr uint32_t DataMagic = 0x61746164;   // "data"
constexpr uint16_t PcmEncoding = 1;
// Bytes a whole sample grows by at once: a chunk claiming more than the
// file holds never allocates more than the file gives.
constexpr int WholePiece = 64 * 1024;
// The highest sample rate of PCM files in use.
constexpr uint32_t MaxFrequency = 384000;

uint16_t Word16(const unsigned char *p)
{
	return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Word32(const unsigned char *p)
{
	return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
	       static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Reads exactly len bytes; a short read, the end or a damaged stream is a
// failure.
bool ReadFully(CFileStream &file, void *buf, int len)
{
	return file.Read(buf, static_cast<size_t>(len)) == len;
}

// The next chunk's identifier and length; false at the end of the file.
bool ReadChunkHeader(CFileStream &file, uint32_t *id, uint32_t *length)
{
	unsigned char header[8];
	if (!ReadFully(file, header, sizeof(header))) {
		return false;
	}
	*id = Word32(header);
	*length = Word32(header + 4);
	return true;
}

// Skips a chunk's bytes and its pad byte: a chunk of odd length is followed
// by one byte of padding, as RIFF writers put it. Skips in steps that fit a
// long on every machine, so no length seeks backwards.
bool SkipChunk(CFileStream &file, uint32_t length)
{
	uint64_t left = static_cast<uint64_t>(length) + (length & 1);
	while (left > 0) {
		const long step = static_cast<long>(std::min<uint64_t>(left, 1u << 30));
		if (file.Seek(step, SEEK_CUR) < 0) {
			return false;
		}
		left -= static_cast<uint64_t>(step);
	}
	return true;
}

// The header's form; true when the engine can play it, else false after
// the message naming the value refused.
bool CheckFormat(const unsigned char *fmt, uint32_t *frequency)
{
	const uint16_t encoding = Word16(fmt);
	const uint16_t channels = Word16(fmt + 2);
	*frequency = Word32(fmt + 4);
	const uint16_t blockAlign = Word16(fmt + 12);
	const uint16_t bits = Word16(fmt + 14);
	if (encoding != PcmEncoding) {
		printf("Unsupported encoding %d\n", encoding);
		return false;
	}
	if (channels != 1 && channels != 2) {
		printf("Unsupported channels %d\n", channels);
		return false;
	}
	// A block align that disagrees with the channels and bits would make
	// the mixer read frames of the wrong size.
	if ((blockAlign != 1 && blockAlign != 2 && blockAlign != 4) ||
	    (blockAlign != channels * bits / 8 && (bits == 8 || bits == 16))) {
		printf("Unsupported sample size %d\n", blockAlign);
		return false;
	}
	if (bits != 8 && bits != 16) {
		printf("Unsupported bits per sample %d\n", bits);
		return false;
	}
	// The mixer steps through the data at this rate; 0 would never move,
	// and a rate far past any real file's would make the music read (and
	// hold) hundreds of megabytes of input for each callback.
	if (*frequency == 0 || *frequency > MaxFrequency) {
		printf("Unsupported frequency %u\n", static_cast<unsigned>(*frequency));
		return false;
	}
	return true;
}

// Reads every "data" chunk of the file, joined in file order, into the
// sample. A chunk claiming more than the file holds, or a file cut off,
// gives what is there.
void ReadWholeData(CFileStream &file, CSample &sample)
{
	uint32_t id, length;
	while (ReadChunkHeader(file, &id, &length)) {
		if (id != DataMagic) {
			if (!SkipChunk(file, length)) {
				return;
			}
			continue;
		}
		uint32_t left = length;
		while (left > 0) {
			const int piece = static_cast<int>(std::min<uint32_t>(left, WholePiece));
			const size_t had = sample.Buffer.size();
			sample.Buffer.resize(had + static_cast<size_t>(piece));
			const int got = file.Read(sample.Buffer.data() + had, static_cast<size_t>(piece));
			sample.Buffer.resize(had + static_cast<size_t>(std::max(got, 0)));
			if (got != piece) {
				sample.Len = static_cast<uint32_t>(sample.Buffer.size());
				return;
			}
			left -= static_cast<uint32_t>(piece);
		}
		sample.Len = static_cast<uint32_t>(sample.Buffer.size());
		if (length & 1) {
			unsigned char pad;
			if (!ReadFully(file, &pad, 1)) {
				return;
			}
		}
	}
}

} // namespace

/*----------------------------------------------------------------------------
--  Reading the header
----------------------------------------------------------------------------*/

CSample *LoadWav(const char *name, int flags)
{
	CFileStream *file = new CFileStream;
	if (file->Open(name, CL_OPEN_READ) == -1) {
		// The file layer has named the file on standard error; the line
		// says where.
		fputs("the WAV reader\n", stderr);
		printf("Can't open file `%s'\n", name);
		delete file;
		return nullptr;
	}
	auto fail = [file]() -> CSample * {
		file->Close();
		delete file;
		return nullptr;
	};

	unsigned char riff[8] = {};
	if (!ReadFully(*file, riff, sizeof(riff)) || Word32(riff) != RiffMagic) {
		return fail();
	}
	unsigned char wave[4] = {};
	ReadFully(*file, wave, sizeof(wave));
	if (Word32(wave) != WaveMagic) {
		printf("Wrong magic %x (not %x)\n", Word32(wave), WaveMagic);
		return fail();
	}
	// The format chunk comes first: its header and its 16 bytes.
	unsigned char fmt[24] = {};
	ReadFully(*file, fmt, sizeof(fmt));
	if (Word32(fmt) != FmtMagic) {
		printf("Wrong magic %x (not %x)\n", Word32(fmt), FmtMagic);
		return fail();
	}
	const uint32_t fmtLength = Word32(fmt + 4);
	if (fmtLength != 16 && fmtLength != 18) {
		printf("Wrong length %d (not %d)\n", static_cast<int>(fmtLength), 16);
		return fail();
	}
	if (fmtLength == 18) {
		unsigned char extension[2];
		if (!ReadFully(*file, extension, sizeof(extension))) {
			return fail();
		}
	}
	uint32_t frequency;
	if (!CheckFormat(fmt + 8, &frequency)) {
		return fail();
	}

	CSample *sample;
	if (flags & LoadWavStream) {
		sample = new CSampleWavStream(file);
	} else {
		sample = new CSampleWav;
	}
	sample->Channels = static_cast<unsigned char>(Word16(fmt + 10));
	sample->SampleSize = static_cast<unsigned char>(Word16(fmt + 20) * 8 / sample->Channels);
	sample->Frequency = frequency;
	sample->BitsPerSample = Word16(fmt + 22);
	if (flags & LoadWavStream) {
		return sample;
	}
	ReadWholeData(*file, *sample);
	file->Close();
	delete file;
	return sample;
}

/*----------------------------------------------------------------------------
--  Delivering the data
----------------------------------------------------------------------------*/

int CSampleWav::Read(void *buffer, int length)
{
	const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(std::max(length, 0)), Len);
	// A file whose data chunk is empty leaves no buffer at all to copy from.
	if (n == 0) {
		return 0;
	}
	memcpy(buffer, Buffer.data() + Pos, n);
	Pos += n;
	Len -= n;
	return static_cast<int>(n);
}

CSampleWavStream::CSampleWavStream(CFileStream *file) : File(file)
{
	Buffer.resize(256);
}

CSampleWavStream::~CSampleWavStream()
{
	File->Close();
	delete File;
}

bool CSampleWavStream::Refill()
{
	bool brought = false;
	while (Len < 64) {
		if (Remaining == 0) {
			if (PadPending) {
				unsigned char pad;
				PadPending = false;
				if (!ReadFully(*File, &pad, 1)) {
					return brought;
				}
			}
			uint32_t id, length;
			if (!ReadChunkHeader(*File, &id, &length)) {
				return brought;
			}
			if (id != DataMagic) {
				if (!SkipChunk(*File, length)) {
					return brought;
				}
				continue;
			}
			Remaining = length;
			PadPending = (length & 1) != 0;
			continue;
		}
		const uint32_t room = static_cast<uint32_t>(Buffer.size()) - Pos - Len;
		const int want = static_cast<int>(std::min(room, Remaining));
		const int got = File->Read(Buffer.data() + Pos + Len, static_cast<size_t>(want));
		if (got <= 0) {
			// The file ends inside the chunk (or cannot be read): no more.
			Remaining = 0;
			PadPending = false;
			return brought;
		}
		Remaining -= static_cast<uint32_t>(got);
		Len += static_cast<uint32_t>(got);
		brought = true;
	}
	return brought;
}

int CSampleWavStream::Read(void *buffer, int length)
{
	unsigned char *out = static_cast<unsigned char *>(buffer);
	int delivered = 0;
	bool more = true;
	while (delivered < length && (more || Len > 0)) {
		if (Pos > 128) {
			memmove(Buffer.data(), Buffer.data() + Pos, Len);
			Pos = 0;
		}
		more = Refill();
		const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(length - delivered), Len);
		memcpy(out + delivered, Buffer.data() + Pos, n);
		Pos += n;
		Len -= n;
		delivered += static_cast<int>(n);
		if (!more && Len == 0) {
			break;
		}
	}
	return delivered;
}
