#include "BackgroundRules.h"

#include "../resources/Languages.h"

#include <algorithm>
#include <cwctype>

namespace app {

namespace {
bool SameSwitch(std::wstring_view argument, std::wstring_view name) {
    // The size test comes first: it leaves at least one character, so argument[0] is never read
    // from an empty argument.
    if (argument.size() != name.size() + 1 || (argument[0] != L'/' && argument[0] != L'-')) return false;
    return std::equal(name.begin(), name.end(), argument.begin() + 1, [](wchar_t a, wchar_t b) {
        return std::towlower(static_cast<wint_t>(a)) == std::towlower(static_cast<wint_t>(b));
    });
}
}  // namespace

CommandLine ParseCommandLine(std::wstring_view arguments) {
    CommandLine result;
    std::wstring argument;
    bool inQuotes = false, any = false;
    auto finish = [&] {
        if (!any) return;
        if (SameSwitch(argument, L"start")) result.start = true;
        if (SameSwitch(argument, L"tray")) result.tray = true;
        for (const resources::LanguageInfo& language : resources::kLanguages)
            if (SameSwitch(argument, L"lang=" + std::wstring(language.code))) result.language = language.language;
        constexpr std::wstring_view kLog = L"timinglog=";
        if (argument.size() > kLog.size() && SameSwitch(std::wstring_view(argument).substr(0, kLog.size() + 1), kLog))
            result.timingLog = argument.substr(kLog.size() + 1);
        argument.clear();
        any = false;
    };
    for (wchar_t c : arguments) {
        if (c == L'"') {
            inQuotes = !inQuotes;
            any = true;
        } else if (!inQuotes && (c == L' ' || c == L'\t')) {
            finish();
        } else {
            argument.push_back(c);
            any = true;
        }
    }
    finish();
    return result;
}

std::wstring RunEntryText(std::wstring_view programPath, bool inTray) {
    std::wstring text = L"\"";
    text += programPath;
    text += L"\"";
    if (inTray) text += L" /tray";
    return text;
}

bool FullScreenInFront(const ForegroundFacts& front) {
    // The desktop behind the icons: the shell's own window and the one it shows on Win+D.
    if (!front.exists || front.minimised || front.desktopOrShell || front.className == L"Progman" ||
        front.className == L"WorkerW")
        return false;
    const ui::Rect& c = front.client;
    const ui::Rect& m = front.monitor;
    // Without this an all-zero client would count as covering an all-zero monitor.
    if (m.right <= m.left || m.bottom <= m.top) return false;
    return c.left <= m.left && c.top <= m.top && c.right >= m.right && c.bottom >= m.bottom;
}

std::optional<int> PauseMinutes(PauseLength length) {
    switch (length) {
    case PauseLength::Quarter: return 15;
    case PauseLength::Hour: return 60;
    case PauseLength::UntilStart: break;
    }
    return std::nullopt;
}

std::wstring ClockTimeAfter(int hour, int minute, int minutesAhead) {
    constexpr int kDay = 24 * 60;
    const int at = (((hour * 60 + minute + minutesAhead) % kDay) + kDay) % kDay;
    wchar_t text[6] = {static_cast<wchar_t>(L'0' + at / 600), static_cast<wchar_t>(L'0' + at / 60 % 10), L':',
                       static_cast<wchar_t>(L'0' + at % 60 / 10), static_cast<wchar_t>(L'0' + at % 10), 0};
    return text;
}

std::wstring FitTip(std::wstring_view tip, std::size_t room) {
    if (room == 0) return {};
    if (tip.size() < room) return std::wstring(tip);
    const std::size_t keep = room >= 2 ? room - 2 : 0;  // and the "…"
    std::size_t cut = tip.find_last_of(L' ', keep);
    if (cut == std::wstring_view::npos || cut == 0) cut = keep;
    std::wstring fitted(tip.substr(0, cut));
    while (!fitted.empty() && fitted.back() == L' ') fitted.pop_back();
    return fitted + L'…';
}

}  // namespace app
