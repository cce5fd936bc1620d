#include "frontend/glossary_state.h"

u8 gGlossaryUnitClass = 0;  // the class buttons' choice
u8 gGlossaryNation = 0;     // the flag buttons' choice
