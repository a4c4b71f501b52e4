// The viewports' layout modes over the map area, the viewport under a
// point, the per-game set-up of the interface, and the viewports' section
// of saved games read back through DefineViewports.
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrovan/iolib.h"
#include "kestrovan/mainloop.h"
#include "map/map.h"
#include "video/video_support.h"
#include "support/test_support.h"
#include "ui/input.h"
#include "ui/interface.h"

namespace {

struct Rect {
	int X, Y, EndX, EndY;
	bool operator==(const Rect &o) const
	{
		return X == o.X && Y == o.Y && EndX == o.EndX && EndY == o.EndY;
	}
};

std::ostream &operator<<(std::ostream &out, const Rect &r)
{
	return out << "(" << r.X << ", " << r.Y << ", " << r.EndX << ", " << r.EndY << ")";
}

class ViewportLayout : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EnsureScreen();
		Map.Clean();
		TilePixelWidth = TilePixelHeight = 16;
		UI.MapArea = CMapArea();
		// 301 pixels wide: the halves round up.
		UI.MapArea.EndX = 300;
		UI.MapArea.EndY = 199;
		for (CViewport &vp : UI.Viewports) {
			vp = CViewport();
		}
		UI.NumViewports = 0;
		UI.SelectedViewport = &UI.Viewports[0];
		UI.ViewportMode = 0;
		CursorX = 160;
		CursorY = 120;
	}
	void TearDown() override
	{
		Map.Clean();
		UI.MapArea = CMapArea();
		UI.NumViewports = 0;
		UI.SelectedViewport = nullptr;
		UI.MouseViewport = nullptr;
		SaveGameLoading = 0;
	}
	void MakeMap(int w, int h)
	{
		Map.Clean();
		Map.Info.MapWidth = w;
		Map.Info.MapHeight = h;
		ASSERT_TRUE(Map.Create());
	}
	static std::vector<Rect> Rects()
	{
		std::vector<Rect> rects;
		for (int i = 0; i < UI.NumViewports; ++i) {
			const CViewport &vp = UI.Viewports[i];
			rects.push_back({vp.X, vp.Y, vp.EndX, vp.EndY});
		}
		return rects;
	}
	// The map pixel shown at a viewport's top-left corner.
	static std::pair<int, int> CornerPixel(const CViewport &vp)
	{
		return {vp.MapX * TilePixelWidth + vp.OffsetX, vp.MapY * TilePixelHeight + vp.OffsetY};
	}
};

} // namespace

TEST_F(ViewportLayout, ModesSplitTheMapAreaAndNeverShowMoreThanTheMap)
{
	struct Case {
		int MapW, MapH; // fields
		int Mode;
		std::vector<Rect> Views;
	};
	const Case cases[] = {
		// 320 x 160 map pixels: wider than the area, lower than it.
		{20, 10, 0, {{0, 0, 300, 159}}},
		{20, 10, 1, {{0, 0, 300, 100}, {0, 101, 300, 199}}},
		{20, 10, 2, {{0, 0, 300, 100}, {0, 101, 150, 199}, {151, 101, 300, 199}}},
		{20, 10, 3, {{0, 0, 150, 159}, {151, 0, 300, 159}}},
		{20, 10, 4, {{0, 0, 150, 100}, {151, 0, 300, 100}, {0, 101, 150, 199}, {151, 101, 300, 199}}},
		// 128 x 96: every view ends at the map's last pixel, and the later
		// ones start right after the clipped earlier ones.
		{8, 6, 0, {{0, 0, 127, 95}}},
		{8, 6, 1, {{0, 0, 127, 95}, {0, 96, 127, 191}}},
		{8, 6, 2, {{0, 0, 127, 95}, {0, 96, 127, 191}, {128, 96, 255, 191}}},
		{8, 6, 3, {{0, 0, 127, 95}, {128, 0, 255, 95}}},
		{8, 6, 4, {{0, 0, 127, 95}, {128, 0, 255, 95}, {0, 96, 127, 191}, {128, 96, 255, 191}}},
	};
	for (const Case &c : cases) {
		MakeMap(c.MapW, c.MapH);
		SetViewportMode(c.Mode);
		EXPECT_EQ(c.Mode, UI.ViewportMode);
		EXPECT_EQ(c.Views, Rects()) << c.MapW << "x" << c.MapH << " mode " << c.Mode;
	}
}

TEST_F(ViewportLayout, CyclingWrapsAndAnUnknownModeIsOnlyStored)
{
	MakeMap(64, 64);
	SetViewportMode(0);
	CycleViewportMode(-1);
	EXPECT_EQ(4, UI.ViewportMode);
	EXPECT_EQ(4, UI.NumViewports);
	CycleViewportMode(1);
	EXPECT_EQ(0, UI.ViewportMode);
	EXPECT_EQ(1, UI.NumViewports);
	CycleViewportMode(2);
	EXPECT_EQ(2, UI.ViewportMode);
	EXPECT_EQ(3, UI.NumViewports);
	const std::vector<Rect> before = Rects();
	SetViewportMode(7);
	EXPECT_EQ(7, UI.ViewportMode);
	EXPECT_EQ(before, Rects());
	SetViewportMode(-1);
	EXPECT_EQ(before, Rects());
}

TEST_F(ViewportLayout, MoreViewsKeepThePictureUnderEachCornerAndFewerKeepTheirPlaces)
{
	MakeMap(64, 64);
	SetViewportMode(0);
	UI.Viewports[0].SetPosition(2, 1, 5, 5); // map pixel (37, 21) at the corner
	SetViewportMode(4);
	const std::pair<int, int> corners[] = {{37, 21}, {37 + 151, 21}, {37, 21 + 101}, {37 + 151, 21 + 101}};
	for (int i = 0; i < 4; ++i) {
		EXPECT_EQ(corners[i], CornerPixel(UI.Viewports[i])) << i;
	}
	// Back to one view: viewport 0 keeps its place, the second of two keeps
	// its own.
	UI.Viewports[1].SetPosition(10, 3, 0, 0);
	SetViewportMode(1);
	EXPECT_EQ(std::make_pair(37, 21), CornerPixel(UI.Viewports[0]));
	EXPECT_EQ(std::make_pair(160, 48), CornerPixel(UI.Viewports[1]));
	SetViewportMode(0);
	EXPECT_EQ(std::make_pair(37, 21), CornerPixel(UI.Viewports[0]));
}

TEST_F(ViewportLayout, ThePointFindsItsViewAndTheSelectionStaysInUse)
{
	MakeMap(64, 64);
	CursorX = 200;
	CursorY = 150;
	SetViewportMode(4);
	EXPECT_EQ(&UI.Viewports[3], UI.MouseViewport);
	EXPECT_EQ(&UI.Viewports[0], GetViewport(0, 0));
	EXPECT_EQ(&UI.Viewports[1], GetViewport(151, 100));
	EXPECT_EQ(&UI.Viewports[2], GetViewport(150, 101));
	EXPECT_EQ(nullptr, GetViewport(301, 10));
	EXPECT_EQ(nullptr, GetViewport(10, 200));
	EXPECT_EQ(nullptr, GetViewport(-1, 0));
	UI.SelectedViewport = &UI.Viewports[3];
	SetViewportMode(1);
	EXPECT_EQ(&UI.Viewports[1], UI.SelectedViewport);
	EXPECT_EQ(&UI.Viewports[1], UI.MouseViewport);
	SetViewportMode(0);
	EXPECT_EQ(&UI.Viewports[0], UI.SelectedViewport);
}

TEST_F(ViewportLayout, SetUpLowersTheMapAreaToTheMapAndLaysOutOneView)
{
	struct Case {
		int MapW, MapH, X, Y, EndX, EndY;
		int WantEndX, WantEndY;
	};
	const Case cases[] = {
		{20, 10, 0, 0, 300, 199, 300, 159}, // only what is larger comes down
		{8, 6, 0, 0, 100, 50, 100, 50},
		{64, 64, 0, 0, 300, 199, 300, 199},
		// An area below a bar ends at the map's last row as seen from it.
		{12, 10, 0, 10, 223, 229, 191, 169},
		{12, 10, 20, 10, 223, 229, 211, 169},
	};
	for (const Case &c : cases) {
		MakeMap(c.MapW, c.MapH);
		UI.MapArea.X = c.X;
		UI.MapArea.Y = c.Y;
		UI.MapArea.EndX = c.EndX;
		UI.MapArea.EndY = c.EndY;
		UI.ViewportMode = 3;
		InitUserInterface();
		EXPECT_EQ(c.WantEndX, UI.MapArea.EndX);
		EXPECT_EQ(c.WantEndY, UI.MapArea.EndY);
		EXPECT_EQ(0, UI.ViewportMode);
		EXPECT_EQ((std::vector<Rect>{Rect{c.X, c.Y, c.WantEndX, c.WantEndY}}), Rects());
		EXPECT_EQ(&UI.Viewports[0], UI.SelectedViewport);
	}
	// Laid out for a 640 x 480 design on the 320 x 240 screen.
	EXPECT_EQ(-160, UI.Offset640X);
	EXPECT_EQ(-120, UI.Offset480Y);
}

TEST_F(ViewportLayout, SavedViewsReadBackAndALoadedGameShowsTheFirstOne)
{
	lua_State *l = EnsureScriptHost();
	MakeMap(64, 64);
	SetViewportMode(4);
	const std::pair<int, int> tiles[] = {{3, 4}, {20, 4}, {3, 30}, {20, 30}};
	for (int i = 0; i < 4; ++i) {
		UI.Viewports[i].SetPosition(tiles[i].first, tiles[i].second, 0, 0);
	}
	const std::string saved = WrittenText(SaveViewports);
	// The section: the mode, then one table a view of its field and the
	// followed unit's slot (-1 for none).
	const std::regex section("DefineViewports\\(\"mode\", (\\d+)((?:,\n  \"viewport\", "
	                         "\\{-?\\d+, -?\\d+, -?\\d+\\})*)\\)\n\n");
	std::smatch m;
	ASSERT_TRUE(std::regex_search(saved, m, section)) << saved;
	EXPECT_EQ("4", m[1].str());
	EXPECT_EQ(",\n  \"viewport\", {3, 4, -1},\n  \"viewport\", {20, 4, -1},\n"
	          "  \"viewport\", {3, 30, -1},\n  \"viewport\", {20, 30, -1}",
	          m[2].str());

	// Read back by DefineViewports alone, into an interface that forgot it.
	for (CViewport &vp : UI.Viewports) {
		vp = CViewport();
	}
	UI.NumViewports = 0;
	UI.ViewportMode = 0;
	ASSERT_EQ("", RunScriptProtected(l, m[0].str()));
	EXPECT_EQ(4, UI.ViewportMode);
	ASSERT_EQ(4, UI.NumViewports);
	for (int i = 0; i < 4; ++i) {
		EXPECT_EQ(tiles[i].first, UI.Viewports[i].MapX) << i;
		EXPECT_EQ(tiles[i].second, UI.Viewports[i].MapY) << i;
	}
	// The loaded game's set-up shows one view at the first one's place,
	// and saves that.
	SaveGameLoading = 1;
	InitUserInterface();
	SaveGameLoading = 0;
	const std::string again = WrittenText(SaveViewports);
	EXPECT_NE(std::string::npos, again.find("DefineViewports(\"mode\", 0,\n  \"viewport\", {3, 4, -1})\n\n"))
		<< again;
}

TEST_F(ViewportLayout, DefineViewportsRefusesWhatNoViewCanHold)
{
	lua_State *l = EnsureScriptHost();
	std::string nine = "DefineViewports(\"mode\", 0";
	for (int i = 0; i < 9; ++i) {
		nine += ", \"viewport\", {0, 0, -1}";
	}
	nine += ")";
	const struct {
		std::string Chunk;
		const char *Error;
	} cases[] = {
		{nine, "incorrect argument"},
		{"DefineViewports(\"viewport\", {0, 0, 7})", "incorrect argument"},    // a free slot
		{"DefineViewports(\"viewport\", {0, 0, -2})", "incorrect argument"},   // no slot at all
		{"DefineViewports(\"viewport\", {0, 0, 1e9})", "incorrect argument"},  // beyond the slots
		{"DefineViewports(\"viewport\", 5)", "incorrect argument"},
		{"DefineViewports(\"viewport\", {0, 0})", "incorrect argument"},
		{"DefineViewports(\"mode\")", "incorrect argument"},
		{"DefineViewports(\"zoom\", 2)", "Unsupported tag: zoom"},
	};
	for (const auto &c : cases) {
		const std::string error = RunScriptProtected(l, c.Chunk);
		EXPECT_NE(std::string::npos, error.find(c.Error)) << c.Chunk << ": " << error;
	}
	std::string eight = "DefineViewports(\"mode\", 1";
	for (int i = 0; i < 8; ++i) {
		eight += ", \"viewport\", {" + std::to_string(i) + ", 2, -1}";
	}
	EXPECT_EQ("", RunScriptProtected(l, eight + ")"));
	EXPECT_EQ(8, UI.NumViewports);
	EXPECT_EQ(7, UI.Viewports[7].MapX);
}
