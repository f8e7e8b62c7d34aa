// The forms run time: what a program built on it sees. A program hands run()
// its project record; the run time builds the start-up form from its window
// description, runs the message loop, calls the program's event handlers and
// ends the process once no form is loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace forms {

class Form; // a loaded form; the run time owns it from load to unload

// An event handler takes the form whose object raised the event.
using Handler = void (*)(Form& form);

// The events of each object kind, in slot order. A table holds one slot per
// event of its object's kind; an empty slot is nullptr. A form's Load event
// runs once its window and controls are built, before it is shown; its Unload
// event runs when it is unloaded, before its window goes. Click runs when a
// push button is clicked (by the mouse, Space or Enter) or when the mouse
// button goes down and up on a picture box.
enum class FormEvent : std::uint8_t { Load, Unload, Count };
enum class ButtonEvent : std::uint8_t { Click, Count };
enum class PictureBoxEvent : std::uint8_t { Click, Count };

// The events of one control. objectIndex is the control's object index in the
// window description: the only link between the table and the control.
struct ControlEvents {
    std::uint8_t objectIndex;
    std::span<const Handler> slots;
};

// A class identifier, laid out as a Windows GUID.
struct ClassId {
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];
};

struct FormEntry {
    std::string_view name;
    const std::uint8_t* description;     // first byte of the window description
    std::uint32_t descriptionLength;     // total length in bytes, head included
    std::span<const Handler> formEvents; // bound to the form itself
    std::span<const ControlEvents> controlEvents;
    ClassId classId; // the form's class, as the module's type library names it
};

// The project record and everything it points to (descriptions, tables) must
// last as long as the program: the run time reads the tables while it runs.
struct ProjectRecord {
    std::string_view title; // caption of the run time's message boxes, UTF-8
    std::string_view exeName;
    std::string_view helpFile; // empty: no help file
    std::uint16_t locale;      // e.g. 0x0409, U.S. English
    std::span<const FormEntry> forms;
    std::size_t startupForm; // index into forms
};

// Loads the start-up form, runs the message loop and ends the process when no
// form is loaded and no handler runs (exit code 0). An error that no handler
// catches, or a form that can't be loaded, is reported in a message box
// captioned with the project's title, and the process then ends with the
// error's number as its exit code. Never returns.
[[noreturn]] void run(const ProjectRecord& project);

// A run-time error raised by a command. It unwinds the handler that called the
// command and is reported by the run time, which then ends the program.
class RunTimeError {
public:
    RunTimeError(std::uint32_t number, std::string description)
        : number_(number), description_(std::move(description)) {}
    std::uint32_t number() const { return number_; }
    const std::string& description() const { return description_; }

private:
    std::uint32_t number_;
    std::string description_;
};

// Window styles of startProgram, as the system's show states.
inline constexpr int kNormalFocus = 1; // normal size and position, activated

// Starts a program by name, in UTF-8 (a bare name is found by the system's
// usual search), with the given window style, without waiting for it and
// without keeping a handle of it. Returns its task identifier, the process
// id. Throws RunTimeError when the program cannot be started.
double startProgram(std::string_view program, int windowStyle);

// Unloads a form: runs its Unload event and destroys its window and controls.
// Safe from inside the form's own handlers, where unloading it again does
// nothing; the form is freed once no handler runs. Unloading the last form
// ends the program once the running handler returns.
void unload(Form& form);

} // namespace forms
