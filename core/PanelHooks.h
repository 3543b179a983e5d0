// The main window's panels that commands and the machining code bring up to date after
// a change: the layer panel (object counts per layer) and the operations panel. The main
// window installs them when it is made; while they are empty nothing is shown.
#pragma once

using TPanelUpdateFn = void (*)();
extern TPanelUpdateFn LayerPanelHook;
extern TPanelUpdateFn OpsPanelHook;
