/*
 * Turns button clicks into a program start or form unload.
 */
#include "setup_handlers.h"

void command1Click(forms::Form&) {
    [[maybe_unused]] const double task = forms::startProgram("main.exe", forms::kNormalFocus);
}

void exitClick(forms::Form& form) {
    forms::unload(form);
}
