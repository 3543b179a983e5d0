// The main window's layer panel (object counts per layer), brought up to date by the
// commands and the machining code after a change; the operations list has its own hooks
// (core/OpsPanelHooks.h). The main window installs it when it is made; while it is
// empty nothing is shown.
#pragma once

using TPanelUpdateFn = void (*)();
extern TPanelUpdateFn LayerPanelHook;
