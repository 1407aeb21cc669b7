#include "editor/settings/BubblePage.h"

#include "editor/panels/TextList.h"
#include "editor/preview/Player.h"
