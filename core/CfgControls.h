// The dialog controls that hold settings of the settings block: the block writes what
// they show and puts what it reads into them. Each dialog fills its record when it is
// made the program's instance and empties it when it goes; a control left empty is
// written and read as a missing dialog is (a false switch, no text, nothing applied).
#pragma once

class TCheckBox;
class TEdit;
class TRadioButton;

// The settings dialog.
struct TSetDgCfg {
    TCheckBox* CheckBoxWheel = nullptr;
    TCheckBox* ChBoxZoomCenter = nullptr;
    // Keep or delete the source objects, by command: ROTATE, MIRROR, OFFSET.
    TRadioButton* Leave[3] = {};
    TRadioButton* Del[3] = {};
};
extern TSetDgCfg SetDgCfg;

// The contour dialog: the sides, climb or conventional milling, allowance and depth.
struct TContourDgCfg {
    TRadioButton *RBtnInside = nullptr, *RBtnOutside = nullptr, *RBtnBoth = nullptr;
    TRadioButton *RBtnSousledne = nullptr, *RBtnNesousledne = nullptr;
    TEdit *EditPridavek = nullptr, *EditDepth = nullptr;
};
extern TContourDgCfg ContourDgCfg;

// The pocket dialog: widening, the main and the smaller tool's fill, finishing direction.
struct TFillDgCfg {
    TEdit *EditAllError = nullptr, *EditThinError = nullptr;
    TEdit *EditUhelSraf = nullptr, *EditPresahSrafMm = nullptr, *EditPridSrafMm = nullptr;
    TEdit *EditSmUhelSraf = nullptr, *EditSmPresahSraf = nullptr, *EditSmPridSraf = nullptr;
    TRadioButton *RBtnSousl = nullptr, *RBtnNesousl = nullptr;
};
extern TFillDgCfg FillDgCfg;

// The HPGL import and export dialogs: steps per millimetre.
struct THPDgCfg {
    TEdit *EditXscale = nullptr, *EditYscale = nullptr;
};
extern THPDgCfg HPInputDgCfg;
extern THPDgCfg HPOutputDgCfg;
