// Buttons, check boxes, radio buttons, sliders and pictures drawn from the
// game's images. Each keeps its toolkit widget's behaviour and replaces
// its drawing and sizing; a part whose image is not set is drawn in the
// toolkit's own look. The widgets hold the images by pointer: they neither
// count nor free them. An image is drawn by its first frame, at full size.
#pragma once

#include <string>

#include <guichan/widgets/checkbox.hpp>
#include <guichan/widgets/icon.hpp>
#include <guichan/widgets/radiobutton.hpp>
#include <guichan/widgets/slider.hpp>

#include "ui/widget_hotkeys.h"

class CGraphic;

// A push button drawn from a normal, a pressed and a disabled image, with
// its caption in white over them.
class ImageButton : public HotKeyButton
{
public:
	ImageButton();
	explicit ImageButton(const std::string &caption);

	// Sizes the button to the image (adjustSize).
	void setNormalImage(CGraphic *image);
	void setPressedImage(CGraphic *image) { PressedImage = image; }
	void setDisabledImage(CGraphic *image) { DisabledImage = image; }

	// The normal image's frame size; without one the size stays. The
	// toolkit's adjustSize is not virtual: a caller reaches this one
	// through this class.
	void adjustSize();

	// An alignment other than left, centre and right throws the toolkit
	// exception "Unknown alignment.".
	void draw(gcn::Graphics *graphics) override;

private:
	CGraphic *NormalImage = nullptr;
	CGraphic *PressedImage = nullptr;
	CGraphic *DisabledImage = nullptr;
};

// The box of a radio button or check box drawn from four images: checked or
// not, with the left mouse button held on it or not.
template <class Toggle>
class ImageToggle : public Toggle
{
public:
	using Toggle::Toggle;

	void setUncheckedNormalImage(CGraphic *image) { UncheckedNormalImage = image; }
	void setUncheckedPressedImage(CGraphic *image) { UncheckedPressedImage = image; }
	void setCheckedNormalImage(CGraphic *image) { CheckedNormalImage = image; }
	void setCheckedPressedImage(CGraphic *image) { CheckedPressedImage = image; }

	// As high as the font or the unchecked image, as wide as the box, half
	// a box and the caption. Not virtual in the toolkit, as above.
	void adjustSize();
	// Whether the left button went down on the widget and is still held.
	bool isMouseDown() const { return MouseDown; }

	void draw(gcn::Graphics *graphics) override;
	void mousePressed(gcn::MouseEvent &mouseEvent) override;
	void mouseReleased(gcn::MouseEvent &mouseEvent) override;

protected:
	void drawBox(gcn::Graphics *graphics) override;

	CGraphic *UncheckedNormalImage = nullptr;
	CGraphic *UncheckedPressedImage = nullptr;
	CGraphic *CheckedNormalImage = nullptr;
	CGraphic *CheckedPressedImage = nullptr;
	bool MouseDown = false;
};

class ImageRadioButton : public ImageToggle<gcn::RadioButton>
{
public:
	ImageRadioButton() = default;
	ImageRadioButton(const std::string &caption, const std::string &group, bool marked = false)
		: ImageToggle(caption, group, marked)
	{
	}
	// A left click marks it (the others of its group go unmarked) and sends
	// its action.
	void mouseClicked(gcn::MouseEvent &mouseEvent) override;
};

class ImageCheckBox : public ImageToggle<gcn::CheckBox>
{
public:
	ImageCheckBox() = default;
	ImageCheckBox(const std::string &caption, bool marked = false) : ImageToggle(caption, marked) {}
	// A left click toggles the mark and sends the action.
	void mouseClicked(gcn::MouseEvent &mouseEvent) override;
};

// A slider drawn from a background image and a marker image.
class ImageSlider : public gcn::Slider
{
public:
	explicit ImageSlider(double scaleEnd = 1.0) : gcn::Slider(scaleEnd) {}
	ImageSlider(double scaleStart, double scaleEnd) : gcn::Slider(scaleStart, scaleEnd) {}

	// The marker's length becomes the image's frame width, in either
	// orientation. A null image takes the marker image away and leaves the
	// length.
	void setMarkerImage(CGraphic *image);
	void setBackgroundImage(CGraphic *image) { BackgroundImage = image; }

	void draw(gcn::Graphics *graphics) override;

protected:
	void drawMarker(gcn::Graphics *graphics) override;

private:
	CGraphic *MarkerImage = nullptr;
	CGraphic *BackgroundImage = nullptr;
};

// The toolkit's icon showing one image, at the image's frame size; without
// an image it is empty and draws nothing.
class ImageWidget : public gcn::Icon
{
public:
	explicit ImageWidget(CGraphic *image);
};
