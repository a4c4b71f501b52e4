// The toolkit's window with one content widget, as the menu scripts make
// windows: the toolkit's own window is a container without a notion of
// content.
#pragma once

#include <string>

#include <guichan/widgets/window.hpp>

class ContentWindow : public gcn::Window
{
public:
	ContentWindow() = default;
	explicit ContentWindow(const std::string &caption) : gcn::Window(caption) {}
	// The content at the top left of the window's children area; the
	// window sizes itself to it.
	ContentWindow(gcn::Widget *content, const std::string &caption);

	// The content is held, not owned; a new one takes the old one's place,
	// null leaves the window empty.
	void setContent(gcn::Widget *content);
	gcn::Widget *getContent() const { return Content; }

	// A content that goes is forgotten.
	void death(const gcn::Event &event) override;

private:
	gcn::Widget *Content = nullptr;
};
