#pragma once

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Graph/Root.h"

class KYEditManagerInternal : public KYZUEditManager {};
