#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kytest {

// A fresh folder under the system's temporary folder, removed with
// everything in it when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    // The path of a file inside the folder, as text.
    std::string file(std::string_view name) const;
    // Writes bytes to a file inside the folder (sub-folders are made) and
    // returns its path.
    std::string write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path mPath;
};

}  // namespace kytest
