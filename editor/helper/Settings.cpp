#include "editor/helper/Settings.h"

namespace KYZUVideoEngine::Cutbench {

QSettings& Settings::instance() {
    static QSettings* const settings = new QSettings();
    return *settings;
}

bool Settings::contains(const QString& key) {
    return instance().contains(key);
}

void Settings::sync() {
    instance().sync();
}

QString Settings::string(const QString& key, const QString& defaultValue) {
    if (!contains(key)) {
        setString(key, defaultValue);
        return defaultValue;
    }
    return instance().value(key, QVariant()).toString();
}

int Settings::intValue(const QString& key, int defaultValue) {
    if (!contains(key)) {
        setInt(key, defaultValue);
        return defaultValue;
    }
    return instance().value(key, QVariant()).toInt();
}

bool Settings::boolValue(const QString& key, bool defaultValue) {
    if (!contains(key)) {
        setBool(key, defaultValue);
        return defaultValue;
    }
    return instance().value(key, QVariant()).toBool();
}

void Settings::setString(const QString& key, const QString& value) {
    instance().setValue(key, QVariant(value));
    sync();
}

void Settings::setInt(const QString& key, int value) {
    instance().setValue(key, QVariant(value));
    sync();
}

void Settings::setBool(const QString& key, bool value) {
    instance().setValue(key, QVariant(value));
    sync();
}

}  // namespace KYZUVideoEngine::Cutbench
