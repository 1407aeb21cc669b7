/*
 * Derives an empty class from Source, whose full definition the include must bring.
 */
#pragma once

#include "Render/Media/Source.h"

class TextSource : public Source {};
