// Small owners of Windows handles: each frees its handle once, when it goes,
// so nothing leaks however a form ends.
#pragma once

#include <windows.h>

#include <utility>

namespace forms {

// Owns one handle of type H and frees it with Free::operator(). Moves, never copies.
template <class H, class Free> class Unique {
public:
    Unique() = default;
    explicit Unique(H handle) : handle_(handle) {}
    Unique(Unique&& other) noexcept : handle_(other.release()) {}
    Unique& operator=(Unique&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    ~Unique() { reset(); }

    H get() const { return handle_; }
    explicit operator bool() const { return handle_ != H{}; }

    // Gives the handle up without freeing it.
    H release() { return std::exchange(handle_, H{}); }

    void reset(H handle = H{}) {
        const H old = std::exchange(handle_, handle);
        if (old != H{}) {
            Free{}(old);
        }
    }

private:
    H handle_{};
};

struct DestroyWindowFree {
    void operator()(HWND window) const { DestroyWindow(window); }
};
struct DeleteObjectFree {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DestroyIconFree {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct CloseHandleFree {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct DeleteDcFree {
    void operator()(HDC dc) const { DeleteDC(dc); }
};

using UniqueWindow = Unique<HWND, DestroyWindowFree>;
using UniqueIcon = Unique<HICON, DestroyIconFree>;
using UniqueHandle = Unique<HANDLE, CloseHandleFree>;
using UniqueDc = Unique<HDC, DeleteDcFree>;
using UniqueGdiObject = Unique<HGDIOBJ, DeleteObjectFree>;

// A GDI object that is either ours (created here, deleted when this goes) or
// the system's (a stock object or a system-colour brush, never deleted).
template <class H> class GdiRef {
public:
    GdiRef() = default;
    static GdiRef owned(H handle) { return GdiRef(handle, true); }
    static GdiRef shared(H handle) { return GdiRef(handle, false); }

    H get() const { return static_cast<H>(handle_.get() != nullptr ? handle_.get() : system_); }
    explicit operator bool() const { return get() != nullptr; }

private:
    GdiRef(H handle, bool own) {
        if (own) {
            handle_.reset(handle);
        } else {
            system_ = handle;
        }
    }

    UniqueGdiObject handle_;
    H system_{};
};

using Brush = GdiRef<HBRUSH>;
using Font = GdiRef<HFONT>;

// Holds one reference to a COM object and releases it.
template <class T> class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() {
        if (object_ != nullptr) {
            object_->Release();
        }
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    // For the out-parameter of a call that hands over a reference.
    T** receive() { return &object_; }

private:
    T* object_ = nullptr;
};

} // namespace forms
