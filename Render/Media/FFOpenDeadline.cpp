#include "Render/Media/FFOpenDeadline.h"

namespace KYVideoEngine::Core {
namespace {

// The deadline of the open under way on this thread; none between opens.
thread_local std::chrono::steady_clock::time_point tDeadline = std::chrono::steady_clock::time_point::max();

}  // namespace

FFOpenDeadline::FFOpenDeadline() : mPrevious(tDeadline) {
    tDeadline = std::chrono::steady_clock::now() + kLimit;
}

FFOpenDeadline::~FFOpenDeadline() {
    tDeadline = mPrevious;
}

AVFormatContext* FFOpenDeadline::makeContext() {
    AVFormatContext* context = avformat_alloc_context();
    if (!context) return nullptr;
    context->interrupt_callback.callback = &FFOpenDeadline::interrupt;
    context->interrupt_callback.opaque = nullptr;
    return context;
}

int FFOpenDeadline::interrupt(void* /*unused*/) {
    return std::chrono::steady_clock::now() > tDeadline ? 1 : 0;
}

}  // namespace KYVideoEngine::Core
