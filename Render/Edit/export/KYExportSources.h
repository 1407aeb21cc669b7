#pragma once

#include <string>

namespace KYEdit {

class KYEditManagerInternal;

// The files an export reads: the media and audio files that the project's
// tracks show, in the root composite and in every child composite.
class KYExportSources {
public:
    // The first of them that is no longer a regular file (moved, deleted,
    // on a drive that went away), or empty when all are there.
    static std::string firstMissing(KYEditManagerInternal& project);
};

}  // namespace KYEdit
