// Whether frames should be held back now: the user is in a full-screen program, a full-screen
// Direct3D program or presentation mode, away behind the screen saver, or the session is
// locked. Asked before each frame when the quiet option is on.
#pragma once
#include "../ui/Win.h"
#include "../core/ui/SystemCalls.h"

namespace engine {

// The system call that reports the user's notification state (see SystemCalls.h); tests make the
// user "busy" through it, as a machine running the tests never is.
class UserBusyCalls {
public:
    virtual ~UserBusyCalls() = default;
    virtual HRESULT QueryState(QUERY_USER_NOTIFICATION_STATE& state) = 0;
    static UserBusyCalls& System();
};
class SystemUserBusyCalls : public UserBusyCalls {
public:
    HRESULT QueryState(QUERY_USER_NOTIFICATION_STATE& state) override;
};

class UserBusy {
public:
    static bool Now(UserBusyCalls& calls = ui::SystemCalls<UserBusyCalls>::InForce());

    // The notification states in which no frame is shown.
    static bool QuietState(QUERY_USER_NOTIFICATION_STATE state);
};

}  // namespace engine
