#pragma once

#include <cstdint>

namespace KYEdit {

// Why the last export did not write the whole project, as
// KYZUEditManager::lastExportError tells it; the detail text beside it
// names the file and the system's words for the cause.
enum KYZUExportError : int32_t {
    // The whole project was written (and before any export).
    KYZUExportErrorNone = 0,
    // The export callback cancelled the run.
    KYZUExportErrorCancelled = 1,
    // An empty path, or a file name whose suffix names no container.
    KYZUExportErrorInvalidPath = 2,
    // The file could not be made in its folder: the folder is missing, read
    // only, or not the user's to write.
    KYZUExportErrorFolderNotWritable = 3,
    // The disk (or the user's share of it) filled up while the file was
    // written.
    KYZUExportErrorDiskFull = 4,
    // Writing the file failed for another reason of the system's.
    KYZUExportErrorWriteFailed = 5,
    // A media or audio file of the project is no longer there; nothing was
    // written, so that no movie misses its pictures or sound.
    KYZUExportErrorSourceMissing = 6,
    // The encoders, or reading the drawn frames back, failed.
    KYZUExportErrorEncodingFailed = 7,
    // A media or audio file of the project is there but cannot be read (its
    // permission taken away, not a file); nothing was written. The detail
    // is "<file>: <the system's words>".
    KYZUExportErrorSourceUnreadable = 8,
    // The exporting thread holds the draw lock (waitDrawLock), which the
    // export takes for every frame: nothing was written.
    KYZUExportErrorDrawLockHeld = 9,
};

}  // namespace KYEdit
