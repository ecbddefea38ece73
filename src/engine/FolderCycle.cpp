#include "FolderCycle.h"

namespace engine {

void FolderCycle::Restart() { status_ = -1; }

void FolderCycle::Close() {
    search_.Reset();
    entry_.clear();
    ahead_.clear();
    endCode_ = 0;
}

bool FolderCycle::NextEntry(std::wstring& name) {
    if (!ahead_.empty()) {
        name = std::move(ahead_.front());
        ahead_.pop_front();
        return true;
    }
    // The system's search already ended while reading ahead; its code becomes the status only now,
    // once the names before it are used up.
    if (endCode_) {
        status_ = endCode_;
        return false;
    }
    WIN32_FIND_DATAW next{};
    if (FindNextFileW(search_.Get(), &next)) {
        name = next.cFileName;
        return true;
    }
    status_ = static_cast<std::int32_t>(GetLastError());
    // Status 0 means an entry is held, so a failure must not leave it at 0.
    if (status_ == 0) status_ = ERROR_NO_MORE_FILES;
    return false;
}

std::optional<FolderCycle::Pick> FolderCycle::NextPicture(const std::wstring& folder) {
    if (status_ == 0 && folder == folder_) {
        if (KindOfFolderEntry(entry_) != PictureKind::None) return Pick{folder + entry_, KindOfFolderEntry(entry_)};
        for (const std::wstring& name : ahead_)
            if (KindOfFolderEntry(name) != PictureKind::None) return Pick{folder + name, KindOfFolderEntry(name)};
        // Names taken from the system here are kept in ahead_, or Step would skip them.
        while (!endCode_) {
            WIN32_FIND_DATAW next{};
            if (!FindNextFileW(search_.Get(), &next)) {
                endCode_ = static_cast<std::int32_t>(GetLastError());
                if (endCode_ == 0) endCode_ = ERROR_NO_MORE_FILES;
                break;
            }
            ahead_.push_back(next.cFileName);
            if (KindOfFolderEntry(ahead_.back()) != PictureKind::None)
                return Pick{folder + ahead_.back(), KindOfFolderEntry(ahead_.back())};
        }
    }
    // The next step starts the enumeration afresh: its first picture, looked up on its own.
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = folder + L"*.*";
    // A separate search handle, so that the enumeration under way keeps its place.
    ui::UniqueFind first(FindFirstFileW(pattern.c_str(), &found));
    if (!first) return std::nullopt;
    do {
        const PictureKind kind = KindOfFolderEntry(found.cFileName);
        if (kind != PictureKind::None) return Pick{folder + found.cFileName, kind};
    } while (FindNextFileW(first.Get(), &found));
    return std::nullopt;
}

std::optional<FolderCycle::Pick> FolderCycle::Step(const std::wstring& folder) {
    if (status_ == 0 && folder != folder_) status_ = -1;  // another folder chosen meanwhile
    if (status_ != 0) {
        search_.Reset();
        entry_.clear();
        ahead_.clear();
        endCode_ = 0;
        folder_ = folder;
        WIN32_FIND_DATAW found{};
        std::wstring pattern = folder + L"*.*";
        search_.Reset(FindFirstFileW(pattern.c_str(), &found));
        if (!search_) {
            status_ = static_cast<std::int32_t>(GetLastError());
            return std::nullopt;
        }
        status_ = 0;
        entry_ = found.cFileName;
    }
    // Copied first, since NextEntry overwrites entry_. When that fails, this last name is still
    // considered and the next Step starts over.
    const std::wstring name = entry_;
    if (!NextEntry(entry_)) entry_.clear();
    PictureKind kind = KindOfFolderEntry(name);
    if (kind == PictureKind::None) return std::nullopt;
    return Pick{folder + name, kind};
}

std::optional<FolderCycle::Pick> FolderCycle::NextPick(const std::wstring& folder) {
    bool restarted = false;
    for (;;) {
        if (status_ != 0 || folder != folder_) {
            if (restarted) return std::nullopt;  // the pass from its first entry gave no picture
            restarted = true;
        }
        if (auto pick = Step(folder)) return pick;
    }
}

std::vector<FolderCycle::Pick> FolderPictures(const std::wstring& folder) {
    std::vector<FolderCycle::Pick> list;
    if (!FolderExists(folder)) return list;
    FolderCycle all;
    // The last entry is considered in the same round that turns the status nonzero, so testing
    // afterwards loses nothing; a failed start ends after one round.
    do {
        if (auto pick = all.Step(folder)) list.push_back(*pick);
    } while (all.FolderSearchStatus() == 0);
    return list;
}

}  // namespace engine
