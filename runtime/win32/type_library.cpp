// The check that the module's type library names the class of a form.
#include "win32/errors.h"
#include "win32/handles.h"
#include "win32/runtime.h"
#include "win32/text.h"

#include <oleauto.h>

#include <cstdio>

namespace forms {
namespace {

// Gives the braced form: 36 digits and hyphens plus two braces make 38 characters, so the buffer
// of 40 also holds the terminator.
std::string guidText(const ClassId& id) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned long>(id.data1), id.data2, id.data3, id.data4[0],
                  id.data4[1], id.data4[2], id.data4[3], id.data4[4], id.data4[5], id.data4[6],
                  id.data4[7]);
    return text;
}

// The cast to unsigned long matches %08lX; E_FAIL, for instance, gives 0x80004005.
std::string hresultText(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

} // namespace

void checkClassId(const std::wstring& modulePath, const ClassId& classId,
                  std::string_view formName) {
    const std::string form(formName);
    ComRef<ITypeLib> library;
    // REGKIND_NONE loads the library without registering it, so the check leaves the registry as
    // it was.
    HRESULT result = LoadTypeLibEx(modulePath.c_str(), REGKIND_NONE, library.receive());
    if (FAILED(result)) {
        throw RunTimeError(kNoTypeLibrary, "The form \"" + form +
                                               "\" could not be loaded: the program \"" +
                                               toUtf8(modulePath) + "\" carries no type library (" +
                                               hresultText(result) + ").");
    }
    GUID guid{classId.data1, classId.data2, classId.data3, {}};
    std::copy(std::begin(classId.data4), std::end(classId.data4), std::begin(guid.Data4));
    ComRef<ITypeInfo> info;
    result = library->GetTypeInfoOfGuid(guid, info.receive());
    // TKIND_MAX is no real kind. It stays in place when the lookup or GetTypeAttr fails, so both
    // cases end in kClassNotNamed, as does an identifier that belongs to an interface or another
    // type that is not a coclass.
    TYPEKIND kind = TKIND_MAX;
    if (SUCCEEDED(result)) {
        TYPEATTR* attributes = nullptr;
        if (SUCCEEDED(info->GetTypeAttr(&attributes))) {
            kind = attributes->typekind;
            // The attributes belong to the type info and must be given back through it, so the
            // kind is copied out first.
            info->ReleaseTypeAttr(attributes);
        }
    }
    if (kind != TKIND_COCLASS) {
        throw RunTimeError(kClassNotNamed, "The form \"" + form +
                                               "\" could not be loaded: the program's type "
                                               "library names no class " +
                                               guidText(classId) + ".");
    }
}

} // namespace forms
