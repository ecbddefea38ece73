#include "SettingsTransfer.h"

#include "../core/ui/ErrorText.h"
#include "../ui/Application.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "StoredForm.h"

namespace settings {

using resources::TextId;

namespace {
std::vector<TStoredForm*> StoredForms() {
    std::vector<TStoredForm*> forms;
    for (ui::TForm* form : ui::Application::Instance().Forms())
        if (auto* stored = dynamic_cast<TStoredForm*>(form)) forms.push_back(stored);
    return forms;
}
}  // namespace

void ExportSettings(const std::wstring& path) {
    std::vector<WrittenValue> written;
    TRegistry record(written);
    for (TStoredForm* form : StoredForms()) form->WriteTo(record);
    std::vector<NamedValue> values;
    for (const WrittenValue& v : written)
        values.push_back({Utf16(v.name), {v.type, v.type == REG_SZ ? StringValueBytes(Utf16(v.text)) : v.bytes}});
    if (!WriteFileWhole(path, WriteSettingsFile(values)))
        throw ui::Error(ui::Text(TextId::ExportNotWritten, {path}));
}

std::vector<std::wstring> ImportSettings(const std::wstring& path) {
    std::string bytes;
    DWORD error = 0;
    if (!ReadFileWhole(path, bytes, error)) throw ui::Error(ui::Text(TextId::ImportUnreadable, {path}));
    SettingsFileText file = ParseSettingsFile(bytes);
    if (file.damagedLine)
        throw ui::Error(ui::Text(TextId::ImportDamaged, {path, static_cast<int>(file.damagedLine)}));
    std::vector<std::wstring> refused;
    for (TStoredForm* form : StoredForms()) {
        // A load stops at a value of a wrong kind; without it, the window reads its values again
        // (those before it come out the same), so that each refused value keeps what it had and
        // every other one is taken.
        for (;;) {
            TRegistry values(std::make_unique<ValuesInMemory>(file.values));
            try {
                form->ReadFrom(values);
                break;
            } catch (const ui::Error& e) {
                const std::u16string failed = Utf16(values.LastRead());
                const auto removed = std::erase_if(
                    file.values, [&](const NamedValue& v) { return SameValueName(v.name, failed); });
                if (removed == 0) throw;
                refused.push_back(e.Message());
            }
        }
    }
    // Held back after a damaged load, a value the file gave is no longer the one that load left.
    std::vector<std::wstring> taken;
    for (const NamedValue& v : file.values) taken.emplace_back(v.name.begin(), v.name.end());
    ValuesReplaced(taken);
    return refused;
}

}  // namespace settings
