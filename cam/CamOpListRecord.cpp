/*
 * Writes an operation dialog's parameters into one record of the global OpList and logs it. The
 * contour, pocket and surface writers fill the record at OpList.Index, while RecordSubOp fills a
 * record given by number and ties it to a master. Each writer first gets its record from RecordAt
 * and returns false when that fails, with nothing written. The source and path links are never
 * touched here: only the parameters, layers, name and master change.
 */
#include "cam/CamOpListRecord.h"

#include <string>

#include "cam/CamOpList.h"
#include "core/UniLog.h"

namespace {

// The record OpNum, or nullptr (logged) when the list has no such record.
TCamOp* RecordAt(int OpNum, const char* What) {
    // The bound is the storage size, not CamCnt, so a record at or beyond CamCnt can be written
    // too.
    if (OpNum >= 0 && OpNum < MaxCamOps) return &OpList.Cam[OpNum];
    WriteLog(std::string("Err:") + What + " record FAILED, no record (OpNum:" + std::to_string(OpNum) + ")");
    return nullptr;
}

}  // namespace

bool RecordOpContour(bool TgIn, bool TgOut, bool Revers, bool Inside, bool Outside, bool Fillet, bool Corner3D,
                     bool Sousledne, Extended Pridavek, Extended TgPolomer, Extended TgUhel, Extended Corner3DUhel,
                     int La, const std::string& Name, Extended Depth) {
    // OpList.Index picks the record. After ClearOpList it is -1, so RecordAt logs an error and
    // this returns false with nothing changed.
    TCamOp* Op = RecordAt(OpList.Index, "OpContour");
    if (!Op) return false;
    Op->OpType = OpTypeContour;
    Op->Name = Name;
    Op->TgIn = TgIn;
    Op->TgOut = TgOut;
    Op->Revers = Revers;
    Op->Inside = Inside;
    Op->Outside = Outside;
    Op->Fillet = Fillet;
    Op->Corner3D = Corner3D;
    Op->Sousledne = Sousledne;
    Op->Pridavek = Pridavek;
    Op->TgPolomer = TgPolomer;
    Op->TgUhel = TgUhel;
    Op->Corner3DUhel = Corner3DUhel;
    Op->La1 = La;
    // A contour has one layer. La2 0 means "no second layer" and never matches the layer queries
    // of CamOpList.
    Op->La2 = 0;
    Op->Depth = Depth;
    // -1 marks a top-level operation. PathCount and SubOpCount find sub-operations by their
    // MasterOp instead.
    Op->MasterOp = -1;
    Op->Fixed = false;  // its paths are made anew
    WriteLog("CAM:OpContour record (OpName:" + Name + ", OpNum:" + std::to_string(OpList.Index) +
             ", La:" + std::to_string(La) + ")");
    return true;
}

bool RecordOpPocket(uint8_t FillType, uint8_t Strategy, bool Sousledne, Extended ThinError, Extended AllError,
                    Extended MFillUhel, Extended MFillPresah, Extended MfillPridavek, Extended RFillUhel,
                    Extended RFillPresah, Extended RFillPridavek, Extended Corner3DUhel, bool Crossing, bool Corner3D,
                    int La1, int La2, const std::string& Name, Extended Depth, bool OnePassFin) {
    TCamOp* Op = RecordAt(OpList.Index, "OpPocket");
    if (!Op) return false;
    Op->OpType = OpTypePocket;
    Op->FillType = FillType;
    Op->Strategy = Strategy;
    Op->Sousledne = Sousledne;
    Op->ThinError = ThinError;
    Op->AllError = AllError;
    Op->MFillUhel = MFillUhel;
    Op->MFillPresah = MFillPresah;
    Op->MfillPridavek = MfillPridavek;
    Op->RFillUhel = RFillUhel;
    Op->RFillPresah = RFillPresah;
    Op->RFillPridavek = RFillPridavek;
    Op->Corner3DUhel = Corner3DUhel;
    Op->Crossing = Crossing;
    Op->Corner3D = Corner3D;
    Op->La1 = La1;
    // Both layers count in the layer queries, so LayerCamOpCount sees this pocket on La1 and on
    // La2 when DeleteCamOp frees layers.
    Op->La2 = La2;
    Op->Name = Name;
    Op->Depth = Depth;
    Op->OnePassFin = OnePassFin;
    Op->MasterOp = -1;
    Op->Fixed = false;  // its paths are made anew
    WriteLog("CAM:OpPocket record (OpName:" + Name + ", OpNum:" + std::to_string(OpList.Index) +
             ", La1:" + std::to_string(La1) + ", La2:" + std::to_string(La2) + ")");
    return true;
}

// Fields it does not name keep their old values, among them Fixed, Pridavek, the tangent and side
// settings and the links. The pocket fields are zeroed and Depth is set to 0.
bool RecordSubOp(int OpNum, int OpType, const std::string& Name, int La, int MasterId) {
    TCamOp* Op = RecordAt(OpNum, "SubOp");
    if (!Op) return false;
    Op->OpType = OpType;
    Op->Name = Name;
    Op->La1 = La;
    Op->La2 = 0;
    // DeleteCamOp keeps this number valid. Deleting the master sets it to -1, and deleting a
    // record before the master lowers it by one.
    Op->MasterOp = MasterId;
    Op->FillType = Op->Strategy = 0;
    Op->ThinError = Op->AllError = 0;
    Op->MFillUhel = Op->MFillPresah = Op->MfillPridavek = 0;
    Op->RFillUhel = Op->RFillPresah = Op->RFillPridavek = 0;
    Op->Corner3DUhel = 0;
    Op->Depth = 0;
    Op->Sousledne = Op->Crossing = Op->Corner3D = Op->OnePassFin = false;
    WriteLog("CAM:SubOp record  (OpName:" + Name + ", OpNum:" + std::to_string(OpNum) + ", La:" + std::to_string(La) +
             ", MopId:" + std::to_string(MasterId) + ")");
    return true;
}

bool RecordOpSurface(bool Sousledne, int La, const std::string& Name, Extended ThinError, Extended MFillUhel,
                     Extended MFillPresah, Extended MfillPridavek, Extended Depth, uint8_t EdgeMode) {
    TCamOp* Op = RecordAt(OpList.Index, "OpSurface");
    if (!Op) return false;
    Op->OpType = OpTypeSurface;
    Op->FillType = 0;
    // Every surface gets FillType 0 and Strategy 1. The roughing and error fields below are zeroed
    // so that a record which held a pocket keeps none of its values.
    Op->Strategy = 1;
    Op->Sousledne = Sousledne;
    Op->Name = Name;
    Op->ThinError = ThinError;
    Op->MFillUhel = MFillUhel;
    Op->MFillPresah = MFillPresah;
    Op->MfillPridavek = MfillPridavek;
    Op->Depth = Depth;
    Op->EdgeMode = EdgeMode;
    Op->AllError = 0;
    Op->RFillUhel = Op->RFillPresah = Op->RFillPridavek = 0;
    Op->Corner3DUhel = 0;
    Op->Crossing = Op->Corner3D = Op->OnePassFin = false;
    Op->La1 = La;
    Op->La2 = 0;
    Op->MasterOp = -1;
    Op->Fixed = false;  // its paths are made anew
    WriteLog("CAM:OpSurface record  (OpName:" + Name + ", OpNum:" + std::to_string(OpList.Index) +
             ", La:" + std::to_string(La) + ")");
    return true;
}
