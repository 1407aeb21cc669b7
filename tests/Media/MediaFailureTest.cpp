// A reader's failure on its file is said once and tried again only once the
// file changed: put back, replaced, given its permission again.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Render/Media/MediaFailure.h"
#include "tests/support/TempDir.h"

using KYVideoEngine::Core::MediaFailure;

TEST(MediaFailure, IsSaidOnceAndOverOnceTheFileChanges) {
    kytest::TempDir folder;
    const std::string path = folder.file("clip.mp4");
    // Each write goes to the same path, the one the failure is noted for.
    const auto write = [&](const char* bytes) { folder.write("clip.mp4", bytes); };
    struct Case {
        const char* what;
        std::function<void()> before;  // the file the reader fails on
        std::function<void()> change;
    } cases[] = {
        {"put back", [&] { std::filesystem::remove(path); }, [&] { write("movie"); }},
        {"replaced by another file", [&] { write("broken"); },
         [&] {
             // Both "broken" and "moviE!" are six bytes long, so the size alone can't show this
             // change.
             std::filesystem::remove(path);
             write("moviE!");
         }},
        {"its permission given back", [&] { ::chmod(path.c_str(), 0); },
         [&] { ::chmod(path.c_str(), 0644); }},
        {"a folder in its place taken away",
         [&] {
             // A directory can't be created while a file holds its name.
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         },
         [&] {
             std::filesystem::remove(path);
             write("movie");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case a file to start from, which the chmod and remove steps work on.
        write("movie");
        c.before();
        MediaFailure failure;
        // The file was altered by before(), but without a noted failure there is nothing to
        // compare it with.
        EXPECT_FALSE(failure.fileChanged(path)) << "nothing failed yet";
        EXPECT_TRUE(failure.note(path)) << "a new failure is said";
        EXPECT_FALSE(failure.note(path)) << "and not again";
        EXPECT_FALSE(failure.fileChanged(path));
        EXPECT_TRUE(failure.failed());
        c.change();
        // Must come before the check of failed(), which is given no path: asking about the changed
        // file is what drops the failure.
        EXPECT_TRUE(failure.fileChanged(path));
        EXPECT_FALSE(failure.failed()) << "forgotten, to be tried again";
        EXPECT_TRUE(failure.note(path)) << "failing again on the changed file is said again";
        // Clears the path so that no mode or file type carries over into the next case.
        std::filesystem::remove_all(path);
    }
}
