#pragma once

#include <initializer_list>

#include "editor/settings/VisualEditSettingPanel.h"

class QAbstractSlider;

namespace KYZUVideoEngine::Cutbench {

class CFontComboBox;
class CInputTextEdit;
class CPushButton;
class CateSelectorWidget;
class FontDataCache;
class TextTrackItemModel;

// The edit page of a text clip: the text, fill and outline colours, font
// family, size, outline width, letter spacing, opacity, alignment,
// direction, and the transform rows of the visual clips (rotation above
// scale here). The text reaches the clip only when the field finishes an
// edit (Enter without Ctrl); the redraw is asked 10 ms later. Alignment
// buttons left, centre, right store the engine codes 0, 2, 1. A font family
// is written as the path of its file; a family whose file is in no font
// folder writes nothing. A cancelled colour choice changes neither swatch
// nor clip. GUI thread only.
class TextEditSettingPanel : public VisualEditSettingPanel {
    Q_OBJECT

public:
    // The families and files come from the font table given, the
    // process-wide one when none is.
    explicit TextEditSettingPanel(QWidget* parent = nullptr, const FontDataCache* fonts = nullptr);
    ~TextEditSettingPanel() override;

    void updateParamToModel() override;

    // The colour rows' callbacks: paint the swatch and write the colour;
    // an invalid colour (a cancelled dialog) does nothing.
    void applyTextColor(const QColor& color);
    void applyStrokeColor(const QColor& color);

private:
    void addTextRow();
    void addFontRow();
    // A plain-number slider row from minimum to 100 writing through the setter.
    void addIntegerRow(const char* title, QAbstractSlider** slider, int minimum,
                       void (TextTrackItemModel::*write)(int));
    CateSelectorWidget* addSelectorRow(const char* title, std::initializer_list<const char*> icons);
    void commitText();
    void chooseFamily(const QString& family);
    void chooseAlignment(int button);
    void chooseDirection(int button);
    template <class Edit>
    void editText(Edit edit);
    TextTrackItemModel* selectedText() const;

    QAbstractSlider* mFontSizeSlider = nullptr;
    QAbstractSlider* mStrokeWidthSlider = nullptr;
    QAbstractSlider* mLetterSpacingSlider = nullptr;
    CPushButton* mTextColorButton = nullptr;
    CPushButton* mStrokeColorButton = nullptr;
    CInputTextEdit* mTextEdit = nullptr;
    CateSelectorWidget* mAlignmentSelector = nullptr;
    CateSelectorWidget* mDirectionSelector = nullptr;
    CFontComboBox* mFontBox = nullptr;
    const FontDataCache* mFonts = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
