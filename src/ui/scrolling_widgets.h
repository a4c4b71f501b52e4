// Containers of the menus: an area that scrolls its content upward by
// itself (credits), and a window whose content is a scrolling container.
#pragma once

#include <string>

#include <guichan/widgets/container.hpp>
#include <guichan/widgets/scrollarea.hpp>
#include <guichan/widgets/window.hpp>

// Adds the widget at (x, y) to the container and grows the container to
// hold it; it never shrinks. A null widget is not added.
void AddAndGrow(gcn::Container &container, gcn::Widget *widget, int x, int y);

// Moves its content up by the speed each logic step, until the content's
// bottom edge would reach the top of the view; then sends its action once.
class ScrollingWidget : public gcn::ScrollArea
{
public:
	ScrollingWidget(int width, int height);
	~ScrollingWidget() override;

	// Into the content, which grows to hold it.
	void add(gcn::Widget *widget, int x, int y);
	// From the top again; with content exactly as high as the view it is
	// finished at once.
	void restart();
	void setSpeed(float speed) { Speed = speed; }
	float getSpeed() const { return Speed; }

	// Scrolls instead of the scroll area's own step; the content's widgets
	// get no logic step.
	void logic() override;

	gcn::Container &getContainer() { return Container; }

private:
	gcn::Container Container;
	float Speed = 1.0f;    // pixels per logic step
	float Position = 0.0f; // the content's y, 0 or negative
	bool Finished = false; // the action was sent
};

// A window holding a scroll area whose content is a container; dragged by
// its title bar, it stays inside its parent and the cursor stays on the
// point it was grabbed by.
class Windows : public gcn::Window
{
public:
	Windows(const std::string &caption, int width, int height);
	~Windows() override;

	// Into the inner container, which grows to hold it.
	void add(gcn::Widget *widget, int x, int y);

	// The toolkit's colour setters are not virtual: a caller reaches these
	// through this class only. The window's and the container's base
	// colour; the window's and the scroll area's background colour.
	void setBaseColor(const gcn::Color &color);
	void setBackgroundColor(const gcn::Color &color);

	void mouseDragged(gcn::MouseEvent &mouseEvent) override;

	gcn::ScrollArea &getScrollArea() { return ScrollArea; }
	gcn::Container &getContainer() { return Container; }

private:
	gcn::ScrollArea ScrollArea;
	gcn::Container Container;
};
