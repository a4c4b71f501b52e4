// The progress box.
#include "ui/menu_widgets.h"

#include <algorithm>

#include <guichan/font.hpp>
#include <guichan/graphics.hpp>

// Draws a progress box from back to front: background, a frame one pixel in, the bar, then the
// caption.
StatBoxWidget::StatBoxWidget(int width, int height)
{
	setWidth(std::max(width, 0));
	setHeight(height);
	setBackgroundColor(gcn::Color(0, 0, 0, 255));
	setBaseColor(gcn::Color(255, 255, 255, 255));
	setForegroundColor(gcn::Color(128, 128, 128, 255));
}

void StatBoxWidget::setPercent(int percent)
{
	// draw relies on this range: above 100 the bar would run past the frame.
	Percent = std::clamp(percent, 0, 100);
}

void StatBoxWidget::draw(gcn::Graphics *graphics)
{
	const int w = getWidth(), h = getHeight();
	graphics->setColor(getBackgroundColor());
	graphics->fillRectangle(gcn::Rectangle(0, 0, w, h));
	graphics->setColor(getBaseColor());
	graphics->drawRectangle(gcn::Rectangle(1, 1, w - 2, h - 2));
	// The share of a width of 0 or more; a bar narrower than the frame's
	// inside draws nothing.
	const long long bar = static_cast<long long>(std::max(w, 0)) * Percent / 100 - 4;
	graphics->setColor(getForegroundColor());
	// At width 100, 50 percent gives a bar of 46 and 100 percent gives 96, exactly the frame's
	// inside; 4 percent gives 0, so nothing is filled.
	if (bar > 0) {
		graphics->fillRectangle(gcn::Rectangle(2, 2, static_cast<int>(bar), h - 4));
	}
	graphics->setFont(getFont());
	graphics->drawText(Caption, (w - getFont()->getWidth(Caption)) / 2,
	                   (h - getFont()->getHeight()) / 2, gcn::Graphics::LEFT);
}
