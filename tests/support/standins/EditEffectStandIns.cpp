// The transition of the edit interface as the tracks see it before the
// effect subsystem builds it. It holds any valid transition package
// (resource type 10) without reading its template, and draws solid green
// over the whole target: tests see where the composite put it. The managers
// are in EditEffectManagerStandIns.cpp.
#include <rapidjson/document.h>

#include <string>

#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeFunctions.h"
#include "Render/Edit/KYBaseEffectImpl.h"
#include "Render/Edit/KYPackage.h"
#include "Render/Edit/KYRenderTrackImpl.h"
#include "Render/Edit/KYTransitionEffectImpl.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderComp.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

// ---- transition ----

KYTransitionEffectImpl::KYTransitionEffectImpl(KYRenderTrackImpl* track)
    : KYBaseEffectImpl(track, KYZUEffectTypeTransition) {
    setFollowType(2);
    setExtendType(2);
}

KYTransitionEffectImpl::KYTransitionEffectImpl(KYRenderTrackImpl* track, const KYTransitionEffectImpl& source)
    : KYZUBaseEffect(), KYBaseEffectImpl(track, source) {
    setResource(KYZUResource(), nullptr);
}

KYTransitionEffectImpl::KYTransitionEffectImpl(KYRenderTrackImpl* track, const rapidjson::Value& object)
    : KYBaseEffectImpl(track, KYZUEffectTypeTransition) {
    fromJson(object);
}

KYTransitionEffectImpl::~KYTransitionEffectImpl() {
    delete mPackage;
}

bool KYTransitionEffectImpl::setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) {
    if (!package.isValid()) {
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return false;
    }
    if (package.resourceType() != KYZUResourceTypeTransition) {
        setErrorCode(error, KYZU_ERROR_RESOURCE_TYPE);
        return false;
    }
    KYPackage* made = KYPackage::create(package, mTrack ? mTrack->editManagerInternal() : nullptr);
    if (!made) {
        setErrorCode(error, KYZU_ERROR_INVALID_ARGUMENT);
        return false;
    }
    delete mPackage;
    mPackage = made;
    setErrorCode(error, KYZU_ERROR_NONE);
    return true;
}

const KYZUResource* KYTransitionEffectImpl::resource() {
    return mPackage ? &mPackage->resource() : nullptr;
}
KYPackage* KYTransitionEffectImpl::package() {
    return mPackage;
}
void KYTransitionEffectImpl::unload() {
    delete mPackage;
    mPackage = nullptr;
    setDuration(0.0);
}
void KYTransitionEffectImpl::setFirstTexture(GLTexture texture) {
    mFirstTexture = texture;
}
void KYTransitionEffectImpl::setSecondTexture(GLTexture texture) {
    mSecondTexture = texture;
}
void KYTransitionEffectImpl::prepareRender() {}
void KYTransitionEffectImpl::renderTransition(const TimeUnit& /*compositeTime*/, RenderComp* comp) {
    OpenGLSuite* gl = openGLSuite();
    if (!gl || !comp || comp->currentTexture().isEmpty()) return;
    GLint previous = 0;
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    gl->glGenFramebuffers(1, &framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               comp->currentTexture().id(), 0);
    gl->glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    gl->glDeleteFramebuffers(1, &framebuffer);
}
void KYTransitionEffectImpl::prefetch(const TimeUnit& /*compositeTime*/, FrameRequestMap& /*requests*/) {}
RenderComp* KYTransitionEffectImpl::mainComp() {
    return nullptr;
}
void KYTransitionEffectImpl::releaseGL() {}

void KYTransitionEffectImpl::fromJson(const rapidjson::Value& effectObject) {
    KYBaseEffectImpl::fromJson(effectObject);
}

void KYTransitionEffectImpl::toJson(KYJsonWriter& writer) {
    writer.StartObject();
    KYBaseEffectImpl::toJson(writer);
    writer.Key("tran");
    writer.StartObject();
    writer.EndObject();
    writer.EndObject();
}

}  // namespace KYEdit
