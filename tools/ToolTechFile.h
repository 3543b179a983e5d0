// The sections "TECH", "PLUNGES" and "OUTS": cutting data, plunge settings and outputs
// of the tools' materials. The layer form (Tnum -1) holds the 64 layer tools of the
// live table or of the tool dialog's working copy (TmpCopy) and goes into the job file;
// the library form (Tnum = r >= 0) holds the materials of record r of the library
// dialog's working copy ToolLibTmp (all of them for Mnum -1, else material Mnum) and
// goes into exported tool files, written anew through the safe temporary file. Writers
// and readers return false, with an "Err:" line, on failure.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/ToolRecords.h"
#include "tools/ToolSectionLines.h"

class TReadNotes;

// A namespace of their own: the job file's hooks (formats/UniYDFSections.h) carry the
// routines' plain names.
namespace ToolFile {

// The sections appended to Out, each line ended by CR LF. Only: in the layer form, the
// layers written (all when null).
void AppendToolTech(std::string& Out, bool TmpCopy, int32_t Tnum, int32_t Mnum, const TToolLayers* Only = nullptr);
void AppendToolPlunges(std::string& Out, bool TmpCopy, int32_t Tnum, int32_t Mnum, const TToolLayers* Only = nullptr);
void AppendToolOuts(std::string& Out, bool TmpCopy, int32_t Tnum, int32_t Mnum, const TToolLayers* Only = nullptr);
// The same as lines.
std::vector<std::string> ToolTechLines(bool TmpCopy, int32_t Tnum, int32_t Mnum, const TToolLayers* Only = nullptr);
std::vector<std::string> ToolPlungesLines(bool TmpCopy, int32_t Tnum, int32_t Mnum, const TToolLayers* Only = nullptr);
std::vector<std::string> ToolOutsLines(bool TmpCopy, int32_t Tnum, int32_t Mnum, const TToolLayers* Only = nullptr);

bool SaveToolTechSection(const std::string& JmFile, bool TmpCopy, int32_t Tnum, int32_t Mnum);
bool SaveToolPlungesSection(const std::string& JmFile, bool TmpCopy, int32_t Tnum, int32_t Mnum);
bool SaveToolOutsSection(const std::string& JmFile, bool TmpCopy, int32_t Tnum, int32_t Mnum);

// Layer form readers: the first section of the file into the chosen table. A missing
// file or section changes nothing.
// Lines: the file's lines when they are read already (else the file is read). Notes:
// told what the section holds otherwise than its writer writes it, a value that does
// not read or lies outside its field's values among it, with the value the tool keeps
// (located among Lines by the caller when they are given).
bool LoadToolTechSection(const std::string& JmFile, bool TmpCopy, const TLineViews* Lines = nullptr,
                         TReadNotes* Notes = nullptr);
bool LoadToolPlungesSection(const std::string& JmFile, bool TmpCopy, const TLineViews* Lines = nullptr,
                            TReadNotes* Notes = nullptr);
bool LoadToolOutsSection(const std::string& JmFile, bool TmpCopy, const TLineViews* Lines = nullptr,
                         TReadNotes* Notes = nullptr);
// The same into the table A (a job read as a value, not yet in place).
bool LoadToolTechSection(const std::string& JmFile, TToolArr& A, const TLineViews* Lines, TReadNotes* Notes);
bool LoadToolPlungesSection(const std::string& JmFile, TToolArr& A, const TLineViews* Lines, TReadNotes* Notes);
bool LoadToolOutsSection(const std::string& JmFile, TToolArr& A, const TLineViews* Lines, TReadNotes* Notes);

// Library form readers: the blocks of the file into the materials of library record r
// of ToolLibTmp, block j into material j, or, for Mnum >= 0, the first block into
// material Mnum. False when r or Mnum names no record or material, or the file has no
// such section.
// Lines: the file's lines when they are read already (else the file is read). Notes:
// told, at their lines (located among Lines by the caller), a value that does not read
// or lies outside its field's values with the value the material keeps, a line of no
// key, a block that has no material to go to, and in a whole file a key a block lacks.
bool LoadLibToolTech(const std::string& JmFile, int32_t Tnum, int32_t Mnum,
                     const TLineViews* Lines = nullptr, TReadNotes* Notes = nullptr);
bool LoadLibToolPlunges(const std::string& JmFile, int32_t Tnum, int32_t Mnum,
                        const TLineViews* Lines = nullptr, TReadNotes* Notes = nullptr);
bool LoadLibToolOuts(const std::string& JmFile, int32_t Tnum, int32_t Mnum,
                     const TLineViews* Lines = nullptr, TReadNotes* Notes = nullptr);

}  // namespace ToolFile

// The job file's tool sections, as its hooks call them: the live layer tools, the
// TOOLS section in the form Pack chooses. The writers append to the job's text Out
// (File names the job's file in their log lines); the readers take its lines into the
// job being read (Tools, Common).
bool JobSaveMillset(const std::string& File, bool Pack, std::string& Out);
bool JobLoadMillset(const std::string& File, const TLineViews& Lines, TReadNotes& Notes, TToolArr& Tools,
                    TSpolParObr& Common);
bool JobSaveToolTech(const std::string& File, std::string& Out);
bool JobLoadToolTech(const std::string& File, const TLineViews& Lines, TReadNotes& Notes, TToolArr& Tools);
bool JobSaveToolPlunges(const std::string& File, std::string& Out);
bool JobLoadToolPlunges(const std::string& File, const TLineViews& Lines, TReadNotes& Notes, TToolArr& Tools);
bool JobSaveToolOuts(const std::string& File, std::string& Out);
bool JobLoadToolOuts(const std::string& File, const TLineViews& Lines, TReadNotes& Notes, TToolArr& Tools);
