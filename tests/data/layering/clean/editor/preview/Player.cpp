#include "editor/preview/Player.h"

#include <QWidget>

#include "Render/Edit/KYZUEditManager.h"
#include "editor/helper/Clock.h"
#include "editor/model/Project.h"
#include "editor/timeline/Ruler.h"
#include "ui_player.h"
