#include "editor/panels/TextList.h"

#include "editor/model/Project.h"
#include "editor/widgets/List.h"
