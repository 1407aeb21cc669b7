#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUNoneCopyable.h"

namespace KYEdit {

class KYZUAudioTrack;

// The project's sound as one mix at 44100 Hz in stereo planar float. A host
// prepares it once for its block size, seeks with setCurrentTime and pulls
// blocks with readSamples from its own audio thread while the editing
// thread changes tracks; stopReading ends the output. The edit manager owns
// it.
class KYEDIT_EXPORT KYZUAudioManager : public KYZUNoneCopyable {
public:
    KYZUAudioManager() = default;
    ~KYZUAudioManager() override = default;

    // The length to render; 0 follows the content.
    virtual void setDuration(double seconds) = 0;
    virtual double duration() = 0;
    // Where the last track ends.
    virtual double contentDuration() = 0;
    virtual void setCurrentTime(double seconds) = 0;
    virtual double currentTime() = 0;
    virtual int64_t currentPosition() = 0;
    virtual int64_t remainingSamples() = 0;
    virtual double sampleRate() = 0;
    virtual int channels() = 0;
    virtual void prepare(int samplesPerBlock) = 0;
    virtual bool isFinished() = 0;
    // The next block: one array of frames floats per channel (left, then
    // right), each allocated with malloc and released by the caller with
    // free(). Empty for a count above INT_MAX or when memory runs out.
    virtual std::vector<float*> readSamples(size_t frames) = 0;
    // Returns once the block in progress has left, or after about 1 s.
    virtual void stopReading() = 0;
    // Every audio track of the project (media sound included), by id.
    virtual std::vector<KYZUAudioTrack*> audioTracks() = 0;
};

}  // namespace KYEdit
