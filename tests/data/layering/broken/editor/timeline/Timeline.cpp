#include "editor/timeline/Timeline.h"

#include <QGraphicsView>
#include <Render/Graph/RenderLayer.h>

#include "Render/Edit/KYZUComposite.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/packages/KYZUResourceData.h"
#include "Render/Edit/extra/KYZUScale.h"
#include "Render/Graph/RenderManager.h"
#include "editor/model/Project.h"
#include "editor/preview/Player.h"
#include "timelineitem.h"
