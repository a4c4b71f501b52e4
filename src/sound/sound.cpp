// Sound objects, the sound-name table, and the resolution of the sound
// names that unit types and animations hold.
#include "sound/sound.h"

#include <map>

#include "kestrovan/player.h"
#include "sound/sample.h"
#include "sound/sound_server.h"
#include "unit/animation.h"
#include "unit/unittype.h"
#include "video/events.h"

// Keeps the table from names to sound objects, builds those objects from sample files or from
// pairs of sounds, and resolves the names held by animations and unit types into pointers. Names
// have to be in the table before MapUnitTypeSounds runs, because it looks them up once and playing
// then uses the stored pointers. A name that is not found resolves to null.
static_assert(CGameSounds::Races == MaxRaces, "one work-complete and rescue sound per race");

CGameSounds GameSounds;
// Start values until InitGameSounds derives both from the map area: with 32 and 0, a sound of
// Range 254 plays at 127 from 16 tiles away and at 0 from 32.
int SoundDistanceScale = 32;
int FullVolumeDistance = 0;

namespace {

// Definitions: live until the program ends, CleanGame leaves them.
std::map<std::string, CSound *> SoundNames;

} // namespace

/*----------------------------------------------------------------------------
--  Sound objects
----------------------------------------------------------------------------*/

CSample *ChooseSample(const CSound &sound)
{
	if (sound.Number == 0) {
		return sound.Samples.empty() ? nullptr : sound.Samples[0];
	}
	// A group holds no samples of its own, so a group nested in a group yields null here.
	if (sound.Number == 1 || sound.Samples.size() < sound.Number) {
		return nullptr;
	}
	// The cast keeps the index from going negative; at frame 100 with three samples, 100 % 3 picks
	// Samples[1].
	return sound.Samples[static_cast<unsigned>(FrameCounter) % sound.Number];
}

CSound *LoadSoundSamples(const std::vector<std::string> &files)
{
	// Number is an unsigned char, so 256 files would wrap to 0.
	if (files.empty() || files.size() > 255) {
		return nullptr;
	}
	std::vector<CSample *> samples;
	for (const std::string &file : files) {
		CSample *sample = LoadSample(file);
		if (!sample) {
			// No CSound owns the earlier samples yet, so they are freed here.
			for (CSample *made : samples) {
				delete made;
			}
			return nullptr;
		}
		samples.push_back(sample);
	}
	CSound *sound = new CSound;
	// A single file is stored as 0, since 1 marks a group.
	sound->Number = files.size() < 2 ? 0 : static_cast<unsigned char>(files.size());
	sound->Samples = std::move(samples);
	return sound;
}

CSound *NewTwoGroupSound(CSound *first, CSound *second)
{
	if (!first || !second) {
		return nullptr;
	}
	CSound *sound = new CSound;
	sound->Number = 1;
	sound->First = first;
	sound->Second = second;
	return sound;
}

void SetSoundRangeOf(CSound *sound, int range)
{
	// Null is accepted because MapUnitTypeSounds passes entries whose name found nothing.
	if (sound) {
		sound->Range = static_cast<unsigned char>(range);
	}
}

/*----------------------------------------------------------------------------
--  The sound-name table
----------------------------------------------------------------------------*/

CSound *FindSoundByName(const std::string &name)
{
	const auto found = SoundNames.find(name);
	// Null means either an unknown name or one stored without a sound.
	return found == SoundNames.end() ? nullptr : found->second;
}

void MapSoundName(const std::string &name, CSound *sound)
{
	SoundNames[name] = sound;
}

CSound *MakeNamedSound(const std::string &name, const std::vector<std::string> &files)
{
	const auto found = SoundNames.find(name);
	// Presence decides, not the pointer: a name whose files failed to load stays null and is not
	// tried again.
	if (found != SoundNames.end()) {
		return found->second;
	}
	CSound *sound = LoadSoundSamples(files);
	MapSoundName(name, sound);
	return sound;
}

CSound *MakeNamedSoundGroup(const std::string &name, CSound *first, CSound *second)
{
	const auto found = SoundNames.find(name);
	if (found != SoundNames.end()) {
		return found->second;
	}
	CSound *sound = NewTwoGroupSound(first, second);
	MapSoundName(name, sound);
	return sound;
}

/*----------------------------------------------------------------------------
--  Resolving the names of unit types and animations
----------------------------------------------------------------------------*/

namespace {

// Every sound step of the list gets the sounds of its names.
void MapAnimationSounds(CAnimationStep *step)
{
	for (; step && step->Type != AnimationNone; step = step->Next) {
		if (step->Type != AnimationSound && step->Type != AnimationRandomSound) {
			continue;
		}
		// Sounds runs parallel to SoundNames, with null where a name is unknown.
		step->Sounds.resize(step->SoundNames.size());
		for (size_t i = 0; i < step->SoundNames.size(); ++i) {
			step->Sounds[i] = FindSoundByName(step->SoundNames[i]);
		}
	}
}

void MapAnimationListSounds(CAnimations &anims)
{
	for (CAnimationStep *list : {anims.Start, anims.Still, anims.Death, anims.Attack, anims.Move,
	                             anims.Repair, anims.Train, anims.Research, anims.Upgrade,
	                             anims.Build}) {
		MapAnimationSounds(list);
	}
	for (CAnimationStep *list : anims.Harvest) {
		MapAnimationSounds(list);
	}
}

void MapTypeSound(UnitTypeSound &entry)
{
	// An entry without a name keeps the Sound it has.
	if (!entry.Name.empty()) {
		entry.Sound = FindSoundByName(entry.Name);
	}
}

} // namespace

// There is nothing to load: the sounds were loaded when they were defined.
void LoadUnitSounds()
{
}

void MapUnitTypeSounds()
{
	if (!IsAudioOpen()) {
		return;
	}
	for (CUnitType *type : UnitTypes) {
		if (type->Animations) {
			MapAnimationListSounds(*type->Animations);
		}
		CUnitTypeSounds &sounds = type->Sound;
		MapTypeSound(sounds.Selected);
		MapTypeSound(sounds.Acknowledgement);
		MapTypeSound(sounds.Ready);
		// A unit that is ready or calls for help is heard anywhere on the map.
		SetSoundRangeOf(sounds.Ready.Sound, 255);
		MapTypeSound(sounds.Repair);
		for (UnitTypeSound &harvest : sounds.Harvest) {
			MapTypeSound(harvest);
		}
		MapTypeSound(sounds.Help);
		// The range is written into the shared sound object, so it also applies wherever else that
		// sound is used.
		SetSoundRangeOf(sounds.Help.Sound, 255);
		MapTypeSound(sounds.Dead);
	}
}
