// The deployment phase: between two scenarios of a campaign the side's off-map units are placed
// on its deployment hexes before play starts.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kDeployPhaseElements = 19;
inline constexpr i16 kDeployPhaseMapId = 1;
inline constexpr u32 kDeployPhaseDoneElement = 13;
inline constexpr u32 kBeginBattleAnswerYes = 6;

void DefineDeployPhaseScreen();
// Prepares the phase for the current player; the caller switches to the screen.
void BeginDeploymentPhase();
// Back onto the deployment phase's screen, once it is defined.
void SwitchToDeployPhaseScreen();
// The map area element (id 1), or null before the screen is defined.
ElementRec* GetDeployPhaseMapElement();
// Done's question: true when the battle may begin (nothing waits, or the player said yes).
bool ConfirmEndOfDeploymentYN();

// Element callbacks.
i32 DeployPhaseMapDraw(ElementRec* element);
i32 DeployPhaseMapMove(ElementRec* element);
i32 DeployPhaseMapLeave(ElementRec* element);
i32 DeployPhaseMapClick(ElementRec* element);
i32 DeployPhaseMapRightClick(ElementRec* element);
i32 DeployPhaseBuyStrengthClick(ElementRec* element);
i32 DeployPhasePurchaseClick(ElementRec* element);
i32 DeployPhaseMountClick(ElementRec* element);
i32 DeployPhaseCapClick(ElementRec* element);
i32 DeployPhaseTransportClick(ElementRec* element);
i32 DeployPhaseLayerClick(ElementRec* element);
i32 DeployPhaseStrategicClick(ElementRec* element);
i32 DeployPhaseListRowDraw(ElementRec* element);
i32 DeployPhaseListScrollClick(ElementRec* element);
i32 DrawElementOwnFrame(ElementRec* element);
// A scroll arrow of a waiting-units carousel (the deploy screen's and the phase's).
void DefineDeployListArrow(ElementRec& e, i16 id, i32 x, i32 y, i32 frame, u32 value);
i32 DeployPhaseButtonDraw(ElementRec* element);
i32 ShowDeployPhaseTip(ElementRec* element);
i32 HideDeployPhaseTip(ElementRec* element);
