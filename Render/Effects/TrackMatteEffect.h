#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Render/Effects/EffectQuad.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class AVSource;
class GLShader;

// Makes a layer partly transparent through a matte picture: another media
// file (image or video) of the render root's source pool, decoded at the
// layer's own time like any media, whose luminance or alpha scales the
// layer's alpha. With m the matte colour and L = 0.299 r + 0.587 g + 0.114 b
// of m, the modes are 0 luminance (L * m.a), 1 inverted luminance
// (1 - L * m.a), 2 alpha (m.a), 3 inverted alpha (1 - m.a) and any other no
// matte (1); colours are not scaled. Until the matte file opens (no path, a
// missing file) the matte is the root's blank texture, so modes 0 and 2
// hide the layer and the others keep it. Each texture is read the right way
// up by its own orientation.
//
// Not registered: only the edit interface makes it (keys "path" and
// "type"); matchName answers "ZU_TrackMatte". The source is made again at
// the next update when the path changes, the program when the mode does;
// the effect's destruction takes its source out of the pool of the owner's
// root at that moment (none while the root itself is going). The setters
// may be called from another thread while frames draw: the values are kept
// under the effect's own mutex and each update takes one copy of them.
class TrackMatteEffect : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ZU_TrackMatte";

    explicit TrackMatteEffect(RenderLayer* owner);
    TrackMatteEffect(RenderManager* manager, bool offscreen);
    // The path and mode; the copy makes its own source, program and buffer.
    TrackMatteEffect(const TrackMatteEffect& other);
    ~TrackMatteEffect() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    // Frees the program and the buffer and marks the owner inactive for the
    // source, which keeps its place in the pool.
    void release() override;
    // Makes the source and the program where needed and prepares the
    // matte's frame for the owner's time.
    void update(const TimeUnit& time) override;
    std::string matchName() const override;
    // The matte frame the owner needs at the time, while the file is open.
    void collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) override;

    // A path other than the current source's makes a new source.
    void setMattePath(const std::string& path);
    void setMatteType(int type);
    std::string mattePath() const;
    int matteType() const;

    // Render-thread state, for tests: the pool key of the source (empty
    // without one), the source, and the program.
    const std::string& sourceKey() const { return mSourceKey; }
    AVSource* matteSource() const { return mMatteSource; }
    GLShader* program() const { return mProgram.get(); }

    static std::string fragmentSource(int type);

private:
    void replaceSource(const std::string& path);

    mutable std::mutex mMutex;
    // Under mMutex: what the setters write, and the path of the current
    // source, against which a new path is compared.
    std::string mMattePath;
    int32_t mMatteType = 0;
    bool mSourceDirty = true;
    bool mProgramDirty = true;
    bool mHasSource = false;
    std::string mSourcePath;
    // Render thread.
    std::unique_ptr<GLShader> mProgram;
    EffectQuad mVertexBuffer;
    AVSource* mMatteSource = nullptr;
    std::string mSourceKey;
};

}  // namespace KYVideoEngine::Core
