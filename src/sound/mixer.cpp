// The mixer's arithmetic.
#include "sound/mixer.h"

#include <algorithm>

#include "sound/sample.h"

namespace {

// One channel's value of a frame as signed 16-bit: unsigned 8-bit values
// move to the upper byte around 0.
inline int16_t ValueAt(const unsigned char *p, bool sixteen)
{
	if (sixteen) {
		return static_cast<int16_t>(p[0] | p[1] << 8);
	}
	return static_cast<int16_t>((p[0] - 128) * 256);
}

} // namespace

int ConvertToOutput(const CSample &form, const unsigned char *in, uint32_t inFrames,
                    uint32_t &phase, int16_t *out, int outFrames, uint32_t *consumed)
{
	const bool sixteen = form.SampleSize == 16;
	const bool stereo = form.Channels == 2;
	const int frameBytes = form.FrameBytes();
	const int valueBytes = sixteen ? 2 : 1;
	// Each output frame moves the input on by frequency / 44100 frames: the
	// whole part at once, the rest through the phase.
	const uint32_t whole = form.Frequency / MixFrequency;
	const uint32_t rest = form.Frequency % MixFrequency;
	uint64_t index = 0;
	int k = 0;
	while (k < outFrames && index < inFrames) {
		const unsigned char *frame = in + index * static_cast<uint64_t>(frameBytes);
		const int16_t left = ValueAt(frame, sixteen);
		out[2 * k] = left;
		out[2 * k + 1] = stereo ? ValueAt(frame + valueBytes, sixteen) : left;
		++k;
		index += whole;
		phase += rest;
		if (phase >= MixFrequency) {
			phase -= MixFrequency;
			++index;
		}
	}
	*consumed = static_cast<uint32_t>(std::min<uint64_t>(index, inFrames));
	return k;
}

uint32_t InputFramesFor(uint32_t frequency, uint32_t phase, int outFrames)
{
	if (outFrames <= 0) {
		return 0;
	}
	const uint64_t last = (phase + static_cast<uint64_t>(outFrames - 1) * frequency) / MixFrequency;
	const uint64_t next = (phase + static_cast<uint64_t>(outFrames) * frequency) / MixFrequency;
	return static_cast<uint32_t>(std::max(last + 1, next));
}

void MixEffectFrames(const int16_t *converted, int frames, int volume, int stereo, int32_t *mix)
{
	const int left = stereo >= 0 ? 128 - stereo : 128;
	const int right = stereo >= 0 ? 128 : 128 + stereo;
	// 65280 = 255 * 256: full volume at the centre gives each side half of
	// the sample's level, so that a few loud channels rarely clip.
	for (int k = 0; k < frames; ++k) {
		mix[2 * k] += converted[2 * k] * volume * left / 65280;
		mix[2 * k + 1] += converted[2 * k + 1] * volume * right / 65280;
	}
}

void MixMusicFrames(const int16_t *converted, int frames, int volume, int32_t *mix)
{
	for (int i = 0; i < 2 * frames; ++i) {
		mix[i] += volume * converted[i] / 510;
	}
}

void ClipMix(const int32_t *mix, int values, int16_t *out)
{
	for (int i = 0; i < values; ++i) {
		out[i] = static_cast<int16_t>(std::clamp<int32_t>(mix[i], -32768, 32767));
	}
}
