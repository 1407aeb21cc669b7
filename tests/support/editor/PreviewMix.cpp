/*
 * Renders the preview's mix faster than real time: the block writer fills a memory device whose
 * clock moves only when the loop moves it. The mix is first prepared and placed at the start time,
 * then pumped tick by tick, and the device's bytes are turned into floats at the end.
 */
#include "tests/support/editor/PreviewMix.h"

#include <chrono>
#include <cstdint>

#include <QByteArray>

#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Edit/KYZUEditManager.h"
#include "editor/model/AudioBlockWriter.h"
#include "editor/model/EditManagerLock.h"
#include "editor/model/ProjectModel.h"
#include "tests/support/editor/MemoryAudioSink.h"

namespace kytest {

using namespace KYZUVideoEngine::Cutbench;

std::vector<float> previewMix(ProjectModel& model, double seconds, double from) {
    std::chrono::steady_clock::time_point now{};
    MemoryAudioSink sink(4 * 9200, [&now] { return now; });
    sink.start();
    AudioBlockWriter writer;
    {
        // The scope ends this lock before the loop takes its own, once per tick.
        EditManagerLock lock(model);
        KYEdit::KYZUAudioManager& mix = *lock.editManager()->audioManager();
        mix.prepare(2300);
        mix.setCurrentTime(from);
    }
    // Twenty ticks make a second and two more are added, so 1.0 second gives 22 ticks.
    const auto ticks = static_cast<int>(seconds * 20.0) + 2;
    for (int i = 0; i < ticks; ++i) {
        EditManagerLock lock(model);
        writer.pump(*lock.editManager()->audioManager(), sink);
        now += std::chrono::milliseconds(50);
    }
    const QByteArray bytes = sink.taken();
    const auto* frames = reinterpret_cast<const int16_t*>(bytes.constData());
    std::vector<float> left;
    // Samples are interleaved left and right, so a step of two keeps the left one; 16384 becomes
    // 0.5 and -32768 becomes -1.0.
    for (int i = 0; i + 1 < bytes.size() / 2; i += 2) left.push_back(frames[i] / 32768.0f);
    return left;
}

}  // namespace kytest
