// The per-unit dialogs of select mode, the listeners of their buttons and
// the unit palette's slider.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <guichan.hpp>

#include "editor/editor.h"
#include "editor/editor_screen.h"
#include "editor/editor_slider.h"
#include "kestrovan/script_core.h"
#include "kestrovan/translate.h"
#include "ui/interface.h"
#include "ui/menu_screen.h"
#include "ui/text_widgets.h"
#include "ui/widget_hotkeys.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "video/video.h"

namespace {

// The widgets of one dialog; they live until the dialog of the same kind
// opens again or the editor ends.
struct Dialog {
	std::unique_ptr<MenuScreen> Screen;
	std::unique_ptr<gcn::Label> Label;
	std::unique_ptr<TextField> Text;
	std::unique_ptr<gcn::CheckBox> Check;
	std::unique_ptr<HotKeyButton> Ok;
	std::unique_ptr<HotKeyButton> Cancel;
	CUnit *Unit = nullptr; // the unit under the cursor when it opened

	void Clear()
	{
		// The screen goes first: it holds the other widgets.
		Close();
		if (Screen) {
			Screen->clear();
		}
		Screen.reset();
		Label.reset();
		Text.reset();
		Check.reset();
		Ok.reset();
		Cancel.reset();
		Unit = nullptr;
	}
	// Takes the dialog off the menu stack (the editor's input comes back
	// with the last screen); nothing when it is not on it.
	void Close()
	{
		if (Screen && std::find(MenuStack.begin(), MenuStack.end(), Screen.get()) != MenuStack.end()) {
			Screen->stop(0);
		}
	}
};

Dialog ResourceDialog;
Dialog AiDialog;

const gcn::Color DialogBase(38, 38, 78, 130);
const gcn::Color FieldColor(200, 200, 120, 255);
const gcn::Color FieldBase(38, 38, 78, 255);

// The largest amount a unit holds: what a saved map writes and reads back.
constexpr long long MaxResources = 0x7fffffff;

class CEditResourceOKActionListener : public gcn::ActionListener
{
public:
	void action(const gcn::ActionEvent &) override
	{
		if (ResourceDialog.Unit && ResourceDialog.Text) {
			const std::string text = ResourceDialog.Text->getText();
			char *end = nullptr;
			// In 64 bits on every machine: a long of 32 would stop at the
			// largest amount and hide that it was too large.
			long long amount = strtoll(text.c_str(), &end, 10);
			// Text that is not a number gives 0; an amount out of range is
			// brought back into it and said so.
			if (end == text.c_str()) {
				amount = 0;
			}
			const bool outside = amount < 0 || amount > MaxResources;
			amount = std::clamp(amount, 0LL, MaxResources);
			ResourceDialog.Unit->ResourcesHeld = static_cast<int>(amount);
			// The closing empties the status line: the message comes after.
			ResourceDialog.Close();
			if (outside) {
				UI.StatusLine.Set(Translate("The amount must lie between 0 and 2147483647"));
			}
			return;
		}
		ResourceDialog.Close();
	}
};

class CEditResourceCancelActionListener : public gcn::ActionListener
{
public:
	void action(const gcn::ActionEvent &) override { ResourceDialog.Close(); }
};

class CEditAiOKActionListener : public gcn::ActionListener
{
public:
	void action(const gcn::ActionEvent &) override
	{
		if (AiDialog.Unit && AiDialog.Check) {
			AiDialog.Unit->Active = AiDialog.Check->isSelected() ? 1 : 0;
		}
		AiDialog.Close();
	}
};

class CEditAiCancelActionListener : public gcn::ActionListener
{
public:
	void action(const gcn::ActionEvent &) override { AiDialog.Close(); }
};

CEditResourceOKActionListener EditResourceOKListener;
CEditResourceCancelActionListener EditResourceCancelListener;
CEditAiOKActionListener EditAiOKListener;
CEditAiCancelActionListener EditAiCancelListener;

void OpenDialog(Dialog &dialog, CUnit &unit, const std::string &caption,
                gcn::ActionListener *ok, gcn::ActionListener *cancel)
{
	dialog.Clear();
	dialog.Unit = &unit;
	dialog.Screen.reset(new MenuScreen());
	MenuScreen &screen = *dialog.Screen;
	screen.setDimension(gcn::Rectangle((Video.Width - 288) / 2, (Video.Height - 128) / 2, 288, 128));
	screen.setOpaque(true);
	screen.setBaseColor(DialogBase);

	dialog.Label.reset(new gcn::Label(caption));
	dialog.Label->adjustSize();
	screen.add(dialog.Label.get(), (288 - dialog.Label->getWidth()) / 2, 11);

	const struct {
		std::unique_ptr<HotKeyButton> &Button;
		const char *Caption;
		const char *HotKey;
		int X;
		gcn::ActionListener *Listener;
	} buttons[] = {{dialog.Ok, "~!OK", "o", 24, ok}, {dialog.Cancel, "~!Cancel", "c", 154, cancel}};
	for (const auto &b : buttons) {
		b.Button.reset(new HotKeyButton(Translate(b.Caption)));
		b.Button->adjustSize();
		setHotKey(b.Button.get(), b.HotKey);
		b.Button->setBaseColor(DialogBase);
		b.Button->setBackgroundColor(DialogBase);
		b.Button->addActionListener(b.Listener);
		screen.add(b.Button.get(), b.X, 88);
	}
}

} // namespace

void EditResourceDialog(CUnit &unit)
{
	const int resource = unit.Type->GivesResource;
	const std::string name =
		resource > 0 && resource < MaxCosts ? DefaultResourceNames[resource] : std::string();
	OpenDialog(ResourceDialog, unit, "Amount of " + name + ":", &EditResourceOKListener,
	           &EditResourceCancelListener);
	Dialog &dialog = ResourceDialog;
	dialog.Text.reset(new TextField(std::to_string(unit.ResourcesHeld)));
	dialog.Text->setWidth(200);
	dialog.Text->setForegroundColor(FieldColor);
	dialog.Text->setBackgroundColor(FieldColor);
	dialog.Text->setBaseColor(FieldBase);
	dialog.Screen->add(dialog.Text.get(), 40, 46);
	dialog.Screen->run(false);
}

void EditAiDialog(CUnit &unit)
{
	OpenDialog(AiDialog, unit, Translate("Artificial Intelligence"), &EditAiOKListener,
	           &EditAiCancelListener);
	Dialog &dialog = AiDialog;
	dialog.Check.reset(new gcn::CheckBox(Translate("Active"), unit.Active != 0));
	dialog.Check->adjustSize();
	dialog.Check->setForegroundColor(FieldColor);
	dialog.Check->setBackgroundColor(FieldColor);
	dialog.Check->setBaseColor(FieldBase);
	dialog.Screen->add(dialog.Check.get(), 100, 34);
	dialog.Screen->run(false);
}

void ForgetDialogUnit(const CUnit &unit)
{
	for (Dialog *dialog : {&ResourceDialog, &AiDialog}) {
		if (dialog->Unit == &unit) {
			dialog->Close();
			dialog->Unit = nullptr;
		}
	}
}

void DeleteEditorDialogs()
{
	ResourceDialog.Clear();
	AiDialog.Clear();
}

void PageUnitPalette(double v)
{
	const int perPage = UnitPaletteIconsPerPage();
	const int count = static_cast<int>(Editor.ShownTypes.size());
	if (perPage <= 0) {
		return;
	}
	const int pages = (count + perPage - 1) / perPage;
	if (pages <= 0) {
		return;
	}
	int page = pages;
	for (int p = 1; p <= pages; ++p) {
		if (v <= static_cast<double>(p) / pages) {
			page = p;
			break;
		}
	}
	Editor.FirstShownIcon = perPage * (page - 1);
}

void EditorSliderListener::action(const gcn::ActionEvent &)
{
	if (EditorSlider) {
		PageUnitPalette(EditorSlider->getValue());
	}
}
