// Owners for Win32 handles: each releases its handle exactly once, on every path.
#pragma once
#include "Win.h"

#include <atomic>
#include <utility>

namespace ui {

// What the program holds alive, by kind: the handles held by the owners below, and what other
// owners count the same way (an accessor with a settings key open, a worker thread from its
// start until its work ends). The system's own counters read 0 under Wine, so the leak checks
// count here. The kinds keep their numbers: a probe outside the program asks by number.
enum class HandleKind { Gdi, Kernel, User, ShellMemory, SettingsKey, Thread, Count };
namespace detail {
inline std::atomic<int>& LiveCount(HandleKind kind) {
    static std::atomic<int> counts[static_cast<int>(HandleKind::Count)] = {};
    return counts[static_cast<int>(kind)];
}
}  // namespace detail
inline int LiveHandles(HandleKind kind) { return detail::LiveCount(kind).load(); }
// Counts from any thread: pictures are decoded on a worker.
inline void CountHandle(HandleKind kind, int delta) { detail::LiveCount(kind).fetch_add(delta); }

// One live thing of a kind with no handle to count it by (an open settings key, a worker
// thread), for as long as its owner lives: a member of the owner, or a capture of the thread's
// function. A copy is one more.
class LiveMark {
public:
    explicit LiveMark(HandleKind kind) : kind_(kind) { CountHandle(kind_, +1); }
    LiveMark(const LiveMark& other) : LiveMark(other.kind_) {}
    LiveMark& operator=(const LiveMark&) = delete;
    ~LiveMark() { CountHandle(kind_, -1); }

private:
    const HandleKind kind_;
};

template <class H, class Traits>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(H h) : h_(h) { Count(h_, +1); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& o) noexcept : h_(std::exchange(o.h_, Traits::Invalid())) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, Traits::Invalid());  // moves the count along with it
        }
        return *this;
    }
    ~UniqueHandle() { Reset(); }

    H Get() const { return h_; }
    explicit operator bool() const { return h_ != Traits::Invalid(); }
    void Reset(H h = Traits::Invalid()) {
        if (h_ != Traits::Invalid()) {
            Traits::Close(h_);
            Count(h_, -1);
        }
        h_ = h;
        Count(h_, +1);
    }
    H Release() {
        Count(h_, -1);
        return std::exchange(h_, Traits::Invalid());
    }

private:
    static void Count(H h, int delta) {
        if (h != Traits::Invalid()) CountHandle(Traits::kKind, delta);
    }
    H h_ = Traits::Invalid();
};

// A handle that is null when there is none and is given back by one system call.
template <class H, HandleKind K, auto CloseCall>
struct NullHandleTraits {
    static constexpr HandleKind kKind = K;
    static H Invalid() { return nullptr; }
    static void Close(H h) { CloseCall(h); }
};

template <class H>
struct GdiObjectTraits {
    static constexpr HandleKind kKind = HandleKind::Gdi;
    static H Invalid() { return nullptr; }
    static void Close(H h) { DeleteObject(h); }
};
struct KernelTraits {
    static constexpr HandleKind kKind = HandleKind::Kernel;
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { CloseHandle(h); }
};

using UniqueFont = UniqueHandle<HFONT, GdiObjectTraits<HFONT>>;
using UniqueBitmap = UniqueHandle<HBITMAP, GdiObjectTraits<HBITMAP>>;
using UniqueBrush = UniqueHandle<HBRUSH, GdiObjectTraits<HBRUSH>>;
using UniqueIcon = UniqueHandle<HICON, NullHandleTraits<HICON, HandleKind::Gdi, &DestroyIcon>>;
using UniqueImageList = UniqueHandle<HIMAGELIST, NullHandleTraits<HIMAGELIST, HandleKind::Gdi, &ImageList_Destroy>>;
struct FindTraits {
    static constexpr HandleKind kKind = HandleKind::Kernel;
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { FindClose(h); }
};

using UniqueFile = UniqueHandle<HANDLE, KernelTraits>;
// Kernel objects whose creation fails with no handle rather than INVALID_HANDLE_VALUE (mutexes,
// timers, access tokens).
struct KernelObjectTraits : KernelTraits {
    static HANDLE Invalid() { return nullptr; }
};
using UniqueKernelObject = UniqueHandle<HANDLE, KernelObjectTraits>;
using UniqueFind = UniqueHandle<HANDLE, FindTraits>;

using UniqueMenu = UniqueHandle<HMENU, NullHandleTraits<HMENU, HandleKind::User, &DestroyMenu>>;
using UniqueRegistryKey = UniqueHandle<HKEY, NullHandleTraits<HKEY, HandleKind::Kernel, &RegCloseKey>>;
using UniqueHook = UniqueHandle<HHOOK, NullHandleTraits<HHOOK, HandleKind::User, &UnhookWindowsHookEx>>;
// The part of a window a borrowed device context draws on.
enum class DcArea {
    Client,       // GetDC
    WholeWindow,  // GetWindowDC: frame included; for no window, the whole screen
};

// A device context borrowed with GetDC/GetWindowDC, given back with ReleaseDC.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd, DcArea area = DcArea::Client)
        : hwnd_(hwnd), dc_(area == DcArea::WholeWindow ? GetWindowDC(hwnd) : GetDC(hwnd)) {
        if (dc_) CountHandle(HandleKind::Gdi, +1);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC() {
        if (dc_) {
            ReleaseDC(hwnd_, dc_);
            CountHandle(HandleKind::Gdi, -1);
        }
    }
    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND hwnd_;
    HDC dc_;
};

// A memory DC made with CreateCompatibleDC, freed with DeleteDC.
class MemoryDC {
public:
    explicit MemoryDC(HDC like) : dc_(CreateCompatibleDC(like)) {
        if (dc_) CountHandle(HandleKind::Gdi, +1);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    ~MemoryDC() {
        if (dc_) {
            DeleteDC(dc_);
            CountHandle(HandleKind::Gdi, -1);
        }
    }
    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HDC dc_;
};

// Selects an object into a DC for a scope and puts the previous one back.
class SelectObjectScope {
public:
    SelectObjectScope(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
    SelectObjectScope(const SelectObjectScope&) = delete;
    SelectObjectScope& operator=(const SelectObjectScope&) = delete;
    ~SelectObjectScope() {
        if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace ui
