// Event tables bound by object index, clicks reaching handlers, unloading,
// and errors that handlers let through; with the launcher's own handlers too.
#include "support.h"

#include "setup_handlers.h"

#include <stdexcept>

namespace zorv_test {
namespace {

using EventTest = FormTest;

// SendMessageW returns only after the click has been handled, so a test can check the results on
// the next line without pumping messages.
void click(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
}

// A picture box is not a button and gets real mouse messages instead. Both points are the same and
// lie inside the box, which is what makes a click.
void clickBox(HWND box) {
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
}

// Gives the recorder numbers in the order of the calls, so comparing with a whole vector also
// catches extra and repeated calls.
std::vector<int> handlersCalled() {
    std::vector<int> called;
    for (const Call& call : calls()) {
        called.push_back(call.handler);
    }
    return called;
}

TEST_F(EventTest, TablesBindToTheControlWithTheirObjectIndex) {
    // Recorder 1 sits in the table marked `first`, recorder 2 in the one
    // marked `second`; Picture1 keeps its own table.
    struct Case {
        std::uint8_t first;
        std::uint8_t second;
        std::vector<int> onInstall;
        std::vector<int> onExit;
    };
    // The second case swaps the indexes: the table with recorder 1 is now bound to kExit, so
    // clicking Install calls recorder 2. This shows that the index decides, not the name of the
    // table.
    const Case cases[] = {
        {kCommand1, kExit, {1}, {2}},
        {kExit, kCommand1, {2}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        TestProject& project = newProject();
        project.command1Events = {record<1>};
        project.exitEvents = {record<2>};
        project.controlEvents = {{c.first, project.command1Events},
                                 {c.second, project.exitEvents},
                                 {kPicture1, project.picture1Events}};
        HWND window = load(project);

        // Clearing before each click leaves only that click's calls to compare.
        calls().clear();
        click(childWithText(window, L"Install"));
        EXPECT_EQ(handlersCalled(), c.onInstall);
        calls().clear();
        click(childWithText(window, L"Exit"));
        EXPECT_EQ(handlersCalled(), c.onExit);
        // Each pass loads a form of its own, so this one is unloaded before the next project is
        // made.
        forms::unload(*formOf(window));
    }
}

TEST_F(EventTest, HandlersGetTheFormAndEmptySlotsDoNothing) {
    TestProject& project = newProject();
    project.command1Events = {record<1>};
    HWND window = load(project);

    click(childWithText(window, L"Install"));
    click(childWithText(window, L"Exit")); // empty Click slot
    clickBox(childrenOf(window).back());   // Picture1's table is empty
    // Three clicks but one call: only the Install button has a handler. The ASSERT also guards the
    // element access on the next line.
    ASSERT_EQ(calls().size(), 1U);
    EXPECT_EQ(calls()[0].form, formOf(window));
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(EventTest, PictureBoxRaisesClickWhenBoundAndReleasedInside) {
    TestProject& project = newProject();
    project.picture1Events = {record<3>};
    HWND window = load(project);
    HWND box = childrenOf(window).back();

    clickBox(box);
    EXPECT_EQ(handlersCalled(), std::vector<int>{3});
    // Pressed inside, released outside: no click.
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    // x = -5 lies left of the box. MAKELPARAM stores it as the word 0xFFFB, so the box must read
    // coordinates as signed to see it as outside.
    SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(-5, 10));
    // The list still holds the one call from the first click, because it is not cleared in
    // between.
    EXPECT_EQ(handlersCalled(), std::vector<int>{3});
}

TEST_F(EventTest, FormEventsRunAtLoadAndUnload) {
    TestProject& project = newProject();
    project.formEvents = {record<1>, record<2>}; // Load, Unload
    HWND window = load(project);
    // The Load event has run by the time load returns, and Unload has not.
    EXPECT_EQ(handlersCalled(), std::vector<int>{1});

    forms::unload(*formOf(window));
    EXPECT_EQ(handlersCalled(), (std::vector<int>{1, 2}));
}

// The handler ends the form while the form's own click is still on the stack. The windows must be
// gone when the click returns, whereas the form object is freed only by a later message.
TEST_F(EventTest, ExitHandlerUnloadsTheFormFromInsideItsOwnClick) {
    TestProject& project = newProject();
    project.exitEvents = {exitClick};
    HWND window = load(project);
    // Collected before the click, since the children cannot be listed once the window is
    // destroyed.
    const std::vector<HWND> children = childrenOf(window);
    ASSERT_EQ(forms::loadedFormCount(), 1U);

    click(childWithText(window, L"Exit"));
    EXPECT_FALSE(IsWindow(window));
    for (HWND child : children) {
        EXPECT_FALSE(IsWindow(child));
    }
    EXPECT_EQ(forms::loadedFormCount(), 0U);
    EXPECT_EQ(formOf(window), nullptr);
    pumpPending(); // frees the form: nothing may touch it afterwards
    EXPECT_TRUE(reports().empty());
}

TEST_F(EventTest, CloseCommandUnloadsLikeExit) {
    TestProject& project = newProject();
    // The empty first slot leaves Load without a handler, so the only recorded call can come from
    // Unload.
    project.formEvents = {nullptr, record<2>};
    HWND window = load(project);

    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(forms::loadedFormCount(), 0U);
    EXPECT_EQ(handlersCalled(), std::vector<int>{2}) << "the Unload event ran once";
}

// Runs as the Unload handler, so both calls arrive while an unload is already under way. They must
// neither raise the event again nor free the form under the running handler.
void unloadTwice(forms::Form& form) {
    record<4>(form);
    forms::unload(form);
    forms::unload(form);
}

TEST_F(EventTest, UnloadingFromTheUnloadEventRunsItOnce) {
    TestProject& project = newProject();
    project.formEvents = {nullptr, unloadTwice};
    HWND window = load(project);

    forms::unload(*formOf(window));
    EXPECT_EQ(handlersCalled(), std::vector<int>{4});
    EXPECT_FALSE(IsWindow(window));
}

// These three throw the kinds of error that are told apart: one with its own number and text, a
// standard exception with text only, and a value with neither.
void throwRunTimeError(forms::Form&) {
    throw forms::RunTimeError(77, "Something went wrong.");
}
void throwOther(forms::Form&) {
    throw std::runtime_error("out of luck");
}
void throwInt(forms::Form&) {
    throw 42;
}

TEST_F(EventTest, ErrorsFromHandlersReachTheReporterWithNumberAndDescription) {
    struct Case {
        forms::Handler handler;
        std::uint32_t number;
        std::string description;
    };
    // A RunTimeError passes through unchanged. Others get kUnexpectedError, and what() is worked
    // into the sentence: "out of luck" gains the opening words and a full stop, while the int has
    // no text to add.
    const Case cases[] = {
        {throwRunTimeError, 77, "Something went wrong."},
        {throwOther, forms::kUnexpectedError, "An unexpected error occurred: out of luck."},
        {throwInt, forms::kUnexpectedError, "An unexpected error occurred."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Reports pile up across passes, and the checks below expect exactly one at position 0.
        reports().clear();
        TestProject& project = newProject();
        project.command1Events = {c.handler};
        HWND window = load(project);

        click(childWithText(window, L"Install"));
        ASSERT_EQ(reports().size(), 1U);
        // The owner is the form's window, not the button that was clicked.
        EXPECT_EQ(reports()[0].owner, window);
        EXPECT_EQ(reports()[0].title, TestProject::kTitle);
        EXPECT_EQ(reports()[0].number, c.number);
        EXPECT_EQ(reports()[0].description, c.description);
        // A reporter that returns leaves the form working.
        EXPECT_TRUE(IsWindow(window));
        forms::unload(*formOf(window));
    }
}

// Needs no form, so it uses no fixture and a null owner. The title is not part of the text, and
// quotes in the description come through as they are.
TEST(ReportTest, TextGivesNumberAndDescription) {
    const forms::UnhandledError error{nullptr, "Zorv Setup", 101,
                                      "The program \"main.exe\" could not be started: it was not "
                                      "found."};
    EXPECT_EQ(forms::reportText(error),
              L"Error 101: The program \"main.exe\" could not be started: it was not found.");
}

// Uses the launcher's real handler, so the test relies on there being no main.exe where that
// handler looks for it. The failure must arrive as a numbered report, not as an unexpected error.
TEST_F(EventTest, InstallHandlerReportsAMissingMainExe) {
    TestProject& project = newProject();
    project.command1Events = {command1Click};
    HWND window = load(project);

    click(childWithText(window, L"Install"));
    ASSERT_EQ(reports().size(), 1U);
    EXPECT_EQ(reports()[0].number, forms::kProgramNotFound);
    EXPECT_EQ(reports()[0].description,
              "The program \"main.exe\" could not be started: it was not found.");
    EXPECT_EQ(reports()[0].owner, window);
}

} // namespace
} // namespace zorv_test
