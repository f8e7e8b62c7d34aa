// The run time's inside, below forms.h: loading forms, the set of loaded
// forms, running handlers, and the message pump. run() is built from these;
// tests drive them directly.
#pragma once

#include "forms.h"
#include "win32/form.h"

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>

namespace forms {

// Loads a form of the project: checks that the module's type library names
// the form's class, reads its window description in place, builds its window
// and controls, raises its Load event and shows it. Throws RunTimeError when
// any step refuses; nothing of the form is left behind then.
Form& load(const ProjectRecord& project, std::size_t formIndex);

// Checks that the type library of the module at `modulePath` names a class
// with this identifier. Throws RunTimeError (kNoTypeLibrary, kClassNotNamed).
void checkClassId(const std::wstring& modulePath, const ClassId& classId,
                  std::string_view formName);

std::size_t loadedFormCount();

// Runs a handler of a form (nothing for an empty slot). What it throws is
// caught here and reported as an unhandled error.
void raiseEvent(Form& form, Handler handler);

// Takes note that a form's window is gone: the form is no longer loaded, and
// it is freed once no handler runs.
void formWindowDestroyed(Form& form);

// The keyboard interface of whatever form the message is bound for.
bool preTranslate(const MSG& message);

// Handles one message as the message loop does.
void handleMessage(MSG& message);

// Pumps messages until `done` holds or `timeoutMs` milliseconds have passed;
// returns whether `done` held. `done` is looked at after every message and at
// least every 10 ms.
bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

// The message loop of run(): ends the process once no form is loaded.
[[noreturn]] void runMessageLoop();

} // namespace forms
