/*
 * Defines the one instance of each dialog's record, its controls empty.
 */
#include "core/CfgControls.h"

TSetDgCfg SetDgCfg;
TContourDgCfg ContourDgCfg;
TFillDgCfg FillDgCfg;
THPDgCfg HPInputDgCfg;
THPDgCfg HPOutputDgCfg;
