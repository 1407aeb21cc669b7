#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Render/Core/Mat4.h"
#include "Render/Core/PixelSpace.h"
#include "Render/Core/Quaternion.h"
#include "Render/Core/Vec3.h"

namespace KYVideoEngine::Core {

// A layer's transform track: keyframes by frame (anchor, position, scale,
// rotation and opacity), evaluated for any frame as values and as pixel-space
// or GL-space matrices, plus a base matrix applied to the content first (the
// anchor offset) and a frame offset that moves every keyframe along the
// timeline (a keyframe under key k stands for frame k + offset).
class TransformManager {
public:
    // One keyframe. Angles are set and read in degrees and kept in radians.
    // The full 3-D pixel matrix and its GL form are cached; every setter but
    // the opacity's drops them at the next matrix request.
    class TransformData {
    public:
        TransformData() = default;
        // Creation values, then the keys "a", "p", "s" (arrays of 2 or 3
        // numbers), "r" (a number about z, or an array x, y, z) and "t" (the
        // opacity), member by member; values of another form are ignored.
        explicit TransformData(const rapidjson::Value& json);
        TransformData(const TransformData& other);
        TransformData& operator=(const TransformData&) = delete;
        ~TransformData() = default;

        void setAnchor(const Vec3& anchor);
        void setPosition(const Vec3& position);
        void setScale(const Vec3& scale);
        void setRotation(const Vec3& degrees);
        void setOpacity(float opacity) { mOpacity = opacity; }

        const Vec3& anchor() const { return mAnchor; }
        const Vec3& position() const { return mPosition; }
        const Vec3& scale() const { return mScale; }
        // In degrees.
        Vec3 rotation() const;
        Quaternion rotationQuaternion() const;
        float opacity() const { return mOpacity; }
        bool isDirty() const { return mDirty; }

        // With dropCaches the cached matrices go at once.
        void markDirty(bool dropCaches);

        // Pixel space; flat2D keeps only x and y of anchor, position and
        // scale and the rotation about z (not cached).
        Mat4 matrix(bool flat2D);
        Mat4 glMatrix(float width, float height, bool flat2D);

    private:
        void refresh();

        bool mDirty = true;
        Vec3 mAnchor{0.0f, 0.0f, 0.0f};
        Vec3 mPosition{0.0f, 0.0f, 0.0f};
        Vec3 mScale{1.0f, 1.0f, 1.0f};
        Vec3 mRotation{0.0f, 0.0f, 0.0f};  // radians
        float mOpacity = 1.0f;
        std::unique_ptr<Mat4> mGLMatrix;
        std::unique_ptr<Mat4> mPixelMatrix;
        // The area the GL cache was built for; another size rebuilds it.
        float mGLWidth = 0.0f;
        float mGLHeight = 0.0f;
    };

    using KeyframeMap = std::map<int64_t, TransformData*>;

    TransformManager() = default;
    TransformManager(const TransformManager& other);
    TransformManager& operator=(const TransformManager&) = delete;
    virtual ~TransformManager();

    // Deletes every keyframe and sets the frame offset to 0; the base matrix
    // stays.
    void clear();
    void clearCaches();
    // An array (element i under key i) or an object (one keyframe under key
    // 0), after clear(); anything else leaves the track empty.
    void load(const rapidjson::Value& value);
    // A file (plain or encrypted asset file) holding an array of keyframes;
    // a file that can't be read or parsed, or holds no array, changes nothing.
    void loadFile(const std::string& path);
    // Replaces the keyframes from frame on (array) or at frame (object).
    void setKeyframesAt(const rapidjson::Value& value, int64_t frame);
    // The keyframe of the frame, made with the creation values when missing.
    TransformData* keyframeAt(int64_t frame);

    void setAnchorAt(const Vec3& anchor, int64_t frame);
    void setPositionAt(const Vec3& position, int64_t frame);
    void setScaleAt(const Vec3& scale, int64_t frame);
    void setRotationAt(const Vec3& degrees, int64_t frame);
    void setOpacityAt(float opacity, int64_t frame);

    KeyframeMap& keyframes() { return mKeyframes; }
    const KeyframeMap& keyframes() const { return mKeyframes; }
    void setFrameOffset(int64_t offset) { mFrameOffset = offset; }
    int64_t frameOffset() const { return mFrameOffset; }
    const Mat4& baseMatrix() const { return mBaseMatrix; }
    // Base matrix = translation by -offset.
    void setAnchorOffset(const Vec3& offset);
    // Lowers every keyframe's anchor by the offset (nothing for a zero one).
    void applyAnchorOffset(const Vec3& offset);

    // Evaluated values: a frame between two keyframes interpolates linearly
    // (rotation too, in degrees); frames before the first or after the last
    // take that keyframe; an empty track gives the creation values.
    Vec3 anchorAt(int64_t frame) const;
    Vec3 positionAt(int64_t frame) const;
    Vec3 scaleAt(int64_t frame) const;
    Vec3 rotationAt(int64_t frame) const;
    float opacityAt(int64_t frame) const;

    // The keyframe matrix; between keyframes the rotation is slerped (the
    // shorter way round), so it can differ from rotationAt. Identity for an
    // empty track.
    Mat4 matrixAt(int64_t frame, bool flat2D);
    Mat4 matrixWithBaseAt(int64_t frame, bool flat2D);
    Mat4 glMatrixAt(int64_t frame, float width, float height, bool flat2D);
    Mat4 glMatrixWithBaseAt(int64_t frame, float width, float height, bool flat2D);

    static float interpolateFloat(float a, float b, float t);
    static Vec3 interpolateVec3(const Vec3& a, const Vec3& b, float t);
    static Quaternion interpolateRotation(const Quaternion& a, const Quaternion& b, float t);

private:
    // The keyframes a frame evaluates from: one (second null) or the two
    // around it with the fraction between them.
    struct Span {
        TransformData* first = nullptr;
        TransformData* second = nullptr;
        float t = 0.0f;
    };
    Span spanAt(int64_t frame) const;
    void replaceKeyframe(int64_t key, TransformData* keyframe);
    static Mat4 interpolatedMatrix(const Span& span, bool flat2D);

    Mat4 mBaseMatrix;
    int64_t mFrameOffset = 0;
    KeyframeMap mKeyframes;
};

}  // namespace KYVideoEngine::Core
