// Script functions of sounds.
#include "sound/sound.h"

#include "kestrovan/script.h"

void RegisterSoundScript()
{
}
