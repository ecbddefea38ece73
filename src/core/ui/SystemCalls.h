// The system calls a part makes, behind one small interface of its own, so that a test can make
// them fail or watch them without a global to set and put back.
//
// Every part that has such calls follows one shape:
//   - `XxxCalls`, declared beside the part: an abstract class of just the calls it makes, and
//     `static XxxCalls& System()`, the system's own implementation (a `SystemXxxCalls` the tests
//     may derive from to replace one call and keep the others).
//   - The part holds a `ui::SystemCalls<XxxCalls>`, taken as the last argument of its constructor
//     (`= {}` by default). Given an interface when it is made, it keeps to that one; otherwise it
//     asks at each call for the interface in force, so a part made deep in the program (the main
//     window's timer, the registry a window saves through) follows the test without being handed
//     anything. A part that is only a function takes `XxxCalls&` defaulting to `InForce()`.
//   - The interface in force is the system's, or the innermost `ui::ScopedCalls<XxxCalls>` still
//     alive: it puts the one before it back when it goes out of scope, on every path.
#pragma once

#include <atomic>

namespace ui {

template <class Calls>
class ScopedCalls;

template <class Calls>
class SystemCalls {
public:
    SystemCalls() = default;  // follows the interface in force
    SystemCalls(Calls& given) : given_(&given) {}  // keeps to `given`

    Calls& operator*() const { return given_ ? *given_ : InForce(); }
    Calls* operator->() const { return &**this; }

    // The innermost override alive, else the system's.
    static Calls& InForce() {
        Calls* calls = override_.load(std::memory_order_acquire);
        return calls ? *calls : Calls::System();
    }

private:
    friend class ScopedCalls<Calls>;
    // Read from any thread (the hold runs on the frame's own); set only by ScopedCalls.
    static inline std::atomic<Calls*> override_ = nullptr;
    Calls* given_ = nullptr;
};

// Puts `calls` in force for its own lifetime. Nested ones unwind in order.
template <class Calls>
class [[nodiscard]] ScopedCalls {
public:
    explicit ScopedCalls(Calls& calls)
        : previous_(SystemCalls<Calls>::override_.exchange(&calls, std::memory_order_acq_rel)) {}
    ScopedCalls(const ScopedCalls&) = delete;
    ScopedCalls& operator=(const ScopedCalls&) = delete;
    ~ScopedCalls() { SystemCalls<Calls>::override_.store(previous_, std::memory_order_release); }

private:
    Calls* previous_;
};

}  // namespace ui
