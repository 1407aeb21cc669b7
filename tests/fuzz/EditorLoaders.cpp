// The editor's readers of outside input: JSON files of packages and
// projects (UTF-8 or GBK text), and the user settings file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTextCodec>

#include "editor/helper/JsonFiles.h"
#include "editor/helper/Settings.h"
#include "tests/fuzz/FuzzLoader.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

std::string gbkOf(const char* utf8) {
    // Without a GBK codec the UTF-8 bytes are returned unchanged, so the seed list keeps its
    // length.
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    return gbk ? gbk->fromUnicode(QString::fromUtf8(utf8)).toStdString() : std::string(utf8);
}

// The settings live in a folder of the harness's own, for the whole run.
QSettings& fuzzSettings() {
    // The static runs this setup once, and keeps the folder until the program ends. The variable
    // and both names must be set before the first Settings::instance(), because QSettings works
    // out its file's place from them when it is constructed.
    static const std::unique_ptr<kytest::TempDir> folder = [] {
        auto made = std::make_unique<kytest::TempDir>();
        // The last argument replaces a value already set, which keeps the run away from the user's
        // real settings.
        setenv("XDG_CONFIG_HOME", made->path().c_str(), 1);
        QCoreApplication::setOrganizationName(QStringLiteral("Reelwick"));
        QCoreApplication::setApplicationName(QStringLiteral("Reelwick"));
        return made;
    }();
    return Settings::instance();
}

}  // namespace

KY_FUZZ_LOADER(editor_json_file, kytest::FuzzFormat::kJson, 300, [] {
    return std::vector<std::string>{R"({"duration": 3.0, "fps": 25, "name": "默认内容"})",
                                    gbkOf(R"({"duration": 2.5, "fps": 30, "name": "贴纸"})"),
                                    R"([1, 2, {"a": [true, null, "x"]}])"};
})
(const std::string& input, kytest::FuzzScratch& scratch) {
    const std::string path = scratch.write("config.json", input);
    const std::unique_ptr<QJsonDocument> document = readJsonFile(QString::fromStdString(path));
    if (!document) return;
    // For a document that holds an array, like the third seed, this is an empty object, and the
    // lookups below give 0.
    const QJsonObject object = document->object();
    (void)object.value(QStringLiteral("duration")).toDouble();
    (void)object.value(QStringLiteral("fps")).toInt();
    (void)decodeText(QByteArray::fromStdString(input)).size();
}

KY_FUZZ_LOADER(editor_settings, kytest::FuzzFormat::kBinary, 200, [] {
    // The doubled backslashes leave the escapes in the file as text, for the settings reader to
    // resolve.
    return std::vector<std::string>{
        "[asset]\nuploadFile=/home/user/media\n",
        "[asset]\nuploadFile=\"D:/\\xe7\\xb4\\xa0\\xe6\\x9d\\x90\"\n[test]\ncount=12\nflag=true\n",
        "[%General]\nkey=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5)\n"};
})
(const std::string& input, kytest::FuzzScratch& /*scratch*/) {
    QSettings& settings = fuzzSettings();
    {
        // The block closes the file, and so flushes it, before the sync below looks at it.
        QFile file(settings.fileName());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        file.write(input.data(), static_cast<qint64>(input.size()));
    }
    // The file was changed behind the settings object, which may still hold the previous input's
    // keys until it syncs.
    Settings::sync();
    // The keys come from the input, and each is read as all three types, so "flag=true" is also
    // asked for as a number.
    for (const QString& key : settings.allKeys()) {
        (void)Settings::string(key, QString());
        (void)Settings::intValue(key, 0);
        (void)Settings::boolValue(key, false);
    }
    (void)Settings::string(QStringLiteral("asset/uploadFile"), QString());
}
