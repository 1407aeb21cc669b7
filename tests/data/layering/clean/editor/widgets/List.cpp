#include "editor/widgets/List.h"

#include "editor/helper/Theme.h"
