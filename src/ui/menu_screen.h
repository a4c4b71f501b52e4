// Menu screens: a transparent full-screen container that the menu script
// fills with widgets and runs, either with a loop of its own or stacked
// over a game or the editor, whose own loop goes on drawing frames.
#pragma once

#include <vector>

#include <guichan/widgets/container.hpp>

class LuaActionListener;

class MenuScreen : public gcn::Container
{
public:
	// Becomes the gui's top widget at once; the top widget before it comes
	// back when the screen ends.
	MenuScreen();
	~MenuScreen() override;
	MenuScreen(const MenuScreen &) = delete;
	MenuScreen &operator=(const MenuScreen &) = delete;

	// With loop: runs frames under the menus' input record until stop and
	// returns the code given to it. Without: installs the menus' record,
	// goes on the menu stack and returns 0 at once.
	int run(bool loop = true);
	// A screen with its own loop leaves it after the current frame. A
	// stacked one goes off the menu stack with every screen above it (with
	// all: the whole stack); when the stack is empty the game's or the
	// editor's record comes back, unpaused.
	void stop(int result = 0, bool all = false);
	void stopAll(int result = 0) { stop(result, true); }
	// Called with the event id "" once per logic step; not owned. A second
	// call replaces the first.
	void addLogicCallback(LuaActionListener *listener);
	// Draw the screens below this one first.
	void setDrawMenusUnder(bool drawUnder) { DrawMenusUnder = drawUnder; }
	bool getDrawMenusUnder() const { return DrawMenusUnder; }

	void draw(gcn::Graphics *graphics) override;
	// Once per gui logic step while this screen is the top widget: the
	// network set-up step, the logic callback, the children.
	void logic() override;

	bool isRunning() const { return Running; }
	gcn::Widget *getPreviousTop() const { return PreviousTop; }

private:
	// Makes the previous top (while it still exists) the gui's top widget.
	void RestoreTop(gcn::Widget *top);

	bool Running = true; // cleared by stop; run sets it to its loop argument
	int Result = 0;
	gcn::Widget *PreviousTop = nullptr;
	LuaActionListener *LogicCallback = nullptr;
	bool DrawMenusUnder = false;
};

// The stacked screens, the bottom-most first.
extern std::vector<MenuScreen *> MenuStack;
