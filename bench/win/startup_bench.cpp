// Start-up time under Wine: starts each program given, in turn, and waits until a top-level
// window of its process is visible; the time from CreateProcess to then is the start. Rounds
// are interleaved so that the machine's load falls on every program alike. Each program is
// ended at once when its window shows, so it saves nothing. Prints medians; asserts nothing.
//   startup_bench ROUNDS PROGRAM...
#include "ui/Handles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Search {
    DWORD pid;
    bool found;
};

BOOL CALLBACK FindShown(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == s->pid && IsWindowVisible(hwnd) && !GetWindow(hwnd, GW_OWNER)) {
        s->found = true;
        return FALSE;
    }
    return TRUE;
}

// Milliseconds from the start of the process to its first visible top-level window; < 0 when
// it did not start or showed nothing within the limit.
double TimeStart(const std::wstring& program) {
    std::wstring line = L"\"" + program + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    const auto t0 = Clock::now();
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    ui::UniqueFile process(pi.hProcess), thread(pi.hThread);
    Search s{pi.dwProcessId, false};
    double ms = -1;
    while (Clock::now() - t0 < std::chrono::seconds(30)) {
        EnumWindows(FindShown, reinterpret_cast<LPARAM>(&s));
        if (s.found) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            break;
        }
        if (WaitForSingleObject(process.Get(), 1) == WAIT_OBJECT_0) break;  // ended without a window
    }
    TerminateProcess(process.Get(), 0);
    WaitForSingleObject(process.Get(), 10000);
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

std::wstring BaseName(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "startup_bench ROUNDS PROGRAM...\n");
        return 2;
    }
    const int rounds = std::max(1, _wtoi(argv[1]));
    std::vector<std::wstring> programs(argv + 2, argv + argc);
    // One start each first, not counted: the first start of a program reads its files from disk.
    for (const auto& p : programs) {
        if (TimeStart(p) < 0) {
            std::fprintf(stderr, "%s showed no window\n", Narrow(p).c_str());
            return 1;
        }
    }
    std::vector<std::vector<double>> times(programs.size());
    for (int r = 0; r < rounds; ++r)
        for (size_t i = 0; i < programs.size(); ++i) {
            const double ms = TimeStart(programs[i]);
            if (ms < 0) {
                std::fprintf(stderr, "%s showed no window\n", Narrow(programs[i]).c_str());
                return 1;
            }
            times[i].push_back(ms);
        }
    // Each is compared with the first; from the third on, also with the second.
    std::printf("start to main window shown, medians of %d interleaved starts:\n", rounds);
    for (size_t i = 0; i < programs.size(); ++i) {
        const double m = Median(times[i]);
        std::printf("  %-24s %7.1f ms", Narrow(BaseName(programs[i])).c_str(), m);
        for (size_t base = 0; base < std::min<size_t>(i, 2); ++base) {
            const double b = Median(times[base]);
            std::printf("  %.2fx %s", b > 0 ? m / b : 0.0, Narrow(BaseName(programs[base])).c_str());
        }
        std::printf("\n");
    }
    return 0;
}
