/*
 * Shows a graphics view over a 1920 x 1080 project, sends it mouse and wheel events, and reads the
 * outcome from the clip's model, the controller's signals and the rendered pixels. Events are in
 * view pixels and clip values in canvas units: on a 960 x 540 view one pixel is two units. A test
 * makes the view, then a clip, and hands the clip to the view, which shows a frame for it through
 * one controller object. Two tests need no view and set rectangles and angles on the editor
 * objects directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "editor/canvas/EditorControllerObject.h"
#include "editor/canvas/EditorGraphicsView.h"
#include "editor/canvas/EditorMaskObject.h"
#include "editor/canvas/EditorTransformObject.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/ItemMaskModel.h"
#include "tests/editor/model/ProjectModelFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

using Zone = EditorControllerObject::HitZone;

// A canvas of its own over a 1920 x 1080 project, with clips of a still.
class CanvasTest : public kytest::ProjectModelFixture {
protected:
    void SetUp() override {
        kytest::ProjectModelFixture::SetUp();
        player(true);
    }
    // The view goes first because its editor refers to the clip, and both go before the base class
    // takes down what it set up.
    void TearDown() override {
        mView.reset();
        mClip.reset();
        kytest::ProjectModelFixture::TearDown();
    }

    // A second call replaces the view, so a reference from an earlier call is no longer valid. The
    // events of showing and resizing are let through before the view is returned, so that a test
    // reads the matrix for the size it asked for.
    EditorGraphicsView& view(QSize size) {
        mView = std::make_unique<EditorGraphicsView>();
        mView->resize(size);
        mView->show();
        QApplication::processEvents();
        return *mView;
    }
    // A clip at its pixel size (a new one is fitted into the canvas), its
    // top-left corner at the point.
    AssetTrackItemModel& clip(int width, int height, QPointF topLeft) {
        // The clip of an earlier call is destroyed here, and references to it end with it.
        mClip = std::make_unique<AssetTrackItemModel>(still(width, height), 0);
        mClip->setScale(QPointF(1, 1));
        mClip->setPosition(topLeft);
        return *mClip;
    }

    // Mouse events on the view's viewport, at view pixels.
    void send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // Qt gives a move no button of its own; those held down go in the buttons argument. For a
        // release it is the other way round: the left button is named, and the held ones are
        // already none.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, mView->viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(mView->viewport(), &event);
    }
    void hover(QPoint at) { send(QEvent::MouseMove, at, Qt::NoButton); }
    // The hover comes first so that the controller has chosen the zone under the pointer before
    // the press. There is a single move with the button down, so a drag that takes effect adds one
    // to the signal counts.
    void drag(QPoint from, QPoint to) {
        hover(from);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    // A fresh editor works the box out from the model, apart from the one the view holds. With no
    // clip the box is empty.
    QRectF frame() const { return EditorTransformObject(mClip.get()).boundingRect(); }

    std::unique_ptr<EditorGraphicsView> mView;
    std::unique_ptr<AssetTrackItemModel> mClip;
};

}  // namespace

TEST_F(CanvasTest, TheProjectIsFittedIntoTheViewAndCentred) {
    struct Case {
        QSize view;
        QPointF origin;
        QPointF corner;
    };
    // Both views scale by 0.5, the height deciding: 540 / 1080. The picture is then 960 wide,
    // which leaves (1000 - 960) / 2 = 20 on either side of the wider view.
    const Case cases[] = {{{1000, 540}, {20, 0}, {980, 540}}, {{960, 540}, {0, 0}, {960, 540}}};
    for (const Case& c : cases) {
        const QMatrix canvas = view(c.view).canvasMatrix();
        EXPECT_EQ(canvas.map(QPointF(0, 0)), c.origin) << c.view.width();
        EXPECT_EQ(canvas.map(QPointF(1920, 1080)), c.corner) << c.view.width();
        EXPECT_EQ(mView->controllerObject()->itemMatrix(), canvas);
    }
}

TEST_F(CanvasTest, TheTransformFrameIsTheClipsBoxAndARectangleBecomesItsScale) {
    AssetTrackItemModel& media = clip(1000, 500, QPointF(100, 100));
    EditorTransformObject editor(&media);
    EXPECT_EQ(editor.boundingRect(), QRectF(100, 100, 1000, 500));
    media.setRotation(30);
    // The centre is (100 + 1000 / 2, 100 + 500 / 2) = (600, 350), the one point a turn leaves in
    // place.
    EXPECT_EQ(editor.matrix().map(QPointF(600, 350)), QPointF(600, 350)) << "it turns about the centre";
    EXPECT_FLOAT_EQ(editor.handleScale(), 1.0f);
    EXPECT_EQ(editor.frameColor(), QColor("#9b0a0a"));

    // The new rectangle has the same centre, 50 + 550 = 600 and 75 + 275 = 350, and 1100 / 1000
    // gives the scale 1.1. The position stays at 100 although the box now starts at 50: it is the
    // corner of the box before scaling, and the scale spreads about the centre.
    editor.setRect(QRectF(50, 75, 1100, 550));
    EXPECT_NEAR(media.scale().x(), 1.1, 1e-6);
    EXPECT_NEAR(media.scale().y(), 1.1, 1e-6);
    EXPECT_NEAR(media.position().x(), 100, 1e-4);
    EXPECT_NEAR(media.position().y(), 100, 1e-4);
    const QRectF again = editor.boundingRect();
    EXPECT_NEAR(again.x(), 50, 1e-3);
    EXPECT_NEAR(again.width(), 1100, 1e-3);
    EXPECT_NEAR(again.center().x(), 600, 1e-3);

    media.setRotation(45.7f);
    // The editor gives whole degrees and drops the fraction, while the model keeps 45.7.
    EXPECT_EQ(editor.rotation(), 45);
    // From 45.7: 405.2, less 360, in whole degrees.
    editor.rotate(true, 0);
    editor.rotate(false, 359.5f);
    EXPECT_FLOAT_EQ(media.rotation(), 45.0f);
    editor.rotate(false, 20.0f);
    EXPECT_FLOAT_EQ(media.rotation(), 65.0f);
    editor.rotate(false, NAN);
    EXPECT_FLOAT_EQ(media.rotation(), 65.0f) << "no angle is written as NaN";

    // An editor may have no clip: writing to it does nothing, and its box and matrix are the
    // default ones.
    EditorTransformObject none(nullptr);
    none.setRect(QRectF(0, 0, 10, 10));
    EXPECT_EQ(none.boundingRect(), QRectF());
    EXPECT_EQ(none.matrix(), QMatrix());
}

TEST_F(CanvasTest, TheMaskFrameIsTheMasksBoxThroughTheClip) {
    AssetTrackItemModel& media = clip(1000, 500, QPointF(100, 100));
    ItemMaskModel& mask = *media.maskModel();
    mask.setMaskType(2);
    EditorMaskObject editor(&media);
    EXPECT_EQ(editor.frameColor(), QColor("#FFFF00"));
    // The mask's box in the middle of the clip's content, the content's
    // corner at the clip's own corner on the canvas.
    const QRectF box(QPointF(375, 125), QSizeF(mask.width(), mask.height()));
    // A corner at (375, 125) and a centre at (500, 250) fit together only if the new mask is 250 x
    // 250.
    EXPECT_EQ(box.center(), QPointF(500, 250));
    EXPECT_EQ(editor.boundingRect(), box);
    EXPECT_EQ(editor.matrix().map(QPointF(0, 0)), QPointF(100, 100));

    // The rectangle is in the clip's content coordinates, for the matrix carries the clip's place:
    // (10, 20) here is (110, 120) on the canvas.
    editor.setRect(QRectF(10, 20, box.width() * 2, box.height() * 2));
    EXPECT_NEAR(mask.scale().x(), 2.0, 1e-6);
    const QRectF placed = editor.boundingRect();
    EXPECT_NEAR(placed.x(), 10, 1e-3);
    EXPECT_NEAR(placed.y(), 20, 1e-3);
    editor.rotate(true, 0);
    editor.rotate(false, 90.7f);
    // The mask's angle loses its fraction as the clip's does.
    EXPECT_EQ(mask.rotation(), 90);
}

TEST_F(CanvasTest, ThePointerOnTheFrameChoosesTheZone) {
    // Half size (m11 0.5): the clip's box is (50, 50, 500, 250) on the view.
    EditorGraphicsView& canvas = view(QSize(960, 540));
    canvas.showTransformEditor(&clip(1000, 500, QPointF(100, 100)));
    const EditorControllerObject& controller = *canvas.controllerObject();
    EXPECT_DOUBLE_EQ(canvas.canvasMatrix().m11(), 0.5);
    // Counted inwards from the corner (50, 50), 3 pixels both ways is the corner handle, 12 the
    // turning zone and 30 the inside. Halfway down the left side, 12 pixels in belongs to no zone,
    // neither the edge nor the inside.
    const std::pair<QPoint, int> cases[] = {{{53, 53}, Zone::TopLeft}, {{62, 62}, Zone::Rotate},
                                            {{80, 80}, Zone::Move},    {{62, 175}, Zone::None},
                                            {{300, 52}, Zone::Top},    {{549, 175}, Zone::Right}};
    for (const auto& [at, zone] : cases) {
        hover(at);
        EXPECT_EQ(controller.hitZone(), zone) << at.x() << ", " << at.y();
    }
}

TEST_F(CanvasTest, DragsScaleAboutTheCentreMoveAndEachMoveTellsOnce) {
    // A 200 x 100 clip at (400, 300): (200, 150, 100, 50) on a half-size view.
    EditorGraphicsView& canvas = view(QSize(960, 540));
    canvas.showTransformEditor(&clip(200, 100, QPointF(400, 300)));
    // One spy listens to the controller and one to the view, which passes the change on.
    QSignalSpy changed(canvas.controllerObject(), &EditorControllerObject::signal_valueChanged);
    QSignalSpy told(&canvas, &EditorGraphicsView::controllerObjectChanged);

    // The right edge (inside the item's box) 10 canvas units out.
    drag(QPoint(298, 175), QPoint(303, 175));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(told.count(), 1);
    // The opposite edge moves out by the same 10 units, so the width goes from 200 to 220. The
    // height keeps the proportion, 100 to 110, and the centre stays at (500, 350).
    const QRectF scaled = frame();
    EXPECT_NEAR(scaled.width(), 220, 1e-3);
    EXPECT_NEAR(scaled.height(), 110, 1e-3);
    EXPECT_NEAR(scaled.center().x(), 500, 1e-3);
    EXPECT_NEAR(scaled.center().y(), 350, 1e-3);

    // A corner moved only sideways changes nothing, but still tells.
    const QRectF before = frame();
    const QPointF corner = canvas.canvasMatrix().map(before.topLeft());
    drag(corner.toPoint(), corner.toPoint() + QPoint(6, 0));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_NEAR(frame().width(), before.width(), 1e-3);

    // A move inside: the clip follows by the canvas distance.
    const QPointF inside = canvas.canvasMatrix().map(before.center() + QPointF(30, 0));
    drag(inside.toPoint(), inside.toPoint() + QPoint(10, 5));
    // The drag of 10 and 5 pixels is 20 and 10 canvas units at half size.
    EXPECT_NEAR(frame().center().x(), before.center().x() + 20, 1.5);
    EXPECT_NEAR(frame().center().y(), before.center().y() + 10, 1.5);
    EXPECT_EQ(changed.count(), 3);

    // A press that selects nothing, then a drag: nothing.
    send(QEvent::MouseMove, QPoint(5, 5), Qt::NoButton);
    drag(QPoint(5, 5), QPoint(50, 50));
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(CanvasTest, ATurnFollowsThePointerAboutTheCentreAndNoneEndsOnIt) {
    // Half size: the 1000 x 500 clip's box is (50, 50, 500, 250), its centre (300, 175).
    EditorGraphicsView& canvas = view(QSize(960, 540));
    AssetTrackItemModel& media = clip(1000, 500, QPointF(100, 100));
    canvas.showTransformEditor(&media);
    QSignalSpy changed(canvas.controllerObject(), &EditorControllerObject::signal_valueChanged);
    // Twelve pixels in from the corner both ways, the point that the zone test finds to be the
    // turning zone.
    const QPoint handle(62, 62);

    // At the centre the pointer has no direction from it, so the turn is not applied and no signal
    // is sent.
    drag(handle, QPoint(300, 175));
    EXPECT_EQ(media.rotation(), 0.0f) << "a turn onto the centre has no angle";
    EXPECT_EQ(changed.count(), 0);

    // From (-238, -113) about the centre to (-113, 238): a quarter turn
    // against the clock, which is 270 degrees with it.
    drag(handle, QPoint(187, 413));
    // The degree of tolerance leaves room for the fraction that a turn drops.
    EXPECT_NEAR(media.rotation(), 270.0f, 1.0f);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(std::isfinite(media.position().x()));
}

TEST_F(CanvasTest, AWheelStepScalesAndNeverToNothing) {
    EditorGraphicsView& canvas = view(QSize(960, 540));
    AssetTrackItemModel& media = clip(200, 100, QPointF(400, 300));
    canvas.showTransformEditor(&media);
    QSignalSpy changed(canvas.controllerObject(), &EditorControllerObject::signal_valueChanged);
    // One wheel notch is a delta of 120. The pointer is first brought to (250, 175), the middle of
    // the clip's box on the view, so the step falls inside the frame.
    auto wheel = [&](int delta) {
        const QPoint at(250, 175);
        hover(at);
        QWheelEvent event(QPointF(at), QPointF(canvas.viewport()->mapToGlobal(at)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas.viewport(), &event);
    };
    wheel(120);
    EXPECT_NEAR(media.scale().x(), 1.03, 1e-6);
    EXPECT_EQ(changed.count(), 1);
    // A notch adds or takes 0.03, so one down from 0.02 would come to -0.01. The scale then stays
    // as it is, and no signal is sent.
    media.setScale(QPointF(0.02, 0.02));
    wheel(-120);
    EXPECT_NEAR(media.scale().x(), 0.02, 1e-6) << "a step to a scale below nothing is not taken";
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(CanvasTest, TheViewShowsTheFrameWithWhiteRingedHandlesOverThePicture) {
    EditorGraphicsView& canvas = view(QSize(960, 540));
    canvas.showTransformEditor(&clip(200, 100, QPointF(400, 300)));
    // The mode is 1 with the transform frame, 2 with the mask frame and 0 with neither.
    EXPECT_EQ(canvas.editMode(), 1);
    QImage image(canvas.size(), QImage::Format_ARGB32);
    // Red stands in for the picture beneath, so wherever the view paints nothing the image stays
    // red.
    image.fill(Qt::red);
    QPainter painter(&image);
    canvas.render(&painter);
    painter.end();
    // The frame (200, 150, 100, 50) on the view: its left edge between two
    // handles, a corner handle's fill and its ring.
    EXPECT_EQ(image.pixelColor(200, 162), QColor("#9b0a0a"));
    EXPECT_EQ(image.pixelColor(200, 150), QColor("#9b0a0a"));
    // Five pixels left of the handle's middle. The bounds are below full white, which leaves room
    // for a ring pixel mixed with the red behind.
    const QColor ring = image.pixelColor(195, 150);
    EXPECT_GT(ring.red(), 200);
    EXPECT_GT(ring.green(), 200);
    EXPECT_GT(ring.blue(), 200);
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::red)) << "the canvas itself is transparent";

    canvas.clearEditorObject();
    EXPECT_EQ(canvas.editMode(), 0);
    // The controller is taken out of the scene but lives on, so the view can put it back for the
    // next clip.
    EXPECT_EQ(canvas.controllerObject()->scene(), nullptr);
    // Clearing again and refreshing have to work with no editor shown.
    canvas.clearEditorObject();
    EXPECT_EQ(canvas.editMode(), 0);
    canvas.refreshEditor();
}

TEST_F(CanvasTest, OneEditorAtATimeAndTheFlashFadesOnce) {
    EditorGraphicsView& canvas = view(QSize(960, 540));
    AssetTrackItemModel& first = clip(200, 100, QPointF(400, 300));
    // A local clip, since the fixture holds only one. It is destroyed at the end of the body,
    // before TearDown takes down the view, so the editor is cleared further below while the clip
    // still exists.
    AssetTrackItemModel second(still(100, 100, QStringLiteral("second.png")), 0);
    canvas.showTransformEditor(&first);
    canvas.showTransformEditor(&second);
    EXPECT_EQ(canvas.controllerObject()->editorObject()->model(), &second);
    // Showing another clip changes the controller's editor; the controller itself is in the scene
    // once, not once for each call.
    EXPECT_EQ(canvas.scene()->items().count(canvas.controllerObject()), 1);
    canvas.showMaskEditor(&second);
    EXPECT_EQ(canvas.editMode(), 2);
    // Rebuilding keeps the kind of frame that was shown, here the mask's.
    canvas.rebuildEditor();
    EXPECT_EQ(canvas.editMode(), 2);
    canvas.clearEditorObject();

    canvas.showSnapFrameIndicator();
    QTest::qWait(100);
    EXPECT_GT(canvas.snapFrameIndicatorAlpha(), 0.0);
    // Asked for again in the middle of its fade: the border must still leave the scene once and
    // for good, which the 700 ms wait gives it time to do.
    canvas.showSnapFrameIndicator();
    QTest::qWait(700);
    EXPECT_EQ(canvas.scene()->items().size(), 0) << "the border left the scene at the end";
    canvas.showSnapFrameIndicator();
    EXPECT_EQ(canvas.scene()->items().size(), 1) << "the same border again";
    canvas.clearScene();
    EXPECT_TRUE(canvas.scene()->items().isEmpty());
    // The flash has just started when the test ends, so TearDown also destroys a view in the
    // middle of a fade.
    canvas.showSnapFrameIndicator();
}

// A clip deleted while its frame shows (the timeline is taken down before
// the canvas when the window closes) leaves its editor without a clip: the
// frame, its matrix and the view's teardown read nothing of it.
TEST_F(CanvasTest, AClipDeletedUnderItsFrameLeavesTheEditorWithoutIt) {
    EditorGraphicsView& canvas = view(QSize(960, 540));
    for (const bool mask : {false, true}) {
        AssetTrackItemModel& media = clip(1000, 500, QPointF(100, 100));
        if (mask) {
            media.maskModel()->setMaskType(2);
            canvas.showMaskEditor(&media);
        } else {
            canvas.showTransformEditor(&media);
        }
        // The pointer is used after the clip is gone, which works because the editor's life does
        // not hang on the clip's.
        EditorObject* editor = canvas.controllerObject()->editorObject();
        ASSERT_NE(editor, nullptr);
        ASSERT_FALSE(editor->boundingRect().isEmpty()) << mask;
        mClip.reset();
        EXPECT_EQ(editor->model(), nullptr) << mask;
        EXPECT_TRUE(editor->boundingRect().isEmpty()) << mask;
        EXPECT_EQ(editor->matrix(), QMatrix()) << mask;
        EXPECT_EQ(editor->rotation(), 0) << mask;
        // The result is not needed: this call and the pending events, repaints among them, have to
        // get through with no clip behind the frame.
        canvas.controllerObject()->boundingRect();
        QApplication::processEvents();
    }
    // The view is taken down here, after its clip, which is the reverse of TearDown's order.
    mView.reset();
}
