// Hot keys of widgets: a key that triggers a widget wherever the keyboard
// focus is. The toolkit's widgets have no room for one, so the key lives in
// a side table keyed by the widget and goes when the widget dies.
#pragma once

#include <guichan/widgets/button.hpp>

namespace gcn {
class Widget;
}

// The widget's hot key (a toolkit key value); 0 for none.
int getHotKey(const gcn::Widget *widget);
// 0-127 are stored lower-cased, any other value as it is; 0 removes it.
void setHotKey(gcn::Widget *widget, int key);
// By key name ("a", "f1", "escape" ...). A null name changes nothing; a name
// that names no key leaves the widget without a hot key and throws the
// toolkit exception "Could not parse hot key".
void setHotKey(gcn::Widget *widget, const char *name);
// Whether the hot key of widget answers the key value v (v below 128 also
// answers in lower case).
bool HotKeyMatches(int hotKey, int v);

// A widget that reacts to its hot key; the dispatch calls these on the
// first widget whose hot key matches.
class HotKeyTarget
{
public:
	virtual ~HotKeyTarget() = default;
	virtual void onHotKeyDown() {}
	virtual void onHotKeyUp() {}
};

// The toolkit's push button, pressed by its hot key as by a click: it looks
// pressed while the key is held and sends its action on the release. Any
// other key and a lost focus cancel the press.
class HotKeyButton : public gcn::Button, public HotKeyTarget
{
public:
	HotKeyButton() = default;
	explicit HotKeyButton(const std::string &caption) : gcn::Button(caption) {}

	void onHotKeyDown() override;
	void onHotKeyUp() override;
	// Held by the mouse (while over the button), by Enter or Space, or by
	// the hot key.
	bool isPressed() const;

	void draw(gcn::Graphics *graphics) override;
	void keyPressed(gcn::KeyEvent &keyEvent) override;
	void focusLost(const gcn::Event &event) override;

protected:
	bool HotKeyPressed = false;
};
