// Sound objects and the sound script functions: the name table, loading
// once per name, sound ids, the game sounds, the refusals; the voice of a
// two-group sound over repeated selections; volume by distance and stereo
// by place.
#include <gtest/gtest.h>

#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "map/map.h"
#include "sound/sound.h"
#include "sound/sound_fixture.h"
#include "support/test_support.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "unit/unittype.h"

namespace {

// Fixture for tests that drive the sound functions from Lua chunks. Chunks reach the WAV files
// through the global D, and the tests then look up the resulting objects in C++ by name. Nothing
// unregisters a name between tests, so each test picks its own sound names.
class SoundScripts : public ::testing::Test
{
protected:
	void SetUp() override
	{
		l = EnsureScriptHost();
		dir = MakeTempDir();
		for (const char *name : {"a", "b", "c"}) {
			// The letter seeds the pattern, so the three files hold different samples of 100
			// bytes, 8-bit mono.
			WriteTestWav(dir + "/" + name + ".wav", 8, 1, 11025, PatternBytes(100, name[0]));
		}
		// D ends in a slash, so a chunk builds a path as D .. "a.wav".
		lua_pushstring(l, (dir + "/").c_str());
		lua_setglobal(l, "D");
	}
	void TearDown() override { EXPECT_EQ(0, system(("rm -rf " + dir).c_str())); }

	// Gives the error message, or an empty string when the chunk ran to its end.
	std::string Run(const std::string &chunk) { return RunScriptProtected(l, chunk); }

	lua_State *l = nullptr;
	std::string dir;
};

TEST_F(SoundScripts, NamesLoadTheirFilesOnceAndGiveSoundsOfOneOrSeveralSamples)
{
	// The empty result also shows that a missing file, a negative range, a zero global range and
	// an unknown name raise no script error.
	ASSERT_EQ("", Run(R"(
		MakeSound("one", D .. "a.wav")
		MakeSound("one-listed", {D .. "a.wav"})
		MakeSound("three", {D .. "a.wav", D .. "b.wav", D .. "c.wav"})
		MakeSound("one", D .. "missing.wav")
		MakeSound("missing", D .. "missing.wav")
		MakeSound("missing", D .. "a.wav")
		MakeSoundGroup("group", "one", SoundForName("three"))
		MapSound("alias", SoundForName("three"))
		assert(SetSoundRange("one", 300) == "one")
		SetSoundRange("three", -5)
		SetGlobalSoundRange(40)
		SetGlobalSoundRange(0)
		PlaySound(SoundForName("no such sound"))
	)"));
	CSound *one = FindSoundByName("one");
	ASSERT_NE(nullptr, one);
	// Number is 0 for a single sample, whether it came as a string or a one-entry list. The later
	// MakeSound("one") with a missing file left the sound as it was.
	EXPECT_EQ(0, one->Number);
	EXPECT_EQ(1u, one->Samples.size());
	// The range of 300 is cut to 255; below, -5 is raised to 0.
	EXPECT_EQ(255, one->Range);
	EXPECT_EQ(0, FindSoundByName("one-listed")->Number);
	CSound *three = FindSoundByName("three");
	ASSERT_NE(nullptr, three);
	EXPECT_EQ(3, three->Number);
	EXPECT_EQ(0, three->Range);
	EXPECT_EQ(three, FindSoundByName("alias"));
	// A name whose files could not be loaded names nothing, for good.
	EXPECT_EQ(nullptr, FindSoundByName("missing"));
	CSound *group = FindSoundByName("group");
	ASSERT_NE(nullptr, group);
	// 1 marks a two-group sound, which is free for that use because a single sample counts as 0.
	// The group refers to the same sound objects, given by name or by id.
	EXPECT_EQ(1, group->Number);
	EXPECT_EQ(one, group->First);
	EXPECT_EQ(three, group->Second);
	EXPECT_EQ(254, group->Range);
	// The call with 0 came last and changed nothing, so 40 stands.
	EXPECT_EQ(40, SoundDistanceScale);
}

TEST_F(SoundScripts, GameSoundsTakeSoundIdsForTheirTagsAndRaces)
{
	// The race table is global; the copy goes back only after the "elf" chunk, which needs the
	// test's names too.
	const PlayerRaceTable races = PlayerRaces;
	PlayerRaces.Race[0].Name = "human";
	PlayerRaces.Race[1].Name = "orc";
	PlayerRaces.Count = 2;
	ASSERT_EQ("", Run(R"(
		local a = MakeSound("gs-a", D .. "a.wav")
		local b = MakeSound("gs-b", D .. "b.wav")
		DefineGameSounds("click", a, "placement-error", b, "placement-success", a,
			"work-complete", {"orc", b}, "rescue", {"human", a})
	)"));
	EXPECT_EQ(FindSoundByName("gs-a"), GameSounds.Click.Sound);
	EXPECT_EQ(FindSoundByName("gs-b"), GameSounds.PlacementError.Sound);
	EXPECT_EQ(FindSoundByName("gs-a"), GameSounds.PlacementSuccess.Sound);
	// "orc" is race 1 in the table above and "human" race 0, hence the indexes here and for
	// Rescue.
	EXPECT_EQ(FindSoundByName("gs-b"), GameSounds.WorkComplete[1].Sound);
	EXPECT_EQ(FindSoundByName("gs-a"), GameSounds.Rescue[0].Sound);
	// The names stay as they were.
	EXPECT_EQ("click", GameSounds.Click.Name);
	EXPECT_EQ("basic orc voices work complete", GameSounds.WorkComplete[1].Name);
	const std::string unknown = Run(R"(DefineGameSounds("rescue", {"elf", SoundForName("gs-a")}))");
	PlayerRaces = races;
	// Drops the pointers to this test's sounds.
	GameSounds = CGameSounds();
	EXPECT_NE(std::string::npos, unknown.find("Unknown race: elf")) << unknown;
}

TEST_F(SoundScripts, MisuseRaisesScriptErrors)
{
	// Message is only a part of the expected error, since Lua may put the position in front.
	// newproxy(true) gives a userdata with a metatable that is no sound's, so being a userdata is
	// not enough.
	const struct {
		const char *Chunk;
		const char *Message;
	} cases[] = {
		{"MakeSound('e', {})", "MakeSound: no file names"},
		{"local t = {} for i = 1, 256 do t[i] = D .. 'a.wav' end MakeSound('e', t)",
		 "MakeSound: more than 255 file names"},
		{"MakeSound('e', {D .. 'a.wav', 5})", "string expected"},
		{"MakeSound('e', 5)", "string or table expected"},
		{"MakeSound('e')", "incorrect argument"},
		{"SoundForName()", "incorrect argument"},
		{"MakeSound('na', D .. 'a.wav') MakeSoundGroup('g1', 'na', 'na') "
		 "MakeSoundGroup('e', 'g1', 'na')",
		 "MakeSoundGroup: a sound group cannot hold a sound group"},
		{"PlaySound(newproxy(true))", "VsfGetSound: not a sound"},
		{"PlaySound({})", "VsfGetSound: not a sound"},
		{"PlaySound(5)", "VsfGetSound: not a sound"},
		{"SetSoundRange(io, 3)", "VsfGetSound: not a sound"},
		{"DefineGameSounds(5, SoundForName('x'))", "string expected"},
		{"DefineGameSounds(nil, SoundForName('x'))", "string expected"},
		{"DefineGameSounds('click', 'x')", "Sound id expected"},
		{"DefineGameSounds('click', newproxy(true))", "Sound id expected"},
		{"DefineGameSounds('click')", "Sound id expected"},
		{"DefineGameSounds('work-complete', {'x'})", "incorrect argument"},
		{"DefineGameSounds('bogus', 1)", "Unsupported tag: bogus"},
	};
	for (const auto &c : cases) {
		const std::string error = Run(c.Chunk);
		EXPECT_NE(std::string::npos, error.find(c.Message)) << c.Chunk << ": " << error;
	}
}

TEST(SoundVoices, AGroupAnswersTheSameUnitThriceWithItsFirstSoundThenWithEachOfTheSecond)
{
	PausedSoundServer server;
	ASSERT_TRUE(server.Open);
	CSampleWav a, b1, b2, b3;
	CSound first, second, single;
	first.Samples = {&a};
	second.Number = 3;
	second.Samples = {&b1, &b2, &b3};
	single.Samples = {&b1};
	// Both groups share first, and all the parts live on the stack; the deletes at the end free
	// only the group objects.
	CSound *group = NewTwoGroupSound(&first, &second);
	CSound *pair = NewTwoGroupSound(&first, &single);
	CUnit u1, u2;
	u1.Slot = 1;
	u2.Slot = 2;
	auto voice = [](CSound *sound, const CUnit &unit) {
		return ChooseUnitVoice(sound, true, &unit, unit.Slot);
	};
	std::vector<CSample *> heard;
	for (int i = 0; i < 10; ++i) {
		heard.push_back(voice(group, u1));
	}
	// One round is six answers: a three times, then b1, b2 and b3 once each. The seventh starts
	// over and the tenth is b1 again.
	EXPECT_EQ((std::vector<CSample *>{&a, &a, &a, &b1, &b2, &b3, &a, &a, &a, &b1}), heard);
	// Another unit in between starts that unit's count again.
	heard = {voice(group, u2), voice(group, u2), voice(group, u1), voice(group, u1),
	         voice(group, u1), voice(group, u1)};
	// u1 had reached b1 before u2 came in, yet it begins again with three times a: only the last
	// unit's progress is kept.
	EXPECT_EQ((std::vector<CSample *>{&a, &a, &a, &a, &a, &b1}), heard);
	// A one-sample second sound answers once.
	heard.clear();
	for (int i = 0; i < 8; ++i) {
		heard.push_back(voice(pair, u2));
	}
	EXPECT_EQ((std::vector<CSample *>{&a, &a, &a, &b1, &a, &a, &a, &b1}), heard);
	EXPECT_EQ(nullptr, ChooseUnitVoice(nullptr, true, &u1, 1));
	delete group;
	delete pair;
}

TEST(SoundPlaces, VolumeFallsWithDistanceAndStereoFollowsThePlaceInTheView)
{
	const int savedScale = SoundDistanceScale, savedFull = FullVolumeDistance;
	SoundDistanceScale = 30;
	FullVolumeDistance = 5;
	const struct {
		bool Given;
		// Given means Value is the volume itself, held to 0-255 whatever the range: 300 gives 255.
		// Otherwise Value is a distance. Range 255 is heard everywhere, range 0 nowhere, and a
		// negative distance is silent. In between, with x = (distance - 5) * 254 and y = range *
		// 30, the volume is (y - x) * 254 / y: distance 10 at range 100 gives (3000 - 1270) * 254
		// / 3000 = 146.
		int Value, Range, Volume;
	} volumes[] = {
		{false, 0, 254, 255}, {false, 5, 254, 255}, {false, 6, 254, 245}, {false, 20, 254, 127},
		{false, 35, 254, 0},  {false, 36, 254, 0},  {false, 400, 255, 255}, {false, 6, 0, 0},
		{false, 10, 100, 146}, {false, -1, 254, 0}, {true, 300, 0, 255}, {true, 40, 0, 40},
	};
	for (const auto &c : volumes) {
		EXPECT_EQ(c.Volume, VolumeForDistance(c.Given, c.Value, c.Range))
			<< c.Given << " " << c.Value << " " << c.Range;
	}
	SoundDistanceScale = savedScale;
	FullVolumeDistance = savedFull;

	CViewport *saved = UI.SelectedViewport;
	CViewport vp;
	vp.MapX = 4;
	vp.ViewWidth = 11;
	UI.SelectedViewport = &vp;
	// 10 fields of 16 pixels from the view's first column to its last.
	const struct {
		// X is a map pixel, and the view starts at 4 * 16 = 64. Stereo is (X - 64) * 256 / 160 -
		// 128, held to -128..127: 72 gives 12 - 128 = -116, and 224 gives 128, cut to 127.
		int X, Stereo;
	} places[] = {{64, -128}, {64 + 8, -116}, {64 + 80, 0}, {64 + 160, 128 - 1}, {0, -128},
	              {2000, 127}};
	for (const auto &c : places) {
		EXPECT_EQ(c.Stereo, StereoForMapPixel(c.X)) << c.X;
	}
	// A view one field wide has no sides; nor has the map without a view.
	vp.ViewWidth = 1;
	// The span is ViewWidth - 1 fields, here zero, so there is nothing to divide by and the sound
	// stays centred.
	EXPECT_EQ(0, StereoForMapPixel(100));
	UI.SelectedViewport = nullptr;
	EXPECT_EQ(0, StereoForMapPixel(100));
	// vp ends with this test, so the global must not go on pointing at it.
	UI.SelectedViewport = saved;
}

} // namespace
