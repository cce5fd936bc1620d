#include "net/channel_state.h"

u8 gNetResendWaiting = 0;  // cleared by Continue and by the resend timer
