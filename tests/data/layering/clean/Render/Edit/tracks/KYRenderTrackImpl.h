#pragma once

// A track reaches its project through the project's own header.
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Graph/Root.h"

class KYRenderTrackImpl {};
