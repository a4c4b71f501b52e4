// The list box and drop-down widgets of the menus.
#include "ui/list_widgets.h"

// Fills a list box and a drop-down from a script table and keeps their parts matched in size. Each
// setList loads the widget's own model first and then attaches it, so the toolkit measures the new
// rows. The two drop-down setters detach the old part, hook the new one into its place and end
// with adjustHeight.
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
	// Attaching the same model again also clears the selection, so no index into the old rows is
	// left.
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

void DropDownWidget::setScrollArea(gcn::ScrollArea *scrollArea)
{
	if (!scrollArea || scrollArea == mScrollArea) {
		return;
	}
	mScrollArea->setContent(nullptr);
	remove(mScrollArea);
	if (mInternalScrollArea) {
		Replaced.emplace_back(mScrollArea);
		// Replaced now owns the old area; with the flag still set, the toolkit's destructor would
		// delete the caller's area.
		mInternalScrollArea = false;
	}
	mScrollArea = scrollArea;
	mScrollArea->setContent(mListBox);
	add(mScrollArea);
	adjustHeight();
}

void DropDownWidget::setListBox(gcn::ListBox *listBox)
{
	if (!listBox || listBox == mListBox) {
		return;
	}
	// Read before mListBox changes; the selection goes back only after setListModel, which clears
	// it.
	gcn::ListModel *model = mListBox->getListModel();
	const int selected = mListBox->getSelected();
	mListBox->removeActionListener(this);
	mListBox->removeSelectionListener(this);
	mScrollArea->setContent(nullptr);
	if (mInternalListBox) {
		Replaced.emplace_back(mListBox);
		mInternalListBox = false;
	}
	mListBox = listBox;
	mScrollArea->setContent(mListBox);
	mListBox->addActionListener(this);
	mListBox->addSelectionListener(this);
	mListBox->setListModel(model);
	mListBox->setSelected(selected);
	adjustHeight();
}
