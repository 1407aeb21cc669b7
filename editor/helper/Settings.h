#pragma once

#include <QSettings>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// The values that outlive a run of the editor, in one process-wide
// QSettings: the native format in the user's configuration folder, under
// the organisation and application names the program sets at start-up
// ("Reelwick/Reelwick.conf"). Reading a key that is not there stores the
// caller's default at once; every write reaches the file at once. Keys in
// use: "asset/uploadFile" (text, empty by default), the folder of the last
// media import. Used from the GUI thread.
class Settings {
public:
    Settings() = delete;

    // Made on first use, never destroyed.
    static QSettings& instance();
    static bool contains(const QString& key);
    static void sync();

    static QString string(const QString& key, const QString& defaultValue);
    // A stored text that is no number reads as 0, not as the default.
    static int intValue(const QString& key, int defaultValue);
    static bool boolValue(const QString& key, bool defaultValue);

    static void setString(const QString& key, const QString& value);
    static void setInt(const QString& key, int value);
    static void setBool(const QString& key, bool value);
};

}  // namespace KYZUVideoEngine::Cutbench
