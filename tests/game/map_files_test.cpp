// Map presentation and setup files: what the writer writes, that a written
// map loads back into the same fields and players, and that writing it
// again gives the same bytes; plain and gzip.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <zlib.h>

#include "ai/ai.h"
#include "game/game.h"
#include "game/map_files.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/player.h"
#include "kestrovan/script_core.h"
#include "map/map.h"
#include "map/map_fog.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "support/test_support.h"

namespace {

std::string ReadFile(const std::string &name)
{
	// gzread reads plain files unchanged, so one reader serves both kinds.
	gzFile f = gzopen(name.c_str(), "rb");
	if (!f) {
		return "<missing>";
	}
	std::string text;
	char buf[4096];
	int n;
	while ((n = gzread(f, buf, sizeof(buf))) > 0) {
		text.append(buf, n);
	}
	gzclose(f);
	return text;
}

const char *const TileModels = R"(
DefineTileset("name", "demo", "size", {32, 32}, "slots", {
  "solid", {"grass", "land", {1, 2, 3}},
  "solid", {"water", "water", {4, 5}}}))";

// Units, players and map, made afresh by the next load.
void CleanAll()
{
	CleanAi();
	CleanUnits();
	Map.Clean();
	CleanPlayers();
}

// A 4 x 3 map with a tileset, two players and a description that needs
// escaping.
void BuildMap(const std::string &dir)
{
	lua_State *l = EnsureScriptHost();
	std::ofstream(dir + "/tiles.lua") << TileModels;
	CleanAll();
	InitPlayers();
	DefaultResourceNames[1] = "gold";
	DefaultResourceNames[2] = "wood";
	DefaultResourceNames[3] = "oil";
	PlayerRaces.Race[0].Name = "human";
	PlayerRaces.Race[1].Name = "orc";
	PlayerRaces.Count = 2;
	ASSERT_EQ(RunScriptProtected(l, "LoadTileModels(\"" + dir + "/tiles.lua\")"), "");
	Map.Info.Description = "Two \"isles\"\\ and\na bay";
	Map.Info.MapWidth = 4;
	Map.Info.MapHeight = 3;
	Map.Info.MapUID = 41;
	for (int &type : Map.Info.PlayerType) {
		type = PlayerNobody;
	}
	Map.Info.PlayerType[0] = PlayerPerson;
	Map.Info.PlayerType[1] = PlayerComputer;
	Map.Info.PlayerType[15] = PlayerNeutral;
	for (int type : Map.Info.PlayerType) {
		CreatePlayer(type);
	}
	ASSERT_TRUE(Map.Create());
	for (int y = 0; y < 3; ++y) {
		for (int x = 0; x < 4; ++x) {
			SetTile((x + y) % 2 ? 16 : 1, x, y);
		}
	}
	Players[0].StartX = 1;
	Players[0].StartY = 2;
	Players[0].Resources[1] = 1000;
	Players[0].Resources[2] = 500;
	Players[1].StartX = 3;
	Players[1].Race = 1;
	Players[1].AiName = "ai-passive";
	Players[1].Resources[3] = 7;
	ASSERT_EQ(RunScriptProtected(l, R"(
	  DefineUnitType("unit-scout", {Type = "land"})
	  DefineUnitType("unit-mine", {GivesResource = "gold"})
	  CreateUnit("unit-scout", 0, {0, 0})
	  SetResourcesHeld(CreateUnit("unit-mine", 1, {2, 0}), 250)
	  CreateUnit("unit-scout", 1, {3, 2}))"),
	          "");
}


struct Snapshot {
	std::string description;
	int width, height, uid;
	std::vector<int> tiles;
	std::vector<int> flags;
	std::vector<std::string> players;
	std::vector<std::string> units;
	bool operator==(const Snapshot &o) const
	{
		return description == o.description && width == o.width && height == o.height &&
		       uid == o.uid && tiles == o.tiles && flags == o.flags && players == o.players &&
		       units == o.units;
	}
};

Snapshot Take()
{
	Snapshot s{Map.Info.Description, Map.Info.MapWidth, Map.Info.MapHeight, Map.Info.MapUID,
	           {}, {}, {}, {}};
	for (int i = 0; i < Map.Info.MapWidth * Map.Info.MapHeight; ++i) {
		s.tiles.push_back(Map.Fields[i].Tile);
		s.flags.push_back(Map.Fields[i].Flags);
	}
	for (const CPlayer &p : Players) {
		std::ostringstream line;
		line << p.StartX << "," << p.StartY << "," << p.Resources[1] << "," << p.Resources[2]
		     << "," << p.Resources[3] << "," << p.Race << "," << p.AiName;
		s.players.push_back(line.str());
	}
	for (int i = 0; i < NumUnits; ++i) {
		const CUnit &u = *Units[i];
		std::ostringstream line;
		line << u.Type->Ident << "," << u.Player->Index << "," << u.X << "," << u.Y << ","
		     << u.ResourcesHeld;
		s.units.push_back(line.str());
	}
	return s;
}

TEST(MapFiles, AWrittenMapLoadsBackAndWritesTheSameBytes)
{
	for (const char *ext : {".kvp", ".kvp.gz"}) {
		const std::string dir = MakeTempDir();
		BuildMap(dir);
		const Snapshot before = Take();
		const std::string first = dir + "/first" + ext;
		ASSERT_EQ(SaveKestrovanMap(first, &Map, true), 1);

		EXPECT_EQ(before.units.size(), 3u);
		CleanAll();
		// Loaded the way a game loads it: the players come from the
		// presentation file before the setup file places their units.
		ASSERT_EQ(RunScriptProtected(EnsureScriptHost(),
		                             "function SinglePlayerTriggers() end\n"
		                             "DefineAi('ai-passive', '*', 'ai-passive', function() end)"), "");
		CreateGame(first.c_str(), &Map);
		Snapshot after = Take();
		EXPECT_EQ(after.uid, before.uid + 1); // every save stores the next id
		after.uid = before.uid;
		EXPECT_TRUE(after == before) << ext;

		// Saved again from the loaded map (its id one lower, as loaded).
		Map.Info.MapUID -= 1;
		const std::string again = MakeTempDir() + "/first" + ext;
		ASSERT_EQ(SaveKestrovanMap(again, &Map, true), 1);
		std::string setup = again;
		setup.replace(setup.find(".kvp"), 4, ".kvs");
		EXPECT_EQ(FileBytes(again), FileBytes(first)) << ext;
		EXPECT_EQ(FileBytes(setup), FileBytes(dir + "/first.kvs" + (ext[4] ? ".gz" : ""))) << ext;
		if (ext[4]) {
			// Really compressed.
			EXPECT_EQ(static_cast<unsigned char>(FileBytes(again)[0]), 0x1f);
		}
	}
	CleanAll();
}

TEST(MapFiles, ThePresentationFileNamesTypesSizeAndSetup)
{
	const std::string dir = MakeTempDir();
	BuildMap(dir);
	Map.Info.PlayerType[1] = 0; // a type code without a word of its own
	Map.Info.PlayerType[3] = PlayerComputer;
	Map.Info.PlayerType[9] = PlayerRescueActive;
	ASSERT_EQ(SaveKestrovanMap(dir + "/m.kvp", &Map, false), 1);
	const std::string text = ReadFile(dir + "/m.kvp");
	EXPECT_NE(text.find("DefinePlayerTypes(\"person\", \"nobody\", \"nobody\", \"computer\", "
	                    "\"nobody\", \"nobody\", \"nobody\", \"nobody\", \"nobody\", "
	                    "\"rescue-active\")\n"),
	          std::string::npos)
		<< text;
	EXPECT_NE(text.find("PresentMap(\"Two \\\"isles\\\"\\\\ and\\na bay\", 9, 4, 3, 42)\n"),
	          std::string::npos)
		<< text;
	EXPECT_NE(text.find("DefineMapSetup(GetCurrentLuaPath()..\"/m.kvs\")\n"), std::string::npos);
	const std::string setup = ReadFile(dir + "/m.kvs");
	EXPECT_EQ(setup.find("-- Tiles Map"), std::string::npos);
	EXPECT_NE(setup.find("SetPlayerData(0, \"Resources\", \"wood\", 500)\n"
	                     "SetPlayerData(0, \"Resources\", \"gold\", 1000)\n"
	                     "SetPlayerData(0, \"Resources\", \"oil\", 0)\n"
	                     "SetPlayerData(0, \"RaceName\", \"human\")\n"),
	          std::string::npos)
		<< setup;

	for (int &type : Map.Info.PlayerType) {
		type = PlayerNobody;
	}
	Map.Info.PlayerType[0] = PlayerPerson;
	ASSERT_EQ(SaveKestrovanMap(dir + "/n.kvp", &Map, false), 1);
	const std::string lone = ReadFile(dir + "/n.kvp");
	// A map of one player names two slots, so that every reader takes it.
	EXPECT_NE(lone.find("DefinePlayerTypes(\"person\", \"nobody\")\nPresentMap("), std::string::npos)
		<< lone;
	EXPECT_NE(lone.find(", 0, 4, 3, 42)"), std::string::npos) << lone;
	// Only a unit whose type gives a resource gets its stock written.
	EXPECT_NE(setup.find("-- place units\n"
	                     "unit= CreateUnit(\"unit-scout\", 0, {0, 0})\n"
	                     "unit= CreateUnit(\"unit-mine\", 1, {2, 0})\n"
	                     "SetResourcesHeld(unit, 250)\n"
	                     "unit= CreateUnit(\"unit-scout\", 1, {3, 2})\n\n\n"),
	          std::string::npos)
		<< setup;
	CleanAll();
}

// Each save names the next identity, counted in 32 bits: a map whose file
// held the largest comes round to the smallest, and that reads back.
TEST(MapFiles, TheSavedIdentityIsTheNextInThirtyTwoBits)
{
	const struct {
		int uid, saved;
	} cases[] = {{41, 42}, {-1, 0}, {2147483647, -2147483647 - 1}, {-2147483647 - 1, -2147483647}};
	for (const auto &c : cases) {
		const std::string dir = MakeTempDir();
		BuildMap(dir);
		Map.Info.MapUID = c.uid;
		ASSERT_EQ(SaveKestrovanMap(dir + "/m.kvp", &Map, true), 1) << c.uid;
		const std::string text = ReadFile(dir + "/m.kvp");
		EXPECT_NE(text.find(", 4, 3, " + std::to_string(c.saved) + ")\n"), std::string::npos)
			<< c.uid << ": " << text;
		CleanAll();
		Map.Info.Clear();
		ASSERT_EQ(LoadMapPresentation(dir + "/m.kvp"), 0) << c.uid;
		EXPECT_EQ(c.saved, Map.Info.MapUID) << c.uid;
		CleanAll();
	}
}

TEST(MapFiles, SavesThatCannotBeWrittenFail)
{
	const std::string dir = MakeTempDir();
	BuildMap(dir);
	const struct {
		const char *what;
		std::string name;
		void (*spoil)();
		const char *message;
	} cases[] = {
		{"no .kvp in the name", dir + "/m.map", nullptr, "invalid Kestovan map filename"},
		{"unwritable directory", dir + "/none/m.kvp", nullptr,
		 "ERROR: cannot write the map presentation"},
		{"a tile no slot shows", dir + "/t.kvp", [] { Map.Field(2, 1)->Tile = 999; },
		 "Can't save tile 999 at 2, 1"},
		{"a map of size 0", dir + "/z.kvp", [] { Map.Info.MapWidth = 0; },
		 "invalid Kestrovan map"},
	};
	for (const auto &c : cases) {
		if (c.spoil) {
			c.spoil();
		}
		testing::internal::CaptureStderr();
		EXPECT_EQ(SaveKestrovanMap(c.name, &Map, true), -1) << c.what;
		const std::string err = testing::internal::GetCapturedStderr();
		EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
	}
	EXPECT_EQ(ReadFile(dir + "/m.map"), "<missing>");
	Map.Info.MapWidth = 4;
	CleanAll();
}

// Every file under dir, by its name from dir on.
std::set<std::string> FilesUnder(const std::string &dir)
{
	std::set<std::string> files;
	for (const auto &entry : std::filesystem::recursive_directory_iterator(dir)) {
		files.insert(entry.path().string().substr(dir.size()));
	}
	return files;
}

// Only a name the loader takes is saved, and only its ending changes: a
// ".kvp" further up the path belongs to a directory.
TEST(MapFiles, TheSetupNameReplacesTheEndingOnly)
{
	const std::string dir = MakeTempDir();
	BuildMap(dir);
	const Snapshot built = Take();
	for (const char *sub : {"/a.kvp.d", "/d.kvp", "/a.kvs.d", "/d.kvs"}) {
		ASSERT_EQ(mkdir((dir + sub).c_str(), 0755), 0) << sub;
	}
	const struct {
		const char *name;
		const char *setup; // null: refused, nothing written
	} cases[] = {
		{"/m.kvp", "/m.kvs"},
		{"/z.kvp.gz", "/z.kvs.gz"},
		{"/a.kvp.d/m.kvp", "/a.kvp.d/m.kvs"},
		{"/d.kvp/m.kvp.gz", "/d.kvp/m.kvs.gz"},
		{"/x.kvpfoo", nullptr},
		{"/foo.kvp.lua", nullptr},
		{"/a.kvp.d/m", nullptr},
		{"/m.KVP", nullptr},
		{"/m.kvs", nullptr},
		{"/m.kvp.gz.gz", nullptr},
		{"/m.gz", nullptr},
		{"/kvp", nullptr},
	};
	for (const auto &c : cases) {
		const std::set<std::string> before = FilesUnder(dir);
		testing::internal::CaptureStderr();
		const int result = SaveKestrovanMap(dir + c.name, &Map, true);
		const std::string err = testing::internal::GetCapturedStderr();
		std::set<std::string> written;
		for (const std::string &file : FilesUnder(dir)) {
			if (!before.count(file)) {
				written.insert(file);
			}
		}
		if (!c.setup) {
			EXPECT_EQ(result, -1) << c.name;
			EXPECT_TRUE(written.empty()) << c.name << " wrote " << *written.begin();
			EXPECT_NE(err.find("invalid Kestovan map filename"), std::string::npos) << c.name;
			continue;
		}
		EXPECT_EQ(result, 1) << c.name << ": " << err;
		EXPECT_EQ(written, (std::set<std::string>{c.name, c.setup})) << c.name;
		const std::string setupFile = std::string(c.setup).substr(std::string(c.setup).rfind('/'));
		EXPECT_NE(ReadFile(dir + c.name).find("DefineMapSetup(GetCurrentLuaPath()..\"" + setupFile + "\")"),
		          std::string::npos)
			<< c.name;
	}

	// The map in the directory with ".kvp" in its name loads back whole.
	CleanAll();
	ASSERT_EQ(RunScriptProtected(EnsureScriptHost(),
	                             "function SinglePlayerTriggers() end\n"
	                             "DefineAi('ai-passive', '*', 'ai-passive', function() end)"), "");
	CreateGame((dir + "/a.kvp.d/m.kvp").c_str(), &Map);
	Snapshot loaded = Take();
	loaded.uid -= 1;
	EXPECT_TRUE(loaded == built);
	EXPECT_EQ(Map.Info.Filename, dir + "/a.kvp.d/m.kvs");
	CleanAll();
}

// A disk that fills while a map is written: the bytes wait in the writer's
// buffer, so it is the closing that fails, and the save says so.
TEST(MapFiles, AFullDiskFailsTheSave)
{
	if (access("/dev/full", W_OK) != 0) {
		GTEST_SKIP() << "no /dev/full to write to";
	}
	const std::string dir = MakeTempDir();
	BuildMap(dir);
	const struct {
		const char *name, *full;
		const char *message;
	} cases[] = {
		{"/p.kvp", "/p.kvp", "ERROR: cannot write the map presentation"},
		{"/pz.kvp.gz", "/pz.kvp.gz", "ERROR: cannot write the map presentation"},
		{"/s.kvp", "/s.kvs", "Can't save map setup : `"},
		{"/sz.kvp.gz", "/sz.kvs.gz", "Can't save map setup : `"},
	};
	for (const auto &c : cases) {
		ASSERT_EQ(symlink("/dev/full", (dir + c.full).c_str()), 0) << c.full;
		testing::internal::CaptureStderr();
		EXPECT_EQ(SaveKestrovanMap(dir + c.name, &Map, true), -1) << c.name;
		const std::string err = testing::internal::GetCapturedStderr();
		EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
	}
	CleanAll();
}

// While it lives, no file of the process grows past limit bytes: a write
// beyond fails as on a full disk (the signal that would end the process is
// ignored meanwhile).
class FileSizeLimit
{
public:
	explicit FileSizeLimit(rlim_t limit)
	{
		getrlimit(RLIMIT_FSIZE, &saved);
		handler = signal(SIGXFSZ, SIG_IGN);
		rlimit lowered = saved;
		lowered.rlim_cur = limit;
		setrlimit(RLIMIT_FSIZE, &lowered);
	}
	~FileSizeLimit()
	{
		setrlimit(RLIMIT_FSIZE, &saved);
		signal(SIGXFSZ, handler);
	}

private:
	rlimit saved;
	void (*handler)(int);
};

std::string SetupName(std::string presentation)
{
	return presentation.replace(presentation.find(".kvp"), 4, ".kvs");
}

// A save that runs out of room part way, in either file, leaves both files
// of the earlier map as they were and nothing half-written beside them; the
// next save that fits replaces both.
TEST(MapFiles, AFailedSaveKeepsTheEarlierMap)
{
	for (const char *ext : {".kvp", ".kvp.gz"}) {
		const std::string dir = MakeTempDir();
		BuildMap(dir);
		const std::string name = dir + "/m" + ext;
		ASSERT_EQ(SaveKestrovanMap(name, &Map, true), 1);
		const std::string earlier[] = {FileBytes(name), FileBytes(SetupName(name))};
		const std::set<std::string> files = FilesUnder(dir);

		// The changed map as a save elsewhere writes it.
		Map.Info.Description = "The bay silted up";
		SetTile(16, 0, 0);
		Players[0].Resources[1] = 2000;
		const std::string elsewhere = MakeTempDir() + "/m" + ext;
		ASSERT_EQ(SaveKestrovanMap(elsewhere, &Map, true), 1);
		const std::string later[] = {FileBytes(elsewhere), FileBytes(SetupName(elsewhere))};
		ASSERT_LT(later[0].size(), later[1].size()) << ext;
		ASSERT_NE(later[0], earlier[0]);
		ASSERT_NE(later[1], earlier[1]);

		const struct {
			const char *fails;
			size_t room;
			const char *message;
		} cases[] = {
			{"the presentation", later[0].size() - 1, "ERROR: cannot write the map presentation"},
			{"the setup", later[0].size(), "Can't save map setup : `"},
		};
		for (const auto &c : cases) {
			testing::internal::CaptureStderr();
			int result;
			{
				FileSizeLimit limit(c.room);
				result = SaveKestrovanMap(name, &Map, true);
			}
			const std::string err = testing::internal::GetCapturedStderr();
			EXPECT_EQ(result, -1) << ext << ", " << c.fails;
			EXPECT_NE(err.find(c.message), std::string::npos) << ext << ", " << c.fails << ": " << err;
			EXPECT_EQ(FileBytes(name), earlier[0]) << ext << ", " << c.fails;
			EXPECT_EQ(FileBytes(SetupName(name)), earlier[1]) << ext << ", " << c.fails;
			EXPECT_EQ(FilesUnder(dir), files) << ext << ", " << c.fails;
		}

		ASSERT_EQ(SaveKestrovanMap(name, &Map, true), 1) << ext;
		EXPECT_EQ(FileBytes(name), later[0]) << ext;
		EXPECT_EQ(FileBytes(SetupName(name)), later[1]) << ext;
		EXPECT_EQ(FilesUnder(dir), files) << ext;
		CleanAll();
	}
}

// A map file reached through a link is replaced where the link leads, and
// the link stays.
TEST(MapFiles, AMapSavedThroughALinkReplacesTheFileItLeadsTo)
{
	const std::string dir = MakeTempDir();
	BuildMap(dir);
	ASSERT_EQ(mkdir((dir + "/real").c_str(), 0755), 0);
	std::ofstream(dir + "/real/m.kvp") << "-- an earlier map\n";
	ASSERT_EQ(symlink("real/m.kvp", (dir + "/m.kvp").c_str()), 0);
	ASSERT_EQ(SaveKestrovanMap(dir + "/m.kvp", &Map, true), 1);
	struct stat st;
	ASSERT_EQ(lstat((dir + "/m.kvp").c_str(), &st), 0);
	EXPECT_TRUE(S_ISLNK(st.st_mode));
	EXPECT_NE(ReadFile(dir + "/real/m.kvp").find("PresentMap("), std::string::npos);
	EXPECT_EQ(FilesUnder(dir), (std::set<std::string>{"/m.kvp", "/m.kvs", "/real",
	                                                   "/real/m.kvp", "/tiles.lua"}));
	CleanAll();
}

mode_t ModeOf(const std::string &name)
{
	struct stat st;
	return stat(name.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A map saved again keeps the permissions its files were given, whatever
// the umask would give a new file.
TEST(MapFiles, AMapSavedAgainKeepsItsPermissions)
{
	const mode_t umaskBefore = umask(022);
	// Root writes over a write-protected file, so the last row is saved too
	// (a write-protected map for anyone else is the next test's).
	const bool root = geteuid() == 0;
	const struct {
		const char *ext;
		mode_t presentation, setup;
	} cases[] = {
		{".kvp", 0600, 0600}, {".kvp.gz", 0640, 0664}, {".kvp", 0664, 0600},
		{".kvp", 0444, 0400},
	};
	for (const auto &c : cases) {
		if (!root && c.presentation == 0444) {
			continue;
		}
		const std::string dir = MakeTempDir();
		BuildMap(dir);
		const std::string name = dir + "/m" + c.ext;
		ASSERT_EQ(SaveKestrovanMap(name, &Map, true), 1);
		ASSERT_EQ(chmod(name.c_str(), c.presentation), 0);
		ASSERT_EQ(chmod(SetupName(name).c_str(), c.setup), 0);
		Map.Info.Description = "The bay silted up";
		EXPECT_EQ(SaveKestrovanMap(name, &Map, true), 1) << c.ext << std::oct << c.presentation;
		EXPECT_NE(ReadFile(name).find("The bay silted up"), std::string::npos);
		EXPECT_EQ(ModeOf(name), c.presentation) << std::oct << c.presentation;
		EXPECT_EQ(ModeOf(SetupName(name)), c.setup) << std::oct << c.setup;
		CleanAll();
	}
	umask(umaskBefore);
}

// A map file its saver may not write stays as it is, and the save fails as
// writing it in place would: both files of the earlier map remain and no
// new file is left beside them. Run as an unprivileged user (a forked child
// when the tests run as root, who may write any file).
TEST(MapFiles, AWriteProtectedMapIsNotReplaced)
{
	const uid_t nobody = 65534;
	const struct {
		const char *protectedEnding;
		const char *message;
	} cases[] = {
		{".kvp", "ERROR: cannot write the map presentation\n"},
		{".kvs", "Can't save map setup : `"},
	};
	for (const auto &c : cases) {
		BuildMap(MakeTempDir());
		char pattern[] = "/tmp/kestrovan-protected-XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		const std::string dir = pattern;
		if (geteuid() == 0) {
			ASSERT_EQ(chown(dir.c_str(), nobody, nobody), 0);
		}
		const std::string name = dir + "/m.kvp";
		const std::string target = dir + "/m" + c.protectedEnding;
		const pid_t child = fork();
		ASSERT_NE(child, -1);
		if (child == 0) {
			if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) {
				_exit(3);
			}
			if (SaveKestrovanMap(name, &Map, true) != 1 || chmod(target.c_str(), 0444) != 0) {
				_exit(2);
			}
			Map.Info.Description = "The bay silted up";
			const int err = open((dir + "/err").c_str(), O_WRONLY | O_CREAT, 0644);
			dup2(err, 2);
			_exit(SaveKestrovanMap(name, &Map, true) == -1 ? 0 : 1);
		}
		int status = 0;
		ASSERT_EQ(waitpid(child, &status, 0), child);
		ASSERT_TRUE(WIFEXITED(status));
		if (WEXITSTATUS(status) == 3) {
			std::filesystem::remove_all(dir);
			GTEST_SKIP() << "cannot become an unprivileged user";
		}
		EXPECT_EQ(WEXITSTATUS(status), 0) << c.protectedEnding << ": 1 is saved, 2 no first save";
		const std::string err = FileBytes(dir + "/err");
		EXPECT_NE(err.find(c.message), std::string::npos) << err;
		if (c.protectedEnding == std::string(".kvp")) {
			EXPECT_NE(err.find("Can't open file '" + name + "' for writing\n"), std::string::npos)
				<< err;
		}
		EXPECT_NE(ReadFile(name).find("Two"), std::string::npos);
		EXPECT_EQ(ReadFile(name).find("The bay silted up"), std::string::npos);
		EXPECT_EQ(ModeOf(target), 0444u);
		EXPECT_EQ(FilesUnder(dir), (std::set<std::string>{"/err", "/m.kvp", "/m.kvs"}));
		std::filesystem::remove_all(dir);
		CleanAll();
	}
}

// Files already under the names a save would write in first (left by an
// earlier run of the same process number, or someone's link) are neither
// written through, replaced nor put in place of the map.
TEST(MapFiles, FilesUnderTheSavesOwnNamesAreLeftAlone)
{
	const std::string dir = MakeTempDir();
	BuildMap(dir);
	const std::string pid = std::to_string(getpid());
	const std::string outside = MakeTempDir() + "/outside";
	std::ofstream(outside) << "someone else's";
	std::ofstream(dir + "/.m.kvp." + pid + ".part") << "left by an earlier run";
	ASSERT_EQ(symlink(outside.c_str(), (dir + "/.m.kvs." + pid + ".part").c_str()), 0);
	const std::set<std::string> before = FilesUnder(dir);
	ASSERT_EQ(SaveKestrovanMap(dir + "/m.kvp", &Map, true), 1);
	EXPECT_NE(ReadFile(dir + "/m.kvp").find("PresentMap("), std::string::npos);
	EXPECT_NE(ReadFile(dir + "/m.kvs").find("SetTile("), std::string::npos);
	EXPECT_EQ(FileBytes(dir + "/.m.kvp." + pid + ".part"), "left by an earlier run");
	EXPECT_EQ(FileBytes(outside), "someone else's");
	std::set<std::string> expected = before;
	expected.insert({"/m.kvp", "/m.kvs"});
	EXPECT_EQ(FilesUnder(dir), expected);
	CleanAll();
}

// A file that cannot be made is named as the caller gave it.
TEST(MapFiles, AMapFileThatCannotBeMadeIsNamedAsGiven)
{
	const std::string dir = MakeTempDir();
	BuildMap(dir);
	const std::string name = dir + "/none/m.kvp";
	testing::internal::CaptureStderr();
	EXPECT_EQ(SaveKestrovanMap(name, &Map, true), -1);
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
	          "Can't open file '" + name + "' for writing\nERROR: cannot write the map presentation\n");
	CleanAll();
}

} // namespace

namespace {

TEST(MapFiles, TheSetupFileIsFoundBesideAPresentationFileOfTheDataPath)
{
	const std::string data = MakeTempDir();
	const std::string savedLib = KestrovanLibPath;
	KestrovanLibPath = data;
	mkdir((data + "/maps").c_str(), 0755);
	std::ofstream(data + "/maps/tiles.lua") << TileModels;
	std::ofstream(data + "/maps/x.kvp") << "DefinePlayerTypes(\"person\")\n"
	                                       "PresentMap(\"x\", 1, 2, 2, 5)\n"
	                                       "DefineMapSetup(\"x.kvs\")\n";
	std::ofstream(data + "/maps/x.kvs") << "LoadTileModels(\"maps/tiles.lua\")\n"
	                                       "SetStartView(0, 1, 1)\n"
	                                       "SetTile(16, 1, 0)\n";
	ASSERT_EQ(RunScriptProtected(EnsureScriptHost(), "function SinglePlayerTriggers() end"), "");
	CleanAll();
	testing::internal::CaptureStderr();
	CreateGame("maps/x.kvp", &Map);
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(Map.Info.MapWidth, 2);
	EXPECT_EQ(Players[0].StartX, 1);
	// Fields the setup file leaves alone keep the frame they start with.
	EXPECT_EQ(Map.Field(1, 0)->Tile, 4);
	EXPECT_EQ(Map.Field(0, 0)->Tile, 0);
	EXPECT_EQ(Map.Info.Filename, "x.kvs");
	CleanAll();
	KestrovanLibPath = savedLib;
}

} // namespace
