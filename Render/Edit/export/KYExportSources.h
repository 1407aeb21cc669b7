#pragma once

#include <string>

namespace KYEdit {

class KYEditManagerInternal;

// The files an export reads: the media and audio files that the project's
// tracks show, in the root composite and in every child composite.
class KYExportSources {
public:
    // A file of the project that an export cannot read.
    struct Unreadable {
        std::string file;
        // Not there any more (moved, deleted, on a drive that went away);
        // otherwise there but not readable, for the reason in the system's
        // words (its permission taken away, not a file).
        bool missing = false;
        std::string reason;
        bool empty() const { return file.empty(); }
    };

    // The first of them that cannot be read, or an empty record when all
    // can.
    static Unreadable firstUnreadable(KYEditManagerInternal& project);
};

}  // namespace KYEdit
