#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

namespace KYZUVideoEngine::Cutbench {

// Small value helpers of the editor's utility package. Any thread; the
// random ones draw from Qt's process-wide generator.

// The non-empty texts among the arguments, in argument order: panels build
// their tab titles and icon lists with it.
QStringList nonEmptyStringList(const QString& a1 = {}, const QString& a2 = {}, const QString& a3 = {},
                               const QString& a4 = {}, const QString& a5 = {}, const QString& a6 = {},
                               const QString& a7 = {}, const QString& a8 = {}, const QString& a9 = {},
                               const QString& a10 = {});

// The values in ascending order (a selection sort of a copy: the first of
// equal smallest values is taken first).
QVector<float> sortFloats(const QVector<float>& values);

// The decimal digits of text from index range.x() up to, not including,
// range.y() (0 meaning the text's end), read as one int; 0 when there are
// none or they do not fit. A range reaching outside the text is cut to it.
int digitsToInt(const QString& text, const QPoint& range);

// A uniform draw with low <= result < high; high must be above low.
int randomInt(int low, int high);
// length characters of letters, digits and "!"; empty for length <= 0.
QString randomString(int length);

// Whether the text is an eleven-digit mobile number of the listed blocks.
bool isPhoneNumber(const QString& text);

// The bytes combined with two fixed 32-letter keys by exclusive or; applying
// it twice gives the bytes back.
QByteArray scrambleBytes(const QByteArray& bytes);

}  // namespace KYZUVideoEngine::Cutbench
