#pragma once

#include <memory>

#include <QFont>

class QApplication;

namespace KYZUVideoEngine::Cutbench {

class MainWindow;
class Translations;

// The steps of the program's start, in the order the program takes them,
// up to the event loop.

// Organisation, application and display name "Reelwick", no domain: the
// user settings live in "Reelwick/Reelwick.conf" of the user's
// configuration folder.
void applyApplicationNames();
// Before the application object: high-DPI scaling, the editor's style,
// the names, software OpenGL.
void prepareApplication();
// Local 8-bit text is UTF-8, whatever the system locale says, so that file
// names and texts pass through Qt's 8-bit conversions unchanged.
void useUtf8ForLocalText();
// The font scaled by dpi / 96 in floating point, the point size truncated;
// a font sized in pixels stays as it is.
QFont fontScaledForDpi(const QFont& font, double dpi);
// The application font at the screen's horizontal DPI, with WenQuanYi
// Micro Hei after its family for the Chinese texts.
void scaleApplicationFont();
// The main window, at least 1100 x 720, shown.
std::unique_ptr<MainWindow> showMainWindow();

// The running editor, what main keeps until the event loop ends; destroyed
// window first, the application last.
class EditorSession {
public:
    EditorSession(int& argc, char** argv);
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    QApplication& application() const { return *mApplication; }
    MainWindow& mainWindow() const { return *mMainWindow; }
    // The event loop; its result is the program's.
    int exec();

private:
    std::unique_ptr<QApplication> mApplication;
    std::unique_ptr<Translations> mTranslations;
    std::unique_ptr<MainWindow> mMainWindow;
};

// Everything main does before the event loop.
std::unique_ptr<EditorSession> startEditor(int& argc, char** argv);

}  // namespace KYZUVideoEngine::Cutbench
