// The mixer's arithmetic: sample data converted to the output form and
// added into the mix with volume and stereo gains. Integer only (the
// handheld has no floating-point unit); no device and no locks here.
#pragma once

#include <cstdint>

class CSample;

// The output form: signed 16-bit stereo at 44100 frames a second, 1024
// frames (2048 values, 4096 bytes) per device callback.
constexpr int MixFrequency = 44100;
constexpr int MixFramesPerCallback = 1024;

// Converts whole input frames of the sample's form to output frames. The
// conversion holds each input frame for as long as it lasts at the output
// rate: output frame k shows input frame (phase + k * frequency) / 44100,
// exactly, for every frequency; phase (0 <= phase < 44100) carries the
// fraction of a frame from one conversion to the next. Writes at most
// outFrames frames and no input frame at or past inFrames; returns the
// frames written. *consumed becomes the input frame the next conversion
// starts from (at most inFrames), phase the fraction left over.
int ConvertToOutput(const CSample &form, const unsigned char *in, uint32_t inFrames,
                    uint32_t &phase, int16_t *out, int outFrames, uint32_t *consumed);

// The input frames a conversion of outFrames output frames from phase reads
// and steps over: after it, the next conversion starts at the frame before
// this count or at the count itself.
uint32_t InputFramesFor(uint32_t frequency, uint32_t phase, int outFrames);

// Adds converted frames to the mix: each side scaled by volume (0-255) and
// by the stereo position's gain (stereo -128 to 127: 0 is both sides at
// 128/128, 127 leaves the left side 1/128, -128 silences the right).
void MixEffectFrames(const int16_t *converted, int frames, int volume, int stereo,
                     int32_t *mix);
// Adds converted music frames at the music volume (255 is half scale).
void MixMusicFrames(const int16_t *converted, int frames, int volume, int32_t *mix);
// Stores the mix as 16-bit output, clipped to -32768..32767.
void ClipMix(const int32_t *mix, int values, int16_t *out);
