/*
 * Holds the layer panel's update hook, empty until one is installed.
 */
#include "core/PanelHooks.h"

TPanelUpdateFn LayerPanelHook = nullptr;
