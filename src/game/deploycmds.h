// The placement screens' commands that lead out of the battle screens: the deploy screen's
// scenario save and load and its way back to the main menu, and the deployment phase's start
// of play. They are set into the screens' buttons at start-up.
#pragma once

#include "engine/types.h"

struct ElementRec;

i32 DeployScreenSaveScenarioClick(ElementRec* element);
i32 DeployScreenLoadScenarioClick(ElementRec* element);
i32 DeployQuitClick(ElementRec* element);
i32 DeployPhaseDoneClick(ElementRec* element);

// Start-up, after the screens are defined: the buttons get the commands above.
void WireDeployCommands();
