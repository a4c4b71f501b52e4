// Drawing and sizing of the image widgets.
#include "ui/image_widgets.h"

#include <algorithm>

#include <guichan/exception.hpp>
#include <guichan/font.hpp>
#include <guichan/graphics.hpp>
#include <guichan/mouseevent.hpp>

#include "video/graphic.h"

namespace {

// The image's first frame at (x, y).
void DrawFirstFrame(gcn::Graphics *graphics, const CGraphic *image, int x, int y)
{
	graphics->drawImage(image, 0, 0, x, y, image->getWidth(), image->getHeight());
}

} // namespace

ImageButton::ImageButton()
{
	setForegroundColor(gcn::Color(255, 255, 255, 255));
}

ImageButton::ImageButton(const std::string &caption) : HotKeyButton(caption)
{
	setForegroundColor(gcn::Color(255, 255, 255, 255));
}

void ImageButton::setNormalImage(CGraphic *image)
{
	NormalImage = image;
	// With a null image the size stays and draw goes back to the toolkit's look.
	adjustSize();
}

void ImageButton::adjustSize()
{
	if (NormalImage) {
		setWidth(NormalImage->getWidth());
		setHeight(NormalImage->getHeight());
	}
}

void ImageButton::draw(gcn::Graphics *graphics)
{
	// The normal image decides for the whole button: without it the pressed and disabled images go
	// unused.
	if (!NormalImage) {
		HotKeyButton::draw(graphics);
		return;
	}
	const bool pressed = isPressed();
	const CGraphic *image = NormalImage;
	// Disabled is tested before pressed, so a disabled button cannot show the pressed image.
	if (!isEnabled()) {
		image = DisabledImage ? DisabledImage : NormalImage;
	} else if (pressed && PressedImage) {
		image = PressedImage;
	}
	DrawFirstFrame(graphics, image, 0, 0);

	graphics->setColor(getForegroundColor());
	// Each half is rounded down by itself: a height of 25 and a font height of 14 give 12 - 7 = 5.
	const int textY = getHeight() / 2 - getFont()->getHeight() / 2;
	int textX;
	// textX is the anchor that drawText aligns to, not the caption's left edge. A button 100 wide
	// gives 4, 50 or 96, and the call below adds 2, or 3 while pressed.
	switch (getAlignment()) {
	case gcn::Graphics::LEFT:
		textX = 4;
		break;
	case gcn::Graphics::CENTER:
		textX = getWidth() / 2;
		break;
	case gcn::Graphics::RIGHT:
		textX = getWidth() - 4;
		break;
	default:
		throw GCN_EXCEPTION("Unknown alignment.");
	}
	graphics->setFont(getFont());
	// Pressed, the caption sinks by a pixel to the right and down.
	const int sink = pressed ? 1 : 0;
	graphics->drawText(getCaption(), textX + 2 + sink, textY + 1 + sink, getAlignment());
	if (isFocused()) {
		graphics->drawRectangle(gcn::Rectangle(0, 0, getWidth(), getHeight()));
	}
}

template <class Toggle>
void ImageToggle<Toggle>::drawBox(gcn::Graphics *graphics)
{
	const bool marked = this->isSelected();
	// A missing image for the current state brings back the toolkit's box for that state, not one
	// of the other images.
	const CGraphic *image = marked ? (MouseDown ? CheckedPressedImage : CheckedNormalImage)
	                               : (MouseDown ? UncheckedPressedImage : UncheckedNormalImage);
	if (!image) {
		Toggle::drawBox(graphics);
		return;
	}
	// Centred by height: a widget 20 high with an image 14 high draws it at y 3.
	DrawFirstFrame(graphics, image, 0, (this->getHeight() - image->getHeight()) / 2);
}

template <class Toggle>
void ImageToggle<Toggle>::draw(gcn::Graphics *graphics)
{
	drawBox(graphics);
	graphics->setFont(this->getFont());
	graphics->setColor(this->getForegroundColor());
	// The unchecked image's width counts in every state, so the caption stays put when the box
	// changes. A width of 16 gives x 24: the caption starts at 22 and the focus frame at 20,
	// ending one pixel before the widget's right edge.
	const int m = UncheckedNormalImage ? UncheckedNormalImage->getWidth() : this->getHeight();
	const int x = m + m / 2;
	graphics->drawText(this->getCaption(), x - 2, 0, gcn::Graphics::LEFT);
	if (this->isFocused()) {
		graphics->drawRectangle(gcn::Rectangle(x - 4, 0, this->getWidth() - x + 3, this->getHeight()));
	}
}

template <class Toggle>
void ImageToggle<Toggle>::adjustSize()
{
	// With a font height of 14, an unchecked image of 16 by 18 and a caption 50 wide, the widget
	// becomes 18 high and 16 + 8 + 50 = 74 wide. Without an image the box counts as wide as the
	// font is high, which matches the getHeight() that draw uses after this sizing.
	int height = this->getFont()->getHeight();
	int m = height;
	if (UncheckedNormalImage) {
		m = UncheckedNormalImage->getWidth();
		height = std::max(height, UncheckedNormalImage->getHeight());
	}
	this->setHeight(height);
	this->setWidth(m + m / 2 + this->getFont()->getWidth(this->getCaption()));
}

template <class Toggle>
void ImageToggle<Toggle>::mousePressed(gcn::MouseEvent &mouseEvent)
{
	Toggle::mousePressed(mouseEvent);
	// The toolkit sends a press only to the widget under the pointer.
	if (mouseEvent.getButton() == gcn::MouseEvent::LEFT) {
		MouseDown = true;
	}
}

template <class Toggle>
void ImageToggle<Toggle>::mouseReleased(gcn::MouseEvent &mouseEvent)
{
	Toggle::mouseReleased(mouseEvent);
	if (mouseEvent.getButton() == gcn::MouseEvent::LEFT) {
		MouseDown = false;
	}
}

// The template's bodies are in this source file, so the versions used elsewhere must be
// instantiated here; a toggle over another base class would fail to link without its own line.
template class ImageToggle<gcn::RadioButton>;
template class ImageToggle<gcn::CheckBox>;

void ImageRadioButton::mouseClicked(gcn::MouseEvent &mouseEvent)
{
	if (mouseEvent.getButton() == gcn::MouseEvent::LEFT) {
		// setSelected changes the mark without sending an action, so the action follows
		// separately. Clicking a button already marked sends it again.
		setSelected(true);
		distributeActionEvent();
	}
}

void ImageCheckBox::mouseClicked(gcn::MouseEvent &mouseEvent)
{
	if (mouseEvent.getButton() == gcn::MouseEvent::LEFT) {
		// toggleSelected sends the action itself; a further distributeActionEvent here would
		// notify the listeners twice.
		toggleSelected();
	}
}

void ImageSlider::setMarkerImage(CGraphic *image)
{
	MarkerImage = image;
	if (image) {
		setMarkerLength(image->getWidth());
	}
}

void ImageSlider::draw(gcn::Graphics *graphics)
{
	if (!BackgroundImage) {
		// The toolkit's draw calls the virtual drawMarker, so a marker image still shows without a
		// background image.
		gcn::Slider::draw(graphics);
		return;
	}
	DrawFirstFrame(graphics, BackgroundImage, 0, 0);
	drawMarker(graphics);
}

void ImageSlider::drawMarker(gcn::Graphics *graphics)
{
	if (!MarkerImage) {
		gcn::Slider::drawMarker(graphics);
		return;
	}
	if (getOrientation() == HORIZONTAL) {
		DrawFirstFrame(graphics, MarkerImage, getMarkerPosition(), 0);
	} else {
		// A vertical slider counts its position from the bottom: at height 100 and marker length
		// 10, position 0 draws at y 90 and position 90 at y 0.
		DrawFirstFrame(graphics, MarkerImage, 0, getHeight() - getMarkerLength() - getMarkerPosition());
	}
}

ImageWidget::ImageWidget(CGraphic *image)
{
	if (image) {
		setImage(image);
	}
}
