// Constructions, DefineConstruction and the loading of their images.
#include "kestrovan/construct.h"

#include <cstring>

#include "kestrovan/kestrovan.h"
#include "kestrovan/script.h"
#include "unit/unittype_script.h"
#include "video/graphic.h"

// Keeps the constructions that scripts define, picks the step that fits a build progress and loads
// the images. DefineConstruction creates or extends an entry of this list, found by its
// identifier. LoadConstructions later copies the file sizes into the sizes in force and creates
// the sprites. Steps form a linked list in definition order, so a step's position in it serves as
// its number.
std::vector<CConstruction *> Constructions;

// Frees the steps only; CleanConstructions releases the sprites before it deletes the
// construction.
CConstruction::~CConstruction()
{
	while (Frames) {
		CConstructionFrame *next = Frames->Next;
		delete Frames;
		Frames = next;
	}
}

CConstruction *ConstructionByIdent(const std::string &ident)
{
	for (CConstruction *construction : Constructions) {
		if (construction->Ident == ident) {
			return construction;
		}
	}
	return nullptr;
}

// The walk goes on to the end and the last match wins, so the steps must be defined in rising
// Percent. With steps at 0, 25 and 50, a percent of 30 gives the step at 25.
const CConstructionFrame *ConstructionFrameAt(const CConstruction &construction, int percent)
{
	const CConstructionFrame *shown = construction.Frames;
	for (const CConstructionFrame *f = construction.Frames; f; f = f->Next) {
		if (f->Percent <= percent) {
			shown = f;
		}
	}
	return shown;
}

int ConstructionFrameIndex(const CConstruction &construction, const CConstructionFrame *frame)
{
	int index = 0;
	for (const CConstructionFrame *f = construction.Frames; f; f = f->Next, ++index) {
		if (f == frame) {
			return index;
		}
	}
	return -1;
}

// A negative index skips the loop and gives null. With three steps, index 3 runs off the end just
// as it reaches 0, and index 5 stops with 2 left; both give null.
const CConstructionFrame *ConstructionFrameByIndex(const CConstruction &construction, int index)
{
	const CConstructionFrame *f = construction.Frames;
	for (; f && index > 0; --index) {
		f = f->Next;
	}
	return index == 0 ? f : nullptr;
}

void InitConstructions()
{
}

void LoadConstructions()
{
	for (CConstruction *c : Constructions) {
		if (c->Ident.empty()) {
			continue;
		}
		c->Width = c->FileWidth;
		c->Height = c->FileHeight;
		// An image already loaded is kept, so a repeated call creates no second sprite.
		if (!c->File.empty() && !c->Sprite) {
			ShowLoadingText("Construction %s", c->File.c_str());
			c->Sprite = CPlayerColorGraphic::New(c->File, c->Width, c->Height);
			c->Sprite->Load();
			c->Sprite->Flip();
		}
		c->ShadowWidth = c->ShadowFileWidth;
		c->ShadowHeight = c->ShadowFileHeight;
		if (!c->ShadowFile.empty() && !c->ShadowSprite) {
			ShowLoadingText("Construction %s", c->ShadowFile.c_str());
			// MakeShadow changes the pixels: never shared through the cache.
			c->ShadowSprite = CPlayerColorGraphic::NewUncached(c->ShadowFile, c->ShadowWidth,
			                                                   c->ShadowHeight);
			c->ShadowSprite->Load();
			c->ShadowSprite->Flip();
			c->ShadowSprite->MakeShadow();
		}
	}
}

// Pointers to constructions or their steps obtained earlier dangle after this.
void CleanConstructions()
{
	for (CConstruction *c : Constructions) {
		CGraphic::Free(c->Sprite);
		CGraphic::Free(c->ShadowSprite);
		delete c;
	}
	Constructions.clear();
}

/*----------------------------------------------------------------------------
--  DefineConstruction
----------------------------------------------------------------------------*/

namespace {

// "Files" or "ShadowFiles": {File = name, Size = {w, h}}, sizes halved.
void ReadFiles(lua_State *l, std::string &file, int &width, int &height)
{
	if (!lua_istable(l, -1)) {
		LuaError(l, "incorrect argument");
	}
	// lua_next needs the previous key on top with the table below it, so each round pops the value
	// only.
	for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
		if (TableKeyIs(l, "File")) {
			file = ScriptToString(l, -1);
		} else if (TableKeyIs(l, "Size")) {
			int size[2];
			ReadScriptNumbers(l, 2, size);
			width = HalveAwayFromZero(size[0]);
			height = HalveAwayFromZero(size[1]);
		} else {
			LuaErrorFormat(l, "Unsupported tag: %s", TableKeyText(l));
		}
	}
}

// One element of "Constructions" (the table on top of the stack) into frame.
void ReadStep(lua_State *l, CConstructionFrame &frame)
{
	// Keys that are left out keep the defaults: Percent 0, the construction image, frame 0.
	for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
		if (TableKeyIs(l, "Percent")) {
			frame.Percent = ScriptToNumber(l, -1);
		} else if (TableKeyIs(l, "File")) {
			const char *word = ScriptToString(l, -1);
			if (!strcmp(word, "construction")) {
				frame.File = ConstructionFileConstruction;
			} else if (!strcmp(word, "main")) {
				frame.File = ConstructionFileMain;
			} else {
				LuaErrorFormat(l, "Unsupported tag: %s", word);
			}
		} else if (TableKeyIs(l, "Frame")) {
			frame.Frame = ScriptToNumber(l, -1);
		} else {
			LuaErrorFormat(l, "Unsupported tag: %s", TableKeyText(l));
		}
	}
}

// Appends the steps of the array on top of the stack after the existing
// ones. Each step joins the list before its keys are read, so a refused
// key leaks nothing.
void ReadSteps(lua_State *l, CConstruction &construction)
{
	if (!lua_istable(l, -1)) {
		LuaError(l, "incorrect argument");
	}
	// tail points at the link to fill, either Frames or the last step's Next, so an empty list
	// needs no case of its own.
	CConstructionFrame **tail = &construction.Frames;
	while (*tail) {
		tail = &(*tail)->Next;
	}
	const int n = static_cast<int>(lua_objlen(l, -1));
	for (int i = 1; i <= n; ++i) {
		lua_rawgeti(l, -1, i);
		if (!lua_istable(l, -1)) {
			LuaError(l, "incorrect argument");
		}
		*tail = new CConstructionFrame;
		ReadStep(l, **tail);
		tail = &(*tail)->Next;
		// Brings the array back to the top, where lua_rawgeti expects it in the next round.
		lua_pop(l, 1);
	}
}

int VsfDefineConstruction(lua_State *l)
{
	LuaCheckArgs(l, 2);
	if (!lua_istable(l, 2)) {
		LuaError(l, "incorrect argument");
	}
	const std::string ident = ScriptToString(l, 1);
	// A known identifier keeps its object, so pointers to it stay valid; files and sizes given
	// again replace the old ones, while steps are added.
	CConstruction *construction = ConstructionByIdent(ident);
	if (!construction) {
		construction = new CConstruction;
		// Listed before its keys are read, so the list already owns it if a tag is refused.
		Constructions.push_back(construction);
	}
	construction->Ident = ident;
	for (lua_pushnil(l); lua_next(l, 2); lua_pop(l, 1)) {
		if (TableKeyIs(l, "Files")) {
			ReadFiles(l, construction->File, construction->FileWidth, construction->FileHeight);
		} else if (TableKeyIs(l, "ShadowFiles")) {
			ReadFiles(l, construction->ShadowFile, construction->ShadowFileWidth,
			          construction->ShadowFileHeight);
		} else if (TableKeyIs(l, "Constructions")) {
			ReadSteps(l, *construction);
		} else {
			LuaErrorFormat(l, "Unsupported tag: %s", TableKeyText(l));
		}
	}
	return 0;
}

} // namespace

void RegisterConstructionScript()
{
	// The global Lua state must exist before this call.
	lua_register(Lua, "DefineConstruction", VsfDefineConstruction);
}
