// The menu scripts' windows with one content widget.
#include "ui/content_window.h"

#include <guichan/event.hpp>

// Holds one borrowed child widget; the window is sized to it here, while a later setContent leaves
// the size alone.
ContentWindow::ContentWindow(gcn::Widget *content, const std::string &caption) : gcn::Window(caption)
{
	setContent(content);
	resizeToContent();
}

void ContentWindow::setContent(gcn::Widget *content)
{
	if (content == Content) {
		return;
	}
	if (Content) {
		remove(Content);
	}
	Content = content;
	if (Content) {
		add(Content, 0, 0);
	}
}

void ContentWindow::death(const gcn::Event &event)
{
	if (event.getSource() == Content) {
		// Otherwise the next setContent would call remove on a destroyed widget.
		Content = nullptr;
	}
	gcn::Window::death(event);
}
