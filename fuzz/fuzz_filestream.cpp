// Damaged plain and gzip files through the file stream: random reads,
// seeks and reopenings, then the whole-file reader that runs scripts. A
// plain file must read back exactly as written.
//
// Input: one byte of flags (bit 0: the file exists only as its ".gz" twin),
// one byte giving the number of operations, three bytes for each, then the
// file's bytes.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "kestrovan/iolib.h"
#include "kestrovan/script.h"

namespace {

void Check(bool ok)
{
	if (!ok) {
		__builtin_trap();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	FuzzBytes in(data, size);
	const bool twinOnly = in.Byte() & 1;
	struct Op {
		uint8_t what;
		uint16_t arg;
	} ops[32];
	const unsigned count = in.Below(33);
	for (unsigned i = 0; i < count; ++i) {
		ops[i].what = in.Byte();
		ops[i].arg = in.Word();
	}
	const std::string content = in.Rest();
	const std::string name = FuzzDir() + "/stream";
	remove(name.c_str());
	remove((name + ".gz").c_str());
	WriteFuzzFile(twinOnly ? "stream.gz" : "stream",
	              reinterpret_cast<const uint8_t *>(content.data()), content.size());
	// Only a plain file (no gzip magic, found under its own name) has its
	// bytes as the oracle.
	const bool plain = !twinOnly && (content.empty() || static_cast<uint8_t>(content[0]) != 0x1F);

	CFileStream stream;
	if (stream.Open(name.c_str(), CL_OPEN_READ) == -1) {
		return 0;
	}
	long pos = 0;
	std::string buf(65536, '\0');
	for (unsigned i = 0; i < count; ++i) {
		const Op &op = ops[i];
		switch (op.what % 6) {
		case 0:
		case 1: {
			// Short reads of up to 255 bytes, or long ones of up to 64 KB.
			const size_t len = op.what % 6 == 0 ? op.arg & 0xFF : op.arg;
			const int got = stream.Read(&buf[0], len);
			Check(got >= -1 && got <= static_cast<int>(len));
			if (plain && stream.IsOpen()) {
				Check(got >= 0);
				const size_t expected = std::min(len, content.size() - std::min<size_t>(pos, content.size()));
				Check(static_cast<size_t>(got) == expected);
				Check(!memcmp(buf.data(), content.data() + std::min<size_t>(pos, content.size()), got));
				pos += got;
			}
			break;
		}
		case 2:
		case 3: {
			const int origin = op.what % 6 == 2 ? SEEK_SET : SEEK_CUR;
			const long offset = op.what & 0x80 ? -static_cast<long>(op.arg) : op.arg;
			const long result = stream.Seek(offset, origin);
			if (plain && stream.IsOpen() && result == 0) {
				pos = origin == SEEK_SET ? offset : pos + offset;
			}
			break;
		}
		case 4: {
			const long told = stream.Tell();
			if (plain && stream.IsOpen()) {
				Check(told == pos);
			}
			break;
		}
		default:
			stream.Close();
			Check(!stream.IsOpen());
			Check(stream.Read(&buf[0], 1) <= 0);
			if (stream.Open(name.c_str(), CL_OPEN_READ) == -1) {
				return 0;
			}
			pos = 0;
			break;
		}
	}
	stream.Close();

	char *text;
	int length;
	ReadWholeFile(name, &text, &length);
	if (plain) {
		Check(text && length == static_cast<int>(content.size()) &&
		      !memcmp(text, content.data(), length));
	}
	delete[] text;
	return 0;
}
