// Playing sounds, checked on the mix: a unit's voice at a distance and to
// one side of the selected view, the voice kinds, the game's own sounds,
// and sound files with the notice of their end.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "kestrovan/missile.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "map/map.h"
#include "sound/sound.h"
#include "sound/sound_fixture.h"
#include "support/test_support.h"
#include "ui/interface.h"
#include "ui/lua_action_listener.h"
#include "unit/unit.h"
#include "unit/unittype.h"

namespace {

// A 16-bit stereo sample at the output rate whose every frame is (l, r).
CSample *SteadySample(int frames, int16_t l, int16_t r)
{
	std::vector<unsigned char> bytes;
	for (int i = 0; i < frames; ++i) {
		for (int16_t v : {l, r}) {
			bytes.push_back(static_cast<unsigned char>(v & 0xFF));
			bytes.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
		}
	}
	return MakeTestSample(16, 2, 44100, bytes);
}

// The selected view covers fields 4-14 across and 0-8 down (its centre is
// field 9, 4); tiles are 16 pixels. Sounds of range 254 are heard at full
// volume within 2 fields and fade to nothing over the next 10.
class PlacedSounds : public ::testing::Test
{
protected:
	void SetUp() override
	{
		savedView = UI.SelectedViewport;
		savedScale = SoundDistanceScale;
		savedFull = FullVolumeDistance;
		view.MapX = 4;
		view.MapY = 0;
		view.ViewWidth = 11;
		view.ViewHeight = 9;
		UI.SelectedViewport = &view;
		TilePixelWidth = TilePixelHeight = 16;
		SoundDistanceScale = 10;
		FullVolumeDistance = 2;
		type.TileWidth = type.TileHeight = 1;
		unit.Type = &type;
		unit.Slot = 7;
	}
	void TearDown() override
	{
		UI.SelectedViewport = savedView;
		SoundDistanceScale = savedScale;
		FullVolumeDistance = savedFull;
	}

	PausedSoundServer server;
	CViewport view;
	CViewport *savedView = nullptr;
	int savedScale = 0, savedFull = 0;
	CUnitType type;
	CUnit unit;
};

TEST_F(PlacedSounds, AUnitsVoiceComesOutAtTheVolumeOfItsDistanceAndTheStereoOfItsPlace)
{
	ASSERT_TRUE(server.Open);
	std::unique_ptr<CSample> sample(SteadySample(2000, 12000, -9000));
	CSound sound;
	sound.Samples = {sample.get()};
	type.Sound.Selected.Sound = &sound;
	const struct {
		int X, Y, IX;
		int Distance; // fields from (9, 4)
	} cases[] = {{12, 4, 3, 3}, {8, 5, -5, 1}, {13, 7, 0, 5}, {4, 4, 0, 5}, {9, 20, 0, 16},
	             {40, 4, 0, 31}};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << "unit at " << c.X << "," << c.Y);
		unit.X = c.X;
		unit.Y = c.Y;
		unit.IX = static_cast<signed char>(c.IX);
		// Volume: 255 up to 2 fields, then (y - x) * 254 / y with
		// x = (distance - 2) * 254 and y = 254 * 10, 0 once x passes y.
		const int x = (c.Distance - 2) * 254, y = 254 * 10;
		const int volume = c.Distance <= 2 ? 255 : x > y ? 0 : (y - x) * 254 / y;
		// Stereo: the unit's centre column across the view's 10 fields
		// between the first and the last, from -128 to 127.
		const int column = c.X * 16 + 8 + c.IX - 4 * 16;
		const int stereo = std::clamp(column * 256 / 160 - 128, -128, 127);
		const int gainLeft = stereo >= 0 ? 128 - stereo : 128;
		const int gainRight = stereo >= 0 ? 128 : 128 + stereo;

		PlayUnitSound(unit, UnitVoiceSelected);
		ASSERT_EQ(sample.get(), ChannelSample(0));
		EXPECT_EQ(volume, SetChannelVolume(0, -1));
		EXPECT_EQ(stereo, SetChannelStereo(0, 999));
		const std::vector<int16_t> out = server.Mix(256);
		const int16_t left = static_cast<int16_t>(12000 * volume * gainLeft / 65280);
		const int16_t right = static_cast<int16_t>(-9000 * volume * gainRight / 65280);
		for (int f = 0; f < 256; ++f) {
			ASSERT_EQ(left, out[2 * f]) << "frame " << f;
			ASSERT_EQ(right, out[2 * f + 1]) << "frame " << f;
		}
		StopChannel(0);
	}
}

TEST_F(PlacedSounds, AMissilesSoundIsPlacedByItsCentre)
{
	ASSERT_TRUE(server.Open);
	std::unique_ptr<CSample> sample(SteadySample(100, 1, 1));
	CSound sound;
	sound.Samples = {sample.get()};
	MissileType missileType;
	missileType.Width = missileType.Height = 32;
	Missile missile;
	missile.Type = &missileType;
	// The centre pixel (192, 64) lies on field (12, 4), 3 fields from the
	// view's centre; its column is 128 pixels into the view's 160.
	missile.X = 192 - 16;
	missile.Y = 64 - 16;
	PlayMissileSound(missile, &sound);
	ASSERT_EQ(sample.get(), ChannelSample(0));
	EXPECT_EQ((2540 - 254) * 254 / 2540, SetChannelVolume(0, -1));
	EXPECT_EQ(128 * 256 / 160 - 128, SetChannelStereo(0, 999));
	StopChannel(0);
	PlayMissileSound(missile, nullptr);
	EXPECT_EQ(nullptr, ChannelSample(0));
}

TEST_F(PlacedSounds, EachVoiceKindPlaysItsSound)
{
	ASSERT_TRUE(server.Open);
	std::vector<std::unique_ptr<CSample>> samples;
	std::vector<std::unique_ptr<CSound>> sounds;
	auto make = [&]() {
		samples.emplace_back(SteadySample(10, 1, 1));
		sounds.emplace_back(new CSound);
		sounds.back()->Samples = {samples.back().get()};
		return sounds.back().get();
	};
	CPlayer *savedPlayer = ThisPlayer;
	CPlayer player;
	player.Race = 1;
	ThisPlayer = &player;
	const CGameSounds savedGame = GameSounds;
	unit.CurrentResource = 2;
	const struct {
		int Voice;
		CSound *Sound;
	} cases[] = {
		{UnitVoiceSelected, type.Sound.Selected.Sound = make()},
		{UnitVoiceAcknowledging, type.Sound.Acknowledgement.Sound = make()},
		{UnitVoiceReady, type.Sound.Ready.Sound = make()},
		{UnitVoiceHelp, type.Sound.Help.Sound = make()},
		{UnitVoiceDying, type.Sound.Dead.Sound = make()},
		{UnitVoiceWorkCompleted, GameSounds.WorkComplete[1].Sound = make()},
		{UnitVoiceBuilding, GameSounds.BuildingConstruction.Sound = make()},
		{UnitVoiceDocking, GameSounds.Docking.Sound = make()},
		{UnitVoiceRepairing, type.Sound.Repair.Sound = make()},
		{UnitVoiceHarvesting, type.Sound.Harvest[2].Sound = make()},
		{-1, nullptr},
		{10, nullptr},
	};
	for (const auto &c : cases) {
		PlayUnitSound(unit, c.Voice);
		EXPECT_EQ(c.Sound ? c.Sound->Samples[0] : nullptr, ChannelSample(0)) << c.Voice;
		StopChannel(0);
	}
	// Without a local player there is no race to complete work for.
	ThisPlayer = nullptr;
	PlayUnitSound(unit, UnitVoiceWorkCompleted);
	EXPECT_EQ(nullptr, ChannelSample(0));
	ThisPlayer = savedPlayer;
	GameSounds = savedGame;
}

TEST_F(PlacedSounds, GameSoundsPlayCentredAndReportWhetherTheyStarted)
{
	ASSERT_TRUE(server.Open);
	std::unique_ptr<CSample> sample(SteadySample(100, 1000, 1000));
	CSound sound;
	sound.Samples = {sample.get()};
	EXPECT_EQ(0, PlayGameSound(&sound, 300));
	EXPECT_EQ(255, SetChannelVolume(0, -1));
	EXPECT_EQ(0, SetChannelStereo(0, 999));
	EXPECT_EQ(0, PlayGameSound(&sound, 40));
	EXPECT_EQ(40, SetChannelVolume(1, -1));
	EXPECT_EQ(1, PlayGameSound(nullptr, 255));
	SetEffectsEnabled(false);
	EXPECT_EQ(1, PlayGameSound(&sound, 255));
	SetEffectsEnabled(true);
	StopChannel(0);
	StopChannel(1);
}

class SoundFiles : public ::testing::Test
{
protected:
	void SetUp() override
	{
		l = EnsureScriptHost();
		dir = MakeTempDir();
		path = dir + "/beep.wav";
		WriteTestWav(path, 16, 2, 44100, PatternBytes(4 * 300, 5));
		ASSERT_EQ("", RunScriptProtected(l, "Ended = 0 EndedWith = nil"));
		ASSERT_EQ("", RunScriptProtected(l, "function CountEnd(id) Ended = Ended + 1 EndedWith = id end"));
		lua_settop(l, 0);
		lua_getglobal(l, "CountEnd");
		listener.reset(new LuaActionListener(l, 1));
		lua_settop(l, 0);
	}
	void TearDown() override { EXPECT_EQ(0, system(("rm -rf " + dir).c_str())); }

	int Ended()
	{
		lua_getglobal(l, "Ended");
		const int n = static_cast<int>(lua_tonumber(l, -1));
		lua_pop(l, 1);
		return n;
	}

	PausedSoundServer server;
	lua_State *l = nullptr;
	std::string dir, path;
	std::unique_ptr<LuaActionListener> listener;
};

TEST_F(SoundFiles, TheListenerHearsOfTheEndInTheNextFrameOnce)
{
	ASSERT_TRUE(server.Open);
	const int channel = PlayFile(path, listener.get());
	ASSERT_NE(-1, channel);
	EXPECT_EQ(255, SetChannelVolume(channel, -1));
	// The file's 300 frames end in the first callback, in the audio path:
	// the script hears of it only when the frame's notices are handed on.
	server.Mix(1024);
	EXPECT_EQ(nullptr, ChannelSample(channel));
	EXPECT_EQ(0, Ended());
	DeliverSoundNotices();
	EXPECT_EQ(1, Ended());
	DeliverSoundNotices();
	EXPECT_EQ(1, Ended());
	ASSERT_EQ("", RunScriptProtected(l, "assert(EndedWith == '')"));

	// Stopped: the same notice.
	const int again = PlayFile(path, listener.get());
	ASSERT_NE(-1, again);
	StopChannel(again);
	EXPECT_EQ(1, Ended());
	DeliverSoundNotices();
	EXPECT_EQ(2, Ended());

	// Without a listener, or a file that cannot be loaded: nothing to tell.
	EXPECT_NE(-1, PlayFile(path));
	server.Mix(1024);
	EXPECT_EQ(-1, PlayFile(dir + "/missing.wav", listener.get()));
	DeliverSoundNotices();
	EXPECT_EQ(2, Ended());
}

TEST_F(SoundFiles, NoFreeChannelGivesMinusOneAndScriptsPlayFilesWithCallbacks)
{
	ASSERT_TRUE(server.Open);
	std::unique_ptr<CSample> busy(SteadySample(100, 1, 1));
	for (int i = 0; i < MaxChannels; ++i) {
		ASSERT_EQ(i, PlaySample(busy.get()));
	}
	EXPECT_EQ(-1, PlayFile(path, listener.get()));
	for (int i = 0; i < MaxChannels; ++i) {
		StopChannel(i);
	}
	DeliverSoundNotices();
	EXPECT_EQ(0, Ended());

	lua_pushstring(l, path.c_str());
	lua_setglobal(l, "BeepFile");
	ASSERT_EQ("", RunScriptProtected(l, R"(
		local channel = PlaySoundFile(BeepFile, function(id) Ended = Ended + 10 end)
		assert(channel >= 0 and channel < 32, tostring(channel))
		assert(SetChannelVolume(channel, -1) == 255)
		assert(SetChannelStereo(channel, -20) == -20)
		StopChannel(channel)
		assert(PlayFile(BeepFile .. ".missing") == -1)
	)"));
	DeliverSoundNotices();
	EXPECT_EQ(10, Ended());

	// A listener the script's collector takes hears nothing, whether its
	// file is still playing or its notice is already waiting.
	ASSERT_EQ("", RunScriptProtected(l, R"(
		Playing = PlayFile(BeepFile, LuaActionListener(function() Ended = Ended + 100 end))
		Stopped = PlayFile(BeepFile, LuaActionListener(function() Ended = Ended + 100 end))
		StopChannel(Stopped)
		collectgarbage()
		collectgarbage()
		StopChannel(Playing)
	)"));
	DeliverSoundNotices();
	EXPECT_EQ(10, Ended());

	// Nothing but the waiting notice refers to this one: its own function
	// lets the collector free it, and the notice ends without touching it.
	// (The collector waits until then.)
	ASSERT_EQ("", RunScriptProtected(l, R"(
		collectgarbage("stop")
		StopChannel(PlayFile(BeepFile, LuaActionListener(function()
			collectgarbage()
			collectgarbage()
			Ended = Ended + 1000
		end)))
	)"));
	DeliverSoundNotices();
	EXPECT_EQ(1010, Ended());
}

} // namespace
