/*
 * Defines the slash-separated class path used to look up the host activity's methods.
 */
#include "app/activity.h"

const char* const AppActivityClassName = "org/salon/game/AppActivity";
