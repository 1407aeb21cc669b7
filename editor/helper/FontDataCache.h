#pragma once

#include <map>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace KYZUVideoEngine::Cutbench {

// The fonts that text clips may use: eight Chinese faces, each with the
// name offered to the user (four carry a style word), the family name the
// font database lists it under and the file that holds it. It answers
// which names to offer (the installed faces), which file belongs to a name
// or a name to a file, and the default font file that new text clips and
// the engine get: the "simfang.ttf" face's, or, where no font folder holds
// that file, WenQuanYi Micro Hei's "wqy-microhei.ttc", so that Chinese
// text draws; empty when neither is there. A font folder is searched with
// its subfolders (Linux packages install each face in a folder of its
// own). Beside the eight faces it offers the installed families that can
// draw the program's language, as the system's font configuration lists
// them, each under its family name with the file of its regular face.
// Filled once, never changed: any thread may read it.
class FontDataCache : public QObject {
public:
    // An installed family and the full path of the file that draws it.
    struct SystemFont {
        QString family;
        QString file;
    };

    // Made on the first call from the font database's families, the
    // system's font folders and the families that draw Chinese
    // (installedFontsFor with "zh-cn"); never destroyed.
    static FontDataCache* instance();
    // The table over these installed families, font folders and system
    // families (a family of the eight, or one named twice, is taken once).
    FontDataCache(const QStringList& installedFamilies, const QStringList& fontFolders,
                  const QList<SystemFont>& systemFonts = {});
    // The families fontconfig knows that cover the language (an RFC 3066
    // tag such as "zh-cn"), in name order, each with the file of its face
    // nearest to upright regular. Only the first face of a collection file
    // is taken: the engine draws a file's first face.
    static QList<SystemFont> installedFontsFor(const char* language);

    // The offered names of the installed faces of the eight, in the font
    // database's order, then the system families.
    QStringList familyNames() const;
    // The full path of the face's file in the first font folder holding it;
    // empty for a name outside the table or a file in no folder.
    QString fontFileForFamily(const QString& name) const;
    // The offered name of a font file name (no folder); empty otherwise.
    QString familyForFontFile(const QString& file) const;
    // The family the font database lists an offered name under.
    QString systemFamilyOf(const QString& name) const;
    QString defaultFontFile() const;

private:
    QString findFontFile(const QString& fileName) const;

    std::map<QString, QString> mNames;
    std::map<QString, QString> mFiles;
    std::map<QString, QString> mReverse;
    // System family to its file's full path, and file name to family.
    std::map<QString, QString> mSystemFiles;
    std::map<QString, QString> mSystemReverse;
    QStringList mOffered;
    QStringList mFolders;
};

}  // namespace KYZUVideoEngine::Cutbench
