#include "project.h"

#include "setup_class_id.h"
#include "setup_description.h"
#include "setup_handlers.h"

namespace {

// Event tables: one slot per event of the object's kind. Only the two Click
// slots are filled; the form and Picture1 handle no event.
constexpr forms::Handler kSetupEvents[static_cast<int>(forms::FormEvent::Count)] = {};
constexpr forms::Handler kExitEvents[] = {exitClick};
constexpr forms::Handler kCommand1Events[] = {command1Click};
constexpr forms::Handler kPicture1Events[static_cast<int>(forms::PictureBoxEvent::Count)] = {};

static_assert(std::size(kExitEvents) == static_cast<int>(forms::ButtonEvent::Count));
static_assert(std::size(kCommand1Events) == static_cast<int>(forms::ButtonEvent::Count));

// Bound by object index: Exit 3, Command1 2, Picture1 1.
constexpr forms::ControlEvents kControlEvents[] = {
    {3, kExitEvents},
    {2, kCommand1Events},
    {1, kPicture1Events},
};

} // namespace

const forms::ProjectRecord& setupProject() {
    static const forms::FormEntry forms[] = {{
        .name = "Setup",
        .description = zorvSetupDescription,
        .descriptionLength = zorvSetupDescriptionLength,
        .formEvents = kSetupEvents,
        .controlEvents = kControlEvents,
        .classId = kSetupClassId,
    }};
    static const forms::ProjectRecord project{
        .title = "Zorv Setup",
        .exeName = "Setup",
        .helpFile = "",
        .locale = 0x0409,
        .forms = forms,
        .startupForm = 0,
    };
    return project;
}
