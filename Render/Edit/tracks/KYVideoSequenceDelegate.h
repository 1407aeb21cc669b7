#pragma once

#include <string>

#include "Render/Media/VideoSequenceDelegate.h"

namespace KYEdit {

class KYZUVideoSequenceDelegate;

// Hands the video-sequence source's questions to the host's delegate of a
// sequence resource. The media track that binds the sequence owns the
// adapter; the host's delegate stays the host's.
class KYVideoSequenceDelegate : public KYVideoEngine::Core::VideoSequenceDelegate {
public:
    explicit KYVideoSequenceDelegate(KYZUVideoSequenceDelegate* host);
    ~KYVideoSequenceDelegate() override;
    KYVideoSequenceDelegate(const KYVideoSequenceDelegate&) = delete;
    KYVideoSequenceDelegate& operator=(const KYVideoSequenceDelegate&) = delete;

    // The host's preparePath.
    bool prepareItem(std::string& path, double offset) override;
    // The host's releasePath.
    void releaseItem(const std::string& path) override;
    // The host's finished.
    void close() override;

    KYZUVideoSequenceDelegate* host() const { return mHost; }

private:
    KYZUVideoSequenceDelegate* mHost;
};

}  // namespace KYEdit
