// The window Setup as the model of its window description: the form and its
// controls Exit, Command1 and Picture1 with every stored value.
#pragma once

#include "format/model.h"

// The description of Setup with the given icon (the form's Icon) and splash
// bitmap (Picture1's Picture). The model views both pictures: they must
// outlive it.
format::Description setupDescription(format::Picture icon, format::Picture splash);
