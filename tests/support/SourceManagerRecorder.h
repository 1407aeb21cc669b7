#pragma once

#include <string>
#include <vector>

namespace kytest {

// What the decoded-frame cache was asked, while the test programs' stand-in
// of the cache stands in for the media subsystem's: one line per call, in
// order ("make 52428800", "start", "setCurrentFrame 3", "stop",
// "removeSource key", "sourceData key", "refreshQueue", "delete").
class SourceManagerRecorder {
public:
    static std::vector<std::string>& calls();
    static void clear() { calls().clear(); }
    // The index of the first line that starts with text; -1 when none does.
    static int firstIndexOf(const std::string& text);
};

}  // namespace kytest
