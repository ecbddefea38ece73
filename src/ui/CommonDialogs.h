// The system's font and open-file dialogs, holding their results between runs.
#pragma once
#include "Graphics.h"
#include "Win.h"

#include <string>

namespace ui {

class FontDialog {
public:
    FontDesc Font;  // the font the dialog opens with and, after OK, the chosen one

    // OK takes the face, character height and styles; the colour only when the user changed
    // it and the character set only when the face changed. Cancel changes nothing.
    bool Execute(HWND owner);
};

class OpenDialog {
public:
    std::wstring Filter;    // "Description|patterns|Description|patterns"
    std::wstring FileName;  // after OK, the chosen file's full path
    bool HideReadOnly = false;
    std::wstring InitialFolder;  // where the dialog opens when FileName names no folder; empty: the system's choice

    // Resizable, shows the read-only check box unless hidden, accepts names of files that do
    // not exist.
    bool Execute(HWND owner);
    // Opens next in the folder of `path`, its name in the name box, when that folder exists
    // (`folderExists`); otherwise where the system opens it.
    void StartAt(const std::wstring& path, bool folderExists);
    static std::wstring FolderOf(const std::wstring& path);
};

}  // namespace ui
