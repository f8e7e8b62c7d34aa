// Loading and unloading forms, the set of loaded forms, running handlers, and
// the message loop.
#include "format/reader.h"
#include "win32/errors.h"
#include "win32/runtime.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace forms {
namespace {

// The forms of the process. An unloaded form's windows are gone at once; the
// form itself is freed only once no handler runs, since the handler that
// unloaded it may still hold it.
struct Forms {
    std::vector<std::unique_ptr<Form>> loaded;
    std::vector<std::unique_ptr<Form>> unloaded;
    int handlersRunning = 0;
};

Forms& forms() {
    static Forms all;
    return all;
}

std::wstring modulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void freeUnloaded() {
    if (forms().handlersRunning == 0) {
        forms().unloaded.clear();
    }
}

} // namespace

Form& load(const ProjectRecord& project, std::size_t formIndex) {
    if (formIndex >= project.forms.size()) {
        throw RunTimeError(kBadProjectRecord,
                           "The project has no form " + std::to_string(formIndex) + " to load.");
    }
    const FormEntry& entry = project.forms[formIndex];
    const std::string name(entry.name);
    if (entry.description == nullptr) {
        throw RunTimeError(kBadProjectRecord,
                           "The form \"" + name + "\" has no window description.");
    }
    checkClassId(modulePath(), entry.classId, entry.name);

    const auto description =
        format::read(format::ByteSpan(entry.description, entry.descriptionLength));
    if (!description) {
        throw RunTimeError(kDescriptionRefused,
                           "The window description of the form \"" + name +
                               "\" could not be read: " + description.error().describe() + ".");
    }
    auto owned = std::make_unique<Form>(makeFormTemplate(description.value(), entry),
                                        std::string(project.title));
    Form& form = *owned;
    forms().loaded.push_back(std::move(owned));
    raiseEvent(form, form.event(FormEvent::Load));
    if (form.loaded()) {
        form.show();
    }
    return form;
}

void unload(Form& form) {
    if (!form.loaded() || !form.beginUnload()) {
        return;
    }
    raiseEvent(form, form.event(FormEvent::Unload));
    form.destroyWindow(); // WM_NCDESTROY reports it: formWindowDestroyed
}

void formWindowDestroyed(Form& form) {
    auto& loaded = forms().loaded;
    const auto at = std::find_if(loaded.begin(), loaded.end(),
                                 [&](const std::unique_ptr<Form>& f) { return f.get() == &form; });
    if (at != loaded.end()) {
        forms().unloaded.push_back(std::move(*at));
        loaded.erase(at);
    }
}

std::size_t loadedFormCount() {
    return forms().loaded.size();
}

void raiseEvent(Form& form, Handler handler) {
    if (handler == nullptr) {
        return;
    }
    // Handlers run inside window procedures: nothing they throw may leave here.
    ++forms().handlersRunning;
    try {
        handler(form);
    } catch (...) {
        reportCaught(form.window(), form.title());
    }
    --forms().handlersRunning;
}

bool preTranslate(const MSG& message) {
    Form* form = Form::fromWindow(message.hwnd);
    return form != nullptr && form->preTranslate(message);
}

void handleMessage(MSG& message) {
    if (!preTranslate(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    freeUnloaded();
}

bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            handleMessage(message);
            if (done()) {
                return true;
            }
        }
        if (done()) {
            return true;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            return false;
        }
        // Messages wake the wait; conditions that no message reports are
        // looked at again after a slice at the most.
        constexpr ULONGLONG kSliceMs = 10;
        const ULONGLONG wait = deadline - now < kSliceMs ? deadline - now : kSliceMs;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(wait), QS_ALLINPUT);
    }
}

void runMessageLoop() {
    while (loadedFormCount() > 0) {
        MSG message;
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            break; // nothing here posts WM_QUIT
        }
        handleMessage(message);
    }
    ExitProcess(0);
}

} // namespace forms
