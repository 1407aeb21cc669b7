#include "editor/widgets/FileDialogColumns.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLayout>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStyle>
#include <QTreeView>

namespace KYZUVideoEngine::Cutbench {

namespace {

// The detail view's columns, as Qt's file system model orders them.
enum Column { kSizeColumn = 1, kTypeColumn = 2, kDateColumn = 3 };
// Room beyond the item view's own margins, for fonts whose glyphs overhang.
constexpr int kSlack = 8;

QStringList sizeSamples() {
    const QLocale locale = QLocale::system();
    QStringList samples{locale.formattedDataSize(1023)};
    double unit = 1024.0;
    for (int power = 1; power <= 4; ++power, unit *= 1024.0)
        samples << locale.formattedDataSize(static_cast<qint64>(1023.99 * unit));
    return samples;
}

// The kinds Qt's model names: a folder's, and the MIME comment of every
// suffix the dialog's filters let through.
QStringList typeSamples(const QFileDialog& dialog) {
    QStringList samples{QCoreApplication::translate("QFileDialog", "Folder", "All other platforms"),
                        QStringLiteral("Folder")};
    const QMimeDatabase mimes;
    const QRegularExpression suffix(QStringLiteral("\\*\\.([^\\s)]+)"));
    for (const QString& filter : dialog.nameFilters()) {
        for (auto match = suffix.globalMatch(filter); match.hasNext();) {
            const QMimeType type = mimes.mimeTypeForFile(QStringLiteral("x.") + match.next().captured(1),
                                                         QMimeDatabase::MatchExtension);
            samples << (type.comment().isEmpty() ? type.name() : type.comment());
        }
    }
    return samples;
}

// Modification times as Qt's model writes them, with the widest fields.
QStringList dateSamples() {
    const QLocale locale = QLocale::system();
    QStringList samples;
    for (int month = 1; month <= 12; ++month) {
        for (int hour : {10, 23})
            samples << locale.toString(QDateTime(QDate(2028, month, 28), QTime(hour, 58, 58)),
                                       QLocale::ShortFormat);
    }
    return samples;
}

int widestText(const QTreeView& view, const QStringList& texts) {
    const QFontMetrics metrics(view.font());
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view);
    int widest = 0;
    for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest + 2 * (margin + 1) + kSlack;
}

// Widens the column to its texts; returns its width.
int widenColumn(QTreeView& view, int column, const QStringList& texts) {
    QHeaderView* header = view.header();
    const int wanted =
        std::max({header->sectionSize(column), header->sectionSizeHint(column), widestText(view, texts)});
    header->resizeSection(column, wanted);
    return wanted;
}

// The view holds the columns and a vertical scroll bar beside them. The
// splitter gives the side bar part of what the dialog gains, so it may take
// a second step.
void widenDialog(QFileDialog& dialog, QTreeView& view, int columnsWidth) {
    if (!dialog.testAttribute(Qt::WA_Resized)) dialog.resize(dialog.sizeHint());
    const int wanted = columnsWidth + view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    for (int step = 0; step < 4; ++step) {
        if (QLayout* layout = dialog.layout()) layout->activate();
        const int missing = wanted - view.viewport()->width();
        if (missing <= 0) return;
        dialog.resize(dialog.width() + missing, dialog.height());
    }
}

}  // namespace

void showColumnsWhole(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view || view->header()->count() <= kDateColumn) return;
    dialog.ensurePolished();
    int width = view->header()->sectionSize(0);
    width += widenColumn(*view, kSizeColumn, sizeSamples());
    width += widenColumn(*view, kTypeColumn, typeSamples(dialog));
    width += widenColumn(*view, kDateColumn, dateSamples());
    widenDialog(dialog, *view, width);
}

}  // namespace KYZUVideoEngine::Cutbench
