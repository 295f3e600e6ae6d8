// Display glue's shared answer for a display that is missing, so every effect on a display words it alike.
#pragma once

// Prints "ERROR (<operation>): No <which> display" and answers 0.
int NoDisplay(const char* operation, const char* which);
