// Decorations: the bars, numbers and sprites drawn over units, each showing
// one unit variable. Definitions, read at start-up and owned by the
// unit-type module; drawn in definition order.
#pragma once

#include <string>
#include <vector>

struct lua_State;
struct CUnitVariable;
class CFont;
class CGraphic;
class CUnitType;

// The fields every decoration has. Pixel offsets are stored halved.
struct CDecoVarFields
{
	int Index = 0;          // variable shown; -1 when the name is unknown
	int OffsetX = 0;        // pixels from the unit's drawn position
	int OffsetY = 0;
	int OffsetXPercent = 0; // percent of the unit's box
	int OffsetYPercent = 0;
	bool CenterX = false;
	bool CenterY = false;
	bool ShowIfNotEnable = false; // drawn even when the variable is disabled
	bool ShowWhenNull = false;    // drawn even when the value is 0
	bool HideHalf = false;
	bool ShowWhenMax = false;     // drawn even when the value is the maximum
	bool ShowOnlySelected = false;
	bool HideNeutral = false;
	bool HideAllied = false;
	bool ShowOpponent = false;
};

class CDecoVar : public CDecoVarFields
{
public:
	virtual ~CDecoVar() = default;
	// Draws the decoration at screen pixel (x, y) for a unit of the type
	// whose variable is var, its value within 0 ... Max and Max above 0.
	virtual void Draw(int x, int y, const CUnitType &type, const CUnitVariable &var) const = 0;
};

// "bar": a bar filled by the fraction Value / Max.
class CDecoVarBar : public CDecoVar
{
public:
	bool IsVertical = false;
	bool SEToNW = false; // the filled part lies at the right or bottom end
	int Height = 0;      // pixels; 0: the unit type's box height
	int Width = 0;       // pixels; 0: the unit type's box width
	bool ShowFullBackground = false;
	unsigned char BorderSize = 0; // pixels

	void Draw(int x, int y, const CUnitType &type, const CUnitVariable &var) const override;
};

// "text": the value written in a font.
class CDecoVarText : public CDecoVar
{
public:
	CFont *Font = nullptr; // null when the font is unknown: nothing is drawn

	void Draw(int x, int y, const CUnitType &type, const CUnitVariable &var) const override;
};

// "sprite": a decoration sprite whose frames show the fraction.
class CDecoVarSpriteBar : public CDecoVar
{
public:
	int NSprite = -1; // index of the decoration sprite

	void Draw(int x, int y, const CUnitType &type, const CUnitVariable &var) const override;
};

// "static-sprite": one fixed frame of a decoration sprite.
class CDecoVarStaticSprite : public CDecoVar
{
public:
	int NSprite = -1; // -1 when the sprite is unknown: nothing is drawn
	int FrameNumber = 0;

	void Draw(int x, int y, const CUnitType &type, const CUnitVariable &var) const override;
};

// The screen position at, which may be anything offsets from a script make,
// kept within 2^24 pixels of the screen's origin: far enough to lie off any
// screen, near enough that adding any decoration's size stays within an int.
int DecorationPosition(long long at);

// Every decoration, in definition order; owned here.
extern std::vector<CDecoVar *> DecoVarList;

// A small image that decorations draw, defined by DefineSprites.
struct DecorationSprite {
	std::string Name;
	std::string File;
	int HotX = 0;            // pixels added to the drawing position
	int HotY = 0;
	int Width = 0;           // frame size, halved; 0: the image's size
	int Height = 0;
	CGraphic *Sprite = nullptr; // null until LoadDecorations
};
// The decoration sprites in definition order; a decoration keeps its
// sprite's index.
extern std::vector<DecorationSprite> DecorationSprites;

// The index of the decoration sprite of that name, -1 when none has it.
int GetSpriteIndex(const char *name);

// Loads the image of every decoration sprite (game set-up).
void LoadDecorations();

// DefineDecorations(table, ...): one decoration per argument.
int VsfDefineDecorations(lua_State *l);
// Deletes every decoration (the unit types' clean-up).
void DeleteDecorations();
// Frees every decoration sprite with its image.
void CleanDecorations();

// Registers the script functions of decorations.
void DecorationScriptRegister();
