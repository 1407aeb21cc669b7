/*
 * Creates a uniquely named folder, writes files into it and deletes it at the end of the object's
 * life.
 */
#include "tests/support/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>

namespace kytest {

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("kytest-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++) + "-" + std::to_string(random()));
        // Returns false when the name already exists, so success means this object made the folder
        // and may delete it. Another name is then tried; other errors throw at once.
        if (std::filesystem::create_directory(candidate)) {
            mPath = candidate;
            return;
        }
    }
    throw std::runtime_error("TempDir: cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(mPath, ignored);
}

std::string TempDir::file(std::string_view name) const { return (mPath / name).string(); }

std::string TempDir::write(std::string_view name, std::string_view bytes) const {
    // The name must be relative, since joining an absolute path would discard the folder.
    const auto target = mPath / name;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return target.string();
}

}  // namespace kytest
