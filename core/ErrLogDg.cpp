/*
 * Shows the program's log in a window over the drawing area. A listener registered in the
 * constructor passes each new log line to the one viewer, ErrLogDialog. Rebuild replays the newest
 * lines through ShowLine, which colours each line, splits off its time and prefix, and keeps the
 * running Indent. LogLine appends single lines while Live is set and rebuilds the whole list
 * otherwise. Filter, Live, Expanded and Indent are shared by the button handlers, OnShow and
 * OnClose.
 */
#include "core/ErrLogDg.h"

#include <algorithm>
#include <cmath>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainWindow.h"
#include "core/UniLog.h"

TErrLogDialog* ErrLogDialog = nullptr;

namespace {
// Lines logged while no viewer exists are dropped here.
void Listener(const std::string& Line, const std::string& Text) {
    if (ErrLogDialog) ErrLogDialog->LogLine(Line, Text);
}

// 0-based position of the first Word in S when it stands at the 7th character or later.
bool FoundFrom7th(const std::string& S, const char* Word) {
    size_t p = S.find(Word);
    return p != std::string::npos && p >= 6;
}

bool Has(const std::string& S, const char* Word) { return S.find(Word) != std::string::npos; }
}  // namespace

// Each later test overrides the earlier ones, so a line holding both "ERR:" and "OUT:" gets the
// "OUT:" colour wherever either stands in the line.
uint32_t LogLineColor(const std::string& Line) {
    const std::string up = UpCaseStr(Line);
    uint32_t c = clLime;
    if (Has(up, "ERR:")) c = 0x0000FF;
    if (Has(up, "USR:")) c = 0x00BBFF;
    if (Has(up, "OPS:")) c = 0x00FFFF;
    if (Has(up, "CAM:")) c = 0xFF00FF;
    if (Has(up, "OUT:")) c = 0xFFFF00;
    return c;
}

TErrLogDialog::TErrLogDialog() : TForm("ErrLogDialog") {
    BorderStyle = TBorderStyle::bsNone;
    FormStyle = TFormStyle::fsStayOnTop;
    Height = 255;
    Width = 800;
    REditLog = Make<TRichEdit>("REditLog");
    REditLog->Align = TAlign::alClient;
    REditLog->ReadOnly = true;
    REditLog->WordWrap = false;
    REditLog->Color = clBlack;
    REditLog->Font = {"monospace", 0, clLime, false, false};
    PanelButtons = Make<TPanel>("PanelButtons");
    PanelButtons->Align = TAlign::alBottom;
    PanelButtons->Height = 28;

    auto button = [&](TSpeedButton*& B, const char* Name, const char* Caption, int32_t W) {
        B = Make<TSpeedButton>(Name, PanelButtons);
        B->Caption = Caption;
        B->Width = W;
        B->Height = 24;
    };
    button(SBtnHeight, "SBtnHeight", "↕", 24);
    button(SBtnSysLog, "SBtnSysLog", "Sys log", 80);
    button(SBtnErrLog, "SBtnErrLog", "Error log", 80);
    button(SBtnComLog, "SBtnComLog", "Com log", 80);
    button(SBtnPLCLog, "SBtnPLCLog", "PLC log", 80);
    button(SBtnTime, "SBtnTime", "Čas", 60);
    button(SBtnIndent, "SBtnIndent", "Odsazení", 80);
    // The shared GroupIndex 1 makes the four filter buttons act as radio buttons; a click stores
    // the filter and rebuilds with it.
    for (int f = 0; f < 4; ++f) {
        TSpeedButton* b = FilterButton(f);
        b->GroupIndex = 1;
        b->OnClick = [this, f] {
            Filter = f;
            Rebuild(f);
        };
    }
    SBtnSysLog->Down = true;
    // Separate group indices with AllowAllUp make the height, time and indent buttons independent
    // toggles beside the filter group.
    SBtnHeight->GroupIndex = 4;
    SBtnHeight->AllowAllUp = true;
    SBtnHeight->OnClick = [this] {
        Expanded = !Expanded;
        SBtnHeight->Down = Expanded;
        PlaceOverDrawing();
    };
    for (TSpeedButton* b : {SBtnTime, SBtnIndent}) {
        b->GroupIndex = b == SBtnTime ? 2 : 3;
        b->AllowAllUp = true;
        b->Down = true;
        // ShowLine reads these buttons' Down state, so a click only needs to replay the lines.
        b->OnClick = [this] { Rebuild(Filter); };
    }
    BtnOK = Make<TButton>("BtnOK", PanelButtons);
    BtnOK->Caption = "OK";
    BtnOK->Width = 60;
    BtnOK->Height = 24;
    LayButtons();
    BtnOK->Default = true;
    BtnOK->OnClick = [this] { Close(); };

    auto toMain = [this](TMouseButton, uint8_t, int32_t, int32_t) { BackToMain(); };
    REditLog->OnMouseDown = toMain;
    OnMouseDown = toMain;

    // OnClose resets Filter to 0, so the buttons are re-synced on each show. Live is set only
    // after Rebuild, so log lines arriving before that cause a full rebuild in LogLine.
    OnShow = [this] {
        PlaceOverDrawing();
        Caption = "SysLog (Zobrazeno posledních " + std::to_string(Glob.MaxShowLogCount) + " záznamů)";
        for (int f = 0; f < 4; ++f) FilterButton(f)->Down = f == Filter;
        Rebuild(Filter);
        Live = true;
    };
    OnClose = [this](TCloseAction&) {
        WriteLog("Sys:Syslog Close");
        Filter = 0;
        Live = false;
    };

    Live = false;
    ErrLogDialog = this;
    SetLogListener(&Listener);
}

TErrLogDialog::~TErrLogDialog() {
    if (ErrLogDialog == this) {
        ErrLogDialog = nullptr;
        SetLogListener(nullptr);
    }
}

TSpeedButton* TErrLogDialog::FilterButton(int F) const {
    switch (F) {
        case 1: return SBtnErrLog;
        case 2: return SBtnComLog;
        case 3: return SBtnPLCLog;
        default: return SBtnSysLog;
    }
}

void TErrLogDialog::PlaceOverDrawing() {
    int32_t L = int32_t(std::trunc(Glob.OknoStart.x)), T = int32_t(std::trunc(2 * Glob.OknoStart.y));
    int32_t W = int32_t(std::trunc(Glob.Okno.x)), H = 0;
    // If H is still 0 after this call, the wanted height is used unclipped below.
    MainWindow().DrawingAreaOnScreen(L, T, W, H);
    Top = T;
    Left = L;
    Width = W;
    // Buttons are laid out after Width is set, because the wrap test depends on it.
    LayButtons();
    const int32_t Want = Expanded ? int32_t(std::trunc(Glob.Okno.y)) : 255;
    // Within the window: never below the drawing area.
    Height = H > 0 ? std::min(Want, H) : Want;
}

void TErrLogDialog::LayButtons() {
    constexpr int32_t Gap = 2, Row = 26, OkGap = 10;
    int32_t x = Gap, y = Gap;
    for (TControl* B : {static_cast<TControl*>(SBtnHeight), static_cast<TControl*>(SBtnSysLog),
                        static_cast<TControl*>(SBtnErrLog), static_cast<TControl*>(SBtnComLog),
                        static_cast<TControl*>(SBtnPLCLog), static_cast<TControl*>(SBtnTime),
                        static_cast<TControl*>(SBtnIndent), static_cast<TControl*>(BtnOK)}) {
        // For example, with Width 300: the height button fits, the next button starts at x=28,
        // Error log starts at 110 and Com log at 192. PLC log would end at 274+80+2=356, past 300,
        // so it wraps to x=2, y=28. The x > Gap test keeps the first button of a row from wrapping
        // again.
        const int32_t Before = B == BtnOK ? OkGap : 0;
        // A log narrower than the row (a small window, the panels beside the drawing)
        // goes on in a second row.
        if (x > Gap && x + Before + B->Width + Gap > Width) {
            x = Gap;
            y += Row;
        } else {
            x += Before;
        }
        B->Left = x;
        B->Top = y;
        x += B->Width + Gap;
    }
    PanelButtons->Height = y + Row;
}

void TErrLogDialog::BackToMain() {
    if (FocusMainForm) FocusMainForm();
}

void TErrLogDialog::ShowLine(const std::string& Line) {
    // A "-----[" separator line resets the indentation.
    if (Line.find("-----[") != std::string::npos) Indent.clear();
    const uint32_t color = LogLineColor(Line);

    // For example, "[t]Err:open x" splits into timePart "[t]", prefix "Err:" and msg "open x".
    // Without ']' or ':' the matching part stays empty.
    size_t rb = Line.find(']');
    std::string timePart = rb == std::string::npos ? std::string() : Line.substr(0, rb + 1);
    std::string rest = rb == std::string::npos ? Line : Line.substr(rb + 1);
    size_t colon = rest.find(':');
    std::string prefix = colon == std::string::npos ? std::string() : rest.substr(0, colon + 1);
    std::string msg = colon == std::string::npos ? rest : rest.substr(colon + 1);
    const std::string up = UpCaseStr(msg);

    // END/CLOSE unindents before the line is added, and START/OPEN indents after it, so a closing
    // line aligns with its opener.
    if ((FoundFrom7th(up, "END") || Has(up, "CLOSE")) && !Indent.empty()) Indent.pop_back();
    if (!SBtnTime->Down) timePart.clear();
    if (!SBtnIndent->Down) Indent.clear();
    REditLog->AddLine(timePart + prefix + Indent + msg, color);
    if (FoundFrom7th(up, "START") || Has(up, "OPEN") || Has(up, "STARTEVENT") || Has(up, "STARTPLCEVENT"))
        Indent.insert(Indent.begin(), ' ');
}

void TErrLogDialog::Rebuild(int F) {
    REditLog->ClearLines();
    Indent.clear();
    // Only filters 1 and 2 drop lines, and their match is case-sensitive, unlike the colouring.
    // Filters 0 and 3 pass every line.
    for (const std::string& line : LogNewestLines(Glob.MaxShowLogCount)) {
        bool pass = true;
        if (F == 1) pass = Has(line, "Err:");
        if (F == 2) pass = Has(line, "Usr:");
        if (pass) ShowLine(line);
    }
    if (Started()) {
        REditLog->TopLine = -1;
        BackToMain();
    }
}

void TErrLogDialog::LogLine(const std::string&, const std::string& Text) {
    if (!Started() || !Visible) return;
    // A line arriving before OnShow finished triggers a full rebuild with filter 0.
    if (!Live) {
        Rebuild(0);
        return;
    }
    // A live line starts with no indentation and is not filtered. Deleting the top line keeps the
    // number of shown lines constant.
    Indent.clear();
    ShowLine(Text);
    REditLog->DeleteLine(0);
    REditLog->TopLine = -1;
    BackToMain();
}
