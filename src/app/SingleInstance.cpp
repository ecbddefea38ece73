#include "SingleInstance.h"

#include "AppInfo.h"

#include <sddl.h>

namespace app {

namespace {
// The user's security identifier as text ("S-1-5-21-…"); empty when the token cannot say.
std::wstring UserSid() {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
    ui::UniqueKernelObject token(raw);
    DWORD size = 0;
    GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return {};
    std::string buffer(size, '\0');
    if (!GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) return {};
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) return {};
    std::wstring sid = text;
    LocalFree(text);
    return sid;
}
}  // namespace

InstanceLock::InstanceLock(std::wstring name)
    : name_(std::move(name)), mutex_(CreateMutexW(nullptr, FALSE, name_.c_str())) {
    Wait(0);
}

InstanceLock::~InstanceLock() {
    if (held_) ReleaseMutex(mutex_.Get());
}

bool InstanceLock::Wait(DWORD milliseconds) {
    if (held_) return true;
    // A lock that cannot be made at all (no rights in the namespace) stops nobody.
    if (!mutex_) return held_ = true;
    const DWORD result = WaitForSingleObject(mutex_.Get(), milliseconds);
    // Abandoned: the copy that held it ended without giving it back (it crashed); it is ours now.
    held_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    return held_;
}

std::wstring InstanceLock::SessionName() {
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    // "Local\" is the session's own namespace; the user's identifier keeps apart two users of
    // one session (a program started as another user).
    return std::wstring(L"Local\\") + kAppTitle + L".Instance." + std::to_wstring(session) + L"." + UserSid();
}

UINT InstanceMessage(const std::wstring& lockName) { return RegisterWindowMessageW(lockName.c_str()); }

HWND FindRunningCopy(const std::wstring& lockName) {
    const UINT message = InstanceMessage(lockName);
    if (!message) return nullptr;
    for (HWND window = FindWindowExW(nullptr, nullptr, kMainWindowClass, nullptr); window;
         window = FindWindowExW(nullptr, window, kMainWindowClass, nullptr)) {
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutW(window, message, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 3000, &answer) &&
            answer == static_cast<DWORD_PTR>(kInstanceAnswer))
            return window;
    }
    return nullptr;
}

bool HandOver(HWND running, std::wstring_view commandLine) {
    // The running copy brings its window to the front: Windows lets it only with our leave.
    DWORD process = 0;
    GetWindowThreadProcessId(running, &process);
    AllowSetForegroundWindow(process);
    COPYDATASTRUCT data{};
    data.dwData = kCommandLineData;
    data.cbData = static_cast<DWORD>(commandLine.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(commandLine.data());
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG | SMTO_BLOCK, 5000, &answer) &&
           answer == TRUE;
}

bool ClaimOrHandOver(InstanceLock& lock, std::wstring_view commandLine, DWORD patience) {
    constexpr DWORD kStep = 100;
    for (DWORD waited = 0;; waited += kStep) {
        if (lock.Held()) return true;
        if (HWND running = FindRunningCopy(lock.Name()); running && HandOver(running, commandLine)) return false;
        if (waited >= patience) return false;
        lock.Wait(kStep);
    }
}

}  // namespace app
