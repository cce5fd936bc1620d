#include "sound/music.h"

u32 gMusicTheme = kMusicThemeTitle;
u32 gMusicCommand = kMusicStopAfterFade;
