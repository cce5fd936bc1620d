// Scripting a modal dialog from a test: keys and clicks posted before it runs, a look into the
// open dialog through a message it hands on to the main window, and what is left dropped after.
#pragma once

#include <functional>
#include <string>

#include "platform/dialogs.h"
#include "platform/window.h"

namespace dialogscript {

inline void Type(const std::string& s) {
  for (unsigned char c : s) PostMessage(WM_CHAR, c, 0);
}

inline void Key(u32 vk) {
  PostMessage(WM_KEYDOWN, vk, 0);
  PostMessage(WM_KEYUP, vk, 0);
}

inline void ClickAt(i32 x, i32 y) {
  PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, y << 16 | x);
  PostMessage(WM_LBUTTONUP, 0, y << 16 | x);
}

// Drops what a script posted beyond the dialog's end (a quit stays).
inline void Drain() {
  MSG msg{};
  while (PeekMessage(&msg) && msg.message != WM_QUIT) GetMessage(&msg);
}

// A main window whose WM_USER runs gPeek on the dialog on top: PostMessage(WM_USER) between the
// scripted keys looks into the dialog at that point.
inline std::function<void(DialogRec*)> gPeek;
inline i32 PeekingWindow(u32 message, u32, i32) {
  if (message == WM_USER && gPeek) gPeek(OpenDialogForTest());
  return 0;
}
inline void Peek() { PostMessage(WM_USER, 0, 0); }

}  // namespace dialogscript
