#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class QTemporaryDir;

namespace kybench {

// A picture with detail everywhere (400 coloured boxes from a fixed seed),
// so that neither a benchmark nor its peer can skip work on flat areas.
QImage busyPhoto(QSize size);

// count distinct paths in folder, each a link to the one photo, named
// "<prefix>-<i>.jpg": the image cache keys by path, so each is a new entry.
QStringList linkedPhotoPaths(const QTemporaryDir& folder, const QString& photo, const QString& prefix,
                             int count);

}  // namespace kybench
