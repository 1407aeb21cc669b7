#include "editor/helper/ValueUtilities.h"

#include <algorithm>
#include <utility>

#include <QRandomGenerator64>
#include <QRegExp>

namespace KYZUVideoEngine::Cutbench {

namespace {

const char kRandomAlphabet[] = "qwertuyioplkjhgfdsazxcvbnm1234567890QWERTYUIOPLKJHGFDSAZXCVBNM!";

// The two keys of scrambleBytes: fixed, so that what one run scrambles the
// next one reads.
const QByteArray& firstScrambleKey() {
    static const QByteArray key("mqvhtrzkdcaoyuwnpbfgsexijlqmrtvk");
    return key;
}

const QByteArray& secondScrambleKey() {
    static const QByteArray key("zlwpeoqnbxtrcjdmgvkuyhsafizqmxwe");
    return key;
}

}  // namespace

QStringList nonEmptyStringList(const QString& a1, const QString& a2, const QString& a3, const QString& a4,
                               const QString& a5, const QString& a6, const QString& a7, const QString& a8,
                               const QString& a9, const QString& a10) {
    QStringList list;
    for (const QString* text : {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10}) {
        if (!text->isEmpty()) list << *text;
    }
    return list;
}

QVector<float> sortFloats(const QVector<float>& values) {
    QVector<float> sorted = values;
    for (int i = 0; i < sorted.size(); ++i) {
        int smallest = i;
        for (int j = i + 1; j < sorted.size(); ++j) {
            if (sorted[j] < sorted[smallest]) smallest = j;
        }
        std::swap(sorted[i], sorted[smallest]);
    }
    return sorted;
}

int digitsToInt(const QString& text, const QPoint& range) {
    const int end = std::clamp(range.y() == 0 ? text.size() : range.y(), 0, text.size());
    QString digits;
    for (int i = std::clamp(range.x(), 0, text.size()); i < end; ++i) {
        if (text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) digits += text[i];
    }
    return digits.toInt();
}

int randomInt(int low, int high) {
    const quint64 draw = QRandomGenerator64::global()->generate();
    const quint64 span = static_cast<quint64>(qint64(high) - qint64(low));
    return static_cast<int>(qint64(low) + static_cast<qint64>(((draw & 0xffffffffu) * span) >> 32));
}

QString randomString(int length) {
    QString text;
    for (int i = 0; i < length; ++i) text += QLatin1Char(kRandomAlphabet[randomInt(0, 63)]);
    return text;
}

bool isPhoneNumber(const QString& text) {
    QRegExp pattern(QStringLiteral(
        "^((13[0-9])|(14[5,7])|(15[0-3,5-9])|(17[0,3,5-8])|(18[0-9])|166|198|199|(147))\\d{8}$"));
    return pattern.exactMatch(text);
}

QByteArray scrambleBytes(const QByteArray& bytes) {
    QByteArray result = bytes;
    for (int i = 0; i < result.size(); ++i) {
        result[i] = static_cast<char>(result[i] ^ firstScrambleKey()[i % 32] ^ secondScrambleKey()[i % 32]);
    }
    return result;
}

}  // namespace KYZUVideoEngine::Cutbench
