// Playing sounds where they happen: a unit's voices, a missile's impact,
// and the game's own sounds without a place. Volume follows the distance
// from the centre of the selected view, stereo the place across it.
#include <algorithm>

#include "kestrovan/missile.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "sound/sound.h"
#include "sound/sound_server.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "unit/unit_relations.h"
#include "unit/unittype.h"

namespace {

// The voice-group state: the unit that spoke last (its object and slot,
// since an object may be reused for another unit), the sub-sound that
// answers it now and how far that one has got. Local display state.
const CUnit *LastUnit = nullptr;
int LastSlot = -1;
const CSound *CurrentVoice = nullptr;
unsigned char VoiceCounter = 0;

// The sound of a unit's voice kind; null for none.
CSound *UnitVoiceSound(const CUnit &unit, int voice)
{
	const CUnitTypeSounds &sounds = unit.Type->Sound;
	switch (voice) {
		case UnitVoiceSelected: return sounds.Selected.Sound;
		case UnitVoiceAcknowledging: return sounds.Acknowledgement.Sound;
		case UnitVoiceReady: return sounds.Ready.Sound;
		case UnitVoiceHelp: return sounds.Help.Sound;
		case UnitVoiceDying: return sounds.Dead.Sound;
		case UnitVoiceWorkCompleted:
			if (!ThisPlayer || ThisPlayer->Race < 0 || ThisPlayer->Race >= CGameSounds::Races) {
				return nullptr;
			}
			return GameSounds.WorkComplete[ThisPlayer->Race].Sound;
		case UnitVoiceBuilding: return GameSounds.BuildingConstruction.Sound;
		case UnitVoiceDocking: return GameSounds.Docking.Sound;
		case UnitVoiceRepairing: return sounds.Repair.Sound;
		case UnitVoiceHarvesting:
			return unit.CurrentResource < MaxCosts ? sounds.Harvest[unit.CurrentResource].Sound
			                                       : nullptr;
		default: return nullptr;
	}
}

// Starts the sample with its volume and stereo in place before the mixer
// sees the channel.
int PlayPlaced(CSample *sample, int volume, int stereo)
{
	SoundServerLock lock;
	const int channel = PlaySample(sample);
	if (channel != -1) {
		SetChannelVolume(channel, volume);
		SetChannelStereo(channel, stereo);
	}
	return channel;
}

void PlayForUnit(const CUnit &unit, CSound *sound, bool remember)
{
	if (!sound) {
		return;
	}
	CSample *sample = ChooseUnitVoice(sound, remember, &unit, unit.Slot);
	if (!sample) {
		return;
	}
	PlayPlaced(sample, VolumeForDistance(false, ViewPointDistanceToUnit(unit), sound->Range),
	           StereoForPosition(unit));
}

} // namespace

CSample *ChooseUnitVoice(CSound *sound, bool remember, const CUnit *unit, int slot)
{
	if (!sound || !IsAudioOpen()) {
		return nullptr;
	}
	if (sound->Number != 1) {
		if (remember) {
			LastUnit = unit;
			LastSlot = slot;
		}
		return ChooseSample(*sound);
	}
	// A group answers the same unit with its first sound three times in a
	// row, then plays the second sound's samples once each, in order.
	const bool sameUnit = unit == LastUnit && slot == LastSlot;
	if (!sameUnit || (CurrentVoice != sound->First && CurrentVoice != sound->Second)) {
		LastUnit = unit;
		LastSlot = slot;
		CurrentVoice = sound->First;
		VoiceCounter = 1;
		return ChooseSample(*sound->First);
	}
	if (CurrentVoice == sound->First) {
		CSample *sample = ChooseSample(*sound->First);
		if (++VoiceCounter > 2) {
			VoiceCounter = 0;
			CurrentVoice = sound->Second;
		}
		return sample;
	}
	const CSound &second = *sound->Second;
	if (second.Number == 0 || second.Samples.size() < 2) {
		VoiceCounter = 0;
		CurrentVoice = sound->First;
		return second.Samples.empty() ? nullptr : second.Samples[0];
	}
	CSample *sample = second.Samples[std::min<size_t>(VoiceCounter, second.Samples.size() - 1)];
	if (++VoiceCounter >= second.Samples.size()) {
		VoiceCounter = 0;
		CurrentVoice = sound->First;
	}
	return sample;
}

int VolumeForDistance(bool given, int value, int range)
{
	if (given) {
		return std::clamp(value, 0, 255);
	}
	const unsigned distance = static_cast<uint16_t>(value);
	if (range == 255 || static_cast<int>(distance) <= FullVolumeDistance) {
		return 255;
	}
	if (range <= 0) {
		return 0;
	}
	const long long x = (static_cast<long long>(distance) - FullVolumeDistance) * 254;
	const long long y = static_cast<long long>(range) * SoundDistanceScale;
	if (x > y) {
		return 0;
	}
	return static_cast<int>(((y - x) * 254) / y);
}

int StereoForMapPixel(int x)
{
	const CViewport *vp = UI.SelectedViewport;
	const long long width = vp ? static_cast<long long>(vp->ViewWidth - 1) * TilePixelWidth : 0;
	// A view one field wide (or none) has no sides: the sound stays centred.
	if (width <= 0) {
		return 0;
	}
	const long long p = x - static_cast<long long>(vp->MapX) * TilePixelWidth;
	return static_cast<int>(std::clamp<long long>(p * 256 / width - 128, -128, 127));
}

int StereoForPosition(const CUnit &unit)
{
	return StereoForMapPixel(unit.X * TilePixelWidth + unit.Type->TileWidth * TilePixelWidth / 2 +
	                         unit.IX);
}

void PlayUnitSound(const CUnit &unit, int voice)
{
	PlayForUnit(unit, UnitVoiceSound(unit, voice),
	            voice == UnitVoiceSelected || voice == UnitVoiceBuilding);
}

void PlayUnitSoundObject(const CUnit &unit, CSound *sound)
{
	PlayForUnit(unit, sound, false);
}

void PlayMissileSound(const Missile &missile, CSound *sound)
{
	if (!sound) {
		return;
	}
	const int stereo = StereoForMapPixel(missile.X + missile.Type->Width / 2);
	CSample *sample = ChooseUnitVoice(sound, false, nullptr, -1);
	if (!sample) {
		return;
	}
	PlayPlaced(sample, VolumeForDistance(false, missile.ViewDistance(), sound->Range), stereo);
}

int PlayGameSound(CSound *sound, int volume)
{
	CSample *sample = ChooseUnitVoice(sound, false, nullptr, -1);
	return PlayPlaced(sample, std::clamp(volume, 0, 255), 0) == -1 ? 1 : 0;
}

void InitGameSounds()
{
	if (!IsAudioOpen()) {
		return;
	}
	for (GameSound *entry : {&GameSounds.PlacementError, &GameSounds.PlacementSuccess,
	                         &GameSounds.Click, &GameSounds.Docking,
	                         &GameSounds.BuildingConstruction}) {
		if (!entry->Sound) {
			entry->Sound = FindSoundByName(entry->Name);
		}
	}
	const int races = std::min(PlayerRaces.Count, int(CGameSounds::Races));
	for (GameSound *table : {GameSounds.WorkComplete, GameSounds.Rescue}) {
		for (int race = 0; race < races; ++race) {
			if (!table[race].Sound && !table[race].Name.empty()) {
				table[race].Sound = FindSoundByName(table[race].Name);
			}
		}
	}
	// The map area in whole tiles.
	const int w = (UI.MapArea.EndX + TilePixelWidth - UI.MapArea.X) / TilePixelWidth;
	const int h = (UI.MapArea.EndY + TilePixelHeight - UI.MapArea.Y) / TilePixelHeight;
	FullVolumeDistance = std::max(w / 2, h / 2);
	SoundDistanceScale = 3 * std::max(w, h);
}
