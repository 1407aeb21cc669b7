// Sources reach their root, and text sources are sources.
#include "Render/Media/Source.h"

#include "Render/Graph/Root.h"
#include "Render/text/TextSource.h"
