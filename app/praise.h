// The seven praise voices, numbered 1 to 7, and the player for them.
#pragma once

#include <array>
#include <string>

// Index 0 is unused so that the voices keep their numbers 1..7.
inline const std::array<std::string, 8> PRAISE_VOICES = {
    "",           "perfect.mp3",   "Vary_Good.mp3", "Well_Done.mp3",
    "amzing.mp3", "Excellent.mp3", "GOOD_JOB.mp3",  "owsome.mp3"};

// Plays voice `number` (1..7) once; any other number plays nothing.
void playPraiseVoice(int number);
