#pragma once

#include <string>

namespace kytest {

// A leak check after each input of a loader's run, where LeakSanitizer runs
// (the AddressSanitizer build): a leak fails the input that made it, named
// and replayable like any other failure, instead of one report when the
// process ends, which names no input. Every run has the end-of-process
// check; the loaders named with checkLeaksAfterEachInput (and every loader
// when KY_FUZZ_LEAKS=1) have this one too. Each check scans the whole heap,
// so it is kept to the loaders whose inputs have leaked before.
class FuzzLeakCheck {
public:
    explicit FuzzLeakCheck(const std::string& loaderName);

    // Whether inputs are checked: LeakSanitizer runs, the loader asks for
    // it, and nothing was leaked before its first input (a leak that came
    // before would be laid at every input's door; the end-of-process check
    // still reports it).
    bool active() const { return mActive; }
    // After an input: false when it leaked (LeakSanitizer has printed its
    // report).
    bool inputLeakedNothing();

private:
    bool mActive = false;
};

// Asks for the check of every input of the loader (or the round-trip reader)
// of that name; returns true, for a static initialiser beside the loader.
bool checkLeaksAfterEachInput(const std::string& loaderName);

}  // namespace kytest
