// Sounds: the sound objects scripts define by name, the game's fixed
// sounds, and playing them for units, missiles and the game.
#pragma once

#include <string>
#include <vector>

struct lua_State;
class CSample;
class CUnit;
class Missile;
class LuaActionListener;

// A playable sound: one sample, several to choose from, or a group of two
// sounds (a unit's voice: the first answers usually, the second when the
// same unit is asked again and again). Definitions: made by the scripts,
// never freed while the program runs.
class CSound
{
public:
	unsigned char Range = 254; // distance scale of the volume; 255: heard anywhere
	unsigned char Number = 0;  // 0 one sample, 1 a group of two, 2-255 that many samples
	std::vector<CSample *> Samples; // Number 0: the one sample; 2-255: Number of them
	CSound *First = nullptr;   // Number 1: the two sounds of the group
	CSound *Second = nullptr;
};

// The sample to play now: the one sample, or the one at FrameCounter
// modulo Number (a pick by frame, not by the synchronised generator).
CSample *ChooseSample(const CSound &sound);
// A new sound of the files (Range 254): one sample for a single file, else
// one per file; null, with nothing kept, when any file cannot be loaded.
CSound *LoadSoundSamples(const std::vector<std::string> &files);
// A new group of the two; null when either is null.
CSound *NewTwoGroupSound(CSound *first, CSound *second);
void SetSoundRangeOf(CSound *sound, int range);

// The sound-name table: several names may name one sound, and a name may
// name none (a sound whose files could not be loaded).
CSound *FindSoundByName(const std::string &name);
void MapSoundName(const std::string &name, CSound *sound);
// The sound under the name; only when there is none yet it is made (and
// stored, also when null).
CSound *MakeNamedSound(const std::string &name, const std::vector<std::string> &files);
CSound *MakeNamedSoundGroup(const std::string &name, CSound *first, CSound *second);

// One of the game's fixed sounds: the name it is looked up by at the start
// of a game, and the sound found or defined.
struct GameSound {
	std::string Name;
	CSound *Sound = nullptr;
};

// The game's fixed sounds, by their uses; the work-complete and rescue
// sounds one per race (as many as there may be races).
struct CGameSounds {
	static constexpr int Races = 8;

	GameSound PlacementError{"placement error"};
	GameSound PlacementSuccess{"placement success"};
	GameSound Click{"click"};
	GameSound Docking{"transport docking"};
	GameSound BuildingConstruction{"building construction"};
	GameSound WorkComplete[Races] = {{"basic human voices work complete"},
	                                    {"basic orc voices work complete"}};
	GameSound Rescue[Races] = {{"rescue (human) UNUSED"}, {"rescue (orc) UNUSED"}};
};
extern CGameSounds GameSounds;

// Distances in tiles: a sound within FullVolumeDistance of the view's centre
// plays at full volume and fades to nothing Range * SoundDistanceScale / 254
// tiles further out. Set at every game start; SetGlobalSoundRange sets the
// scale too.
extern int SoundDistanceScale;
extern int FullVolumeDistance;

// Registers the script functions of sounds.
void RegisterSoundScript();
// The sound of the script value on top of the stack: a sound name or a sound
// id; anything else raises "VsfGetSound: not a sound".
CSound *VsfGetSound(lua_State *l);

// Game set-up: the unit sounds' hook, the unit types' and animations' sound
// names resolved to sounds, and the game sounds with the distance scale
// (both only while the audio device is open).
void LoadUnitSounds();
void MapUnitTypeSounds();
void InitGameSounds();

// The kinds of a unit's voice.
enum UnitVoice : int {
	UnitVoiceSelected = 0,
	UnitVoiceAcknowledging = 1,
	UnitVoiceReady = 2,
	UnitVoiceHelp = 3,
	UnitVoiceDying = 4,
	UnitVoiceWorkCompleted = 5, // the local player's race's work-complete sound
	UnitVoiceBuilding = 6,      // a building under construction
	UnitVoiceDocking = 7,       // a transporter docking
	UnitVoiceRepairing = 8,
	UnitVoiceHarvesting = 9,    // the resource the unit carries or works
};

// Plays the unit's voice of a kind where the unit stands: louder the nearer
// it is to the centre of the selected view, to the side it stands in the
// view. Other kinds, and kinds without a sound, play nothing.
void PlayUnitSound(const CUnit &unit, int voice);
// Plays the sound where the unit stands.
void PlayUnitSoundObject(const CUnit &unit, CSound *sound);
// Plays the sound where the missile flies.
void PlayMissileSound(const Missile &missile, CSound *sound);
// Plays the sound without a place, at min(volume, 255); 0 when it started,
// 1 when no channel did.
int PlayGameSound(CSound *sound, int volume);

// Plays a sound file once at volume 255; the listener, when given, hears of
// the end (its action with an empty text) in the first frame after it. The
// channel number, or -1 when the file cannot be loaded or no channel is
// free. The listener is not owned.
int PlayFile(const std::string &name, LuaActionListener *listener = nullptr);
// Hands the notices of sounds that have ended to their listeners; main
// thread, once a frame.
void DeliverSoundNotices();
// A listener about to be deleted hears of no file any more.
void ForgetSoundListener(const LuaActionListener *listener);

// The three steps of playing for a unit, also used by the tests: the sample
// a sound's voice gives now (remember: the unit becomes the last that
// spoke), the volume for a distance in tiles (or a volume given as it
// stands) and the stereo position for a map pixel column.
CSample *ChooseUnitVoice(CSound *sound, bool remember, const CUnit *unit, int slot);
int VolumeForDistance(bool given, int value, int range);
int StereoForMapPixel(int x);
int StereoForPosition(const CUnit &unit);
