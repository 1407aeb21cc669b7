#include "editor/view/Player.h"

#include <QWidget>

#include "Render/Edit/KYZUEditManager.h"
#include "ui_player.h"
