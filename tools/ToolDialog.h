// The tool dialog "Parametry obrábění": one tab per tool layer, the pages "Info/Geo",
// "RezPod", "Zápich" and "Výstupy" of the layer's tool on the left and the group
// " Technologie " with the pass table and the layer settings on the right. It edits the
// working copy ToolTmp of the 64 layer tools and hands back what changed (Changes); its
// caller puts the confirmed tools in place.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Forms.h"
#include "core/ToolRecords.h"
#include "tools/ToolChanges.h"
#include "tools/ToolPageControls.h"

struct TSaveDialog;

class TProgramText;
class TReadNotes;
class TToolDialog : public TForm, public TToolPageControls {
public:
    TToolDialog();
    ~TToolDialog() override;

    // Layer tabs T1..T64 and the pages of the tool.
    TPageControl* TabControl;
    TPageControl* PageControl1;
    TTabSheet *TabInfo, *TabRezPod, *TabZapich, *TabVystupy;
    // Info/Geo (the rest in TToolPageControls).
    TLabel* LabToolTID;
    TImage* ImgToolGeo;
    // Zápich.
    TEdit *EditTangRad, *EditTangAngle;
    TLabel *LabToolArcRadius, *LabToolArcAngle;
    TCheckBox *ChBoxTgIn, *ChBoxTgOut, *ChBoxFromCenter, *ChBoxIgnoreDepthDiv;
    TImage* ImgPlunge;
    // Výstupy.
    TLabel *LabToolLaserWaitStart, *LabToolCoolantTime;
    // Technologie: pass table and layer settings.
    TGroupBox* GrBoxTech;
    TStringGrid* StrGridLayParam;
    TLabel *LabLayPlungeUnit, *LabLayFeedUnit;
    TButton *BtnLayConstIncrement, *BtnLayClearTab;
    TEdit *EditLayVretTime, *EditLayLaserTime, *EditLayLaserTimeOff, *EditLayChlazTime, *EditLayOfukTime,
        *EditLayOfukCount, *EditLayHloubkaRychloposuvem, *EditLayAngleA;
    TCheckBox *ChBoxLayLaser, *ChBoxLayOfuk, *ChBoxLayChlazPrejezd, *ChBoxLayBezVyjezdu;
    TRadioButton* RBtnLayChlaz[4];
    TRadioButton* RBtnLayVyjezd[4];
    TRadioButton *RBtnLayObject, *RBtnLayPassage;
    TMemo* MemoLayPozn;
    TPanel* ShapeLayColor;
    // Foot.
    TButton *BtnOpenTool, *BtnSaveTool, *BtnSaveSet, *BtnOpenSet, *BtnReport, *BtnCopyTool, *BtnGeneralParam,
        *BtnApply;
    TBitBtn *BitBtnOK, *BitBtnCancel;

    // The layer whose tool the controls show (tab index + 1) and the plunge object shown.
    int CurLayer() const { return CurTab + 1; }
    int CurTab = 0;
    int CurPlunge = 0;
    // What the dialog hands back: set anew each time it shows, complete when it closed.
    TToolChanges Changes;

    // The EditTo* functions store the controls into the working tool. True when every
    // input they read was taken; one whose text does not read keeps its stored value, so
    // a road that keeps or uses the tool reads the fields first (TakeTool).
    void ToolToEdit(int Num, bool LayPar);
    [[nodiscard]] bool EditToTool(int Num, bool LayPar);
    void TechToEdit(int Tindex);
    [[nodiscard]] bool EditToToolTech(int Tindex);
    void PlungeToEdit(int Tindex, int PIndex, TForm& Frm, const TToolArr& ToolArr);
    [[nodiscard]] bool EditToToolPlunge(int TIndex, int PIndex, TForm& Frm, TToolArr& ToolArr);
    void OutsToEdit(int Tindex);
    [[nodiscard]] bool EditToToolOuts(int Tindex);
    void PruchodToEdit(int Num);
    [[nodiscard]] bool EditToPruchod(int Num);
    // Layer La's tool as the controls show it, for a road that keeps or uses it: every
    // field is read first and one that does not read is named (false: nothing stored).
    [[nodiscard]] bool TakeTool(int La, bool LayPar);
    void SetToolTypeControls(int Index);
    void ShowPlungeControls(int Obj, int Method);
    // The lower diameter as typed; 0 when it does not read.
    Extended LowerDiameter() const;
    void SpiralRadToHoleRad();
    void HoleRadToSpiralRad();
    void ApplyToolToLay(int La, int Par, int Plun);

    // Handlers (also what the buttons run).
    void FormShow();
    void TabControlChange();
    bool BitBtnOKClick();
    void BitBtnCancelClick();
    void BtnApplyClick();
    void BtnGeneralParamClick();
    void BtnLayConstIncrementClick();
    void BtnLayClearTabClick();
    void BtnSaveSetClick();
    void BtnOpenSetClick();
    void BtnReportClick();
    void BtnCopyToolClick();
    void BtnToolCalculateAngleClick();
    void BtnToolTestClick();
    void TabControlToolPlungeChange();
    void SetPlunge(int Method);
    void UnitClick(TSpeedButton* Btn, TEdit* Edit, bool& Percent, Extended Ds);
    void FeedUnitSwitch(bool ToPercent);
    // The captions of the four parameter pages' tabs: red while the calculator's error
    // flag of that page is set.
    void PageControl1DrawTab();
    // The feed captions by the speed unit of the common parameters.
    void UnitCaptions();
    // The plunge feed's unit as last shown or switched.
    bool FeedPercentShown = false;
    void BtnOpenToolMouseDown(uint8_t Shift);
    void OpenToolGeo(int La);
    void SaveToolGeo(int La);
    void BtnSaveToolMouseDown(uint8_t Shift);
    // The save button's library steps for the current layer: a new record with the
    // next free TID (materials as many as record Src has, one without a source), an
    // existing record overwritten, the current material added to a record.
    void SaveToolAsNew(int32_t Src);
    void AppendLibTool(int La, int32_t Src);
    void OverwriteLibTool(int32_t R);
    void AddCurMaterialToLibTool(int32_t R);

    // Any close but OK: the common machining parameters as they were when the dialog was
    // shown (a set opened here, or the common parameters' dialog, set the live ones).
    void FormClose();

private:
    // The tools as they were when the dialog was shown: OK keeps a live tool that an
    // operation changed meanwhile unless the user changed that layer here.
    TToolArr Shown{};
    // The common machining parameters when the dialog was shown.
    TSpolParObr CommonShown{};
    // The working copy when the dialog was shown, and each layer as storing its controls
    // gives it while the user changed nothing (taken when a layer is shown unchanged).
    TToolArr WorkShown{}, Unchanged{};
    // Layer La as its controls store it, the working copy left as it is and nothing
    // told; Unreadable: a field of it does not read.
    TTool StoredQuietly(int La, bool& Unreadable);
    // Takes Unchanged of layer La, shown now, while its working tool is as shown.
    void NoteUnchanged(int La);
    // Whether anything Cancel would throw away differs from the job as the dialog found it.
    bool AnythingChanged();
    void Build();
    void BuildInfo();
    void BuildRezPod();
    void BuildZapich();
    void BuildVystupy();
    void BuildTech();
    void BuildFoot();
};

extern TToolDialog* ToolDialog;
void CreateToolDialog();

// A tool geometry file (".Geo") of either form read into a tool (tools/ToolGeoFile.h,
// GeoTextToTool), and a tool's lines in the dialog's form: names, geometry, numbers and
// type; the tool is then no library tool (TID -1). What was not taken as written is
// noted in Notes (when given) at its line: the caller locates and tells them. False for
// a file of neither form (nothing read).
[[nodiscard]] bool GeoFileToTool(TProgramText& Text, TTool& T, TReadNotes* Notes = nullptr);
std::vector<std::string> GeoFileLines(const TTool& T);

// The library record Index's tool with its entry for the current material (Glob.MID).
bool ToolLibToTool(int32_t Index, TTool& Tool);
// Library record Index := working tool La, and its entry for the current material.
bool LayToToolLib(int32_t Index, int La);
// The first library record with working tool La's TID (ByTID) or equal geometry.
bool FindToolInLib(int La, bool ByTID, int32_t& Index);
// The largest library TID; -1 for an empty library.
int32_t MaxToolTID();

// The technology report ("Návodka") of the working copy.
std::vector<std::string> ToolReportLines();
// The name with its extension replaced by Ext (".set", ".geo"), or Ext appended.
std::string WithExtension(const std::string& Path, const std::string& Ext);
// The tool dialog's save dialog D until the user names a file to write (its extension
// made Ext unless Ext is null), asked about as every save asks (core/SaveQuestions.h),
// an existing file in the confirmation dialog; false when the user would not.
bool ChooseToolFile(TSaveDialog& D, const char* Ext, std::string& File);

