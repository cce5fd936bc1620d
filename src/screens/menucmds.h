// The commands of the game screen's menu bar: saving and loading, leaving the game, the option
// toggles, the view commands and the selected unit's orders.
#pragma once

#include "engine/types.h"

struct ElementRec;
struct UnitRec;

// The front end's screens the commands lead to; start-up sets them (game/menuhooks). One that is
// not set does nothing.
struct MenuCommandHooksRec {
  // The load and save screen for the file pattern, saving or loading, and where OK and Cancel go.
  void (*openLoadSaveScreen)(const char* pattern, bool save, ElementRec* okScreen, u32 okCount,
                             ElementRec* cancelScreen, u32 cancelCount);
  void (*openMainMenu)();
};
extern MenuCommandHooksRec gMenuCommandHooks;

inline constexpr u32 kQuickSavePathSize = 300;

// Where the strategic map returns to: the view origin and the side-bar setting.
extern u16 gStrategicReturnViewX;
extern u16 gStrategicReturnViewY;
extern u32 gStrategicReturnSideBars;

// Runs command b; true when it left the game screen, so the dispatcher ends at once.
bool RunMenuCommand(u32 b);

// "%sSAVE\quick.svg" with the install folder.
void FormQuickSavePath(char* out, std::size_t size);
// The game menu's audio command: the status line cleared, the audio options screen shown.
void OpenAudioScreen();

i32 handlesavegame();
i32 OpenLoadGameScreen();
// The purchase screen opened to buy units during play, or to upgrade the selected unit; true
// when it is shown (false: no screen, or the unit cannot be upgraded here).
bool OpenBuyScreen();
bool UpgradeCommand();
void QuickSave();
void QuickLoad();
void ToggleAnimations();
void SendMessageCommand();
void ToggleStrategicMap();
void UnshowTerrain();
void ReplacementsCommand();
void EliteReplacementsCommand();
void RenameCommand();
void ResupplyCommand();
void DisbandCommand();
void UndoCommand();
void MountOrDiveCommand(UnitRec* unit);
void EmbarkOrDebarkCommand();
void handleDebark();
void EmbarkSelectedUnit();
void RepairCommand();
void CarrierOrCapCommand();
bool ConfirmDisband(const UnitRec* unit);
