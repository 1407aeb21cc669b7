#include "Render/Graph/Root.h"
#include "Render/Template/Config.h"
