#include "editor/settings/BubblePage.h"

#include "editor/library/TextList.h"
#include "editor/preview/Player.h"
