#include "Render/Audio/Mixer.h"

#include "Render/GL/GLShader.h"
#include "Render/Media/FFAudioReader.h"
