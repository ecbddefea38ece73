/*
 * Turns a decoder's fault into display text: the argument kinds found in the pattern, not the
 * fields the fault has set, decide whether Format gets the code, the reason or nothing.
 */
#include "PictureSink.h"

namespace engine {

std::wstring FaultText(const PictureFault& fault, resources::Language language) {
    const std::wstring_view pattern =
        fault.message ? resources::Message(*fault.message) : resources::Text(fault.text, language);
    const std::wstring reason(fault.reason.begin(), fault.reason.end());  // the decoders' words are ASCII
    const std::wstring kinds = resources::ArgumentKinds(pattern);
    if (kinds == L"d") return resources::Format(pattern, {fault.code});
    if (kinds == L"s") return resources::Format(pattern, {reason});
    return resources::Format(pattern, {});
}

}  // namespace engine
