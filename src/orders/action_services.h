// What the unit actions and the animation interpreter call in other modules:
// damage and death, path reach, sounds, missiles, spells, the selection and
// the viewports.
#pragma once

#include "kestrovan/missile.h"
#include "kestrovan/selection.h"
#include "kestrovan/spells.h"
#include "pathfinder/pathfinder.h"
#include "sound/sound.h"
#include "ui/interface.h"
#include "unit/unit_damage.h"
