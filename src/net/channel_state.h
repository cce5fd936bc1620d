// State of the reliable message channel between the two machines of a network game.
#pragma once

#include "engine/types.h"

extern u8 gNetResendWaiting;  // the peer answered Wait; the long resend timer runs
