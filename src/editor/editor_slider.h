// The unit palette's slider pages through the palette's types.
#pragma once

#include <guichan/actionlistener.hpp>

class EditorSliderListener : public gcn::ActionListener
{
public:
	void action(const gcn::ActionEvent &event) override;
};

// The palette's first shown type for a slider value v (0 to 1): the start
// of page p, the smallest of 1 .. pages with v <= p / pages. Unchanged
// with no page (no types, or no icon fits a page).
void PageUnitPalette(double v);
