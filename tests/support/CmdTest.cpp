/*
 * Builds the command-line test fixture: a generated command table written to the test folder, a
 * harness started on it, and start variants that also set up tools, export settings or contour
 * operations. Helpers append lines and rectangles straight to the drawing list and read back
 * drawing and operation records, and a log mark lets a test see only the log texts written after
 * its start.
 */
#include "support/CmdTest.h"

#include <cctype>
#include <cstdint>
#include <map>

#include "cam/CamOpList.h"
#include "commands/UniCom.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/SafeWrite.h"
#include "core/UniPline.h"
#include "support/GcodeCfgText.h"
#include "tools/ToolDg.h"
#include "tools/ToolDialog.h"
#include "tools/ToolLibFile.h"
#include "tools/UniTType.h"

const std::string CmdTest::DefaultComSet = [] {
    // Keywords are upper-cased before lookup: LINE becomes LINE=Line=L=TRUE from the map, while
    // one not in the map, say RECTANGLE, becomes RECTANGLE===TRUE; every line ends in CRLF.
    const std::map<std::string, std::string> named = {{"LINE", "LINE=Line=L=TRUE"},
                                                      {"CIRCLE", "CIRCLE=Circle=c=TRUE"},
                                                      {"DIST", "DIST=Distance=DI=TRUE"},
                                                      {"POINT", "POINT=Point=B=TRUE"},
                                                      {"PRINT", "PRINT=Print=PR=TRUE"}};
    std::string text = "Command set\r\nSTARTCOM\r\n";
    for (int i = 1; i <= BuiltInComCount; ++i) {
        std::string keyword = BuiltInCom(i).Keyword;
        for (char& c : keyword) c = char(std::toupper(uint8_t(c)));
        const auto it = named.find(keyword);
        text += (it == named.end() ? keyword + "===TRUE" : it->second) + "\r\n";
    }
    return text;
}();

void CmdTest::TearDown() {
    // The harness goes before the base fixture tears down.
    H.reset();
    KestrilonTest::TearDown();
}

void CmdTest::Start(const std::string& ComSet) {
    // An empty ComSet leaves any ComSet.cfg already in the folder as it is.
    if (!ComSet.empty()) WriteFile("ComSet.cfg", ComSet);
    H = std::make_unique<TCmdHarness>(Dir());
    // Marking right after the start keeps the start-up log texts out of NewLog.
    Mark();
}

void CmdTest::Run(const std::vector<std::string>& Lines) {
    for (const std::string& L : Lines) H->Enter(L);
}

void CmdTest::Mark() { LogMark = TCmdHarness::LogTexts().size(); }

std::vector<std::string> CmdTest::NewLog() const {
    const std::vector<std::string> All = TCmdHarness::LogTexts();
    std::vector<std::string> Out;
    for (size_t i = LogMark; i < All.size(); ++i)
        if (All[i] != "Sys:Init UndoCamOps") Out.push_back(All[i]);
    return Out;
}

void CmdTest::StartWithDefaultTools() {
    Start();
    InitMaterial();
    InitToolLib();
    InitTool();
    InitToolType();
    Glob.TabLayer[1].Show = true;
}

void CmdTest::StartForExport() {
    WriteFile("Gcode.cfg", GcodeCfgText());
    Start();
    InitMaterial();
    InitToolLib();
    InitTool();
    InitToolType();
    if (!ToolDialog) CreateToolDialog();
    SafeFileDiskFree = [](const std::string&) { return int64_t(1) << 40; };
    Glob.AutoRegen = false;
    Glob.SpolParObr.PrejezdNadMat = 5;
    Glob.SpolParObr.PrejezdNadUpin = 10;
    Glob.SpolParObr.DepthToPlunge = 0.5L;
}

void CmdTest::StartWithContours(int Ops) {
    Start();
    Glob.TabLayer[1].Show = true;
    // Only the type and status of the first Ops operations are set here.
    OpList.CamCnt = Ops;
    for (int i = 0; i < Ops; ++i) {
        OpList.Cam[i].OpType = OpTypeContour;
        OpList.Cam[i].Status = 0;
    }
}

TObjHeader* CmdTest::AddLine(Osy S, Osy E, bool Selected) {
    EnPline.LineAdd(S, E, 1, MainVars.DataStart, MainVars.DataEnd);
    // DataEnd is the record the add just appended, so it is the one marked and returned.
    if (Selected) MainVars.DataEnd->Flags |= FlagSelected;
    return MainVars.DataEnd;
}

TObjHeader* CmdTest::AddRect(Osy A, Osy B, bool Selected) {
    EnPline.RectangleAdd(A, B, 1, MainVars.DataStart, MainVars.DataEnd);
    if (Selected) MainVars.DataEnd->Flags |= FlagSelected;
    return MainVars.DataEnd;
}

std::vector<TObjHeader*> CmdTest::Parents(int Op) {
    const TCamOp& C = OpList.Cam[Op];
    // Only the first ParCnt entries of the operation's array are copied, and ChilCnt entries in
    // Childs.
    return std::vector<TObjHeader*>(C.Parents.begin(), C.Parents.begin() + C.ParCnt);
}

std::vector<TObjHeader*> CmdTest::Childs(int Op) {
    const TCamOp& C = OpList.Cam[Op];
    return std::vector<TObjHeader*>(C.Childs.begin(), C.Childs.begin() + C.ChilCnt);
}

std::vector<TObjHeader*> CmdTest::Drawing() {
    std::vector<TObjHeader*> A;
    // Follows Next from DataStart; an empty drawing gives an empty vector.
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) A.push_back(p);
    return A;
}
