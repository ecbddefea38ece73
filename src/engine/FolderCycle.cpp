#include "FolderCycle.h"

namespace engine {

void FolderCycle::Restart() { status_ = -1; }

void FolderCycle::Close() {
    search_.Reset();
    entry_.clear();
}

std::optional<FolderCycle::Pick> FolderCycle::Step(const std::wstring& folder) {
    if (status_ == 0 && folder != folder_) status_ = -1;  // another folder chosen meanwhile
    if (status_ != 0) {
        search_.Reset();
        entry_.clear();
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
    const std::wstring name = entry_;
    WIN32_FIND_DATAW next{};
    if (FindNextFileW(search_.Get(), &next)) {
        entry_ = next.cFileName;
    } else {
        status_ = static_cast<std::int32_t>(GetLastError());
        if (status_ == 0) status_ = ERROR_NO_MORE_FILES;
        entry_.clear();
    }
    PictureKind kind = KindOfFolderEntry(name);
    if (kind == PictureKind::None) return std::nullopt;
    return Pick{folder + name, kind};
}

void PictureFolderStep(FolderCycle& cycle, const std::wstring& folder, Picture& framePicture) {
    if (!FolderExists(folder)) return;
    if (auto pick = cycle.Step(folder)) framePicture = LoadPicture(pick->path, pick->kind);
}

std::vector<FolderCycle::Pick> FolderPictures(const std::wstring& folder) {
    std::vector<FolderCycle::Pick> list;
    if (!FolderExists(folder)) return list;
    FolderCycle all;
    do {
        if (auto pick = all.Step(folder)) list.push_back(*pick);
    } while (all.FolderSearchStatus() == 0);
    return list;
}

void PreloadPictureFile(const std::wstring& path, Picture& framePicture) {
    if (!FileExists(path)) return;
    framePicture = LoadPicture(path, KindOfSingleFile(path));
}

}  // namespace engine
