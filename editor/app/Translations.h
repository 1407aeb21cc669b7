#pragma once

#include <memory>
#include <vector>

#include <QLocale>
#include <QString>

class QTranslator;

namespace KYZUVideoEngine::Cutbench {

// The translations of the program's texts, installed while it lives: Qt's
// own translation of its standard dialogs (file dialogs, message boxes)
// from the system's Qt translations folder (Debian's qttranslations5-l10n),
// then the two compiled into the program, which win where they overlap.
// A translation that does not load gets a log line and leaves its texts
// in English. GUI thread, while the application object exists.
class Translations {
public:
    // The folder of Qt's translations that Qt's installation names.
    Translations();
    explicit Translations(const QString& systemFolder);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The program's language: its interface texts are Chinese, so Qt's
    // dialogs speak Chinese too, whatever the system's locale.
    static QLocale programLocale();
    // How many translations loaded and are installed.
    int installedCount() const { return static_cast<int>(mInstalled.size()); }

private:
    void install(std::unique_ptr<QTranslator> translator);

    std::vector<std::unique_ptr<QTranslator>> mInstalled;
};

}  // namespace KYZUVideoEngine::Cutbench
