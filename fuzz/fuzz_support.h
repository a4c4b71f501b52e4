// What the fuzz targets share: the input written to a file in a scratch
// folder of the process, a reader that turns the input's bytes into
// choices, and the headless screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the bytes to the file name in the process's scratch folder (one
// folder, removed when the process exits) and returns its path.
std::string WriteFuzzFile(const std::string &name, const uint8_t *data, size_t size);
// The scratch folder's path.
const std::string &FuzzDir();

// Opens the 320x240 screen on SDL's dummy drivers, once.
void FuzzOpenScreen();

// Makes the scratch folder the working directory and the data path, with
// the demo's scripts, graphics and sounds linked into it, and the game's
// name (its user directory ./home/<name>/) set.
void FuzzUseDemoData(const char *gameName);
// What the targets that play a game start with: the screen, the demo data
// (game "fuzz"), the script host with every module's functions and the
// demo's sounds.
void FuzzStartGameHost();
// The demo's definitions: resources, missiles, spells, building sites,
// unit types, upgrades, the interface (its sounds are defined once: they
// outlast a game's clean-up) and the computer players' script, and no
// triggers.
extern const char *const FuzzDemoDefinitions;

// Takes the input apart from the front; past its end every read gives 0.
class FuzzBytes
{
public:
	FuzzBytes(const uint8_t *data, size_t size) : data_(data), size_(size) {}

	bool Empty() const { return pos_ >= size_; }
	size_t Left() const { return Empty() ? 0 : size_ - pos_; }
	uint8_t Byte() { return Empty() ? 0 : data_[pos_++]; }
	// A number 0 ... n - 1 (n >= 1).
	unsigned Below(unsigned n) { return Byte() % n; }
	uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
	// Eight bytes as a double: any bit pattern, NaNs and infinities too.
	double Double();
	// Up to max bytes, as a text (any bytes, the zero byte included).
	std::string Text(size_t max);
	// What is left, and nothing after it.
	std::string Rest();

private:
	const uint8_t *data_;
	size_t size_;
	size_t pos_ = 0;
};
