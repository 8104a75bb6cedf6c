#pragma once
// Declared where the window reaches them too.
#include "windows_api.h"
