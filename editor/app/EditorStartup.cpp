/*
 * Brings the editor up inside the session's constructor and takes it down in its destructor.
 * Settings that Qt reads while the application object is being made come first, then that object,
 * then the steps that need it: fonts, translations and the window. The free functions are single
 * steps of this sequence and rely on being called in that order.
 */
#include "editor/app/EditorStartup.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QTextCodec>

#include "editor/app/AppStyle.h"
#include "editor/app/MainWindow.h"
#include "editor/app/Translations.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

const char* const kName = "Reelwick";
const QString kChineseFallbackFamily = QStringLiteral("WenQuanYi Micro Hei");

}  // namespace

void applyApplicationNames() {
    QCoreApplication::setOrganizationName(QString::fromUtf8(kName));
    QCoreApplication::setApplicationName(QString::fromUtf8(kName));
}

void prepareApplication() {
    // Qt reads this while constructing the application object; set later, it would have no effect.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication::setStyle(new AppStyle());
    applyApplicationNames();
    // Asks for software GL. Qt reads the attribute only where it loads its
    // GL library at run time (Windows); on Linux the GL is the system's,
    // Mesa's software rasteriser on a machine without a GPU.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL, true);
}

void useUtf8ForLocalText() {
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

QFont fontScaledForDpi(const QFont& font, double dpi) {
    QFont scaled = font;
    // 96 DPI leaves the size alone. At 144 the factor is 1.5, so 9 points give 13.5, cut to 13.
    const float factor = static_cast<float>(dpi) / 96.0f;
    const qreal points = font.pointSizeF();
    // Qt reports -1 points for a font sized in pixels.
    if (points > 0) scaled.setPointSize(static_cast<int>(static_cast<float>(points) * factor));
    return scaled;
}

void scaleApplicationFont() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    QFont font = QApplication::font();
    if (screen) font = fontScaledForDpi(font, screen->logicalDotsPerInchX());
    QStringList families{font.family()};
    // Qt tries the families in order, so the fallback serves the characters the first one lacks.
    // The test avoids listing it twice.
    if (!families.contains(kChineseFallbackFamily)) families << kChineseFallbackFamily;
    font.setFamilies(families);
    QApplication::setFont(font);
}

std::unique_ptr<MainWindow> showMainWindow() {
    auto window = std::make_unique<MainWindow>();
    window->setMinimumSize(1100, 720);
    window->show();
    return window;
}

EditorSession::EditorSession(int& argc, char** argv) {
    prepareApplication();
    // QApplication keeps the reference to argc, so argc and argv must outlive the session.
    mApplication = std::make_unique<QApplication>(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/favicon.ico")));
    QCoreApplication::setApplicationName(QString::fromUtf8(kName));
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8(kName));
    useUtf8ForLocalText();
    QCoreApplication::processEvents();
    // Needs the application for its screen, and runs before the window so that its widgets start
    // with the scaled font.
    scaleApplicationFont();
    mTranslations = std::make_unique<Translations>();
    mMainWindow = showMainWindow();
}

EditorSession::~EditorSession() {
    // Widgets must be gone before the application object, which is destroyed after this body with
    // the remaining members.
    mMainWindow.reset();
    mTranslations.reset();
}

int EditorSession::exec() {
    return mApplication->exec();
}

std::unique_ptr<EditorSession> startEditor(int& argc, char** argv) {
    return std::make_unique<EditorSession>(argc, argv);
}

}  // namespace KYZUVideoEngine::Cutbench
