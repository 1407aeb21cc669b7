#include "editor/model/Project.h"

#include "Render/Edit/KYZUEditManager.h"
#include "editor/helper/Clock.h"
