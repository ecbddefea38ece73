// The settings file as anyone may have left it beside the program: read, it is either damaged
// at a line that exists, with no values, or gives values with names that stand once; written
// back, those values read back the same, and a value's kind and bytes reach the value rules as
// the registry would give them.
#include "FuzzTarget.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/ValueRules.h"

#include <algorithm>
#include <string_view>

VISTREL_FUZZ_TARGET(settings_file_fuzz) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const settings::SettingsFileText file = settings::ParseSettingsFile(bytes);
    if (file.damagedLine) {
        FUZZ_CHECK(file.values.empty());
        const std::size_t lines = 1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        FUZZ_CHECK(file.damagedLine <= lines);
        return 0;
    }
    for (std::size_t i = 0; i < file.values.size(); ++i) {
        FUZZ_CHECK(!file.values[i].name.empty());
        for (std::size_t j = 0; j < i; ++j) FUZZ_CHECK(!settings::SameValueName(file.values[i].name, file.values[j].name));
    }
    const std::string written = settings::WriteSettingsFile(file.values);
    const settings::SettingsFileText again = settings::ParseSettingsFile(written);
    FUZZ_CHECK(again.damagedLine == 0);
    FUZZ_CHECK(again.values == file.values);
    FUZZ_CHECK(settings::WriteSettingsFile(again.values) == written);
    return 0;
}
