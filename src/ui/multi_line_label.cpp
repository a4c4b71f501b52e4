// Wrapping and drawing of the multi-line label.
#include "ui/multi_line_label.h"

#include <algorithm>

#include <guichan/exception.hpp>
#include <guichan/font.hpp>
#include <guichan/graphics.hpp>

// Wraps a caption into a list of lines and draws them one below another. The caption and line
// width are the inputs; setting either rebuilds the stored lines at once, measured with the
// widget's font, and drawing only reads them. Wrapping does not touch the widget's size, so
// adjustSize must follow a change if the size is to fit the text. A label built without a caption
// has no lines until a setter runs.
MultiLineLabel::MultiLineLabel() = default;

MultiLineLabel::MultiLineLabel(const std::string &caption) : Caption(caption), LineWidth(999999)
{
	// Wrapping must come first, as adjustSize measures the lines it produces.
	WrapText();
	adjustSize();
}

void MultiLineLabel::setCaption(const std::string &caption)
{
	Caption = caption;
	WrapText();
}

void MultiLineLabel::setLineWidth(int width)
{
	LineWidth = width;
	WrapText();
}

void MultiLineLabel::adjustSize()
{
	int width = 0;
	for (const std::string &line : Lines) {
		// The cap matters for an overlong word, whose line is wider than LineWidth.
		width = std::max(width, std::min(LineWidth, getFont()->getWidth(line)));
	}
	setWidth(width);
	setHeight(getFont()->getHeight() * static_cast<int>(Lines.size()));
}

// Breaks at spaces, tabs and line breaks: a line takes as many words as fit
// in the line width; a line break always ends a line; a word wider than the
// line width stays whole on a line of its own.
void MultiLineLabel::WrapText()
{
	Lines.clear();
	const gcn::Font *font = getFont();
	std::string rest = Caption;
	for (;;) {
		// An empty caption has no separator, so whichever exit it takes it yields one empty line,
		// not none.
		if (rest.find('\n') == std::string::npos && font->getWidth(rest) <= LineWidth) {
			Lines.push_back(rest);
			return;
		}
		std::string::size_type fitted = std::string::npos; // last separator whose prefix fits
		std::string::size_type s = rest.find_first_of(" \t\n");
		bool broke = false;
		for (; s != std::string::npos; s = rest.find_first_of(" \t\n", s + 1)) {
			if (font->getWidth(rest.substr(0, s)) > LineWidth) {
				if (fitted == std::string::npos) {
					Lines.push_back(rest.substr(0, s));
					rest = rest.substr(s + 1);
				} else {
					Lines.push_back(rest.substr(0, fitted));
					// The separator, the blanks after it and one line break
					// ending them.
					std::string::size_type next = rest.find_first_not_of(" \t", fitted + 1);
					// Swallowing the line break here prevents an extra empty line: with room for
					// two equal characters, "aa \nbb" gives "aa" and "bb".
					if (next != std::string::npos && rest[next] == '\n') {
						++next;
					}
					rest = next == std::string::npos ? std::string() : rest.substr(next);
				}
				broke = true;
				break;
			}
			if (rest[s] == '\n') {
				Lines.push_back(rest.substr(0, s));
				rest = rest.substr(s + 1);
				broke = true;
				break;
			}
			fitted = s;
		}
		if (broke) {
			continue;
		}
		if (fitted == std::string::npos) {
			Lines.push_back(rest);
			return;
		}
		// All separators fitted but the whole rest did not, so only the last word moves down. No
		// blank can follow fitted, since it is the last separator.
		Lines.push_back(rest.substr(0, fitted));
		rest = rest.substr(fitted + 1);
	}
}

void MultiLineLabel::draw(gcn::Graphics *graphics)
{
	graphics->setFont(getFont());
	graphics->setColor(getForegroundColor());
	int x;
	gcn::Graphics::Alignment align;
	switch (Alignment) {
	case LEFT:
		x = 0;
		align = gcn::Graphics::LEFT;
		break;
	case CENTER:
		// x is the anchor handed to drawText with align, not the left edge of the text.
		x = getWidth() / 2;
		align = gcn::Graphics::CENTER;
		break;
	case RIGHT:
		x = getWidth();
		align = gcn::Graphics::RIGHT;
		break;
	default:
		throw GCN_EXCEPTION("Unknown alignment.");
	}
	const int lineHeight = getFont()->getHeight();
	const int textHeight = lineHeight * static_cast<int>(Lines.size());
	int y;
	switch (VerticalAlignment) {
	case TOP:
		y = 0;
		break;
	case CENTER:
		// Negative when the text is taller than the widget, so the overflow is split between top
		// and bottom.
		y = (getHeight() - textHeight) / 2;
		break;
	case BOTTOM:
		y = getHeight() - textHeight;
		break;
	default:
		throw GCN_EXCEPTION("Unknown alignment.");
	}
	for (const std::string &line : Lines) {
		graphics->drawText(line, x, y, align);
		y += lineHeight;
	}
}

void MultiLineLabel::drawFrame(gcn::Graphics *graphics)
{
	const int border = static_cast<int>(getFrameSize());
	// The last pixel column, counted from the frame's outer corner: a width of 10 and a border of
	// 2 give 13, and the rings span 0 to 13 and 1 to 12.
	const int w = getWidth() + 2 * border - 1;
	const int h = getHeight() + 2 * border - 1;
	const gcn::Color base = getBaseColor();
	gcn::Color shadow = base - gcn::Color(0x30, 0x30, 0x30);
	gcn::Color highlight = base + gcn::Color(0x30, 0x30, 0x30);
	shadow.a = highlight.a = base.a;
	for (int i = 0; i < border; ++i) {
		// The four lines of a ring share no corner pixel, so a translucent colour is not blended
		// twice.
		graphics->setColor(shadow);
		graphics->drawLine(i, i, w - i, i);
		graphics->drawLine(i, i + 1, i, h - i - 1);
		graphics->setColor(highlight);
		graphics->drawLine(w - i, i + 1, w - i, h - i);
		graphics->drawLine(i, h - i, w - i - 1, h - i);
	}
}
