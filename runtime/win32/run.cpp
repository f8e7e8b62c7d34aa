// The start-up entry.
#include "win32/errors.h"
#include "win32/runtime.h"

namespace forms {

void run(const ProjectRecord& project) {
    try {
        load(project, project.startupForm);
    } catch (...) {
        reportCaught(nullptr, project.title);
    }
    // Reached after a failed load too: with no form loaded, the loop ends the process.
    runMessageLoop();
}

} // namespace forms
