#include "core/PanelHooks.h"

TPanelUpdateFn LayerPanelHook = nullptr;
TPanelUpdateFn OpsPanelHook = nullptr;
