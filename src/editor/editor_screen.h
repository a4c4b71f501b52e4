// The editor's screen: its input handlers, the layout of its buttons and
// palettes, its drawing, and the per-unit dialogs.
#pragma once

namespace gcn {
class Container;
class Slider;
}
class CUnit;
class CUnitType;
class EditorSliderListener;

// The handlers of the editor's input record.
void EditorButtonPressed(unsigned button);
void EditorButtonReleased(unsigned button);
void EditorMouseMoved(int x, int y);
void EditorKeyPressed(unsigned key, unsigned keychar);
void EditorKeyReleased(unsigned key, unsigned keychar);

// Draws one frame of the editor screen and shows it.
void EditorUpdateDisplay();

// The screen's widgets while the editor loop runs; null otherwise.
extern gcn::Container *EditorContainer;
extern gcn::Slider *EditorSlider;

// The width and height of the largest icon of the palette's types.
extern int UnitIconWidth;
extern int UnitIconHeight;
// The number of icons a page of the unit palette holds (0 when none fits).
int UnitPaletteIconsPerPage();
// Set when a unit was placed during the current press of the button.
extern bool PlacedDuringPress;
// Forgets what the handlers remember between events.
void ResetEditorInputState();

// The type the cursor carries: a building already attached, else the
// chosen palette type in unit mode or the start unit in start-location
// mode; null for none.
const CUnitType *EditorAttachType();
// The map tile under the cursor's viewport position; false off the map.
bool EditorTileUnderCursor(int *x, int *y);

// The per-unit dialogs over the editor screen: the resource amount of a
// resource site, the AI-active flag of other units.
void EditResourceDialog(CUnit &unit);
void EditAiDialog(CUnit &unit);
// A dialog open on, or last opened on, a unit the editor takes away closes
// and forgets it.
void ForgetDialogUnit(const CUnit &unit);
// Deletes both dialogs' widgets.
void DeleteEditorDialogs();
