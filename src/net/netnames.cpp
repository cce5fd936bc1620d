/*
 * Gives both names writable buffers with fallback text for the session code.
 */
#include "net/netnames.h"

char gDefaultPlayerName[kNetNameSize] = "Torv and Esk";
char gDefaultSessionName[kNetNameSize] = "Korvan Session";
