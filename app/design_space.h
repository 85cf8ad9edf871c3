// Mapping from the 768 x 1024 portrait design to the window, read afresh at every use.
// In portrait x is divided by 768 and y by 1024; in landscape the other way round; on a
// square window both by 1024.
#pragma once

float designX(float x);
float designY(float y);
float designScale();
