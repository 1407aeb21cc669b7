#pragma once

#include <string>
#include <vector>

namespace KYVideoEngine::Core {

// Path and file helpers. Paths may come from Windows-made documents as well
// as from this system, so both '/' and '\' count as separators when a path
// is split, and '/' is used when one is joined.

// stat succeeds and names a regular file (symbolic links are followed).
bool isRegularFile(const std::string& path);
// stat succeeds and names a folder.
bool isDirectory(const std::string& path);
// Nothing is at the path (stat says ENOENT or ENOTDIR): moved away, deleted,
// on a drive that went. False for a file that is there, readable or not.
bool isMissingPath(const std::string& path);
// The path names an existing file (not a folder) that can be opened for
// reading now; the file is closed again at once. False for null.
bool isReadableFile(const char* path);

// The last component of the path, trailing separators dropped, without its
// last extension unless keepExtension: "/data/clip.mp4" -> "clip". A path of
// at most one character gives "".
std::string fileBaseName(const std::string& path, bool keepExtension);
// The text after the last '.' of the whole path, or the whole path when it
// has no '.' (callers rely on both forms).
std::string fileExtension(const std::string& path);
// The path itself for a folder; for a regular file the text before its last
// separator ("/" for a file at the root, the whole path when it has none);
// "" for anything else.
std::string parentDirectory(const std::string& path);
// The separator used when joining paths.
char pathSeparator();

// Reads a whole regular file into a buffer from malloc, one byte longer
// than the data and ending in a NUL, which the caller releases with free.
// False, with the outputs untouched, when the path is not a readable regular
// file, is larger than INT_MAX bytes or memory runs out.
bool readFileBytes(const std::string& path, char** outBuffer, int* outSize);

// Appends folder + '/' + name for every entry of the folder, in the order of
// the file system; with depth > 1 a sub-folder is appended and then listed
// with depth - 1. The output is not cleared. True also when the folder
// cannot be read (nothing is appended then); false only for a null output.
bool listFiles(const std::string& folder, unsigned depth, std::vector<std::string>* out);

}  // namespace KYVideoEngine::Core
