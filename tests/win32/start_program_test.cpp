// The start-program command: what it starts and how, and what it says when
// it can't.
#include "support.h"

#include "win32/handles.h"

namespace zorv_test {
namespace {

TEST(StartProgramTest, StartsABareNameWithTheStyleAndKeepsNoHandle) {
    // A named manual-reset event, created before the child starts and unsignalled at first, so
    // that the name exists by the time the child runs.
    forms::UniqueHandle release(CreateEventW(nullptr, TRUE, FALSE, L"ZorvTestChildRelease"));
    ASSERT_TRUE(release);

    // Found beside this program, as "main.exe" is beside Setup.exe.
    const double task = forms::startProgram("zorv_test_child.exe", SW_SHOWMINNOACTIVE);
    ASSERT_GT(task, 0.0);
    // A double holds any 32-bit integer exactly, so the cast gives back the whole process
    // identifier.
    const auto id = static_cast<DWORD>(task);
    // Waiting needs SYNCHRONIZE and reading the exit code needs the query right. The handle is
    // opened before the release is signalled, because the identifier stands for this process only
    // as long as the process exists.
    forms::UniqueHandle child(
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    ASSERT_TRUE(child) << "no process with the task identifier";

    SetEvent(release.get());
    // The wait comes before the exit code is read, since GetExitCodeProcess reports STILL_ACTIVE
    // for a process that is still running.
    ASSERT_EQ(WaitForSingleObject(child.get(), kWaitMs), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(child.get(), &code);
    // The style is 7, so the code must be 0x107; an ordinary exit code of 0 or 1 can't be mistaken
    // for it.
    EXPECT_EQ(code, 0x100U | SW_SHOWMINNOACTIVE) << "the window style reaches the program";

    // An ended process stays open to whoever holds a handle of it (or of its
    // thread); with ours closed, it goes once the system has let go of it.
    child.reset();
    // Each try closes its own handle before the next, so the probing does not itself keep the
    // ended process open.
    EXPECT_TRUE(pumpUntil([id] {
        forms::UniqueHandle again(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
        return !again;
    })) << "a handle of the started program was kept";
}

std::wstring tempFolder() {
    wchar_t path[MAX_PATH];
    // The path ends with a backslash, so callers append a file name directly.
    GetTempPathW(MAX_PATH, path);
    return path;
}

TEST(StartProgramTest, ProgramsThatCantBeStartedRaiseAnErrorInPlainWords) {
    // A file that is no program: empty, as a stray "main.exe" might be.
    const std::wstring empty = tempFolder() + L"zorv-empty-program.exe";
    forms::UniqueHandle file(CreateFileW(empty.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    // The file was opened with no sharing, so it must be closed here; otherwise starting it would
    // fail with a sharing violation and not for its contents.
    file.reset();
    std::string emptyName(empty.begin(), empty.end());

    struct Case {
        std::string program;
        int style;
        std::uint32_t number;
        std::string reason;
    };
    // The child in the last case does exist, as the first test shows, so the style -1 is the only
    // reason left to refuse it.
    const Case cases[] = {
        {"zorv-no-such-program.exe", 1, forms::kProgramNotFound, "it was not found"},
        {emptyName, 1, forms::kProgramNotValid, "it is not a valid Windows program"},
        {"zorv_test_child.exe", -1, forms::kBadWindowStyle, "the window style -1 is not one of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        try {
            forms::startProgram(c.program, c.style);
            ADD_FAILURE() << "the program was started";
        } catch (const forms::RunTimeError& error) {
            EXPECT_EQ(error.number(), c.number);
            const std::string start = "The program \"" + c.program + "\" could not be started: ";
            EXPECT_EQ(error.description().substr(0, start.size()), start);
            EXPECT_NE(error.description().find(c.reason), std::string::npos) << error.description();
        }
    }
    // The checks in the loop are non-fatal, so a failed one still lets the file be deleted.
    DeleteFileW(empty.c_str());
}

TEST(StartProgramTest, EachSystemErrorHasItsNumberAndWords) {
    struct Case {
        DWORD systemError;
        std::uint32_t number;
        std::string reason;
    };
    // The failures are built from error codes without starting anything. The last two codes differ
    // but must give the same number and words.
    const Case cases[] = {
        {ERROR_FILE_NOT_FOUND, forms::kProgramNotFound, "it was not found."},
        {ERROR_PATH_NOT_FOUND, forms::kProgramPathNotFound, "its path was not found."},
        {ERROR_ACCESS_DENIED, forms::kProgramAccessDenied, "access to it was refused."},
        {ERROR_BAD_EXE_FORMAT, forms::kProgramNotValid, "it is not a valid Windows program."},
        {ERROR_EXE_MACHINE_TYPE_MISMATCH, forms::kProgramNotValid,
         "it is not a valid Windows program."},
    };
    for (const Case& c : cases) {
        const forms::RunTimeError error = forms::startFailure(c.systemError, "main.exe");
        EXPECT_EQ(error.number(), c.number);
        EXPECT_EQ(error.description(),
                  "The program \"main.exe\" could not be started: " + c.reason);
    }
}

TEST(StartProgramTest, OtherSystemErrorsGiveTheSystemsTextWithTheName) {
    // The system's text for this one holds "%1" where the name goes.
    const forms::RunTimeError error = forms::startFailure(ERROR_INVALID_EXE_SIGNATURE, "main.exe");
    EXPECT_EQ(error.number(), forms::kProgramNotStarted);
    const std::string& text = error.description();
    EXPECT_EQ(text.find("%1"), std::string::npos) << text;
    // The name also stands in quotes in the opening words, so the search begins at "started: " to
    // find it in the system's text. If "started: " is missing, the search begins at npos and
    // fails.
    EXPECT_NE(text.find("main.exe", text.find("started: ")), std::string::npos) << text;
    EXPECT_NE(text.find("(system error 191)."), std::string::npos) << text;
}

} // namespace
} // namespace zorv_test
