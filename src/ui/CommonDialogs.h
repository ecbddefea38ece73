// The system's font, open-file and save-file dialogs, holding their results between runs.
#pragma once
#include "Graphics.h"
#include "Win.h"

#include <string>

namespace ui {

// The face the font dialog is shown for a font: its own when the system lists it, else the one
// the system draws in its place.
std::wstring FaceShownFor(const LOGFONTW& font);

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

class SaveDialog {
public:
    std::wstring Filter;      // as OpenDialog's
    std::wstring FileName;    // the name it offers and, after OK, the chosen file's full path
    std::wstring DefaultExt;  // added to a name typed without one

    // Resizable; asks before it replaces a file that exists.
    bool Execute(HWND owner);
};

}  // namespace ui
