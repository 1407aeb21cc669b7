#include "Render/Edit/export/KYVideoExporter.h"
#include "Render/Edit/project/KYEditManagerInternal.h"

namespace KYEdit {

// The exporter draws the frames into targets of its own (turned over for the
// movie's rows), so the host's preview is left as the host asked for it.
bool KYEditManagerInternal::exportVideo(const std::string& path, float bitsPerPixel) {
    if (refusedUnderOwnDrawLock("exportVideo")) {
        mLastExportFailure = KYVideoExporter::Failure{KYZUExportErrorDrawLockHeld,
                                                      path + ": the exporting thread holds the draw lock"};
        return false;
    }
    KYVideoExporter exporter(this, path);
    exporter.setBitsPerPixel(bitsPerPixel);
    exporter.setCallback(mExportCallback);
    const bool written = exporter.run();
    mLastExportTimes = exporter.times();
    mLastExportFailure = exporter.failure();
    return written;
}

}  // namespace KYEdit
