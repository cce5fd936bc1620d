#include "net/netcalls_state.h"

NetCallsRec gNetCalls{};  // set by start-up
