// The deploy screen's 22 side buttons: their elements, actions, enable flags and tool tips.
#pragma once

#include "engine/types.h"

struct ElementRec;
struct UnitRec;

inline constexpr u32 kDeployButtonCount = 22;
inline constexpr u32 kDeployButtonsPerColumn = 11;
inline constexpr u8 kDeployButtonReleased = 2;  // the state a button rests in

// Builds button k (0..21) in element e.
void DefineDeployButton(ElementRec& e, u32 k);
// The element of button k on the deploy screen, or null before the screen is defined.
ElementRec* GetDeployButton(u32 k);
// The button's flag index for k of 11 and more (buttons 11..21).
inline constexpr u32 DeployFlagIndex(u32 k) { return k - kDeployButtonsPerColumn; }

void UpdateDeployButtons(UnitRec* unit);

i32 ShowDeployToolTip(ElementRec* element);
i32 HideDeployToolTip(ElementRec* element);

// Button actions.
i32 DeployModeVictoryClick(ElementRec* element);
i32 DeployModeDeployHexClick(ElementRec* element);
i32 DeployModeNationClick(ElementRec* element);
i32 DeployModeOwnerClick(ElementRec* element);
i32 DeployModePlaceClick(ElementRec* element);
i32 DeployModeSelectClick(ElementRec* element);
i32 DeployAirLayerClick(ElementRec* element);
i32 DeployRenameClick(ElementRec* element);
i32 DeployPurchaseClick(ElementRec* element);
i32 DeployStrengthUp(ElementRec* element);
i32 DeployStrengthDown(ElementRec* element);
i32 DeployExperienceUp(ElementRec* element);
i32 DeployExperienceDown(ElementRec* element);
i32 DeployEntrenchUp(ElementRec* element);
i32 DeployEntrenchDown(ElementRec* element);
i32 DeployMountClick(ElementRec* element);
i32 DeployCarrierCapClick(ElementRec* element);
// The purchase screen as the placement screens open it: reset, then entered.
void OpenPurchaseForPlacement();
// Buttons 10 and 19 do nothing when pressed.
i32 DeployNoAction(ElementRec* element);
