// Beside the running program, as a click would wait: sends the main window an empty message
// every 10 ms for SECONDS and prints how long each took to be answered: the median, the 99th
// percentile and the longest, in milliseconds, and when the longest came. The first SETTLE
// seconds after the window shows (the program starting) are not counted.
// answer_time SECONDS [SETTLE]. Asserts nothing.
#include <windows.h>

#include "app/AppInfo.h"

#include <algorithm>
#include <cstdio>
#include <vector>

int wmain(int argc, wchar_t** argv) {
    const double seconds = argc > 1 ? _wtof(argv[1]) : 20;
    const double settle = argc > 2 ? _wtof(argv[2]) : 0;
    HWND main = nullptr;
    for (int i = 0; i < 600 && !main; ++i) {
        main = FindWindowW(app::kMainWindowClass, nullptr);
        if (!main) Sleep(50);
    }
    if (!main) {
        std::fprintf(stderr, "no main window\n");
        return 1;
    }
    Sleep(static_cast<DWORD>(settle * 1000));
    LARGE_INTEGER f, start, a, b;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&start);
    std::vector<double> answers;
    double worst = 0, worstAt = 0;
    for (;;) {
        QueryPerformanceCounter(&a);
        if (static_cast<double>(a.QuadPart - start.QuadPart) / f.QuadPart > seconds) break;
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result)) break;
        QueryPerformanceCounter(&b);
        answers.push_back(static_cast<double>(b.QuadPart - a.QuadPart) * 1000.0 / f.QuadPart);
        if (answers.back() > worst) {
            worst = answers.back();
            worstAt = static_cast<double>(a.QuadPart - start.QuadPart) / f.QuadPart;
        }
        Sleep(10);
    }
    if (answers.empty()) return 1;
    std::sort(answers.begin(), answers.end());
    std::printf("answer_ms median %.1f p99 %.1f max %.1f n %zu at_s %.1f\n", answers[answers.size() / 2],
                answers[answers.size() * 99 / 100], answers.back(), answers.size(), worstAt);
    return 0;
}
