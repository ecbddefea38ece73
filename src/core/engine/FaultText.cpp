#include "FaultText.h"

namespace engine {

PathParts SplitPath(std::wstring_view path) {
    const std::size_t cut = path.find_last_of(L"\\/:");
    if (cut == std::wstring_view::npos) return {{}, std::wstring(path)};
    return {std::wstring(path.substr(0, cut + 1)), std::wstring(path.substr(cut + 1))};
}

std::wstring FaultWords(std::wstring_view words) {
    std::wstring out;
    for (wchar_t c : words) {
        if (c == L'\r') continue;
        if (c == L'\n') c = L' ';
        out += c;
    }
    while (!out.empty() && (out.back() == L' ' || out.back() == L'.')) out.pop_back();
    return out;
}

}  // namespace engine
