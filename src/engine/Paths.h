// What a path names on the file system.
#pragma once
#include <string>

namespace engine {

bool FileExists(const std::wstring& path);    // an existing file; a folder does not count
bool FolderExists(const std::wstring& path);  // an existing folder

}  // namespace engine
