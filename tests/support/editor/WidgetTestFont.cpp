/*
 * Registers two font files with Qt once per process, then sets the application font on each call;
 * the application object must exist first.
 */
#include "tests/support/editor/WidgetTestFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

namespace kytest {

QFont useWidgetTestFont() {
    // The static's initializer runs on the first call only, so repeated calls don't register the
    // files again.
    static const bool loaded = [] {
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"));
        return true;
    }();
    (void)loaded;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(12);
    QApplication::setFont(font);
    return font;
}

}  // namespace kytest
