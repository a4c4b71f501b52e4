// The list box and drop-down widgets of the menus.
#include "ui/list_widgets.h"

ListBoxWidget::ListBoxWidget(unsigned int width, unsigned int height)
{
	setDimension(gcn::Rectangle(0, 0, static_cast<int>(width), static_cast<int>(height)));
	setContent(&ListBox);
	ListBox.setWidth(getWidth());
	setBackgroundColor(gcn::Color(128, 128, 128, 255));
	addWidgetListener(this);
}

ListBoxWidget::~ListBoxWidget()
{
	removeWidgetListener(this);
	// The list box is a member: it leaves the area before it goes.
	setContent(nullptr);
}

void ListBoxWidget::setList(lua_State *l, int index)
{
	Model.setList(l, index);
	ListBox.setListModel(&Model);
	ListBox.setWidth(getWidth());
}

void ListBoxWidget::setBackgroundColor(const gcn::Color &color)
{
	gcn::ScrollArea::setBackgroundColor(color);
	gcn::ScrollArea::setBaseColor(color);
	ListBox.setBackgroundColor(color);
}

void ListBoxWidget::setFont(gcn::Font *font)
{
	ListBox.setFont(font);
	ListBox.setWidth(getWidth());
}

void ListBoxWidget::addActionListener(gcn::ActionListener *listener)
{
	ListBox.addActionListener(listener);
}

void ListBoxWidget::widgetResized(const gcn::Event &)
{
	ListBox.setWidth(getWidth());
}

void DropDownWidget::setList(lua_State *l, int index)
{
	Model.setList(l, index);
	setListModel(&Model);
}

void DropDownWidget::setSize(int width, int height)
{
	gcn::DropDown::setSize(width, height);
	mListBox->setSize(width, height);
}
