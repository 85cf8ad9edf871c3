/*
 * Defines the class path once, in the slash-separated form JNI look-ups use.
 */
#include "app_base/activity.h"

const char* const AppActivityClassName = "org/salon/game/AppActivity";
