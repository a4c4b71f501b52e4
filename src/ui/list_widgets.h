// The menus' choice lists, filled from a script table of strings: a list
// box in a scroll area and a drop-down.
#pragma once

#include <memory>
#include <vector>

#include <guichan/widgetlistener.hpp>
#include <guichan/widgets/dropdown.hpp>
#include <guichan/widgets/listbox.hpp>
#include <guichan/widgets/scrollarea.hpp>

#include "ui/lua_list_model.h"

struct lua_State;

// A scroll area whose content is a list box of the rows of its own list
// model. The list box is always as wide as the widget.
class ListBoxWidget : public gcn::ScrollArea, public gcn::WidgetListener
{
public:
	// Grey background; the scroll bars show when needed.
	ListBoxWidget(unsigned int width, unsigned int height);
	~ListBoxWidget() override;

	// The rows become the table's strings (LuaListModel::setList); the
	// selection is cleared.
	void setList(lua_State *l, int index);
	// The row chosen, -1 for none.
	void setSelected(int selected) { ListBox.setSelected(selected); }
	int getSelected() const { return ListBox.getSelected(); }

	// The toolkit's setters are not virtual: a caller reaches these through
	// this class only. The widget's background and base colour and the list
	// box's background; the list box's font (not the widget's own); the list
	// box's action listeners (an action whenever the selection changes).
	void setBackgroundColor(const gcn::Color &color);
	void setFont(gcn::Font *font);
	void addActionListener(gcn::ActionListener *listener);

	gcn::ListBox &getListBox() { return ListBox; }
	LuaListModel &getLuaListModel() { return Model; }

	void widgetResized(const gcn::Event &event) override;

private:
	LuaListModel Model;
	gcn::ListBox ListBox;
};

// The toolkit's drop-down with a list model of its own, attached by the
// first setList.
class DropDownWidget : public gcn::DropDown
{
public:
	DropDownWidget() = default;

	void setList(lua_State *l, int index);
	// The widget's size, and the same size on its list box. The toolkit's
	// setSize is not virtual: a caller reaches this through this class only.
	void setSize(int width, int height);

	// The drop-down's own list box and scroll area.
	gcn::ListBox *getListBox() { return mListBox; }
	gcn::ScrollArea *getScrollArea() { return mScrollArea; }
	LuaListModel &getLuaListModel() { return Model; }

	// Put a scroll area or a list box that the caller keeps alive (one of
	// no other widget) in place of the drop-down's. The drop-down's own
	// ones are kept until it goes, since a script may still hold them.
	void setScrollArea(gcn::ScrollArea *scrollArea);
	void setListBox(gcn::ListBox *listBox);

private:
	LuaListModel Model;
	std::vector<std::unique_ptr<gcn::Widget>> Replaced; // own parts put aside
};
