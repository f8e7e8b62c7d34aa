// The program's own code: the Click handlers of the form Setup's buttons.
#pragma once

#include "forms.h"

// "Install": starts main.exe, shown normally and activated.
void command1Click(forms::Form& form);

// "Exit": unloads the form, which ends the program.
void exitClick(forms::Form& form);
