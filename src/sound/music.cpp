// The music-finished notice. No music plays yet, so none is ever pending.
#include "sound/music.h"

bool MusicCallbackEnabled = false;

void CheckMusicFinished(bool)
{
}
