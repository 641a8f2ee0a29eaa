#pragma once
// Helpers of the spelling components: the array builder and the renderer of
// the wavy underline.

#include "framework/XQZArrayBuilder.h"
#include "spell/XQZWaveHighlight.h"
