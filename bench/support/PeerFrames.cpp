/*
 * Writes raw RGBA frames for ffmpeg to read and remembers each file by size and count. The files
 * lie in one folder per process, which a static object creates on first use and deletes at exit.
 */
#include "bench/support/PeerFrames.h"

#include <unistd.h>

#include <fstream>
#include <map>
#include <tuple>

#include "bench/support/RawGLFrame.h"

namespace kybench {

const std::filesystem::path& peerFolder() {
    static const struct Folder {
        Folder()
            : path(std::filesystem::temp_directory_path() / ("ky_bench_peer." + std::to_string(::getpid()))) {
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            // Errors are dropped here, as a destructor run at exit must not throw.
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::filesystem::path path;
    } folder;
    return folder.path;
}

std::string peerFrames(int width, int height, int count) {
    // Keyed by width, height and count, so asking again for the same three returns the path
    // without writing.
    static std::map<std::tuple<int, int, int>, std::string> made;
    const auto key = std::make_tuple(width, height, count);
    if (const auto it = made.find(key); it != made.end()) return it->second;
    const std::string file = (peerFolder() / ("frames_" + std::to_string(width) + "x" +
                                              std::to_string(height) + "_" + std::to_string(count) + ".rgba"))
                                 .string();
    std::ofstream out(file, std::ios::binary);
    MovingPicture picture(width, height);
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 5000; ++k) picture.advance();
        out.write(reinterpret_cast<const char*>(picture.pixels.data()),
                  static_cast<std::streamsize>(picture.pixels.size()));
    }
    out.close();
    // The empty string of a failed write is stored too, so that size and count are not tried
    // again.
    return made[key] = out.good() ? file : std::string();
}

std::string rawVideoInput(const std::string& file, int width, int height, int loops) {
    // With loops 3 the option is 2: one reading and two repeats.
    return "-stream_loop " + std::to_string(loops - 1) + " -f rawvideo -pix_fmt rgba -s " +
           std::to_string(width) + "x" + std::to_string(height) + " -i '" + file + "'";
}

}  // namespace kybench
