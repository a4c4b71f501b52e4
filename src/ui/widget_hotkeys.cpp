// The hot-key side table and the hot-key button.
#include "ui/widget_hotkeys.h"

#include <cctype>
#include <unordered_map>

#include <guichan/deathlistener.hpp>
#include <guichan/event.hpp>
#include <guichan/exception.hpp>
#include <guichan/keyevent.hpp>

#include "ui/widget_keys.h"
#include "video/events.h"

namespace {

// Forgets the hot key of a widget that dies.
class HotKeyTable : public gcn::DeathListener
{
public:
	void death(const gcn::Event &event) override { Keys.erase(event.getSource()); }

	// A widget has an entry from its first setHotKey on (0 when it was
	// cleared); having an entry means this listener watches the widget.
	std::unordered_map<const gcn::Widget *, int> Keys;
};

// Never destroyed: widgets that outlive static destruction still tell it
// when they die.
HotKeyTable &Table()
{
	static HotKeyTable *const table = new HotKeyTable;
	return *table;
}

void StoreHotKey(gcn::Widget *widget, int key)
{
	HotKeyTable &table = Table();
	auto found = table.Keys.find(widget);
	if (found != table.Keys.end()) {
		found->second = key;
		return;
	}
	table.Keys.emplace(widget, key);
	widget->addDeathListener(&table);
}

} // namespace

int getHotKey(const gcn::Widget *widget)
{
	const HotKeyTable &table = Table();
	const auto found = table.Keys.find(widget);
	return found == table.Keys.end() ? 0 : found->second;
}

void setHotKey(gcn::Widget *widget, int key)
{
	if (key >= 0 && key <= 127) {
		key = tolower(key);
	}
	StoreHotKey(widget, key);
}

void setHotKey(gcn::Widget *widget, const char *name)
{
	if (!name) {
		return;
	}
	// The value the SDL input gives a press of that key with no modifier
	// and no character.
	const int key = SdlKeyToKeyValue(KeyNameToCode(name), 0);
	StoreHotKey(widget, key);
	if (key == 0) {
		throw GCN_EXCEPTION("Could not parse hot key");
	}
}

bool HotKeyMatches(int hotKey, int v)
{
	if (hotKey == 0) {
		return false;
	}
	return hotKey == v || (v >= 0 && v < 128 && hotKey == tolower(v));
}

void HotKeyButton::onHotKeyDown()
{
	mMousePressed = false;
	HotKeyPressed = true;
}

void HotKeyButton::onHotKeyUp()
{
	if (!HotKeyPressed) {
		return;
	}
	HotKeyPressed = false;
	// The action may delete this button: nothing of it is used after.
	distributeActionEvent();
}

bool HotKeyButton::isPressed() const
{
	return gcn::Button::isPressed() || HotKeyPressed;
}

void HotKeyButton::draw(gcn::Graphics *graphics)
{
	if (!HotKeyPressed || gcn::Button::isPressed()) {
		gcn::Button::draw(graphics);
		return;
	}
	// The toolkit's drawing asks its own pressed test: it is shown a key
	// press for the time of the drawing.
	struct Restore {
		HotKeyButton &Button;
		bool Mouse;
		bool Key;
		~Restore()
		{
			Button.mMousePressed = Mouse;
			Button.mKeyPressed = Key;
		}
	} restore{*this, mMousePressed, mKeyPressed};
	mMousePressed = false;
	mKeyPressed = true;
	gcn::Button::draw(graphics);
}

void HotKeyButton::keyPressed(gcn::KeyEvent &keyEvent)
{
	HotKeyPressed = false;
	mMousePressed = false;
	gcn::Button::keyPressed(keyEvent);
}

void HotKeyButton::focusLost(const gcn::Event &event)
{
	HotKeyPressed = false;
	gcn::Button::focusLost(event);
}
