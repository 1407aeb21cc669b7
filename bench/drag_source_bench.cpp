// The library's drag sources. The drag start (payload and picture, caches
// warm) of a 10-minute video and of a 1-hour audio file at zoom level 12.
// One repaint of 200 rows of a drag list with the list delegate into a
// QImage, beside a plain QListView painting the same rows (name and
// picture) with Qt's own delegate. 200 library records made from distinct
// 6000 x 4000 JPEG photos: time per record, the bytes a record's thumbnail
// holds and the run's peak memory growth, beside loading a few of the
// photos whole into QPixmaps as the thumbnail once was. Aims: a drag start
// under 50 ms, a repaint under 16 ms, at most 308 x 160 x 4 thumbnail bytes
// a record.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include <QDir>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/editor/BenchPhotos.h"
#include "bench/support/editor/EditorBench.h"
#include "editor/helper/ImageCache.h"
#include "editor/widgets/AssetItemData.h"
#include "editor/widgets/DragData.h"
#include "editor/widgets/DragListDelegate.h"
#include "editor/widgets/DragListView.h"
#include "editor/widgets/DragStart.h"
#include "tests/support/editor/TimelineRuler.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// With kColumns this gives a grid of 200 / 20 = 10 lines of tiles.
constexpr int kRows = 200;
constexpr int kColumns = 20;
const QSize kTile(156, 130);
// Few on purpose: at 32 bits a pixel one 6000 x 4000 picture holds 96,000,000 bytes, so five held
// together need about 458 MiB and 200 would need over 17 GiB.
constexpr int kWholePhotos = 5;

// The temporary folder owns the three media files and deletes them with itself, so the paths are
// good only while this object lives.
struct Files {
    QTemporaryDir folder;
    QString video;
    QString audio;
    QString jpeg;
    bool made = false;

    Files() {
        video = folder.filePath("ten-minutes.mp4");
        audio = folder.filePath("one-hour.wav");
        jpeg = folder.filePath("photo.jpg");
        const QString ffmpeg = QStringLiteral("ffmpeg -nostdin -hide_banner -loglevel error -y ");
        // A negative result means the command failed. The && chain stops at the first failure and
        // leaves made false, so one missing file skips every benchmark that checks the flag. The
        // video has 600 frames at one a second, the audio 8000 x 3600 = 28,800,000 one-byte
        // samples.
        made = kybench::runPeerCommand((ffmpeg +
                                        "-f lavfi -i testsrc2=size=320x180:rate=1:duration=600 "
                                        "-c:v libx264 -preset ultrafast -pix_fmt yuv420p " +
                                        video)
                                           .toStdString()) >= 0 &&
               kybench::runPeerCommand(
                   (ffmpeg + "-f lavfi -i sine=frequency=440:sample_rate=8000:duration=3600 -c:a pcm_u8 " +
                    audio)
                       .toStdString()) >= 0 &&
               kybench::busyPhoto({6000, 4000}).save(jpeg, "JPG", 90);
    }

    // count distinct paths of the one photo: the image cache keys by path.
    QStringList photos(const QString& prefix, int count) const {
        return kybench::linkedPhotoPaths(folder, jpeg, prefix, count);
    }
};

const Files& files() {
    // Built on the first call and kept until exit, so a run filtered to the repaint benchmarks
    // never starts ffmpeg. Callers touch it before their timed loop, which keeps the encoding out
    // of the results.
    static const Files made;
    return made;
}

// The item and the style are made before the loop, so neither is part of the measured time.
void dragStart(benchmark::State& state, const AssetItemData& item) {
    kytest::TimelineRuler ruler;
    ruler.setZoomLevel(12);
    const DragStyle style = DragStart::listViewStyle();
    benchmark::DoNotOptimize(DragStart::makePicture(item, style).cacheKey());  // warm the caches
    int width = 0;
    for (auto _ : state) {
        // The payload is freed at the end of each pass, so its destruction is timed along with its
        // making.
        const std::unique_ptr<DragData> payload = DragStart::makePayload(item, style);
        const QPixmap picture = DragStart::makePicture(item, style);
        benchmark::DoNotOptimize(picture.cacheKey());
        width = picture.width();
    }
    // The width of the last picture; 0 here would mean that the drag picture came out null.
    state.counters["picture_width"] = width;
}

void BM_DragStartVideo10min(benchmark::State& state) {
    // SkipWithError only marks the run as failed; the return is what keeps the loop from being
    // reached.
    if (!files().made) return state.SkipWithError("ffmpeg could not make the media");
    dragStart(state, AssetItemData(files().video, 1));
}

void BM_DragStartAudio1h(benchmark::State& state) {
    if (!files().made) return state.SkipWithError("ffmpeg could not make the media");
    dragStart(state, AssetItemData(files().audio, 2));
}

// Counts the rows it paints.
class CountingDelegate : public DragListDelegate {
public:
    // The height of 80 matches the icon height BM_RepaintPlainList200 sets, so both lists draw
    // pictures of like size.
    CountingDelegate() : DragListDelegate(kTile) { setThumbnailHeight(80); }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        ++painted;
        paintEntry(painter, option, index);
    }
    // Mutable because paint() is const in Qt's interface.
    mutable int painted = 0;
};

class BenchList : public DragListView {
public:
    // Each row is a copy of the one record under its own name, picture-0.png to picture-199.png.
    void fill(const AssetItemData& item) {
        for (int i = 0; i < kRows; ++i) {
            AssetItemData row = item;
            row.fileName = QStringLiteral("picture-%1.png").arg(i);
            auto* entry = new QStandardItem();
            entry->setData(QVariant::fromValue(row), Qt::UserRole);
            // The model takes ownership of the entry, so nothing here deletes it.
            itemModel()->appendRow(entry);
        }
        refreshModel();
    }
};

// Both repaint benchmarks lay out their list here, which keeps the geometry equal. The size comes
// to 3198 x 1365: 20 tiles of 156 with 78 over, and 10 of 130 with 65 over. A frame or scroll bars
// would take room from that.
void showGrid(QListView& view) {
    view.setViewMode(QListView::IconMode);
    view.setGridSize(kTile);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the grid with a little over, so every row is shown.
    view.resize(kTile.width() * kColumns + kTile.width() / 2,
                kTile.height() * (kRows / kColumns) + kTile.height() / 2);
    view.show();
    // Item views put off their layout to the event loop, which does not run here, so it is forced
    // before the first render.
    view.doItemsLayout();
}

// Loaded on the first call rather than at start-up, since a QPixmap needs the application object
// to exist.
AssetItemData listEntry() {
    static const AssetItemData item(QStringLiteral(KY_FIXTURE_DIR "/widgets_1080p.png"), 1);
    return item;
}

void BM_RepaintDragList200(benchmark::State& state) {
    BenchList view;
    CountingDelegate delegate;
    // The view does not take ownership of a delegate, so it can live on the stack.
    view.setItemDelegate(&delegate);
    view.fill(listEntry());
    showGrid(view);
    // Sized from the view, so this has to follow showGrid().
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // An untimed repaint takes the first-use costs; the count is then cleared so that its rows
    // stay out of the average.
    view.render(&image);
    delegate.painted = 0;
    for (auto _ : state) view.render(&image);
    // Rows painted over all passes divided by the passes: 10,000 over 50 gives 200, the value that
    // shows the whole list was drawn.
    state.counters["rows_per_repaint"] = double(delegate.painted) / double(state.iterations());
}

void BM_RepaintPlainList200(benchmark::State& state) {
    QListView view;
    QStandardItemModel model;
    const AssetItemData item = listEntry();
    for (int i = 0; i < kRows; ++i) {
        auto* row = new QStandardItem(QIcon(item.thumbnail), QStringLiteral("picture-%1.png").arg(i));
        model.appendRow(row);
    }
    view.setModel(&model);
    view.setIconSize(QSize(150, 80));
    showGrid(view);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    for (auto _ : state) view.render(&image);
}

// Starting from a double keeps the product from overflowing int on large pictures. 6000 x 4000 at
// 32 bits gives 96,000,000 bytes; a null pixmap gives 0.
double bytesOf(const QPixmap& picture) {
    return double(picture.width()) * picture.height() * picture.depth() / 8.0;
}

// Each run has paths of its own, so every record reads its photo afresh.
void BM_Records200Photos(benchmark::State& state) {
    if (!files().made) return state.SkipWithError("the photo could not be made");
    // Kept between calls, so repetitions use records0, records1 and so on.
    static int run = 0;
    const QStringList paths = files().photos(QStringLiteral("records%1").arg(run++), kRows);
    // Read after the links are made and just before the peak is reset, so the growth reported
    // below covers the loading and not the setup.
    const long start = kybench::residentKiB();
    kybench::resetPeakResident();
    // Holds all records to the end, so the peak includes their thumbnails together.
    std::vector<AssetItemData> records;
    double thumbnailBytes = 0;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const QString& path : paths) {
            records.emplace_back(path, 1);
            // Keeps the largest thumbnail, not the sum, to compare with the limit for one record.
            thumbnailBytes = std::max(thumbnailBytes, bytesOf(records.back().thumbnail));
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    state.counters["ms_per_record"] = seconds * 1000.0 / double(records.size());
    state.counters["thumbnail_bytes"] = thumbnailBytes;
    state.counters["peak_growth_MiB"] = double(kybench::peakResidentKiB() - start) / 1024.0;
}

void BM_WholePhotoPixmaps(benchmark::State& state) {
    if (!files().made) return state.SkipWithError("the photo could not be made");
    const QStringList paths = files().photos(QStringLiteral("whole"), kWholePhotos);
    const long start = kybench::residentKiB();
    kybench::resetPeakResident();
    // The pixmaps stay alive together too, so the peak grows with kWholePhotos and is not a figure
    // per photo.
    std::vector<QPixmap> pictures;
    double bytes = 0;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const QString& path : paths) {
            pictures.emplace_back(path);
            bytes = std::max(bytes, bytesOf(pictures.back()));
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // The counters carry the same names as in BM_Records200Photos because kRatios looks them up by
    // one name on both sides.
    state.counters["ms_per_record"] = seconds * 1000.0 / double(pictures.size());
    state.counters["thumbnail_bytes"] = bytes;
    state.counters["peak_growth_MiB"] = double(kybench::peakResidentKiB() - start) / 1024.0;
}

// The initializer runs before main. The names must match the registered ones exactly, including
// the /iterations:1 that the library appends when a count is fixed. A last argument names the
// counter to divide.
const bool kRatios = [] {
    kybench::RatioReporter::addRatio("drag list repaint, 200 rows / plain list view", "BM_RepaintDragList200",
                                     "BM_RepaintPlainList200");
    kybench::RatioReporter::addRatio("ms per record / whole QPixmap", "BM_Records200Photos/iterations:1",
                                     "BM_WholePhotoPixmaps/iterations:1", "ms_per_record");
    kybench::RatioReporter::addRatio("thumbnail bytes per record / whole QPixmap",
                                     "BM_Records200Photos/iterations:1", "BM_WholePhotoPixmaps/iterations:1",
                                     "thumbnail_bytes");
    return true;
}();

}  // namespace

BENCHMARK(BM_DragStartVideo10min)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStartAudio1h)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintDragList200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintPlainList200)->Unit(benchmark::kMillisecond);
// Fixed at one pass: further passes would append to the same vector and meet paths already in the
// image cache, spoiling both the time and the memory figures.
BENCHMARK(BM_Records200Photos)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholePhotoPixmaps)->Iterations(1)->Unit(benchmark::kMillisecond);

KY_EDITOR_BENCHMARK_MAIN();
