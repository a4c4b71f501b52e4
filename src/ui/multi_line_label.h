// A label whose caption is wrapped over several lines at a given width,
// drawn with a horizontal and a vertical alignment.
#pragma once

#include <string>
#include <vector>

#include <guichan/widget.hpp>

class MultiLineLabel : public gcn::Widget
{
public:
	// The alignments; LEFT, CENTER and RIGHT are horizontal, TOP, CENTER and
	// BOTTOM vertical.
	enum { LEFT = 0, CENTER = 1, RIGHT = 2, TOP = 3, BOTTOM = 4 };

	// Empty, left and top, line width 0.
	MultiLineLabel();
	// Left and top, a line width no caption reaches; wrapped and sized.
	explicit MultiLineLabel(const std::string &caption);

	// Each stores the value and wraps the caption again; the size stays.
	void setCaption(const std::string &caption);
	const std::string &getCaption() const { return Caption; }
	void setLineWidth(int width);
	int getLineWidth() const { return LineWidth; }
	// Stored as given; a value outside the alignment's set throws the
	// toolkit exception "Unknown alignment." when the label is drawn.
	void setAlignment(unsigned int alignment) { Alignment = alignment; }
	unsigned int getAlignment() const { return Alignment; }
	void setVerticalAlignment(unsigned int alignment) { VerticalAlignment = alignment; }
	unsigned int getVerticalAlignment() const { return VerticalAlignment; }
	// As wide as the widest line (at most the line width), as high as the
	// lines.
	void adjustSize();

	// The wrapped caption, one entry a line.
	const std::vector<std::string> &getLines() const { return Lines; }

	void draw(gcn::Graphics *graphics) override;
	// The toolkit's bevelled frame in the base colour.
	void drawFrame(gcn::Graphics *graphics) override;

private:
	void WrapText();

	std::string Caption;
	std::vector<std::string> Lines;
	unsigned int Alignment = LEFT;
	unsigned int VerticalAlignment = TOP;
	int LineWidth = 0; // pixels
};
