// The Yes/No question, and the list-pick and disband screens that start-up builds beside it
// (nothing opens those two).
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kYesNoQuestionSize = 256;
inline constexpr u32 kAnswerYes = 6;
inline constexpr u32 kAnswerNo = 7;

extern char gYesNoQuestion[kYesNoQuestionSize];  // the question shown
extern u32 gYesNoAnswer;                         // 0 while waiting, then kAnswerYes or kAnswerNo
extern ElementRec* gYesNoScreen;
extern u32 gYesNoScreenCount;
extern ElementRec* gDisbandScreen;
extern u32 gDisbandScreenCount;
extern ElementRec* gListPickScreen;
extern u32 gListPickScreenCount;

// Asks the question and waits for Yes (6) or No (7).
u32 YesNo(const char* question);

void DefineYesNoScreen();
void DefineDisbandScreen();
void DefineListPickScreen();

i32 YesNoPanelDraw(ElementRec* element);
i32 YesNoQuestionDraw(ElementRec* element);
i32 YesNoYesClick(ElementRec* element);
i32 YesNoNoClick(ElementRec* element);
i32 YesNoButtonDraw(ElementRec* element);
i32 YesNoCaptionDraw(ElementRec* element);
i32 YesNoButtonEnter(ElementRec* element);
i32 YesNoYesLeave(ElementRec* element);
i32 YesNoNoLeave(ElementRec* element);
i32 ShowNoButtonPressed(ElementRec* element);
i32 ListPickScreenDraw(ElementRec* element);
i32 ListPickDoneClick(ElementRec* element);
i32 ListPickItemClick(ElementRec* element);
i32 ListPickItemDraw(ElementRec* element);
