#include "UserBusy.h"

#include "../ui/Handles.h"

namespace engine {

namespace {
struct DesktopTraits {
    static constexpr ui::HandleKind kKind = ui::HandleKind::User;
    static HDESK Invalid() { return nullptr; }
    static void Close(HDESK h) { CloseDesktop(h); }
};
using UniqueDesktop = ui::UniqueHandle<HDESK, DesktopTraits>;

// The desktop that receives input: another one than the user's own (the secure desktop of the
// lock screen or of a logon) cannot be opened by us, or has another name.
bool SessionLocked() {
    UniqueDesktop input(OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS));
    if (!input) return true;
    wchar_t name[64] = {};
    DWORD needed = 0;
    return GetUserObjectInformationW(input.Get(), UOI_NAME, name, sizeof(name), &needed) &&
           lstrcmpiW(name, L"Default") != 0;
}
}  // namespace

HRESULT SystemUserBusyCalls::QueryState(QUERY_USER_NOTIFICATION_STATE& state) {
    return SHQueryUserNotificationState(&state);
}

UserBusyCalls& UserBusyCalls::System() {
    static SystemUserBusyCalls calls;
    return calls;
}

bool UserBusy::QuietState(QUERY_USER_NOTIFICATION_STATE state) {
    switch (state) {
    case QUNS_NOT_PRESENT:              // screen saver, locked, another user's session in front
    case QUNS_BUSY:                     // a full-screen program
    case QUNS_RUNNING_D3D_FULL_SCREEN:  // a full-screen Direct3D program
    case QUNS_PRESENTATION_MODE:
        return true;
    default:
        return false;
    }
}

bool UserBusy::Now(UserBusyCalls& calls) {
    QUERY_USER_NOTIFICATION_STATE state{};
    // A state the system cannot give counts as not busy: frames go on as without the option.
    if (SUCCEEDED(calls.QueryState(state)) && QuietState(state)) return true;
    return SessionLocked();
}

}  // namespace engine
