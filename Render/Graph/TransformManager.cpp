/*
 * Keeps a layer's transform as keyframes in an ordered map and evaluates it at any frame. A frame
 * minus mFrameOffset gives the map key, and the manager owns the keyframes behind the map's raw
 * pointers. Reads go through spanAt, which yields either one keyframe to hold or two neighbours to
 * interpolate. A single keyframe can serve its matrix from its own cache, while a matrix between
 * two keyframes is composed on every call. Setters only mark a keyframe dirty, and the next matrix
 * read rebuilds it.
 */
#include "Render/Graph/TransformManager.h"

#include <rapidjson/document.h>

#include "Render/Core/EulerAngles.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/MathUtils.h"
#include "Render/Graph/JsonAssetFile.h"

namespace KYVideoEngine::Core {
namespace {

// An array of 2 (z = fallback) or 3 numbers; false for anything else.
bool readVec3(const rapidjson::Value& value, float fallbackZ, Vec3& out) {
    // The output is written only after every element has passed, so a malformed array leaves it
    // alone. With a fallback of 1, [10, 20] reads as (10, 20, 1).
    if (!value.IsArray() || (value.Size() != 2 && value.Size() != 3)) return false;
    for (const auto& element : value.GetArray()) {
        if (!isJsonFloat(element)) return false;
    }
    const float z = value.Size() == 3 ? value[2].GetFloat() : fallbackZ;
    out.set(value[0].GetFloat(), value[1].GetFloat(), z);
    return true;
}

Quaternion zRotation(float radians) {
    Quaternion q;
    q.setFromEuler(EulerAngles(0.0f, 0.0f, radians, EulerAngles::kXYZ));
    return q;
}

// Callers pass z = 0 for anchors and positions but 1 for scales, because a zero scale would
// collapse the z axis.
Vec3 flat(const Vec3& v, float z) {
    return {v.x(), v.y(), z};
}

}  // namespace

// ---- TransformData ----

TransformManager::TransformData::TransformData(const rapidjson::Value& json) {
    // Whatever is missing, malformed or under an unknown key leaves the member's default in place,
    // so a value that is not an object gives a default transform.
    if (!json.IsObject()) return;
    for (const auto& member : json.GetObject()) {
        const std::string_view key(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& value = member.value;
        Vec3 v;
        if (key == "a") {
            if (readVec3(value, 0.0f, v)) mAnchor = v;
        } else if (key == "p") {
            if (readVec3(value, 0.0f, v)) mPosition = v;
        } else if (key == "s") {
            if (readVec3(value, 1.0f, v)) mScale = v;
        } else if (key == "r") {
            // A single number turns about z only. Angles arrive in degrees and are stored in
            // radians, so 90 is kept as about 1.5708.
            if (isJsonFloat(value)) {
                mRotation.set(0.0f, 0.0f, value.GetFloat() * degToRadFactor());
            } else if (value.IsArray() && value.Size() >= 3 && isJsonFloat(value[0]) &&
                       isJsonFloat(value[1]) && isJsonFloat(value[2])) {
                mRotation =
                    Vec3(value[0].GetFloat(), value[1].GetFloat(), value[2].GetFloat()) * degToRadFactor();
            }
        } else if (key == "t") {
            if (isJsonFloat(value)) mOpacity = value.GetFloat();
        }
    }
}

// Each copy gets matrices of its own, since the unique_ptrs cannot be shared. The dirty flag and
// the GL size travel with them, so the copied caches stay as valid as the originals.
TransformManager::TransformData::TransformData(const TransformData& other)
    : mDirty(other.mDirty),
      mAnchor(other.mAnchor),
      mPosition(other.mPosition),
      mScale(other.mScale),
      mRotation(other.mRotation),
      mOpacity(other.mOpacity),
      mGLMatrix(other.mGLMatrix ? std::make_unique<Mat4>(*other.mGLMatrix) : nullptr),
      mPixelMatrix(other.mPixelMatrix ? std::make_unique<Mat4>(*other.mPixelMatrix) : nullptr),
      mGLWidth(other.mGLWidth),
      mGLHeight(other.mGLHeight) {}

void TransformManager::TransformData::setAnchor(const Vec3& anchor) {
    mAnchor = anchor;
    // Marking without dropping defers the work: several setters in a row cost one rebuild at the
    // next refresh.
    markDirty(false);
}

void TransformManager::TransformData::setPosition(const Vec3& position) {
    mPosition = position;
    markDirty(false);
}

void TransformManager::TransformData::setScale(const Vec3& scale) {
    mScale = scale;
    markDirty(false);
}

void TransformManager::TransformData::setRotation(const Vec3& degrees) {
    mRotation = degrees * degToRadFactor();
    markDirty(false);
}

Vec3 TransformManager::TransformData::rotation() const {
    // Converts back to degrees, the unit setRotation takes; mRotation itself stays in radians.
    return mRotation * radToDegFactor();
}

Quaternion TransformManager::TransformData::rotationQuaternion() const {
    Quaternion q;
    q.setFromEuler(EulerAngles(mRotation.x(), mRotation.y(), mRotation.z(), EulerAngles::kXYZ));
    return q;
}

// Either way the matrices are rebuilt before their next use; dropCaches also frees their memory at
// once.
void TransformManager::TransformData::markDirty(bool dropCaches) {
    mDirty = true;
    if (dropCaches) {
        mGLMatrix.reset();
        mPixelMatrix.reset();
    }
}

void TransformManager::TransformData::refresh() {
    // Both matrices go together because the GL form is derived from the pixel form. Only the pixel
    // matrix is rebuilt here, as the GL one needs an area size that glMatrix supplies.
    if (mDirty) {
        mGLMatrix.reset();
        mPixelMatrix.reset();
        mDirty = false;
    }
    if (!mPixelMatrix) {
        mPixelMatrix = std::make_unique<Mat4>();
        mPixelMatrix->composeWithAnchor(mAnchor, mPosition, rotationQuaternion(), mScale);
    }
}

Mat4 TransformManager::TransformData::matrix(bool flat2D) {
    refresh();
    if (!flat2D) return *mPixelMatrix;
    // The flat form drops depth and the x and y rotations. It is composed anew on each call and
    // never stored, so it cannot overwrite the cached 3D matrix.
    Mat4 m;
    m.composeWithAnchor(flat(mAnchor, 0.0f), flat(mPosition, 0.0f), zRotation(mRotation.z()),
                        flat(mScale, 1.0f));
    return m;
}

Mat4 TransformManager::TransformData::glMatrix(float width, float height, bool flat2D) {
    // This call must come before the cache test even for the 3D form: it runs refresh, which
    // discards a stale mGLMatrix and ensures that mPixelMatrix exists for the dereference below.
    const Mat4 pixel = matrix(flat2D);
    if (flat2D) return pixelToGLMatrix(pixel, width, height);
    // The cache holds the form of one area; a composition that changed size
    // asks with another one and gets it rebuilt.
    if (!mGLMatrix || mGLWidth != width || mGLHeight != height) {
        mGLMatrix = std::make_unique<Mat4>(pixelToGLMatrix(*mPixelMatrix, width, height));
        mGLWidth = width;
        mGLHeight = height;
    }
    return *mGLMatrix;
}

// ---- TransformManager ----

TransformManager::TransformManager(const TransformManager& other)
    : mBaseMatrix(other.mBaseMatrix), mFrameOffset(other.mFrameOffset) {
    // Keyframes are cloned, not shared, because each manager deletes its own.
    for (const auto& [key, keyframe] : other.mKeyframes) mKeyframes[key] = new TransformData(*keyframe);
}

TransformManager::~TransformManager() {
    clear();
}

// The frame offset returns to 0 with the keyframes, but the base matrix stays.
void TransformManager::clear() {
    for (auto& entry : mKeyframes) delete entry.second;
    mKeyframes.clear();
    mFrameOffset = 0;
}

void TransformManager::clearCaches() {
    for (auto& entry : mKeyframes) entry.second->markDirty(true);
}

// Takes ownership of the keyframe and deletes the one it displaces. The pointer passed in must not
// already be stored in the map, or it would be deleted while still referenced.
void TransformManager::replaceKeyframe(int64_t key, TransformData* keyframe) {
    auto [it, inserted] = mKeyframes.emplace(key, keyframe);
    if (!inserted) {
        delete it->second;
        it->second = keyframe;
    }
}

void TransformManager::load(const rapidjson::Value& value) {
    // Clearing first means that a value which is neither an array nor an object leaves no
    // keyframes, and that loaded keys count from 0 with no offset.
    clear();
    if (value.IsArray()) {
        int64_t key = 0;
        // An element that is not an object still takes up its key with a default transform, so the
        // elements after it keep their frame numbers.
        for (const auto& element : value.GetArray()) replaceKeyframe(key++, new TransformData(element));
    } else if (value.IsObject()) {
        replaceKeyframe(0, new TransformData(value));
    }
}

void TransformManager::loadFile(const std::string& path) {
    rapidjson::Document document;
    if (!readJsonAssetFile(path, document)) return;
    // An unreadable file or a root that is not an array leaves the present keyframes in place,
    // since the clearing happens inside load.
    if (document.IsArray()) load(document);
}

void TransformManager::setKeyframesAt(const rapidjson::Value& value, int64_t frame) {
    // Consecutive elements fill consecutive keys and keyframes elsewhere stay. With an offset of
    // 10, an array set at frame 12 starts at key 2.
    const int64_t key = frame - mFrameOffset;
    if (value.IsArray()) {
        int64_t i = 0;
        for (const auto& element : value.GetArray()) replaceKeyframe(key + i++, new TransformData(element));
    } else if (value.IsObject()) {
        replaceKeyframe(key, new TransformData(value));
    }
}

TransformManager::TransformData* TransformManager::keyframeAt(int64_t frame) {
    // Indexing inserts a null pointer for a new key, which must be filled before anything walks
    // the map. The new keyframe starts from defaults, not from the values interpolated at that
    // frame.
    TransformData*& keyframe = mKeyframes[frame - mFrameOffset];
    if (!keyframe) keyframe = new TransformData();
    return keyframe;
}

void TransformManager::setAnchorAt(const Vec3& anchor, int64_t frame) {
    keyframeAt(frame)->setAnchor(anchor);
}

void TransformManager::setPositionAt(const Vec3& position, int64_t frame) {
    keyframeAt(frame)->setPosition(position);
}

void TransformManager::setScaleAt(const Vec3& scale, int64_t frame) {
    keyframeAt(frame)->setScale(scale);
}

void TransformManager::setRotationAt(const Vec3& degrees, int64_t frame) {
    keyframeAt(frame)->setRotation(degrees);
}

void TransformManager::setOpacityAt(float opacity, int64_t frame) {
    keyframeAt(frame)->setOpacity(opacity);
}

void TransformManager::setAnchorOffset(const Vec3& offset) {
    // Resetting first makes a repeated call replace the earlier offset instead of adding to it.
    // Only the methods that include the base matrix see it.
    mBaseMatrix.setIdentity();
    mBaseMatrix.translate(-offset);
}

void TransformManager::applyAnchorOffset(const Vec3& offset) {
    if (offset.isZero()) return;
    // Changes the keyframes themselves, so repeated calls add up and keyframes created later are
    // not shifted.
    for (auto& entry : mKeyframes) entry.second->setAnchor(entry.second->anchor() - offset);
}

// Before the first key or after the last, the nearest keyframe holds and second is not set; an
// exact hit does the same. In between, both are set: with keys 0 and 10, key 4 gives t = 0.4. With
// no keyframes first stays unset, which the callers test.
TransformManager::Span TransformManager::spanAt(int64_t frame) const {
    Span span;
    if (mKeyframes.empty()) return span;
    const int64_t key = frame - mFrameOffset;
    auto it = mKeyframes.lower_bound(key);
    if (it == mKeyframes.begin()) {
        span.first = it->second;
    } else if (it == mKeyframes.end()) {
        span.first = std::prev(it)->second;
    } else if (it->first == key) {
        span.first = it->second;
    } else {
        const auto before = std::prev(it);
        span.first = before->second;
        span.second = it->second;
        // Map keys are unique, so the gap is never zero. The division is done in double before
        // narrowing to float.
        span.t = static_cast<float>(static_cast<double>(key - before->first) /
                                    static_cast<double>(it->first - before->first));
    }
    return span;
}

Vec3 TransformManager::anchorAt(int64_t frame) const {
    const Span s = spanAt(frame);
    if (!s.first) return {0.0f, 0.0f, 0.0f};
    return s.second ? interpolateVec3(s.first->anchor(), s.second->anchor(), s.t) : s.first->anchor();
}

Vec3 TransformManager::positionAt(int64_t frame) const {
    const Span s = spanAt(frame);
    if (!s.first) return {0.0f, 0.0f, 0.0f};
    return s.second ? interpolateVec3(s.first->position(), s.second->position(), s.t) : s.first->position();
}

Vec3 TransformManager::scaleAt(int64_t frame) const {
    const Span s = spanAt(frame);
    // Without keyframes the scale is 1, not 0, so the layer keeps its size.
    if (!s.first) return {1.0f, 1.0f, 1.0f};
    return s.second ? interpolateVec3(s.first->scale(), s.second->scale(), s.t) : s.first->scale();
}

Vec3 TransformManager::rotationAt(int64_t frame) const {
    const Span s = spanAt(frame);
    if (!s.first) return {0.0f, 0.0f, 0.0f};
    // Degrees, linearly: 0 to 270 passes 135, unlike the slerped matrix.
    return s.second ? interpolateVec3(s.first->rotation(), s.second->rotation(), s.t) : s.first->rotation();
}

float TransformManager::opacityAt(int64_t frame) const {
    const Span s = spanAt(frame);
    // Without keyframes the layer counts as fully opaque.
    if (!s.first) return 1.0f;
    return s.second ? interpolateFloat(s.first->opacity(), s.second->opacity(), s.t) : s.first->opacity();
}

// Both ends of the span must be set. The parts are interpolated first and composed afterwards,
// because mixing finished matrices element by element would distort a rotation on the way.
Mat4 TransformManager::interpolatedMatrix(const Span& span, bool flat2D) {
    const TransformData& a = *span.first;
    const TransformData& b = *span.second;
    Vec3 anchorA = a.anchor(), anchorB = b.anchor();
    Vec3 positionA = a.position(), positionB = b.position();
    Vec3 scaleA = a.scale(), scaleB = b.scale();
    Quaternion qa, qb;
    if (flat2D) {
        anchorA = flat(anchorA, 0.0f);
        anchorB = flat(anchorB, 0.0f);
        positionA = flat(positionA, 0.0f);
        positionB = flat(positionB, 0.0f);
        scaleA = flat(scaleA, 1.0f);
        scaleB = flat(scaleB, 1.0f);
        // The accessor returns degrees, so the angle goes back to radians for the quaternion.
        qa = zRotation(a.rotation().z() * degToRadFactor());
        qb = zRotation(b.rotation().z() * degToRadFactor());
    } else {
        qa = a.rotationQuaternion();
        qb = b.rotationQuaternion();
    }
    Mat4 m;
    m.composeWithAnchor(interpolateVec3(anchorA, anchorB, span.t),
                        interpolateVec3(positionA, positionB, span.t), interpolateRotation(qa, qb, span.t),
                        interpolateVec3(scaleA, scaleB, span.t));
    return m;
}

Mat4 TransformManager::matrixAt(int64_t frame, bool flat2D) {
    const Span s = spanAt(frame);
    if (!s.first) return Mat4();
    return s.second ? interpolatedMatrix(s, flat2D) : s.first->matrix(flat2D);
}

Mat4 TransformManager::matrixWithBaseAt(int64_t frame, bool flat2D) {
    // With no keyframes the base matrix is left out as well.
    if (mKeyframes.empty()) return Mat4();
    return matrixAt(frame, flat2D) * mBaseMatrix;
}

Mat4 TransformManager::glMatrixAt(int64_t frame, float width, float height, bool flat2D) {
    const Span s = spanAt(frame);
    if (!s.first) return Mat4();
    // Holding a single keyframe goes through its cache for this area; a frame between two
    // keyframes converts a fresh matrix instead.
    if (!s.second) return s.first->glMatrix(width, height, flat2D);
    return pixelToGLMatrix(interpolatedMatrix(s, flat2D), width, height);
}

Mat4 TransformManager::glMatrixWithBaseAt(int64_t frame, float width, float height, bool flat2D) {
    if (mKeyframes.empty()) return Mat4();
    // Both factors are converted with the same width and height, so that they are multiplied in
    // one GL space.
    return glMatrixAt(frame, width, height, flat2D) * pixelToGLMatrix(mBaseMatrix, width, height);
}

float TransformManager::interpolateFloat(float a, float b, float t) {
    return lerp(a, b, t);
}

Vec3 TransformManager::interpolateVec3(const Vec3& a, const Vec3& b, float t) {
    return Vec3::lerp(a, b, t);
}

Quaternion TransformManager::interpolateRotation(const Quaternion& a, const Quaternion& b, float t) {
    // Spherical interpolation keeps the quaternion at unit length, which a plain lerp of its
    // components would not.
    return Quaternion::slerp(a, b, t);
}

}  // namespace KYVideoEngine::Core
