// Whether frames should be held back now: the user is in a full-screen program, a full-screen
// Direct3D program or presentation mode, away behind the screen saver, or the session is
// locked. Asked before each frame when the quiet option is on.
#pragma once
#include "../ui/Win.h"

namespace engine {

class UserBusy {
public:
    static bool Now();

    // The system call that reports the user's notification state; tests replace it to make the
    // user "busy", which Wine cannot.
    using QueryStateFn = HRESULT(WINAPI*)(QUERY_USER_NOTIFICATION_STATE* state);
    static QueryStateFn QueryStateCall;

    // The notification states in which no frame is shown.
    static bool QuietState(QUERY_USER_NOTIFICATION_STATE state);
};

}  // namespace engine
