// The sound set-up of start-up and shut-down: where the banks and streams are, the library's
// configuration for this program, and its orderly end.
#pragma once

// Falls back to the CD folder for the streams and the banks when the game folder lacks them.
void ProbeSoundPaths();
// Configures and starts the sound library; a refused callback registration ends the program
// with exit code 1 after the orderly shut-down.
void InitSound();
// The music command to 0, then the library's shut-down.
void CloseAudio();
// Start-up's sound step: the folders, the library and its first bank (a missing bank is only
// logged). Nothing under "nosound".
void StartSound();
