// One copy of the program per user session. The lock is taken before any window exists; a copy
// started while another runs hands its command line to the running one and ends, without
// loading or saving anything, so it cannot take the hotkey, add a second icon or overwrite the
// settings at exit.
#pragma once
#include "../ui/Handles.h"
#include "../ui/Win.h"

#include <string>
#include <string_view>

namespace app {

// A named mutex held by the running copy; given back when the object goes, after the settings
// are saved, so a copy waiting for it loads what the last one saved.
class InstanceLock {
public:
    explicit InstanceLock(std::wstring name);
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    bool Held() const { return held_; }
    // Waits up to milliseconds for the copy holding the lock to end; true once it is held here.
    bool Wait(DWORD milliseconds);
    const std::wstring& Name() const { return name_; }

    // The name for this user in this session: two users, or one user in two sessions, each run
    // a copy of their own.
    static std::wstring SessionName();

private:
    std::wstring name_;
    ui::UniqueKernelObject mutex_;
    bool held_ = false;
};

// What a running copy's main window answers to the lock's message, and the tag of the command
// line it is sent with WM_COPYDATA.
inline constexpr LRESULT kInstanceAnswer = 0x56697374;  // "Vist"
inline constexpr ULONG_PTR kCommandLineData = 0x566C436D;
// The message a running copy's main window answers with kInstanceAnswer, named after the lock so
// that only the same user's copies find each other.
UINT InstanceMessage(const std::wstring& lockName);
// The running copy's main window, found by its own window class and its answer; none when no
// copy's window answers (yet).
HWND FindRunningCopy(const std::wstring& lockName);
// The command line, for the running copy's window; true when it took it.
bool HandOver(HWND running, std::wstring_view commandLine);

// At start: true when this copy is to run (it holds the lock). Otherwise the command line goes to
// the running copy and the answer is false. While the running copy is still making its windows,
// or is ending, this waits up to patience milliseconds for its window or its lock; after that it
// gives up and answers false: never two copies.
bool ClaimOrHandOver(InstanceLock& lock, std::wstring_view commandLine, DWORD patience = 20000);

}  // namespace app
