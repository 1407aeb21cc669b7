/*
 * Loads up to three translators and registers them with the application, in an order that decides
 * which one answers first. A catalogue that fails to load is logged and skipped, so the vector
 * holds just the translators that are installed, and the destructor takes those out again.
 */
#include "editor/app/Translations.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace KYZUVideoEngine::Cutbench {

namespace {

const char* const kQtCatalogue = "qtbase";

std::unique_ptr<QTranslator> loadCompiledIn(const QString& path) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(path)) return translator;
    qWarning().noquote() << "Translations: the program's translation" << path << "does not load";
    return nullptr;
}

}  // namespace

Translations::Translations() : Translations(QLibraryInfo::location(QLibraryInfo::TranslationsPath)) {}

Translations::Translations(const QString& systemFolder) {
    auto qt = std::make_unique<QTranslator>();
    // This overload tries names from the most specific on, such as qtbase_zh_CN.qm before
    // qtbase_zh.qm.
    if (qt->load(programLocale(), QString::fromLatin1(kQtCatalogue), QStringLiteral("_"), systemFolder)) {
        install(std::move(qt));
    } else {
        qWarning().noquote() << "Translations: no"
                             << QStringLiteral("%1_%2.qm").arg(kQtCatalogue, programLocale().name()) << "in"
                             << QDir::toNativeSeparators(systemFolder)
                             << "(package qttranslations5-l10n): Qt's own dialogs stay in English";
    }
    // Installed last, searched first.
    install(loadCompiledIn(QStringLiteral(":/languages/qt_zh_CN.qm")));
    install(loadCompiledIn(QStringLiteral(":/languages/widgets.qm")));
}

Translations::~Translations() {
    // Unregisters in the reverse order of installation, before the vector frees the translators.
    for (auto it = mInstalled.rbegin(); it != mInstalled.rend(); ++it)
        QCoreApplication::removeTranslator(it->get());
}

QLocale Translations::programLocale() {
    return QLocale(QLocale::Chinese, QLocale::China);
}

void Translations::install(std::unique_ptr<QTranslator> translator) {
    if (!translator) return;
    // The application keeps only the raw pointer. Moving the unique_ptr into the vector does not
    // move the translator, so that pointer stays valid.
    QCoreApplication::installTranslator(translator.get());
    mInstalled.push_back(std::move(translator));
}

}  // namespace KYZUVideoEngine::Cutbench
