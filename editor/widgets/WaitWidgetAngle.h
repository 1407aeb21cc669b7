#pragma once

#include <map>

#include <QObject>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// The rotations of the busy wheels painted without a widget, one per text
// key, for the life of the process. Painting code on the GUI thread only.
class WaitWidgetAngle : public QObject {
public:
    // Made on first use, never destroyed.
    static WaitWidgetAngle* instance();

    // 0 for a new key; every later call advances the key by 45 degrees.
    int nextAngle(const QString& key);

private:
    WaitWidgetAngle() = default;

    std::map<QString, int> mAngles;
};

}  // namespace KYZUVideoEngine::Cutbench
