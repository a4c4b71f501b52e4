// Two small widgets of the menus: a progress box and the scripts' plain
// push button.
#pragma once

#include <string>

#include <guichan/widget.hpp>

#include "ui/widget_hotkeys.h"

// A bar filled to a percentage, with a caption centred over it.
class StatBoxWidget : public gcn::Widget
{
public:
	// Black background, white frame, grey bar and caption.
	StatBoxWidget(int width, int height);

	void setCaption(const std::string &caption) { Caption = caption; }
	const std::string &getCaption() const { return Caption; }
	// Kept within 0 ... 100.
	void setPercent(int percent);
	int getPercent() const { return Percent; }

	void draw(gcn::Graphics *graphics) override;

private:
	std::string Caption;
	int Percent = 100;
};

// The toolkit's push button with a caption (and a hot key).
class ButtonWidget : public HotKeyButton
{
public:
	explicit ButtonWidget(const std::string &caption) : HotKeyButton(caption) {}
};
