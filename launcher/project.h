// The project record of Setup.exe, which the entry hands to the run time.
#pragma once

#include "forms.h"

const forms::ProjectRecord& setupProject();
