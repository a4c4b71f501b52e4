// Constructions: the pictures of a building while it is being built, and
// which of them shows at which progress.
#pragma once

#include <string>
#include <vector>

class CPlayerColorGraphic;

// Which image a construction step shows.
enum {
	ConstructionFileConstruction = 0, // the construction site's image
	ConstructionFileMain = 1,         // the building type's own image
};

// One step of a construction: shown from Percent on, until the next step's
// Percent is reached. Definition data.
struct CConstructionFrame
{
	int Percent = 0; // build progress in percent
	int File = ConstructionFileConstruction;
	int Frame = 0;   // frame number in that image
	CConstructionFrame *Next = nullptr;
};

// One construction, defined by DefineConstruction and owned by the list
// Constructions. Pixel sizes are stored halved.
class CConstruction
{
public:
	CConstruction() = default;
	~CConstruction();
	CConstruction(const CConstruction &) = delete;
	CConstruction &operator=(const CConstruction &) = delete;

	std::string Ident;
	std::string File; // image of the construction site
	int FileWidth = 0, FileHeight = 0;
	std::string ShadowFile;
	int ShadowFileWidth = 0, ShadowFileHeight = 0;
	CConstructionFrame *Frames = nullptr; // owned, in definition order

	// Display only: loaded with the game's graphics, with the frame sizes
	// in force.
	CPlayerColorGraphic *Sprite = nullptr;
	int Width = 0, Height = 0;
	CPlayerColorGraphic *ShadowSprite = nullptr;
	int ShadowWidth = 0, ShadowHeight = 0;
};

// Every construction in definition order.
extern std::vector<CConstruction *> Constructions;

// The construction with that identifier, or null.
CConstruction *ConstructionByIdent(const std::string &ident);
// The step shown at percent: the last one whose Percent is at most percent,
// the first when none is; null for a construction without steps.
const CConstructionFrame *ConstructionFrameAt(const CConstruction &construction, int percent);
// The position of frame in the construction's list (0 for the first), -1
// when it is not one of its steps; and the step at a position, or null.
int ConstructionFrameIndex(const CConstruction &construction, const CConstructionFrame *frame);
const CConstructionFrame *ConstructionFrameByIndex(const CConstruction &construction, int index);

// The set-up hook (nothing to do) and the loading of every construction's
// images at game creation; CleanConstructions frees every construction.
void InitConstructions();
void LoadConstructions();
void CleanConstructions();

// Registers DefineConstruction.
void RegisterConstructionScript();
