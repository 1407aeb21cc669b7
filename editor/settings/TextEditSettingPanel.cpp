/*
 * Builds the rows of a text clip's edit page and carries values both ways between them and the
 * selected clip's model. A changed control runs a handler that looks the clip up, writes one
 * property and emits signal_ValueChangged, either directly or through editText. updateParamToModel
 * goes the other way, from the model into the controls. The clip stores a font as a file path,
 * which mFonts translates from and to the family name shown.
 */
#include "editor/settings/TextEditSettingPanel.h"

#include <QAbstractSlider>
#include <QDebug>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/helper/FontDataCache.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/TextTrackItemModel.h"
#include "editor/settings/SelectedClip.h"
#include "editor/widgets/CFontComboBox.h"
#include "editor/widgets/CInputTextEdit.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/CateSelectorWidget.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

const QString kIcons = QStringLiteral(":settingIcons/settingIcons/");

// The engine's alignment code of each button (left, centre, right) and the
// button that shows a code: 0 left, 2 centre, anything else right.
constexpr int kAlignmentCodes[] = {0, 2, 1};

// Reverses kAlignmentCodes: code 2 gives button 1, whose table entry is 2 again. An unknown code
// such as 7 shows button 2.
int alignmentButton(int code) {
    return code == 0 ? 0 : code == 2 ? 1 : 2;
}

// The commit's redraw follows the text by this long.
constexpr int kTextRedrawDelayMs = 10;

// The style draws a raised button in a paler shade of its colour; a flat
// swatch shows its background, filled with exactly the chosen colour.
void showsOwnColour(CPushButton* swatch) {
    swatch->setFlat(true);
}

}  // namespace

// Each step appends its row to contentLayout(), so the order here is the order on screen. A font
// table passed in is kept by pointer and must outlive the page, which reads it again at later
// choices and refreshes.
TextEditSettingPanel::TextEditSettingPanel(QWidget* parent, const FontDataCache* fonts)
    : VisualEditSettingPanel(TrackContentText, parent), mFonts(fonts ? fonts : FontDataCache::instance()) {
    addTextRow();
    // Both colour rows hand their button back through this variable, so it is copied to a member
    // before the second call overwrites it.
    QWidget* swatch = nullptr;
    contentLayout()->addLayout(createColorRow(QString::fromUtf8("文本颜色"), &swatch,
                                              [this](const QColor& c) { applyTextColor(c); }),
                               0);
    mTextColorButton = static_cast<CPushButton*>(swatch);
    showsOwnColour(mTextColorButton);
    addFontRow();
    // The size starts at 1, so this slider cannot write a size of 0; outline width and letter
    // spacing may be 0.
    addIntegerRow("字    号", &mFontSizeSlider, 1, &TextTrackItemModel::setFontSize);
    contentLayout()->addLayout(createColorRow(QString::fromUtf8("描边颜色"), &swatch,
                                              [this](const QColor& c) { applyStrokeColor(c); }),
                               0);
    mStrokeColorButton = static_cast<CPushButton*>(swatch);
    showsOwnColour(mStrokeColorButton);
    addIntegerRow("描边粗细", &mStrokeWidthSlider, 0, &TextTrackItemModel::setStrokeWidth);
    addIntegerRow("字 间 距", &mLetterSpacingSlider, 0, &TextTrackItemModel::setLetterSpacing);
    addOpacityRow();
    mAlignmentSelector =
        addSelectorRow("对齐方式", {"text_left_algin", "text_center_algin", "text_right_algin"});
    connect(mAlignmentSelector, &CateSelectorWidget::currentCateChanged, this,
            &TextEditSettingPanel::chooseAlignment);
    mDirectionSelector = addSelectorRow("排序方向", {"text_left_algin", "text_top_algin"});
    connect(mDirectionSelector, &CateSelectorWidget::currentCateChanged, this,
            &TextEditSettingPanel::chooseDirection);
    addRotateButtonsRow();
    addRotationRow();
    addScaleRow();
    addPositionRow();
}

TextEditSettingPanel::~TextEditSettingPanel() = default;

TextTrackItemModel* TextEditSettingPanel::selectedText() const {
    return selectedClipModel<TextTrackItemModel>(TrackContentText);
}

// Without a selected text clip the edit is not run at all, so whatever it does besides writing the
// model, such as painting a swatch, is skipped too.
template <class Edit>
void TextEditSettingPanel::editText(Edit edit) {
    TextTrackItemModel* model = selectedText();
    if (!model) return;
    edit(*model);
    emit signal_ValueChangged();
}

void TextEditSettingPanel::addTextRow() {
    mTextEdit = new CInputTextEdit;
    mTextEdit->setFixedHeight(100);
    contentLayout()->addWidget(mTextEdit, 0);
    connect(mTextEdit, &CInputTextEdit::signal_editFinish, this, &TextEditSettingPanel::commitText);
}

void TextEditSettingPanel::addFontRow() {
    QHBoxLayout* row = createTitleRow(QString::fromUtf8("字体样式"));
    mFontBox = new CFontComboBox;
    mFontBox->addFamilies(mFonts->familyNames());
    row->addWidget(mFontBox);
    row->addStretch();
    contentLayout()->addLayout(row, 0);
    // Connected after the families are in, because filling a combo box can change its current text
    // and would then write a font to the clip.
    connect(mFontBox, &QComboBox::currentTextChanged, this, &TextEditSettingPanel::chooseFamily);
}

void TextEditSettingPanel::addIntegerRow(const char* title, QAbstractSlider** slider, int minimum,
                                         void (TextTrackItemModel::*write)(int)) {
    contentLayout()->addLayout(createSliderRow(QString::fromUtf8(title), slider, QString()), 0);
    (*slider)->setRange(minimum, 100);
    // Connected after the range is set: a minimum of 1 moves a slider standing at 0 and emits
    // valueChanged, which would write to the clip.
    connect(*slider, &QAbstractSlider::valueChanged, this, [this, write](int value) {
        // The setter runs on the clip selected when the slider moves, not when the row was built.
        editText([write, value](TextTrackItemModel& model) { (model.*write)(value); });
    });
}

// The checked button shows the plain (white) glyph, the others the
// "_active" (black) one.
CateSelectorWidget* TextEditSettingPanel::addSelectorRow(const char* title,
                                                         std::initializer_list<const char*> icons) {
    QHBoxLayout* row = createTitleRow(QString::fromUtf8(title));
    auto* selector = new CateSelectorWidget(Qt::Horizontal, QSize(22, 22));
    selector->setFrameVisible(false);
    // The list order gives the button indexes that chooseAlignment and chooseDirection rely on.
    for (const char* icon : icons) {
        const QString plain = kIcons + QLatin1String(icon);
        selector->addImageButton(plain + QStringLiteral("_active.png"), plain + QStringLiteral(".png"));
    }
    selector->setSpacing(15);
    selector->addStretch();
    row->addWidget(selector);
    contentLayout()->addLayout(row, 0);
    return selector;
}

// The page outlives no timer: the delayed redraw goes with it.
void TextEditSettingPanel::commitText() {
    TextTrackItemModel* model = selectedText();
    if (!model) return;
    model->setText(mTextEdit->toPlainText());
    QTimer::singleShot(kTextRedrawDelayMs, this, [this] { emit signal_ValueChangged(); });
}

void TextEditSettingPanel::chooseFamily(const QString& family) {
    TextTrackItemModel* model = selectedText();
    if (!model) return;
    // The model takes a file, not a family; updateParamToModel makes the reverse lookup.
    const QString path = mFonts->fontFileForFamily(family);
    if (path.isEmpty()) {
        // An empty path would take the clip's font away; the clip keeps it.
        qWarning().noquote() << "TextEditSettingPanel: no font folder holds the file of the family" << family
                             << "- the text keeps its font";
        return;
    }
    model->setFontFile(path);
    emit signal_ValueChangged();
}

void TextEditSettingPanel::chooseAlignment(int button) {
    editText([button](TextTrackItemModel& model) {
        // Button 1 (centre) stores code 2 and button 2 (right) stores code 1. The test keeps other
        // indexes from reading outside the table.
        if (button >= 0 && button < 3) model.setAlignment(kAlignmentCodes[button]);
    });
}

void TextEditSettingPanel::chooseDirection(int button) {
    editText([button](TextTrackItemModel& model) {
        // The button index is itself the stored flag: 0 for the first icon, 1 for vertical.
        if (button == 0 || button == 1) model.setVertical(button);
    });
}

void TextEditSettingPanel::applyTextColor(const QColor& color) {
    if (!color.isValid()) return;
    // The swatch is painted inside the edit, so it keeps its old colour when no text clip takes
    // the new one.
    editText([this, color](TextTrackItemModel& model) {
        mTextColorButton->setBackgroundColor(color);
        model.setTextColor(color);
    });
}

void TextEditSettingPanel::applyStrokeColor(const QColor& color) {
    if (!color.isValid()) return;
    editText([this, color](TextTrackItemModel& model) {
        mStrokeColorButton->setBackgroundColor(color);
        model.setStrokeColor(color);
    });
}

// With no text clip selected the controls keep what they last showed. These updates must not reach
// the handlers above, or merely showing a clip would write to it.
void TextEditSettingPanel::updateParamToModel() {
    TextTrackItemModel* model = selectedText();
    if (!model) return;
    updateTransformRows(*model);
    updateSliderLabel(mFontSizeSlider, model->fontSize(), QString());
    updateSliderLabel(mStrokeWidthSlider, model->strokeWidth(), QString());
    updateSliderLabel(mLetterSpacingSlider, model->letterSpacing(), QString());
    mTextColorButton->setBackgroundColor(model->textColor());
    mStrokeColorButton->setBackgroundColor(model->strokeColor());
    mTextEdit->setPlainTextSilently(model->text());
    mDirectionSelector->setCurrentCate(model->isVertical() != 0 ? 1 : 0, false);
    mAlignmentSelector->setCurrentCate(alignmentButton(model->alignment()), false);
    mFontBox->setCurrentTextSilently(mFonts->familyForFontFile(model->fontFileName()));
}

}  // namespace KYZUVideoEngine::Cutbench
