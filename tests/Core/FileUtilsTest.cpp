#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Render/Core/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;
namespace fs = std::filesystem;

TEST(FileUtils, BaseNameSplitsAtBothSeparators) {
    const struct {
        const char* path;
        const char* withoutExtension;
        const char* withExtension;
    } cases[] = {
        {"", "", ""},
        {"a", "", ""},
        {"/", "", ""},
        {"ab", "ab", "ab"},
        {"x.tar.gz", "x.tar", "x.tar.gz"},
        {"/data/clip.mp4", "clip", "clip.mp4"},
        {"media/clip.mp4", "clip", "clip.mp4"},
        {"C:\\media\\clip.mp4", "clip", "clip.mp4"},
        {"C:\\media\\folder\\", "folder", "folder"},
        {"/data/folder//", "folder", "folder"},
        {"D:\\mixed/dir\\f.txt", "f", "f.txt"},
        {"/data/.hidden", "", ".hidden"},
        {"//", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileBaseName(c.path, false), c.withoutExtension) << c.path;
        EXPECT_EQ(fileBaseName(c.path, true), c.withExtension) << c.path;
    }
}

TEST(FileUtils, ExtensionIsTextAfterTheLastDotOfTheWholePath) {
    const struct {
        const char* path;
        const char* extension;
    } cases[] = {
        {"/data/clip.mp4", "mp4"}, {"x.tar.gz", "gz"}, {"archive", "archive"},
        {"a.b\\c", "b\\c"},        {"name.", ""},      {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(fileExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(pathSeparator(), '/');
}

TEST(FileUtils, FileTests) {
    kytest::TempDir dir;
    const std::string file = dir.write("clip.mp4", "data");
    const std::string folder = dir.path().string();
    const std::string missing = dir.file("missing");
    const std::string link = dir.file("link");
    fs::create_symlink(file, link);
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    const struct {
        std::string path;
        bool regular, directory, readable;
    } cases[] = {
        {file, true, false, true},      {link, true, false, true}, {folder, false, true, false},
        {missing, false, false, false}, {"", false, false, false}, {fifo, false, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isRegularFile(c.path), c.regular) << c.path;
        EXPECT_EQ(isDirectory(c.path), c.directory) << c.path;
        EXPECT_EQ(isReadableFile(c.path.c_str()), c.readable) << c.path;
    }
    EXPECT_FALSE(isReadableFile(nullptr));
    if (::geteuid() != 0) {  // permissions do not stop root
        ::chmod(file.c_str(), 0);
        EXPECT_FALSE(isReadableFile(file.c_str()));
        EXPECT_TRUE(isRegularFile(file));
    }
}

TEST(FileUtils, ParentDirectoryOfFilesFoldersAndMissingPaths) {
    kytest::TempDir dir;
    const std::string folder = dir.path().string();
    const std::string file = dir.write("clip.mp4", "x");
    const std::string windowsNamed = dir.write("sub/C:\\media\\clip.mp4", "x");
    EXPECT_EQ(parentDirectory(file), folder);
    EXPECT_EQ(parentDirectory(folder), folder);  // a folder is its own parent here
    EXPECT_EQ(parentDirectory(folder + "/sub"), folder + "/sub");
    EXPECT_EQ(parentDirectory(windowsNamed), folder + "/sub/C:\\media");
    EXPECT_EQ(parentDirectory(dir.file("missing.mp4")), "");

    // A bare file name has no separator: the whole name comes back.
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    const std::string bare = parentDirectory("clip.mp4");
    fs::current_path(previous);
    EXPECT_EQ(bare, "clip.mp4");
}

TEST(FileUtils, ParentOfAFileAtTheRootIsTheRoot) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/", error)) {
        if (entry.is_regular_file(error)) {
            EXPECT_EQ(parentDirectory(entry.path().string()), "/") << entry.path();
            return;
        }
    }
    GTEST_SKIP() << "no regular file directly under /";
}

TEST(FileUtils, ReadFileBytesReadsWholeFilesWithATrailingNul) {
    kytest::TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", std::string()},
        {"text.txt", "hello\nworld"},
        {"binary.bin", std::string("\0\x01\xff\0z", 5)},
        {"big.bin", std::string(70000, 'q')},
    };
    for (const auto& c : cases) {
        char* buffer = nullptr;
        int size = -1;
        ASSERT_TRUE(readFileBytes(dir.write(c.name, c.bytes), &buffer, &size)) << c.name;
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(size, static_cast<int>(c.bytes.size())) << c.name;
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(size)), c.bytes) << c.name;
        EXPECT_EQ(buffer[size], '\0') << c.name;
        std::free(buffer);
    }
}

TEST(FileUtils, ReadFileBytesRefusesWithOutputsUntouched) {
    kytest::TempDir dir;
    kytest::LogCapture capture;
    const std::string huge = dir.file("huge.bin");
    {
        std::error_code error;
        dir.write("huge.bin", "");
        fs::resize_file(huge, static_cast<std::uintmax_t>(INT_MAX) + 1, error);  // sparse
        if (error) GTEST_SKIP() << "cannot make a sparse 2 GiB file: " << error.message();
    }
    const std::string ok = dir.write("ok.txt", "ok");
    for (const std::string& path : {dir.file("missing"), dir.path().string(), huge}) {
        char sentinel = 'S';
        char* buffer = &sentinel;
        int size = 42;
        EXPECT_FALSE(readFileBytes(path, &buffer, &size)) << path;
        EXPECT_EQ(buffer, &sentinel);
        EXPECT_EQ(size, 42);
    }
    EXPECT_TRUE(capture.contains("huge.bin"));
    int size = 0;
    char* buffer = nullptr;
    EXPECT_FALSE(readFileBytes(ok, nullptr, &size));
    EXPECT_FALSE(readFileBytes(ok, &buffer, nullptr));
    EXPECT_EQ(buffer, nullptr);
}

namespace {

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

TEST(FileUtils, ListFilesDescendsToTheGivenDepth) {
    kytest::TempDir dir;
    const std::string root = dir.path().string();
    dir.write("a.txt", "a");
    dir.write("s/b.txt", "b");
    dir.write("s/t/c.txt", "c");
    const std::string a = root + "/a.txt", s = root + "/s", b = root + "/s/b.txt", t = root + "/s/t",
                      c = root + "/s/t/c.txt";
    const struct {
        unsigned depth;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {a, s}}, {1, {a, s}}, {2, {a, s, b, t}}, {3, {a, s, b, t, c}}, {9, {a, s, b, t, c}},
    };
    for (const auto& k : cases) {
        std::vector<std::string> out;
        EXPECT_TRUE(listFiles(root, k.depth, &out));
        EXPECT_EQ(sorted(out), sorted(k.expected)) << "depth " << k.depth;
        // A folder comes before what was listed inside it.
        const auto folderAt = std::find(out.begin(), out.end(), s);
        for (auto it = out.begin(); it != out.end(); ++it) {
            if (it->starts_with(s + "/")) {
                EXPECT_LT(folderAt, it) << *it;
            }
        }
    }

    std::vector<std::string> out{"kept"};
    EXPECT_TRUE(listFiles(root + "/", 1, &out));  // a trailing separator is not doubled
    EXPECT_EQ(sorted(out), sorted({"kept", a, s}));
    EXPECT_TRUE(listFiles(root + "/missing", 3, &out));
    EXPECT_TRUE(listFiles(a, 3, &out));  // a file is not a folder: nothing to add
    EXPECT_EQ(out.size(), 3u);
    EXPECT_FALSE(listFiles(root, 1, nullptr));
}
