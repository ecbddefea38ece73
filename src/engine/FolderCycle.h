// The picture folder taken one entry per frame, in the file system's order, endlessly.
#pragma once
#include "../ui/Handles.h"
#include "PictureLoad.h"
#include "../core/engine/PictureKinds.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FolderCycle {
public:
    struct Pick {
        std::wstring path;  // folder text and entry name joined as they stand
        PictureKind kind;
    };

    // FolderSearchStatus: 0 while an entry is held that has not been considered; -1 when not
    // started; otherwise the system's code of the last start or step that failed (no more
    // entries, a path not found...).
    std::int32_t FolderSearchStatus() const { return status_; }
    const std::wstring& CurrentEntry() const { return entry_; }
    bool Open() const { return static_cast<bool>(search_); }

    void Restart();  // Start: the next step begins the enumeration afresh
    void Close();    // Stop: the open enumeration is closed

    // One folder step on a folder text: starts the enumeration on folder + "*.*" when none is
    // under way (or the one under way was started on another folder text), takes the current
    // entry, moves on, and gives the entry's path when its name asks for a picture. The
    // enumeration has moved on before the caller loads, so an entry that fails to load is
    // reported once per pass and does not hold the cycle.
    std::optional<Pick> Step(const std::wstring& folder);
    // Steps until an entry asks for a picture, so that a frame never goes to ".", ".." or a file
    // that is no picture; the enumeration starts again after the last entry, once. Nothing when
    // a whole pass of the folder holds no picture (or it cannot be listed).
    std::optional<Pick> NextPick(const std::wstring& folder);

    // The picture the coming steps on this folder text will load first, so it can be decoded
    // before its frame: read ahead in the enumeration under way, or, when that has no picture
    // left, the first picture of the next pass. Nothing when the folder holds no picture. The
    // enumeration's state and the entries the steps give stay as they are.
    std::optional<Pick> NextPicture(const std::wstring& folder);

private:
    // The entry after the current one: read ahead already, or from the system.
    bool NextEntry(std::wstring& name);

    ui::UniqueFind search_;
    std::int32_t status_ = -1;
    std::wstring folder_;  // the folder text the enumeration was started on
    std::wstring entry_;
    // Entries after the current one that NextPicture read ahead, and the code that ended the
    // enumeration after them (0 while it goes on).
    std::deque<std::wstring> ahead_;
    std::int32_t endCode_ = 0;
};

// Every entry of the folder whose name asks for a picture, in the file system's order; none when
// the folder text names no existing folder.
std::vector<FolderCycle::Pick> FolderPictures(const std::wstring& folder);

}  // namespace engine
