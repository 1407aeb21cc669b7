#include "editor/view/Timeline.h"

#include <QGraphicsView>
#include <Render/Graph/RenderLayer.h>

#include "Render/Edit/KYZUComposite.h"
#include "Render/Edit/KYEditManagerInternal.h"
#include "Render/Graph/RenderManager.h"
#include "timelineitem.h"
