// The focus and the keyboard: the tab order, Enter and Esc, and the focus
// coming back when the form is activated again. First with key messages
// handed to the message loop's handling directly, then with real input.
#include "support.h"

#include "win32/handles.h"

namespace zorv_test {
namespace {

using KeysTest = FormTest;

// A key press as the message loop would see it, sent to the focused window.
void press(WPARAM key, bool shift = false) {
    BYTE state[256];
    GetKeyboardState(state);
    // Put back at the end, so that a press with Shift leaves no held Shift for whatever reads this
    // thread's key state next.
    const BYTE before = state[VK_SHIFT];
    // The high bit of an entry means that the key is down. A key-down message carries no Shift of
    // its own, so a handler has to read it from this table.
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    // The target is fixed here: when the key-down moves the focus, the key-up below still goes to
    // the window that had it before.
    MSG message{GetFocus(), WM_KEYDOWN, key, 1, 0, {}};
    forms::handleMessage(message);
    message.message = WM_KEYUP;
    message.lParam = static_cast<LPARAM>(0xC0000001);
    forms::handleMessage(message);
    state[VK_SHIFT] = before;
    SetKeyboardState(state);
}

struct Controls {
    HWND box;
    HWND install;
    HWND exit;
};

Controls controlsOf(HWND window) {
    // childrenOf lists the front-most child first, so back() is the one at the bottom of the
    // z-order, and the window must have at least one child. The buttons are found by their
    // captions, whatever their place.
    return Controls{childrenOf(window).back(), childWithText(window, L"Install"),
                    childWithText(window, L"Exit")};
}

TEST_F(KeysTest, FocusStartsOnTheFirstControlInTabOrder) {
    TestProject& project = newProject();
    HWND window = load(project);
    EXPECT_EQ(GetFocus(), controlsOf(window).box);
}

TEST_F(KeysTest, TabAndShiftTabFollowTheTabIndexAndWrap) {
    TestProject& project = newProject();
    HWND window = load(project);
    const Controls c = controlsOf(window);
    ASSERT_EQ(GetFocus(), c.box);

    // Three stops and four Tabs: the third wraps from Exit to the box, and the fourth leaves the
    // focus on Install, where the backward loop starts.
    for (HWND next : {c.install, c.exit, c.box, c.install}) {
        press(VK_TAB);
        EXPECT_EQ(GetFocus(), next);
    }
    for (HWND previous : {c.box, c.exit, c.install, c.box}) {
        press(VK_TAB, true);
        EXPECT_EQ(GetFocus(), previous);
    }
}

TEST_F(KeysTest, TabPassesOverControlsThatAreHiddenOrDisabled) {
    struct Case {
        const char* what;
        bool hide; // else disable
    };
    for (const Case& c : {Case{"disabled", false}, Case{"hidden", true}}) {
        SCOPED_TRACE(c.what);
        TestProject& project = newProject();
        HWND window = load(project);
        const Controls controls = controlsOf(window);
        if (c.hide) {
            ShowWindow(controls.install, SW_HIDE);
        } else {
            EnableWindow(controls.install, FALSE);
        }
        SetFocus(controls.box);
        press(VK_TAB);
        EXPECT_EQ(GetFocus(), controls.exit);
        press(VK_TAB, true);
        EXPECT_EQ(GetFocus(), controls.box);
        forms::unload(*formOf(window));
    }
}

TEST_F(KeysTest, EnterClicksAFocusedButtonOnlyAndEscDoesNothing) {
    TestProject& project = newProject();
    project.command1Events = {record<1>};
    project.exitEvents = {record<2>};
    // The box gets a recorder too, so that an Enter taken as a click on it would show up in
    // calls().
    project.picture1Events = {record<3>};
    HWND window = load(project);
    const Controls c = controlsOf(window);

    SetFocus(c.box);
    press(VK_RETURN);
    press(VK_ESCAPE);
    EXPECT_TRUE(calls().empty());

    SetFocus(c.install);
    press(VK_ESCAPE);
    EXPECT_TRUE(calls().empty());
    press(VK_RETURN);
    ASSERT_EQ(calls().size(), 1U);
    EXPECT_EQ(calls()[0].handler, 1);

    SetFocus(c.exit);
    press(VK_RETURN);
    ASSERT_EQ(calls().size(), 2U);
    EXPECT_EQ(calls()[1].handler, 2);
    EXPECT_TRUE(IsWindow(window));
}

// Real input through the system's queue, for the form in the foreground.
void send(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    // Keys go up in reverse order: {VK_SHIFT, VK_TAB} becomes Shift down, Tab down, Tab up, Shift
    // up, so that Shift is held for the whole Tab.
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    // A failed ASSERT_EQ returns from this function only, which is why it must be void; the
    // calling test goes on to its next wait.
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
}

bool foreground(HWND window) {
    // Windows may refuse the change or make it later, so GetForegroundWindow decides while
    // messages are pumped; false means that kWaitMs ran out.
    SetForegroundWindow(window);
    return pumpUntil([&] { return GetForegroundWindow() == window; });
}

TEST_F(KeysTest, RealKeysMoveTheFocusAndClickAFocusedButton) {
    TestProject& project = newProject();
    project.command1Events = {record<1>};
    project.exitEvents = {record<2>};
    HWND window = load(project);
    const Controls c = controlsOf(window);
    ASSERT_TRUE(foreground(window));
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == c.box; }));

    send({VK_TAB});
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == c.install; }));
    send({VK_RETURN});
    ASSERT_TRUE(pumpUntil([] { return calls().size() == 1; }));
    send({VK_SPACE}); // the button's own click
    ASSERT_TRUE(pumpUntil([] { return calls().size() == 2; }));
    EXPECT_EQ(calls()[1].handler, 1);

    // Keys that must do nothing, then a Tab: input arrives in order, so once
    // the focus has moved they have been handled.
    send({VK_ESCAPE});
    send({VK_MENU, 'E'});
    send({VK_MENU, 'I'});
    send({VK_SHIFT, VK_TAB});
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == c.box; }));
    // Enter on the box must add no call. The Shift+Tab after it wraps to Exit, and the focus
    // arriving there shows that the Enter has been handled.
    send({VK_RETURN});
    send({VK_SHIFT, VK_TAB});
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == c.exit; }));
    EXPECT_EQ(calls().size(), 2U) << "no Esc, Alt+letter or Enter off a button clicks";
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(KeysTest, AltF4Unloads) {
    TestProject& project = newProject();
    HWND window = load(project);
    ASSERT_TRUE(foreground(window));

    send({VK_MENU, VK_F4});
    EXPECT_TRUE(pumpUntil([&] { return !IsWindow(window); }));
    EXPECT_EQ(forms::loadedFormCount(), 0U);
}

TEST_F(KeysTest, ReactivationGivesTheFocusBackToTheControlThatHadIt) {
    TestProject& project = newProject();
    HWND window = load(project);
    const Controls c = controlsOf(window);
    ASSERT_TRUE(foreground(window));
    // Exit is not the control that gets the focus on loading, so a form that merely starts over at
    // its first control fails the last check.
    SetFocus(c.exit);

    forms::UniqueWindow other(CreateWindowExW(0, L"STATIC", L"other",
                                              WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200, 100,
                                              nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(foreground(other.get()));
    // If the focus had not left Exit here, the last check would hold without any restoring.
    EXPECT_NE(GetFocus(), c.exit);

    ASSERT_TRUE(foreground(window));
    EXPECT_TRUE(pumpUntil([&] { return GetFocus() == c.exit; }));
}

} // namespace
} // namespace zorv_test
