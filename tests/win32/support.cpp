/*
 * Turns Setup's embedded description into forms that tests can load, change and inspect. A test
 * may read the bytes into a model with setupModel, edit it through controlOf and setProperty, and
 * put the result of written into a project's ownBytes; record() then wraps those bytes for
 * FormTest::load. Handlers and the error reporter append to two process-wide lists, which SetUp
 * empties. TearDown unloads the forms before it frees the projects, because a loaded form still
 * points into its project's tables.
 */
#include "support.h"

#include "format/reader.h"
#include "format/writer.h"
#include "setup_description.h"

#include <objbase.h>

#include <algorithm>

namespace zorv_test {
namespace {

void recordReport(const forms::UnhandledError& error) {
    reports().push_back(Report{error.owner, std::string(error.title), error.number,
                               std::string(error.description)});
}

} // namespace

format::ByteSpan setupDescription() {
    return format::ByteSpan(zorvSetupDescription, zorvSetupDescriptionLength);
}

forms::ClassId testClassId() {
    // One source for the identifier: the build puts it into the type library
    // and here.
    CLSID id{};
    // CLSIDFromString wants the braces, so they are joined to the build's identifier as string
    // literals.
    EXPECT_EQ(CLSIDFromString(L"{" ZORV_TEST_CLASS_UUID L"}", &id), S_OK);
    forms::ClassId classId{id.Data1, id.Data2, id.Data3, {}};
    std::copy(std::begin(id.Data4), std::end(id.Data4), std::begin(classId.data4));
    return classId;
}

std::vector<Call>& calls() {
    static std::vector<Call> all;
    return all;
}

std::vector<Report>& reports() {
    static std::vector<Report> all;
    return all;
}

// The tables refer to this object's own arrays, so handlers put into the arrays later are seen
// without rebuilding the list. A copied project would refer to the original's arrays.
TestProject::TestProject()
    : controlEvents{{kExit, exitEvents}, {kCommand1, command1Events}, {kPicture1, picture1Events}},
      classId(testClassId()) {}

const forms::ProjectRecord& TestProject::record() {
    const format::ByteSpan bytes =
        ownBytes.empty() ? setupDescription() : format::ByteSpan(ownBytes);
    // Entry and record are rebuilt on each call and point to the bytes in use, so ownBytes must
    // not change while the returned record is being used.
    entry_ = forms::FormEntry{"Setup",    bytes.data(),  static_cast<std::uint32_t>(bytes.size()),
                              formEvents, controlEvents, classId};
    record_ = forms::ProjectRecord{kTitle, "Test", "", 0x0409, std::span(&entry_, 1), 0};
    return record_;
}

format::Description setupModel() {
    auto read = format::read(setupDescription());
    EXPECT_TRUE(read.ok());
    return std::move(read).value();
}

std::vector<std::uint8_t> written(const format::Description& description) {
    auto bytes = format::write(description);
    EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : bytes.error().describe());
    // record() takes empty bytes to mean Setup's own description, but the failure has been
    // recorded by then.
    return bytes.ok() ? std::move(bytes).value() : std::vector<std::uint8_t>{};
}

void setProperty(format::Object& object, std::uint8_t code, format::Value value) {
    for (format::Property& property : object.properties) {
        if (property.code == code) {
            property.value = std::move(value);
            return;
        }
    }
    object.properties.push_back(format::Property{code, std::move(value)});
}

format::Object& controlOf(format::Description& description, std::uint8_t index) {
    // Matches the object's own index, not its position in the list.
    auto at = std::find_if(description.controls.begin(), description.controls.end(),
                           [&](const format::Object& control) { return control.index == index; });
    EXPECT_NE(at, description.controls.end());
    return *at;
}

bool pumpUntil(const std::function<bool()>& done) {
    return forms::pumpUntil(done, kWaitMs);
}

void pumpPending() {
    // The condition never holds, so the time limit of 0 is what ends the pumping.
    forms::pumpUntil([] { return false; }, 0);
}

std::vector<HWND> childrenOf(HWND window) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

HWND childWithText(HWND window, const wchar_t* text) {
    for (HWND child : childrenOf(window)) {
        if (windowText(child) == text) {
            return child;
        }
    }
    ADD_FAILURE() << "no child window with this text";
    return nullptr;
}

std::wstring windowText(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

std::wstring className(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

RECT rectInParent(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    // The rectangle is passed as two points, its top-left and bottom-right corners; the null
    // source window stands for screen coordinates.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

int screenDpiX() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

int screenDpiY() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

void FormTest::SetUp() {
    calls().clear();
    reports().clear();
    forms::setErrorReporter(recordReport);
}

void FormTest::TearDown() {
    for (HWND window : windows_) {
        // A test may have unloaded the form itself, so windows that no longer have one are passed
        // over.
        if (forms::Form* form = formOf(window)) {
            forms::unload(*form);
        }
    }
    pumpPending();
    EXPECT_EQ(forms::loadedFormCount(), 0U) << "a form is still loaded";
    projects_.clear();
    forms::setErrorReporter(nullptr);
}

TestProject& FormTest::newProject() {
    // Each project has its own allocation, so references given out earlier stay valid when the
    // vector grows.
    return *projects_.emplace_back(std::make_unique<TestProject>());
}

HWND FormTest::load(TestProject& project) {
    forms::Form& form = forms::load(project.record(), 0);
    windows_.push_back(form.window());
    return form.window();
}

} // namespace zorv_test
