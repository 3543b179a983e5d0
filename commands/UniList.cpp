/*
 * Shows the command line's history in a stay-on-top window. The constructor reads the ring
 * MainVars.ArrList once, oldest first, into a read-only memo placed beside the main window.
 * ComHistory sets MainVars.ComCnt to -1 and runs the window modally on the stack, logging its
 * start and end. Each showing and each key put the caret after the last line; Home then moves it
 * to the start, Esc closes, and closing redraws the view.
 */
#include "commands/UniList.h"

#include "commands/ComCommon.h"
#include "core/MainVars.h"
#include "core/UniLog.h"
#include "core/MainWindow.h"

TFormList::TFormList() : TForm("FormList") {
    Caption = "Historie";
    FormStyle = TFormStyle::fsStayOnTop;
    Width = 300;
    Memo1 = Make<TMemo>("Memo1");
    Memo1->Align = TAlign::alClient;
    Memo1->ReadOnly = true;
    Memo1->WordWrap = false;
    // Beside the main window's right edge; a window of no size leaves the list where it is.
    int32_t L = 0, T = 0, MW = 0, MH = 0;
    MainWindow().Corner(L, T);
    MainWindow().Size(MW, MH);
    if (MW > 0 && MH > 0) {
        Top = T + 42;
        Left = L + MW - Width - 5;
        Height = MH - 80;
    }
    // The ring, oldest first: slots IndexList..100, then 1..IndexList - 1.
    const TMainVars& V = MainVars;
    // An IndexList outside 1..HistoryLines starts the walk at slot 1. With 100 slots and IndexList
    // 98, the walk reads 98, 99, 100, 1 .. 97 and skips empty slots.
    const int Start = (V.IndexList < 1 || V.IndexList > HistoryLines) ? 1 : V.IndexList;
    for (int k = 0; k < HistoryLines; ++k) {
        const int i = (Start - 1 + k) % HistoryLines + 1;
        if (!V.ArrList[i].empty()) Memo1->Lines.push_back(V.ArrList[i]);
    }
    SelStart = TextLength();
    Memo1->TopLine = -1;
    Memo1->OnKeyDown = [this](uint16_t& Key, uint8_t Shift) { Memo1KeyDown(Key, Shift); };
    OnShow = [this] {
        WriteLog("Sys:HistDg Open");
        SelStart = TextLength();
        Memo1->TopLine = -1;
    };
    OnClose = [](TCloseAction&) {
        WriteLog("Sys:HistDg Close");
        ComRedrawView();
    };
}

TFormList::~TFormList() = default;

size_t TFormList::TextLength() const {
    size_t N = 0;
    // Each line counts two extra characters for its line break, so the sum is the caret offset
    // just past the last line.
    for (const std::string& L : Memo1->Lines) N += L.size() + 2;
    return N;
}

void TFormList::Memo1KeyDown(uint16_t& Key, uint8_t) {
    // Any key first puts the caret at the end; Home then moves it back to 0.
    SelStart = TextLength();
    if (Key == VK_ESCAPE) {
        Close();
    } else if (Key == VK_END) {
        SelStart = TextLength();
    } else if (Key == VK_HOME) {
        SelStart = 0;
    }
}

void ComHistory() {
    MainVars.ComCnt = -1;
    WriteLog("Sys:ComHistory Start");
    TFormList List;
    List.ShowModal();
    WriteLog("Sys:ComHistory End");
}
