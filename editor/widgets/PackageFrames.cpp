/*
 * Reads a package's length from its config.json and converts it to the project's frame rate,
 * turning unusable values into 0.
 */
#include "editor/widgets/PackageFrames.h"

#include <cmath>
#include <limits>
#include <memory>

#include <QJsonDocument>
#include <QJsonObject>

#include "editor/helper/JsonFiles.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// The value when it is a whole number within the int range, else 0.
int wholeNumber(const QJsonValue& value) {
    // JSON numbers arrive as doubles: 3.0 gives 3, while 2.5 or the string "3" gives 0.
    if (!value.isDouble()) return 0;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number) return 0;
    // Checked before the cast, since converting a double outside the int range is undefined.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(number);
}

}  // namespace

int clampedFrameCount(double frames) {
    if (!std::isfinite(frames) || frames <= 0.0) return 0;
    if (frames >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    // Drops the fraction, so 37.5 frames become 37.
    return static_cast<int>(frames);
}

int packageFrames(const QString& folder, int fps) {
    const std::unique_ptr<QJsonDocument> config = readJsonFile(folder + QStringLiteral("/config.json"));
    if (!config || !config->isObject()) return 0;
    const QJsonObject object = config->object();
    const int duration = wholeNumber(object.value(QStringLiteral("duration")));
    const int packageFps = wholeNumber(object.value(QStringLiteral("fps")));
    if (packageFps <= 0) return 0;
    // 45 frames at 30 are 1.5 seconds, which at 25 make 37.5. A negative duration or rate product
    // ends as 0 in clampedFrameCount.
    const float frames =
        static_cast<float>(duration) / static_cast<float>(packageFps) * static_cast<float>(fps);
    return clampedFrameCount(frames);
}

}  // namespace KYZUVideoEngine::Cutbench
