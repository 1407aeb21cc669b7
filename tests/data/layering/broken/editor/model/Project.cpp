#include "editor/model/Project.h"

#include "editor/timeline/TrackControllerManager.h"
#include "editor/widgets/CTimer.h"
