#pragma once

#include <cstdint>

namespace KYVideoEngine::Audio {

class TimeSliceThread;

// A piece of background work served by a TimeSliceThread, one bounded slice
// at a time.
class TimeSliceClient {
public:
    TimeSliceClient() = default;
    virtual ~TimeSliceClient() = default;
    TimeSliceClient(const TimeSliceClient&) = delete;
    TimeSliceClient& operator=(const TimeSliceClient&) = delete;

    // Does one short piece of work and returns after how many milliseconds it
    // wants the next slice: 0 as soon as possible, a negative value never
    // again (the thread then drops the client).
    virtual int runTimeSlice() = 0;

private:
    friend class TimeSliceThread;
    // When the next slice is due (audio clock milliseconds); written and read
    // by the serving thread under its list lock only.
    int64_t mDueTime = 0;
};

}  // namespace KYVideoEngine::Audio
