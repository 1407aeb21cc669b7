#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kytest {

// While it lives, every entry of the engine's GL table is a function that
// records its name and does nothing else (0 for results), so a test can
// prove that some work makes no GL call at all. The previous entries come
// back when it goes. One at a time.
class FailingGLTable {
public:
    FailingGLTable();
    ~FailingGLTable();
    FailingGLTable(const FailingGLTable&) = delete;
    FailingGLTable& operator=(const FailingGLTable&) = delete;

    // The GL functions called so far, in order.
    const std::vector<std::string>& calls() const { return mCalls; }
    void record(const char* name) { mCalls.emplace_back(name); }

private:
    struct Saved;
    std::unique_ptr<Saved> mSaved;
    std::vector<std::string> mCalls;
};

}  // namespace kytest
