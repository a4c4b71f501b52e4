// The self-scrolling area and the window with a scrolling container.
#include "ui/scrolling_widgets.h"

#include <algorithm>

#include <guichan/mouseevent.hpp>

#include "ui/input.h"

void AddAndGrow(gcn::Container &container, gcn::Widget *widget, int x, int y)
{
	if (!widget) {
		return;
	}
	container.add(widget, x, y);
	// A container 100 wide that gets a widget 40 wide at x 80 grows to 120; at x 10 it stays 100.
	container.setWidth(std::max(container.getWidth(), x + widget->getWidth()));
	container.setHeight(std::max(container.getHeight(), y + widget->getHeight()));
}

ScrollingWidget::ScrollingWidget(int width, int height)
{
	setScrollPolicy(SHOW_NEVER, SHOW_NEVER);
	Container.setDimension(gcn::Rectangle(0, 0, width, height));
	Container.setOpaque(false);
	setContent(&Container);
	setDimension(gcn::Rectangle(0, 0, width, height));
}

ScrollingWidget::~ScrollingWidget()
{
	// The content is a member: it leaves the area before it goes.
	setContent(nullptr);
}

void ScrollingWidget::add(gcn::Widget *widget, int x, int y)
{
	AddAndGrow(Container, widget, x, y);
}

void ScrollingWidget::restart()
{
	Container.setY(0);
	Position = 0.0f;
	// Marking it finished here sends no action, and logic() will not send one later either. In
	// other cases the flag is cleared, so the action can be sent again.
	Finished = Container.getHeight() == getHeight();
}

void ScrollingWidget::logic()
{
	// With height 200 and speed 1 the content stops at -199, since 200 - 199 - 1 is no longer
	// above 0.
	if (static_cast<float>(Container.getHeight()) + Position - Speed > 0) {
		Position -= Speed;
		// Position keeps the fraction that whole pixels lose; without it a speed of 0.5 would
		// never move the content.
		Container.setY(static_cast<int>(Position));
	} else if (!Finished) {
		// Set before the action goes out, so that a listener may call restart() without its reset
		// being overwritten.
		Finished = true;
		distributeActionEvent();
	}
}

Windows::Windows(const std::string &caption, int width, int height) : gcn::Window(caption)
{
	Container.setDimension(gcn::Rectangle(0, 0, width, height));
	ScrollArea.setDimension(gcn::Rectangle(0, 0, width, height));
	ScrollArea.setContent(&Container);
	gcn::Window::add(&ScrollArea, 0, 0);
	resizeToContent();
}

Windows::~Windows()
{
	// The inner widgets are members: they leave the window before they go.
	gcn::Window::remove(&ScrollArea);
	ScrollArea.setContent(nullptr);
}

void Windows::add(gcn::Widget *widget, int x, int y)
{
	AddAndGrow(Container, widget, x, y);
}

void Windows::setBaseColor(const gcn::Color &color)
{
	gcn::Window::setBaseColor(color);
	Container.setBaseColor(color);
}

void Windows::setBackgroundColor(const gcn::Color &color)
{
	gcn::Window::setBackgroundColor(color);
	ScrollArea.setBackgroundColor(color);
}

void Windows::mouseDragged(gcn::MouseEvent &mouseEvent)
{
	// Guichan also hands a child's mouse events to its parents; those must not drag the window.
	if (mouseEvent.isConsumed() || mouseEvent.getSource() != this) {
		return;
	}
	if (isMovable() && mMoved) {
		int dx = mouseEvent.getX() - mDragOffsetX;
		int dy = mouseEvent.getY() - mDragOffsetY;
		// A window that is the gui's top widget has no parent to stay in.
		if (const gcn::Widget *parent = getParent()) {
			if (getX() + dx < 0) {
				dx = -getX();
			}
			if (getY() + dy < 0) {
				dy = -getY();
			}
			// A window 120 wide at x 500 in a parent 640 wide moves by at most 20.
			if (getX() + getWidth() + dx >= parent->getWidth()) {
				dx = parent->getWidth() - (getX() + getWidth());
			}
			if (getY() + getHeight() + dy >= parent->getHeight()) {
				dy = parent->getHeight() - (getY() + getHeight());
			}
		}
		setPosition(getX() + dx, getY() + dy);
		// Read after the move, so a window held at an edge holds the cursor back too.
		int absX, absY;
		getAbsolutePosition(absX, absY);
		CursorX = absX + mDragOffsetX;
		CursorY = absY + mDragOffsetY;
	}
	mouseEvent.consume();
}
