// Attacking from the main game screen: the attack-odds pop-up over an enemy the selected unit
// may attack, with the losses a preview expects, and the attack a map click makes.
#pragma once

#include "engine/types.h"

struct ElementRec;
struct UnitRec;

// Draws the pop-up over the hovered unit when the selected unit may attack it now, and copies
// it to the display.
void DrawAttackOddsPopup(ElementRec* mapElement);
// The hover's part: shows, moves or takes down the pop-up for the unit now under the pointer.
void UpdateAttackPreview(ElementRec* mapElement);
// Takes the pop-up down once the pointer leaves every enemy.
void HideAttackPreviewOffEnemies();

// The selected unit bombs the hex below it: the click on itself is an attack.
bool IsBombingOwnHexYN(const UnitRec* clicked);
// A map click on unit: when the selected unit may attack it now, the attack is resolved and
// true is answered; otherwise nothing happens and the click goes on to the move.
bool AttackByClick(UnitRec* clicked);