#include "SettingsStore.h"

#include "../core/ui/ErrorText.h"

#include <map>

namespace settings {

namespace {
// The per-user settings key, from the root of the current user's part.
const std::wstring kKeyPath = L"\\Software\\Lumovant\\Vistrel";

// The values a load that failed never applied, as the window held them when the load ended:
// written back at exit only once they are something else, so that one damaged value does not
// cost the user the stored values after it.
class UnloadedValues {
public:
    static UnloadedValues& Instance() {
        static UnloadedValues values;
        return values;
    }

    // A new load of the window: whatever an earlier run of it left is void.
    void Forget(const std::vector<WrittenValue>& window) {
        for (const WrittenValue& v : window) held_.erase(v.name);
    }
    void Forget(const std::wstring& name) {
        std::erase_if(held_, [&](const auto& held) { return SameValueName(Utf16(held.first), Utf16(name)); });
    }
    // The load ended at `failed`: it is written at exit as usual, the ones after it as told.
    void Remember(const std::vector<WrittenValue>& window, const std::wstring& failed) {
        bool after = false;
        for (const WrittenValue& v : window) {
            if (after) held_[v.name] = v;
            after = after || v.name == failed;
        }
    }
    // True when a write may go ahead: the value was loaded, was changed in this run, or is
    // not stored yet. Each remembered value is asked about once.
    bool Writes(const WrittenValue& value, const TRegistry& registry) {
        auto it = held_.find(value.name);
        if (it == held_.end()) return true;
        bool unchanged = it->second == value;
        held_.erase(it);
        return !unchanged || !registry.ValueExists(value.name);
    }

private:
    std::map<std::wstring, WrittenValue> held_;
};

std::vector<WrittenValue> ValuesOf(const ValuesFn& write) {
    std::vector<WrittenValue> values;
    TRegistry record(values);
    write(record);
    return values;
}


// What the store has to tell the user, once: the load or save that finds it ends with it.
void TellNotice() {
    const std::wstring notice = ChosenStore().TakeNotice();
    if (!notice.empty()) throw ui::Error(notice);
}
}  // namespace

void Load(const ValuesFn& read, const ValuesFn& write) {
    UnloadedValues& unloaded = UnloadedValues::Instance();
    unloaded.Forget(ValuesOf(write));
    TRegistry registry;
    if (registry.KeyExists(kKeyPath)) {
        // The result is not tested: a key that cannot be opened holds no value, and the defaults stay.
        registry.OpenKey(kKeyPath, true);
        try {
            read(registry);
        } catch (...) {
            // Only noted here; the error goes on to the window's creation, which shows it.
            unloaded.Remember(ValuesOf(write), registry.LastRead());
            throw;
        }
        registry.CloseKey();
    }
    TellNotice();
}

void ValuesReplaced(const std::vector<std::wstring>& names) {
    for (const std::wstring& name : names) UnloadedValues::Instance().Forget(name);
}

std::optional<std::int32_t> PeekInteger(const std::wstring& name) {
    TRegistry registry;
    if (!registry.KeyExists(kKeyPath) || !registry.OpenKey(kKeyPath, false)) return std::nullopt;
    if (!registry.ValueExists(name)) return std::nullopt;
    try {
        return registry.ReadInteger(name);
    } catch (const ui::Error&) {
        return std::nullopt;  // not shown twice: the owner's load shows it
    }
}

void Save(const ValuesFn& write, const std::function<bool(const WrittenValue&)>& only) {
    TRegistry registry;
    if (registry.OpenKey(kKeyPath, true)) {
        UnloadedValues& unloaded = UnloadedValues::Instance();
        // A value left out is not asked about: the repair's question waits for its own write.
        registry.SetWriteFilter(
            [&](const WrittenValue& v) { return (!only || only(v)) && unloaded.Writes(v, registry); });
        write(registry);
        registry.CloseKey();
    }
    TellNotice();
}

}  // namespace settings
