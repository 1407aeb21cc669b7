#include "editor/library/Column.h"

#include "editor/panels/LayerSettingPanel.h"
#include "editor/settings/BubblePage.h"
