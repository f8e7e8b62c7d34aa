// What the in-process tests of the run time share: project records of their
// own around Setup's real window description, handlers that record their
// calls, a reporter that records unhandled errors, and a fixture that leaves
// no form loaded behind a test.
#pragma once

#include "format/model.h"
#include "forms.h"
#include "win32/errors.h"
#include "win32/runtime.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorv_test {

// The object indexes of Setup's description.
inline constexpr std::uint8_t kPicture1 = 1;
inline constexpr std::uint8_t kCommand1 = 2;
inline constexpr std::uint8_t kExit = 3;

// How long a test waits for something that should happen at once.
inline constexpr DWORD kWaitMs = 5000;

// Setup's description as the build embeds it in Setup.exe.
format::ByteSpan setupDescription();

// The class that this test program's type library names.
forms::ClassId testClassId();

// A call of a recording handler.
struct Call {
    int handler; // which recorder
    forms::Form* form;
};
std::vector<Call>& calls();

// Handlers that record their calls, told apart by N.
template <int N> void record(forms::Form& form) {
    calls().push_back(Call{N, &form});
}

// The reports of unhandled errors since the fixture began.
struct Report {
    HWND owner;
    std::string title;
    std::uint32_t number;
    std::string description;
};
std::vector<Report>& reports();

// A project record with one form. Its tables start empty; a test fills the
// slots it needs, may rebind a table to another object index, and may swap
// the description for bytes of its own.
class TestProject {
public:
    static constexpr const char* kTitle = "Zorv Test";

    TestProject();
    TestProject(const TestProject&) = delete;
    TestProject& operator=(const TestProject&) = delete;

    std::array<forms::Handler, 2> formEvents{};
    std::array<forms::Handler, 1> exitEvents{};
    std::array<forms::Handler, 1> command1Events{};
    std::array<forms::Handler, 1> picture1Events{};
    std::vector<forms::ControlEvents> controlEvents; // Exit 3, Command1 2, Picture1 1
    std::vector<std::uint8_t> ownBytes;              // used instead of Setup's when not empty
    forms::ClassId classId;

    // The record as it stands now.
    const forms::ProjectRecord& record();

private:
    forms::FormEntry entry_{};
    forms::ProjectRecord record_{};
};

// Setup's description read into a model (views into the embedded bytes), to
// change and write anew.
format::Description setupModel();
std::vector<std::uint8_t> written(const format::Description& description);

// Replaces (or adds) the property with this code.
void setProperty(format::Object& object, std::uint8_t code, format::Value value);
format::Object& controlOf(format::Description& description, std::uint8_t index);

// Pumps messages until `done` holds (bounded by kWaitMs).
bool pumpUntil(const std::function<bool()>& done);
// Pumps what is queued now.
void pumpPending();

// The child windows of a window, front-most first.
std::vector<HWND> childrenOf(HWND window);
// The child with this window text.
HWND childWithText(HWND window, const wchar_t* text);
std::wstring windowText(HWND window);
std::wstring className(HWND window);
// A child's rectangle in its parent's client coordinates.
RECT rectInParent(HWND child);
int screenDpiX();
int screenDpiY();

// Fixture: records calls and reports, and unloads whatever form a test left.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new project record that lives until the test's forms are unloaded:
    // a loaded form keeps pointing into its event tables.
    TestProject& newProject();

    // Loads the project's form and remembers its window for the clean-up.
    HWND load(TestProject& project);

    static forms::Form* formOf(HWND window) { return forms::Form::fromWindow(window); }

private:
    std::vector<std::unique_ptr<TestProject>> projects_;
    std::vector<HWND> windows_;
};

} // namespace zorv_test
